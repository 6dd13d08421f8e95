#pragma once

#include <memory>
#include <wx/string.h>

namespace Poco::Net
{
class SecureSMTPClientSession;
}

/// Sends HTML mail (the e-mail digest of new offers, the settings screen's test mail)
/// through the user's SMTP server, over a session switched to TLS with STARTTLS. Holds the
/// account and the two mail templates. Used on the main thread only.
class SmtpMailer
{
public:
    SmtpMailer();
    SmtpMailer(const wxString& sender, const wxString& recipient, const wxString& host, int port, const wxString& login,
               const wxString& password);
    /// Ends the SMTP conversation if one is open.
    ~SmtpMailer();
    SmtpMailer(const SmtpMailer&) = delete;
    SmtpMailer& operator=(const SmtpMailer&) = delete;

    void SetSender(const wxString& sender) { m_sender = sender; }
    void SetRecipient(const wxString& recipient) { m_recipient = recipient; }
    void SetSmtpHost(const wxString& host) { m_smtpHost = host; }
    /// Taken as 16 bits when connecting.
    void SetSmtpPort(int port) { m_smtpPort = port; }
    /// An empty login means no authentication.
    void SetLogin(const wxString& login) { m_login = login; }
    /// Never logged.
    void SetPassword(const wxString& password) { m_password = password; }
    /// HTML body with the placeholders "{title}" and "{text}".
    void SetBodyTemplate(const wxString& bodyTemplate) { m_bodyTemplate = bodyTemplate; }
    /// Subject with the placeholder "{subject}".
    void SetSubjectTemplate(const wxString& subjectTemplate) { m_subjectTemplate = subjectTemplate; }

    bool IsTemplatesInited() const { return !m_bodyTemplate.empty(); }
    bool IsConnected() const { return m_connected; }

    /// Opens the session: greeting, STARTTLS, then AUTH LOGIN when a login is set. The TLS
    /// context is the session's own (`ClientTlsContext`): the server's certificate and name
    /// are verified, and no other client's settings change. No credentials are sent unless
    /// the connection is encrypted and the server's certificate verified. False, with an
    /// error log line, on failure; only success leaves a session behind.
    bool Connect();
    void DisConnect();
    /// Fills the first "{subject}", "{title}" and "{text}" of the templates and sends the
    /// mail. Only to be called while connected; on failure the session stays open.
    bool SendMail(const wxString& subject, const wxString& title, const wxString& text);
    /// Sends one mail with the HTML body as it is. Line breaks in the subject become spaces
    /// and a subject beyond ASCII is sent RFC 2047 encoded; a sender or recipient holding
    /// a line break fails the mail.
    bool SendMail(const wxString& subject, const wxString& htmlBody);

private:
    wxString m_bodyTemplate;
    wxString m_subjectTemplate;
    wxString m_sender;
    wxString m_recipient;
    wxString m_smtpHost;
    int m_smtpPort = 0;
    wxString m_login;
    wxString m_password;
    std::unique_ptr<Poco::Net::SecureSMTPClientSession> m_session;
    bool m_connected = false;
};
