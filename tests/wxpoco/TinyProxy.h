#pragma once

#include "ExternalPeer.h"

#include <Poco/TemporaryFile.h>
#include <memory>
#include <string>

namespace Dravnel::Test
{

/// Debian's tinyproxy on a free port of a loopback address, allowing only loopback
/// clients, ended when the object goes. With `viaName` it names itself so in the "Via"
/// header it adds.
class TinyProxy
{
public:
    explicit TinyProxy(const std::string& viaName = std::string(), const std::string& host = "127.0.0.1");

    /// False when the proxy did not start listening within 5 seconds.
    bool IsReady() const { return m_ready; }
    unsigned short Port() const { return m_port; }

private:
    /// Holds the configuration and the log; removed with them.
    Poco::TemporaryFile m_dir;
    unsigned short m_port;
    std::unique_ptr<ExternalPeer> m_peer;
    bool m_ready = false;
};

} // namespace Dravnel::Test
