#include "ui/FrontWindow.h"

#include <wx/toplevel.h>
// Last: Xlib's macros (None, Success, True...) would change the headers above.
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

namespace Dravnel::UI
{

namespace
{

/// Puts the time on the window as the time of the user's last interaction with it
/// (_NET_WM_USER_TIME), which the window manager reads when the window is mapped.
void SetUserTime(GtkWidget* widget, guint32 time)
{
    GdkWindow* window = gtk_widget_get_window(widget);
    if (window && GDK_IS_X11_WINDOW(window) && time != GDK_CURRENT_TIME)
        gdk_x11_window_set_user_time(window, time);
}

} // namespace

void FrontWindow::BringForward(wxTopLevelWindow* window)
{
    GtkWidget* widget = window->GetHandle();
    GdkDisplay* display = gtk_widget_get_display(widget);
    // GDK keeps the time of the last press or key on any of the program's windows, the tray
    // icon's included. GTK's own showing gives the window the time of the last input in that
    // window, from before the user went to another program.
    const guint32 time = GDK_IS_X11_DISPLAY(display) ? gdk_x11_display_get_user_time(display) : GDK_CURRENT_TIME;
    if (!window->IsShown())
    {
        // Before the mapping when the window exists already; after it when the toolkit
        // holds the mapping back until it knows the frame's size.
        SetUserTime(widget, time);
        window->Show();
        SetUserTime(widget, time);
    }
    // The request to raise and activate, with the same time: a window mapped before the
    // manager read the time, or shown all along under another program, comes in front too.
    gtk_window_present_with_time(GTK_WINDOW(widget), time);
}

} // namespace Dravnel::UI
