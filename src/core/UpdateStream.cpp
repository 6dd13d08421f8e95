#include "core/UpdateStream.h"

#include "core/UpdateConnection.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace Dravnel::Core
{

namespace
{

/// Reads the fields of one message from the bytes that came so far. A field that is not
/// whole yet makes it "short"; a length above its bound makes it "bad", with the reason.
class Fields
{
public:
    explicit Fields(const std::string& bytes) : m_bytes(bytes) {}

    bool Byte(unsigned char& value)
    {
        if (!Have(1))
            return false;
        value = static_cast<unsigned char>(m_bytes[m_at++]);
        return true;
    }
    /// A length and that many bytes, of at most `max` bytes (`what` names it for the reason).
    bool Block(size_t max, const char* what, std::string& value)
    {
        if (!Have(4))
            return false;
        uint32_t length = 0;
        for (int i = 3; i >= 0; --i)
            length = (length << 8) | static_cast<unsigned char>(m_bytes[m_at + static_cast<size_t>(i)]);
        if (length > max)
        {
            m_bad = wxString::Format("%s of %lu bytes, more than the %zu bytes read", what,
                                     static_cast<unsigned long>(length), max);
            return false;
        }
        if (!Have(4 + length))
            return false;
        value.assign(m_bytes, m_at + 4, length);
        m_at += 4 + length;
        return true;
    }
    bool Name(const char* what, wxString& value)
    {
        std::string bytes;
        if (!Block(UpdateStream::MaxName, what, bytes))
            return false;
        value = wxString::FromUTF8(bytes.data(), bytes.size());
        return true;
    }

    size_t Read() const { return m_at; }
    bool IsBad() const { return !m_bad.empty(); }
    const wxString& Bad() const { return m_bad; }

private:
    bool Have(size_t count) const { return m_bytes.size() - m_at >= count; }

    const std::string& m_bytes;
    size_t m_at = 0;
    wxString m_bad;
};

void AppendLength(std::string& out, size_t length)
{
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((length >> (8 * i)) & 0xFF);
}

/// A name as a log line can quote it: at most so many characters.
wxString Quoted(const wxString& name) { return name.length() > 40 ? name.Left(40) + "..." : name; }

} // namespace

UpdateStream::UpdateStream(Accept accept) : m_accept(std::move(accept)) {}

bool UpdateStream::Feed(const char* bytes, size_t length)
{
    while (!m_ended && length > 0)
    {
        // Never more than one message is held: the rest waits in the socket.
        const size_t taken = std::min(length, MaxMessage - m_buffer.size());
        m_buffer.append(bytes, taken);
        bytes += taken;
        length -= taken;
        while (!m_ended && !m_buffer.empty())
        {
            const size_t used = HandleMessage();
            if (used == 0)
                break;
            m_buffer.erase(0, used);
        }
    }
    return !m_ended;
}

std::string UpdateStream::TakeAnswer()
{
    std::string answer;
    answer.swap(m_answer);
    return answer;
}

size_t UpdateStream::HandleMessage()
{
    Fields fields(m_buffer);
    unsigned char code = 0;
    fields.Byte(code);
    const auto end = [this](const wxString& error)
    {
        m_error = error;
        m_ended = true;
        m_answer += static_cast<char>(FAIL);
        return 0;
    };
    if (!m_connection && code != CONNECT)
        return end(wxString::Format("the message %u came before the client connected to a topic", code));

    wxString name;
    unsigned char format = 0;
    std::string data;
    bool whole = false;
    switch (code)
    {
    case CONNECT:
    case ADVISE_START:
    case ADVISE_STOP:
        whole = fields.Name(code == CONNECT ? "a topic" : "an item", name);
        break;
    case REQUEST:
        whole = fields.Name("an item", name) && fields.Byte(format);
        break;
    case POKE:
    case ADVISE:
        whole = fields.Name("an item", name) && fields.Byte(format) && fields.Block(MaxData, "data", data);
        break;
    case EXECUTE:
        whole = fields.Byte(format) && fields.Block(MaxData, "data", data);
        break;
    case DISCONNECT:
        whole = true;
        break;
    default:
        return end(wxString::Format("%u is no message of the protocol", code));
    }
    if (fields.IsBad())
        return end(wxString::Format("the message %u carries %s", code, fields.Bad()));
    if (!whole)
        return 0;

    // A format byte that the toolkit names no format for is no text format either.
    const wxIPCFormat ipcFormat = format <= wxIPC_PRIVATE ? static_cast<wxIPCFormat>(format) : wxIPC_INVALID;
    switch (code)
    {
    case CONNECT:
        if (m_connection)
            return end("it connected again");
        m_connection = m_accept ? m_accept(name) : nullptr;
        if (!m_connection)
            return end(wxString::Format("the topic \"%s\" is not served", Quoted(name)));
        m_topic = name;
        m_answer += static_cast<char>(CONNECT);
        break;
    case EXECUTE:
        m_connection->OnExecute(m_topic, data.data(), data.size(), ipcFormat);
        break;
    case REQUEST:
    {
        size_t size = wxNO_LEN;
        const void* reply = m_connection->OnRequest(m_topic, name, &size, ipcFormat);
        if (!reply)
        {
            m_answer += static_cast<char>(FAIL);
            break;
        }
        // A size left open is the text's, with its terminating zero, as the toolkit reads it.
        if (size == wxNO_LEN)
            size = ipcFormat == wxIPC_TEXT || ipcFormat == wxIPC_UTF8TEXT
                       ? std::strlen(static_cast<const char*>(reply)) + 1
                       : 0;
        m_answer += static_cast<char>(REQUEST_REPLY);
        AppendLength(m_answer, size);
        m_answer.append(static_cast<const char*>(reply), size);
        break;
    }
    case POKE:
        m_connection->OnPoke(m_topic, name, data.data(), data.size(), ipcFormat);
        break;
    case ADVISE:
        // Advise data goes from a server to its clients; a client's is ignored.
        break;
    case ADVISE_START:
        m_answer += static_cast<char>(m_connection->OnStartAdvise(m_topic, name) ? ADVISE_START : FAIL);
        break;
    case ADVISE_STOP:
        m_answer += static_cast<char>(m_connection->OnStopAdvise(m_topic, name) ? ADVISE_STOP : FAIL);
        break;
    case DISCONNECT:
        m_ended = true;
        m_disconnected = true;
        m_connection->OnDisconnect();
        break;
    default:
        break;
    }
    return fields.Read();
}

} // namespace Dravnel::Core
