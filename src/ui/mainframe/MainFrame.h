#pragma once

#include "ui/ITaskBarIconHost.h"
#include "ui/aui/AuiMainManager.h"
#include "ui/informer/IInformerOwner.h"

#include <functional>
#include <memory>
#include <wx/aui/framemanager.h>
#include <wx/frame.h>
#include <wx/graphics.h>
#include <wx/variant.h>

class wxMenuItem;
class wxPanel;

namespace Dravnel
{
class DravnelArtProvider;
}

namespace Dravnel::Configuration
{
class FieldInfo;
class MapGroup;
} // namespace Dravnel::Configuration

namespace Dravnel::Core
{
class ModelApp;
class WorkFlowCore;
} // namespace Dravnel::Core

namespace Dravnel::UI
{

namespace Controls
{
class ActionThreadsCtrl;
class AuiNavigate;
class ToolBar;
class ToolBarEvent;
class ToolBarItem;
} // namespace Controls

class BinTree;
class ContactTree;
class DravnelTaskBarIcon;
class FavoriteTree;
class FilterTree;
class Informer;
class ISoundPlayer;
class OptionsTree;
class ScreenContainer;

/// The addresses of the maker's pages that the frame opens in the browser: the site in the
/// interface language, and the paths of its user manual and opinion pages.
struct MakerPages
{
    wxString base;
    wxString help;
    wxString opinion;
};

/// The program's single main window: the toolbar band with the activity meter, the navigator
/// with its five pages at one side, the central pane with the screen container, the menus,
/// the tray icon and the pop-up notifier. Monitoring is started, paused and stopped only
/// through `Start`, `Pause` and `Stop`, which keep tools, File menu and tray icon in step with
/// the engine.
///
/// Threads: everything runs on the main thread. The engine's workers reach the meter and the
/// search-request tree through `Core::Statistic` (registered in `Create`, unregistered in the
/// destructor once the engine is stopped and the command pools are joined); the tree hands
/// new offers to this window on the main thread.
class MainFrame : public wxFrame, public ITaskBarIconHost, public IInformerOwner
{
public:
    enum
    {
        ID_NEW_SEARCH_REQUEST = 9000,
        ID_RUN_PAUSE = 9001,
        ID_PAUSE = 9002,
        ID_STOP = 9003,
        ID_HELP_PAGE = 9004,
        ID_OPINION = 9005,
        ID_PRINT_OFFERS = 32010,
        ID_SHOW_SELLER_OFFERS = 2201,
        ID_LANGUAGE_ENGLISH = 9600,
        ID_LANGUAGE_GERMAN = 9601,
        ID_LANGUAGE_RUSSIAN = 9602,
        ID_NAVIGATOR_LEFT = 9701,
        ID_NAVIGATOR_RIGHT = 9702,
        ID_DETAIL_BOTTOM = 9711,
        ID_DETAIL_RIGHT = 9712,
        ID_OPTIONS_GENERAL = 9730,
        ID_OPTIONS_SEARCH = 9731,
        ID_OPTIONS_LOCALIZATION = 9732,
        ID_OPTIONS_CALL = 9733,
        ID_OPTIONS_USER_PROFILE = 9734,
        ID_ABOUT_DIALOG = 6000
    };
    /// The smallest and the opening size of the window.
    static constexpr int MinWidth = 1040;
    static constexpr int MinHeight = 500;

    /// The model is borrowed and outlives the window; the native window is made by Create.
    explicit MainFrame(Core::ModelApp* model);
    /// Stops monitoring, waits for the command pools, unregisters the engine's receivers and
    /// the notifier, saves the geometry and the navigator width.
    ~MainFrame() override;

    /// Builds the window and everything in it; false, building nothing, when the toolkit
    /// cannot make the window.
    bool Create(const wxString& title, long style = wxDEFAULT_FRAME_STYLE);

    /// Starts or resumes monitoring unless it runs. The controls change only when the engine
    /// accepted; a refusal reaches the user through the notifier.
    void Start();
    /// Pauses running monitoring; true when the engine paused. A refusal changes nothing but
    /// the error the user is shown.
    bool Pause();
    /// Stops monitoring.
    void Stop();
    /// Refreshes the File menu and the first tool for the page that is shown.
    void UpdateMenu();

    /// The next close ends the program instead of hiding it.
    void SetClose() override { m_close = true; }
    bool IsClose() const { return m_close; }
    /// Sets the close flag, when not yet set, and closes the window for good.
    void OnQuit(wxCommandEvent& event);

    /// Gives the search-request page the focus and opens it.
    void ActivateFilter() override;
    /// Gives the contacts page the focus and opens it.
    void ActivateContact() override;

