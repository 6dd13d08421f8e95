#include "DravnelApp.h"

#include "DravnelTraits.h"
#include "addinctrl/BackGroundPanel.h"
#include "addinctrl/DravnelProgressDialog.h"
#include "appextends/InstanceLock.h"
#include "appextends/InstanceServer.h"
#include "appextends/MacAppExtends.h"
#include "appextends/SleepWatcher.h"
#include "commands/CommandCreators.h"
#include "configuration/ConfigurationClassInfo.h"
#include "configuration/FieldInfo.h"
#include "configuration/MailingConfig.h"
#include "configuration/ReportInstallation.h"
#include "configuration/SearchCtrlConfig.h"
#include "configuration/Settings.h"
#include "configuration/SettingsFile.h"
#include "configuration/UserConfig.h"
#include "contracts/ProgramVersion.h"
#include "core/InitProcess.h"
#include "core/authent/SecretServiceAccountStore.h"
#include "core/authentication/UserMessage.h"
#include "core/model/ModelApp.h"
#include "core/proxyhandler/ProxyHandler.h"
#include "data/AppLog.h"
#include "data/CatalogFilter.h"
#include "data/CatalogItems.h"
#include "data/ContactHash.h"
#include "data/CounterHash.h"
#include "data/CountryInformation.h"
#include "data/ExchangeRateInfo.h"
#include "data/ExistMessageHash.h"
#include "data/FavoriteHash.h"
#include "data/Inform.h"
#include "data/ItemsInGroupsBase.h"
#include "data/PageScript.h"
#include "data/PrivateFiles.h"
#include "data/ProxiesInfo.h"
#include "data/SitePageDetector.h"
#include "data/StandardPaths.h"
#include "data/metrics/Metrics.h"
#include "data/metrics/MetricsHendler.h"
#include "data/metrics/SystemInformation.h"
#include "factory/commands/AbstractCommand.h"
#include "imaging/ImgConvertor.h"
#include "imaging/PictureHandlers.h"
#include "phone/Phone.h"
#include "report/CrashReport.h"
#include "ui/controls/HtmlButtonBitmaps.h"
#include "ui/controls/HtmlTagBitmaps.h"
#include "ui/controls/SellerPopup.h"
#include "ui/dialogs/InformationDlg.h"
#include "ui/dialogs/StartupDialogs.h"
#include "ui/mainframe/MainFrame.h"
#include "ui/messagedetail/DescriptionTranslation.h"
#include "ui/messagedetail/IOfferViewsHost.h"
#include "ui/webview/WebViewHtmlExecutor.h"
#include "workflowcore/WorkFlowCore.h"
#include "wxpoco/ClientTlsContext.h"
#include "wxpoco/wxHTTPClient.h"
#include "wxpoco/wxUpdater.h"

#include <Poco/Net/HTTPSSessionInstantiator.h>
#include <Poco/Net/HTTPSessionInstantiator.h>
#include <Poco/Net/SSLManager.h>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <glib-unix.h>
#include <gtk/gtk.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wx/cmdline.h>
#include <wx/dirdlg.h>
#include <wx/evtloop.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

extern char** environ;

namespace Dravnel
{

/// Keeps the modal dialogs that are open, so that a shut-down can end them.
class ModalTracker : public wxModalDialogHook
{
public:
    ModalTracker() { Register(); }
    ~ModalTracker() override { Unregister(); }
    ModalTracker(const ModalTracker&) = delete;
    ModalTracker& operator=(const ModalTracker&) = delete;

    /// Ends every open dialog of the program with `result`, the newest first; a dialog
    /// opened later is not shown and answers `result` at once.
    void EndAll(int result)
    {
        m_closing = result;
        for (auto dialog = m_open.rbegin(); dialog != m_open.rend(); ++dialog)
            if ((*dialog)->IsModal())
                (*dialog)->EndModal(result);
            // A message box is GTK's own dialog, run by GTK's loop, which neither knows it as
            // modal nor ends it by EndModal: it is answered as its close box would be.
            else if (dynamic_cast<wxMessageDialog*>(*dialog) && GTK_IS_DIALOG((*dialog)->GetHandle()))
                gtk_dialog_response(GTK_DIALOG((*dialog)->GetHandle()), GTK_RESPONSE_DELETE_EVENT);
    }

protected:
    int Enter(wxDialog* dialog) override
    {
        if (m_closing != wxID_NONE)
            return m_closing;
        m_open.push_back(dialog);
        return wxID_NONE;
    }
    void Exit(wxDialog* dialog) override
    {
        m_open.erase(std::remove(m_open.begin(), m_open.end(), dialog), m_open.end());
    }

private:
    std::vector<wxDialog*> m_open;
    int m_closing = wxID_NONE;
};

namespace
{

const wxLanguage langIds[] = {wxLANGUAGE_ENGLISH_UK, wxLANGUAGE_GERMAN, wxLANGUAGE_RUSSIAN};
constexpr long Minute = 60000;

/// A progress display of the model: the program's progress dialog, closed when destroyed.
/// Every long operation shows it the same way: the other windows disabled, hidden at its
/// maximum, a smooth bar, and no button, since none of them can be cancelled.
class ProgressDisplay : public Core::IProgressDisplay
{
public:
    ProgressDisplay(const wxString& title, const wxString& message, int maximum, int picture)
        : m_dialog(new UI::Controls::DravnelProgressDialog(title, message, maximum, nullptr,
                                                           wxPD_APP_MODAL | wxPD_AUTO_HIDE | wxPD_SMOOTH, picture))
    {
    }
    ~ProgressDisplay() override
    {
        if (m_dialog)
            m_dialog->Destroy();
    }
    bool Update(int value) override { return m_dialog ? m_dialog->Update(value) : false; }

private:
    wxWeakRef<UI::Controls::DravnelProgressDialog> m_dialog;
};

wxString SettingsPath(const wxString& logPath)
{
    return logPath + "rc" + wxFileName::GetPathSeparator() + "dravnel.config";
}

/// The terminal's log level as the environment asks for it.
wxLogLevel TerminalLogLevel() { return Core::AppLog::TerminalLevel(wxGetenv(Core::AppLog::TerminalVariable)); }

gboolean OnStopSignal(gpointer app)
{
    static_cast<DravnelApp*>(app)->ShutDown();
    return G_SOURCE_CONTINUE;
}

guint g_signalSources[2] = {0, 0};

/// Milliseconds after the window at which the clean-up of unlinked offers starts when no
/// offer list has started it.
constexpr int CleanUpDelayMs = 30000;

} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(DravnelApp, wxApp)
    EVT_TIMER(DravnelApp::TimerId, DravnelApp::OnTimer)
    EVT_QUERY_END_SESSION(DravnelApp::OnQueryEndSession)
wxEND_EVENT_TABLE()
    // clang-format on

