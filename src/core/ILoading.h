#pragma once

#include <wx/string.h>

namespace Dravnel::Core
{

/// Progress display of long start-up work (the splash screen). Every call comes from the
/// main thread; none of them fails.
class ILoading
{
public:
    virtual ~ILoading() = default;

    /// Progress units still left before the display is full (range less the current step).
    virtual int GetProgressWeight() = 0;
    /// The current step of the display.
    virtual int GetStep() = 0;
    /// Moves the display forward by n units and lets pending interface events run.
    virtual void DoProgress(int n) = 0;
    /// Replaces the status line and lets pending interface events run.
    virtual void SetStatusText(const wxString& text) = 0;
    /// Lets pending interface and user-input events run and repaints; called by waiting code.
    virtual void Update() = 0;
};

} // namespace Dravnel::Core
