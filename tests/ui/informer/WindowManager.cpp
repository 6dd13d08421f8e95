/*
 * Runs the openbox window manager as a child process on the tests' X display, sends it requests as
 * a pager would, and reads back what became of the windows. Two X connections are in play: the
 * toolkit's own, used for requests and queries, and a second one, opened on first need, which
 * watches the root window and owns the foreign test window. Start only launches the manager, so a
 * test has to wait for IsManaging before relying on it. Requests are flushed but not awaited, so
 * their effect must be polled for. The mapping history covers only what happens after
 * WatchMappings.
 */
#include "WindowManager.h"

#include "ui/informer/DesktopFocus.h"

#include <algorithm>
#include <wx/evtloop.h>
#include <wx/process.h>
#include <wx/time.h>
#include <wx/utils.h>
#include <wx/window.h>
// Last: Xlib's macros (None, Success, True...) would change the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

namespace Dravnel::Test
{

namespace
{

/// The manager's process; it tells when the manager has ended.
class ManagerProcess : public wxProcess
{
public:
    ManagerProcess() : wxProcess(wxPROCESS_DEFAULT) {}
    bool HasEnded() const { return m_ended; }

protected:
    // The base version deletes the object; this one only sets the flag, because the owner goes on
    // asking HasEnded and deletes the object itself.
    void OnTerminate(int, int) override { m_ended = true; }

private:
    bool m_ended = false;
};

} // namespace

WindowManager::WindowManager() = default;

WindowManager::~WindowManager()
{
    // Closing the connection also makes the server destroy the windows created by OpenOtherWindow.
    if (m_other)
        XCloseDisplay(m_other);
    if (!m_process)
        return;
    auto* process = static_cast<ManagerProcess*>(m_process);
    if (!process->HasEnded())
        wxProcess::Kill(static_cast<int>(m_pid), wxSIGTERM);
    // The next test on this display must find it bare: the end is waited for.
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    // The end is reported through the event loop, so the loop has to be dispatched here; merely
    // sleeping would never set the flag. The wait is bounded at five seconds, in steps of up to 20
    // ms, and is skipped when no loop is active.
    const wxLongLong deadline = wxGetLocalTimeMillis() + 5000;
    while (loop && !process->HasEnded() && wxGetLocalTimeMillis() < deadline)
        loop->DispatchTimeout(20);
    // While the child still runs, wxWidgets may yet report its end to this object, so it is
    // deleted only once that has happened.
    if (process->HasEnded())
        delete process;
    else
        process->Detach();
}

bool WindowManager::Start()
{
    auto* process = new ManagerProcess();
    m_process = process;
    // --replace: a manager left behind on this display by another program gives way.
    const char* const argv[] = {"openbox", "--sm-disable", "--replace", nullptr};
    // An asynchronous wxExecute returns the process id, or 0 when the launch failed. A positive id
    // says that the process exists, not that it has taken over the display yet.
    m_pid = wxExecute(argv, wxEXEC_ASYNC, process);
    return m_pid > 0;
}

bool WindowManager::IsManaging() const
{
    if (!m_process || static_cast<ManagerProcess*>(m_process)->HasEnded())
        return false;
    return UI::DesktopFocus::HasWindowManager();
}

unsigned long WindowManager::GetActiveWindow() const
{
    const std::vector<unsigned long> active =
        UI::DesktopFocus::ReadProperty(UI::DesktopFocus::GetRootWindow(), "_NET_ACTIVE_WINDOW");
    // Exactly one value is expected; a missing or odd property gives 0, which is no window.
    return active.size() == 1 ? active[0] : 0;
}

std::vector<unsigned long> WindowManager::GetStacking() const
{
    return UI::DesktopFocus::ReadProperty(UI::DesktopFocus::GetRootWindow(), "_NET_CLIENT_LIST_STACKING");
}

void WindowManager::Activate(unsigned long window) const
{
    // From a pager: the manager obeys without second thoughts.
    AskManager(window, "_NET_ACTIVE_WINDOW", {2, CurrentTime, 0, 0});
}

void WindowManager::Resize(unsigned long window, const wxSize& size) const
{
    // The window is the manager's: the request goes to the manager, which answers it.
    Display* display = Toolkit();
    XResizeWindow(display, window, static_cast<unsigned>(size.x), static_cast<unsigned>(size.y));
    // The request is sent without waiting for an answer, so the window may still have its old size
    // on return.
    XFlush(display);
}

void WindowManager::Maximize(unsigned long window, bool maximize) const
{
    // _NET_WM_STATE_ADD or _NET_WM_STATE_REMOVE of both directions, from a pager.
    AskManager(window, "_NET_WM_STATE",
               {maximize ? 1 : 0, static_cast<long>(UI::DesktopFocus::GetAtom("_NET_WM_STATE_MAXIMIZED_VERT")),
                static_cast<long>(UI::DesktopFocus::GetAtom("_NET_WM_STATE_MAXIMIZED_HORZ")), 2});
}

// Sends a client message about the window to the root window, where a manager listens for such
// requests. The message holds five longs and the callers fill four; the fifth stays 0 from the
// initialisation.
void WindowManager::AskManager(unsigned long window, const char* message, const std::array<long, 4>& data)
{
    Display* display = Toolkit();
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = UI::DesktopFocus::GetAtom(message);
    event.xclient.format = 32;
    for (size_t i = 0; i < data.size(); ++i)
        event.xclient.data.l[i] = data[i];
    // The two masks pick the receivers: clients that selected these events on the root window,
    // which a window manager must do to manage windows.
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(display);
}

wxPoint WindowManager::GetScreenPosition(unsigned long window)
{
    Display* display = Toolkit();
    GdkDisplay* gdk = gdk_display_get_default();
    // The window may vanish at any moment, and an untrapped X error would end the test program.
    // The call below waits for the server's reply, so an error arrives while the trap is still in
    // place.
    gdk_x11_display_error_trap_push(gdk);
    int x = -1;
    int y = -1;
    Window child = None;
    if (!XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child))
        x = y = -1;
    gdk_x11_display_error_trap_pop_ignored(gdk);
    return wxPoint(x, y);
}