    DravnelApp::DravnelApp()
    : m_timer(this, TimerId)
{
    Init();
}

void DravnelApp::Init()
{
    // A log reader or a peer that went away must not end the program: writes to it fail
    // instead.
    std::signal(SIGPIPE, SIG_IGN);
    Poco::Net::HTTPSessionInstantiator::registerInstantiator();
    Poco::Net::HTTPSSessionInstantiator::registerInstantiator();
    Poco::Net::initializeSSL();

    Core::StandardPaths* paths = Core::StandardPaths::GetInstance();
    m_logPath = paths->GetUserDataDir() + wxFileName::GetPathSeparator();
    // A folder made by an older release, or by hand, may be open to other users.
    Core::PrivateFiles::MakeFolderPrivate(paths->GetUserDataDir());
    m_checker = std::make_unique<InstanceLock>(wxFileName(paths->GetUserDataDir(), LockName).GetFullPath());
}

DravnelApp::~DravnelApp()
{
    for (guint& source : g_signalSources)
        if (source)
        {
            g_source_remove(source);
            source = 0;
        }

    m_sleepWatcher.reset();
    MacAppExtends::SetDockIconHost(nullptr);
    // A second instance, or a start that could not take the lock, leaves everything of the
    // first alone.
    if (m_checker && !m_checker->IsHeld())
    {
        m_checker.reset();
        return;
    }

    // The toolkit deleted the log target before it deleted the application object: the rest
    // of the end is logged into the file again.
    if (m_logFile.is_open())
    {
        m_logStream = new Core::AppLog(nullptr, TerminalLogLevel());
        m_logStream->AttachFile(&m_logFile);
        delete wxLog::SetActiveTarget(m_logStream);
    }
    wxLogMessage("The program ends.");
    delete Core::SitePageDetector::GetInstance();
    wxLog::Suspend();
    UI::IOfferViewsHost::Set(nullptr);
    UI::IContactDetailHost::Set(nullptr);
    UI::Controls::IControlsHost::Set(nullptr);
    UI::IHtmlDetailHost::Set(nullptr);
    UI::ISettingsHost::Set(nullptr);
    EndEngineWork(m_executor.get(), [this] { m_model.reset(); });
    Core::PageScript::SetExecutor(nullptr);
    m_executor.reset();
    delete Phone::GetInstance();
    Configuration::SearchCtrlConfig::Free();
    m_instanceServer.reset();
    m_initProcess.reset();

    Core::CatalogItems::GetPricesGroupInfo().Clear();
    Core::CatalogItems::GetKmsGroupInfo().Clear();
    Core::CatalogItems::GetYearGroupInfo().Clear();
    Core::ItemsInGroupsBase::GetDatesGroupInfo().Clear();
    using UI::Controls::BackGroundPanel;
    wxBitmap** backgrounds[] = {&BackGroundPanel::GetBitmapCar(), &BackGroundPanel::GetBitmapBigCar(),
                                &BackGroundPanel::GetBitmapArrow(), &BackGroundPanel::GetBitmapFatArrow()};
    for (wxBitmap** bitmap : backgrounds)
    {
        delete *bitmap;
        *bitmap = nullptr;
    }
    DeleteSingletons();
    UI::Controls::ClearHtmlButtonBitMaps();
    UI::Controls::ClearHtmlTagBitmaps();

    if (m_ownLoop)
    {
        wxEventLoopBase* loop = wxEventLoopBase::GetActive();
        wxEventLoopBase::SetActive(nullptr);
        delete loop;
    }
    Core::AbstractCommand::RemovePools();
    Configuration::UserConfig::Free();
    Configuration::MailingConfig::Free();
    Configuration::MailingConfig::SetAccountStore(nullptr);
    SaveConfig();
    delete Metrics::GetInstance();
    Poco::Net::uninitializeSSL();
    delete Core::StandardPaths::GetInstance();

    wxLog::Resume();
    wxLog::FlushActive();
    wxLog* fileTarget = wxLog::SetActiveTarget(new wxLogStderr);
    delete fileTarget;
    m_logStream = nullptr;
    if (m_oldLogTarget != fileTarget)
        delete m_oldLogTarget;
    m_logFile.flush();
    m_logFile.close();
    // Let go of the data folder only once the settings and the log are written: a start
    // waiting for the lock (a restart) reads both.
    m_checker.reset();

    if (!m_restartCommand.empty())
    {
        std::vector<std::string> arguments;
        for (const wxString& argument : m_restartCommand)
            arguments.emplace_back(argument.utf8_str());
        std::vector<char*> vector;
        for (std::string& argument : arguments)
            vector.push_back(argument.data());
        vector.push_back(nullptr);
        pid_t pid = 0;
        // An argument vector, not a command line: a path with blanks stays one argument.
        posix_spawnp(&pid, vector[0], nullptr, nullptr, vector.data(), environ);
    }
}

void DravnelApp::EndEngineWork(UI::WebViewHtmlExecutor* executor, const std::function<void()>& endEngine)
{
    // Workers that wait for the hidden web view on the main thread are let go first: ending
    // the engine waits for its workers, and the main thread would wait for them forever.
    if (executor)
        executor->Shutdown();
    endEngine();
}

void DravnelApp::DeleteSingletons()
{
    // A Quit or Restart within the seconds of a proxy check: its workers read the full list
    // and write the white list, so they end before anything is deleted.
    Core::ProxyHandler::Stop();
    delete Core::Inform::GetInstance();
    delete Core::ImgConvertor::GetInstance();
    delete SystemInformation::GetInstance();
    for (Core::CatalogFilter::TYPE type : {Core::CatalogFilter::TYPE_AGE, Core::CatalogFilter::TYPE_STATUS})
        if (wxArrayString* texts = Core::CatalogFilter::GetTextValues(type))
            texts->Clear();
    Core::ExistMessageHash::Free();
    Core::CounterHash::Free();
    Core::ContactHash::Free();
    Core::FavoriteHash::Free();
    Core::CountryInformation::Free();
    Core::ExchangeRateInfo::Free();
    delete Core::ProxiesInfo::GetInstance();
}

wxAppTraits* DravnelApp::CreateTraits()
{
    m_traits = new DravnelTraits;
    return m_traits;
}

bool DravnelApp::LoadSettings()
{
    const wxString path = SettingsPath(m_logPath);
    bool restored = false;
    const bool loaded = Configuration::SettingsFile::Load(path, &restored);
    if (restored || !loaded)
        wxLogError("Cannot load program settings.");
    if (!loaded)
        return false;
    if (restored)
        wxLogWarning(_("Settings file was fixed and restored to default."));
    return true;
}

void DravnelApp::SetLanguage()
{
    Configuration::FieldInfo* field = Configuration::Settings::GetInstance()->GetField("Application", "Language");
    m_selectedLanguge = field ? static_cast<int>(field->GetValue().GetLong()) : 0;
    if (m_selectedLanguge >= 0 && m_selectedLanguge <= 2)
    {
        if (!m_locale.Init(langIds[m_selectedLanguge], 0))
            wxLogError("This language is not supported by the system.");
    }
    else if (m_selectedLanguge != -1)
        wxLogWarning("The interface language %d is unknown: the system's language stays.", m_selectedLanguge);
    const wxString resources = Core::StandardPaths::GetInstance()->GetResourcesDir() + wxFileName::GetPathSeparator();
    wxLocale::AddCatalogLookupPathPrefix(resources + "rc");
    wxLocale::AddCatalogLookupPathPrefix(resources + "translator");
    m_locale.AddCatalog("internat");
}

bool DravnelApp::IsOwnProgram(long pid, const wxString& executable)
{
    const wxString proc = wxString::Format("/proc/%ld", pid);
    struct stat info;
    if (pid <= 0 || ::stat(proc.fn_str(), &info) != 0 || info.st_uid != ::getuid())
        return false;
    const wxString target = wxFileName(proc + "/exe").GetFullPath();
    char buffer[4096];
    const ssize_t length = ::readlink(target.fn_str(), buffer, sizeof buffer - 1);
    if (length <= 0)
        return false;
    return wxString(buffer, wxConvFile, static_cast<size_t>(length)) == executable;
}

void DravnelApp::HandleRestartSwitches()
{
    if (argc < 2 || !argv[1].IsSameAs("/wait", false))
        return;
    if (m_checker->IsAnotherRunning())
    {
        long pid = 0;
        if (argc == 3 && argv[2].StartsWith("-pid") && argv[2].Mid(5).ToLong(&pid, 10))
        {
            // Only a program of this user running this very executable is ended: the number
            // comes from the command line and could name any process.
            if (IsOwnProgram(pid, Core::StandardPaths::GetInstance()->GetExecutablePath()))
            {
                wxLogMessage("Ending the previous instance, process %ld.", pid);
                ::kill(static_cast<pid_t>(pid), SIGKILL);
                wxSleep(2);
                m_checker->TryAgain();
            }
            else
                wxLogWarning("Process %ld is not a previous instance of this program: it is not ended.", pid);
        }
        // The lock is taken again to see whether the other instance let go of it.
        wxMilliSleep(100);
        for (int i = 0; i < 10; ++i)
        {
            if (m_checker->TryAgain() || !m_checker->IsAnotherRunning())
                break;
            wxMilliSleep(100);
        }
    }
    argc = 1;
}

void DravnelApp::OpenLogFile()
{
    const wxString log = m_logPath + "dravnel.log";
    if (wxFileExists(log))
        Core::PrivateFiles::Copy(log, m_logPath + "last_one_dravnel.log");
    m_logFile.open(log.fn_str(), std::ios::out | std::ios::trunc);
    if (!m_logFile)
    {
        wxLogError("Cannot write the log file \"%s\".", log);
        return;
    }
    m_logStream->AttachFile(&m_logFile);
    m_oldLogTarget = nullptr;
}

void DravnelApp::InstallSignalHandlers()
{
    g_signalSources[0] = g_unix_signal_add(SIGINT, OnStopSignal, this);
    g_signalSources[1] = g_unix_signal_add(SIGTERM, OnStopSignal, this);
}

bool DravnelApp::OnInit()
{
    // Until the log file is open, lines go to the standard error stream (never to the
    // toolkit's message boxes) and are kept for the file. The toolkit replaces a target set
    // before its own initialisation, so this is the first step here. The terminal gets only
    // what needs the user unless every line is asked for.
    m_logStream = new Core::AppLog(nullptr, TerminalLogLevel());
    delete wxLog::SetActiveTarget(m_logStream);
    // The toolkit's stamp follows the locale ("%X"), which the interface language changes a
    // moment later: one format for every line of a run.
    wxLog::SetTimestamp("%H:%M:%S");
    // At each idle pass (several a second while the tray icon turns) the toolkit would send
    // an idle and an update-UI event to every window of every top-level window, shown or
    // not, each event walking up the window's parents; nearly none of them handles either.
    // Only the windows that ask for them get them: each window with such a handler sets
    // wxWS_EX_PROCESS_IDLE or wxWS_EX_PROCESS_UI_UPDATES where it is made.
    wxIdleEvent::SetMode(wxIDLE_PROCESS_SPECIFIED);
    wxUpdateUIEvent::SetMode(wxUPDATE_UI_PROCESS_SPECIFIED);
    // SQLite keeps no memory statistics, which the program never reads: keeping them takes
    // one lock shared by every connection at each allocation, and the start-up load reads on
    // several connections beside the shared one. Only before SQLite's first use.
    if (sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) != SQLITE_OK)
        wxLogMessage("SQLite keeps its memory statistics: it was used before the settings.");
    m_installation = Core::ServiceInstallation::Read();
    // Every TLS peer is checked against the system's authorities and, when the installation
    // names one, a file of its own (the local stand-ins' test authority).
    ClientTlsContext::SetAuthorities(std::string(m_installation.GetCaFile().utf8_str()));
    UI::DescriptionTranslation::SetInstallationServer(m_installation.GetTranslateServer());
    InstallSignalHandlers();
    m_modals = std::make_unique<ModalTracker>();
    m_dialogs = std::make_unique<UI::StartupDialogs>();

