/*
 * Wraps a page script and a body into one HTML document and hands it to the registered engine,
 * whose result goes back to the caller. The engine pointer is shared by all callers and atomic, so
 * worker threads can read it without a lock.
 */
#include "data/PageScript.h"

#include "data/IHtmlExecutor.h"

#include <atomic>
#include <wx/log.h>

namespace Dravnel::Core
{

namespace
{
std::atomic<IHtmlExecutor*> s_executor{nullptr};
}

void PageScript::SetExecutor(IHtmlExecutor* executor) { s_executor.store(executor); }

IHtmlExecutor* PageScript::GetExecutor() { return s_executor.load(); }

wxString PageScript::MakeDocument(const wxString& pageScript, const wxString& body)
{
    // No closing html tag: the browser completes the document.
    return "<html><head><script type=\"text/javascript\">" + pageScript + "</script></head><body>" + body + "</body>";
}

wxString PageScript::ExecuteJavaInWebKit(const wxString& html)
{
    // Loaded once into a local, so the null test and the call use the same pointer.
    IHtmlExecutor* executor = GetExecutor();
    if (executor == nullptr)
    {
        wxLogError("No browser engine to run the page script");
        return wxString();
    }
    return executor->ExecuteJavaInWebKit(html);
}

wxString PageScript::ExecuteJavaInWebView(const wxString& pageScript, const wxString& body)
{
    return ExecuteJavaInWebKit(MakeDocument(pageScript, body));
}

} // namespace Dravnel::Core
