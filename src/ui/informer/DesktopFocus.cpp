#include "ui/informer/DesktopFocus.h"

#include <wx/toplevel.h>
// Last: Xlib's macros (None, Success, True...) would change the headers above.
#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

namespace Dravnel::UI
{

namespace
{

/// The toolkit's display when it is an X11 one, else null.
GdkDisplay* X11Display()
{
    GdkDisplay* gdk = gdk_display_get_default();
    return gdk && GDK_IS_X11_DISPLAY(gdk) ? gdk : nullptr;
}

} // namespace

DesktopFocus::State DesktopFocus::GetState()
{
    // GDK's own answers (gdk_screen_get_active_window) can lag: after it found no manager it
    // does not look again for a while. The root window's properties are read directly.
    if (!HasWindowManager())
        return STATE_UNKNOWN;
    const unsigned long root = GetRootWindow();
    const unsigned long activeAtom = GetAtom("_NET_ACTIVE_WINDOW");
    bool named = false;
    for (unsigned long atom : ReadProperty(root, "_NET_SUPPORTED"))
        named = named || atom == activeAtom;
    if (!named)
        return STATE_UNKNOWN;

    const std::vector<unsigned long> active = ReadProperty(root, "_NET_ACTIVE_WINDOW");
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

bool DesktopFocus::HasWindowManager()
{
    const unsigned long root = GetRootWindow();
    if (root == 0)
        return false;
    // One that ended may leave the root's property behind, naming a window that is gone.
    const std::vector<unsigned long> check = ReadProperty(root, "_NET_SUPPORTING_WM_CHECK");
    return check.size() == 1 && ReadProperty(check[0], "_NET_SUPPORTING_WM_CHECK") == check;
}

unsigned long DesktopFocus::GetRootWindow()
{
    GdkDisplay* gdk = X11Display();
    return gdk ? DefaultRootWindow(gdk_x11_display_get_xdisplay(gdk)) : 0;
}

std::vector<unsigned long> DesktopFocus::ReadProperty(unsigned long window, const char* name)
{
    std::vector<unsigned long> values;
    GdkDisplay* gdk = X11Display();
    if (!gdk)
        return values;
    // A window that went meanwhile raises an X error: trapped rather than ending the program.
    gdk_x11_display_error_trap_push(gdk);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(gdk_x11_display_get_xdisplay(gdk), window, gdk_x11_get_xatom_by_name_for_display(gdk, name),
                           0, 4096, False, AnyPropertyType, &type, &format, &count, &after, &data) == Success &&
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

unsigned long DesktopFocus::GetAtom(const char* name)
{
    GdkDisplay* gdk = X11Display();
    return gdk ? gdk_x11_get_xatom_by_name_for_display(gdk, name) : 0;
}

} // namespace Dravnel::UI