    // 1. Settings.
    if (!LoadSettings())
        return false;
    // 2. Language.
    SetLanguage();
    // 3. Restart switches.
    HandleRestartSwitches();
    // 4. One instance per user data folder.
    wxString noSocket;
    const wxString socket = InstanceServer::SocketPath(Core::StandardPaths::GetInstance()->GetUserDataDir(),
                                                       wxGetenv("XDG_RUNTIME_DIR"), noSocket);
    if (!m_checker->IsHeld() && !m_checker->IsAnotherRunning())
    {
        // Without the lock nothing would keep a second program off the same data folder.
        wxLogError("The program does not start: %s.", m_checker->GetError());
        m_dialogs->ShowError(wxString::Format(_("The program cannot start, as it cannot make sure that no other "
                                                "program runs with this data folder: %s."),
                                              m_checker->GetError()),
                             "Dravnel");
        return false;
    }
    if (m_checker->IsAnotherRunning())
    {
        wxLogWarning(_("Another program instance is already running, aborting."));
        if (m_checker->GetOwner() > 0)
            wxLogMessage("The data folder is held by process %ld.", m_checker->GetOwner());
        wxString reason = noSocket;
        if (!socket.empty() && InstanceServer::AskToRaise(socket, reason))
            wxLogMessage("The running program's window was brought to the front.");
        else
        {
            // Without a word the user would be left with no window at all.
            wxLogWarning("The running program's window cannot be brought to the front: %s.", reason);
            m_dialogs->ShowError(wxString::Format(_("The program already runs with this data folder, but its window "
                                                    "cannot be brought to the front: %s."),
                                                  reason),
                                 "Dravnel");
        }
        return false;
    }
    // 5. Log file; the process-wide tables before any worker exists.
    OpenLogFile();
    wxLogMessage("DRAVNEL %s starts with its data in \"%s\".", Core::programVersion, m_logPath);
    // The request is read on the server's thread; the window is raised on this one.
    m_instanceServer = std::make_unique<InstanceServer>([this] { CallAfter([this] { BringToFront(); }); });
    if (socket.empty())
        wxLogWarning("A second start cannot bring this program to the front: %s.", noSocket);
    else
        m_instanceServer->Start(socket);
    Core::FavoriteHash::GetInstance();
    Core::SitePageDetector::GetInstance();
    // The engine makes each site's commands by type from this table.
    Core::RegisterSiteCommands();

