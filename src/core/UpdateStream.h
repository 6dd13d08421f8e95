#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <wx/ipcbase.h>
#include <wx/string.h>

namespace Dravnel::Core
{

class UpdateConnection;

/// The server side of one connection to the update service, in the toolkit's TCP IPC protocol
/// (what the update program's wxTCPClient sends). A message is a code byte followed by its
/// fields: a name (topic or item) as a 32-bit little-endian length and that many UTF-8 bytes,
/// a format as one byte, data as a 32-bit little-endian length and that many bytes. The first
/// message connects to a topic; then the client pokes, requests, executes and starts or stops
/// advise loops until it disconnects.
///
/// The toolkit's own server trusted every length it read (five bytes made it reserve 4 GB)
/// and waited on the main thread for every byte a length announced. This reader takes the
/// bytes that came, holds at most one message of at most `MaxMessage` bytes, refuses a name
/// above `MaxName` or data above `MaxData` bytes as soon as its length is read, and hands each
/// whole message to the connection's handler. It never waits: its owner feeds it what the
/// socket gave, sends what it answered, and ends the connection when it says so, or when a
/// message stays unfinished too long (`HasPartialMessage`).
///
/// Main thread (the handlers drive the splash dialog). No socket of its own.
class UpdateStream
{
public:
    /// The longest topic or item name read, in bytes; the protocol's are a few words.
    static constexpr size_t MaxName = 256;
    /// The most data a poke, an execute or an advise may carry: a status line, a number.
    static constexpr size_t MaxData = 64 * 1024;
    /// The longest message: a code, a name, a format and data.
    static constexpr size_t MaxMessage = 1 + 4 + MaxName + 1 + 4 + MaxData;

    /// The protocol's message codes, as the toolkit numbers them.
    enum Code : unsigned char
    {
        EXECUTE = 1,
        REQUEST = 2,
        POKE = 3,
        ADVISE_START = 4,
        ADVISE_REQUEST = 5,
        ADVISE = 6,
        ADVISE_STOP = 7,
        REQUEST_REPLY = 8,
        FAIL = 9,
        CONNECT = 10,
        DISCONNECT = 11
    };

    /// Gives the handler of a client that connects to the topic (not owned; it must outlive
    /// this stream), or null to refuse the client.
    using Accept = std::function<UpdateConnection*(const wxString& topic)>;

    explicit UpdateStream(Accept accept);
    UpdateStream(const UpdateStream&) = delete;
    UpdateStream& operator=(const UpdateStream&) = delete;

    /// Reads the bytes that came and handles each whole message among them. False once the
    /// connection is to end: the client disconnected, was refused, or sent what lies outside
    /// the protocol or its bounds (`GetError` says what, quoting it); nothing more is read.
    bool Feed(const char* bytes, size_t length);
    /// The bytes to send to the client since the last call.
    std::string TakeAnswer();
    /// True while the start of a message waits for the rest of it.
    bool HasPartialMessage() const { return !m_buffer.empty(); }
    /// True once the client connected to a topic that was accepted.
    bool IsConnected() const { return m_connection != nullptr; }
    /// True when the client said it disconnects.
    bool HasDisconnected() const { return m_disconnected; }
    /// Why the connection ends other than by the client's own disconnect; empty otherwise.
    const wxString& GetError() const { return m_error; }

private:
    /// Reads and handles the message at the buffer's start. Its length when it was whole, 0
    /// when more bytes are needed; sets `m_ended` (and `m_error`) when the connection ends.
    size_t HandleMessage();

    Accept m_accept;
    UpdateConnection* m_connection = nullptr; // not owned
    wxString m_topic;
    std::string m_buffer;
    std::string m_answer;
    bool m_ended = false;
    bool m_disconnected = false;
    wxString m_error;
};

} // namespace Dravnel::Core
