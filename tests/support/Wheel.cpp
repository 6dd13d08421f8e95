#include "support/Wheel.h"

// Last: Xlib's macros (None, Success, True...) would change the headers above.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <gdk/gdkx.h>

namespace Dravnel::Test
{

bool TurnWheel(int notches)
{
    GdkDisplay* gdk = gdk_display_get_default();
    if (!gdk || !GDK_IS_X11_DISPLAY(gdk))
        return false;
    Display* display = gdk_x11_display_get_xdisplay(gdk);
    // X reports the wheel as buttons 4 (away) and 5 (towards the user), one press a notch.
    const unsigned button = notches > 0 ? 5 : 4;
    for (int i = 0; i < (notches > 0 ? notches : -notches); ++i)
    {
        XTestFakeButtonEvent(display, button, True, CurrentTime);
        XTestFakeButtonEvent(display, button, False, CurrentTime);
    }
    XFlush(display);
    return true;
}

} // namespace Dravnel::Test