// Gives the outer rectangle, decorations included, or an empty one when the window can't be read.
// With the client at (101, 120), sized 400x300, and extents 1, 1, 20, 1, the result is at (100,
// 100), sized 402x321.
wxRect WindowManager::GetFrameRect(unsigned long window)
{
    GdkDisplay* gdk = gdk_display_get_default();
    gdk_x11_display_error_trap_push(gdk);
    XWindowAttributes attributes = {};
    const bool read = XGetWindowAttributes(Toolkit(), window, &attributes) != 0;
    gdk_x11_display_error_trap_pop_ignored(gdk);
    if (!read)
        return wxRect();
    const wxPoint client = GetScreenPosition(window);
    const std::vector<unsigned long> extents = UI::DesktopFocus::ReadProperty(window, "_NET_FRAME_EXTENTS");
    // left, right, top, bottom; a window without a frame has none.
    const int left = extents.size() == 4 ? static_cast<int>(extents[0]) : 0;
    const int right = extents.size() == 4 ? static_cast<int>(extents[1]) : 0;
    const int top = extents.size() == 4 ? static_cast<int>(extents[2]) : 0;
    const int bottom = extents.size() == 4 ? static_cast<int>(extents[3]) : 0;
    return wxRect(client.x - left, client.y - top, attributes.width + left + right, attributes.height + top + bottom);
}

