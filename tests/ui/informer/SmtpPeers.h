#pragma once

// SMTP servers for the digest's tests: Debian's aiosmtpd (tests/wxpoco/smtp_peer.py) with
// the test certificate and AUTH LOGIN, a server that greets with a 5xx answer and one that
// accepts and never says a word.

#include "ExternalPeer.h"
#include "TestHttpServer.h"
#include "support/TempDir.h"

#include <Poco/Net/ServerSocket.h>
#include <Poco/Net/StreamSocket.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>
#include <wx/filefn.h>

namespace Dravnel::Test
{

inline const char* const SmtpUser = "digest@dravnel.test";
inline const char* const SmtpPassword = "s3cret-pass";

class SmtpPeer
{
public:
    SmtpPeer()
    {
        const std::vector<std::string> arguments = {DRAVNEL_SMTP_PEER,
                                                    "--out",
                                                    Out(),
                                                    "--user",
                                                    SmtpUser,
                                                    "--password",
                                                    SmtpPassword,
                                                    "--cert",
                                                    TlsFile("server.pem"),
                                                    "--key",
                                                    TlsFile("server.key")};
        m_peer = std::make_unique<ExternalPeer>(DRAVNEL_PYTHON, arguments);
        std::string line;
        if (m_peer->ReadLine(line) && line.rfind("PORT ", 0) == 0)
            m_port = static_cast<unsigned short>(std::stoi(line.substr(5)));
    }

    unsigned short Port() const { return m_port; }
    std::string Out() const { return std::string(m_dir.Path().utf8_str()); }
    std::string Commands() const { return ReadBytes(m_dir.File("commands.log")); }
    /// Whether message `number` (from 1) has been stored, waiting briefly for the server.
    bool HasMessage(int number, std::string* eml = nullptr) const
    {
        const wxString base = m_dir.File(wxString::Format("message-%d", number));
        for (int attempt = 0; attempt < 100 && !wxFileExists(base + ".json"); ++attempt)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (!wxFileExists(base + ".json"))
            return false;
        if (eml)
            *eml = ReadBytes(base + ".eml");
        return true;
    }

private:
    TempDir m_dir;
    std::unique_ptr<ExternalPeer> m_peer;
    unsigned short m_port = 0;
};

/// Accepts connections on a loopback port and answers each with `greeting` (none: stays
/// silent) until it is stopped; counts the connections.
class RawSmtpServer
{
public:
    explicit RawSmtpServer(std::string greeting) : m_greeting(std::move(greeting))
    {
        m_thread = std::thread([this] { Serve(); });
    }
    ~RawSmtpServer()
    {
        // Closing the listener does not wake a thread blocked in accept: a last client does.
        m_stop = true;
        try
        {
            Poco::Net::StreamSocket wake(Poco::Net::SocketAddress("127.0.0.1", Port()));
        }
        catch (const Poco::Exception&)
        {
        }
        m_thread.join();
    }
    unsigned short Port() const { return m_listener.address().port(); }
    int Connections()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_connections;
    }
    /// Waits until `count` clients have connected.
    bool WaitForConnections(int count)
    {
        std::unique_lock<std::mutex> guard(m_lock);
        return m_changed.wait_for(guard, std::chrono::seconds(10), [&] { return m_connections >= count; });
    }

private:
    void Serve()
    {
        try
        {
            for (;;)
            {
                Poco::Net::StreamSocket connection = m_listener.acceptConnection();
                if (m_stop)
                    return;
                if (!m_greeting.empty())
                    connection.sendBytes(m_greeting.data(), static_cast<int>(m_greeting.size()));
                std::lock_guard<std::mutex> guard(m_lock);
                m_open.push_back(connection);
                ++m_connections;
                m_changed.notify_all();
            }
        }
        catch (const Poco::Exception&)
        {
        }
    }

    const std::string m_greeting;
    Poco::Net::ServerSocket m_listener{Poco::Net::SocketAddress("127.0.0.1", 0)};
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<Poco::Net::StreamSocket> m_open;
    int m_connections = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace Dravnel::Test
