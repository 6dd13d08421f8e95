#pragma once

namespace Dravnel::UI
{

/// Whether the user works in this program, as the window manager tells it: the window it
/// names active on the root window ("_NET_ACTIVE_WINDOW") is one of the program's top-level
/// windows or not. The toolkit's own application state cannot serve: it stays active after
/// the user moved to another program's window. Read afresh at each call (one round trip to
/// the X server). Main thread only: it uses the toolkit's display connection.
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
};

} // namespace Dravnel::UI