    // 6. Update.
    {
        wxUpdater updater;
        if (updater.IsRunning())
        {
            wxLogError(_("Program is being updated."));
            return false;
        }
        updater.RemoveFolder();
    }
    if (!wxEventLoopBase::GetActive())
    {
        // The start-up dialogs run before the main loop does.
        wxEventLoopBase::SetActive(new wxGUIEventLoop);
        m_ownLoop = true;
    }
    Core::PictureHandlers::Add();

    // 7. Services.
    Configuration::Settings* settings = Configuration::Settings::GetInstance();
    if (Configuration::FieldInfo* autoRun = settings->GetField("Application", "AutoRunApp"))
        autoRun->AddListener(this, &DravnelApp::SetAppAsAutoRun);
    if (Configuration::FieldInfo* kind = settings->GetField("Application", "ImgConvertor"))
        Core::ImgConvertor::GetInstance()->SetType(static_cast<Core::ImgConvertor::Type>(kind->GetValue().GetLong()));
    SystemInformation::GetInstance()->InitInstalledPath(Core::StandardPaths::GetInstance()->GetExecutablePath());
    SystemInformation::GetInstance()->InitLocale(&m_locale);
    Metrics::GetInstance()->Clear();
    if (Configuration::FieldInfo* metrics = settings->GetField("Application", "Metrics"))
        MetricsHendler::FillMetricsBase64(metrics->GetValue().GetString(), Metrics::GetInstance());

