// The user's own account: asked for when none is stored or the service refuses the stored
// one, changed or removed from the options; kept in the account store only once the content
// service accepted it.
#include "configuration/UserConfig.h"
#include "core/authent/AccountData.h"
#include "core/authent/AccountKeys.h"
#include "core/authent/IAccountStore.h"
#include "core/authentication/DravnelAuthentication.h"
#include "core/model/IModelHost.h"
#include "core/model/ModelApp.h"

#include <wx/intl.h>
#include <wx/log.h>

namespace Dravnel::Core
{

namespace
{

/// What the user is told after a login with the typed account failed.
wxString LoginFailure(const DravnelAuthentication& client)
{
    return client.WasLoginDenied()
               ? _("The content service refused this e-mail address and password. Check them and try again.")
               : _("The content service did not answer. Check your Internet access and try again, or work "
                   "off-line.");
}

// Goes to the log untranslated, whereas LoginFailure words the same outcome for the user. The
// e-mail address is written to the log, the password is not even passed in.
void LogLoginFailure(const DravnelAuthentication& client, const wxString& email)
{
    if (client.WasLoginDenied())
        wxLogMessage("The content service refused the account \"%s\".", email);
    else
        wxLogMessage("The content service did not answer the login of \"%s\".", email);
}

} // namespace

// Asks, tries and asks again until the service accepts an account or the host returns something
// other than ACCOUNT_LOG_IN. Only a true result changes account and m_email. After false,
// m_exitAsked or m_offLineChosen tells the caller which way the user went, and the client may
// still carry the credentials of the last failed attempt.
bool ModelApp::LogInWithEnteredAccount(DravnelAuthentication& client, AccountData& account, bool refused, int& adv)
{
    // Declared outside the loop, so the address carries over from one attempt to the next, while
    // the password starts empty in every round.
    wxString email = account.email;
    wxString message = refused ? _("The content service did not accept the stored account. Enter the e-mail "
                                   "address and the password of your account.")
                               : _("Enter the e-mail address and the password of your account with the content "
                                   "service.");
    bool error = refused;
    for (;;)
    {
        wxString password;
        const IModelHost::AccountChoice choice = m_host.AskAccount(email, password, message, error);
        if (choice == IModelHost::ACCOUNT_EXIT)
        {
            wxLogMessage("The program ends: no account was given.");
            m_exitAsked = true;
            return false;
        }
        // There is no return here: the test below ends the method for this choice, as for any
        // other that is not ACCOUNT_LOG_IN.
        if (choice == IModelHost::ACCOUNT_OFFLINE)
        {
            wxLogMessage("No account was given: the program works off-line.");
            m_offLineChosen = true;
        }
        if (choice != IModelHost::ACCOUNT_LOG_IN)
            return false;
        // An empty first credential marks input that cannot be used. It is caught before the
        // client is touched, so incomplete input costs no request to the service.
        const AccountData entered = AccountKeys::Derive(email, password);
        if (entered.firstCredential.empty())
        {
            message = _("Enter the e-mail address and the password.");
            error = true;
            continue;
        }
        client.SetEmail(entered.email);
        client.SetCredentials(entered.firstCredential, entered.secondCredential);
        // A token of another account, or of a refused one, would be refused in turn.
        client.SetBeyondSessionKey(wxString());
        // The first login of the account on this installation sends the usage report.
        if (client.AuthenticateAdvert(&adv, true))
        {
            wxLogMessage("The content service accepted the account \"%s\".", entered.email);
            // A failed save does not undo the login: the account is used for this run and the user
            // is only told that it will be asked for again.
            if (!m_accounts.Save(entered))
                m_host.ShowError(wxString::Format(_("The account cannot be kept in the desktop keyring: %s\nThe "
                                                    "program asks for it again at the next start."),
                                                  m_accounts.GetLastError()),
                                 "Dravnel");
            account = entered;
            m_email = entered.email;
            return true;
        }
        // The new message and the error flag reach the user through the next AskAccount call at
        // the top of the loop.
        LogLoginFailure(client, entered.email);
        message = LoginFailure(client);
        error = true;
    }
}

// Tries the typed account on a client of its own, so a refused one leaves m_email and the stored
// account as they were. Each false return fills error with a text for the user. Once the login has
// succeeded, every way out has to close the session.
bool ModelApp::ChangeAccount(const wxString& email, const wxString& password, wxString& error)
{
    const AccountData entered = AccountKeys::Derive(email, password);
    if (entered.firstCredential.empty())
    {
        error = _("Enter the e-mail address and the password.");
        return false;
    }
    std::unique_ptr<DravnelAuthentication> client = MakeClient(entered);
    int adv = 0;
    if (!client->AuthenticateAdvert(&adv, true))
    {
        LogLoginFailure(*client, entered.email);
        error = LoginFailure(*client);
        return false;
    }
    // Stricter than LogInWithEnteredAccount: here an account that cannot be kept counts as not
    // changed, so m_email must not be set before this point.
    if (!m_accounts.Save(entered))
    {
        error = wxString::Format(_("The account cannot be kept in the desktop keyring: %s"), m_accounts.GetLastError());
        client->CloseSession();
        return false;
    }
    wxLogMessage("The account \"%s\" was accepted and stored.", entered.email);
    m_email = entered.email;
    bool confirmed = false;
    // Has to come before CloseSession, while the client still holds its session. The value
    // returned in confirmed is not looked at, because the account already counts as changed.
    StoreNewToken(*client, wxString(), confirmed);
    client->CloseSession();
    return true;
}

// The store is erased first. If that fails, m_email and the reported profile stay, and so still
// match the account that is stored.
bool ModelApp::RemoveAccount(wxString& error)
{
    if (!m_accounts.Erase())
    {
        error = m_accounts.GetLastError();
        return false;
    }
    wxLogMessage("The stored account was removed.");
    m_email.clear();
    // The profile the service reported belongs to the account that is gone.
    Configuration::UserConfig::GetInstance()->Clear();
    return true;
}

} // namespace Dravnel::Core
