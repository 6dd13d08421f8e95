/*
 * Drives the mailer against a real SMTP server in a child process, and against small in-process
 * servers for the faults that one cannot play: an error greeting and complete silence. The child
 * announces its port on standard output and stores commands and received mails as files, which the
 * tests read back to check what crossed the connection. Failures are judged by the return value
 * and the captured log together. The trusted authorities are shared by the whole process, so the
 * fixture sets them anew before each test.
 */
#include "wxpoco/SmtpMailer.h"

#include "ExternalPeer.h"
#include "TestHttpServer.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "wxpoco/ClientTlsContext.h"
#include "wxpoco/wxHTTPClient.h"

#include <Poco/Net/QuotedPrintableDecoder.h>
#include <Poco/Net/ServerSocket.h>
#include <Poco/Net/StreamSocket.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <gtest/gtest.h>
#include <mutex>
#include <sstream>
#include <thread>
#include <wx/filename.h>
#include <wx/utils.h>

namespace
{

using Dravnel::Test::ExternalPeer;
using Dravnel::Test::LogCapture;
using Dravnel::Test::ReadBytes;
using Dravnel::Test::TempDir;
using Dravnel::Test::TestHttpServer;
using Dravnel::Test::TlsFile;

// The same pair is handed to the server as its accepted login and to the mailer as its
// credentials, so the two agree unless a test passes something else.
const char* const User = "digest@dravnel.test";
const char* const Password = "s3cret-pass";

/// Debian's aiosmtpd (tests/wxpoco/smtp_peer.py) on an ephemeral loopback port.
class SmtpPeer
{
public:
    /// `certificate` names the pair under tests/data/tls the server offers with STARTTLS;
    /// empty starts a server that refuses STARTTLS.
    explicit SmtpPeer(const std::string& certificate)
    {
        std::vector<std::string> arguments = {DRAVNEL_SMTP_PEER, "--out", Out(), "--user", User,
                                              "--password",      Password};
        if (!certificate.empty())
            arguments.insert(arguments.end(),
                             {"--cert", TlsFile(certificate + ".pem"), "--key", TlsFile(certificate + ".key")});
        m_peer = std::make_unique<ExternalPeer>(DRAVNEL_PYTHON, arguments);
        std::string line;
        // The first line must look like "PORT 2525", where the number starts at offset 5. With any
        // other output, or none, the port stays 0, which RequireStarted reports as a failed start.
        if (m_peer->ReadLine(line) && line.rfind("PORT ", 0) == 0)
            m_port = static_cast<unsigned short>(std::stoi(line.substr(5)));
    }

    unsigned short Port() const { return m_port; }
    std::string Out() const { return std::string(m_dir.Path().utf8_str()); }
    std::string Commands() const { return ReadBytes(m_dir.File("commands.log")); }
    /// The received message `number` (from 1), waiting briefly for the server to store it.
    bool Message(int number, std::string& eml, std::string& facts) const
    {
        const wxString base = m_dir.File(wxString::Format("message-%d", number));
        // Waits at most about 2 s (100 rounds of 20 ms). The .json file alone is the signal for
        // both files, so the server must have finished the .eml file before the .json file
        // appears.
        for (int attempt = 0; attempt < 100 && !wxFileExists(base + ".json"); ++attempt)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (!wxFileExists(base + ".json"))
            return false;
        eml = ReadBytes(base + ".eml");
        facts = ReadBytes(base + ".json");
        return true;
    }

private:
    // Declared before the peer and therefore destroyed after it: the process that writes into the
    // directory has been ended by then.
    TempDir m_dir;
    std::unique_ptr<ExternalPeer> m_peer;
    unsigned short m_port = 0;
};

class SmtpMailerTest : public testing::Test
{
protected:
    void SetUp() override { Dravnel::Test::TrustTestAuthority(); }

    /// A peer that cannot start fails the test: the mailer must not go untested.
    static void RequireStarted(const SmtpPeer& peer) { ASSERT_NE(0, peer.Port()) << "aiosmtpd did not start"; }

