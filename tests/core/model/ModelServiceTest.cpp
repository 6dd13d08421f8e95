/*
 * Runs the model against a content service started for each test and checks both sides of every
 * exchange. The fixture points the installation's endpoint at that service; a test then stores an
 * account, sets faults or service data, and calls the model. What the model did is read back from
 * the request log, the received parameters, the stored account and the notices recorded by m_host.
 */
#include "../authentication/StandInOptions.h"
#include "ContentService.h"
#include "ModelFixture.h"
#include "TestHttpServer.h"
#include "configuration/SettingsFile.h"
#include "core/authent/AccountData.h"
#include "core/authentication/DravnelAuthentication.h"
#include "core/authentication/UserMessage.h"
#include "support/LogCapture.h"

#include <fstream>
#include <string>
#include <vector>
#include <wx/dir.h>

namespace Dravnel::Test
{

namespace
{

using ContentService::Fault;

const wxString DealerEmail = "dealer@dravnel.test";

class ModelServiceTest : public ModelFixture
{
protected:
    void SetUp() override
    {
        // The base fixture goes first because the service's options are built from m_home. The
        // endpoint is set last, from the URL of the service once it runs.
        ModelFixture::SetUp();
        TrustTestAuthority();
        std::string error;
        ASSERT_TRUE(m_service.Start(StandInOptions(m_home), error)) << error;
        m_installation.SetEndpoint(wxString::FromUTF8(m_service.Url()));
    }
    void TearDown() override
    {
        // The service stops before the base fixture takes down what the service was started on.
        m_service.Stop();
        ModelFixture::TearDown();
    }

    /// The dealer's account as a first start finds it: credentials, no session token yet.
    void StoreDealer(const wxString& token = wxString())
    {
        Core::AccountData account;
        account.email = DealerEmail;
        // The characters & = + # % have a meaning of their own in a URL or form body, so a
        // credential sent unescaped would reach the service changed.
        account.firstCredential = "key&two=2+#%";
        account.secondCredential = "key one";
        account.token = token;
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(m_accounts.Save(account));
    }

    wxString StoredToken()
    {
        // Loads the account afresh instead of asking the model, so a test sees what was really
        // saved.
        Core::AccountData account;
        EXPECT_TRUE(m_accounts.Load(account));
        return account.token;
    }

    /// The commands the service answered, in order.
    std::vector<std::string> Commands() const
    {
        // Keeps each line up to its first space; a line without one is kept whole, as find then
        // gives npos. A log that does not exist gives an empty list, which is how a test sees that
        // nothing was sent.
        std::vector<std::string> commands;
        std::ifstream file(std::string(m_home.File("requests.log").utf8_str()));
        for (std::string line; std::getline(file, line);)
            commands.push_back(line.substr(0, line.find(' ')));
        return commands;
    }

    std::string LastParameter(const std::string& command, const std::string& name) const
    {
        // Later requests overwrite earlier ones, so the last match wins. The result is empty both
        // when the command never came and when its last request lacked the parameter.
        std::string value;
        for (const auto& request : m_service.Received())
            if (request.command == command)
                value = request.parameters.get(name, "");
        return value;
    }

    static Core::ArrayUserMessage Messages(const std::vector<wxString>& heads)
    {
        Core::ArrayUserMessage messages;
        for (const wxString& head : heads)
            messages.push_back(std::make_unique<Core::UserMessage>(0, head, "text of " + head, ""));
        return messages;
    }

