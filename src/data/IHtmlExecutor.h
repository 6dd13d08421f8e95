#pragma once

#include <wx/string.h>

namespace Dravnel::Core
{

/// A browser engine that runs one HTML document, scripts included, off screen and gives back
/// the outer HTML of its body as the engine sees it after loading. The window side provides
/// it; tests of the engine put a fake in its place.
class IHtmlExecutor
{
public:
    virtual ~IHtmlExecutor() = default;
    /// Called on a worker thread, never the main thread; blocks until the document has
    /// loaded. Returns empty text when loading fails, runs out of time or is cancelled.
    virtual wxString ExecuteJavaInWebKit(const wxString& html) = 0;
};

} // namespace Dravnel::Core
