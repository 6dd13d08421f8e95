#pragma once

#include <Poco/Net/ServerSocket.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Dravnel::Test
{

/// A faulty HTTP peer on 127.0.0.1 for the deadline, size-limit and header tests: it takes
/// connections one after another, records the bytes of each request head as they came off
/// the wire, and then answers as its behaviour says, closing the connection at the end.
class RawPeer
{
public:
    enum class Behaviour
    {
        /// Reads the request and never answers, holding the connection.
        Silent,
        /// Sends the answer one byte per pace.
        Drip,
        /// Sends the answer, then "a" bytes without end (a body with no length).
        Endless,
        /// Sends the answer at once.
        Answer,
    };

    RawPeer(Behaviour behaviour, const std::string& answer,
            std::chrono::milliseconds pace = std::chrono::milliseconds(0));
    /// Stops at once, also in the middle of an answer.
    ~RawPeer();
    RawPeer(const RawPeer&) = delete;
    RawPeer& operator=(const RawPeer&) = delete;

    /// "http://127.0.0.1:port" followed by `path`.
    std::string Url(const std::string& path) const;
    /// The request heads received so far, each up to and with its blank line.
    std::vector<std::string> Heads() const;
    /// Waits until `count` request heads have come; false after `timeout`.
    bool WaitForHeads(size_t count, std::chrono::milliseconds timeout) const;

private:
    void Serve();
    /// Reads up to the blank line; false when the client went or the peer stops.
    bool ReadHead(Poco::Net::StreamSocket& connection, std::string& head);
    /// Sends bytes unless the peer stops; false when the client went.
    bool Send(Poco::Net::StreamSocket& connection, const std::string& bytes);

    const Behaviour m_behaviour;
    const std::string m_answer;
    const std::chrono::milliseconds m_pace;
    Poco::Net::ServerSocket m_listener;
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_lock;
    mutable std::condition_variable m_headCame;
    std::vector<std::string> m_heads;
    std::thread m_thread;
};

} // namespace Dravnel::Test
