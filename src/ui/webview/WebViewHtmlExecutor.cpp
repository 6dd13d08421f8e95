#include "ui/webview/WebViewHtmlExecutor.h"

#include <chrono>
#include <webkit2/webkit2.h>
#include <wx/frame.h>
#include <wx/log.h>
#include <wx/thread.h>
#include <wx/webview.h>

namespace Dravnel::UI
{

/// One call: the document, and what the worker waits for. `isFinished`, `outerHTML` and
/// `abandoned` are guarded by the executor's mutex; the rest belongs to the main thread.
struct WebViewHtmlExecutor::Call
{
    enum Stage
    {
        STAGE_BLANK,   // the view loads its first, empty page
        STAGE_LOADING, // the document loads
        STAGE_READING, // the body's outer HTML is being read
        STAGE_DONE
    };

    explicit Call(const wxString& document) : html(document) {}

    const wxString html;
    wxString outerHTML;
    bool isFinished = false;
    bool abandoned = false;
    Stage stage = STAGE_BLANK;
    wxWeakRef<wxWebView> webView;
};

namespace
{

const wxSize viewSize(640, 480);

/// wxWebView has no switches for these on GTK, so they go to WebKit itself: no access from
/// the page to local files, and nothing the page stores outlives the view.
void ConfigureWebKit(wxWebView* view)
{
    auto* webView = static_cast<WebKitWebView*>(view->GetNativeBackend());
    if (webView == nullptr)
        return;
    WebKitSettings* settings = webkit_web_view_get_settings(webView);
    webkit_settings_set_allow_file_access_from_file_urls(settings, FALSE);
    webkit_settings_set_allow_universal_access_from_file_urls(settings, FALSE);
    webkit_settings_set_enable_html5_local_storage(settings, FALSE);
    webkit_settings_set_enable_html5_database(settings, FALSE);
    webkit_settings_set_enable_page_cache(settings, FALSE);
    webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
    webkit_web_context_set_cache_model(webkit_web_view_get_context(webView), WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
}

void DestroyLater(wxEvtHandler* owner, wxWebView* view)
{
    // Never delete a view inside one of its own handlers: WebKit's callback continues after it.
    wxWeakRef<wxWebView> ref(view);
    owner->CallAfter(
        [ref]
        {
            if (ref)
                ref->Destroy();
        });
}

} // namespace

WebViewHtmlExecutor::WebViewHtmlExecutor(long timeLimitMs) : m_timeLimit(timeLimitMs) {}

WebViewHtmlExecutor::~WebViewHtmlExecutor()
{
    Shutdown();
    // Woken workers only leave; none of them needs the main thread any more.
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this] { return m_waiting == 0; });
}

void WebViewHtmlExecutor::SetTimeLimit(long milliseconds)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_timeLimit = milliseconds;
}

long WebViewHtmlExecutor::GetTimeLimit() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_timeLimit;
}

void WebViewHtmlExecutor::Shutdown()
{
    wxASSERT(wxIsMainThread());
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_closing = true;
    }
    m_changed.notify_all();
    // The views go at once, so none reports to a closing executor; the frame, a top-level
    // window, must go too or the program would not end when its main window closes.
    if (m_frame)
    {
        m_frame->DestroyChildren();
        m_frame->Destroy();
        m_frame = nullptr;
    }
}

wxString WebViewHtmlExecutor::ExecuteJavaInWebKit(const wxString& html)
{
    if (wxIsMainThread())
    {
        wxLogError("ExecuteJavaInWebKit called on the main thread, which must serve the web view");
        return wxString();
    }
    auto call = std::make_shared<Call>(html);
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_closing)
        return wxString();
    ++m_waiting;
    CallAfter([this, call] { Start(call); });
    const auto limit = std::chrono::milliseconds(m_timeLimit);
    m_changed.wait_for(lock, limit, [this, &call] { return call->isFinished || m_closing; });
    wxString result = call->outerHTML;
    const bool timedOut = !call->isFinished && !m_closing;
    call->abandoned = !call->isFinished;
    if (timedOut)
        CallAfter([this, call] { Drop(call); });
    --m_waiting;
    lock.unlock();
    m_changed.notify_all();
    if (timedOut)
        wxLogError("The page script did not finish loading within %ld ms", long(limit.count()));
    // The call's weak reference is linked into its view, which the main thread destroys and
    // which writes into the reference as it goes: so the call must end on the main thread
    // too, and this thread hands its reference over instead of dropping it, perhaps last.
    CallAfter([released = std::move(call)] {});
    return result;
}

wxFrame* WebViewHtmlExecutor::GetHiddenFrame()
{
    if (!m_frame)
        m_frame = new wxFrame(nullptr, wxID_ANY, wxEmptyString, wxDefaultPosition, viewSize,
                              wxFRAME_NO_TASKBAR | wxFRAME_TOOL_WINDOW);
    return m_frame;
}

void WebViewHtmlExecutor::Start(const CallPtr& call)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (call->abandoned || m_closing)
            return;
    }
    wxWebView* view = wxWebView::New(GetHiddenFrame(), wxID_ANY, wxWebViewDefaultURLStr, wxPoint(0, 0), viewSize);
    if (view == nullptr)
    {
        wxLogError("Cannot create a web view for the page script");
        Finish(call, wxString());
        return;
    }
    ConfigureWebKit(view);
    view->Hide();
    call->webView = view;
    view->Bind(wxEVT_WEBVIEW_LOADED, [this, call](wxWebViewEvent&) { OnLoaded(call); });
    view->Bind(wxEVT_WEBVIEW_SCRIPT_RESULT,
               [this, call](wxWebViewEvent& event) { OnScriptResult(call, event.IsError(), event.GetString()); });
    view->Bind(wxEVT_WEBVIEW_NAVIGATING,
               [](wxWebViewEvent& event)
               {
                   if (event.GetURL().StartsWith("file:"))
                       event.Veto();
               });
}

void WebViewHtmlExecutor::OnLoaded(const CallPtr& call)
{
    wxWebView* view = call->webView;
    if (view == nullptr)
        return;
    // The view reports its own empty start page first; only the first report after the
    // document was handed over counts, and a view with frames may report more than once.
    switch (call->stage)
    {
    case Call::STAGE_BLANK:
        call->stage = Call::STAGE_LOADING;
        view->SetPage(call->html, wxEmptyString);
        break;
    case Call::STAGE_LOADING:
        call->stage = Call::STAGE_READING;
        view->RunScriptAsync("document.body ? document.body.outerHTML : ''");
        break;
    case Call::STAGE_READING:
    case Call::STAGE_DONE:
        break;
    }
}

void WebViewHtmlExecutor::OnScriptResult(const CallPtr& call, bool failed, const wxString& text)
{
    if (call->stage != Call::STAGE_READING)
        return;
    if (failed)
        wxLogError("Cannot read the page body after the page script: %s", text);
    Finish(call, failed ? wxString() : text);
}

void WebViewHtmlExecutor::Finish(const CallPtr& call, const wxString& text)
{
    call->stage = Call::STAGE_DONE;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        call->outerHTML = text;
        call->isFinished = true;
    }
    m_changed.notify_all();
    if (call->webView)
        DestroyLater(this, call->webView);
}

void WebViewHtmlExecutor::Drop(const CallPtr& call)
{
    call->stage = Call::STAGE_DONE;
    if (call->webView)
        DestroyLater(this, call->webView);
}

} // namespace Dravnel::UI
