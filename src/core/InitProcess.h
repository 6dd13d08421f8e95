#pragma once

#include "core/ILoading.h"

#include <functional>
#include <memory>
#include <wx/string.h>
#include <wx/weakref.h>

class wxWindow;

namespace Dravnel::UI
{
class SplashDlg;
}

namespace Dravnel::Core
{

class IStartupDialogs;
class ModelApp;
class UpdateServer;

/// The long part of the program's start, behind the splash window: opens, checks or repairs
/// the offer database, clears temporary data, has the model load everything from the content
/// service (the check of every page of the database runs on a worker meanwhile and beside the
/// load's reads, and nothing is written to the database before it has passed), and settles
/// with the user what happens when that did not succeed
/// (try again, work off-line, send a report, exit). After a newer version was announced it runs the update instead:
/// downloads the package, starts the update program and serves it the update service until it ends the program.
///
/// Implements the start-up progress interface by forwarding to the splash window (a gauge
/// of range 150). Main thread only; every dialog is modal.
class InitProcess : public ILoading
{
public:
    /// Sends a report of the user's text; `previousLog` picks the previous run's log.
    using SendReport = std::function<void(const wxString& description, bool previousLog)>;

    /// Creates, shows and raises the splash window. The model and the dialogs are borrowed
    /// and must outlive this object.
    InitProcess(ModelApp& model, IStartupDialogs& dialogs);
    /// Deletes the update server when there is one (leaving the splash window to the
    /// toolkit); otherwise destroys the splash window unless a failed start left it to the
    /// toolkit.
    ~InitProcess() override;
    InitProcess(const InitProcess&) = delete;
    InitProcess& operator=(const InitProcess&) = delete;

    /// How a data-error report is sent (the application's crash report).
    void SetSendReport(SendReport send) { m_sendReport = std::move(send); }
    /// Where the update package is fetched: the download server (scheme, host, port)
    /// followed by "/storage/mac_update.zip".
    void SetDownloadServer(const wxString& server) { m_downloadServer = server; }
    /// The loopback TCP port of the update service ("4242"; "0" picks a free one).
    void SetUpdatePort(const wxString& port) { m_updatePort = port; }
    /// What the update program's "ShutDown" runs (the application's shut-down).
    void SetShutDown(std::function<void()> shutDown) { m_shutDown = std::move(shutDown); }

    /// The splash window.
    wxWindow* GetProgressDialog() const;
    UI::SplashDlg* GetSplash() const;
    /// Null until RunUpdate created it.
    UpdateServer* GetUpdateServer() const { return m_updateServer.get(); }

    /// Opens or creates "dravnel.db"; false after showing the database's error.
    bool InitParam();
    /// The start-up sequence; true when the program goes on to its main window.
    bool InitDravnel();
    /// After a false InitDravnel: true when the user ended the start ("Exit" in a start-up
    /// dialog, or no report sent after a data error), which is an orderly end, not a failure.
    bool IsEndedByUser() const { return m_endedByUser; }
    /// Starts the update run: the update service, the download and the update program.
    /// False when one runs already or any step fails.
    bool RunUpdate();

    int GetProgressWeight() override;
    int GetStep() override;
    void DoProgress(int n) override;
    void SetStatusText(const wxString& text) override;
    void Update() override;

private:
    /// Hides the splash window while a dialog runs, then shows and raises it again.
    int AroundDialog(const std::function<int()>& dialog);
    /// One pass of InitDravnel; `again` is set when the user chose "Try Again".
    bool RunPass(bool& again);
    /// What the load runs after its reads and before its first write: the verdict of the
    /// database check begun at the start of the pass, the repair the user chooses when it
    /// found damage, and the bound of the clean-up of unlinked rows. False when the user chose
    /// to exit.
    bool PrepareDataBase();

    bool m_destroy = true;
    bool m_endedByUser = false;
    /// A top-level window: the toolkit may destroy it first at exit.
    wxWeakRef<UI::SplashDlg> m_splash;
    std::unique_ptr<UpdateServer> m_updateServer;
    ModelApp& m_model;
    IStartupDialogs& m_dialogs;
    SendReport m_sendReport;
    wxString m_downloadServer;
    wxString m_updatePort = "4242";
    std::function<void()> m_shutDown;
};

} // namespace Dravnel::Core
