/*
 * Runs the client's login, token confirmation and logout against a local content service and
 * checks what each step leaves behind. A test takes a client from the fixture, calls it, then
 * compares the client's state, the requests the service recorded and the captured log lines.
 * Account data also land in process-wide objects such as UserConfig and ExchangeRateInfo, which
 * the fixture drops after every test. Faults are set per command and stay until they are set back,
 * so loops that need the command to work again reset it.
 */
#include "ServiceFixture.h"
#include "configuration/FieldInfo.h"
#include "configuration/Settings.h"
#include "configuration/UserConfig.h"
#include "core/authentication/UserMessage.h"
#include "data/ExchangeRateInfo.h"
#include "data/StandardPaths.h"
#include "data/metrics/Metrics.h"
#include "data/metrics/MetricsHendler.h"

#include <algorithm>
#include <wx/filefn.h>

using namespace Dravnel;
using namespace Dravnel::Test;
using ContentService::Fault;

namespace
{

// This vector and ServiceCacheKey belong together: a login made with the vector set is expected to
// yield exactly that key.
const std::vector<unsigned char> ServiceVector = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07,
                                                  0x08, 0x09, 0x0a, 0x0b, 0x0c, 0x0d, 0x0e, 0x0f};
const std::vector<unsigned char> ServiceCacheKey = {0xf0, 0xe1, 0xd2, 0xc3, 0xb4, 0xa5, 0x96, 0x87,
                                                    0x78, 0x69, 0x5a, 0x4b, 0x3c, 0x2d, 0x1e, 0x0f};

// Asked anew at each call instead of kept in a constant, because the StandardPaths object is
// deleted after every test and the home directory changes with it.
wxString LocationPicture() { return Core::StandardPaths::GetInstance()->GetUserDataDir() + "/rc/img/location.png"; }

} // namespace

class SessionTest : public ServiceFixture
{
};

TEST_F(SessionTest, LoginConfirmationAndLogoutRunInOrderAndFillTheAccount)
{
    auto client = Dealer();
    // Set before the login, because the login answer brings the wrapped cache key that is compared
    // below.
    client->SetVector(ServiceVector);
    // Starts at a value the account does not have, so the 7 checked below can only come from the
    // login.
    int adv = -1;
    ASSERT_TRUE(client->AuthenticateAdvert(&adv, false));
    // Copied before the logout, so the later comparisons do not depend on what CloseSession does
    // to the client's own key.
    const wxString token = client->GetBeyondSessionKey();
    ASSERT_TRUE(client->ConfirmBeyondSessionKey());
    ASSERT_TRUE(client->CloseSession());
    // Comparing the whole log shows that exactly these three requests were made, with none
    // repeated or added. The extra parentheses keep the macro from splitting the braced list at
    // its commas.
    EXPECT_EQ((std::vector<std::string>{"login SUCCESS_TRANSACTION", "isDedozizirReceived DEDOZIZIR_REMEMBERED",
                                        "logout SUCCESS_TRANSACTION"}),
              RequestLog());

    // Credentials holding form delimiters arrive whole; the language is the host's.
    const auto login = LastParameters("login");
    // The numbering runs against the argument order: the first credential given to the client
    // travels as k1uch2, the second as k1uch1.
    EXPECT_EQ("key&two=2+#%", login.get("k1uch2"));
    EXPECT_EQ("key one", login.get("k1uch1"));
    EXPECT_EQ("3", login.get("langID"));
    // A client without an earlier token leaves the parameter out altogether; has() tells that
    // apart from an empty value.
    EXPECT_FALSE(login.has("dedozizir"));
    EXPECT_EQ(token, wxString(LastParameters("logout").get("dedozizir")));

    EXPECT_EQ(7, adv);
    EXPECT_EQ(42, client->GetUserId());
    EXPECT_EQ("C-42", client->GetClientId());
    EXPECT_EQ("C-42", m_host.clientId);
    EXPECT_EQ(token, m_host.token);
    // The token changes with every login, so only a minimum length can be checked here.
    EXPECT_GE(token.length(), 32u);
    EXPECT_TRUE(client->IsDataCached());
    EXPECT_EQ(ServiceCacheKey, client->GetCacheKey());

    // The login fills this shared object as a side effect; the client itself is not asked for
    // these values.
    Configuration::UserConfig* profile = Configuration::UserConfig::GetInstance();
    EXPECT_EQ(2, profile->GetCompanyType());
    EXPECT_EQ("Anna Dealer", profile->GetName());
    EXPECT_EQ("A & B Cars", profile->GetCompanyName());
    EXPECT_EQ("anna@dravnel.test", profile->GetEmail());
    // The bytes c3 b6 are the UTF-8 form of one letter. FromUTF8 makes the expected text
    // independent of the locale the test runs in.
    EXPECT_EQ(wxString::FromUTF8("K\xc3\xb6ln"), profile->GetCity());
    EXPECT_EQ("+49 221 0000", profile->GetPhone());

    // The count is asserted first because a failed ASSERT leaves the test before element 0 is read
    // from an empty list.
    ASSERT_EQ(1u, client->GetUserMessages().size());
    const std::unique_ptr<Core::UserMessage>& message = client->GetUserMessages()[0];
    EXPECT_EQ(3, message->GetType());
    EXPECT_EQ("Notice", message->GetHeader());
    EXPECT_EQ("Maintenance tonight", message->GetMessage());

    const auto& sources = Core::ExchangeRateInfo::GetInstance()->GetSources();
    ASSERT_EQ(3u, sources.GetCount());
    EXPECT_EQ("ecb", sources[0]->GetId());
    EXPECT_EQ("European Central Bank", sources[0]->GetLabel());
    EXPECT_EQ("https://127.0.0.1/rates/ecb", sources[0]->GetUrl());
    EXPECT_EQ("cbr", sources[1]->GetId());
}

