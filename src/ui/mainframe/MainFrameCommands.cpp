// The frame's commands: monitoring control, the menu and tool handlers, the notifications
// the windows below send up, closing and the destructor.
#include "appextends/MacAppExtends.h"
#include "configuration/FieldInfo.h"
#include "configuration/Settings.h"
#include "core/model/IModelHost.h"
#include "core/model/ModelApp.h"
#include "core/model/StorageData.h"
#include "core/views/IItemsViewControler.h"
#include "data/CatalogFilter.h"
#include "data/CatalogItems.h"
#include "data/CombinationCriteria.h"
#include "data/Contact.h"
#include "data/Inform.h"
#include "data/Statistic.h"
#include "factory/commands/AbstractCommand.h"
#include "ui/DravnelArtProvider.h"
#include "ui/DravnelTaskBarIcon.h"
#include "ui/ITaskBarIconBackend.h"
#include "ui/aboutdlg/AboutDlg.h"
#include "ui/artwork/Artwork.h"
#include "ui/aui/AuiMainManager.h"
#include "ui/controls/ActionThreadsCtrl.h"
#include "ui/controls/SearchFilterStrip.h"
#include "ui/controls/ToolBar.h"
#include "ui/controls/ToolBarEvent.h"
#include "ui/controls/UrlLauncher.h"
#include "ui/filtertree/FilterTree.h"
#include "ui/filtertree/FilterTreeEvents.h"
#include "ui/informer/Informer.h"
#include "ui/mainframe/ISoundPlayer.h"
#include "ui/mainframe/MainFrame.h"
#include "ui/messview/MessagesView.h"
#include "ui/navigate/AuiNavigate.h"
#include "ui/navigate/CaptionInfo.h"
#include "ui/navigate/NavigateEvents.h"
#include "ui/screens/IScreen.h"
#include "ui/screens/ScreenContainer.h"
#include "ui/screens/configurationscreen/ConfigurationScreen.h"
#include "ui/screens/messagesscreen/MessagesScreen.h"
#include "workflowcore/Manager.h"
#include "workflowcore/WorkFlowCore.h"

#include <chrono>
#include <thread>
#include <wx/button.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>
#include <wx/weakref.h>

