/*
 * Plays a misbehaving HTTP server on a thread of its own, one connection at a time. The thread
 * waits for a client, reads its request head, stores it under the lock, wakes the waiters and
 * answers as the behaviour says. Its socket polls last at most 20 ms, so it soon notices the stop
 * flag that the destructor sets before joining it.
 */
#include "RawPeer.h"

#include <Poco/Exception.h>
#include <Poco/Net/StreamSocket.h>
#include <sys/socket.h>

namespace Dravnel::Test
{

namespace
{

/// How often a waiting peer looks at its stop flag.
const Poco::Timespan StopCheck(0, 20 * 1000);

} // namespace

// Port 0 lets the system pick a free port, which Url reads back. The thread member is declared
// last, so the listener, flag and lock that Serve uses exist before it starts.
RawPeer::RawPeer(Behaviour behaviour, const std::string& answer, std::chrono::milliseconds pace)
    : m_behaviour(behaviour), m_answer(answer), m_pace(pace), m_listener(Poco::Net::SocketAddress("127.0.0.1", 0)),
      m_thread([this] { Serve(); })
{
}

RawPeer::~RawPeer()
{
    m_stop = true;
    m_thread.join();
}

std::string RawPeer::Url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(m_listener.address().port()) + path;
}

std::vector<std::string> RawPeer::Heads() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_heads;
}

bool RawPeer::WaitForHeads(size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock<std::mutex> lock(m_lock);
    // The predicate is tested before sleeping, so heads that came before the call count too.
    return m_headCame.wait_for(lock, timeout, [this, count] { return m_heads.size() >= count; });
}

void RawPeer::Serve()
{
    while (!m_stop)
    {
        if (!m_listener.poll(StopCheck, Poco::Net::Socket::SELECT_READ))
            continue;
        try
        {
            Poco::Net::StreamSocket connection = m_listener.acceptConnection();
            std::string head;
            if (!ReadHead(connection, head))
                continue;
            {
                std::lock_guard<std::mutex> lock(m_lock);
                m_heads.push_back(head);
            }
            m_headCame.notify_all();
            switch (m_behaviour)
            {
            // A readable socket with no bytes available means that the client has closed; further
            // bytes from it do not end the wait.
            case Behaviour::Silent:
                // Until the client gives up (its end of the connection closes) or the test ends.
                while (!m_stop &&
                       !(connection.poll(StopCheck, Poco::Net::Socket::SELECT_READ) && connection.available() == 0))
                {
                }
                break;
            case Behaviour::Drip:
                for (size_t at = 0; at < m_answer.size() && !m_stop; ++at)
                {
                    if (!Send(connection, m_answer.substr(at, 1)))
                        break;
                    std::this_thread::sleep_for(m_pace);
                }
                break;
            case Behaviour::Endless:
                // The loop needs no stop check of its own: Send returns false once the peer stops
                // or the client is gone.
                if (Send(connection, m_answer))
                    while (Send(connection, std::string(64 * 1024, 'a')))
                    {
                    }
                break;
            case Behaviour::Answer:
                Send(connection, m_answer);
                break;
            }
            connection.shutdown();
        }
        catch (const Poco::Exception&)
        {
            // The client went away: wait for the next one.
        }
    }
}

bool RawPeer::ReadHead(Poco::Net::StreamSocket& connection, std::string& head)
{
    char buffer[1024];
    // The blank line may be split over two reads, so the search covers the whole head collected so
    // far, not just the last piece.
    while (!m_stop && head.find("\r\n\r\n") == std::string::npos)
    {
        if (!connection.poll(StopCheck, Poco::Net::Socket::SELECT_READ))
            continue;
        const int count = connection.receiveBytes(buffer, sizeof buffer);
        if (count <= 0)
            return false;
        head.append(buffer, static_cast<size_t>(count));
    }
    return !m_stop;
}

bool RawPeer::Send(Poco::Net::StreamSocket& connection, const std::string& bytes)
{
    size_t sent = 0;
    while (sent < bytes.size())
    {
        if (m_stop)
            return false;
        if (!connection.poll(StopCheck, Poco::Net::Socket::SELECT_WRITE))
            continue;
        // No SIGPIPE when the client has gone: the send fails instead.
        const int count =
            connection.sendBytes(bytes.data() + sent, static_cast<int>(bytes.size() - sent), MSG_NOSIGNAL);
        if (count <= 0)
            return false;
        // A send may take part of the bytes: if 40000 of 65536 went out, the next round starts at
        // offset 40000.
        sent += static_cast<size_t>(count);
    }
    return true;
}

} // namespace Dravnel::Test
