/*
 * Runs DigestMailer against SMTP servers on the local machine: one that takes mail, one that
 * refuses and one that stays silent. Account points the mailer at a server's port, then Send
 * starts a conversation whose result comes back in a callback on another thread. The tests carry
 * that result over in a promise, and the mailer counts as busy until Finish is called.
 */
#include "ui/informer/digest/DigestMailer.h"

#include "SmtpPeers.h"
#include "support/LogCapture.h"

#include <future>
#include <gtest/gtest.h>

namespace Dravnel::Test
{
namespace
{

using UI::DigestMailer;

class DigestMailerTest : public testing::Test
{
protected:
    void SetUp() override { TrustTestAuthority(); }

    static void Account(DigestMailer& mailer, unsigned short port)
    {
        SmtpMailer& smtp = mailer.GetMailer();
        smtp.SetSender("monitor@dravnel.test");
        smtp.SetRecipient("buyer@dravnel.test");
        smtp.SetSmtpHost("127.0.0.1");
        smtp.SetSmtpPort(port);
        smtp.SetLogin(SmtpUser);
        smtp.SetPassword(SmtpPassword);
        smtp.SetSubjectTemplate("{subject}");
        smtp.SetBodyTemplate("<html>{title}{text}</html>");
    }

    /// Sends one mail and waits for the worker's answer, which must come on the worker.
    static bool SendAndWait(DigestMailer& mailer, const wxString& subject)
    {
        // Holds the result and whether the callback ran on the main thread, which only the
        // callback itself can ask. It is captured by reference, so the function must not return
        // before the callback has run.
        std::promise<std::pair<bool, bool>> answer;
        EXPECT_TRUE(mailer.Send(subject, "title", "<p>text</p>",
                                [&answer](bool sent) {
                                    answer.set_value({sent, wxIsMainThread()});
                                }));
        // The worker may have answered already, so this expects the mailer to stay busy until
        // Finish, not just until the callback.
        EXPECT_TRUE(mailer.IsBusy());
        std::future<std::pair<bool, bool>> result = answer.get_future();
        EXPECT_EQ(std::future_status::ready, result.wait_for(std::chrono::seconds(60)));
        const auto [sent, onMain] = result.get();
        EXPECT_FALSE(onMain);
        mailer.Finish();
        EXPECT_FALSE(mailer.IsBusy());
        return sent;
    }
};

TEST_F(DigestMailerTest, DigestsGoOutOnAWorkerOverOneKeptConnection)
{
    SmtpPeer peer;
    ASSERT_NE(0, peer.Port()) << "aiosmtpd did not start";
    DigestMailer mailer;
    Account(mailer, peer.Port());
    EXPECT_TRUE(SendAndWait(mailer, "first"));
    EXPECT_TRUE(mailer.GetMailer().IsConnected());
    EXPECT_TRUE(SendAndWait(mailer, "second"));
    std::string eml;
    EXPECT_TRUE(peer.HasMessage(1));
    ASSERT_TRUE(peer.HasMessage(2, &eml));
    EXPECT_NE(std::string::npos, eml.find("Subject: second"));
    // Two mails but one STARTTLS and one login: a second connection would have repeated both
    // lines.
    EXPECT_EQ("STARTTLS\nAUTH LOGIN\n", peer.Commands());
}

TEST_F(DigestMailerTest, RefusingAndSilentServersFailAndLeaveNoConnection)
{
    RawSmtpServer refusing("554 peer.test no service for you\r\n");
    RawSmtpServer silent("");
    for (RawSmtpServer* server : {&refusing, &silent})
    {
        DigestMailer mailer;
        Account(mailer, server->Port());
        // Keeps the silent server's turn well inside the 60 seconds that SendAndWait allows.
        mailer.GetMailer().SetTimeLimit(300);
        LogCapture log;
        EXPECT_FALSE(SendAndWait(mailer, "subject"));
        EXPECT_FALSE(mailer.GetMailer().IsConnected());
        EXPECT_TRUE(log.Contains("Login to SMTP server fail"));
        for (const LogLine& line : log.Lines())
            EXPECT_FALSE(line.text.Contains(SmtpPassword)) << line.text;
    }
}

TEST_F(DigestMailerTest, OneConversationAtATimeAndDestructionEndsTheOneUnderWay)
{
    RawSmtpServer silent("");
    auto mailer = std::make_unique<DigestMailer>();
    Account(*mailer, silent.Port());
    std::promise<bool> answer;
    ASSERT_TRUE(mailer->Send("subject", "title", "text", [&answer](bool sent) { answer.set_value(sent); }));
    EXPECT_FALSE(mailer->Send("second", "title", "text", [](bool) { ADD_FAILURE() << "a second conversation ran"; }));
    // Without this wait the mailer could be destroyed before its conversation had reached the
    // server.
    ASSERT_TRUE(silent.WaitForConnections(1));
    // The default limit of 20 s is far away: only the destruction's abort ends it so soon.
    LogCapture log;
    const auto start = std::chrono::steady_clock::now();
    mailer.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    // Destruction must still deliver the answer, as a failure; without a callback this would
    // block.
    EXPECT_FALSE(answer.get_future().get());
}

} // namespace
} // namespace Dravnel::Test
