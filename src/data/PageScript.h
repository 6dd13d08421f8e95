#pragma once

#include <wx/string.h>

namespace Dravnel::Core
{

class IHtmlExecutor;

/// Runs a site's page script over a downloaded page body in the registered browser engine.
/// The site definition keeps the script; the application registers the engine at start-up
/// and takes it away (null) before deleting it, after the worker pools have stopped.
class PageScript
{
public:
    /// Not owned. Set on the main thread before any worker runs.
    static void SetExecutor(IHtmlExecutor* executor);
    static IHtmlExecutor* GetExecutor();

    /// The document a page script runs in: the script in the head, the body as given.
    static wxString MakeDocument(const wxString& pageScript, const wxString& body);
    /// The body's outer HTML after the registered engine ran the document; empty text, with
    /// an error line, when no engine is registered.
    static wxString ExecuteJavaInWebKit(const wxString& html);
    static wxString ExecuteJavaInWebView(const wxString& pageScript, const wxString& body);
};

} // namespace Dravnel::Core
