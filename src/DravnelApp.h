#pragma once

#include "appextends/IDockIconHost.h"
#include "appextends/ISystemSleepHost.h"
#include "core/model/IModelHost.h"
#include "core/model/ServiceInstallation.h"
#include "ui/contactdetail/IContactDetailHost.h"
#include "ui/controls/IControlsHost.h"
#include "ui/dialogs/ISettingsHost.h"
#include "ui/htmldetaiupdater/IHtmlDetailHost.h"
#include "ui/mainframe/MainFrame.h"
#include "ui/messagedetail/IOfferViewsHost.h"

#include <fstream>
#include <functional>
#include <memory>
#include <vector>
#include <wx/app.h>
#include <wx/intl.h>
#include <wx/thread.h>
#include <wx/timer.h>
#include <wx/weakref.h>

class wxDialog;
class wxLog;

namespace Dravnel
{

class InstanceLock;
class InstanceServer;

namespace Core
{
class AppLog;
class IAccountStore;
class InitProcess;
class ModelApp;
} // namespace Core

namespace UI
{
class StartupDialogs;
class WebViewHtmlExecutor;
} // namespace UI

class SleepWatcher;
class DravnelTraits;
class ModalTracker;

/// The application object: one per process, made by the toolkit before anything else runs
/// and reached through `wxGetApp`. It prepares the process (network library, TLS trust, the
/// single-instance lock), loads the settings, refuses to run beside another instance or a
/// running update, offers a report after an abnormal end, creates the central model, runs
/// the start-up sequence and builds the main window; at the end it deletes what it made in
/// a fixed order, saves the settings with the crash mark cleared and runs the restart
/// command. It is the model's host: dialogs, progress displays and monitoring control.
///
/// Everything writable lives in the user data folder (`DRAVNEL_HOME` when set), so that
/// programs with different data folders never block each other. SIGINT and SIGTERM start
/// the orderly shut-down on the main thread. Main thread only.
class DravnelApp : public wxApp,
                   public Core::IModelHost,
                   public UI::IOfferViewsHost,
                   public UI::IContactDetailHost,
                   public UI::Controls::IControlsHost,
                   public UI::IHtmlDetailHost,
                   public UI::ISettingsHost,
                   public ISystemSleepHost,
                   public IDockIconHost
{
public:
    /// The single-instance lock's name, in the user data folder.
    static constexpr const char* LockName = "5441EB78-918A-8F35-38EA-B93A6C8DBC1E";
    /// Id of the daily timer.
    static constexpr int TimerId = 8890;
    /// One day in milliseconds.
    static constexpr long Day = 86400000;

    DravnelApp();
    ~DravnelApp() override;

    bool OnInit() override;
    int OnExit() override;
    void OnFatalException() override;
    int FilterEvent(wxEvent& event) override;
    void OnUnhandledException() override;
    bool OnExceptionInMainLoop() override;
    void OnAssertFailure(const wxChar* file, int line, const wxChar* func, const wxChar* cond,
                         const wxChar* msg) override;
    wxAppTraits* CreateTraits() override;

    /// The central model; null before OnInit made it and after the end.
    Core::ModelApp* GetModel() override { return m_model.get(); }
    /// The one application lock, shared by the settings save and the offer lists.
    wxCriticalSection& GetAppLock() override { return m_locker; }
    /// The main window's tray icon; null without a main window.
    UI::DravnelTaskBarIcon* GetTaskBarIcon() override;

    // The contact page's map links.
    wxString GetSellerRouteLink() const override { return GetBaseUrl() + GetSellerRouteUrl(); }
    wxString GetUserCode() const override;
    wxString GetMapServiceUrl() const override;
    UI::MainFrame* GetMainFrame() const { return m_mainFrame.get(); }
    wxLocale* GetLocale() { return &m_locale; }
    void SetSelectedLanguge(int language) { m_selectedLanguge = language; }

    // Languages and the maker's pages.
    int GetLangugesCount() const override { return 3; }
    /// The content service's language id of an interface language: 2 English, 3 German,
    /// 0 Russian; 2 for any other value.
    static int GetServerLanguge(int language);
    int GetServerLanguge() const override { return GetServerLanguge(m_selectedLanguge); }
    wxString GetISOLang() const override;
    static wxString GetISOLangByServerLangId(int serverId);
    std::vector<int> GetOtherLanguges() const override;
    /// The maker's site address followed by the language folder ("/en", "/de", "/ru"); the
    /// bare address for any other language.
    wxString GetBaseUrl(int language) const;
    wxString GetBaseUrl() const { return GetBaseUrl(m_selectedLanguge); }
    wxString GetSellerRouteUrl() const;
    wxString GetBetaUrl() const;
    wxString GetAccountUrl() const;
    wxString GetCallbackUrl() const;
    wxString GetHelpDocUrl() const;

    /// Writes the settings file under the settings lock, the usage counters included; with
    /// `clearCrash` the crash mark is cleared first.
    void SaveConfigWithOutFreeSettings(bool clearCrash);
    /// Writes the settings with the crash mark cleared, then frees the settings store.
    void SaveConfig();
    /// The listener of Application.AutoRunApp: a bool starts or stops the start at login.
    bool SetAppAsAutoRun(const wxVariant& value);

    /// Ends the program: closes the main window for good (or, without one, the top window
    /// and any start-up dialog that is open).
    void ShutDown();
    /// Whether ShutDown was asked for (a signal, the update program, the user), also after the
    /// application object is gone: such an end is not a failure.
    static bool WasShutDownAsked() { return s_shutDownAsked; }
    /// True when the user ended the start in a start-up dialog: an orderly end, like a
    /// requested shut-down, whose status is 0.
    static bool WasEndedByUser() { return s_endedByUser; }
    /// Ends the program and then runs the command; an empty command starts this program
    /// again with "/wait".
    void Restart(const wxString& command) override;
    /// Sends a crash report of the user's text with the previous run's log or this one.
    void SendReport(const wxString& description, bool previousLog);
    /// The progress window shown while a crash report is sent; closed when destroyed.
    static std::unique_ptr<Core::IProgressDisplay> OpenReportProgress();

    // UI::Controls::IControlsHost and UI::IHtmlDetailHost (the language, the restart and the
    // paths are above)
    Core::DataBaseProvider* GetDataBaseProvider() override;
    bool Process(Core::CatalogItem* item) override;
    wxString GetFullPath(const wxString& path, bool addSeparator) const override;
    void RegisterContact(UI::Controls::SellerPopup* popup) override;
    void UnRegisterContact(UI::Controls::SellerPopup* popup) override;
    const Core::WebSite* FindSiteByPageId(size_t pageId) const override;

    // Core::IModelHost
    void ShowInformation(const Core::UserMessage& message) override;
    void EndInformation(int result) override;
    void ShowError(const wxString& text, const wxString& caption) override;
    bool AskYesNo(const wxString& question, const wxString& caption) override;
    std::unique_ptr<Core::IProgressDisplay> CreateProgress(const wxString& title, const wxString& message, int maximum,
                                                           ProgressPicture picture) override;
    void PauseMonitoring() override;
    void StartMonitoring() override;
    AccountChoice AskAccount(wxString& email, wxString& password, const wxString& message, bool error) override;

    // UI::ISettingsHost: the settings screen's way to the application and the main window.
    bool IsMonitoringRunning() override;
    bool IsMonitoringPaused() override;
    void StopMonitoring() override;
    void SaveSettings() override { SaveConfigWithOutFreeSettings(false); }
    wxString GetAccountPageUrl() override { return GetBaseUrl() + GetAccountUrl(); }
    bool IsStartAtLogin() override;
    wxString ChooseFile(wxWindow* parent, const wxString& message, const wxString& folder,
                        const wxString& wildcard) override;
    wxString ChooseFolder(wxWindow* parent, const wxString& message, const wxString& path) override;
    bool SavePictureAsPng(const wxString& url, const wxString& path) override;

    /// The computer goes to sleep: running monitoring stops and is remembered.
    void SystemGoToSleep() override;
    /// The computer woke up: monitoring that ran before the sleep starts again.
    void SystemWakeUp() override;
    void ShowMainWindow(bool show) override;
    void RaiseMainWindow() override;
    /// A second start's request: the main window shown, restored and in front (or, while the
    /// program starts, its splash window and dialogs).
    void BringToFront();

    /// Lets every worker waiting for the hidden web view go, then runs `endEngine` (which
    /// waits for the engine's threads).
    static void EndEngineWork(UI::WebViewHtmlExecutor* executor, const std::function<void()>& endEngine);
    /// Deletes the process-wide single instances in their fixed order at the program's end,
    /// after a running proxy check has been stopped and joined (its workers use the proxy
    /// lists).
    static void DeleteSingletons();

    /// The first interval of the daily timer: a day after the usage counters' time, or one
    /// minute when that has already passed; a day when the time is not in the past.
    static long FirstTimerInterval(const wxDateTime& last, const wxDateTime& now);
    /// The argument vector run after exit for the command: this program's executable with
    /// "/wait" for an empty command, else the command split into its arguments.
    static std::vector<wxString> RestartCommand(const wxString& command, const wxString& executable);
    /// Whether `pid` is a process of this user running the executable `executable`.
    static bool IsOwnProgram(long pid, const wxString& executable);

private:
    void Init();
    bool LoadSettings();
    void SetLanguage();
    void HandleRestartSwitches();
    void OpenLogFile();
    void OfferCrashReport();
    bool BuildMainWindow();
    void StartTimer();
    void OnTimer(wxTimerEvent& event);
    void OnQueryEndSession(wxCloseEvent& event);
    void InstallSignalHandlers();
    wxString PagePath(const char* english, const char* german, const char* russian) const;

    wxCriticalSection m_locker;
    DravnelTraits* m_traits = nullptr; // owned by the toolkit
    wxLocale m_locale;
    int m_selectedLanguge = 0;
    bool m_isCoreRunning = false;
    wxString m_logPath;
    std::unique_ptr<Core::ModelApp> m_model;
    /// Owned by the window tree, which may destroy it first.
    wxWeakRef<UI::MainFrame> m_mainFrame;
    /// The single-instance lock on the data folder; a lock the kernel drops with the process.
    std::unique_ptr<InstanceLock> m_checker;
    /// Serves a second start's request to come to the front; from the log file's opening on.
    std::unique_ptr<InstanceServer> m_instanceServer;
    std::unique_ptr<Core::InitProcess> m_initProcess;
    wxTimer m_timer;
    /// Starts the clean-up of unlinked offers when the first offer list never came.
    wxTimer m_cleanUpTimer;
    Core::AppLog* m_logStream = nullptr; // the active log target once the log file is open
    wxLog* m_oldLogTarget = nullptr;
    std::ofstream m_logFile;
    /// The command line run after exit; empty for none.
    std::vector<wxString> m_restartCommand;

    Core::ServiceInstallation m_installation;
    std::unique_ptr<Core::IAccountStore> m_accounts;
    std::unique_ptr<UI::StartupDialogs> m_dialogs;
    std::unique_ptr<UI::WebViewHtmlExecutor> m_executor;
    std::unique_ptr<ModalTracker> m_modals;
    std::unique_ptr<SleepWatcher> m_sleepWatcher;
    wxDialog* m_information = nullptr; // the open information dialog, on the stack of ShowInformation
    bool m_shuttingDown = false;
    static bool s_shutDownAsked;
    static bool s_endedByUser;
    bool m_ownLoop = false;

    wxDECLARE_EVENT_TABLE();
};

} // namespace Dravnel

wxDECLARE_APP(Dravnel::DravnelApp);