    FilterTree* GetFilter() const { return m_filterTree; }
    DravnelTaskBarIcon* GetTaskBarIcon() const { return m_taskBarIcon; }
    /// Whether the desktop has a tray that shows the program's icon, the way back to a
    /// hidden window.
    bool HasTray() const;
    Controls::ToolBar* GetMainToolBar() const { return m_toolBar; }
    Controls::ActionThreadsCtrl* GetActivityMeter() const { return m_activityMeter; }
    Controls::AuiNavigate* GetNavigator() const { return m_navigator; }
    ScreenContainer* GetScreenContainer() const { return m_screenContainer; }
    AuiMainManager& GetDockManager() { return m_manager; }
    const wxAuiPaneInfo& GetNavigatorPane() const { return m_navigatorPaneInfo; }
    BinTree* GetBinTree() const { return m_binTree; }
    FavoriteTree* GetFavoriteTree() const { return m_favoriteTree; }
    ContactTree* GetContactTree() const { return m_contactTree; }
    OptionsTree* GetOptionsTree() const { return m_optionsTree; }

    /// The maker's pages opened by Help and the opinion tool.
    void SetMakerPages(const MakerPages& pages) { m_pages = pages; }
    /// Runs first when the window closes for good, before monitoring stops (the application
    /// lets go of workers that wait for the main thread).
    void SetOnClosing(std::function<void()> closing) { m_closing = std::move(closing); }

    /// The player of the new-offer sound, process-wide; the frame borrows it. Null restores
    /// the desktop's player.
    static void SetSoundPlayer(ISoundPlayer* player);

    // Display-unit setters of the "MeasureUI" fields.
    bool UpdateSize(const wxVariant& value);
    bool UpdateDistance(const wxVariant& value);
    bool UpdateWeight(const wxVariant& value);
    bool UpdateCapacity(const wxVariant& value);
    bool UpdatePower(const wxVariant& value);
    bool UpdateRate(const wxVariant& value);
    bool UpdateTorque(const wxVariant& value);
    bool UpdateCurrency(const wxVariant& value);

    /// Setter of "MainFrame"/"NavRadioLeft": true places the navigator left, false right.
    bool SetNavaigationPanelPosition(const wxVariant& value);
    /// Setter of "MainFrame"/"DetailBottom": tells the four trees where offer details go.
    bool SetDatailPanelPosition(const wxVariant& value);

    // ITaskBarIconHost and IInformerOwner.
    wxFrame* GetMainFrame() override { return this; }
    Core::WorkFlowCore* GetEngine() override;
    bool IsProgramVersionOutdated() override;
    bool IsDBFullyUpdated() override;
    void EndInfoDialog() override;
    void ShowDockIcon(bool show) override;
    wxTopLevelWindow* GetOwnerWindow() override { return this; }
    void ShowFoundOffers(Core::CombinationCriteria& node, size_t anchorId) override;
    Core::ModelApp* GetModel() override { return m_model; }
    wxString GetBaseUrl() const override { return m_pages.base; }

    /// The notifier (owned by the found-offer sink); null before Create and after the end.
    Informer* GetInformer() const { return m_informer; }
    /// Keeps the window's place as it was last shown before hiding it: under a window
    /// manager a hidden window's place is the toolkit's guess, and the end of the program
    /// (often from the tray, the window hidden) saves it for the next start.
    bool Show(bool show = true) override;
    /// Gives the window its opening size again, frame included, once the window manager has
    /// told the size of the frame; the first showing asks for it. Main thread.
    void KeepOpenSize();

    // Event handlers; public so that the application and tests reach them as the toolkit does.
    void OnClose(wxCloseEvent& event);
    void OnToolBarAction(Controls::ToolBarEvent& event);
    void OnNewMessage(wxCommandEvent& event);

private:
    /// Stores whether the window is hidden as the program ends, for the next start.
    void KeepWindowState();
    /// Shows the window the first time, at its stored place and size (see MainFrame.cpp).
    bool FirstShow();
    /// Before the first showing: learns the window manager's frame and gives the window its
    /// opening size with it, so that it is mapped at its place and size at once.
    void SizeWithFrame();
    void InitMeasureUI();
    void CreateControls();
    void CreateToolBar();
    void CreateMenuBar();
    // The navigator pages.
    void CreatePages();
    void FillOptions(std::unique_ptr<Configuration::MapGroup> map);
    void LinkPages();
    void FillPages();
    void PositionDetail(bool bottom);
    bool EngineRuns() const;
    void SetMonitoringLabel(const wxString& label);
    void OpenPage(const wxString& url);
    wxGraphicsPath InitFirstPath(Controls::ToolBarItem& item, wxGraphicsContext* gc);
    wxGraphicsPath InitPath(Controls::ToolBarItem& item, wxGraphicsContext* gc);
    bool IsPageShown(const wxWindow* page) const;
    /// The contacts page as a window; null before it exists.
    wxWindow* ContactPage() const;
    void SetPlacementPictures(wxMenuItem* checked, wxMenuItem* plain, const char* checkedFile, const char* plainFile);
    void UnregisterReceivers();

