// The main window as a real window over the model of the model tests with its database, a
// real monitoring engine, hand-built sites, a tray that records what it was shown, a sound
// player and a browser that record what they were asked.
#include "ui/mainframe/MainFrame.h"

#include "ModelFixture.h"
#include "SiteBuilder.h"
#include "WindowManager.h"
#include "appextends/IDockIconHost.h"
#include "appextends/MacAppExtends.h"
#include "configuration/FieldInfo.h"
#include "configuration/MapItem.h"
#include "configuration/Settings.h"
#include "core/model/StorageData.h"
#include "data/ArrayCatalogs.h"
#include "data/CatalogItem.h"
#include "data/CatalogItemsInformation.h"
#include "data/CombinationCriteria.h"
#include "data/Inform.h"
#include "data/MeasureUI.h"
#include "data/StandardPaths.h"
#include "data/Statistic.h"
#include "data/WebPage.h"
#include "support/GtkWarnings.h"
#include "support/GuiTest.h"
#include "support/LogCapture.h"
#include "support/ScopedEnv.h"
#include "support/Screenshot.h"
#include "support/TempDir.h"
#include "support/TextFit.h"
#include "ui/DravnelTaskBarIcon.h"
#include "ui/FrontWindow.h"
#include "ui/ITaskBarIconBackend.h"
#include "ui/aboutdlg/AboutDlg.h"
#include "ui/artwork/Artwork.h"
#include "ui/aui/AuiMainDocArt.h"
#include "ui/bintree/BinTree.h"
#include "ui/contacttree/ContactTree.h"
#include "ui/controls/ActionThreadsCtrl.h"
#include "ui/controls/IControlsHost.h"
#include "ui/controls/MessageListBox.h"
#include "ui/controls/SearchFilterPanel.h"
#include "ui/controls/ToolBar.h"
#include "ui/controls/ToolBarEvent.h"
#include "ui/controls/ToolBarItem.h"
#include "ui/controls/UrlLauncher.h"
#include "ui/favoritetree/FavoriteTree.h"
#include "ui/filtertree/FilterTree.h"
#include "ui/filtertree/FilterTreeEvents.h"
#include "ui/informer/Informer.h"
#include "ui/mainframe/ISoundPlayer.h"
#include "ui/messagedetail/IOfferViewsHost.h"
#include "ui/messagedetail/ModelViewsHost.h"
#include "ui/messview/MessagesView.h"
#include "ui/navigate/AuiNavigate.h"
#include "ui/optionstree/OptionsTree.h"
#include "ui/screens/ScreenContainer.h"
#include "ui/screens/messagesscreen/MessagesScreen.h"
#include "ui/screens/printscreen/PrintScreen.h"
#include "ui/screens/updatecontactscreen/UpdateContactScreen.h"
#include "workflowcore/Manager.h"
#include "workflowcore/WorkFlowCore.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>
#include <wx/bmpcbox.h>
#include <wx/html/htmlwin.h>
#include <wx/menu.h>
#include <wx/stopwatch.h>
#include <wx/taskbar.h>
#include <wx/weakref.h>

namespace Dravnel::Test
{

namespace
{

using Configuration::FieldInfo;
using UI::MainFrame;

FieldInfo* Field(const wxString& className, const wxString& name)
{
    return Configuration::Settings::GetInstance()->GetField(className, name);
}

class ControlsHost : public UI::Controls::IControlsHost
{
public:
    Core::DataBaseProvider* GetDataBaseProvider() override { return database; }
    bool Process(Core::CatalogItem*) override { return false; }
    wxString GetISOLang() const override { return "en"; }
    wxString GetFullPath(const wxString& path, bool) const override { return path; }
    void RegisterContact(UI::Controls::SellerPopup*) override {}
    void UnRegisterContact(UI::Controls::SellerPopup*) override {}
    void Restart(const wxString&) override {}

    Core::DataBaseProvider* database = nullptr;
};

/// The tray as the icon sees it; a bare X server has none, a test may pretend one.
class RecordingTray : public UI::ITaskBarIconBackend
{
public:
    void SetOwner(UI::DravnelTaskBarIcon*) override {}
    bool IsAvailable() const override { return available; }
    bool SetIcon(const wxBitmapBundle&, const wxString& toolTip) override
    {
        lastToolTip = toolTip;
        return true;
    }
    bool RemoveIcon() override { return true; }

    wxString lastToolTip;
    bool available = false;
};

class RecordingPlayer : public UI::ISoundPlayer
{
public:
    bool Play(const wxString& path) override
    {
        played.push_back(path);
        return true;
    }
    std::vector<wxString> played;
};

/// The application's side of showing and hiding the program: the frame itself.
class FrameDockHost : public IDockIconHost
{
public:
    void ShowMainWindow(bool show) override
    {
        if (frame)
            frame->Show(show);
    }
    void RaiseMainWindow() override
    {
        if (frame)
            frame->Raise();
    }
    wxWeakRef<wxFrame> frame;
};

class MainFrameTest : public GuiTest
{
protected:
    MainFrameTest()
    {
        m_models.Start();
        EXPECT_TRUE(Model().InitDB("dravnel.db"));
        m_viewsHost.model = &Model();
        UI::IOfferViewsHost::Set(&m_viewsHost);
        m_controlsHost.database = Model().GetDataBaseProvider();
        UI::Controls::IControlsHost::Set(&m_controlsHost);
        Core::Inform::GetInstance();
        UI::MainFrame::SetSoundPlayer(&m_player);
        UI::Controls::UrlLauncher::SetOpener(
            [this](const wxString& url)
            {
                m_opened.push_back(url);
                return true;
            });
        MacAppExtends::SetDockIconHost(&m_dock);

        // One site of each kind; the requests are switched off, so that a running engine
        // has nothing to download.
        SiteBuilder global("global", Core::WebSite::WEB_SITE_GLOBAL, 1, 1);
        SiteBuilder autoland("autoland", Core::WebSite::WEB_SITE_CLASSIFIEDS, 2, 1);
        Core::WebPage* cars = global.AddPage(100, "Cars");
        Core::WebPage* used = autoland.AddPage(200, "Used", cars);
        auto* request = new Core::SearchCriteria(21, "audi", Core::SearchCriteria::SEARCH_CRITERIA_LOCAL, used, 0);
        request->SetEnabled(false);
        used->GetCriterias().Add(request);
        m_request = request;
        Core::WebSites& sites = Model().GetStorageData()->GetSites();
        sites.Add(global.Release().release());
        sites.Add(autoland.Release().release());
        Model().SetLoadState(Core::ModelApp::LOAD_COMPLETE);
    }
    ~MainFrameTest() override
    {
        if (m_window)
            delete m_window.get();
        Pump();
        MacAppExtends::SetDockIconHost(nullptr);
        UI::Controls::UrlLauncher::SetOpener({});
        UI::MainFrame::SetSoundPlayer(nullptr);
        delete Core::Inform::GetInstance();
        UI::Controls::IControlsHost::Set(nullptr);
        UI::IOfferViewsHost::Set(nullptr);
        m_models.Stop();
    }

    Core::ModelApp& Model() { return m_models.Model(); }

