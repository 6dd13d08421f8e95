/*
 * Runs a helper program as a child process and reads its standard output through a pipe. The
 * constructor launches the program, and the destructor kills it and waits for it. The port probe
 * is static and uses no instance, so it works for any listener on the host.
 */
#include "ExternalPeer.h"

#include <Poco/Net/StreamSocket.h>
#include <Poco/PipeStream.h>
#include <chrono>
#include <thread>

namespace Dravnel::Test
{

ExternalPeer::ExternalPeer(const std::string& program, const std::vector<std::string>& arguments)
{
    m_process =
        std::make_unique<Poco::ProcessHandle>(Poco::Process::launch(program, arguments, nullptr, &m_output, nullptr));
}

ExternalPeer::~ExternalPeer()
{
    try
    {
        Poco::Process::kill(*m_process);
        m_process->wait();
    }
    catch (const Poco::Exception&)
    {
        // Already gone.
    }
}

bool ExternalPeer::ReadLine(std::string& line)
{
    line.clear();
    char c = 0;
    while (m_output.readBytes(&c, 1) == 1)
    {
        if (c == '\n')
            return true;
        line += c;
    }
    // A last line without a newline still counts: output "ab" and then the end gives true with
    // "ab", and the next call gives false.
    return !line.empty();
}

bool ExternalPeer::WaitForPort(unsigned short port, int milliseconds, const std::string& host)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < deadline)
    {
        try
        {
            Poco::Net::StreamSocket socket;
            // An attempt may take up to 200 ms, so the call can overrun its deadline by about that
            // much.
            socket.connect(Poco::Net::SocketAddress(host, port), Poco::Timespan(0, 200000));
            return true;
        }
        catch (const Poco::Exception&)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    return false;
}

} // namespace Dravnel::Test