TEST_F(SessionTest, TokenRotatesAndTheNextLoginSendsThePreviousOne)
{
    auto first = Dealer();
    ASSERT_TRUE(first->AuthenticateAdvert(nullptr, false));
    const wxString confirmed = first->GetBeyondSessionKey();
    ASSERT_TRUE(first->ConfirmBeyondSessionKey());

    // A new client plays the next program start: it knows nothing but the token handed to it.
    auto second = Dealer();
    second->SetBeyondSessionKey(confirmed);
    ASSERT_TRUE(second->AuthenticateAdvert(nullptr, false));
    // The request carries the old token while the client already holds the new one from the
    // answer, hence the opposite check on the next line.
    EXPECT_EQ(confirmed, wxString(LastParameters("login").get("dedozizir")));
    EXPECT_NE(confirmed, second->GetBeyondSessionKey());

    // The confirmation failed: the caller goes back to the confirmed token, which the
    // service still knows; a token it never handed out is refused.
    auto third = Dealer();
    third->SetBeyondSessionKey(confirmed);
    EXPECT_TRUE(third->AuthenticateAdvert(nullptr, false));
    auto stranger = Dealer();
    // Has the 32 characters that the first test demands of a real token, so its length alone does
    // not set it apart.
    stranger->SetBeyondSessionKey("00112233445566778899aabbccddeeff");
    EXPECT_FALSE(stranger->AuthenticateAdvert(nullptr, false));
}