namespace Dravnel::UI
{

namespace
{

// Borrowed, never deleted here; null means the desktop's own player is used.
ISoundPlayer* s_soundPlayer = nullptr;

// The desktop player is a function-local static, so it is built on the first call, even when a
// borrowed player is set, and lives until the process ends.
ISoundPlayer& Player()
{
    static SoundPlayer desktop;
    return s_soundPlayer ? *s_soundPlayer : desktop;
}

/// Workflows that were running when monitoring stopped end their current step on their own
/// threads; the frame waits for them (bounded) before it takes the receivers away.
void WaitForRunningWorkflows(Core::WorkFlowCore* core)
{
    // Without an engine or a manager there is nothing to wait for.
    Core::Manager* manager = core ? core->GetFlowManager() : nullptr;
    if (!manager)
        return;
    // The steady clock keeps the 30-second limit independent of changes to the system time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The two counters are polled every 25 ms. With 5 runs started and 3 finished the loop goes on
    // until the finished count reaches 5 or the deadline passes. The calling thread sleeps here,
    // so the main thread handles no events meanwhile.
    while (manager->GetFinishedRuns() < manager->GetStartedRuns() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    // The counters are compared again because the loop also ends on the deadline. The wait then
    // gives up with a warning and the caller carries on with its shutdown.
    if (manager->GetFinishedRuns() < manager->GetStartedRuns())
        wxLogWarning("Monitoring runs still under way after 30 s: %llu started, %llu finished.",
                     static_cast<unsigned long long>(manager->GetStartedRuns()),
                     static_cast<unsigned long long>(manager->GetFinishedRuns()));
}

} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(MainFrame, wxFrame)
    EVT_COMMAND(wxID_ANY, wxEVT_ACTIVATE_FILTER_EVENT, MainFrame::OnActivateFilter)
    EVT_MENU(wxID_ABOUT, MainFrame::OnAbout)
    EVT_MENU(wxID_HELP, MainFrame::OnHelp)
    EVT_MENU(wxID_EXIT, MainFrame::OnQuit)
    EVT_MENU(MainFrame::ID_NEW_SEARCH_REQUEST, MainFrame::OnWizard)
    EVT_MENU(MainFrame::ID_RUN_PAUSE, MainFrame::OnRunPause)
    EVT_MENU(MainFrame::ID_STOP, MainFrame::OnStop)
    EVT_MENU(MainFrame::ID_PRINT_OFFERS, MainFrame::OnPrint)
    EVT_MENU_RANGE(MainFrame::ID_LANGUAGE_ENGLISH, MainFrame::ID_LANGUAGE_RUSSIAN, MainFrame::OnLanguage)
    EVT_MENU_RANGE(MainFrame::ID_NAVIGATOR_LEFT, MainFrame::ID_NAVIGATOR_RIGHT, MainFrame::OnNavigate)
    EVT_MENU_RANGE(MainFrame::ID_DETAIL_BOTTOM, MainFrame::ID_DETAIL_RIGHT, MainFrame::OnDetail)
    EVT_MENU_RANGE(MainFrame::ID_OPTIONS_GENERAL, MainFrame::ID_OPTIONS_USER_PROFILE, MainFrame::OnOptions)
    EVT_CLOSE(MainFrame::OnClose)
    EVT_COMMAND(wxID_ANY, wxEVT_AUI_EXTENTED_BUTTONS_UPDATE_EVENT, MainFrame::OnExtButtonsUpdate)
    EVT_COMMAND(wxID_ANY, Controls::wxEVT_SHOW_PANE_EVENT, MainFrame::OnUpdateCaption)
    EVT_MENU(MainFrame::ID_SHOW_SELLER_OFFERS, MainFrame::OnShowContactMessages)
    EVT_COMMAND(MainFrame::ID_NEW_SEARCH_REQUEST, wxEVT_TOOLBAR_BUTTON_EVENT, MainFrame::OnTollButtons)
    EVT_COMMAND(wxID_ANY, wxEVT_NEW_MESSAGE_COME_EVENT, MainFrame::OnNewMessage)
    EVT_KILL_FOCUS(MainFrame::OnKillFocus)
wxEND_EVENT_TABLE()
    // clang-format on