    /// Makes the frame over the model (with the engine unless `engine` is false), with the
    /// recording tray, and shows it.
    MainFrame* Open(bool engine = true)
    {
        if (engine)
        {
            EXPECT_TRUE(Model().CreateEngine());
        }
        m_tray = new RecordingTray();
        m_icon = new UI::DravnelTaskBarIcon(std::unique_ptr<UI::ITaskBarIconBackend>(m_tray));
        m_window = new MainFrame(&Model());
        m_window->SetMakerPages({"https://maker.test/en", "/manual", "/opinion"});
        EXPECT_TRUE(m_window->Create("DRAVNEL v. 1.1.4b."));
        m_dock.frame = m_window.get();
        m_window->Show();
        Pump();
        return m_window;
    }

    int ToolState(int id) const { return m_window->GetMainToolBar()->FindTool(id)->GetState(); }
    wxMenuItem* MenuItem(int id) const { return m_window->GetMenuBar()->FindItem(id); }
    void Command(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(m_window);
        m_window->GetEventHandler()->ProcessEvent(event);
    }
    void PressTool(int id)
    {
        UI::Controls::ToolBarEvent event(UI::Controls::wxEVT_COMMAND_DRAVNELTOOLBAR_TOOL_DROPDOWN,
                                         m_window->GetMainToolBar()->GetId());
        event.SetToolId(id);
        event.SetEventObject(m_window->GetMainToolBar());
        m_window->GetMainToolBar()->GetEventHandler()->ProcessEvent(event);
    }

    /// Makes the page the navigator's open one, as a click on its caption does.
    void ActivatePage(wxWindow* page)
    {
        page->SetFocus();
        m_window->GetNavigator()->ActivatePane(page);
    }

