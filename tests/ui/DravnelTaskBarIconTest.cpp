#include "ui/DravnelTaskBarIcon.h"

#include "WindowManager.h"
#include "data/ArrayCatalogs.h"
#include "data/CatalogItem.h"
#include "data/CatalogItemsInformation.h"
#include "data/IInformer.h"
#include "data/Inform.h"
#include "support/GuiTest.h"
#include "ui/ITaskBarIconBackend.h"
#include "ui/ITaskBarIconHost.h"
#include "ui/TaskBarIconBackend.h"
#include "ui/artwork/Artwork.h"
#include "workflowcore/WorkFlowCore.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iostream>
#include <mutex>
#include <set>
#include <thread>
#include <vector>
#include <wx/menu.h>
#include <wx/process.h>
#include <wx/taskbar.h>
#include <wx/utils.h>

using Dravnel::Core::Inform;
using Dravnel::UI::Artwork;
using Dravnel::UI::DravnelTaskBarIcon;

namespace
{

/// Keeps what the icon showed, as the tray would; no tray is needed.
class RecordingBackend : public Dravnel::UI::ITaskBarIconBackend
{
public:
    struct Shown
    {
        wxImage picture;
        wxString toolTip;
    };

    void SetOwner(DravnelTaskBarIcon* owner) override { m_owner = owner; }
    bool IsAvailable() const override { return false; }
    bool SetIcon(const wxBitmapBundle& icon, const wxString& toolTip) override
    {
        m_shown.push_back({icon.GetBitmap(wxSize(24, 24)).ConvertToImage(), toolTip});
        return true;
    }
    bool RemoveIcon() override { return true; }

    DravnelTaskBarIcon* m_owner = nullptr;
    std::vector<Shown> m_shown;
};

/// The main window and model side: a frame of the test's, an engine and flags, and a
/// record of the calls in order.
class HostDouble : public Dravnel::UI::ITaskBarIconHost
{
public:
    wxFrame* GetMainFrame() override { return frame; }
    Dravnel::Core::WorkFlowCore* GetEngine() override { return engine; }
    bool IsProgramVersionOutdated() override { return outdated; }
    bool IsDBFullyUpdated() override
    {
        // Asked while the menu is built: the moment a test can act on the coming menu.
        if (onMenu)
            onMenu();
        return updated;
    }
    void EndInfoDialog() override { calls.push_back("EndInfoDialog"); }
    void ShowDockIcon(bool show) override { calls.push_back(show ? "ShowDockIcon(true)" : "ShowDockIcon(false)"); }
    void SetClose() override { calls.push_back("SetClose"); }
    void ActivateContact() override { calls.push_back("ActivateContact"); }
    void ActivateFilter() override { calls.push_back("ActivateFilter"); }

    wxFrame* frame = nullptr;
    Dravnel::Core::WorkFlowCore* engine = nullptr;
    bool outdated = false;
    bool updated = true;
    std::vector<std::string> calls;
    std::function<void()> onMenu;
};

/// Wakes nobody: the base informer would log the notices, from the workers too.
class QuietInformer : public Dravnel::Core::IInformer
{
public:
    void ShowInformer() override {}
};

bool SamePicture(const wxImage& shown, const wxString& name)
{
    const wxImage expected = Artwork::GetImage("DravnelTaskBarIcon", name);
    return shown.IsOk() && expected.IsOk() && shown.GetSize() == expected.GetSize() &&
           std::memcmp(shown.GetData(), expected.GetData(), 24 * 24 * 3) == 0 &&
           (!expected.HasAlpha() || std::memcmp(shown.GetAlpha(), expected.GetAlpha(), 24 * 24) == 0);
}

class DravnelTaskBarIconTest : public Dravnel::Test::GuiTest
{
protected:
    DravnelTaskBarIconTest()
    {
        Inform::GetInstance()->SetInformer(new QuietInformer());
        auto backend = std::make_unique<RecordingBackend>();
        m_backend = backend.get();
        m_icon = std::make_unique<DravnelTaskBarIcon>(std::move(backend));
        m_host.frame = GetFrame();
        m_icon->SetHost(&m_host);
        GetFrame()->Bind(wxEVT_MENU, [this](wxCommandEvent& event)
                         { m_host.calls.push_back("frame command " + std::to_string(event.GetId())); });
    }
    ~DravnelTaskBarIconTest() override
    {
        m_icon.reset();
        delete Inform::GetInstance();
    }