    ContentService::ContentService m_service;
};

TEST_F(ModelServiceTest, ErrorTextIsReadOnce)
{
    // Reading the error also clears it, so a second reader gets an empty text.
    Model().SetLastError("Can't connect to database!");
    EXPECT_EQ("Can't connect to database!", Model().GetErrorInfo());
    EXPECT_EQ("", Model().GetErrorInfo());
}

TEST_F(ModelServiceTest, WaitingMessagesOpenOneDialogAfterAnother)
{
    // With nothing waiting, no notice may open.
    Model().ShowUserMessages();
    EXPECT_TRUE(m_host.informations.empty());

    Core::ArrayUserMessage messages = Messages({"first", "second", "third"});
    Model().CopyUserMessages(messages);
    EXPECT_TRUE(messages.empty());
    std::vector<bool> shownWhileOpen;
    // Runs while a notice is open and samples the model's flag, giving one entry per notice.
    // Together with mostOpen being 1, it shows that the three notices follow each other and never
    // overlap.
    m_host.whileInformation = [&] { shownWhileOpen.push_back(Model().IsInfoDialogShown()); };
    Model().ShowUserMessages();
    EXPECT_EQ((std::vector<wxString>{"first", "second", "third"}), m_host.informations);
    EXPECT_EQ(1, m_host.mostOpen);
    EXPECT_EQ((std::vector<bool>{true, true, true}), shownWhileOpen);
    EXPECT_EQ(0u, Model().GetUserMessagesCount());
    EXPECT_FALSE(Model().IsInfoDialogShown());

    // The queue was emptied by the first round, so the count stays at 3 instead of growing to 6.
    Model().ShowUserMessages();
    EXPECT_EQ(3u, m_host.informations.size());
}

TEST_F(ModelServiceTest, VersionNoticeIsShownAndEndsTheCheck)
{
    {
        // The service may read its data on another thread while answering, so the version is
        // changed under its lock. The guard's scope ends before the check, which would otherwise
        // wait for an answer that needs the same lock.
        std::lock_guard<std::mutex> guard(m_service.Data().lock);
        m_service.Data().version = "99.0";
    }
    // The dock icon's hide command ends the open notice.
    m_host.whileInformation = [&] { Model().EndInfoDialog(0); };
    Core::DravnelAuthentication client("", "", m_installation.GetEndpoint(), DealerEmail);
    EXPECT_FALSE(Model().CheckVersion(client));
    EXPECT_EQ(Core::ModelApp::LOAD_VERSION_OUTDATED, Model().GetLoadState());
    EXPECT_TRUE(Model().IsProgramVersionOutdated());
    EXPECT_EQ((std::vector<wxString>{"New version"}), m_host.informations);
    EXPECT_EQ((std::vector<int>{0}), m_host.endResults);
    // Without an open notice the call must not reach the host: endResults keeps its single entry.
    Model().EndInfoDialog(0);
    EXPECT_EQ(1u, m_host.endResults.size()) << "no dialog is open any more";
}

TEST_F(ModelServiceTest, UnreachableServiceMeansNoInternet)
{
    // A failed version request is told apart from an outdated version: the load state differs and
    // no notice opens.
    m_service.SetFault("getVersion", Fault::Failed);
    Core::DravnelAuthentication client("", "", m_installation.GetEndpoint(), DealerEmail);
    EXPECT_FALSE(Model().CheckVersion(client));
    EXPECT_TRUE(Model().IsInetNotFound());
    EXPECT_TRUE(m_host.informations.empty());
}

TEST_F(ModelServiceTest, DailyUpdateWithoutCredentialsSendsNothing)
{
    // No account was stored, so both calls give up before a request is made and the log stays
    // empty.
    EXPECT_FALSE(Model().UpdateInfo());
    EXPECT_FALSE(Model().SendMail("subject", "title", "text"));
    EXPECT_TRUE(Commands().empty());
}

TEST_F(ModelServiceTest, DailyUpdateWhoseLoginFailsStillShowsTheMessages)
{
    StoreDealer();
    Core::ArrayUserMessage waiting = Messages({"waiting"});
    Model().CopyUserMessages(waiting);
    // A denied login ends the exchange after one request: no confirmation, no logout, and the
    // stored token stays empty. The update still counts as done, and the message queued beforehand
    // is shown.
    m_service.SetFault("login", Fault::Denied);
    EXPECT_TRUE(Model().UpdateInfo());
    EXPECT_EQ((std::vector<wxString>{"waiting"}), m_host.informations);
    EXPECT_EQ((std::vector<std::string>{"login"}), Commands());
    EXPECT_EQ("", StoredToken());
}

TEST_F(ModelServiceTest, DailyUpdateStoresTheConfirmedTokenAndNeverWritesIt)
{
    StoreDealer();
    LogCapture log;
    ASSERT_TRUE(Model().UpdateInfo());
    // The order matters: the token from the login is confirmed before the session is closed.
    EXPECT_EQ((std::vector<std::string>{"login", "isDedozizirReceived", "logout"}), Commands());
    EXPECT_EQ((std::vector<wxString>{"Notice"}), m_host.informations);
    const wxString token = StoredToken();
    // An empty token would be found in every text, so the searches below would mean nothing.
    ASSERT_FALSE(token.empty());
    // The user code joins token and client ID with a colon: a token T gives T:C-42.
    EXPECT_EQ(token + ":C-42", Model().GetUserCode());
    EXPECT_EQ(DealerEmail, Model().GetEmail());

    const wxString settingsFile = m_home.File("dravnel.config");
    ASSERT_TRUE(Configuration::SettingsFile::Save(settingsFile));
    EXPECT_EQ(std::string::npos, ReadBytes(settingsFile).find(std::string(token.utf8_str())));
    for (const LogLine& line : log.Lines())
    {
        EXPECT_FALSE(line.text.Contains(token)) << line.text;
        EXPECT_FALSE(line.text.Contains(Model().GetUserCode())) << line.text;
    }
}

TEST_F(ModelServiceTest, UnconfirmedTokenPutsThePreviousOneBack)
{
    StoreDealer();
    ASSERT_TRUE(Model().UpdateInfo());
    // With T1 confirmed here, the denied confirmation below must leave T1 stored, and the update
    // after it must end with a token other than T1.
    const wxString confirmed = StoredToken();
    ASSERT_FALSE(confirmed.empty());

    m_service.SetFault("isDedozizirReceived", Fault::Denied);
    EXPECT_TRUE(Model().UpdateInfo());
    EXPECT_EQ(confirmed, StoredToken());

    // The service still knows the token put back: the next login goes through.
    m_service.SetFault("isDedozizirReceived", Fault::None);
    EXPECT_TRUE(Model().UpdateInfo());
    EXPECT_NE(confirmed, StoredToken());
    EXPECT_EQ("logout", Commands().back());
}

TEST_F(ModelServiceTest, MailRatesAndTemplatesGoThroughTheService)
{
    StoreDealer();
    ASSERT_TRUE(Model().UpdateInfo());
    EXPECT_TRUE(Model().SendMail("subject", "title", "text"));
    wxArrayString mails;
    // One mail sent leaves one file in the service's mails folder.
    EXPECT_EQ(1u, wxDir::GetAllFiles(m_home.File("mails"), &mails));
    EXPECT_EQ("C-42", LastParameter("sendMail", "clientID"));

    wxString subject, body;
    EXPECT_TRUE(Model().GetMailTemplates(subject, body));
    // The placeholder comes back as it is; fetching the template does not fill it in.
    EXPECT_EQ("New offers: {subject}", subject);
    EXPECT_TRUE(Model().GetRates("ecb"));

    // Set only after the successful mail, so the same call now shows that the service's refusal
    // reaches the caller.
    m_service.SetFault("sendMail", Fault::Denied);
    EXPECT_FALSE(Model().SendMail("subject", "title", "text"));
}

} // namespace

} // namespace Dravnel::Test
