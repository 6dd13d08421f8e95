#include "wxpoco/SmtpMailer.h"

#include "wxpoco/LocaleText.h"

#include <Poco/Exception.h>
#include <Poco/Net/Context.h>
#include <Poco/Net/MailMessage.h>
#include <Poco/Net/MailRecipient.h>
#include <Poco/Net/RejectCertificateHandler.h>
#include <Poco/Net/SSLManager.h>
#include <Poco/Net/SecureSMTPClientSession.h>
#include <Poco/Net/StringPartSource.h>
#include <wx/log.h>

namespace
{

const char* const CipherList = "ALL:!ADH:!LOW:!EXP:!MD5:@STRENGTH";
constexpr int VerificationDepth = 9;

std::string Utf8(const wxString& text)
{
    const wxScopedCharBuffer bytes = text.utf8_str();
    return std::string(bytes.data(), bytes.length());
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
    try
    {
        // Relaxed mode still verifies the certificate the server presents against the
        // system's authorities; the reject handler turns a failed check into an exception.
        Poco::Net::Context::Ptr context =
            new Poco::Net::Context(Poco::Net::Context::CLIENT_USE, "", "", "", Poco::Net::Context::VERIFY_RELAXED,
                                   VerificationDepth, true, CipherList);
        Poco::Net::SSLManager::instance().initializeClient(nullptr, new Poco::Net::RejectCertificateHandler(false),
                                                           context);
        m_session = std::make_unique<Poco::Net::SecureSMTPClientSession>(Dravnel::Core::ToLocaleBytes(m_smtpHost),
                                                                         static_cast<Poco::UInt16>(m_smtpPort));
        m_session->login();
        const bool secure = m_session->startTLS(context);
        if (!m_login.empty())
        {
            if (!secure)
            {
                // Credentials never travel over a plain connection.
                wxLogError("Login to SMTP server fail, description:%s", "the server refused STARTTLS");
                m_session.reset();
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
        wxLogError("Login to SMTP server fail, description:%s", wxString::FromUTF8(e.displayText()));
    }
    catch (...)
    {
    }
    m_session.reset();
    return false;
}

void SmtpMailer::DisConnect()
{
    m_session.reset();
    m_connected = false;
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
        message.setSender(Utf8(m_sender));
        message.addRecipient(Poco::Net::MailRecipient(Poco::Net::MailRecipient::PRIMARY_RECIPIENT, Utf8(m_recipient)));
        message.setSubject(Utf8(subject));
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