    /// One tick of the animation timer; returns what it showed. Nothing is dispatched in
    /// between, so the icon's own timer cannot tick meanwhile.
    const RecordingBackend::Shown& Tick()
    {
        wxTimer timer;
        wxTimerEvent event(timer);
        m_icon->ProcessEvent(event);
        return m_backend->m_shown.back();
    }

    void Command(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        m_icon->ProcessEvent(event);
    }

    void DoubleClick()
    {
        wxTaskBarIconEvent event(wxEVT_TASKBAR_LEFT_DCLICK, nullptr);
        m_icon->ProcessEvent(event);
    }

    RecordingBackend* m_backend = nullptr; // owned by the icon
    std::unique_ptr<DravnelTaskBarIcon> m_icon;
    HostDouble m_host;
};

/// A batch of three found offers for the found-offer sink, which takes it.
Dravnel::Core::CatalogItemsInformation* ThreeOffers()
{
    auto* items = new Dravnel::Core::ArrayCatalogs();
    for (size_t id = 1; id <= 3; ++id)
    {
        auto* offer = new Dravnel::Core::CatalogItem();
        offer->SetId(id);
        items->Add(offer);
    }
    return new Dravnel::Core::CatalogItemsInformation(nullptr, items);
}

} // namespace

TEST_F(DravnelTaskBarIconTest, ToolTipKeepsTheLineThatWasNotGiven)
{
    EXPECT_EQ("Dravnel", Tick().toolTip);
    EXPECT_TRUE(SamePicture(Tick().picture, "radar_stop"));

    m_icon->SetToolTip("", "Started");
    Inform::GetInstance()->AddCatalogInformation(ThreeOffers());
    EXPECT_EQ("Dravnel Started\n3 cars were found", m_icon->GetToolTip());
    EXPECT_EQ("Dravnel Started\n3 cars were found", Tick().toolTip);

    m_icon->SetToolTip("", "");
    EXPECT_EQ("Dravnel Started\n3 cars were found", m_icon->GetToolTip());
    m_icon->SetToolTip("", "Paused");
    EXPECT_EQ("Dravnel Paused\n3 cars were found", m_icon->GetToolTip());
    Inform::GetInstance()->AddErrorMessage("No connection");
    EXPECT_EQ("Dravnel Paused\nNo connection", Tick().toolTip);

    // Once the icon is gone the sink no longer calls it.
    m_icon.reset();
    Inform::GetInstance()->AddInformationMessage("after the icon");
}

TEST_F(DravnelTaskBarIconTest, AnimationsShareTheFrameNumberAndStillPicturesKeepIt)
{
    m_icon->SetState(DravnelTaskBarIcon::StateRun);
    for (int frame = 1; frame <= 7; ++frame)
        ASSERT_TRUE(SamePicture(Tick().picture, wxString::Format("radar_%02d", frame))) << frame;
    EXPECT_EQ(8u, m_icon->GetFrameNumber());

    m_icon->SetState(DravnelTaskBarIcon::StateAlert);
    EXPECT_TRUE(SamePicture(Tick().picture, "radar_alert_08"));
    m_icon->SetState(DravnelTaskBarIcon::StatePause);
    const size_t before = m_backend->m_shown.size();
    EXPECT_TRUE(SamePicture(Tick().picture, "radar_pause"));
    EXPECT_TRUE(SamePicture(Tick().picture, "radar_pause"));
    EXPECT_EQ(before + 1, m_backend->m_shown.size()) << "a still picture is set once";
    m_icon->SetState(DravnelTaskBarIcon::StateStop);
    EXPECT_TRUE(SamePicture(Tick().picture, "radar_stop"));
    EXPECT_EQ(9u, m_icon->GetFrameNumber());

    // Frame 20 is followed by frame 1.
    m_icon->SetState(DravnelTaskBarIcon::StateAlert);
    for (int i = 0; i < 11; ++i)
        Tick();
    EXPECT_TRUE(SamePicture(Tick().picture, "radar_alert_20"));
    EXPECT_TRUE(SamePicture(Tick().picture, "radar_alert_01"));

    // The real timer ticks on its own.
    const size_t shown = m_backend->m_shown.size();
    ASSERT_TRUE(WaitFor([&] { return m_backend->m_shown.size() >= shown + 3; }));
}

