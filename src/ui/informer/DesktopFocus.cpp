#include "ui/informer/DesktopFocus.h"

#include <vector>
#include <wx/toplevel.h>
// Last: Xlib's macros (None, Success, True...) would change the headers above.
#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

namespace Dravnel::UI
{

namespace
{

/// A property of 32-bit items (window ids, atoms) of a window; empty when the window or the
/// property is missing. A window that went meanwhile raises an X error, which is trapped
/// rather than ending the program.
std::vector<unsigned long> Property(GdkDisplay* gdk, Window window, const char* name)
{
    Display* display = gdk_x11_display_get_xdisplay(gdk);
    gdk_x11_display_error_trap_push(gdk);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> values;
    if (XGetWindowProperty(display, window, gdk_x11_get_xatom_by_name_for_display(gdk, name), 0, 4096, False,
                           AnyPropertyType, &type, &format, &count, &after, &data) == Success &&
        data && format == 32)
    {
        // Xlib hands 32-bit items out as longs.
        const auto* items = reinterpret_cast<const unsigned long*>(data);
        values.assign(items, items + count);
    }
    if (data)
        XFree(data);
    gdk_x11_display_error_trap_pop_ignored(gdk);
    return values;
}

} // namespace

DesktopFocus::State DesktopFocus::GetState()
{
    GdkDisplay* gdk = gdk_display_get_default();
    if (!gdk || !GDK_IS_X11_DISPLAY(gdk))
        return STATE_UNKNOWN;
    // GDK's own answers (gdk_screen_get_active_window) can lag: after it found no manager it
    // does not look again for a while. The root window's properties are read directly.
    const Window root = DefaultRootWindow(gdk_x11_display_get_xdisplay(gdk));
    // A running manager keeps a check window that names itself; one that ended may leave
    // the root's property behind, naming a window that is gone.
    const std::vector<unsigned long> check = Property(gdk, root, "_NET_SUPPORTING_WM_CHECK");
    if (check.size() != 1 || Property(gdk, check[0], "_NET_SUPPORTING_WM_CHECK") != check)
        return STATE_UNKNOWN;
    const std::vector<unsigned long> supported = Property(gdk, root, "_NET_SUPPORTED");
    const unsigned long activeAtom = gdk_x11_get_xatom_by_name_for_display(gdk, "_NET_ACTIVE_WINDOW");
    bool named = false;
    for (unsigned long atom : supported)
        named = named || atom == activeAtom;
    if (!named)
        return STATE_UNKNOWN;

    const std::vector<unsigned long> active = Property(gdk, root, "_NET_ACTIVE_WINDOW");
    if (active.size() != 1 || active[0] == None)
        return STATE_ELSEWHERE;
    for (const wxWindow* window : wxTopLevelWindows)
    {
        GdkWindow* own = window->IsShown() ? gtk_widget_get_window(window->GetHandle()) : nullptr;
        if (own && gdk_x11_window_get_xid(own) == active[0])
            return STATE_PROGRAM;
    }
    return STATE_ELSEWHERE;
}

} // namespace Dravnel::UI