    ModelHolder m_models;
    ModelViewsHost m_viewsHost;
    ControlsHost m_controlsHost;
    RecordingPlayer m_player;
    FrameDockHost m_dock;
    TempDir m_config;
    ScopedEnv m_configHome{"XDG_CONFIG_HOME", m_config.Path()};
    std::vector<wxString> m_opened;
    Core::SearchCriteria* m_request = nullptr; // the site's
    RecordingTray* m_tray = nullptr;           // owned by the icon
    UI::DravnelTaskBarIcon* m_icon = nullptr;  // owned by the frame
    wxWeakRef<MainFrame> m_window;
};

TEST_F(MainFrameTest, OpensOnTheSearchPageWithToolbarMeterMenusAndNavigator)
{
    MainFrame* frame = Open();
    Settle(frame);
    Shoot(frame);

    EXPECT_EQ(wxSize(MainFrame::MinWidth, MainFrame::MinHeight), frame->GetSize()) << "stored 820 x 500";
    wxMenuBar* bar = frame->GetMenuBar();
    ASSERT_EQ(4u, bar->GetMenuCount());
    const wxString menus[] = {"File", "View", "Options", "Help"};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(menus[i], bar->GetMenuLabelText(i));
    EXPECT_EQ("Quit\tCtrl+Q", MenuItem(wxID_EXIT)->GetItemLabel());

    UI::Controls::AuiNavigate* navigator = frame->GetNavigator();
    wxAuiManager& pages = navigator->GetManager();
    std::vector<wxString> captions;
    const wxAuiPaneInfoArray& panes = pages.GetAllPanes();
    for (size_t i = 0; i < panes.GetCount(); ++i)
        captions.push_back(panes[i].caption);
    EXPECT_EQ((std::vector<wxString>{"Favorites", "Car Search", "Contacts and addresses", "Recycle Bin", "Options"}),
              captions);
    EXPECT_TRUE(frame->GetFilter()->IsShown()) << "the search page is the open one";
    EXPECT_EQ("  Car Search", frame->GetDockManager().GetPane("CentralPane").caption);
    EXPECT_EQ(wxAUI_DOCK_LEFT, frame->GetDockManager().GetPane("LeftRightPane").dock_direction);

    UI::Controls::ToolBar* tools = frame->GetMainToolBar();
    for (int id = MainFrame::ID_NEW_SEARCH_REQUEST; id <= MainFrame::ID_OPINION; ++id)
        ASSERT_NE(nullptr, tools->FindTool(id)) << id;
    EXPECT_TRUE(frame->GetActivityMeter()->IsShown());
    EXPECT_EQ(UI::Controls::ActionThreadsCtrl::MeasureData, frame->GetActivityMeter()->GetMeasure());
    EXPECT_TRUE(Core::WorkFlowCore::GetInstance()->IsStopped()) << "AutoSearch is off";
    EXPECT_EQ(UI::DravnelTaskBarIcon::StateStop, m_icon->GetState());
}

struct GeometryCase
{
    const char* name;
    long width, height, x, y;
    wxSize size;
    wxPoint position;
};

class MainFrameGeometryTest : public MainFrameTest, public testing::WithParamInterface<GeometryCase>
{
};

TEST_P(MainFrameGeometryTest, StoredGeometryIsTakenWithinItsLimits)
{
    const GeometryCase& c = GetParam();
    Field("MainFrame", "Width")->GetValue() = wxVariant(c.width);
    Field("MainFrame", "Height")->GetValue() = wxVariant(c.height);
    Field("MainFrame", "X")->GetValue() = wxVariant(c.x);
    Field("MainFrame", "Y")->GetValue() = wxVariant(c.y);
    MainFrame* frame = Open(false);
    EXPECT_EQ(c.size, frame->GetSize());
    EXPECT_EQ(c.position, frame->GetPosition());
}

const GeometryCase geometryCases[] = {
    {"Defaults", 820, 500, 25, 25, {1040, 500}, {25, 25}},
    // The smallest size counts as stored: a screen 1040 pixels wide keeps it.
    {"WiderAtTheSmallestHeight", 1200, 500, 0, 0, {1200, 500}, {0, 0}},
    {"SmallestWidthTaller", 1040, 600, 0, 0, {1040, 600}, {0, 0}},
    {"OnlyWiderThanTooLow", 1200, 480, 0, 0, {1040, 500}, {0, 0}},
    {"Larger", 1200, 640, 10, 10, {1200, 640}, {10, 10}},
    {"WidthBeyondAnyScreen", 20000, 640, 0, 0, {1040, 500}, {0, 0}},
    {"NegativeXAndTooLargeY", 820, 500, -5, 10001, {1040, 500}, {0, 20}},
    {"LargestY", 820, 500, 0, 10000, {1040, 500}, {0, 10000}},
};
INSTANTIATE_TEST_SUITE_P(Cases, MainFrameGeometryTest, testing::ValuesIn(geometryCases),
                         [](const testing::TestParamInfo<GeometryCase>& param) { return param.param.name; });

TEST_F(MainFrameTest, DisplayUnitsFollowTheirFieldsWithTheirBases)
{
    Field("MeasureUI", "Power")->GetValue() = wxVariant(1L);
    Field("MeasureUI", "Currency")->GetValue() = wxVariant(1L);
    Open(false);
    const Core::MeasureUI* units = Core::MeasureUI::GetInstance();
    EXPECT_EQ(402, units->GetPowerType());
    EXPECT_EQ(801, units->GetCurrencyType());

    EXPECT_TRUE(Field("MeasureUI", "Power")->SetValue(wxVariant(0L)));
    EXPECT_EQ(401, units->GetPowerType());
    EXPECT_FALSE(m_window->UpdateCurrency(wxVariant("euro"))) << "not a number";
    EXPECT_EQ(801, units->GetCurrencyType());
}

TEST_F(MainFrameTest, IncompleteStartDisablesTheMonitoringToolsAndLeavesTheEngineAlone)
{
    Field("MainFrame", "AutoSearch")->GetValue() = wxVariant(true);
    Model().SetLoadState(Core::ModelApp::LOAD_NO_INTERNET);
    Open();
    for (int id = MainFrame::ID_NEW_SEARCH_REQUEST; id <= MainFrame::ID_STOP; ++id)
        EXPECT_TRUE(ToolState(id) & UI::Controls::ToolBarItemStateDisabled) << id;
    EXPECT_TRUE(Model().GetCore()->IsStopped());
    EXPECT_FALSE(Model().GetCore()->IsRunning());
    m_window->UpdateMenu();
    EXPECT_FALSE(MenuItem(MainFrame::ID_RUN_PAUSE)->IsEnabled());
    EXPECT_FALSE(MenuItem(MainFrame::ID_STOP)->IsEnabled());
}

TEST_F(MainFrameTest, RunPauseAndStopFollowTheEngineWithToolsMenuAndTrayIcon)
{
    Open();
    using UI::Controls::ToolBarItemStateChecked;
    using UI::Controls::ToolBarItemStateDisabled;
    struct Step
    {
        const char* what;
        std::function<void()> act;
        int state; // the engine's: 0 running, 1 paused, 2 stopped
        int run, pause, stop;
        const char* label;
        UI::DravnelTaskBarIcon::State icon;
        const char* status;
    };
    const Step steps[] = {
        {"Run", [&] { Command(MainFrame::ID_RUN_PAUSE); }, 0, ToolBarItemStateChecked, 0, 0, "Pause monitoring",
         UI::DravnelTaskBarIcon::StateRun, "Started"},
        {"Run tool while running pauses", [&] { Command(MainFrame::ID_RUN_PAUSE); }, 1, 0, ToolBarItemStateChecked, 0,
         "Start monitoring", UI::DravnelTaskBarIcon::StatePause, "Monitoring paused"},
        {"Run resumes", [&] { Command(MainFrame::ID_RUN_PAUSE); }, 0, ToolBarItemStateChecked, 0, 0, "Pause monitoring",
         UI::DravnelTaskBarIcon::StateRun, "Started"},
        {"Pause tool acts at the press", [&] { PressTool(MainFrame::ID_PAUSE); }, 1, 0, ToolBarItemStateChecked, 0,
         "Start monitoring", UI::DravnelTaskBarIcon::StatePause, "Monitoring paused"},
        {"Stop", [&] { Command(MainFrame::ID_STOP); }, 2, 0, ToolBarItemStateChecked | ToolBarItemStateDisabled,
         ToolBarItemStateChecked, "Start monitoring", UI::DravnelTaskBarIcon::StateStop, "Stopped"},
        {"Run after stop", [&] { Command(MainFrame::ID_RUN_PAUSE); }, 0, ToolBarItemStateChecked, 0, 0,
         "Pause monitoring", UI::DravnelTaskBarIcon::StateRun, "Started"},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(step.state, Model().GetCore()->GetCurrentState());
        EXPECT_EQ(step.run, ToolState(MainFrame::ID_RUN_PAUSE) & (ToolBarItemStateChecked | ToolBarItemStateDisabled));
        EXPECT_EQ(step.pause, ToolState(MainFrame::ID_PAUSE) & (ToolBarItemStateChecked | ToolBarItemStateDisabled));
        EXPECT_EQ(step.stop, ToolState(MainFrame::ID_STOP) & (ToolBarItemStateChecked | ToolBarItemStateDisabled));
        EXPECT_EQ(step.label, MenuItem(MainFrame::ID_RUN_PAUSE)->GetItemLabelText());
        EXPECT_EQ(step.icon, m_icon->GetState());
        EXPECT_EQ(wxString("Dravnel ") + step.status + "\n", m_icon->GetToolTip());
    }
    m_window->UpdateMenu();
    EXPECT_TRUE(MenuItem(MainFrame::ID_STOP)->IsEnabled());
    Settle(m_window);
    Shoot(m_window);
}

TEST_F(MainFrameTest, RefusedPauseChangesNothingAndShowsTheError)
{
    Open();
    const int run = ToolState(MainFrame::ID_RUN_PAUSE);
    const int pause = ToolState(MainFrame::ID_PAUSE);
    const int stop = ToolState(MainFrame::ID_STOP);
    const wxString toolTip = m_icon->GetToolTip();

    EXPECT_FALSE(m_window->Pause()) << "a stopped engine does not pause";
    EXPECT_EQ(run, ToolState(MainFrame::ID_RUN_PAUSE));
    EXPECT_EQ(pause, ToolState(MainFrame::ID_PAUSE));
    EXPECT_EQ(stop, ToolState(MainFrame::ID_STOP));
    EXPECT_EQ("Start monitoring", MenuItem(MainFrame::ID_RUN_PAUSE)->GetItemLabelText());
    EXPECT_EQ(UI::DravnelTaskBarIcon::StateStop, m_icon->GetState());
    EXPECT_EQ("Monitoring could not be paused.", Core::Inform::GetInstance()->GetErrorMessage());
    EXPECT_TRUE(m_icon->GetToolTip().StartsWith("Dravnel Stopped\n"));
}

TEST_F(MainFrameTest, RegressionPauseWhilePausedIsANoOpNotAFailure)
{
    // The pause tool stays enabled (checked) while paused: a second press, or a second
    // caller, finds nothing to pause and nothing failed.
    Open();
    using UI::Controls::ToolBarItemStateChecked;
    using UI::Controls::ToolBarItemStateDisabled;
    const std::pair<const char*, std::function<bool()>> seconds[] = {
        {"pause tool pressed again",
         [&]
         {
             PressTool(MainFrame::ID_PAUSE);
             return true;
         }},
        {"Pause called again", [&] { return m_window->Pause(); }},
    };
    for (const auto& [what, second] : seconds)
    {
        SCOPED_TRACE(what);
        m_window->Start();
        ASSERT_TRUE(m_window->Pause());
        Core::Inform::GetInstance()->AddErrorMessage(wxString());
        LogCapture log;
        EXPECT_TRUE(second());
        EXPECT_EQ(Core::Manager::STATE_PAUSED, Model().GetCore()->GetCurrentState());
        EXPECT_EQ(0, ToolState(MainFrame::ID_RUN_PAUSE) & (ToolBarItemStateChecked | ToolBarItemStateDisabled));
        EXPECT_EQ(ToolBarItemStateChecked,
                  ToolState(MainFrame::ID_PAUSE) & (ToolBarItemStateChecked | ToolBarItemStateDisabled));
        EXPECT_EQ("Start monitoring", MenuItem(MainFrame::ID_RUN_PAUSE)->GetItemLabelText());
        EXPECT_EQ(UI::DravnelTaskBarIcon::StatePause, m_icon->GetState());
        EXPECT_EQ(wxString(), Core::Inform::GetInstance()->GetErrorMessage());
        EXPECT_TRUE(log.Texts(wxLOG_Warning).empty());
        EXPECT_TRUE(log.Texts(wxLOG_Error).empty());
    }
}

TEST_F(MainFrameTest, StartWithoutAnEngineIsReportedNotShownAsStarted)
{
    Open(false);
    m_window->Start();
    EXPECT_EQ("Start monitoring", MenuItem(MainFrame::ID_RUN_PAUSE)->GetItemLabelText());
    EXPECT_EQ(UI::DravnelTaskBarIcon::StateStop, m_icon->GetState());
    EXPECT_EQ("Monitoring cannot start: no site is loaded.", Core::Inform::GetInstance()->GetErrorMessage());
}

TEST_F(MainFrameTest, ViewMenuMovesTheNavigatorAndTellsTheDetailSide)
{
    Open(false);
    Command(MainFrame::ID_NAVIGATOR_RIGHT);
    EXPECT_EQ(wxAUI_DOCK_RIGHT, m_window->GetDockManager().GetPane("LeftRightPane").dock_direction);
    EXPECT_FALSE(Field("MainFrame", "NavRadioLeft")->GetValue().GetBool());
    EXPECT_TRUE(Field("MainFrame", "NavRadioRight")->GetValue().GetBool());
    EXPECT_TRUE(MenuItem(MainFrame::ID_NAVIGATOR_RIGHT)->GetBitmap().IsOk());
    Settle(m_window);
    Shoot(m_window);

    Command(MainFrame::ID_DETAIL_RIGHT);
    EXPECT_FALSE(Field("MainFrame", "DetailBottom")->GetValue().GetBool());
    EXPECT_TRUE(Field("MainFrame", "DetailRight")->GetValue().GetBool());

    // A change made on an options page moves the navigator back at once.
    EXPECT_TRUE(Field("MainFrame", "NavRadioLeft")->SetValue(wxVariant(true)));
    EXPECT_EQ(wxAUI_DOCK_LEFT, m_window->GetDockManager().GetPane("LeftRightPane").dock_direction);
    EXPECT_FALSE(m_window->SetNavaigationPanelPosition(wxVariant("sideways")));
    EXPECT_EQ(wxAUI_DOCK_LEFT, m_window->GetDockManager().GetPane("LeftRightPane").dock_direction);
}

TEST_F(MainFrameTest, StartOnTheRightShowsTheRightPictureChecked)
{
    Field("MainFrame", "NavRadioLeft")->GetValue() = wxVariant(false);
    Open(false);
    EXPECT_EQ(wxAUI_DOCK_RIGHT, m_window->GetDockManager().GetPane("LeftRightPane").dock_direction);
    const auto load = [](const char* file)
    { return wxImage(Core::StandardPaths::GetInstance()->GetResourcesDir() + "/" + file); };
    const wxImage right = MenuItem(MainFrame::ID_NAVIGATOR_RIGHT)->GetBitmap().ConvertToImage();
    const wxImage left = MenuItem(MainFrame::ID_NAVIGATOR_LEFT)->GetBitmap().ConvertToImage();
    const wxImage checked = load("rc/img/navigate_pane_right_check.png");
    const wxImage plain = load("rc/img/navigate_pane_left.png");
    ASSERT_TRUE(right.IsOk() && left.IsOk() && checked.IsOk() && plain.IsOk());
    EXPECT_EQ(0, memcmp(right.GetData(), checked.GetData(), 16 * 16 * 3));
    EXPECT_EQ(0, memcmp(left.GetData(), plain.GetData(), 16 * 16 * 3));
}

TEST_F(MainFrameTest, CloseHidesTheProgramWhileMonitoringGoesOnAndTheTrayBringsItBack)
{
    Open();
    m_tray->available = true;
    m_window->Start();
    EXPECT_FALSE(m_window->Close());
    EXPECT_FALSE(m_window->IsShown());
    EXPECT_EQ("Application is collapsed!", Core::Inform::GetInstance()->GetInformationMessage());
    EXPECT_TRUE(Model().GetCore()->IsRunning());
    UI::Informer* notice = m_window->GetInformer();
    ASSERT_NE(nullptr, notice);
    EXPECT_TRUE(WaitFor([notice] { return notice->IsShown(); })) << "the notice tells where the program went";

    wxCommandEvent restore(wxEVT_MENU, UI::DravnelTaskBarIcon::ID_RESTORE);
    m_icon->ProcessEvent(restore);
    EXPECT_TRUE(m_window->IsShown());
    // The notice stayed on the screen until the program ended: it goes with the window's
    // coming back.
    EXPECT_FALSE(notice->IsShown());
    EXPECT_EQ("", Core::Inform::GetInstance()->GetInformationMessage());
}

/// How the user shows or hides the program before it ends, and how it ends.
enum class WindowStep
{
    CloseBox,
    TrayClick,
    TrayShow,
    TrayHide
};

enum class ProgramEnd
{
    CtrlQ,
    TrayExit
};

struct EndStateCase
{
    const char* name;
    std::vector<WindowStep> steps;
    ProgramEnd end;
    bool startsHidden;
};

void PrintTo(const EndStateCase& c, std::ostream* os) { *os << c.name; }

class MainFrameEndStateTest : public MainFrameTest, public testing::WithParamInterface<EndStateCase>
{
};

TEST_P(MainFrameEndStateTest, RegressionTheNextStartIsHiddenOnlyWhenTheProgramEndedHidden)
{
    const EndStateCase& c = GetParam();
    Open(false);
    m_tray->available = true;
    for (WindowStep step : c.steps)
        switch (step)
        {
        case WindowStep::CloseBox:
            EXPECT_FALSE(m_window->Close());
            break;
        case WindowStep::TrayClick:
        {
            wxTaskBarIconEvent click(wxEVT_TASKBAR_LEFT_DCLICK, nullptr);
            m_icon->ProcessEvent(click);
            break;
        }
        case WindowStep::TrayShow:
        case WindowStep::TrayHide:
        {
            wxCommandEvent menu(wxEVT_MENU, step == WindowStep::TrayShow ? UI::DravnelTaskBarIcon::ID_RESTORE
                                                                         : UI::DravnelTaskBarIcon::ID_HIDE);
            m_icon->ProcessEvent(menu);
            break;
        }
        }
    Pump();
    ASSERT_TRUE(m_window);
    EXPECT_EQ(c.startsHidden, !m_window->IsShown()) << "the window's state as the program ends";
    if (c.end == ProgramEnd::CtrlQ)
        Command(wxID_EXIT);
    else
    {
        m_modal.Answer(wxID_YES);
        wxCommandEvent exit(wxEVT_MENU, UI::DravnelTaskBarIcon::ID_EXIT);
        m_icon->ProcessEvent(exit);
    }
    ASSERT_TRUE(WaitFor([&] { return !m_window; }));
    EXPECT_EQ(c.startsHidden, MacAppExtends::IsDockIconHidden());
}

const EndStateCase endStateCases[] = {
    {"HiddenShownByTheTrayIconThenCtrlQ", {WindowStep::CloseBox, WindowStep::TrayClick}, ProgramEnd::CtrlQ, false},
    {"HiddenByTheTrayIconThenExit", {WindowStep::TrayClick}, ProgramEnd::TrayExit, true},
    {"HiddenByTheCloseBoxThenExit", {WindowStep::CloseBox}, ProgramEnd::TrayExit, true},
    {"HiddenShownByTheTrayMenuThenCtrlQ", {WindowStep::TrayHide, WindowStep::TrayShow}, ProgramEnd::CtrlQ, false},
    {"ShownThenExit", {}, ProgramEnd::TrayExit, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, MainFrameEndStateTest, testing::ValuesIn(endStateCases),
                         [](const testing::TestParamInfo<EndStateCase>& param) { return param.param.name; });

TEST_F(MainFrameTest, CloseWithoutATrayKeepsTheWindowWithinReach)
{
    // A bare X server, like a desktop without a tray: nothing could bring a hidden window back.
    Open();
    ASSERT_FALSE(m_tray->available);
    m_window->Start();
    LogCapture log;
    EXPECT_FALSE(m_window->Close());
    Pump();
    ASSERT_TRUE(m_window);
    EXPECT_TRUE(m_window->IsShown());
    EXPECT_TRUE(Model().GetCore()->IsRunning());
    EXPECT_TRUE(m_modal.GetShown().empty());
    EXPECT_FALSE(Dravnel::MacAppExtends::IsDockIconHidden());
    EXPECT_TRUE(
        log.Contains("No tray on this desktop: the main window is minimised instead of hidden.", wxLOG_Message));
    m_window->Iconize(false);
}

TEST_F(MainFrameTest, CloseWithoutHidingAsksAndCancelKeepsTheWindow)
{
    Field("MainFrame", "CloseOrHide")->GetValue() = wxVariant(false);
    Open(false);
    m_modal.Answer(wxID_CANCEL);
    EXPECT_FALSE(m_window->Close());
    ASSERT_EQ(1u, m_modal.GetShown().size());
    EXPECT_EQ("Application will be closed", m_modal.GetShown()[0].message);
    EXPECT_TRUE(m_window->IsShown());
}

TEST_F(MainFrameTest, CtrlQEndsWithoutAQuestionAndSavesTheGeometry)
{
    Field("MainFrame", "CloseOrHide")->GetValue() = wxVariant(false);
    MainFrame* frame = Open();
    frame->Start();
    frame->SetSize(wxSize(1111, 622));
    frame->Move(wxPoint(33, 44));
    Settle(frame);
    const wxSize size = frame->GetSize();
    const wxPoint position = frame->GetPosition();
    Click(frame->GetNavigator(), wxPoint(20, 20));
    m_simulator.Char('q', wxMOD_CONTROL);
    ASSERT_TRUE(WaitFor([&] { return !m_window; }));
    EXPECT_TRUE(m_modal.GetShown().empty());
    EXPECT_TRUE(Core::WorkFlowCore::GetInstance()->IsStopped());
    EXPECT_EQ(size.GetWidth(), Field("MainFrame", "Width")->GetValue().GetLong());
    EXPECT_EQ(size.GetHeight(), Field("MainFrame", "Height")->GetValue().GetLong());
    EXPECT_EQ(position.x, Field("MainFrame", "X")->GetValue().GetLong());
    EXPECT_EQ(position.y, Field("MainFrame", "Y")->GetValue().GetLong());
    EXPECT_FALSE(Field("MainFrame", "Maximized")->GetValue().GetBool());
    EXPECT_GE(Field("MainFrame", "LeftRightPanelWidth")->GetValue().GetLong(), 200);
}

/// The windows inside `window` that take the keyboard as the user finds them: shown, enabled
/// and taking the focus.
void FocusableWindows(wxWindow* window, std::vector<wxWindow*>& found)
{
    for (wxWindow* child : window->GetChildren())
    {
        if (child->IsShownOnScreen() && child->IsEnabled() && child->AcceptsFocus())
            found.push_back(child);
        FocusableWindows(child, found);
    }
}

// The offer and contact lists keep every Ctrl key typed in them, Quit's accelerator with
// them: Ctrl+Q did nothing while a list (or, as the user saw it, the offer list's search
// strip above it) had the focus.
TEST_F(MainFrameTest, RegressionCtrlQQuitsWhateverHasTheFocus)
{
    for (int i = 0; i < 3; ++i)
        m_models.StoreOffer(200, 100, 0);
    Open(false);
    ASSERT_TRUE(WaitFor([&] { return m_window->GetFilter()->GetActiveTreeItem().IsOk(); }));
    UI::MessagesView* list = m_window->GetFilter()->GetMessageScreen()->GetItemsView(false);
    UI::Controls::SearchFilterPanel* strip = m_window->GetFilter()->GetMessageScreen()->GetHeader();
    ASSERT_TRUE(WaitFor([&] { return list->GetBody()->GetItemCount() >= 3; }));
    list->GetBody()->Select(0, true);
    // The quit command is counted here and goes no further: the window stays for the next key.
    int quits = 0;
    m_window->Bind(
        wxEVT_MENU, [&](wxCommandEvent&) { ++quits; }, wxID_EXIT);
    const auto quitFrom = [&](wxWindow* focus)
    {
        focus->SetFocus();
        Pump();
        if (wxWindow::FindFocus() != focus)
            return true; // a window that does not keep the focus is no place to type
        const int before = quits;
        m_simulator.Char('q', wxMOD_CONTROL);
        return WaitFor([&] { return quits > before; }, 5000);
    };
    EXPECT_TRUE(quitFrom(list->GetBody())) << "the offer list";
    // Ctrl+F in the list opens the search strip with the focus in its search box.
    m_simulator.Char('f', wxMOD_CONTROL);
    ASSERT_TRUE(WaitFor([&] { return strip->IsShown() && strip->IsSearchShown(); }));
    for (bool filter : {false, true})
    {
        if (filter)
            list->ShowFilter();
        Settle(m_window);
        std::vector<wxWindow*> fields;
        FocusableWindows(strip, fields);
        ASSERT_FALSE(fields.empty());
        for (wxWindow* field : fields)
            EXPECT_TRUE(quitFrom(field)) << (filter ? "filter row: " : "search row: ") << DescribeWindow(field);
    }
    for (wxWindow* page : std::vector<wxWindow*>{m_window->GetFavoriteTree(), m_window->GetContactTree(),
                                                 m_window->GetBinTree(), m_window->GetOptionsTree()})
    {
        ActivatePage(page);
        Settle(m_window);
        std::vector<wxWindow*> fields{page};
        FocusableWindows(m_window->GetScreenContainer(), fields);
        for (wxWindow* field : fields)
            EXPECT_TRUE(quitFrom(field)) << DescribeWindow(field);
    }
    EXPECT_TRUE(m_window) << "only counted";
}

// Under a window manager a hidden window's place is the toolkit's guess (near the screen's
// middle): the end of the program read it after hiding the window, whether it ended shown or
// from the tray with the window hidden, and the next start opened the window half off the
// screen. The offer list's detail pane, shrunk while the window was being laid out, was
// stored at a pixel or two and opened so at the next start.
TEST_F(MainFrameTest, RegressionTheGeometrySavedAtTheEndIsWhereTheWindowWasShownUnderAWindowManager)
{
    Dravnel::Test::WindowManager manager;
    ASSERT_TRUE(manager.Start());
    ASSERT_TRUE(WaitFor([&] { return manager.IsManaging(); }, 10000));
    for (const bool fromTheTray : {false, true})
    {
        SCOPED_TRACE(fromTheTray ? "hidden, exit from the tray" : "shown, Ctrl+Q");
        Field("MainFrame", "CloseOrHide")->GetValue() = wxVariant(fromTheTray);
        MainFrame* frame = Open(false);
        m_tray->available = true;
        // The user moves a window the manager has taken in and shows.
        ASSERT_TRUE(WaitFor([&] { return manager.IsShowing(Dravnel::Test::WindowManager::XidOf(frame)); }));
        Settle(frame);
        // Each end from a place of its own: the window opens where the last one ended.
        const wxPoint place = fromTheTray ? wxPoint(57, 66) : wxPoint(33, 44);
        frame->Move(place);
        ASSERT_TRUE(WaitFor([&] { return frame->GetPosition() == place; }));
        Settle(frame);
        const wxSize size = frame->GetSize();
        if (fromTheTray)
        {
            EXPECT_FALSE(frame->Close());
            Pump();
            m_modal.Answer(wxID_YES);
            wxCommandEvent exit(wxEVT_MENU, UI::DravnelTaskBarIcon::ID_EXIT);
            m_icon->ProcessEvent(exit);
        }
        else
            m_simulator.Char('q', wxMOD_CONTROL);
        ASSERT_TRUE(WaitFor([&] { return !m_window; }));
        EXPECT_EQ(place.x, Field("MainFrame", "X")->GetValue().GetLong());
        EXPECT_EQ(place.y, Field("MainFrame", "Y")->GetValue().GetLong());
        EXPECT_EQ(size.GetWidth(), Field("MainFrame", "Width")->GetValue().GetLong());
        EXPECT_EQ(size.GetHeight(), Field("MainFrame", "Height")->GetValue().GetLong());
        EXPECT_EQ(262, Field("FilterMessagesScreen", "MsgDetailPaneSize")->GetValue().GetLong());
    }

    // The next start opens where the window was, the screen's corner included: a move to
    // 0, 0 before the first showing never reached the window manager, which placed the
    // window under the pointer, half off the screen.
    for (const wxPoint place : {wxPoint(0, 0), wxPoint(57, 66)})
    {
        SCOPED_TRACE(testing::Message() << "opened at " << place.x << ", " << place.y);
        Field("MainFrame", "X")->GetValue() = wxVariant(static_cast<long>(place.x));
        Field("MainFrame", "Y")->GetValue() = wxVariant(static_cast<long>(place.y));
        MainFrame* frame = Open(false);
        EXPECT_TRUE(WaitFor([&] { return manager.IsShowing(Dravnel::Test::WindowManager::XidOf(frame)); }));
        Settle(frame);
        EXPECT_EQ(place, frame->GetPosition());
        delete frame;
        Pump();
    }
}

// A window shrunk to its least size by the window manager on the search page kept the offer
// detail as high as before: the dock's size counted only at the next full layout, and the
// offer list under the search strip got some 20 pixels, less than its scroll bar needs
// (GTK's critical warnings at each such resize). Maximising, giving the size back and the
// way back from the tray too.
TEST_F(MainFrameTest, RegressionTheOfferListKeepsItsRoomWhenTheWindowManagerShrinksTheWindow)
{
    Dravnel::Test::WindowManager manager;
    ASSERT_TRUE(manager.Start());
    ASSERT_TRUE(WaitFor([&] { return manager.IsManaging(); }, 10000));
    for (int i = 0; i < 8; ++i)
        m_models.StoreOffer(200, 100, 0);
    // A tall window whose offer detail the user made high.
    Field("MainFrame", "Width")->GetValue() = wxVariant(1100L);
    Field("MainFrame", "Height")->GetValue() = wxVariant(900L);
    Field("FilterMessagesScreen", "MsgDetailPaneSize")->GetValue() = wxVariant(340L);
    MainFrame* frame = Open(false);
    const unsigned long window = Dravnel::Test::WindowManager::XidOf(frame);
    ASSERT_TRUE(WaitFor([&] { return manager.IsShowing(window); }));
    UI::MessagesView* list = frame->GetFilter()->GetMessageScreen()->GetItemsView(false);
    ASSERT_TRUE(WaitFor([&] { return list->GetBody()->GetItemCount() >= 8; }));
    Settle(frame);
    ASSERT_GT(frame->GetSize().y, 800);
    // The search strip open above the list, as the user had it.
    list->GetBody()->SetFocus();
    m_simulator.Char('f', wxMOD_CONTROL);
    UI::Controls::SearchFilterPanel* strip = frame->GetFilter()->GetMessageScreen()->GetHeader();
    ASSERT_TRUE(WaitFor([&] { return strip->IsShown() && strip->IsSearchShown(); }));
    Settle(frame);

    GtkWarnings warnings;
    // The list pane: the column header, a body no lower than its scroll bar, the footer.
    const int listLeast = 150;
    // The least size, as a drag of the window's edge gives it.
    manager.Resize(window, wxSize(300, 200));
    ASSERT_TRUE(WaitFor([&] { return frame->GetSize().y < 600; }));
    Settle(frame);
    const wxSize least = frame->GetSize();
    Screenshot(frame).Save("MainFrameTest.LeastSizeWithTheSearchStrip");
    EXPECT_GE(list->GetSize().y, listLeast) << "at the least size";
    manager.Maximize(window, true);
    ASSERT_TRUE(WaitFor([&] { return frame->IsMaximized() && frame->GetSize().y > least.y; }));
    Settle(frame);
    EXPECT_GE(list->GetSize().y, listLeast) << "maximised";
    manager.Maximize(window, false);
    ASSERT_TRUE(WaitFor([&] { return !frame->IsMaximized() && frame->GetSize().y < 600; }))
        << frame->GetSize().x << "x" << frame->GetSize().y << " after " << least.x << "x" << least.y;
    Settle(frame);
    EXPECT_GE(list->GetSize().y, listLeast) << "given its size back";
    // Hidden to the tray and brought back by its icon.
    frame->Hide();
    ASSERT_TRUE(WaitFor([&] { return !manager.IsShowing(window); }));
    UI::FrontWindow::BringForward(frame);
    ASSERT_TRUE(WaitFor([&] { return manager.IsShowing(window); }));
    Settle(frame);
    EXPECT_GE(list->GetSize().y, listLeast) << "back from the tray";
    for (const std::string& line : warnings.lines)
        ADD_FAILURE() << line;
    // The detail's own size is kept for a larger window.
    EXPECT_EQ(340, frame->GetFilter()->GetMessageScreen()->GetDetailPaneSize());
}

TEST_F(MainFrameTest, NewOffersSetTheAlertIconAndPlayTheSoundWhenChosen)
{
    Field("MainFrame", "UseSoundNotif")->GetValue() = wxVariant(true);
    Open();
    const wxString sound = Field("MainFrame", "SoundPath")->GetValue().GetString();
    // Resolved at start: the user's folder has no sound of its own, so the program's file serves.
    EXPECT_TRUE(sound.EndsWith("sounds/notify2.wav")) << sound;
    EXPECT_TRUE(wxFileExists(sound)) << sound;

    wxCommandEvent arrived(UI::wxEVT_NEW_MESSAGE_COME_EVENT);
    m_window->GetFilter()->GetParent()->GetEventHandler()->ProcessEvent(arrived);
    EXPECT_EQ(UI::DravnelTaskBarIcon::StateAlert, m_icon->GetState());
    ASSERT_EQ(1u, m_player.played.size());
    EXPECT_EQ(sound, m_player.played[0]);

    Field("MainFrame", "UseSoundNotif")->GetValue() = wxVariant(false);
    m_window->GetFilter()->GetParent()->GetEventHandler()->ProcessEvent(arrived);
    EXPECT_EQ(1u, m_player.played.size());
}

TEST_F(MainFrameTest, HelpAndOpinionOpenTheMakersPagesTheOpinionWithTheUserCode)
{
    Open(false);
    PressTool(MainFrame::ID_HELP_PAGE);
    Command(wxID_HELP);
    PressTool(MainFrame::ID_OPINION);
    ASSERT_EQ(3u, m_opened.size());
    EXPECT_EQ("https://maker.test/en/manual", m_opened[0]);
    EXPECT_EQ("https://maker.test/en/manual", m_opened[1]);
    EXPECT_EQ("https://maker.test/en/opinion?secret=" + Model().GetUserCode(), m_opened[2]);
}

TEST_F(MainFrameTest, AboutOpensTheAboutBoxModallyAndHoldsTheNotifierBackMeanwhile)
{
    Open(false);
    bool heldBack = false;
    m_modal.Answer(wxID_OK,
                   [&](wxDialog* dialog)
                   {
                       auto* about = dynamic_cast<UI::AboutDlg*>(dialog);
                       ASSERT_NE(nullptr, about);
                       EXPECT_EQ(MainFrame::ID_ABOUT_DIALOG, about->GetId());
                       EXPECT_EQ("About", about->GetTitle());
                       EXPECT_EQ(m_window.get(), about->GetParent());
                       heldBack = Core::Inform::GetInstance()->IsModalActive();
                   });
    Command(wxID_ABOUT);
    ASSERT_EQ(1u, m_modal.GetShown().size());
    EXPECT_TRUE(heldBack) << "no pop-up over the about box";
    EXPECT_FALSE(Core::Inform::GetInstance()->IsModalActive()) << "the box is gone";
}

TEST_F(MainFrameTest, LanguageIsStoredAndRestartsOnlyWhenTheUserAgrees)
{
    struct Case
    {
        const char* name;
        int id;
        int answer;
        long language;
        bool restart;
    };
    const Case cases[] = {
        {"German, later", MainFrame::ID_LANGUAGE_GERMAN, wxID_NO, 1, false},
        {"Russian, now", MainFrame::ID_LANGUAGE_RUSSIAN, wxID_YES, 2, true},
    };
    Open();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_window->Start();
        m_models.m_host.calls.clear();
        m_modal.Answer(c.answer);
        Command(c.id);
        ASSERT_FALSE(m_modal.GetShown().empty());
        EXPECT_EQ("To change language, need to restart program. Restart now?", m_modal.GetShown().back().message);
        EXPECT_EQ(c.language, Field("Application", "Language")->GetValue().GetLong());
        EXPECT_EQ(c.restart, Model().GetCore()->IsStopped()) << "monitoring stops only for the restart";
        EXPECT_EQ(c.restart ? std::vector<wxString>{"restart:"} : std::vector<wxString>{}, m_models.m_host.calls);
    }
}

TEST_F(MainFrameTest, OptionsMenuOpensEachSettingsGroupOnTheOptionsPage)
{
    Open(false);
    for (int id = MainFrame::ID_OPTIONS_GENERAL; id <= MainFrame::ID_OPTIONS_USER_PROFILE; ++id)
    {
        const wxString title = MenuItem(id)->GetItemLabelText();
        SCOPED_TRACE(title);
        ActivatePage(m_window->GetFilter());
        Command(id);
        EXPECT_TRUE(m_window->GetOptionsTree()->IsShown()) << "the options page is the open one";
        EXPECT_FALSE(m_window->GetFilter()->IsShown());
        const Configuration::MapItem* item = m_window->GetOptionsTree()->GetCurrentItem();
        ASSERT_NE(nullptr, item);
        EXPECT_EQ(title, item->GetTitle());
        EXPECT_EQ(title, m_window->GetDockManager().GetMainArt()->GetCaptionText());
        EXPECT_TRUE(m_window->GetDockManager().GetMainArt()->GetCaptionPicture().IsOk());
        if (id == MainFrame::ID_OPTIONS_LOCALIZATION)
        {
            Settle(m_window);
            Shoot(m_window);
        }
    }
}

TEST_F(MainFrameTest, NewItemCommandOnTheContactsPageOpensADealerForm)
{
    Open(false);
    // The search page opens its first row a moment after start; that is over first.
    ASSERT_TRUE(WaitFor([&] { return m_window->GetFilter()->GetActiveTreeItem().IsOk(); }));
    m_window->ActivateContact();
    m_window->UpdateMenu();
    EXPECT_EQ("New contact", MenuItem(MainFrame::ID_NEW_SEARCH_REQUEST)->GetItemLabelText());
    EXPECT_TRUE(MenuItem(MainFrame::ID_NEW_SEARCH_REQUEST)->IsEnabled());
    EXPECT_EQ("Add new contact",
              m_window->GetMainToolBar()->FindTool(MainFrame::ID_NEW_SEARCH_REQUEST)->GetShortHelp());

    Command(MainFrame::ID_NEW_SEARCH_REQUEST);
    UI::UpdateContactScreen* form = m_window->GetContactTree()->GetUpdateContactScreen();
    ASSERT_NE(nullptr, form);
    EXPECT_TRUE(form->IsShown());
    EXPECT_EQ(0, form->GetTypeCtrl()->GetSelection()) << "a car dealer";
    EXPECT_EQ("Add new contact", m_window->GetDockManager().GetMainArt()->GetCaptionText());
    // The page lent its picture for the event only; the caption keeps its own copy.
    EXPECT_TRUE(m_window->GetDockManager().GetMainArt()->GetCaptionPicture().IsOk());
    Settle(m_window);
    Shoot(m_window);
}

// Leaving the contacts page for one that adds nothing kept the "add contact" picture on the
// first tool, beside the help "Add new search request".
TEST_F(MainFrameTest, TheFirstToolShowsThePictureOfWhatItAddsOnEachPage)
{
    Open(false);
    ASSERT_TRUE(WaitFor([&] { return m_window->GetFilter()->GetActiveTreeItem().IsOk(); }));
    const wxImage request = UI::Artwork::GetBitmap("MainFrame", "wizard_png").ConvertToImage();
    const wxImage contact = UI::Artwork::GetBitmap("MainFrame", "wizard_contact_png").ConvertToImage();
    const auto same = [](const wxImage& a, const wxImage& b)
    {
        return a.GetSize() == b.GetSize() &&
               std::equal(a.GetData(), a.GetData() + 3 * a.GetWidth() * a.GetHeight(), b.GetData());
    };
    const struct
    {
        const char* name;
        wxWindow* page;
        const wxImage& picture;
        const char* help;
    } steps[] = {
        {"contacts", m_window->GetContactTree(), contact, "Add new contact"},
        {"favourites", m_window->GetFavoriteTree(), request, "Add new search request"},
        {"contacts again", m_window->GetContactTree(), contact, "Add new contact"},
        {"recycle bin", m_window->GetBinTree(), request, "Add new search request"},
        {"search requests", m_window->GetFilter(), request, "Add new search request"},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.name);
        ActivatePage(step.page);
        m_window->UpdateMenu();
        const UI::Controls::ToolBarItem* tool = m_window->GetMainToolBar()->FindTool(MainFrame::ID_NEW_SEARCH_REQUEST);
        EXPECT_TRUE(same(step.picture, tool->GetBitmap().ConvertToImage()));
        EXPECT_EQ(step.help, tool->GetShortHelp());
    }
}

TEST_F(MainFrameTest, PrintGoesToTheShownPageAndNowhereElse)
{
    for (int i = 0; i < 3; ++i)
        m_models.StoreOffer(200, 100, 0);
    Open(false);
    ASSERT_TRUE(WaitFor([&] { return m_window->GetFilter()->GetActiveTreeItem().IsOk(); }));
    UI::MessagesView* list = m_window->GetFilter()->GetMessageScreen()->GetItemsView(false);
    ASSERT_TRUE(WaitFor([&] { return list->GetBody()->GetItemCount() >= 3; }));
    for (size_t row = 0; row < list->GetBody()->GetItemCount(); ++row)
        list->GetBody()->Select(row, true);

    // On the options page the command reaches no page.
    ActivatePage(m_window->GetOptionsTree());
    Command(MainFrame::ID_PRINT_OFFERS);
    Pump();
    EXPECT_EQ(nullptr, m_window->GetFilter()->GetPrintScreen());
    // The options page opens its first row a moment after it takes the focus; on a slow machine
    // that caption would otherwise land after the print screen's.
    ASSERT_TRUE(WaitFor(
        [&] {
            return m_window->GetOptionsTree()->GetSelection().IsOk() &&
                   !m_window->GetOptionsTree()->IsActivationPending();
        }));

    ActivatePage(m_window->GetFilter());
    Command(MainFrame::ID_PRINT_OFFERS);
    ASSERT_TRUE(WaitFor([&] { return m_window->GetFilter()->GetPrintScreen() != nullptr; }));
    UI::PrintScreen* print = m_window->GetFilter()->GetPrintScreen();
    EXPECT_EQ(3u, print->GetCatalogItems().GetCount());
    EXPECT_EQ(print, m_window->GetScreenContainer()->GetCurrentScreen());
    EXPECT_EQ("Print", m_window->GetDockManager().GetMainArt()->GetCaptionText());
    Settle(m_window);
    Shoot(m_window);
}

TEST_F(MainFrameTest, NotifierLinkOpensTheFoundOffersInTheSearchTree)
{
    std::vector<size_t> stored;
    for (int i = 0; i < 3; ++i)
        stored.push_back(m_models.StoreOffer(200, 100, 0));
    // A second request of the page: batches of both lead to the page.
    auto* other =
        new Core::SearchCriteria(22, "bmw", Core::SearchCriteria::SEARCH_CRITERIA_LOCAL, m_request->GetPage(), 0);
    other->SetEnabled(false);
    m_request->GetPage()->GetCriterias().Add(other);
    Field("Informer", "WhenShowInformer")->GetValue() = wxVariant(1L);
    Open(false);
    ActivatePage(m_window->GetFavoriteTree());

    // As the search page hands them on: the sink owns a copy of the batch and its request.
    const auto found = [](Core::SearchCriteria* request, size_t id)
    {
        auto* offers = new Core::ArrayCatalogs();
        auto* offer = new Core::CatalogItem();
        offer->SetId(id);
        offer->SetMark("AUDI");
        offer->SetCurrencyId(801);
        offers->Add(offer);
        Core::CatalogItemsInformation batch(request, offers);
        Core::Inform::GetInstance()->AddCatalogInformation(batch.Clone());
        batch.DeleteOffers();
    };
    found(m_request, stored[0]);
    found(other, stored[2]);
    UI::Informer* informer = nullptr;
    ASSERT_TRUE(WaitFor(
        [&]
        {
            for (wxWindow* window : wxTopLevelWindows)
                if (auto* shown = dynamic_cast<UI::Informer*>(window); shown && shown->IsShown())
                    informer = shown;
            return informer != nullptr;
        }));
    wxHtmlLinkEvent link(informer->GetHtmlView()->GetId(), wxHtmlLinkInfo("cars"));
    link.SetEventObject(informer->GetHtmlView());
    informer->GetHtmlView()->ProcessWindowEvent(link);

    UI::FilterTree* tree = m_window->GetFilter();
    EXPECT_TRUE(tree->IsShown()) << "the search page is the open one";
    Core::CombinationCriteria* node = tree->GetActiveItem();
    ASSERT_NE(nullptr, node);
    EXPECT_TRUE(node->IsPage());
    EXPECT_EQ(200u, node->GetPage()->GetId());
    UI::MessagesView* list = tree->GetMessageScreen()->GetItemsView(false);
    ASSERT_TRUE(WaitFor([&] { return list->GetSelectedCatalog() != nullptr; }));
    EXPECT_EQ(stored[2], list->GetSelectedCatalog()->GetId()) << "the newest batch's first offer";
    Settle(m_window);
    Shoot(m_window);
}

/// Lets the raising threads go at the main thread's pace: each round of its event loop
/// tops their allowance up, until they are let loose.
class RaisePace
{
public:
    /// Waits for an allowance; false once the threads are to stop.
    bool Take()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return m_stop || m_loose || m_allowed > 0; });
        if (m_stop)
            return false;
        if (!m_loose)
            --m_allowed;
        return true;
    }
    void TopUp(size_t allowed)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_allowed = allowed;
        m_changed.notify_all();
    }
    void LetLoose()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_loose = true;
        m_changed.notify_all();
    }
    void Stop()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    size_t m_allowed = 0;
    bool m_loose = false;
    bool m_stop = false;
};

