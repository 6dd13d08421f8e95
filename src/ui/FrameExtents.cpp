#include "ui/FrameExtents.h"

#include <wx/log.h>
#include <wx/stopwatch.h>
#include <wx/toplevel.h>
#include <wx/utils.h>
// Last: Xlib's macros (None, Success, True...) would change the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

namespace Dravnel::UI
{

namespace
{

/// The four widths the manager put on the window, or false while it has not.
bool ReadExtents(GdkDisplay* display, Window window, FrameExtents::Widths& widths)
{
    Display* xdisplay = gdk_x11_display_get_xdisplay(display);
    gdk_x11_display_error_trap_push(display);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    bool read = false;
    if (XGetWindowProperty(xdisplay, window, gdk_x11_get_xatom_by_name_for_display(display, "_NET_FRAME_EXTENTS"), 0, 4,
                           False, XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
        data && format == 32 && count == 4)
    {
        // Xlib hands 32-bit items out as longs.
        const auto* items = reinterpret_cast<const long*>(data);
        widths.left = static_cast<int>(items[0]);
        widths.right = static_cast<int>(items[1]);
        widths.top = static_cast<int>(items[2]);
        widths.bottom = static_cast<int>(items[3]);
        read = true;
    }
    if (data)
        XFree(data);
    gdk_x11_display_error_trap_pop_ignored(display);
    return read;
}

} // namespace

bool FrameExtents::Ask(wxTopLevelWindow* window, int milliseconds, Widths& widths)
{
    GtkWidget* widget = window->GetHandle();
    GdkDisplay* display = widget ? gtk_widget_get_display(widget) : nullptr;
    if (!display || !GDK_IS_X11_DISPLAY(display))
        return false;
    if (!gdk_x11_screen_supports_net_wm_hint(gtk_widget_get_screen(widget),
                                             gdk_atom_intern_static_string("_NET_REQUEST_FRAME_EXTENTS")))
        return false;
    // The request names the window: it must exist on the X server, unmapped.
    gtk_widget_realize(widget);
    GdkWindow* gdkWindow = gtk_widget_get_window(widget);
    if (!gdkWindow || !GDK_IS_X11_WINDOW(gdkWindow))
        return false;
    const Window xid = GDK_WINDOW_XID(gdkWindow);
    Display* xdisplay = gdk_x11_display_get_xdisplay(display);

    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = xid;
    request.xclient.message_type = gdk_x11_get_xatom_by_name_for_display(display, "_NET_REQUEST_FRAME_EXTENTS");
    request.xclient.format = 32;
    XSendEvent(xdisplay, DefaultRootWindow(xdisplay), False, SubstructureNotifyMask | SubstructureRedirectMask,
               &request);
    XFlush(xdisplay);
    // The answer is a property the manager sets on the window, read here directly: the
    // toolkit's events are not dispatched before the window is shown, so nothing else runs
    // meanwhile. A manager answers in a few milliseconds.
    const wxStopWatch clock;
    while (true)
    {
        XSync(xdisplay, False);
        if (ReadExtents(display, xid, widths))
            return true;
        if (clock.Time() >= milliseconds)
            break;
        wxMilliSleep(5);
    }
    wxLogMessage("The window manager did not tell the size of the window's frame within %d ms.", milliseconds);
    return false;
}

} // namespace Dravnel::UI
