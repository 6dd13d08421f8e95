#pragma once

class wxTopLevelWindow;

namespace Dravnel::UI
{

/// Brings a top-level window of the program in front of other programs' windows and gives it
/// the keyboard, as the user asked by a click on the tray icon or in its menu. Under a window
/// manager that prevents focus stealing, what counts is the X server time of the user's
/// request: a window shown or activated with an older time is kept behind the program the
/// user worked in since, and may even be made active there, unseen. Main thread only.
class FrontWindow
{
public:
    /// Shows the window when hidden and asks the window manager to raise and activate it,
    /// both with the time of the user's last press or key in this program (the click or menu
    /// choice that asked for it).
    static void BringForward(wxTopLevelWindow* window);
};

} // namespace Dravnel::UI
