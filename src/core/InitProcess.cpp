#include "core/InitProcess.h"

#include "core/IStartupDialogs.h"
#include "core/UpdateServer.h"
#include "core/model/ModelApp.h"
#include "database/DataBaseProvider.h"
#include "ui/SplashDlg.h"
#include "wxpoco/wxUpdater.h"

#include <map>
#include <wx/intl.h>
#include <wx/log.h>

namespace Dravnel::Core
{

namespace
{

constexpr int SplashRange = 150;
constexpr int SplashId = 5500;
const char* const PackagePath = "/storage/mac_update.zip";
const char* const MessageCaption = "Dravnel";

} // namespace

InitProcess::InitProcess(ModelApp& model, IStartupDialogs& dialogs) : m_model(model), m_dialogs(dialogs)
{
    m_splash = new UI::SplashDlg(nullptr, SplashId, _("Program loading..."));
    m_splash->SetRange(SplashRange);
    m_splash->Show();
    m_splash->Raise();
}

InitProcess::~InitProcess()
{
    if (m_updateServer)
        m_updateServer.reset();
    else if (m_destroy && m_splash)
        m_splash->Destroy();
}

wxWindow* InitProcess::GetProgressDialog() const { return m_splash.get(); }

UI::SplashDlg* InitProcess::GetSplash() const { return m_splash.get(); }

int InitProcess::GetProgressWeight() { return m_splash->GetProgressWeight(); }

int InitProcess::GetStep() { return m_splash->GetStep(); }

void InitProcess::DoProgress(int n) { m_splash->DoProgress(n); }

void InitProcess::SetStatusText(const wxString& text) { m_splash->SetStatusText(text); }

void InitProcess::Update() { m_splash->DoUpdateAction(); }

int InitProcess::AroundDialog(const std::function<int()>& dialog)
{
    m_splash->Hide();
    const int result = dialog();
    m_splash->Show();
    m_splash->Raise();
    m_splash->DoUpdateAction();
    return result;
}

bool InitProcess::InitParam()
{
    if (m_model.InitDB("dravnel.db"))
        return true;
    m_dialogs.ShowError(m_model.GetErrorInfo(), MessageCaption);
    return false;
}

bool InitProcess::InitDravnel()
{
    bool again = false;
    bool result = RunPass(again);
    while (again)
    {
        // "Try Again": the whole pass, database steps included, from an empty bar.
        m_splash->DoReset();
        again = false;
        result = RunPass(again);
    }
    return result;
}

bool InitProcess::RunPass(bool& again)
{
    bool result = true;
    bool failed = false;
    wxString error;

    if (!InitParam())
    {
        error = _("No access to cache of car offers! Restart program.");
        failed = true;
    }
    else
    {
        DoProgress(1);
        // Every page of the file is read on a worker while the temporary files go, the
        // content service is asked and the load reads the stored data; the load waits for the
        // verdict before its first write (PrepareDataBase), so nothing is written to a file
        // that was not found sound.
        m_model.StartDataBaseCheck();
        wxLogMessage("Delete not-used images");
        SetStatusText(_("Temporary files are being deleted..."));
        m_model.RemoveTempImages();

        wxLogMessage("Connecting to server");
        SetStatusText(_("Checking updates..."));
        m_model.SetBeforeDataBase([this] { return PrepareDataBase(); });
        const bool loaded = m_model.LoadWebSites(this);
        m_model.SetBeforeDataBase({});
        if (m_model.IsExitAsked())
        {
            // The user ended the program in the account or the repair dialog: nothing to
            // report.
            m_destroy = false;
            m_endedByUser = true;
            return false;
        }
        if (loaded)
        {
            SetStatusText(_("Wait a few seconds..."));
            DoProgress(1);
        }
        else if (m_model.GetLoadState() == ModelApp::LOAD_NO_INTERNET)
            wxLogError("Internet not found. Working off-line.");
        else if (m_model.GetLoadState() != ModelApp::LOAD_VERSION_OUTDATED)
        {
            failed = true;
            error = m_model.GetErrorInfo();
        }
    }

    if (failed)
    {
        if (error.empty())
            error = _("Unknown error occurred. Contact technical support.");
        wxLogError("Error occurred on start :[%s].\nProgram termination.", error);
        m_dialogs.ShowError(error, MessageCaption);
        m_destroy = false;
        return false;
    }

    switch (m_model.GetLoadState())
    {
    case ModelApp::LOAD_NO_INTERNET:
    {
        const int answer = AroundDialog([&] { return m_dialogs.ShowServerFail(); });
        if (answer == IStartupDialogs::RESULT_EXIT)
        {
            result = false;
            m_destroy = false;
            m_endedByUser = true;
        }
        else if (answer == IStartupDialogs::RESULT_TRY_AGAIN)
            again = true;
        break;
    }
    case ModelApp::LOAD_ERROR_DATA:
    {
        m_destroy = false;
        const int answer = AroundDialog([&] { return m_dialogs.ShowCrash(false); });
        if (answer == IStartupDialogs::RESULT_SEND_REPORT)
        {
            wxString description;
            if (m_dialogs.ShowSendReport(wxString(), description) == IStartupDialogs::RESULT_SEND_REPORT)
            {
                if (m_sendReport)
                    m_sendReport(description, false);
            }
            else
            {
                result = false;
                m_endedByUser = true;
            }
        }
        else if (answer == IStartupDialogs::RESULT_EXIT)
        {
            result = false;
            m_endedByUser = true;
        }
        break;
    }
    case ModelApp::LOAD_VERSION_OUTDATED:
        result = false;
        m_destroy = false;
        break;
    case ModelApp::LOAD_COMPLETE:
        break;
    default:
        // Without an account by the user's choice nothing was to be downloaded.
        if (m_model.IsOffLineChosen())
            wxLogMessage("The program works off-line without an account.");
        else
            wxLogError("Some of the available folders was not successfully downloaded. It can be caused by bad "
                       "Internet connection.");
        break;
    }
    return result;
}

bool InitProcess::PrepareDataBase()
{
    if (!m_model.CheckDataBase(this))
    {
        bool full = true;
        const int answer = AroundDialog([&] { return m_dialogs.ShowRepairDataBase(full); });
        SetStatusText(_("We are fixing errors..."));
        if (answer == IStartupDialogs::RESULT_EXIT)
        {
            m_destroy = false;
            return false;
        }
        // The start goes on either way. Rows the repair could not read are gone from the new
        // file, and a failed repair leaves the damaged file in use: the user hears which, and
        // where the damaged file is kept.
        m_model.RecoveryDataBase(full);
        if (!m_model.GetRepairLosses().empty())
            AroundDialog(
                [this]
                {
                    m_dialogs.ShowError(m_model.GetRepairLosses(), MessageCaption);
                    return 0;
                });
        DoProgress(1);
    }
    // An index the program gained since the file was made is built on the first start that
    // misses it: on a large file that reads every offer once.
    if (m_model.HasMissingIndexes())
    {
        SetStatusText(_("Creating of the search index"));
        m_model.AddMissingIndexes(this);
    }
    // Unlinked offers and index rows are deleted once the window shows; the bound keeps the
    // offers the engine stores meanwhile out of it.
    wxLogMessage("Delete catalog indexes");
    m_model.PrepareCleanUp();
    DoProgress(1);
    return true;
}

bool InitProcess::RunUpdate()
{
    if (m_updateServer)
        return false;
    m_updateServer = std::make_unique<UpdateServer>();
    if (m_shutDown)
        m_updateServer->SetShutDown(m_shutDown);
    if (!m_updateServer->Create(m_updatePort))
    {
        wxLogMessage("%s server failed to start on %s", "TCP", m_updatePort);
        return false;
    }
    SetStatusText(_("Downloading updates..."));
    wxUpdater updater;
    // The key goes in the child's environment, which only this user can read.
    const std::map<wxString, wxString> environment{
        {UpdateServer::PortVariable, wxString::Format("%d", m_updateServer->GetPort())},
        {UpdateServer::KeyVariable, m_updateServer->GetKey()}};
    if (!updater.DoIt(m_downloadServer + PackagePath, m_model.GetUpdateDigest(), this, environment))
        return false;
    m_updateServer->SetNotify(this);
    return true;
}

} // namespace Dravnel::Core
