#pragma once

#include <wx/string.h>

namespace Dravnel::Core
{

/// Where the found-offer sink puts the text of the program icon's tool tip. The main
/// window's tray icon implements it and registers itself with `Inform::SetToolTipSink`.
///
/// Contract for the implementation: `SetToolTip` is called on whichever thread added to the
/// sink, usually a worker, while the sink holds its lock. It must not touch a window there
/// and must not wait for the main thread: it stores the text under a short lock of its own
/// for the main thread to pick up, or posts it with `CallAfter` (through a `wxWeakRef`, so
/// a change for a destroyed icon is dropped), and returns. It unregisters itself
/// (`ForgetToolTipSink`) before it is destroyed.
class IToolTipSink
{
public:
    virtual ~IToolTipSink() = default;

    /// Two lines: a non-empty title replaces the stored title, a non-empty text replaces
    /// the stored text, an empty argument keeps what was stored.
    virtual void SetToolTip(const wxString& text, const wxString& title) = 0;
};

} // namespace Dravnel::Core
