#pragma once

#include <Poco/Pipe.h>
#include <Poco/Process.h>
#include <memory>
#include <string>
#include <vector>

namespace Dravnel::Test
{

/// A peer program started by a test (tinyproxy, the SMTP server), ended by its process id
/// when the object goes. Its standard output is readable line by line; its error output
/// goes to the test's.
class ExternalPeer
{
public:
    ExternalPeer(const std::string& program, const std::vector<std::string>& arguments);
    ~ExternalPeer();
    ExternalPeer(const ExternalPeer&) = delete;
    ExternalPeer& operator=(const ExternalPeer&) = delete;

    /// The next line of the peer's output; false when the output ended (the peer quit).
    bool ReadLine(std::string& line);
    /// Waits until something accepts connections on the loopback port.
    static bool WaitForPort(unsigned short port, int milliseconds, const std::string& host = "127.0.0.1");

private:
    Poco::Pipe m_output;
    std::unique_ptr<Poco::ProcessHandle> m_process;
};

} // namespace Dravnel::Test