TEST_F(SessionTest, ForcedServiceAnswersGiveTheFlagsAndLogLines)
{
    // One forced answer with the outcome of both steps. confirmOk is read only when loginOk is
    // true, since without a login there is nothing to confirm.
    struct Case
    {
        std::string command;
        Fault fault;
        bool loginOk;
        bool confirmOk;
        std::vector<wxString> errors;
    };
    // Holds the service's current address, as the port is chosen anew for each test; the closing
    // line break is part of the logged text.
    const wxString unreachable = "Can't get data from server - " + wxString::FromUTF8(m_service.Url()) + "\n";
    const wxString status = "Got not expect status: 500";
    // A denied request fails without a log line. A failed one is tried twice, and each try logs
    // its status and the unreachable address, which makes four lines; the confirmation adds a
    // fifth of its own.
    const Case cases[] = {
        {"login", Fault::Busy, false, false, {}},
        {"login", Fault::Denied, false, false, {}},
        {"login", Fault::ErrorData, false, false, {}},
        {"login", Fault::Failed, false, false, {status, unreachable, status, unreachable}},
        {"isDedozizirReceived", Fault::Denied, true, false, {}},
        {"isDedozizirReceived", Fault::Busy, true, false, {"Dedozizir-comfirmation error.\n"}},
        {"isDedozizirReceived", Fault::ErrorData, true, false, {"Dedozizir-comfirmation error.\n"}},
        {"isDedozizirReceived",
         Fault::Failed,
         true,
         false,
         {status, unreachable, status, unreachable, "Can't download karandash-comfirmation page\n"}},
    };
    for (const Case& c : cases)
    {
        // The fault hits only the named command, so in the confirmation cases the login before it
        // still succeeds.
        m_service.SetFault(c.command, c.fault);
        auto client = Dealer();
        // Created inside the loop, so each case compares only its own lines.
        LogCapture log;
        EXPECT_EQ(c.loginOk, client->AuthenticateAdvert(nullptr, false)) << c.command;
        if (c.loginOk)
        {
            EXPECT_EQ(c.confirmOk, client->ConfirmBeyondSessionKey()) << c.command;
        }
        // Lines of the request's worker reach the log after the waiting caller's: compare
        // them without their order.
        std::vector<wxString> errors = log.Texts();
        // Copied because the case is const and sorting needs a list it can change.
        std::vector<wxString> expected = c.errors;
        std::sort(errors.begin(), errors.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(expected, errors) << c.command << " " << static_cast<int>(c.fault);
        // Without this the fault on "login" would still be in force when the confirmation cases
        // need a good login.
        m_service.SetFault(c.command, Fault::None);
    }
}

TEST_F(SessionTest, LogoutReportsFailuresByItsResultAlone)
{
    // Each fault gets a freshly logged-in client, so a refused logout cannot come from a session
    // that an earlier round ended.
    for (Fault fault : {Fault::Denied, Fault::Busy, Fault::Failed})
    {
        auto client = Dealer();
        ASSERT_TRUE(client->AuthenticateAdvert(nullptr, false));
        m_service.SetFault("logout", fault);
        LogCapture log;
        EXPECT_FALSE(client->CloseSession());
        const size_t expectedLines = fault == Fault::Failed ? 4 : 0; // the two tries' status and failure
        EXPECT_EQ(expectedLines, log.Texts().size());
        // The logout after the loop has to succeed, which a fault left in place would prevent.
        m_service.SetFault("logout", Fault::None);
    }
    // A session already closed is refused.
    auto client = Dealer();
    ASSERT_TRUE(client->AuthenticateAdvert(nullptr, false));
    ASSERT_TRUE(client->CloseSession());
    EXPECT_FALSE(client->CloseSession());
}

TEST_F(SessionTest, MalformedLoginAnswersFailWithoutThrowing)
{
    // The e-mail address picks the account, and with it the kind of broken answer the service
    // gives.
    struct Case
    {
        wxString email;
        std::vector<wxString> errors;
    };
    // The first two answers fail silently, the others name what is wrong. The last one logs two
    // lines: the decoding error first, then the login's own message.
    const Case cases[] = {
        {"no-karandash@dravnel.test", {}},
        {"no-session@dravnel.test", {}},
        {"no-userid@dravnel.test", {"Server does not return userId.\n"}},
        {"no-clientid@dravnel.test", {"Server does not return clientId.\n"}},
        {"short-token@dravnel.test", {"The session token is too short to unwrap the cache key (8 bytes)."}},
        {"bad-cachekey@dravnel.test",
         {"The wrapped key is not Base64 text", "Can't unwrap the cache key of the login answer."}},
    };
    for (const Case& c : cases)
    {
        auto client = Client(c.email, "q2", "q1");
        client->SetVector(ServiceVector);
        LogCapture log;
        EXPECT_FALSE(client->AuthenticateAdvert(nullptr, false)) << c.email;
        // Compared in order, unlike the forced faults above, so the sequence of the two cache key
        // lines counts too.
        EXPECT_EQ(c.errors, log.Texts()) << c.email;
        // A login that fails at any of these points must not leave a partial key behind.
        EXPECT_TRUE(client->GetCacheKey().empty());
    }
}

TEST_F(SessionTest, MalformedServiceAddressFailsTheLoginWithALogLine)
{
    // Built directly because Client() would put in the address of the running service. Port 99999
    // lies above 65535, the highest TCP port, so no connection can be made.
    auto client = std::make_unique<TestClient>("p2", "p1", "https://127.0.0.1:99999/api.aspx", "plain@dravnel.test");
    LogCapture log;
    EXPECT_FALSE(client->AuthenticateAdvert(nullptr, false));
    ASSERT_EQ(1u, log.Texts().size());
    EXPECT_TRUE(log.Texts()[0].StartsWith("Can't open a session for 'https://127.0.0.1:99999/api.aspx"))
        << log.Texts()[0];
}

TEST_F(SessionTest, UsageReportGoesWithTheLoginOnceADayOrWhenForced)
{
    // The counters are shared by the whole process, so the test clears them and switches them on
    // itself.
    Metrics* metrics = Metrics::GetInstance();
    metrics->Clear();
    metrics->SetEnabled(true);
    struct Case
    {
        wxTimeSpan age;
        bool force;
        bool sent;
    };
    // The ages lie on both sides of one day: 23:59 is a minute short and goes only when forced,
    // while 24:00 has reached the limit by the time the login runs.
    const Case cases[] = {
        {wxTimeSpan(23, 59), false, false},
        {wxTimeSpan(23, 59), true, true},
        {wxTimeSpan(24, 0), false, true},
    };
    for (const Case& c : cases)
    {
        metrics->Clear();
        metrics->SetTime(wxDateTime::Now() - c.age);
        metrics->IncNumberOfParsedMessages(9);
        LogCapture log;
        auto client = Client("plain@dravnel.test", "p2", "p1");
        ASSERT_TRUE(client->AuthenticateAdvert(nullptr, c.force));
        const auto login = LastParameters("login");
        // Asserted, because the checks below decode the report and make sense only if it was sent
        // as expected.
        ASSERT_EQ(c.sent, login.has("updateInfo")) << c.age.Format();
        EXPECT_EQ(c.sent, log.Contains("Add metrics to send", wxLOG_Message));
        if (!c.sent)
            continue;
        // The service decodes the report unchanged: every "+" of its Base64 went as "%2B".
        EXPECT_EQ(std::string::npos, m_service.Received().back().uri.find('+'));
        // Decoded into an object of its own, so the shared counters can be checked separately for
        // their reset.
        Metrics received;
        MetricsHendler::FillMetricsBase64(wxString::FromUTF8(login.get("updateInfo")), &received);
        // The 5 is the host's criteriaCount, fetched for the report; the 9 was counted above.
        EXPECT_EQ("5", received.GetValue(Metrics::NumberOfSearchCriterias));
        EXPECT_EQ("9", received.GetValue(Metrics::NumberOfParsedMessages));
        // Sending starts a new period: the counter is back at 0 and the time has moved to now.
        // GetMinutes() gives whole minutes, so a value below 1 means less than 60 seconds ago.
        EXPECT_EQ("0", metrics->GetValue(Metrics::NumberOfParsedMessages));
        EXPECT_LT((wxDateTime::Now() - metrics->GetTime()).GetMinutes(), 1);
    }
}

TEST_F(SessionTest, UsageReportIsNotSentWhileSwitchedOff)
{
    Metrics::GetInstance()->Clear();
    Metrics::GetInstance()->SetEnabled(false);
    auto client = Client("plain@dravnel.test", "p2", "p1");
    // Forced on purpose: only the switch can hold the report back here.
    ASSERT_TRUE(client->AuthenticateAdvert(nullptr, true));
    EXPECT_FALSE(LastParameters("login").has("updateInfo"));
}

TEST_F(SessionTest, LocationPictureIsFetchedOnceAndClearedWithoutALocation)
{
    auto first = Dealer();
    ASSERT_TRUE(first->AuthenticateAdvert(nullptr, false));
    ASSERT_EQ(1u, m_host.pictureUrls.size());
    // The place "50.9413,6.9583;Köln" is percent-encoded in both parameters: "," becomes %2C, ";"
    // becomes %3B and "ö" its two UTF-8 bytes %C3%B6. The "|" between colour and place stays as it
    // is.
    EXPECT_EQ("https://maps.test/maps/api/staticmap?center=50.9413%2C6.9583%3BK%C3%B6ln&scale=1&zoom=14&size=350x205"
              "&maptype=roadmap&sensor=false&markers=color:yellow|50.9413%2C6.9583%3BK%C3%B6ln",
              m_host.pictureUrls[0]);
    Configuration::UserConfig* profile = Configuration::UserConfig::GetInstance();
    // Only the name after the semicolon is kept as the location, without the coordinates.
    EXPECT_EQ(wxString::FromUTF8("K\xc3\xb6ln"), profile->GetLocation());
    EXPECT_TRUE(wxFileExists(LocationPicture()));
    // The link holds no user code: whoever opens it adds that.
    const wxVariant& stored =
        Configuration::Settings::GetInstance()->GetField("Authentication", "Location")->GetValue();
    EXPECT_EQ("https://maker.test/de/benutzerkonto.aspx?cmd=location", stored[0].GetString());

    auto second = Dealer();
    ASSERT_TRUE(second->AuthenticateAdvert(nullptr, false));
    // The count is still 1: the second login meets the same place and does not ask the host for
    // the picture again.
    EXPECT_EQ(1u, m_host.pictureUrls.size());
    EXPECT_EQ(wxString::FromUTF8("K\xc3\xb6ln"), profile->GetLocation());

    // This account has no location, so its login must empty the stored name and delete the picture
    // the dealer's login left.
    auto plain = Client("plain@dravnel.test", "p2", "p1");
    ASSERT_TRUE(plain->AuthenticateAdvert(nullptr, false));
    EXPECT_EQ("", profile->GetLocation());
    EXPECT_FALSE(wxFileExists(LocationPicture()));
}
