#pragma once

#include <array>
#include <map>
#include <memory>
#include <vector>
#include <wx/gdicmn.h>
#include <wx/string.h>

class wxProcess;
class wxWindow;
typedef struct _XDisplay Display;
typedef struct _GtkWidget GtkWidget;

namespace Dravnel::Test
{

/// A window manager on the test's display (Debian's openbox, installed by
/// scripts/install-deps), for tests of focus and stacking, which mean nothing without one:
/// started by the test and ended with it. It answers what the manager says through the root
/// window's properties (read as the program reads them, `UI::DesktopFocus`), and plays
/// another program: windows of an X connection of its own, which the manager takes for
/// another client. Windows are named by their X ids. Main thread
/// only; the waiting is the test's (GuiTest::WaitFor on `IsManaging` and the rest).
class WindowManager
{
public:
    WindowManager();
    /// Closes the other program's windows and ends the manager.
    ~WindowManager();
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    /// Starts the manager; false when it could not be started.
    bool Start();
    /// True once the started manager has announced itself on the root window and while it
    /// runs.
    bool IsManaging() const;

    /// The window the manager calls active; 0 when none.
    unsigned long GetActiveWindow() const;
    /// The managed windows, bottom first.
    std::vector<unsigned long> GetStacking() const;
    /// Asks the manager to activate the window, as a pager or task list asks it.
    void Activate(unsigned long window) const;
    /// Asks the manager for a new size of the window (its client area), as a user's drag of
    /// the window's edge gives one: the manager keeps it within the window's size limits.
    void Resize(unsigned long window, const wxSize& size) const;
    /// Asks the manager to maximise the window or to give it its size from before, as the
    /// frame's button does.
    void Maximize(unsigned long window, bool maximize) const;
    /// Where the window's top-left corner is on the screen, as the X server has it.
    static wxPoint GetScreenPosition(unsigned long window);
    /// Whether the manager has taken the window in and put it on the screen: it is in the
    /// manager's list and the X server has it viewable (mapped inside its mapped frame). A
    /// window the program has just shown is neither until the manager has handled it, which
    /// takes a while on a busy machine; until then its place and the focus are not final.
    bool IsShowing(unsigned long window) const;

    /// The window as the user sees it, its frame included: the frame's top-left corner on the
    /// screen and the size of the frame, from the X server and the manager's frame extents
    /// ("_NET_FRAME_EXTENTS"); empty when the window is gone.
    static wxRect GetFrameRect(unsigned long window);
    /// The managed window whose owner is the process (by "_NET_WM_PID") and whose title
    /// starts with the text; 0 when there is none.
    unsigned long FindWindow(long pid, const wxString& title) const;

    /// Starts recording, from the X server, where windows are put on the screen: each time
    /// a window (or the frame the manager put it in) is mapped, the place it has then.
    void WatchMappings();
    /// Where the window, or the frame it is in, was mapped since WatchMappings, in order:
    /// a window that shows at one place before it moves to its own has two places here, or
    /// a first one that is not where it stays.
    std::vector<wxPoint> GetMappedPlaces(unsigned long window);
    /// The rectangles the frame the window is in (or the window itself, without a frame) had
    /// on the screen from its mapping on, borders included, each change once, as the X server
    /// told them since WatchMappings: a window mapped larger than it stays has two here.
    std::vector<wxRect> GetMappedFrames(unsigned long window);

    /// Opens a window of the other program at the screen rectangle and shows it; 0 when it
    /// could not.
    unsigned long OpenOtherWindow(const wxRect& rect);

    /// The X window of a top-level window of this program; 0 before it is realised.
    static unsigned long XidOf(const wxWindow* toplevel);
    /// The same for a GTK window the toolkit made without a window object (a native box).
    static unsigned long XidOf(GtkWidget* toplevel);

private:
    /// The toolkit's connection, for reading what the manager says.
    static Display* Toolkit();
    /// Sends the manager a client message about the window, as a pager does.
    static void AskManager(unsigned long window, const char* message, const std::array<long, 4>& data);

    wxProcess* m_process = nullptr; // owned; detached when the manager outlives the test
    long m_pid = 0;
    /// Opens the other program's connection when it is not open yet; false when it cannot.
    bool OpenOther();

    /// The other program's connection, opened with its first window or the watching.
    Display* m_other = nullptr;
    /// What the watching saw: each window's last place, the frame each window is in, and
    /// the places at which each window was mapped.
    std::map<unsigned long, wxPoint> m_places;
    std::map<unsigned long, unsigned long> m_frames;
    std::map<unsigned long, std::vector<wxPoint>> m_mapped;
    /// Each window's last rectangle, borders included, and the rectangles it had while mapped.
    std::map<unsigned long, wxRect> m_rects;
    std::map<unsigned long, std::vector<wxRect>> m_mappedRects;
    std::map<unsigned long, bool> m_unmapped;
    /// Reads what the watching was sent so far.
    void ReadWatched();
};

} // namespace Dravnel::Test