TEST_F(DravnelTaskBarIconTest, StillPictureUsedToBeSetEveryTickNowTheTimerRestsUntilAChange)
{
    // Stopped: the first tick shows the picture, the next finds nothing to change and the
    // timer rests, where it used to set the same picture ten times a second.
    ASSERT_TRUE(WaitFor([&] { return !m_icon->IsTicking(); }));
    ASSERT_EQ(1u, m_backend->m_shown.size());
    EXPECT_TRUE(SamePicture(m_backend->m_shown[0].picture, "radar_stop"));

    // Workers change state and notice; each change starts the timer again through the main
    // thread, and it rests once the change is shown.
    std::thread([this] { m_icon->SetState(DravnelTaskBarIcon::StatePause); }).join();
    ASSERT_TRUE(WaitFor([&] { return m_backend->m_shown.size() == 2 && !m_icon->IsTicking(); }));
    EXPECT_TRUE(SamePicture(m_backend->m_shown[1].picture, "radar_pause"));
    std::thread([] { Inform::GetInstance()->AddErrorMessage("No connection"); }).join();
    ASSERT_TRUE(WaitFor([&] { return m_backend->m_shown.size() == 3 && !m_icon->IsTicking(); }));
    EXPECT_EQ("Dravnel \nNo connection", m_backend->m_shown[2].toolTip);
    EXPECT_TRUE(SamePicture(m_backend->m_shown[2].picture, "radar_pause"));

    // The same notice again changes nothing and wakes nothing.
    std::thread([] { Inform::GetInstance()->AddErrorMessage("No connection"); }).join();
    Pump();
    EXPECT_FALSE(m_icon->IsTicking());

    // The radar turns as long as monitoring runs.
    m_icon->SetState(DravnelTaskBarIcon::StateRun);
    ASSERT_TRUE(WaitFor([&] { return m_backend->m_shown.size() >= 6; }));
    EXPECT_TRUE(m_icon->IsTicking());
    EXPECT_TRUE(SamePicture(m_backend->m_shown[3].picture, "radar_01"));
    EXPECT_TRUE(SamePicture(m_backend->m_shown[4].picture, "radar_02"));
}

