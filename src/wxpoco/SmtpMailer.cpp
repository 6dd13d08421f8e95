#include "wxpoco/SmtpMailer.h"

#include "wxpoco/ClientTlsContext.h"
#include "wxpoco/HeaderText.h"
#include "wxpoco/LocaleText.h"

#include <Poco/Exception.h>
#include <Poco/Net/MailMessage.h>
#include <Poco/Net/MailRecipient.h>
#include <Poco/Net/SecureSMTPClientSession.h>
#include <Poco/Net/SocketAddress.h>
#include <Poco/Net/StreamSocket.h>
#include <Poco/Net/StringPartSource.h>
#include <algorithm>
#include <sys/socket.h>
#include <wx/log.h>

namespace
{

std::string Utf8(const wxString& text)
{
    const wxScopedCharBuffer bytes = text.utf8_str();
    return std::string(bytes.data(), bytes.length());
}

/// An address for a mail header; throws for one holding a line break, which would start
/// a header line of its own.
std::string AddressHeader(const wxString& address)
{
    const std::string bytes = Utf8(address);
    if (Dravnel::Core::HasLineBreak(bytes))
        throw Poco::InvalidArgumentException("Line break in the mail address",
                                             Utf8(Dravnel::Core::LineBreaksShown(bytes)));
    return bytes;
}

/// The subject for the "Subject" header: line breaks (offer texts from web pages end up
/// here) become spaces, and a subject with letters beyond ASCII is written as RFC 2047
/// encoded words in UTF-8.
std::string SubjectHeader(const wxString& subject)
{
    const std::string bytes = Dravnel::Core::ReplaceLineBreaks(Utf8(subject), " ");
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return bytes;
    return Poco::Net::MailMessage::encodeWord(bytes, "UTF-8");
}

} // namespace

SmtpMailer::SmtpMailer() = default;

SmtpMailer::SmtpMailer(const wxString& sender, const wxString& recipient, const wxString& host, int port,
                       const wxString& login, const wxString& password)
    : m_sender(sender), m_recipient(recipient), m_smtpHost(host), m_smtpPort(port), m_login(login), m_password(password)
{
}

SmtpMailer::~SmtpMailer() { DisConnect(); }

bool SmtpMailer::Connect()
{
    DisConnect();
    if (m_aborted)
    {
        wxLogError("Login to SMTP server fail, description:%s", "the mailer was stopped");
        return false;
    }
    try
    {
        // A context of its own: the process-wide settings other clients use stay as they are.
        const std::string host = Dravnel::Core::ToLocaleBytes(m_smtpHost);
        Poco::Net::Context::Ptr context = ClientTlsContext::ForHost(host);
        const Poco::Timespan limit(static_cast<Poco::Timespan::TimeDiff>(m_timeLimitMs) * 1000);
        const Poco::Net::SocketAddress address(host, static_cast<Poco::UInt16>(m_smtpPort));
        // The socket is made before it connects, so that Abort can end the connecting too.
        Poco::Net::StreamSocket socket(address.family());
        {
            std::lock_guard<std::mutex> guard(m_socketLock);
            if (m_aborted)
                throw Poco::Exception("the mailer was stopped");
            m_socket = static_cast<int>(socket.impl()->sockfd());
        }
        socket.connect(address, limit);
        // Every reply and every write waits at most the limit; the TLS layer keeps the
        // descriptor and its limits.
        socket.setReceiveTimeout(limit);
        socket.setSendTimeout(limit);
        {
            std::lock_guard<std::mutex> guard(m_socketLock);
            m_session = std::make_unique<Poco::Net::SecureSMTPClientSession>(socket);
        }
        m_session->setTimeout(limit);
        m_session->login();
        const bool secure = m_session->startTLS(context);
        if (!m_login.empty())
        {
            if (!secure)
            {
                // Credentials never travel over a plain connection.
                wxLogError("Login to SMTP server fail, description:%s", "the server refused STARTTLS");
                CloseSession();
                return false;
            }
            m_session->login(Poco::Net::SMTPClientSession::AUTH_LOGIN, Dravnel::Core::ToLocaleBytes(m_login),
                             Dravnel::Core::ToLocaleBytes(m_password));
        }
        else if (secure)
        {
            // After STARTTLS the server forgets the first greeting: greet again, or it
            // refuses the mail.
            m_session->login();
        }
        m_connected = true;
        return true;
    }
    catch (const Poco::Exception& e)
    {
        wxLogError("Login to SMTP server fail, description:%s",
                   m_aborted ? wxString("the mailer was stopped") : wxString::FromUTF8(e.displayText()));
    }
    catch (...)
    {
    }
    CloseSession();
    return false;
}

void SmtpMailer::DisConnect()
{
    CloseSession();
    m_connected = false;
}

void SmtpMailer::Abort()
{
    std::lock_guard<std::mutex> guard(m_socketLock);
    m_aborted = true;
    // Shutting the socket down wakes the thread that waits on it; the descriptor itself is
    // closed by that thread, under the same lock.
    if (m_socket >= 0)
        ::shutdown(m_socket, SHUT_RDWR);
}

void SmtpMailer::CloseSession()
{
    std::lock_guard<std::mutex> guard(m_socketLock);
    m_socket = -1;
    m_session.reset();
}

bool SmtpMailer::SendMail(const wxString& subject, const wxString& title, const wxString& text)
{
    wxString filledSubject = m_subjectTemplate;
    filledSubject.Replace("{subject}", subject, false);
    wxString body = m_bodyTemplate;
    body.Replace("{title}", title, false);
    body.Replace("{text}", text, false);
    return SendMail(filledSubject, body);
}

bool SmtpMailer::SendMail(const wxString& subject, const wxString& htmlBody)
{
    if (!m_session)
    {
        wxLogError("Send email fail, description:%s", "not connected");
        return false;
    }
    try
    {
        Poco::Net::MailMessage message;
        message.setSender(AddressHeader(m_sender));
        message.addRecipient(
            Poco::Net::MailRecipient(Poco::Net::MailRecipient::PRIMARY_RECIPIENT, AddressHeader(m_recipient)));
        message.setSubject(SubjectHeader(subject));
        message.addPart("", new Poco::Net::StringPartSource(Utf8(htmlBody), "text/html; charset=utf-8"),
                        Poco::Net::MailMessage::CONTENT_INLINE, Poco::Net::MailMessage::ENCODING_QUOTED_PRINTABLE);
        m_session->sendMessage(message);
        return true;
    }
    catch (const Poco::Exception& e)
    {
        wxLogError("Send email fail, description:%s", wxString::FromUTF8(e.displayText()));
    }
    return false;
}