// Workers of a stopping engine may still be reporting while the window goes: the meter and
// the search page must be unregistered only once no worker is inside them, and the close
// must not wait on the workers.
TEST_F(MainFrameTest, ClosesPromptlyWhileEightThreadsRaiseFoundOfferBatches)
{
    Open();
    m_window->Start();
    Core::Statistic* relay = Model().GetCore()->GetStatistic();
    ASSERT_NE(nullptr, relay);
    constexpr size_t Threads = 8;
    RaisePace pace;
    std::atomic<size_t> raised{0};
    std::vector<std::thread> workers;
    for (size_t t = 0; t < Threads; ++t)
        workers.emplace_back(
            [&, t]
            {
                for (size_t i = 0; pace.Take(); ++i)
                {
                    auto* offers = new Core::ArrayCatalogs();
                    for (size_t k = 0; k < 3; ++k)
                    {
                        auto* offer = new Core::CatalogItem();
                        offer->SetId(1000000 + (t * 100000 + i) * 3 + k);
                        offer->SetMark("AUDI");
                        offer->SetCurrencyId(801);
                        offers->Add(offer);
                    }
                    relay->Raise(Core::CatalogItemsInformation(m_request, offers));
                    relay->Raise(Core::SpeedStatistic{4096, 3});
                    ++raised;
                }
            });
    // Every batch queues a notifier event; threads raising without pause would keep the main
    // thread's pending-event loop from ever ending, so until the close they go at its pace.
    EXPECT_TRUE(WaitFor(
        [&]
        {
            pace.TopUp(2 * Threads);
            return raised.load() >= 300;
        },
        30000));

    Command(wxID_EXIT);
    ASSERT_TRUE(m_window) << "the frame goes at the next idle round";
    // That idle round comes only once no event is pending, which threads raising at full
    // speed would put off for good: it is run here.
    pace.LetLoose();
    const size_t beforeClose = raised.load();
    wxStopWatch closing;
    wxTheApp->ProcessIdle();
    const long closeMs = closing.Time();
    const size_t duringClose = raised.load() - beforeClose;
    // Raises that come after the window went reach nobody; the relay frees their offers.
    const size_t afterClose = raised.load();
    const bool raisingGoesOn = WaitFor([&] { return raised.load() >= afterClose + 100; });
    pace.Stop();
    for (std::thread& worker : workers)
        worker.join();

    EXPECT_FALSE(m_window) << "the window is gone";
    EXPECT_LT(closeMs, 10000) << "closing waited on the raising threads";
    EXPECT_GT(duringClose, 0u) << "the threads raised while the window went";
    EXPECT_TRUE(raisingGoesOn);
    EXPECT_TRUE(Model().GetCore()->IsStopped());
}

} // namespace

} // namespace Dravnel::Test
