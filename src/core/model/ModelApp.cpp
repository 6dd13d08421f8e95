/*
 * Sets the model up, takes it down in a fixed order and carries its talk with the content service.
 * A service call reads the stored account where credentials are needed, builds a short-lived
 * client with MakeClient and gives it the stored token. The client has the model as its host,
 * through which it can hand over a client id and token. Messages from the service are moved into
 * the model's own list and shown as modal dialogs. Load state and last error are plain members
 * that callers query afterwards.
 */
#include "core/model/ModelApp.h"

#include "commands/CommandsCounterHashProvider.h"
#include "commands/CommandsDataBaseProvider.h"
#include "commands/CommandsHashProvider.h"
#include "core/authent/AccountData.h"
#include "core/authent/IAccountStore.h"
#include "core/authentication/DravnelAuthentication.h"
#include "core/authentication/UserMessage.h"
#include "core/model/IModelHost.h"
#include "core/model/OfferListLoader.h"
#include "core/model/StorageData.h"
#include "data/MeasureUI.h"
#include "data/StandardPaths.h"
#include "database/DataBaseProvider.h"
#include "workflowcore/WorkFlowCore.h"

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/utils.h>

namespace Dravnel::Core
{

namespace
{

constexpr unsigned long EngineStopStepMs = 200;

} // namespace

ModelApp::ModelApp(IModelHost& host, IAccountStore& accounts, const ServiceInstallation& installation)
    : m_storage(std::make_unique<StorageData>()), m_host(host), m_accounts(accounts), m_installation(installation)
{
    m_dataDir = StandardPaths::GetInstance()->GetUserDataDir() + wxFileName::GetPathSeparator();
    ResetContent();
    SetProgressHost(&m_host);
}

ModelApp::~ModelApp()
{
    // The engine goes first because its threads may still use the database and the command holders
    // freed further down.
    if (m_core)
    {
        if (m_core->IsAlive() && m_core->IsRunning())
        {
            wxLogMessage("Stopping the monitoring engine.");
            // Stop is asked for again every 200 ms until the engine reports that it no longer
            // runs; the wait has no upper limit.
            while (m_core->IsRunning())
            {
                m_core->Stop();
                wxMilliSleep(EngineStopStepMs);
            }
        }
        delete m_core;
        m_core = nullptr;
    }
    m_storage.reset();
    WaitForCleanUp();
    // A future without a shared state, as when no read was started, must not be waited on.
    if (m_unfinishedRead.valid())
        m_unfinishedRead.wait();
    m_listLoader.reset();
    m_provider.reset();
    delete CommandsDataBaseProvider::GetInstance();
    delete CommandsHashProvider::GetInstance();
    delete CommandsCounterHashProvider::GetInstance();
    m_contacts.ClearAll();
    MeasureUI::Free();
    DestroyProgressDlg();
    // The host pointer is shared by the static progress callbacks and would otherwise outlast this
    // model.
    SetProgressHost(nullptr);
}

// Resets only the outcome of a load; loaded data, session values and waiting messages stay.
void ModelApp::ResetContent()
{
    m_lastError.clear();
    m_loadState = LOAD_COMPLETE;
}

wxString ModelApp::GetErrorInfo()
{
    wxString text;
    text.swap(m_lastError);
    return text;
}

// With both parts still empty the result is ":", so testing it for emptiness does not show whether
// a login took place.
wxString ModelApp::GetUserCode() const { return m_token + ":" + m_clientId; }

void ModelApp::EndInfoDialog(int result)
{
    // The flag is set only while ShowInformation waits for its modal dialog, so this takes effect
    // when called from an event handled during that wait.
    if (m_infoDialogShown)
        m_host.EndInformation(result);
}

void ModelApp::ShowInformation(const UserMessage& message)
{
    m_infoDialogShown = true;
    m_host.ShowInformation(message);
    m_infoDialogShown = false;
}

bool ModelApp::CheckVersion(DravnelAuthentication& client)
{
    std::unique_ptr<UserMessage> message;
    if (!client.GetLastProgVersion(&message))
    {
        m_loadState = LOAD_NO_INTERNET;
        return false;
    }
    // A message means that a newer version exists; without one the load state is left as it was.
    if (message)
    {
        // The update run downloads the package only when it matches this digest.
        m_updateDigest = client.GetUpdateDigest();
        ShowInformation(*message);
        m_loadState = LOAD_VERSION_OUTDATED;
        return false;
    }
    return true;
}

// True says only that credentials were stored and the service was asked: a refused login also
// gives true.
bool ModelApp::UpdateInfo()
{
    AccountData account;
    if (!ReadAccount(account))
        return false;
    std::unique_ptr<DravnelAuthentication> client = MakeClient(account);
    client->SetBeyondSessionKey(account.token);
    int adv = 0;
    if (client->AuthenticateAdvert(&adv, true))
    {
        bool confirmed = false;
        StoreNewToken(*client, account.token, confirmed);
        m_token = client->GetBeyondSessionKey();
        client->CloseSession();
    }
    // The messages belong to the client, which is destroyed on return, so they are moved out
    // first, after a failed login too.
    CopyUserMessages(client->GetUserMessages());
    ShowUserMessages();
    return true;
}

// Clearing drops the moved-from entries. The argument must not be m_userMessages itself, since
// appending while looping over it would invalidate the loop.
void ModelApp::CopyUserMessages(ArrayUserMessage& messages)
{
    for (auto& message : messages)
        m_userMessages.push_back(std::move(message));
    messages.clear();
}

void ModelApp::ShowUserMessages()
{
    for (const auto& message : m_userMessages)
        if (message)
            ShowInformation(*message);
    m_userMessages.clear();
}

bool ModelApp::GetRates(const wxString& sourceId)
{
    // Only the e-mail is filled in; the credentials stay empty because this request needs no
    // login.
    AccountData account;
    account.email = m_email;
    return MakeClient(account)->GetCurrencyRates(sourceId);
}

bool ModelApp::SendMail(const wxString& subject, const wxString& title, const wxString& text)
{
    AccountData account;
    if (!ReadAccount(account))
        return false;
    std::unique_ptr<DravnelAuthentication> client = MakeClient(account);
    client->SetBeyondSessionKey(account.token);
    // The client id comes from the model's memory, unlike the token, which was just read from the
    // account store.
    client->SetClientId(m_clientId);
    return client->SendMail(subject, title, text) == 1;
}

bool ModelApp::GetMailTemplates(wxString& subject, wxString& body)
{
    AccountData account;
    account.email = m_email;
    return MakeClient(account)->GetTemplates(subject, body);
}

int ModelApp::GetServerLanguge() const { return m_host.GetServerLanguge(); }

wxString ModelApp::GetAccountUrl() const { return m_installation.GetAccountUrl(); }

wxString ModelApp::GetMapServiceUrl() const { return m_installation.GetMapServiceUrl(); }

bool ModelApp::GetLocationPicture(const wxString& url, const wxString& path)
{
    return m_host.SavePictureAsPng(url, path);
}

// Gives 0 as long as no database provider exists, so a client can ask before the database is open.
size_t ModelApp::GetCriteriaCount() { return m_provider ? m_provider->GetCriteriaCount() : 0; }

void ModelApp::SetClientId(const wxString& clientId) { m_clientId = clientId; }

void ModelApp::SetToken(const wxString& token) { m_token = token; }

bool ModelApp::ReadAccount(AccountData& account)
{
    if (!m_accounts.Load(account))
        return false;
    // Kept before the credentials are checked, so the e-mail is known even when this method
    // answers false.
    m_email = account.email;
    if (account.email.empty() || account.firstCredential.empty() || account.secondCredential.empty())
    {
        wxLogMessage("No account credentials are stored: the content service is not asked.");
        return false;
    }
    return true;
}

std::unique_ptr<DravnelAuthentication> ModelApp::MakeClient(const AccountData& account)
{
    auto client = std::make_unique<DravnelAuthentication>(account.firstCredential, account.secondCredential,
                                                          m_installation.GetEndpoint(), account.email);
    // The client calls back into this model, so it must not outlive it.
    client->SetHost(this);
    return client;
}

// Saving comes before confirming, so the service is not asked to switch to a token that could not
// be stored. With A stored and B new, B is saved and then confirmed; if that fails, A is written
// back and the result is still true with `confirmed` false. If B cannot be saved, the service is
// not asked at all. Callers must therefore look at both results.
bool ModelApp::StoreNewToken(DravnelAuthentication& client, const wxString& previousToken, bool& confirmed)
{
    confirmed = false;
    if (!m_accounts.SaveToken(client.GetBeyondSessionKey()))
        return false;
    confirmed = client.ConfirmBeyondSessionKey();
    // The service keeps the previous token until it confirms the new one: the next login
    // must present the token it knows.
    if (!confirmed)
        m_accounts.SaveToken(previousToken);
    return true;
}

} // namespace Dravnel::Core