TEST_F(DravnelTaskBarIconTest, MenuFollowsTheWindowTheEngineAndTheBlockedProgram)
{
    // The engine before it is made: stopped, its thread not running.
    m_host.engine = Dravnel::Core::WorkFlowCore::GetInstance();
    struct Case
    {
        const char* name;
        bool shown;
        bool updated;
        bool outdated;
        const char* first;
        bool runEnabled;
        bool searchEnabled;
    };
    const std::vector<Case> cases = {
        {"shown window", true, true, false, "Hide program", true, true},
        {"hidden window", false, true, false, "Show program", true, true},
        {"site data not loaded", true, false, false, "Hide program", false, false},
        {"newer program", true, true, true, "Hide program", false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GetFrame()->Show(c.shown);
        m_host.updated = c.updated;
        m_host.outdated = c.outdated;
        std::unique_ptr<wxMenu> menu(m_icon->CreatePopupMenu());
        const wxMenuItemList& items = menu->GetMenuItems();
        ASSERT_EQ(8u, items.size());
        std::vector<wxString> labels;
        for (const wxMenuItem* item : items)
            labels.push_back(item->IsSeparator() ? wxString("-") : item->GetItemLabelText());
        EXPECT_EQ((std::vector<wxString>{c.first, "-", "Start monitoring", "Stop monitoring", "-", "New", "-", "Exit"}),
                  labels);
        EXPECT_EQ(c.runEnabled, menu->IsEnabled(DravnelTaskBarIcon::ID_RUN_PAUSE));
        EXPECT_FALSE(menu->IsEnabled(DravnelTaskBarIcon::ID_STOP));
        EXPECT_EQ(c.searchEnabled, menu->IsEnabled(DravnelTaskBarIcon::ID_CRITERIA));
        EXPECT_TRUE(menu->IsEnabled(DravnelTaskBarIcon::ID_CONTACT));
        EXPECT_EQ("Search request", menu->GetLabelText(DravnelTaskBarIcon::ID_CRITERIA));
        EXPECT_EQ("Contact", menu->GetLabelText(DravnelTaskBarIcon::ID_CONTACT));
        EXPECT_TRUE(menu->IsEnabled(DravnelTaskBarIcon::ID_EXIT));
    }
    delete m_host.engine;
}

TEST_F(DravnelTaskBarIconTest, ExitAnsweredNoChangesNothingAndYesClosesForGood)
{
    m_modal.Answer(wxID_NO);
    Command(DravnelTaskBarIcon::ID_EXIT);
    ASSERT_EQ(1u, m_modal.GetShown().size());
    EXPECT_EQ("Question", m_modal.GetShown()[0].title);
    EXPECT_EQ("Do you want exit?", m_modal.GetShown()[0].message);
    Pump();
    EXPECT_TRUE(GetFrame()->IsShown());
    EXPECT_TRUE(m_host.calls.empty());

    // Another frame stands in for the main window: a forced close cannot be vetoed.
    auto* main = new wxFrame(nullptr, wxID_ANY, "main", wxPoint(300, 0), wxSize(200, 100));
    main->Show();
    m_host.frame = main;
    bool forced = false;
    main->Bind(wxEVT_CLOSE_WINDOW,
               [&](wxCloseEvent& event)
               {
                   forced = !event.CanVeto();
                   m_host.calls.push_back("close");
                   main->Destroy();
               });
    m_modal.Answer(wxID_YES);
    Command(DravnelTaskBarIcon::ID_EXIT);
    EXPECT_TRUE(forced);
    EXPECT_EQ((std::vector<std::string>{"SetClose", "close"}), m_host.calls);
    m_host.frame = nullptr;
    Pump();
}

TEST_F(DravnelTaskBarIconTest, ShowHideAndDoubleClickMoveTheMainWindow)
{
    wxFrame* frame = GetFrame();
    const long style = frame->GetWindowStyleFlag();

    DoubleClick();
    EXPECT_FALSE(frame->IsShown());
    DoubleClick();
    EXPECT_TRUE(frame->IsShown());
    EXPECT_EQ(style, frame->GetWindowStyleFlag()) << "not left on top";
    EXPECT_TRUE(m_host.calls.empty()) << "a double click leaves the program's place alone";

    Command(DravnelTaskBarIcon::ID_HIDE);
    EXPECT_FALSE(frame->IsShown());
    Command(DravnelTaskBarIcon::ID_RESTORE);
    EXPECT_TRUE(frame->IsShown());
    EXPECT_EQ(style, frame->GetWindowStyleFlag());
    EXPECT_EQ((std::vector<std::string>{"EndInfoDialog", "ShowDockIcon(false)", "ShowDockIcon(true)"}), m_host.calls);
}

TEST_F(DravnelTaskBarIconTest, CommandsReachTheMainWindowAndNewItemsActivateTheirPage)
{
    Command(DravnelTaskBarIcon::ID_RUN_PAUSE);
    Command(DravnelTaskBarIcon::ID_STOP);
    Command(DravnelTaskBarIcon::ID_CONTACT);
    GetFrame()->Hide();
    Command(DravnelTaskBarIcon::ID_CRITERIA);
    EXPECT_TRUE(GetFrame()->IsShown()) << "brought forward";
    EXPECT_EQ((std::vector<std::string>{"frame command 9001", "frame command 9003", "ActivateContact",
                                        "frame command 9000", "ActivateFilter", "frame command 9000"}),
              m_host.calls);

    // Without a main window nothing happens.
    m_host.frame = nullptr;
    m_host.calls.clear();
    for (int id : {DravnelTaskBarIcon::ID_RUN_PAUSE, DravnelTaskBarIcon::ID_CONTACT, DravnelTaskBarIcon::ID_HIDE,
                   DravnelTaskBarIcon::ID_RESTORE, DravnelTaskBarIcon::ID_EXIT})
        Command(id);
    DoubleClick();
    EXPECT_TRUE(m_host.calls.empty());
}

TEST_F(DravnelTaskBarIconTest, EightThreadsSetStatesAndNoticesWhileTheTimerShowsThem)
{
    const std::vector<wxString> statuses = {"Started", "Paused", "Stopped"};
    const std::vector<wxString> notices = {"1 cars were found", "No connection", "Site updated"};
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back(
            [&, t]
            {
                for (unsigned n = 0; !stop; ++n)
                {
                    switch (t % 4)
                    {
                    case 0:
                        m_icon->SetState(static_cast<DravnelTaskBarIcon::State>(n % 4));
                        break;
                    case 1:
                        m_icon->SetToolTip("", statuses[n % statuses.size()]);
                        break;
                    case 2:
                        Inform::GetInstance()->AddErrorMessage(notices[n % notices.size()]);
                        break;
                    default:
                        m_icon->SetToolTip(notices[n % notices.size()], statuses[(n + t) % statuses.size()]);
                        break;
                    }
                    std::this_thread::yield();
                }
            });
    // The threads run while the icon's own timer shows what they set, ten ticks long.
    const size_t shown = m_backend->m_shown.size();
    const bool ticked = WaitFor([&] { return m_backend->m_shown.size() >= shown + 10; });
    stop = true;
    for (auto& thread : threads)
        thread.join();
    ASSERT_TRUE(ticked);

    std::set<wxString> valid;
    for (const wxString& status : statuses)
        for (const wxString& notice : notices)
            valid.insert("Dravnel " + status + "\n" + notice);
    for (size_t i = shown; i < m_backend->m_shown.size(); ++i)
    {
        const wxString& tip = m_backend->m_shown[i].toolTip;
        EXPECT_TRUE(tip == "Dravnel" || valid.count(tip) == 1) << tip;
    }
    EXPECT_EQ(1u, valid.count(m_icon->GetToolTip()));
    EXPECT_GE(m_icon->GetFrameNumber(), 1u);
    EXPECT_LE(m_icon->GetFrameNumber(), DravnelTaskBarIcon::FrameCount);
}

TEST(DravnelTaskBarIconInstance, OneInstanceUntilItIsDeleted)
{
    Inform::GetInstance()->SetInformer(new QuietInformer());
    DravnelTaskBarIcon* first = DravnelTaskBarIcon::GetInstance();
    EXPECT_EQ(first, DravnelTaskBarIcon::GetInstance());
    EXPECT_EQ(DravnelTaskBarIcon::StateStop, first->GetState());
    EXPECT_EQ(1u, first->GetFrameNumber());
    EXPECT_EQ("Dravnel", first->GetToolTip());
    delete first;

    auto backend = std::make_unique<RecordingBackend>();
    RecordingBackend* recording = backend.get();
    DravnelTaskBarIcon second(std::move(backend));
    EXPECT_EQ(&second, DravnelTaskBarIcon::GetInstance());
    EXPECT_EQ(&second, recording->m_owner);
    Inform::GetInstance()->AddInformationMessage("Site updated");
    EXPECT_EQ("Dravnel \nSite updated", second.GetToolTip());
    delete Inform::GetInstance();
}

namespace
{

/// The system tray of a test: Debian's trayer at the bottom edge of the screen, started by
/// the test and ended by it.
class Tray : public wxProcess
{
public:
    Tray() : wxProcess(wxPROCESS_DEFAULT) {}

    bool Start()
    {
        const char* const argv[] = {"trayer",  "--edge", "bottom",       "--align", "left",     "--widthtype", "pixel",
                                    "--width", "200",    "--heighttype", "pixel",   "--height", "32",          nullptr};
        m_pid = wxExecute(argv, wxEXEC_ASYNC, this);
        return m_pid > 0;
    }
    void Stop()
    {
        if (m_pid > 0 && !m_ended)
            wxProcess::Kill(m_pid, wxSIGTERM);
    }
    bool HasEnded() const { return m_ended; }

protected:
    void OnTerminate(int, int) override { m_ended = true; }

private:
    long m_pid = 0;
    bool m_ended = false;
};

/// Where the colour shows in a screen area (the tray scales the picture to its size): how
/// many pixels are near it and their centre, in screen coordinates.
struct Found
{
    size_t count = 0;
    wxPoint centre;
};

Found FindColour(const wxRect& area, const wxColour& colour)
{
    const Dravnel::Test::Screenshot shot(area);
    Found found;
    wxPoint sum;
    for (int y = 0; y < area.height; ++y)
        for (int x = 0; x < area.width; ++x)
        {
            const wxColour at = shot.ColourAt(x, y);
            if (at.IsOk() && std::abs(at.Red() - colour.Red()) + std::abs(at.Green() - colour.Green()) +
                                     std::abs(at.Blue() - colour.Blue()) <
                                 40)
            {
                ++found.count;
                sum += wxPoint(x, y);
            }
        }
    if (found.count > 0)
        found.centre = area.GetPosition() + wxPoint(sum.x / int(found.count), sum.y / int(found.count));
    return found;
}

/// A system tray for each test, started with the test unless told otherwise, and the
/// program's real icon in it.
class TrayTest : public Dravnel::Test::GuiTest
{
protected:
    explicit TrayTest(bool startTray = true)
    {
        const wxSize screen = wxGetDisplaySize();
        m_area = wxRect(0, screen.y - 40, 240, 40);
        if (startTray)
            StartTray();
    }
    void StartTray()
    {
        m_trayMissing = wxTaskBarIcon::IsAvailable();
        m_started = m_tray->Start();
        m_available = m_started && WaitFor([] { return wxTaskBarIcon::IsAvailable(); }, 10000);
    }
    ~TrayTest() override
    {
        delete m_icon;
        m_tray->Stop();
        WaitFor([this] { return m_tray->HasEnded(); });
        if (m_tray->HasEnded())
            delete m_tray;
        else
            m_tray->Detach();
    }

    /// Waits until the colour shows in the tray; its centre, or none.
    bool WaitForColour(const wxColour& colour, wxPoint* centre = nullptr)
    {
        return WaitFor(
            [&]
            {
                const Found found = FindColour(m_area, colour);
                if (centre)
                    *centre = found.centre;
                return found.count > 10;
            });
    }

    Tray* m_tray = new Tray();
    DravnelTaskBarIcon* m_icon = nullptr;
    wxRect m_area;
    bool m_trayMissing = false;
    bool m_started = false;
    bool m_available = false;
    const wxColour m_stopRed = wxColour(0xe0, 0x44, 0x3a);
    const wxColour m_radarRing = wxColour(0x5f, 0xcf, 0x85);
};

} // namespace

TEST_F(TrayTest, RealIconShowsItsPicturesInASystemTray)
{
    EXPECT_FALSE(m_trayMissing) << "a bare X server has no tray";
    ASSERT_TRUE(m_started) << "trayer is installed by scripts/install-deps";
    ASSERT_TRUE(m_available);
    m_icon = DravnelTaskBarIcon::GetInstance();
    EXPECT_TRUE(m_icon->GetBackend().IsAvailable());
    EXPECT_TRUE(WaitForColour(m_stopRed));
    m_icon->SetState(DravnelTaskBarIcon::StateRun);
    EXPECT_TRUE(WaitForColour(m_radarRing));
    Dravnel::Test::Screenshot(m_area).Save();
}

TEST_F(TrayTest, ClickOnTheRealIconHidesTheWindowAndItsMenuShowsItAgain)
{
    ASSERT_TRUE(m_available);
    m_icon = DravnelTaskBarIcon::GetInstance();
    HostDouble host;
    host.frame = GetFrame();
    m_icon->SetHost(&host);
    wxPoint at;
    ASSERT_TRUE(WaitForColour(m_stopRed, &at));

    // A left click is the tray's "activate": the show-or-hide of a double click.
    m_simulator.MouseMove(at);
    ASSERT_TRUE(WaitFor([&] { return wxGetMousePosition() == at; }));
    m_simulator.MouseClick();
    ASSERT_TRUE(WaitFor([this] { return !GetFrame()->IsShown(); }));

    // The right click builds the menu, which then holds the keyboard: its first entry
    // is "Show program" now.
    host.onMenu = [this]
    {
        GetFrame()->CallAfter(
            [this]
            {
                m_simulator.Char(WXK_DOWN);
                m_simulator.Char(WXK_RETURN);
            });
    };
    m_simulator.MouseClick(wxMOUSE_BTN_RIGHT);
    ASSERT_TRUE(WaitFor([this] { return GetFrame()->IsShown(); }));
    EXPECT_EQ((std::vector<std::string>{"ShowDockIcon(true)"}), host.calls);
    m_icon->SetHost(nullptr);
}

namespace
{

/// A tray that starts only when the test starts it.
class LateTrayTest : public TrayTest
{
protected:
    LateTrayTest() : TrayTest(false) {}
};

} // namespace

TEST_F(LateTrayTest, IconSetOnceBeforeTheTrayAppearsShowsOnceItDoes)
{
    // The picture is set once and not again while it stays the same: a tray that starts
    // after the program takes the icon over by itself.
    ASSERT_FALSE(wxTaskBarIcon::IsAvailable()) << "no tray before the test starts one";
    m_icon = DravnelTaskBarIcon::GetInstance();
    ASSERT_TRUE(WaitFor([this] { return !m_icon->IsTicking(); }));
    StartTray();
    ASSERT_TRUE(m_available);
    EXPECT_TRUE(WaitForColour(m_stopRed));
    EXPECT_FALSE(m_icon->IsTicking());
    Dravnel::Test::Screenshot(m_area).Save();
}

namespace
{

/// The tray on a desktop: a window manager, then the tray, and another program's window.
class TrayDesktopTest : public TrayTest
{
protected:
    TrayDesktopTest() : TrayTest(false)
    {
        // The deadlines of the waits on the manager are generous: on a busy machine its
        // answers come seconds late.
        m_managed = m_manager.Start() && WaitFor([this] { return m_manager.IsManaging(); }, 30000);
        StartTray();
    }

    /// Whether the window `upper` is stacked above `lower`.
    bool IsAbove(unsigned long upper, unsigned long lower) const
    {
        const std::vector<unsigned long> stacking = m_manager.GetStacking();
        const auto up = std::find(stacking.begin(), stacking.end(), upper);
        const auto low = std::find(stacking.begin(), stacking.end(), lower);
        return up != stacking.end() && low != stacking.end() && up > low;
    }
    /// A real click of the pointer at the screen point.
    void ClickAt(const wxPoint& at)
    {
        m_simulator.MouseMove(at);
        ASSERT_TRUE(WaitFor([&] { return wxGetMousePosition() == at; }));
        m_simulator.MouseClick();
    }

    Dravnel::Test::WindowManager m_manager;
    bool m_managed = false;
};

} // namespace

// The user closed the window to the tray, clicked into another program and then on the tray
// icon: the window was mapped under the other program in 4 of 4 tries, and once it was made
// the active window there, so the keys went to a window the user could not see.
TEST_F(TrayDesktopTest, RegressionATrayClickBringsTheHiddenWindowOnTopAndActiveOverAnotherProgram)
{
    using Dravnel::Test::WindowManager;
    ASSERT_TRUE(m_managed) << "openbox is installed by scripts/install-deps";
    ASSERT_TRUE(m_available) << "trayer is installed by scripts/install-deps";
    m_icon = DravnelTaskBarIcon::GetInstance();
    HostDouble host;
    wxFrame* frame = GetFrame();
    host.frame = frame;
    m_icon->SetHost(&host);
    wxPoint icon;
    ASSERT_TRUE(WaitForColour(m_stopRed, &icon));
    const unsigned long window = WindowManager::XidOf(frame);
    ASSERT_TRUE(WaitFor([&] { return m_manager.IsShowing(window); }, 30000));
    // The other program covers the window's place and leaves the tray free.
    wxRect cover = frame->GetScreenRect().Inflate(20);
    cover.Intersect(wxRect(wxPoint(0, 0), wxSize(wxGetDisplaySize().x, m_area.y)));
    const unsigned long other = m_manager.OpenOtherWindow(cover);
    ASSERT_NE(0u, other);
    ASSERT_TRUE(WaitFor([&] { return m_manager.IsShowing(other); }, 30000));
    const wxPoint inOther(cover.x + cover.width / 2, cover.y + cover.height / 2);

    for (int attempt = 1; attempt <= 3; ++attempt)
    {
        SCOPED_TRACE(testing::Message() << "attempt " << attempt);
        frame->Hide();
        ASSERT_TRUE(WaitFor([&] { return !m_manager.IsShowing(window); }, 30000));
        ClickAt(inOther);
        ASSERT_TRUE(WaitFor([&] { return m_manager.GetActiveWindow() == other; }, 30000));
        ClickAt(icon);
        ASSERT_TRUE(WaitFor([&] { return frame->IsShown() && m_manager.IsShowing(window); }, 30000));
        // The manager's answers to the showing and to the request to activate may come a
        // while apart; the window must end on top and active, not merely shown.
        const bool inFront =
            WaitFor([&] { return IsAbove(window, other) && m_manager.GetActiveWindow() == window; }, 10000);
        std::cout << "attempt " << attempt << ": active 0x" << std::hex << m_manager.GetActiveWindow() << " (window 0x"
                  << window << ", other program 0x" << other << std::dec << "), window "
                  << (IsAbove(window, other) ? "above" : "below") << " the other program\n";
        EXPECT_TRUE(inFront);
        if (attempt == 1)
            Dravnel::Test::Screenshot(wxRect(wxPoint(0, 0), wxGetDisplaySize())).Save();
    }
    m_icon->SetHost(nullptr);
}