    static SmtpMailer Mailer(const SmtpPeer& peer, const wxString& login)
    {
        return SmtpMailer("monitor@dravnel.test", "buyer@dravnel.test", "127.0.0.1", peer.Port(), login, Password);
    }
};

std::string HeaderValue(const std::string& eml, const std::string& name)
{
    // Requiring a line break before the name keeps "To" from matching inside another header's name
    // or text; a header on the very first line is therefore not found. The match is the name plus
    // 4 characters (CR, LF, colon, space), so for "From" the value starts 8 characters on. For a
    // folded header this returns its first line alone.
    const size_t start = eml.find("\r\n" + name + ": ");
    if (start == std::string::npos)
        return std::string();
    const size_t value = start + name.size() + 4;
    return eml.substr(value, eml.find("\r\n", value) - value);
}

std::string DecodeQuotedPrintable(const std::string& text)
{
    std::istringstream source(text);
    Poco::Net::QuotedPrintableDecoder decoder(source);
    std::string decoded;
    // A NUL as delimiter makes getline read through the line breaks to the end of the text, since
    // the mails here contain no NUL.
    std::getline(decoder, decoded, '\0');
    return decoded;
}

/// A header value with its continuation lines, as it stands in the mail.
std::string FoldedHeaderValue(const std::string& eml, const std::string& name)
{
    const size_t start = eml.find("\r\n" + name + ": ");
    if (start == std::string::npos)
        return std::string();
    const size_t value = start + name.size() + 4;
    // A line break followed by a space or tab continues the value, any other ends it. In "a\r\n
    // b\r\nTo: c" the first break is passed over and the second ends the value, giving "a\r\n b".
    size_t end = eml.find("\r\n", value);
    while (end != std::string::npos && (eml.compare(end, 3, "\r\n ") == 0 || eml.compare(end, 3, "\r\n\t") == 0))
        end = eml.find("\r\n", end + 2);
    return eml.substr(value, end - value);
}

/// The text of a header value of "=?UTF-8?q?...?=" words, as a mail reader shows it.
std::string DecodeWords(const std::string& value)
{
    std::string text;
    size_t at = 0;
    while ((at = value.find("=?UTF-8?q?", at)) != std::string::npos)
    {
        // 10 is the length of "=?UTF-8?q?". The end is searched from there on, so that the last
        // "?" of this prefix and the "=" of an encoded byte such as "=D0" are not taken for the
        // closing "?=".
        const size_t start = at + 10;
        const size_t end = value.find("?=", start);
        std::string word = value.substr(start, end - start);
        // In this encoding an underscore stands for a space: "=?UTF-8?q?a_b?=" gives "a b". A real
        // underscore is written "=5F" and is decoded after this step, so it survives.
        std::replace(word.begin(), word.end(), '_', ' ');
        text += DecodeQuotedPrintable(word);
        // Whatever stands between two words is skipped. That drops the line break and space of a
        // folded header, which are not part of the text.
        at = end + 2;
    }
    return text;
}

TEST_F(SmtpMailerTest, DigestMailArrivesOverTlsWithTheTemplatesFilled)
{
    SmtpPeer peer("server");
    RequireStarted(peer);
    SmtpMailer mailer("monitor@dravnel.test", "buyer@dravnel.test", "127.0.0.1", peer.Port(), User, Password);
    mailer.SetSubjectTemplate("New offers: {subject}");
    // {text} stands here twice on purpose: just the first one is filled, and the expected body at
    // the end of the test still has the second as it was written.
    mailer.SetBodyTemplate("<html><h1>{title}</h1><div>{text}</div><p>{text}</p></html>");
    ASSERT_TRUE(mailer.IsTemplatesInited());

    LogCapture log;
    ASSERT_TRUE(mailer.Connect()) << (log.Texts().empty() ? wxString() : log.Texts()[0]);
    EXPECT_TRUE(mailer.IsConnected());
    // Mixes what the transfer encoding must carry unharmed: letters beyond ASCII, HTML tags,
    // quotes and "=", which is itself the escape character of quoted-printable.
    const wxString text = wxString::FromUTF8("BMW 320d, 2011 – 9 500 € <b>новое</b> = \"x\"");
    ASSERT_TRUE(mailer.SendMail(wxString::FromUTF8("Москва, 3"), wxString::FromUTF8("Поиск 1"), text));
    EXPECT_TRUE(log.Texts().empty());

    std::string eml;
    std::string facts;
    ASSERT_TRUE(peer.Message(1, eml, facts));
    EXPECT_NE(std::string::npos, facts.find("\"tls\": true"));
    EXPECT_NE(std::string::npos, facts.find("\"authenticated\": true"));
    EXPECT_NE(std::string::npos, facts.find("\"rcpt_tos\": [\"buyer@dravnel.test\"]"));
    EXPECT_NE(std::string::npos, facts.find("\"mail_from\": \"monitor@dravnel.test\""));
    // The full list is compared, so its order matters: the login comes after the switch to TLS,
    // and there is a single attempt.
    EXPECT_EQ("STARTTLS\nAUTH LOGIN\n", peer.Commands());

    EXPECT_EQ("monitor@dravnel.test", HeaderValue(eml, "From"));
    EXPECT_EQ("<buyer@dravnel.test>", HeaderValue(eml, "To"));
    // Letters beyond ASCII go out as an RFC 2047 encoded word, readable by any mail program.
    const std::string subject = FoldedHeaderValue(eml, "Subject");
    EXPECT_EQ("New offers: Москва, 3", DecodeWords(subject)) << subject;
    EXPECT_EQ(std::string::npos, subject.find_first_of("\x80\xFF")) << subject;
    // Position 0 means that the value begins with this type; the boundary parameter after it
    // varies and is not compared.
    EXPECT_EQ(0u, HeaderValue(eml, "Content-Type").rfind("multipart/mixed", 0));

    const size_t part = eml.find("Content-Type: text/html; charset=utf-8\r\n");
    ASSERT_NE(std::string::npos, part);
    const size_t headersEnd = eml.find("\r\n\r\n", part);
    const std::string partHeaders = eml.substr(part, headersEnd - part);
    EXPECT_NE(std::string::npos, partHeaders.find("Content-Transfer-Encoding: quoted-printable"));
    EXPECT_NE(std::string::npos, partHeaders.find("Content-Disposition: inline"));
    // The body lies between the blank line, 4 characters long, and the next boundary. The line
    // break before the "--" belongs to the boundary, so it is not counted as part of the body.
    const size_t bodyEnd = eml.find("\r\n--", headersEnd);
    const std::string encoded = eml.substr(headersEnd + 4, bodyEnd - headersEnd - 4);
    EXPECT_EQ(std::string::npos, encoded.find_first_of("\x80\xFF"));
    EXPECT_EQ(std::string("<html><h1>Поиск 1</h1><div>") + std::string(text.utf8_str()) + "</div><p>{text}</p></html>",
              DecodeQuotedPrintable(encoded));
}

TEST_F(SmtpMailerTest, EmptyLoginSkipsAuthentication)
{
    SmtpPeer peer("server");
    RequireStarted(peer);
    SmtpMailer mailer = Mailer(peer, wxString());
    ASSERT_TRUE(mailer.Connect());
    ASSERT_TRUE(mailer.SendMail("plain", "<p>body</p>"));
    std::string eml;
    std::string facts;
    ASSERT_TRUE(peer.Message(1, eml, facts));
    EXPECT_NE(std::string::npos, facts.find("\"authenticated\": false"));
    // Without a login the connection is still encrypted; just the AUTH step is left out.
    EXPECT_EQ("STARTTLS\n", peer.Commands());
}

TEST_F(SmtpMailerTest, ServerRefusingStartTlsReceivesNoCredentials)
{
    // With no certificate the server refuses STARTTLS. Connect must then give up and not fall back
    // to sending the login in clear text.
    SmtpPeer peer("");
    RequireStarted(peer);
    SmtpMailer mailer = Mailer(peer, User);
    LogCapture log;
    EXPECT_FALSE(mailer.Connect());
    EXPECT_FALSE(mailer.IsConnected());
    ASSERT_EQ(1u, log.Texts().size());
    EXPECT_TRUE(log.Texts()[0].StartsWith("Login to SMTP server fail, description:"));
    EXPECT_EQ(std::string::npos, peer.Commands().find("AUTH"));
}

TEST_F(SmtpMailerTest, UntrustedServerCertificateFailsBeforeAuthentication)
{
    SmtpPeer peer("untrusted");
    RequireStarted(peer);
    SmtpMailer mailer = Mailer(peer, User);
    LogCapture log;
    EXPECT_FALSE(mailer.Connect());
    EXPECT_FALSE(mailer.IsConnected());
    ASSERT_EQ(1u, log.Texts().size());
    EXPECT_TRUE(log.Texts()[0].StartsWith("Login to SMTP server fail, description:"));
    EXPECT_TRUE(log.Texts()[0].Lower().Contains("certificate")) << log.Texts()[0];
    // The certificate is checked during the TLS handshake, which comes before the login, so no
    // credentials reach a server that fails the check.
    EXPECT_EQ(std::string::npos, peer.Commands().find("AUTH"));
}

TEST_F(SmtpMailerTest, WrongPasswordFailsWithTheServersAnswerAndNeverLogsThePassword)
{
    SmtpPeer peer("server");
    RequireStarted(peer);
    SmtpMailer mailer("monitor@dravnel.test", "buyer@dravnel.test", "127.0.0.1", peer.Port(), User, "wrong-pass");
    LogCapture log;
    EXPECT_FALSE(mailer.Connect());
    EXPECT_FALSE(mailer.IsConnected());
    ASSERT_EQ(1u, log.Texts().size());
    // 535 is the SMTP reply for rejected credentials. Finding it in the log shows that the
    // server's own answer is passed on, while the password that was tried must not appear.
    EXPECT_TRUE(log.Texts()[0].Contains("535")) << log.Texts()[0];
    EXPECT_FALSE(log.Texts()[0].Contains("wrong-pass"));
}

TEST_F(SmtpMailerTest, GreetingWithAnErrorFailsWithTheServersAnswer)
{
    Poco::Net::ServerSocket listener(Poco::Net::SocketAddress("127.0.0.1", 0));
    std::thread refuser(
        [&listener]
        {
            Poco::Net::StreamSocket connection = listener.acceptConnection();
            const std::string greeting = "554 peer.test no service for you\r\n";
            connection.sendBytes(greeting.data(), static_cast<int>(greeting.size()));
            // Keeps the connection open after the greeting until the client closes it or sends
            // nothing for 2 s. The time-out arrives as an exception and ends the thread as well,
            // so the join below cannot wait forever on a client that has connected.
            char buffer[256];
            connection.setReceiveTimeout(Poco::Timespan(2, 0));
            try
            {
                while (connection.receiveBytes(buffer, sizeof buffer) > 0)
                {
                }
            }
            catch (const Poco::Exception&)
            {
            }
        });
    SmtpMailer mailer("monitor@dravnel.test", "buyer@dravnel.test", "127.0.0.1", listener.address().port(), User,
                      Password);
    LogCapture log;
    EXPECT_FALSE(mailer.Connect());
    EXPECT_FALSE(mailer.IsConnected());
    // Disconnecting after a failed Connect must be harmless and add no log line, as the count
    // below shows. The join comes before the listener is destroyed, because the thread uses it by
    // reference.
    mailer.DisConnect();
    refuser.join();
    ASSERT_EQ(1u, log.Texts().size());
    EXPECT_TRUE(log.Texts()[0].Contains("554 peer.test no service for you")) << log.Texts()[0];
}

TEST_F(SmtpMailerTest, LineBreaksInTheSubjectAddNoHeaderAndBrokenAddressesSendNothing)
{
    SmtpPeer peer("server");
    RequireStarted(peer);
    SmtpMailer mailer = Mailer(peer, User);
    ASSERT_TRUE(mailer.Connect());
    ASSERT_TRUE(mailer.SendMail("Offer\r\nBcc: spy@dravnel.test\nX-Extra: 1", "<p>body</p>"));
    std::string eml;
    std::string facts;
    ASSERT_TRUE(peer.Message(1, eml, facts));
    EXPECT_NE(std::string::npos, facts.find("\"rcpt_tos\": [\"buyer@dravnel.test\"]")) << facts;
    // CR and LF each become a space: "\r\n" after "Offer" leaves two and the single "\n" before
    // "X-Extra" leaves one. The text of the would-be headers remains, but as part of the subject.
    EXPECT_EQ("Offer  Bcc: spy@dravnel.test X-Extra: 1", HeaderValue(eml, "Subject"));
    EXPECT_EQ(std::string::npos, eml.find("\nBcc:")) << eml;
    EXPECT_EQ(std::string::npos, eml.find("\nX-Extra:")) << eml;

    SmtpMailer broken("monitor@dravnel.test\r\nBcc: spy@dravnel.test", "buyer@dravnel.test", "127.0.0.1", peer.Port(),
                      User, Password);
    // A broken sender address does not hinder the connection; it is refused when a mail is to be
    // sent.
    ASSERT_TRUE(broken.Connect());
    LogCapture log;
    EXPECT_FALSE(broken.SendMail("subject", "<p>body</p>"));
    ASSERT_EQ(1u, log.Texts().size());
    // The log shows the line breaks as the visible characters \r\n, so that the address cannot
    // start a new log line either.
    EXPECT_TRUE(log.Texts()[0].Contains("monitor@dravnel.test\\r\\nBcc")) << log.Texts()[0];
    broken.DisConnect();
    // A mail that got through would be stored as number 2. Message waits its full 2 s before it
    // answers no, so a late arrival would be noticed too.
    EXPECT_FALSE(peer.Message(2, eml, facts));
}

TEST_F(SmtpMailerTest, WrongNameAndExpiredCertificatesFailOnLoopback)
{
    ClientTlsContext::SetAuthorities(TlsFile("second-ca.pem"));
    for (const char* certificate : {"wrongname", "expired"})
    {
        SCOPED_TRACE(certificate);
        SmtpPeer peer(certificate);
        RequireStarted(peer);
        SmtpMailer mailer = Mailer(peer, User);
        LogCapture log;
        EXPECT_FALSE(mailer.Connect());
        ASSERT_EQ(1u, log.Texts().size());
        EXPECT_TRUE(log.Texts()[0].Contains("certificate verify failed")) << log.Texts()[0];
        EXPECT_EQ(std::string::npos, peer.Commands().find("AUTH"));
    }
    // The control: under the same authority a certificate with the right name and dates is
    // accepted, so the two failures above are not due to the issuer.
    SmtpPeer control("second-server");
    RequireStarted(control);
    SmtpMailer mailer = Mailer(control, User);
    EXPECT_TRUE(mailer.Connect());
}

TEST_F(SmtpMailerTest, HttpsStillVerifiesAfterMailsThatWorkedAndFailed)
{
    TestHttpServer trusted("server");
    TestHttpServer impostor("untrusted");
    SmtpPeer peer("server");
    RequireStarted(peer);
    SmtpMailer sent = Mailer(peer, User);
    ASSERT_TRUE(sent.Connect());
    ASSERT_TRUE(sent.SendMail("subject", "<p>body</p>"));
    // Nothing is expected to listen on this port, so this mailer fails at the connection itself,
    // before any TLS. HTTPS is checked after both outcomes, one mail sent and one connection
    // failed.
    SmtpMailer failed("monitor@dravnel.test", "buyer@dravnel.test", "127.0.0.1", Dravnel::Test::FreeLoopbackPort(),
                      User, Password);
    LogCapture log;
    EXPECT_FALSE(failed.Connect());

    // The test authority is still the one trusted, and still the only one.
    EXPECT_EQ("echo", wxHTTPClient::GetAjax(wxString::FromUTF8(trusted.Url("/echo")), wxString()));
    EXPECT_TRUE(wxHTTPClient::GetAjax(wxString::FromUTF8(impostor.Url("/echo")), wxString()).empty());
    // The impostor must be turned away during the handshake: an empty answer alone could also come
    // from a request that was sent and then failed.
    EXPECT_TRUE(impostor.Requests().empty());
}

/// A server that accepts connections and never says a word, until it is stopped.
class SilentServer
{
public:
    SilentServer() : m_listener(Poco::Net::SocketAddress("127.0.0.1", 0))
    {
        // Started in the body of the constructor, when the lock, the condition and the other
        // members that the thread uses already exist.
        m_thread = std::thread(
            [this]
            {
                try
                {
                    // Kept in a member so that it stays open after the thread has ended. A local
                    // socket would close there, and the client would see the end of the connection
                    // and not silence.
                    m_connection = m_listener.acceptConnection();
                }
                catch (const Poco::Exception&)
                {
                }
                // Reached after a failed accept as well, so a waiting test is released and does
                // not have to sit out its 10 s.
                std::lock_guard<std::mutex> guard(m_lock);
                m_accepted = true;
                m_changed.notify_all();
            });
    }
    /// Waits until a client has connected (or the server stopped).
    void WaitForClient()
    {
        std::unique_lock<std::mutex> guard(m_lock);
        m_changed.wait_for(guard, std::chrono::seconds(10), [this] { return m_accepted; });
    }
    ~SilentServer()
    {
        m_listener.close();
        m_thread.join();
    }
    unsigned short Port() const { return m_listener.address().port(); }

private:
    Poco::Net::ServerSocket m_listener;
    Poco::Net::StreamSocket m_connection;
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_accepted = false;
    std::thread m_thread;
};

TEST_F(SmtpMailerTest, SilentServerFailsTheConnectionOnceTheTimeLimitRunsOut)
{
    SilentServer server;
    SmtpMailer mailer("monitor@dravnel.test", "buyer@dravnel.test", "127.0.0.1", server.Port(), User, Password);
    EXPECT_EQ(SmtpMailer::DefaultTimeLimitMs, mailer.GetTimeLimit());
    // With 300 ms the silent server is given up quickly. The 10 s allowed below is a wide margin
    // for a loaded machine, not the expected time.
    mailer.SetTimeLimit(300);
    LogCapture log;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(mailer.Connect());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_FALSE(mailer.IsConnected());
    ASSERT_EQ(1u, log.Texts().size());
    EXPECT_TRUE(log.Texts()[0].StartsWith("Login to SMTP server fail, description:")) << log.Texts()[0];
    EXPECT_FALSE(log.Texts()[0].Contains(Password));
}

TEST_F(SmtpMailerTest, AbortFromAnotherThreadEndsAWaitingConversationAndLaterConnects)
{
    SilentServer server;
    SmtpMailer mailer("monitor@dravnel.test", "buyer@dravnel.test", "127.0.0.1", server.Port(), User, Password);
    LogCapture log;
    std::atomic<bool> done{false};
    // Starts as true so that the false expected later can come from Connect alone. It is a plain
    // bool because it is read after the join, when the thread can no longer write it.
    bool connected = true;
    std::thread talker(
        [&]
        {
            connected = mailer.Connect();
            done = true;
        });
    // The default limit is far away: only the abort can end the wait this soon.
    server.WaitForClient();
    // The client has connected by now, so the abort meets a conversation that is waiting for the
    // greeting and not a mailer that has yet to begin.
    const auto start = std::chrono::steady_clock::now();
    mailer.Abort();
    talker.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_TRUE(done);
    EXPECT_FALSE(connected);
    // An abort is lasting: a later Connect on the same mailer fails too, and the log gives the
    // stop as the reason.
    EXPECT_FALSE(mailer.Connect());
    EXPECT_TRUE(log.Contains("the mailer was stopped"));
}

TEST_F(SmtpMailerTest, SendMailWithoutAConnectionFails)
{
    // A default-constructed mailer has neither addresses nor a connection; sending must fail with
    // one log line and not crash.
    SmtpMailer mailer;
    LogCapture log;
    EXPECT_FALSE(mailer.SendMail("subject", "<p>body</p>"));
    EXPECT_EQ(1u, log.Texts().size());
}

} // namespace
