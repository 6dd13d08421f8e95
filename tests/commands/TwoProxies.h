#pragma once

#include "TinyProxy.h"
#include "data/ProxiesInfo.h"
#include "data/ProxyData.h"

namespace Dravnel::Test
{

/// Two tinyproxies on different loopback addresses, white-listed in the process-wide proxy
/// lists in the order P, Q; the lists are deleted with the object. Each names itself in the
/// "Via" header it adds.
class TwoProxies
{
public:
    TwoProxies(const std::string& nameP, const std::string& nameQ) : m_p(nameP, "127.0.0.2"), m_q(nameQ, "127.0.0.1")
    {
        Core::ProxiesInfo* proxies = Core::ProxiesInfo::GetInstance();
        for (auto* proxy : {new Core::ProxyData("127.0.0.2", m_p.Port(), "", "", ""),
                            new Core::ProxyData("127.0.0.1", m_q.Port(), "", "", "")})
        {
            proxies->Add(proxy);
            proxies->AddToWhiteList(proxy);
        }
    }
    ~TwoProxies() { delete Core::ProxiesInfo::GetInstance(); }
    TwoProxies(const TwoProxies&) = delete;
    TwoProxies& operator=(const TwoProxies&) = delete;

    bool IsReady() const { return m_p.IsReady() && m_q.IsReady(); }
    /// The host of proxy P, as a ban names it.
    static const char* HostP() { return "127.0.0.2"; }

private:
    TinyProxy m_p;
    TinyProxy m_q;
};

} // namespace Dravnel::Test
