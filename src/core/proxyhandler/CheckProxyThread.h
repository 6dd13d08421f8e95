#pragma once

#include <wx/string.h>
#include <wx/thread.h>

namespace Dravnel::Core
{

/// One worker of the proxy check: fetches the test page through each proxy of its slice
/// [first, end) of the full proxy list, in order, white-lists the proxies that deliver the
/// expected text and deletes the others (the unchecked rest too once the check is stopped),
/// then reports to `ProxyHandler::ThreadDone`.
/// Joinable: `ProxyHandler` joins and deletes it. No two workers share an entry of the full
/// list, which does not change while they run.
class CheckProxyThread : public wxThread
{
public:
    CheckProxyThread(unsigned long first, unsigned long end, const wxString& url, const wxString& expected);

protected:
    ExitCode Entry() override;

private:
    unsigned long m_first;
    unsigned long m_end;
    wxString m_url;
    wxString m_expected;
};

} // namespace Dravnel::Core