    void OnActivateFilter(wxCommandEvent& event);
    void OnAbout(wxCommandEvent& event);
    void OnHelp(wxCommandEvent& event);
    void OnWizard(wxCommandEvent& event);
    void OnRunPause(wxCommandEvent& event);
    void OnStop(wxCommandEvent& event);
    void OnPrint(wxCommandEvent& event);
    void OnLanguage(wxCommandEvent& event);
    void OnNavigate(wxCommandEvent& event);
    void OnDetail(wxCommandEvent& event);
    void OnOptions(wxCommandEvent& event);
    void OnExtButtonsUpdate(wxCommandEvent& event);
    void OnUpdateCaption(wxCommandEvent& event);
    void OnShowContactMessages(wxCommandEvent& event);
    void OnTollButtons(wxCommandEvent& event);
    void OnKillFocus(wxFocusEvent& event);
    void OnSetFocus(wxFocusEvent& event);
    void OnAuiPaneButton(wxAuiManagerEvent& event);
    void OnCharHook(wxKeyEvent& event);

    Core::ModelApp* m_model; // not owned

    // Owned by their menus.
    wxMenuItem* m_newRequestItem = nullptr;
    wxMenuItem* m_runPauseItem = nullptr;
    wxMenuItem* m_stopItem = nullptr;
    wxMenuItem* m_printItem = nullptr;
    wxMenuItem* m_germanItem = nullptr;
    wxMenuItem* m_englishItem = nullptr;
    wxMenuItem* m_russianItem = nullptr;
    wxMenuItem* m_navigatorLeftItem = nullptr;
    wxMenuItem* m_navigatorRightItem = nullptr;
    wxMenuItem* m_detailBottomItem = nullptr;
    wxMenuItem* m_detailRightItem = nullptr;

    // Navigator pages, owned by the navigator.
    FilterTree* m_filterTree = nullptr;
    BinTree* m_binTree = nullptr;
    FavoriteTree* m_favoriteTree = nullptr;
    ContactTree* m_contactTree = nullptr;
    OptionsTree* m_optionsTree = nullptr;

    // Settings fields, owned by the settings store.
    Configuration::FieldInfo* m_navRadioLeft = nullptr;
    Configuration::FieldInfo* m_navRadioRight = nullptr;
    Configuration::FieldInfo* m_detailBottom = nullptr;
    Configuration::FieldInfo* m_detailRight = nullptr;
    Configuration::FieldInfo* m_closeOrHide = nullptr;
    Configuration::FieldInfo* m_language = nullptr;
    Configuration::FieldInfo* m_useSound = nullptr;
    Configuration::FieldInfo* m_soundPath = nullptr;

    bool m_close = false;
    /// Create built the window; the destructor saves and releases only then.
    bool m_created = false;
    /// The window's place and size when it was last shown; empty before the first showing.
    wxRect m_shownRect;
    /// The size the window opens at, its frame included; empty when it opens maximized or
    /// once the window has it with the frame the window manager gave it.
    wxSize m_openSize;
    /// Where the window opens, its frame's top-left corner.
    wxPoint m_openPlace;
    /// The notifier; owned by the found-offer sink, which keeps it while the window lives.
    Informer* m_informer = nullptr;
    /// The window was shown once.
    bool m_everShown = false;
    AuiMainManager m_manager;
    wxPanel* m_centralPanel = nullptr;            // owned by the window tree
    ScreenContainer* m_screenContainer = nullptr; // owned by the window tree
    wxAuiPaneInfo m_centralPaneInfo;
    wxAuiPaneInfo m_navigatorPaneInfo;
    Controls::AuiNavigate* m_navigator = nullptr;      // owned by the window tree
    Controls::ToolBar* m_toolBar = nullptr;            // owned by the window tree
    Controls::ToolBarItem* m_newRequestTool = nullptr; // owned by the toolbar
    Controls::ToolBarItem* m_runTool = nullptr;
    Controls::ToolBarItem* m_pauseTool = nullptr;
    Controls::ToolBarItem* m_stopTool = nullptr;
    Controls::ActionThreadsCtrl* m_activityMeter = nullptr; // owned by the window tree
    DravnelTaskBarIcon* m_taskBarIcon = nullptr;            // owned; deleted by the destructor
    Dravnel::DravnelArtProvider* m_artProvider = nullptr;   // owned by the toolkit's provider stack
    MakerPages m_pages;
    std::function<void()> m_closing;

    wxDECLARE_EVENT_TABLE();
};

} // namespace Dravnel::UI