// Walks the managed windows from the bottom of the stack upwards and returns the first one of this
// process whose title starts with `title`, or 0. An empty title accepts the first window that has
// a name.
unsigned long WindowManager::FindWindow(long pid, const wxString& title) const
{
    for (unsigned long window : GetStacking())
    {
        const std::vector<unsigned long> owner = UI::DesktopFocus::ReadProperty(window, "_NET_WM_PID");
        if (owner.size() != 1 || static_cast<long>(owner[0]) != pid)
            continue;
        GdkDisplay* gdk = gdk_display_get_default();
        gdk_x11_display_error_trap_push(gdk);
        char* name = nullptr;
        const bool named = XFetchName(Toolkit(), window, &name) != 0 && name;
        gdk_x11_display_error_trap_pop_ignored(gdk);
        const bool matches = named && wxString::FromUTF8(name).StartsWith(title);
        // Xlib allocated the name, so it is released with XFree, and only after the comparison has
        // used it.
        if (name)
            XFree(name);
        if (matches)
            return window;
    }
    return 0;
}

bool WindowManager::IsShowing(unsigned long window) const
{
    const std::vector<unsigned long> managed = GetStacking();
    if (window == 0 || std::find(managed.begin(), managed.end(), window) == managed.end())
        return false;
    GdkDisplay* gdk = gdk_display_get_default();
    gdk_x11_display_error_trap_push(gdk);
    XWindowAttributes attributes = {};
    const bool read = XGetWindowAttributes(Toolkit(), window, &attributes) != 0;
    gdk_x11_display_error_trap_pop_ignored(gdk);
    // IsViewable requires the window and all its ancestors to be mapped, so a window inside a
    // hidden frame does not count as showing.
    return read && attributes.map_state == IsViewable;
}

bool WindowManager::OpenOther()
{
    if (!m_other)
        m_other = XOpenDisplay(gdk_display_get_name(gdk_display_get_default()));
    return m_other != nullptr;
}

void WindowManager::WatchMappings()
{
    if (!OpenOther())
        return;
    // Events are selected on the second connection because a selection replaces the same client's
    // earlier mask: on the toolkit's connection it would disturb GDK's. The root window then
    // reports its direct children, which are the frames and the windows not yet put into one.
    XSelectInput(m_other, DefaultRootWindow(m_other), SubstructureNotifyMask);
    // Once this returns the server has the selection, so windows created from here on are
    // recorded.
    XSync(m_other, False);
}

void WindowManager::ReadWatched()
{
    // Everything the server sent so far: the toolkit's connection is flushed first, so what
    // the program asked for is in.
    XSync(Toolkit(), False);
    // Second in order: this round trip brings in the events caused by the toolkit's requests,
    // which the server has just finished.
    XSync(m_other, False);
    // A window's rectangle with its border on both sides, and noted while it is mapped.
    const auto note = [this](unsigned long window, int x, int y, int width, int height, int border)
    {
        const wxRect rect(x, y, width + 2 * border, height + 2 * border);
        // The latest rectangle is kept even for a hidden window, so that MapNotify knows where it
        // appears. The history grows only while the window is mapped and only on a change. A size
        // of 100x50 with a border of 1 is noted as 102x52.
        m_rects[window] = rect;
        const auto mapped = m_mappedRects.find(window);
        if (mapped != m_mappedRects.end() && !mapped->second.empty() && !m_unmapped[window] &&
            mapped->second.back() != rect)
            mapped->second.push_back(rect);
    };
    while (XPending(m_other) > 0)
    {
        XEvent event;
        XNextEvent(m_other, &event);
        switch (event.type)
        {
        case CreateNotify:
        {
            const XCreateWindowEvent& created = event.xcreatewindow;
            m_places[created.window] = wxPoint(created.x, created.y);
            note(created.window, created.x, created.y, created.width, created.height, created.border_width);
            break;
        }
        case ConfigureNotify:
        {
            const XConfigureEvent& configured = event.xconfigure;
            m_places[configured.window] = wxPoint(configured.x, configured.y);
            note(configured.window, configured.x, configured.y, configured.width, configured.height,
                 configured.border_width);
            break;
        }
        case ReparentNotify:
            // From here on the window moves and maps inside its frame, out of the root's sight, so
            // the link to the frame is needed to find the later records.
            m_frames[event.xreparent.window] = event.xreparent.parent;
            m_places[event.xreparent.window] = wxPoint(event.xreparent.x, event.xreparent.y);
            break;
        case MapNotify:
        {
            const unsigned long window = event.xmap.window;
            m_mapped[window].push_back(m_places[window]);
            m_unmapped[window] = false;
            std::vector<wxRect>& rects = m_mappedRects[window];
            // Moves made while hidden leave only their last result: shown at A, hidden, moved to B
            // and then C, shown again gives A, C. Reappearing at the same rectangle adds nothing
            // here, whereas m_mapped gets an entry for each mapping.
            if (rects.empty() || rects.back() != m_rects[window])
                rects.push_back(m_rects[window]);
            break;
        }
        case UnmapNotify:
            m_unmapped[event.xunmap.window] = true;
            break;
        default:
            break;
        }
    }
}

