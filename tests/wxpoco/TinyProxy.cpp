/*
 * Writes a tinyproxy configuration into its own folder, starts the proxy on a free port and
 * records whether that port came up.
 */
#include "TinyProxy.h"

#include "TestHttpServer.h"

#include <fstream>

namespace Dravnel::Test
{

TinyProxy::TinyProxy(const std::string& viaName, const std::string& host) : m_port(FreeLoopbackPort())
{
    m_dir.createDirectories();
    const std::string folder = m_dir.path() + "/";
    const std::string config = folder + "tinyproxy.conf";
    std::ofstream file(config);
    file << "Port " << m_port << "\nListen " << host << "\nTimeout 10\nAllow 127.0.0.0/8\n"
         << "LogLevel Info\nLogFile \"" << folder << "tinyproxy.log"
         << "\"\n"
         << "PidFile \"" << folder << "tinyproxy.pid"
         << "\"\n";
    if (!viaName.empty())
        file << "ViaProxyName \"" << viaName << "\"\n";
    // Closing flushes the settings to disk before the proxy reads them.
    file.close();
    // "-d" keeps tinyproxy in the foreground, so the started process is the proxy itself.
    m_peer = std::make_unique<ExternalPeer>(DRAVNEL_TINYPROXY, std::vector<std::string>{"-d", "-c", config});
    m_ready = ExternalPeer::WaitForPort(m_port, 5000, host);
}

} // namespace Dravnel::Test