    // 8. Crash report.
    Configuration::FieldInfo* crash = settings->GetField("Application", "Crash");
    if (crash && crash->GetValue().GetBool())
    {
        Metrics::GetInstance()->IncNumberOfAppCrash();
        OfferCrashReport();
    }
    if (m_shuttingDown)
        return false;

    // 9. Crash mark: an abnormal end from here on is noticed at the next start.
    Core::CountryInformation::GetInstance();
    if (crash)
        crash->SetValue(wxVariant(true));
    SaveConfigWithOutFreeSettings(false);

    // 10. Model and start-up.
    m_accounts = std::make_unique<Core::SecretServiceAccountStore>();
    // The mail settings keep the own SMTP password in the same keyring and read the shared
    // account from the installation.
    Configuration::MailingConfig::SetAccountStore(m_accounts.get());
    Configuration::MailingConfig::SetInstallationFile(Core::StandardPaths::GetInstance()->GetResourcesDir() +
                                                      "/rc/installation.ini");
    m_model = std::make_unique<Core::ModelApp>(*this, *m_accounts, m_installation);
    UI::IOfferViewsHost::Set(this);
    UI::IContactDetailHost::Set(this);
    UI::Controls::IControlsHost::Set(this);
    UI::IHtmlDetailHost::Set(this);
    m_executor = std::make_unique<UI::WebViewHtmlExecutor>();
    Core::PageScript::SetExecutor(m_executor.get());
    m_initProcess = std::make_unique<Core::InitProcess>(*m_model, *m_dialogs);
    m_initProcess->SetSendReport([this](const wxString& text, bool previous) { SendReport(text, previous); });
    m_initProcess->SetDownloadServer(m_installation.GetDownloadServer());
    m_initProcess->SetUpdatePort(m_installation.GetUpdatePort());
    m_initProcess->SetShutDown([this] { ShutDown(); });

    const bool started = m_initProcess->InitDravnel();
    if (m_shuttingDown)
        return false;
    if (started)
        return BuildMainWindow();

    // 12. An outdated version turns the start into the update run.
    if (m_model->IsProgramVersionOutdated() && m_initProcess->RunUpdate())
    {
        SetTopWindow(m_initProcess->GetProgressDialog());
        return true;
    }
    s_endedByUser = m_initProcess->IsEndedByUser();
    return false;
}

void DravnelApp::OfferCrashReport()
{
    const int answer = m_dialogs->ShowCrash(true);
    if (answer != Core::IStartupDialogs::RESULT_SEND_REPORT)
        return;
    wxString description;
    if (m_dialogs->ShowSendReport(_("Cancel"), description) == Core::IStartupDialogs::RESULT_SEND_REPORT)
        SendReport(description, true);
}