std::vector<wxPoint> WindowManager::GetMappedPlaces(unsigned long window)
{
    if (!m_other)
        return {};
    ReadWatched();
    // The window's own mappings come first, then those of its frame. This is a copy, so adding the
    // frame's places leaves the record as it was.
    std::vector<wxPoint> places = m_mapped[window];
    const auto frame = m_frames.find(window);
    if (frame != m_frames.end())
    {
        const std::vector<wxPoint>& framed = m_mapped[frame->second];
        places.insert(places.end(), framed.begin(), framed.end());
    }
    return places;
}

std::vector<wxRect> WindowManager::GetMappedFrames(unsigned long window)
{
    if (!m_other)
        return {};
    ReadWatched();
    const auto frame = m_frames.find(window);
    // Once there is a frame its rectangles alone count; a window never put into one answers with
    // its own.
    const auto mapped = m_mappedRects.find(frame != m_frames.end() ? frame->second : window);
    return mapped != m_mappedRects.end() ? mapped->second : std::vector<wxRect>();
}

unsigned long WindowManager::OpenOtherWindow(const wxRect& rect)
{
    if (!OpenOther())
        return 0;
    const int screen = DefaultScreen(m_other);
    const Window window = XCreateSimpleWindow(m_other, RootWindow(m_other, screen), rect.x, rect.y,
                                              static_cast<unsigned>(rect.width), static_cast<unsigned>(rect.height), 0,
                                              BlackPixel(m_other, screen), WhitePixel(m_other, screen));
    XStoreName(m_other, window, "Another program");
    // Where the test put it, not where the manager would place it; and it takes the keyboard.
    XSizeHints* size = XAllocSizeHints();
    // These flags mark position and size as chosen by the user, which managers respect over their
    // own placement. All hints are set before the window is mapped, since the manager reads them
    // when it handles the mapping.
    size->flags = USPosition | USSize;
    size->x = rect.x;
    size->y = rect.y;
    size->width = rect.width;
    size->height = rect.height;
    XSetWMNormalHints(m_other, window, size);
    XFree(size);
    XWMHints* hints = XAllocWMHints();
    hints->flags = InputHint;
    hints->input = True;
    XSetWMHints(m_other, window, hints);
    XFree(hints);
    XMapWindow(m_other, window);
    XFlush(m_other);
    return window;
}

// Gives 0 for a null window and for one not realized yet, which has no X window.
unsigned long WindowManager::XidOf(const wxWindow* toplevel)
{
    GdkWindow* window = toplevel ? gtk_widget_get_window(toplevel->GetHandle()) : nullptr;
    return window ? gdk_x11_window_get_xid(window) : 0;
}

unsigned long WindowManager::XidOf(GtkWidget* toplevel)
{
    GdkWindow* window = toplevel ? gtk_widget_get_window(toplevel) : nullptr;
    return window ? gdk_x11_window_get_xid(window) : 0;
}

// The connection belongs to GDK and must not be closed here, unlike m_other.
Display* WindowManager::Toolkit() { return gdk_x11_display_get_xdisplay(gdk_display_get_default()); }

} // namespace Dravnel::Test