    void MainFrame::SetSoundPlayer(ISoundPlayer* player)
{
    // Only the pointer is kept, so the player must stay alive until another one or null replaces
    // it. The next sound already uses the new player.
    s_soundPlayer = player;
}

// Remembers the normal rectangle on the way out, sends the first showing through FirstShow, and
// withdraws the tray notice when a hidden window returns. Hide comes through here too, since the
// toolkit's Hide calls Show(false).
bool MainFrame::Show(bool show)
{
    // A minimised or maximised window is skipped because its rectangle is not the normal place and
    // size, which is what the destructor stores from m_shownRect.
    if (!show && IsShown() && !IsIconized() && !IsMaximized())
        m_shownRect = GetRect();
    if (show && !m_everShown)
        return FirstShow();
    // Must be read before the base call, after which IsShown already gives the new state.
    const bool comesBack = show && !IsShown();
    const bool changed = wxFrame::Show(show);
    // The notice that the program went to the tray is out of date once its window is back.
    if (comesBack && m_informer)
        m_informer->WithdrawInformation(_("Application is collapsed!"));
    return changed;
}

// The order matters: the geometry is read first, then the engine and its workers come to rest,
// then their receivers are unregistered, and only after that are the dock manager, the tray icon
// and the settings links taken apart.
MainFrame::~MainFrame()
{
    // Stop and the code after it use the toolbar, its tools and the tray icon without null checks,
    // so a frame that was never built must leave here.
    if (!m_created)
        return;
    // Read before Hide, while the window is still in the state the user left it in.
    const bool maximized = IsMaximized();
    // Hiding a visible normal window records its rectangle in m_shownRect through Show. A window
    // already hidden in the tray keeps the rectangle recorded when it was hidden.
    Hide();
    // An empty rectangle means the window was never hidden from its normal state, so the current
    // one has to do.
    const wxRect shownRect = m_shownRect.IsEmpty() ? GetRect() : m_shownRect;
    // Comes before the wait, so that the engine has been told to stop when the counters are
    // compared, and before the tray icon is deleted, which Stop still uses.
    Stop();
    Core::ModelApp::DestroyProgressDlg();
    // No worker may be inside the meter or the tree once they are unregistered: the engine
    // is stopped, the running workflows end their step and the command pools drain first.
    Core::WorkFlowCore* core = GetEngine();
    WaitForRunningWorkflows(core);
    Core::AbstractCommand::WaitPools();
    UnregisterReceivers();

    // The pane is measured while the dock manager still manages it, so this has to stay ahead of
    // UnInit.
    if (Configuration::FieldInfo* width =
            Configuration::Settings::GetInstance()->GetField("MainFrame", "LeftRightPanelWidth"))
        width->SetValue(wxVariant(static_cast<long>(m_manager.GetSizePane(m_navigatorPaneInfo))));
    Configuration::Settings* settings = Configuration::Settings::GetInstance();
    if (Configuration::FieldInfo* field = settings->GetField("MainFrame", "Maximized"))
        field->SetValue(wxVariant(maximized));
    // For a maximised window only the flag is stored. The size and place fields keep their earlier
    // values.
    if (!maximized)
    {
        const wxSize size = shownRect.GetSize();
        const wxPoint position = shownRect.GetPosition();
        // A window last shown 1200 by 800 with its corner at (50, 40) is stored as Width 1200,
        // Height 800, X 50, Y 40. A name without a settings field is passed over.
        const std::pair<const char*, long> values[] = {
            {"Width", size.GetWidth()}, {"Height", size.GetHeight()}, {"X", position.x}, {"Y", position.y}};
        for (const auto& [name, value] : values)
            if (Configuration::FieldInfo* field = settings->GetField("MainFrame", name))
                field->SetValue(wxVariant(value));
    }

    // The toolkit requires the manager to let go of its frame before the frame is destroyed.
    m_manager.UnInit();
    if (m_taskBarIcon)
    {
        // The icon is detached from the frame before deletion, so that it holds no host while it
        // is torn down.
        m_taskBarIcon->SetHost(nullptr);
        delete m_taskBarIcon;
        m_taskBarIcon = nullptr;
    }
    // The settings store owns these fields, and this window is registered as the object of their
    // setters. The link is cut so that a later change does not call into a destroyed frame.
    for (Configuration::FieldInfo* field : {m_navRadioLeft, m_detailBottom})
        if (field)
            field->RemoveSetObject(this);
    // The same for the eight display units, whose setters are UpdateSize to UpdateCurrency. A unit
    // with a new setter needs its name added here as well.
    for (const char* name : {"Size", "Distance", "Weight", "Capacity", "Power", "Rate", "Torque", "Currency"})
        if (Configuration::FieldInfo* field = settings->GetField("MeasureUI", name))
            field->RemoveSetObject(this);
    // The sink owns the notifier, so the borrowed pointer is dropped before the sink is told to
    // let go of it.
    m_informer = nullptr;
    Core::Inform::GetInstance()->SetInformer(nullptr);
    // The toolkit takes the provider off its stack and deletes it, so it must not be deleted
    // again.
    if (m_artProvider)
        wxArtProvider::Delete(m_artProvider);
    // Brings out messages still buffered by the log, such as the warning about runs that outlasted
    // the wait.
    wxLog::FlushActive();
}

// Init is called once for each receiver type with null arguments, which replaces the meter and the
// search-request tree registered with the engine's statistic. The destructor calls this only after
// the waits, when workers should no longer be inside either of them.
void MainFrame::UnregisterReceivers()
{
    Core::WorkFlowCore* core = GetEngine();
    Core::Statistic* statistic = core ? core->GetStatistic() : nullptr;
    if (!statistic)
        return;
    statistic->Init<Controls::ActionThreadsCtrl>(nullptr, nullptr);
    statistic->Init<FilterTree>(nullptr, nullptr, nullptr);
}

// Null without a model and also when the model has no engine, so callers check the result.
Core::WorkFlowCore* MainFrame::GetEngine() { return m_model ? m_model->GetCore() : nullptr; }

bool MainFrame::IsProgramVersionOutdated() { return m_model && m_model->IsProgramVersionOutdated(); }

// Without a model the answer is false, which makes UpdateMenu disable the monitoring entries.
bool MainFrame::IsDBFullyUpdated() { return m_model && m_model->IsDBFullyUpdated(); }

void MainFrame::EndInfoDialog()
{
    if (m_model)
        m_model->EndInfoDialog(0);
}

void MainFrame::ShowDockIcon(bool show) { MacAppExtends::ShowDockIcon(show); }

// Both conditions count: an icon object may exist on a desktop whose tray is not available.
// OnClose relies on this to choose between hiding and minimising.
bool MainFrame::HasTray() const { return m_taskBarIcon && m_taskBarIcon->GetBackend().IsAvailable(); }

bool MainFrame::EngineRuns() const
{
    Core::WorkFlowCore* core = m_model ? m_model->GetCore() : nullptr;
    return core && core->IsRunning();
}

// One menu entry serves both actions, so its text follows the engine. Before the menu exists the
// call does nothing.
void MainFrame::SetMonitoringLabel(const wxString& label)
{
    if (m_runPauseItem)
        m_runPauseItem->SetItemLabel(label);
}

void MainFrame::Start()
{
    Core::WorkFlowCore* core = GetEngine();
    if (core && core->IsRunning())
    {
        // With the engine already running only the icon changes, which also takes it out of the
        // alert state that OnNewMessage sets.
        m_taskBarIcon->SetState(DravnelTaskBarIcon::StateRun);
        return;
    }
    // The controls follow only an engine that accepted: a refusal keeps what is shown.
    if (!core || !core->Start())
    {
        const wxString error =
            core ? _("Monitoring could not be started.") : _("Monitoring cannot start: no site is loaded.");
        wxLogWarning("%s", error);
        Core::Inform::GetInstance()->AddErrorMessage(error);
        return;
    }
    m_taskBarIcon->SetState(DravnelTaskBarIcon::StateRun);
    // Setting the normal state replaces all bits, so the disabled bit that Stop put on the pause
    // tool goes away here. The run tool below keeps its other bits and gains the checked one.
    m_pauseTool->SetState(Controls::ToolBarItemStateNormal);
    m_runTool->SetState(m_runTool->GetState() | Controls::ToolBarItemStateChecked);
    m_stopTool->SetState(Controls::ToolBarItemStateNormal);
    m_toolBar->Refresh();
    SetMonitoringLabel(_("Pause monitoring"));
    m_taskBarIcon->SetToolTip(wxString(), _("Started"));
}

bool MainFrame::Pause()
{
    Core::WorkFlowCore* core = GetEngine();
    // The pause tool stays pressable while paused: a second press finds nothing to pause,
    // which is no failure, and the controls already show the pause.
    if (core && core->GetCurrentState() == Core::Manager::STATE_PAUSED && !core->IsRunning())
        return true;
    if (!core || !core->Pause())
    {
        const wxString error = _("Monitoring could not be paused.");
        wxLogWarning("%s", error);
        Core::Inform::GetInstance()->AddErrorMessage(error);
        return false;
    }
    m_taskBarIcon->SetState(DravnelTaskBarIcon::StatePause);
    // Replacing the whole state removes the checked bit Start set on the run tool, while the pause
    // tool keeps its bits and gains the checked one.
    m_runTool->SetState(Controls::ToolBarItemStateNormal);
    m_stopTool->SetState(Controls::ToolBarItemStateNormal);
    m_pauseTool->SetState(m_pauseTool->GetState() | Controls::ToolBarItemStateChecked);
    SetMonitoringLabel(_("Start monitoring"));
    m_toolBar->Refresh();
    m_taskBarIcon->SetToolTip(wxString(), _("Monitoring paused"));
    return true;
}

// No check for an engine already at rest: the destructor calls this whatever the state, and
// setting the same bits again changes nothing. The tray icon, the tools and the toolbar must
// exist.
void MainFrame::Stop()
{
    m_taskBarIcon->SetState(DravnelTaskBarIcon::StateStop);
    if (Core::WorkFlowCore* core = GetEngine())
        core->Stop();
    // There is nothing to pause once monitoring has stopped. Start makes the tool usable again.
    m_pauseTool->SetState(m_pauseTool->GetState() | Controls::ToolBarItemStateDisabled);
    m_stopTool->SetState(m_stopTool->GetState() | Controls::ToolBarItemStateChecked);
    m_runTool->SetState(Controls::ToolBarItemStateNormal);
    // The offer screen is stopped along with the engine. It may be absent, since the tree can
    // exist without one.
    if (m_filterTree && m_filterTree->GetMessageScreen())
        m_filterTree->GetMessageScreen()->Stop();
    m_toolBar->Refresh();
    SetMonitoringLabel(_("Start monitoring"));
    m_taskBarIcon->SetToolTip(wxString(), _("Stopped"));
}

bool MainFrame::IsPageShown(const wxWindow* page) const { return page && page->IsShown(); }

// Derives the File menu and the first tool from the page on show, the state of the database and
// the engine. It can be called at any time after the menu is built and returns at once before
// that.
void MainFrame::UpdateMenu()
{
    if (!m_newRequestItem)
        return;
    const bool complete = IsDBFullyUpdated();
    // The first tool's picture and help change together: on a page that adds nothing it is
    // the disabled new-request tool, not the contacts page's. The pages that add something
    // enable it themselves.
    if (IsPageShown(m_filterTree) && complete)
    {
        m_newRequestItem->Enable(true);
        m_newRequestItem->SetItemLabel(_("New search request"));
        m_newRequestTool->SetShortHelp(_("Add new search request"));
        m_newRequestTool->SetBitmap(Artwork::GetBitmap("MainFrame", "wizard_png"));
    }
    else if (IsPageShown(ContactPage()))
    {
        m_newRequestItem->Enable(true);
        m_newRequestItem->SetItemLabel(_("New contact"));
        m_newRequestTool->SetShortHelp(_("Add new contact"));
        m_newRequestTool->SetBitmap(Artwork::GetBitmap("MainFrame", "wizard_contact_png"));
    }
    else
    {
        m_newRequestItem->Enable(false);
        m_newRequestTool->SetShortHelp(_("Add new search request"));
        m_newRequestTool->SetBitmap(Artwork::GetBitmap("MainFrame", "wizard_png"));
        m_newRequestTool->SetState(Controls::ToolBarItemStateDisabled);
    }
    m_toolBar->Refresh();
    // Until the database is complete neither monitoring entry can be used, and the label stays as
    // it was.
    if (!complete)
    {
        m_stopItem->Enable(false);
        m_runPauseItem->Enable(false);
        return;
    }
    SetMonitoringLabel(EngineRuns() ? _("Pause monitoring") : _("Start monitoring"));
    Core::WorkFlowCore* core = GetEngine();
    // The test is "not stopped" rather than "running", so an engine in neither state can still be
    // stopped from the menu.
    m_stopItem->Enable(core && !core->IsStopped());
}

void MainFrame::OnSetFocus(wxFocusEvent& event)
{
    UpdateMenu();
    // Skipping lets the toolkit do its own focus handling after this.
    event.Skip();
}

void MainFrame::OnKillFocus(wxFocusEvent& event) { event.Skip(); }

void MainFrame::OnRunPause(wxCommandEvent&)
{
    // The choice follows the engine's actual state, not the text of the menu entry.
    if (EngineRuns())
        Pause();
    else
        Start();
}

void MainFrame::OnStop(wxCommandEvent&) { Stop(); }

void MainFrame::OnActivateFilter(wxCommandEvent&) { ActivateFilter(); }

void MainFrame::OnAbout(wxCommandEvent&)
{
    AboutDlg dialog(this, ID_ABOUT_DIALOG, _("About"), wxDefaultPosition, wxSize(500, 270),
                    wxDEFAULT_DIALOG_STYLE | wxTAB_TRAVERSAL);
    dialog.ShowModal();
}

void MainFrame::OpenPage(const wxString& url)
{
    // The opinion page's address carries the user code in its query: the address is logged
    // without it.
    if (!Controls::UrlLauncher::Open(url))
        wxLogWarning("The maker's page could not be opened (%s).", Controls::UrlLauncher::Shown(url));
}

// The two parts are joined as they are, so any slash between them must already be in one of them.
void MainFrame::OnHelp(wxCommandEvent&) { OpenPage(m_pages.base + m_pages.help); }

void MainFrame::OnQuit(wxCommandEvent&)
{
    // A repeated quit ends here, so the window is not closed a second time.
    if (m_close)
        return;
    // The flag must be set before Close, because OnClose reads it to end the program without
    // asking or hiding.
    m_close = true;
    Close(true);
}

void MainFrame::OnCharHook(wxKeyEvent& event)
{
    // Quit's accelerator belongs to the menu, which sees a key only when the window that has
    // the focus lets it go: the offer and contact lists keep every Ctrl key typed in them.
    // Here, before any window of the frame, Ctrl+Q ends the program whatever has the focus.
    if (event.GetModifiers() == wxMOD_CONTROL && event.GetKeyCode() == 'Q')
    {
        wxCommandEvent quit(wxEVT_MENU, wxID_EXIT);
        quit.SetEventObject(this);
        ProcessWindowEvent(quit);
        // Without Skip the key goes no further, so the menu's accelerator does not act on it as
        // well.
        return;
    }
    event.Skip();
}

void MainFrame::OnLanguage(wxCommandEvent& event)
{
    // The stored number is the distance from the first language id: German, 9601 - 9600, gives 1
    // and Russian gives 2. The ids must therefore stay consecutive and in this order. Answering No
    // below returns without undoing the assignment.
    if (m_language)
        m_language->GetValue() = wxVariant(static_cast<long>(event.GetId() - ID_LANGUAGE_ENGLISH));
    if (wxMessageBox(_("To change language, need to restart program. Restart now?"), wxString(),
                     wxYES_NO | wxICON_QUESTION, this) != wxYES)
        return;
    Stop();
    if (m_model)
        m_model->GetHost().Restart(wxString());
}

void MainFrame::OnToolBarAction(Controls::ToolBarEvent& event)
{
    switch (event.GetToolId())
    {
    case ID_OPINION:
        OpenPage(m_pages.base + m_pages.opinion + "?secret=" + (m_model ? m_model->GetUserCode() : wxString()));
        break;
    case ID_HELP_PAGE:
        OpenPage(m_pages.base + m_pages.help);
        break;
    case ID_PAUSE:
        Pause();
        break;
    default:
        // Other tools are left to whichever handler comes next.
        event.Skip();
        break;
    }
}

// Shows the offers of one seller: the contact's id becomes the vendor filter, the search-request
// page opens, and the filter is applied as if its button had been pressed. The contact in the
// client data is borrowed from the sender.
void MainFrame::OnShowContactMessages(wxCommandEvent& event)
{
    const auto* contact = static_cast<const Core::Contact*>(event.GetClientData());
    if (!contact || !m_model || !m_filterTree || !m_filterTree->GetMessageScreen())
        return;
    const long id = static_cast<long>(contact->GetId());
    Core::StorageData* storage = m_model->GetStorageData();
    // The id goes into the storage's filter here and into the view further down.
    if (storage)
        storage->GetItems().GetFilter()->SetVendorId(id);
    ActivateFilter();
    MessagesScreen* screen = m_filterTree->GetMessageScreen();
    MessagesView* view = screen->GetItemsView(false);
    view->SetVendorId(id);
    Core::WebSites* sites = storage ? &storage->GetSites() : nullptr;
    // The tree entry is chosen by the first loaded site, or by a null site when there is none.
    Core::CombinationCriteria node(sites && sites->GetCount() > 0 ? sites->Item(0)
                                                                  : static_cast<Core::WebSite*>(nullptr));
    view->ShowFilter();
    if (wxWindow* parent = screen->GetParent())
        parent->Layout();
    m_filterTree->ActivateItemByCriteria(&node);
    // A synthetic press of the Apply button runs the view's own handler. ProcessEvent is
    // synchronous, so the handler has run when this function returns.
    wxCommandEvent apply(wxEVT_BUTTON, Controls::SearchFilterStrip::ID_APPLY);
    apply.SetEventObject(view);
    view->GetEventHandler()->ProcessEvent(apply);
}

void MainFrame::OnTollButtons(wxCommandEvent& event)
{
    // Only the disabled bit changes, so a checked tool stays checked. The value 1 enables the tool
    // and any other value disables it.
    if (event.GetInt() == 1)
        m_newRequestTool->SetState(m_newRequestTool->GetState() & ~Controls::ToolBarItemStateDisabled);
    else
        m_newRequestTool->SetState(m_newRequestTool->GetState() | Controls::ToolBarItemStateDisabled);
    m_toolBar->Refresh();
}

void MainFrame::OnExtButtonsUpdate(wxCommandEvent& event)
{
    auto* states = static_cast<ExtendedButtonStateHash*>(event.GetClientData());
    if (!states)
        return;
    // The manager receives true when the event's number is 0 and false otherwise.
    m_manager.UpdateExtendedButtonsState(states, event.GetInt() == 0);
    // A button the screen does not name counts as enabled.
    const auto print = states->find(ID_EXT_PRINT);
    if (m_printItem)
        m_printItem->Enable(print == states->end() || print->second == EXT_BUTTON_ENABLED);
}

void MainFrame::OnUpdateCaption(wxCommandEvent& event)
{
    const auto* info = static_cast<const CaptionInfo*>(event.GetClientData());
    // Without a text neither the picture nor the caption changes.
    if (info && info->text)
        m_manager.UpdateCaption(info->bitmap, *info->text);
}

void MainFrame::OnAuiPaneButton(wxAuiManagerEvent& event)
{
    wxAuiPaneInfo* pane = event.GetPane();
    // Only panes carrying the first custom button are passed on.
    if (!pane || !pane->HasFlag(wxAuiPaneInfo::buttonCustom1))
        return;
    const wxWindowList& children = m_screenContainer->GetChildren();
    if (children.empty())
        return;
    // The container's first child is taken as the current screen. The cast gives null for a window
    // that is not a screen, and the click is then ignored.
    if (auto* screen = dynamic_cast<IScreen*>(children.front()))
        screen->OnAuiEvent(event);
}

void MainFrame::OnNewMessage(wxCommandEvent&)
{
    // The search-request tree hands new offers over on the main thread, so the icon state
    // and the sound are set here directly.
    wxASSERT(wxIsMainThread());
    // The alert stays on the icon until another state replaces it, as Start, Pause and Stop do.
    m_taskBarIcon->SetState(DravnelTaskBarIcon::StateAlert);
    if (m_useSound && m_useSound->GetValue().GetBool() && m_soundPath)
        Player().Play(m_soundPath->GetValue().GetString());
}

void MainFrame::ShowFoundOffers(Core::CombinationCriteria& node, size_t anchorId)
{
    ActivateFilter();
    if (!m_filterTree)
        return;
    // Zero stands for no particular offer: the tree entry is opened and nothing is selected in its
    // list.
    if (anchorId == 0)
    {
        m_filterTree->ActivateItemByCriteria(&node);
        return;
    }
    // The offer is looked up in the list the tree opens, once its rows are in.
    wxWeakRef<FilterTree> tree(m_filterTree);
    m_filterTree->ActivateItemByCriteria(&node,
                                         [tree, anchorId]
                                         {
                                             // Each step is looked up when the callback runs and
                                             // may be missing. An offer no longer in the list
                                             // simply leaves the selection alone.
                                             MessagesScreen* screen = tree ? tree->GetMessageScreen() : nullptr;
                                             MessagesView* view = screen ? screen->GetItemsView(false) : nullptr;
                                             Core::IItemsViewControler* controler =
                                                 view ? view->GetControler() : nullptr;
                                             Core::CatalogItems* items =
                                                 controler ? controler->GetItemsView() : nullptr;
                                             if (Core::CatalogItem* anchor = items ? items->Find(anchorId) : nullptr)
                                                 view->SelectCatalog(anchor);
                                         });
}

// Ends the program, minimises, hides or asks, in that order of choice. Paths that keep the window
// veto the event, which tells the caller of Close that it stays.
void MainFrame::OnClose(wxCloseEvent& event)
{
    if (m_close)
    {
        // Comes before Destroy, because the destructor hides the window and IsShown would then be
        // false in every case.
        KeepWindowState();
        if (m_closing)
            m_closing();
        // The toolkit deletes a top-level window later, once pending events are handled, so the
        // destructor does not run inside this handler.
        Destroy();
        return;
    }
    if (m_closeOrHide && m_closeOrHide->GetValue().GetBool() && !HasTray())
    {
        // Without a tray nothing would bring a hidden window back: the program goes on
        // minimised, where the desktop's task list shows it.
        wxLogMessage("No tray on this desktop: the main window is minimised instead of hidden.");
        Iconize(true);
        event.Veto();
        return;
    }
    if (m_closeOrHide && m_closeOrHide->GetValue().GetBool())
    {
        // The program goes on in the background: the tray icon is the way back.
        MacAppExtends::ShowDockIcon(false);
        // Show withdraws this notice by its text, so both places must use the same string.
        Core::Inform::GetInstance()->AddInformationMessage(_("Application is collapsed!"));
        Lower();
        // Goes through Show(false), which keeps the window's rectangle for the next start.
        Hide();
        event.Veto();
        return;
    }
    // Reached when the hide setting is off or its field is missing. Cancel leads to the veto at
    // the end.
    if (wxMessageBox(_("Application will be closed"), _("Information"), wxOK | wxCANCEL | wxICON_INFORMATION, this) ==
        wxOK)
    {
        // From here on a quit command finds the flag set and does nothing while the window waits
        // to be deleted.
        m_close = true;
        KeepWindowState();
        if (m_closing)
            m_closing();
        Destroy();
        return;
    }
    event.Veto();
}

void MainFrame::KeepWindowState()
{
    // The next start hides the window exactly when the program ends with it hidden, whichever
    // way it got there: the close box and the tray menu store the choice as they hide or show
    // it, the tray icon's click leaves it alone.
    MacAppExtends::KeepDockIconHidden(!IsShown());
}

} // namespace Dravnel::UI