bool DravnelApp::BuildMainWindow()
{
    m_initProcess->DoProgress(m_initProcess->GetProgressWeight());
    StartTimer();
    m_mainFrame = new UI::MainFrame(m_model.get());
    SetTopWindow(m_mainFrame.get());
    const wxString title = wxString("DRAVNEL v. ") + Core::programVersion + ".";
    Configuration::MailingConfig::GetInstance();
    Configuration::UserConfig::GetInstance();
    Configuration::Settings* settings = Configuration::Settings::GetInstance();
    if (Configuration::FieldInfo* source = settings->GetField("ExchangeRates", "SourceId"))
        Core::ExchangeRateInfo::GetInstance()->SetSourceId(source->GetValue().GetString());
    if (Configuration::FieldInfo* currency = settings->GetField("MeasureUI", "Currency"))
        Core::ExchangeRateInfo::GetInstance()->SetSystemCurrency(static_cast<int>(currency->GetValue().GetLong()) +
                                                                 800);

    m_mainFrame->SetMakerPages({GetBaseUrl(), GetHelpDocUrl(), GetBetaUrl()});
    m_mainFrame->SetOnClosing(
        [this]
        {
            if (m_executor)
                m_executor->Shutdown();
        });
    if (!m_mainFrame->Create(title, wxDEFAULT_FRAME_STYLE))
        return false;
    UI::ISettingsHost::Set(this);
    m_initProcess->GetProgressDialog()->Hide();
    m_initProcess.reset();
    // The window starts hidden when the user hid it last time and a tray icon can bring it
    // back; never where nothing could.
    MacAppExtends::TakeOverOldChoice();
    if (MacAppExtends::IsDockIconHidden() && m_mainFrame->HasTray())
        wxLogMessage("The main window starts hidden in the tray, as chosen.");
    else
    {
        if (MacAppExtends::IsDockIconHidden())
            wxLogMessage("No tray on this desktop: the main window is shown although it was hidden last time.");
        m_mainFrame->Show();
    }
    wxLogMessage("The main window is open.");
    // The clean-up of unlinked offers reads the whole offer table: it waits until the first
    // offer list is in (the search page starts it), or a while when none comes.
    m_cleanUpTimer.Bind(wxEVT_TIMER,
                        [this](wxTimerEvent&)
                        {
                            if (m_model)
                                m_model->StartCleanUp();
                        });
    m_cleanUpTimer.StartOnce(CleanUpDelayMs);
    MacAppExtends::SetDockIconHost(this);
    // Without a bus the program goes on without the notifications.
    m_sleepWatcher = std::make_unique<SleepWatcher>(*this);
    m_sleepWatcher->Start();
    m_model->ShowUserMessages();
    Phone::GetInstance();
    return true;
}

long DravnelApp::FirstTimerInterval(const wxDateTime& last, const wxDateTime& now)
{
    if (!last.IsValid() || !now.IsLaterThan(last))
        return Day;
    const wxLongLong passed = (now - last).GetMilliseconds();
    const long interval = Day - static_cast<long>(std::min<wxLongLong>(passed, Day).GetValue());
    // A day or more since the counters were last sent: the next try comes soon, not never.
    return interval > 0 ? interval : Minute;
}

void DravnelApp::StartTimer()
{
    Metrics* metrics = Metrics::GetInstance();
    const wxDateTime now = wxDateTime::Now();
    if (!metrics->GetTime().IsValid() || !now.IsLaterThan(metrics->GetTime()))
        metrics->SetTime(now);
    m_timer.Start(static_cast<int>(FirstTimerInterval(metrics->GetTime(), now)), wxTIMER_CONTINUOUS);
}

void DravnelApp::OnTimer(wxTimerEvent&)
{
    if (m_model && m_model->UpdateInfo())
    {
        Metrics::GetInstance()->Clear();
        m_timer.Start(Day, wxTIMER_CONTINUOUS);
    }
}

void DravnelApp::OnQueryEndSession(wxCloseEvent&)
{
    if (!m_mainFrame)
        return;
    wxCommandEvent event;
    m_mainFrame->OnQuit(event);
}

int DravnelApp::OnExit() { return 0; }

int DravnelApp::FilterEvent(wxEvent&) { return -1; }

bool DravnelApp::OnExceptionInMainLoop()
{
    try
    {
        throw;
    }
    catch (int value)
    {
        wxLogWarning("Caught an int %d in DravnelApp.", value);
        return true;
    }
}

void DravnelApp::OnUnhandledException()
{
    try
    {
        throw;
    }
    catch (const std::exception& e)
    {
        wxLogError("std::exception what() = \"%s\"", e.what());
        throw;
    }
    catch (...)
    {
        wxLogError("Unhandled exception caught!");
    }
}

void DravnelApp::OnFatalException()
{
    Metrics::GetInstance()->IncNumberOfAppCrash();
    if (wxLog* log = wxLog::GetActiveTarget())
        log->Flush();
}

void DravnelApp::OnAssertFailure(const wxChar* file, int line, const wxChar* func, const wxChar* cond,
                                 const wxChar* msg)
{
    wxLogError("An assert failed in %s(). File: '%s', line: '%d' cond: '%s' msg: '%s'", func, file, line, cond, msg);
}

bool DravnelApp::s_shutDownAsked = false;
bool DravnelApp::s_endedByUser = false;

void DravnelApp::ShutDown()
{
    s_shutDownAsked = true;
    if (m_mainFrame)
    {
        // An open dialog would keep the loop alive after the window closed.
        if (m_modals)
            m_modals->EndAll(wxID_CANCEL);
        m_mainFrame->SetClose();
        m_mainFrame->Close(true);
        return;
    }
    m_shuttingDown = true;
    // A start-up dialog ends as if "Exit" was pressed; the start then ends in order.
    if (m_modals)
        m_modals->EndAll(wxID_EXIT);
    if (m_initProcess && !m_initProcess->GetUpdateServer())
        return;
    if (wxWindow* top = GetTopWindow())
        top->Close(true);
    ExitMainLoop();
}

