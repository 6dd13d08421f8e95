#pragma once

#include <vector>

namespace Dravnel::UI
{

/// Whether the user works in this program, as the window manager tells it: the window it
/// names active on the root window ("_NET_ACTIVE_WINDOW") is one of the program's top-level
/// windows or not. The toolkit's own application state cannot serve: it stays active after
/// the user moved to another program's window. Everything is read afresh at each call, on
/// the toolkit's X connection; windows are named by their X ids. Main thread only.
class DesktopFocus
{
public:
    enum State
    {
        /// No window manager names the active window (none runs, or not on X11).
        STATE_UNKNOWN,
        /// One of the program's shown top-level windows is the active one.
        STATE_PROGRAM,
        /// Another program's window is active, or none is.
        STATE_ELSEWHERE
    };

    static State GetState();
    /// True while a window manager runs on the display: its check window names itself on
    /// the root window ("_NET_SUPPORTING_WM_CHECK").
    static bool HasWindowManager();

    /// The root window of the toolkit's display; 0 when it is not an X11 display.
    static unsigned long GetRootWindow();
    /// The 32-bit items (window ids, atoms, numbers) of a window's property; empty when the
    /// window or the property is missing, or off X11. A window gone meanwhile is no error.
    static std::vector<unsigned long> ReadProperty(unsigned long window, const char* name);
    /// The id of an atom on the toolkit's display; 0 off X11.
    static unsigned long GetAtom(const char* name);
};

} // namespace Dravnel::UI
