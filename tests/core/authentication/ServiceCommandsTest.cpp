/*
 * Checks the client's other service commands, from the proxy list and version check to exchange
 * rates and relayed mail, by comparing what reaches the service with what the client makes of the
 * answer. Tests steer the service in two ways: they set a fault for a command, or change its data
 * under its lock between two calls. Results arrive partly in arguments and partly in shared
 * objects such as Metrics and ExchangeRateInfo. The last test carries the version check through to
 * a downloaded, unpacked and started program.
 */
#include "ServiceFixture.h"
#include "TestHttpServer.h"
#include "UpdatePackage.h"
#include "configuration/FieldInfo.h"
#include "configuration/Settings.h"
#include "core/authentication/UserMessage.h"
#include "data/ExchangeRateInfo.h"
#include "data/Proxies.h"
#include "data/ProxyData.h"
#include "data/StandardPaths.h"
#include "data/metrics/Metrics.h"
#include "wxpoco/RequestDeadline.h"
#include "wxpoco/SmtpMailer.h"
#include "wxpoco/wxUpdater.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <thread>
#include <unistd.h>
#include <wx/filename.h>

using namespace Dravnel;
using namespace Dravnel::Test;
using ContentService::Fault;

namespace
{

/// Deletes the proxies of a list that a test owns.
struct OwnedProxies
{
    Core::Proxies list;
    ~OwnedProxies()
    {
        for (size_t i = 0; i < list.GetCount(); ++i)
            delete list[i];
    }
};

// Polls the condition up to 500 times with 10 ms between tries, about five seconds in all. It
// returns at the first success, so a quick result costs no waiting, and a false result is left to
// the caller's assertion.
bool WaitFor(const std::function<bool()>& condition)
{
    for (int i = 0; i < 500; ++i)
    {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

} // namespace

class ServiceCommandsTest : public ServiceFixture
{
};

TEST_F(ServiceCommandsTest, ProxyListFillsTheListOnlyOnAGoodAnswer)
{
    // No login comes first: this command is answered for a client that has no session.
    auto client = Dealer();
    OwnedProxies proxies;
    ASSERT_TRUE(client->FillWebProxies("AC", &proxies.list));
    EXPECT_EQ("AC", LastParameters("getWebProxies").get("countries"));
    ASSERT_EQ(2u, proxies.list.GetCount());
    EXPECT_EQ("10.0.0.1", proxies.list[0]->GetHost());
    EXPECT_EQ(3128, proxies.list[0]->GetPort());
    EXPECT_EQ("user", proxies.list[0]->GetLogin());
    EXPECT_EQ("secret", proxies.list[0]->GetPassword());
    EXPECT_EQ(8080, proxies.list[1]->GetPort());

    // The same list is used again, so a count that stays at 2 shows that a failed call neither
    // empties it nor adds to it.
    for (const Fault fault : {Fault::Denied, Fault::Failed})
    {
        m_service.SetFault("getWebProxies", fault);
        EXPECT_FALSE(client->FillWebProxies("AC", &proxies.list));
        EXPECT_EQ(2u, proxies.list.GetCount());
    }
}

TEST_F(ServiceCommandsTest, VersionCheckStillVerifiesTheServiceAfterAFailedMail)
{
    // Connecting the mailer once replaced the process-wide TLS settings, whatever came of it.
    SmtpMailer mailer("monitor@dravnel.test", "buyer@dravnel.test", "127.0.0.1", FreeLoopbackPort(), "user", "pass");
    // Has to fail for the test to mean anything: the address is a free port of this machine.
    EXPECT_FALSE(mailer.Connect());
    auto client = Dealer();
    std::unique_ptr<Core::UserMessage> message;
    // Succeeds only if the client still accepts the service's certificate, which rests on the
    // authority trusted in SetUp.
    EXPECT_TRUE(client->GetLastProgVersion(&message));
}

TEST_F(ServiceCommandsTest, RequestTimeoutComesFromTheSettings)
{
    Configuration::FieldInfo* field = Configuration::Settings::GetInstance()->GetField("Core", "RequestTimeout");
    // Asserted before the pointer is used; a missing field would otherwise crash the test.
    ASSERT_NE(nullptr, field);
    EXPECT_EQ(30, field->GetValue().GetLong());
    // Writes through the reference into the settings. The time-out in force changes only when
    // ApplyRequestTimeout reads the field.
    field->GetValue() = 7L;
    Core::Authentication::ApplyRequestTimeout();
    EXPECT_EQ(7, RequestDeadline::GetDefaultTimeout().totalSeconds());
    LogCapture log;
    // Zero is no usable time-out: the default takes its place and the rejected value is logged.
    field->GetValue() = 0L;
    Core::Authentication::ApplyRequestTimeout();
    EXPECT_EQ(RequestDeadline::DefaultTimeoutSeconds, RequestDeadline::GetDefaultTimeout().totalSeconds());
    EXPECT_TRUE(log.Contains("The request time-out '0'"));
    // Puts back only the stored value; the time-out in force is already the default from the zero
    // case.
    field->GetValue() = 30L;
}

TEST_F(ServiceCommandsTest, VersionCheckBringsVectorCounterSwitchAndNewerVersion)
{
    auto client = Dealer();
    // Switched off first, so the check below shows that the service's answer switched it on.
    Metrics::GetInstance()->SetEnabled(false);
    std::unique_ptr<Core::UserMessage> message;
    ASSERT_TRUE(client->GetLastProgVersion(&message));
    EXPECT_EQ(nullptr, message) << "the program is current";
    EXPECT_EQ(16u, client->GetVector().size());
    EXPECT_TRUE(Metrics::GetInstance()->IsEnabled());
    EXPECT_TRUE(client->GetUpdateDigest().empty());
    const auto request = LastParameters("getVersion");
    EXPECT_EQ("1.1.4b", request.get("clientVer"));
    EXPECT_EQ("3", request.get("langID"));

    {
        // The service reads these data while it answers, so they change only under its lock. The
        // block ends before the next call, which frees the lock for that answer.
        std::lock_guard<std::mutex> guard(m_service.Data().lock);
        m_service.Data().wantsUsageReport = false;
        m_service.Data().version = "1.2.0";
        m_service.Data().package = "package bytes";
    }
    ASSERT_TRUE(client->GetLastProgVersion(&message));
    // Moves the message out, which leaves the variable empty for the failing call at the end.
    std::unique_ptr<Core::UserMessage> newer = std::move(message);
    ASSERT_NE(nullptr, newer);
    EXPECT_EQ("New version", newer->GetHeader());
    // The announced digest is that of the package itself, which the updater later compares with
    // its download.
    EXPECT_EQ(Sha256("package bytes"), client->GetUpdateDigest());
    EXPECT_FALSE(Metrics::GetInstance()->IsEnabled());
    EXPECT_EQ(32u, client->GetVector().size()) << "each answer's vector bytes are appended";

    m_service.SetFault("getVersion", Fault::Failed);
    EXPECT_FALSE(client->GetLastProgVersion(&message));
}

TEST_F(ServiceCommandsTest, ExchangeRatesAndTheirCrossRate)
{
    auto client = Dealer();
    ASSERT_TRUE(client->GetCurrencyRates("ecb"));
    EXPECT_EQ("ecb", LastParameters("getCurrencyRates").get("sourceID"));
    // Points to the shared object, so the same pointer shows the new rates after the next call.
    const Core::ExchangeRateInfo* rates = Core::ExchangeRateInfo::GetInstance();
    // The service gives 0.9 for 801 and 90 for 802, both from 800. The rest is derived: the
    // inverses 1/0.9 and 1/90, and the cross rate 90 / 0.9 = 100 with its inverse 0.01.
    EXPECT_DOUBLE_EQ(0.9, rates->GetRate(800, 801));
    EXPECT_DOUBLE_EQ(1 / 0.9, rates->GetRate(801, 800));
    EXPECT_DOUBLE_EQ(90, rates->GetRate(800, 802));
    EXPECT_DOUBLE_EQ(1 / 90.0, rates->GetRate(802, 800));
    EXPECT_DOUBLE_EQ(100, rates->GetRate(801, 802));
    EXPECT_DOUBLE_EQ(0.01, rates->GetRate(802, 801));

    // A zero rate has no inverse and no cross rate; records the table cannot hold are skipped.
    {
        std::lock_guard<std::mutex> guard(m_service.Data().lock);
        // The zero is stored for 800 to 801, but the inverse 1/0.9 and the cross rate 100 keep
        // their earlier values instead of being divided by zero. "802;80" is taken, and the last
        // three records are skipped.
        m_service.Data().rates = {"801;0", "802;80", "899;5", "802", "802;x"};
    }
    LogCapture log;
    ASSERT_TRUE(client->GetCurrencyRates("ecb"));
    EXPECT_DOUBLE_EQ(0, rates->GetRate(800, 801));
    EXPECT_DOUBLE_EQ(1 / 0.9, rates->GetRate(801, 800));
    EXPECT_DOUBLE_EQ(80, rates->GetRate(800, 802));
    EXPECT_DOUBLE_EQ(100, rates->GetRate(801, 802));
    // One warning for each skipped record: an unknown code, a missing rate and a rate that is no
    // number. None of them counts as an error, and the call still succeeds.
    EXPECT_EQ(3u, log.Texts(wxLOG_Warning).size());
    EXPECT_TRUE(log.Texts().empty());

    EXPECT_FALSE(client->GetCurrencyRates("unknown"));
    // A refused source leaves the rates of the last good answer in place.
    EXPECT_DOUBLE_EQ(80, rates->GetRate(800, 802));
}

TEST_F(ServiceCommandsTest, MailTemplateArrivesWhole)
{
    auto client = Dealer();
    wxString subject, body;
    ASSERT_TRUE(client->GetTemplates(subject, body));
    // The placeholder in braces comes back unfilled; replacing it is not part of this call.
    EXPECT_EQ("New offers: {subject}", subject);
    // The literal is split after \x9f because a hex escape takes in every hex digit that follows,
    // and the next letter, "e", is one.
    EXPECT_EQ(wxString::FromUTF8("<html><body><h1>{title}</h1><p>{text}</p><p>Gr\xc3\xbc\xc3\x9f"
                                 "e</p></body></html>"),
              body);
    m_service.SetFault("getMailTemplate", Fault::Denied);
    EXPECT_FALSE(client->GetTemplates(subject, body));
}

TEST_F(ServiceCommandsTest, RelayedMailKeepsEveryFieldWhole)
{
    auto client = SignedInDealer();
    // Holds the characters with a meaning in form data, so a field that is not encoded would be
    // cut short or altered.
    const wxString subject = "Audi & BMW = 2 + offers #1 100%";
    const wxString title = wxString::FromUTF8("Neue Angebote f\xc3\xbcr Sie");
    // Text whose Base64 form holds "+" and "/".
    wxString text = "<p>";
    // Runs through the codes 33 to 122 in scattered order: i = 0 gives 33, i = 1 gives 70, i = 3
    // gives 33 + 21 = 54. As 37 and 90 share no factor, the first 90 steps meet every code once.
    for (int i = 0; i < 200; ++i)
        text += wxString::Format("%c", static_cast<char>(33 + (i * 37) % 90));
    text += "</p>";
    ASSERT_EQ(1, client->SendMail(subject, title, text));

    // The service stores each accepted mail as a file in its home directory; this is the first of
    // a fresh one.
    const std::string mail = ReadBytes(m_home.File("mails/mail-1.txt"));
    EXPECT_EQ("To: dealer@dravnel.test\nSubject: " + std::string(subject.utf8_str()) +
                  "\nTitle: " + std::string(title.utf8_str()) + "\n\n" + std::string(text.utf8_str()),
              mail);
    const auto request = LastParameters("sendMail");
    EXPECT_EQ("C-42", request.get("clientID"));
    EXPECT_EQ("dealer@dravnel.test", request.get("email"));
    EXPECT_EQ(std::string(client->GetBeyondSessionKey().utf8_str()), request.get("dedozizir"));
}

TEST_F(ServiceCommandsTest, RelayedMailResults)
{
    struct Case
    {
        const char* name;
        Fault fault;
        bool badToken;
        int result;
        std::vector<wxString> errors;
    };
    // The client turns the service's refusals into negative numbers. An answer it does not know
    // gives 0 and no log line, which differs from both success (1) and a refusal.
    const std::vector<Case> cases = {
        {"denied", Fault::None, true, -7, {"Can't send mail - access denied"}},
        {"invalid data", Fault::ErrorData, false, -6, {"Can't send mail - invalid data"}},
        {"unknown answer", Fault::Busy, false, 0, {}},
    };
    auto client = SignedInDealer();
    const wxString token = client->GetBeyondSessionKey();
    for (const Case& c : cases)
    {
        // Set in every round, so the case after the bad token works with the valid one again.
        client->SetBeyondSessionKey(c.badToken ? wxString("0123456789abcdef0123") : token);
        m_service.SetFault("sendMail", c.fault);
        // Brings out lines still waiting from earlier calls before the capture starts, so they are
        // not counted for this case.
        wxLog::FlushActive();
        LogCapture log;
        EXPECT_EQ(c.result, client->SendMail("s", "t", "x")) << c.name;
        EXPECT_EQ(c.errors, log.Texts()) << c.name;
    }
    m_service.SetFault("sendMail", Fault::Failed);
    LogCapture log;
    EXPECT_EQ(-10, client->SendMail("s", "t", "x"));
    const std::vector<wxString> errors = log.Texts();
    // Searched for instead of compared as a whole list, because the request layer logs its own
    // lines for the failed tries as well.
    EXPECT_NE(errors.end(), std::find(errors.begin(), errors.end(), "Can't send mail - problem with connection"));
    // No mail folder came into being, so none of the four requests was taken as a mail.
    EXPECT_FALSE(wxFileName::DirExists(m_home.File("mails")));
}

TEST_F(ServiceCommandsTest, UpdatePackageOfTheVersionCheckIsUnpackedAndStarted)
{
    // The package holds a real program under the name "Updater", which the updater will start, and
    // a text file that shows the unpacking worked.
    const std::string package = MakeZip({{"Updater", ReadBytes(DRAVNEL_UPDATER_PROGRAM)}, {"notes.txt", "1.2.0"}});
    {
        std::lock_guard<std::mutex> guard(m_service.Data().lock);
        m_service.Data().version = "1.2.0";
        m_service.Data().package = package;
    }
    auto client = Dealer();
    std::unique_ptr<Core::UserMessage> message;
    ASSERT_TRUE(client->GetLastProgVersion(&message));
    std::unique_ptr<Core::UserMessage> newer = std::move(message);
    ASSERT_NE(nullptr, newer);

    const wxString url = wxString::Format("https://127.0.0.1:%u/mac_update.zip", m_service.Port());
    delete Core::StandardPaths::GetInstance();
    wxUpdater updater;
    // A digest other than the announced one refuses the package.
    EXPECT_FALSE(updater.DoIt(url, Sha256("other"), nullptr));
    // The refused package leaves no folder behind, so the same updater object can make the second
    // attempt.
    EXPECT_FALSE(wxFileName::DirExists(updater.GetUpdateFolder()));

    ASSERT_TRUE(updater.DoIt(url, client->GetUpdateDigest(), nullptr));
    const wxString folder = updater.GetUpdateFolder();
    EXPECT_EQ("1.2.0", ReadBytes(folder + "/notes.txt"));
    const wxString record = folder + "/Updater.args";
    // Another process writes this record, so it may exist before it is complete. Waiting for
    // "-exe=" as well avoids reading half of it.
    ASSERT_TRUE(WaitFor(
        [&] { return wxFileName::FileExists(record) && ReadBytes(record).find("-exe=") != std::string::npos; }));
    const std::string args = ReadBytes(record);
    // The closing line break makes the number match as a whole: 12 would otherwise also be found
    // in 123.
    EXPECT_NE(std::string::npos, args.find("-pid=" + std::to_string(::getpid()) + "\n"));
    // The first line of the record is the started program's own process number, needed to stop it.
    const pid_t program = static_cast<pid_t>(std::stol(args.substr(0, args.find('\n'))));
    ASSERT_EQ(0, ::kill(program, SIGTERM));
    // The folder is removed only after the program has ended, since the program was started from
    // it.
    EXPECT_TRUE(WaitFor([&] { return !updater.IsRunning(); }));
    EXPECT_TRUE(updater.RemoveFolder());
}