std::vector<wxString> DravnelApp::RestartCommand(const wxString& command, const wxString& executable)
{
    if (command.empty())
        return {executable, "/wait"};
    std::vector<wxString> arguments;
    for (const wxString& argument : wxCmdLineParser::ConvertStringToArgs(command))
        arguments.push_back(argument);
    return arguments;
}

void DravnelApp::Restart(const wxString& command)
{
    m_restartCommand = RestartCommand(command, Core::StandardPaths::GetInstance()->GetExecutablePath());
    ShutDown();
}

void DravnelApp::SaveConfigWithOutFreeSettings(bool clearCrash)
{
    wxCriticalSectionLocker lock(m_locker);
    Configuration::Settings* settings = Configuration::Settings::GetInstance();
    if (!settings->GetClass("Application"))
        return;
    if (Configuration::FieldInfo* metrics = settings->GetField("Application", "Metrics"))
        metrics->SetValue(wxVariant(MetricsHendler::CreateZipBase64(Metrics::GetInstance())));
    if (clearCrash)
        if (Configuration::FieldInfo* crash = settings->GetField("Application", "Crash"))
            crash->SetValue(wxVariant(false));
    Configuration::SettingsFile::Save(SettingsPath(m_logPath));
}

void DravnelApp::SaveConfig()
{
    SaveConfigWithOutFreeSettings(true);
    delete Configuration::Settings::GetInstance();
}

bool DravnelApp::SetAppAsAutoRun(const wxVariant& value)
{
    if (value.GetType() != "bool")
        return false;
    MacAppExtends::StartAtLogin(value.GetBool());
    return true;
}

void DravnelApp::SendReport(const wxString& description, bool previousLog)
{
    const Configuration::ReportInstallation server =
        Configuration::ReportInstallation::Read(m_logPath + "installation.ini");
    const Core::CrashReport report(m_logPath, server);
    const std::unique_ptr<Core::IProgressDisplay> progress = OpenReportProgress();
    report.Send(description, Configuration::UserConfig::GetInstance()->GetEmail(), previousLog,
                [&progress](int value) { progress->Update(value); });
}

int DravnelApp::GetServerLanguge(int language)
{
    switch (language)
    {
    case 1:
        return 3;
    case 2:
        return 0;
    default:
        return 2;
    }
}

wxString DravnelApp::GetISOLang() const { return m_selectedLanguge == 2 ? "ru" : m_selectedLanguge == 1 ? "de" : "en"; }

Core::DataBaseProvider* DravnelApp::GetDataBaseProvider() { return m_model ? m_model->GetDataBaseProvider() : nullptr; }

bool DravnelApp::Process(Core::CatalogItem* item)
{
    Core::WorkFlowCore* engine = m_model ? m_model->GetCore() : nullptr;
    return engine && item && engine->Process(item);
}

wxString DravnelApp::GetFullPath(const wxString& path, bool addSeparator) const
{
    return Core::ModelApp::GetFullPath(path, addSeparator);
}

void DravnelApp::RegisterContact(UI::Controls::SellerPopup* popup)
{
    if (m_model)
        m_model->RegisterContact(popup);
}

void DravnelApp::UnRegisterContact(UI::Controls::SellerPopup* popup)
{
    if (m_model)
        m_model->UnRegisterContact(popup);
}

const Core::WebSite* DravnelApp::FindSiteByPageId(size_t pageId) const
{
    return m_model ? m_model->FindSiteByPageId(pageId) : nullptr;
}

wxString DravnelApp::GetISOLangByServerLangId(int serverId)
{
    return serverId == 0 ? "ru" : serverId == 3 ? "de" : "en";
}

std::vector<int> DravnelApp::GetOtherLanguges() const
{
    // With the system's language (or an unknown value) English counts as the current one.
    const int current = m_selectedLanguge >= 0 && m_selectedLanguge < GetLangugesCount() ? m_selectedLanguge : 0;
    std::vector<int> others;
    for (int language = 0; language < GetLangugesCount(); ++language)
        if (language != current)
            others.push_back(GetServerLanguge(language));
    return others;
}

wxString DravnelApp::GetBaseUrl(int language) const
{
    static const char* const folders[] = {"/en", "/de", "/ru"};
    const wxString site = m_installation.GetBaseUrl();
    return language >= 0 && language <= 2 ? site + folders[language] : site;
}

wxString DravnelApp::PagePath(const char* english, const char* german, const char* russian) const
{
    return m_selectedLanguge == 1 ? german : m_selectedLanguge == 2 ? russian : english;
}

wxString DravnelApp::GetUserCode() const { return m_model ? m_model->GetUserCode() : wxString(); }

wxString DravnelApp::GetMapServiceUrl() const { return m_installation.GetMapServiceUrl(); }

wxString DravnelApp::GetSellerRouteUrl() const
{
    return PagePath("/seller-route.aspx", "/verkaufer-route.aspx", "/marshrut-k-prodavcu-avto.aspx");
}

wxString DravnelApp::GetBetaUrl() const
{
    return PagePath("/betta-version.aspx", "/beta-version.aspx", "/beta-versiya-programmy.aspx");
}

wxString DravnelApp::GetAccountUrl() const
{
    return PagePath("/account.aspx", "/benutzerkonto.aspx", "/personalniy-kabinet.aspx");
}

