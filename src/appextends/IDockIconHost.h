#pragma once

namespace Dravnel
{

/// The windows behind the program's presence on the desktop: the main window is shown or
/// hidden while the tray icon stays. Implemented by the application object. Main thread.
class IDockIconHost
{
public:
    virtual ~IDockIconHost() = default;
    /// Shows the main window, or hides it to the tray.
    virtual void ShowMainWindow(bool show) = 0;
    /// Brings the main window to the front.
    virtual void RaiseMainWindow() = 0;
};

} // namespace Dravnel
