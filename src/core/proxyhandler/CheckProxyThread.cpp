#include "core/proxyhandler/CheckProxyThread.h"

#include "core/proxyhandler/ProxyHandler.h"
#include "data/ProxiesInfo.h"
#include "data/ProxyData.h"
#include "wxpoco/wxHTTPClient.h"

namespace Dravnel::Core
{

CheckProxyThread::CheckProxyThread(unsigned long first, unsigned long end, const wxString& url,
                                   const wxString& expected)
    : wxThread(wxTHREAD_JOINABLE), m_first(first), m_end(end), m_url(url.Clone()), m_expected(expected.Clone())
{
}

wxThread::ExitCode CheckProxyThread::Entry()
{
    ProxiesInfo* lists = ProxiesInfo::GetInstance();
    for (unsigned long i = m_first; i < m_end; ++i)
    {
        // The full list does not change while the check runs; this slot is this worker's alone.
        ProxyData* proxy = (*lists->GetList())[i];
        // At the program's end the rest of the slice is dropped as failing proxies: the full
        // list is emptied without freeing its entries.
        if (!ProxyHandler::IsStopAsked() && wxHTTPClient::CheckProxy(proxy, m_url, m_expected))
            lists->AddToWhiteList(proxy);
        else
            delete proxy;
    }
    ProxyHandler::ThreadDone();
    return 0;
}

} // namespace Dravnel::Core