wxString DravnelApp::GetCallbackUrl() const
{
    return PagePath("/callback.aspx", "/haben-sie-fragen.aspx", "/personalniy-kabinet.aspx");
}

wxString DravnelApp::GetHelpDocUrl() const
{
    return PagePath("/user-manual.aspx", "/bedienungsanleitung.aspx", "/rukovodstvo-polzovatelya.aspx");
}

void DravnelApp::ShowInformation(const Core::UserMessage& message)
{
    UI::InformationDlg dialog(nullptr, wxID_ANY, _("Information"));
    dialog.SetMessage(&message);
    m_information = &dialog;
    dialog.ShowModal();
    m_information = nullptr;
}

void DravnelApp::EndInformation(int result)
{
    if (m_information && m_information->IsModal())
        m_information->EndModal(result);
}

void DravnelApp::ShowError(const wxString& text, const wxString& caption) { m_dialogs->ShowError(text, caption); }

bool DravnelApp::AskYesNo(const wxString& question, const wxString& caption)
{
    return wxMessageBox(question, caption, wxYES_NO | wxICON_QUESTION) == wxYES;
}

std::unique_ptr<Core::IProgressDisplay> DravnelApp::CreateProgress(const wxString& title, const wxString& message,
                                                                   int maximum, ProgressPicture picture)
{
    return std::make_unique<ProgressDisplay>(title, message, maximum, static_cast<int>(picture));
}

std::unique_ptr<Core::IProgressDisplay> DravnelApp::OpenReportProgress()
{
    return std::make_unique<ProgressDisplay>(_("Report is being sent..."), _("Please wait..."),
                                             Core::CrashReport::ProgressMaximum, Core::IModelHost::PICTURE_CRASH);
}

void DravnelApp::SystemGoToSleep()
{
    Core::WorkFlowCore* core = m_model ? m_model->GetCore() : nullptr;
    m_isCoreRunning = core && core->GetCurrentState() == 0;
    if (m_isCoreRunning && m_mainFrame)
        m_mainFrame->Stop();
}

void DravnelApp::SystemWakeUp()
{
    if (m_isCoreRunning && m_mainFrame)
        m_mainFrame->Start();
}

void DravnelApp::ShowMainWindow(bool show)
{
    if (m_mainFrame)
        m_mainFrame->Show(show);
}

void DravnelApp::BringToFront()
{
    if (!m_mainFrame)
    {
        // Still starting: the splash window or a start-up dialog.
        for (wxWindow* window : wxTopLevelWindows)
            if (window->IsShown())
                window->Raise();
        return;
    }
    m_mainFrame->Iconize(false);
    MacAppExtends::ShowDockIcon(true);
}

void DravnelApp::RaiseMainWindow()
{
    if (m_mainFrame)
        m_mainFrame->Raise();
}

Core::IModelHost::AccountChoice DravnelApp::AskAccount(wxString& email, wxString& password, const wxString& message,
                                                       bool error)
{
    // The splash window would stand beside the dialog; it comes back afterwards.
    wxWindow* splash = m_initProcess ? m_initProcess->GetProgressDialog() : nullptr;
    if (splash)
        splash->Hide();
    const int result = m_dialogs->ShowAccount(email, password, message, error);
    if (splash)
    {
        splash->Show();
        splash->Raise();
    }
    switch (result)
    {
    case wxID_OK:
        return ACCOUNT_LOG_IN;
    case Core::IStartupDialogs::RESULT_EXIT:
        return ACCOUNT_EXIT;
    default:
        return ACCOUNT_OFFLINE;
    }
}

void DravnelApp::PauseMonitoring()
{
    if (m_mainFrame)
        m_mainFrame->Pause();
}

void DravnelApp::StartMonitoring()
{
    if (m_mainFrame)
        m_mainFrame->Start();
}

bool DravnelApp::SavePictureAsPng(const wxString& url, const wxString& path)
{
    return wxHTTPClient::GetLoaction(url, path, wxBITMAP_TYPE_PNG);
}

UI::DravnelTaskBarIcon* DravnelApp::GetTaskBarIcon() { return m_mainFrame ? m_mainFrame->GetTaskBarIcon() : nullptr; }

bool DravnelApp::IsMonitoringRunning()
{
    Core::WorkFlowCore* core = m_model ? m_model->GetCore() : nullptr;
    return core && core->GetCurrentState() == 0;
}

bool DravnelApp::IsMonitoringPaused()
{
    Core::WorkFlowCore* core = m_model ? m_model->GetCore() : nullptr;
    return core && core->GetCurrentState() == 1;
}

void DravnelApp::StopMonitoring()
{
    if (m_mainFrame)
        m_mainFrame->Stop();
}

bool DravnelApp::IsStartAtLogin() { return MacAppExtends::IsStartAtLogin(); }

wxString DravnelApp::ChooseFile(wxWindow* parent, const wxString& message, const wxString& folder,
                                const wxString& wildcard)
{
    return wxFileSelector(message, folder, wxString(), wxString(), wildcard, wxFD_OPEN | wxFD_FILE_MUST_EXIST, parent);
}

wxString DravnelApp::ChooseFolder(wxWindow* parent, const wxString& message, const wxString& path)
{
    return wxDirSelector(message, path, wxDD_DEFAULT_STYLE, wxDefaultPosition, parent);
}

} // namespace Dravnel
