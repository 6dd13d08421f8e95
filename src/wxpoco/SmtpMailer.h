#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <wx/string.h>

namespace Poco::Net
{
class SecureSMTPClientSession;
}

/// Sends HTML mail (the e-mail digest of new offers, the settings screen's test mail)
/// through the user's SMTP server, over a session switched to TLS with STARTTLS. Holds the
/// account and the two mail templates. Every wait for the server (connecting, each reply,
/// each write) ends after the time limit, so a silent server fails the conversation
/// instead of holding its thread.
///
/// Threads: used by one thread at a time (the digest runs the conversation on a worker);
/// only `Abort` may be called from another thread while a conversation runs.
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
    /// The longest wait for the server, in milliseconds (default `DefaultTimeLimitMs`).
    void SetTimeLimit(long milliseconds) { m_timeLimitMs = milliseconds; }
    long GetTimeLimit() const { return m_timeLimitMs; }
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
    /// Any thread: ends the conversation under way at once (the waiting call fails) and
    /// makes every later `Connect` fail. For the owner that goes away while a worker talks.
    void Abort();
    /// Fills the first "{subject}", "{title}" and "{text}" of the templates and sends the
    /// mail. Only to be called while connected; on failure the session stays open.
    bool SendMail(const wxString& subject, const wxString& title, const wxString& text);
    /// Sends one mail with the HTML body as it is. Line breaks in the subject become spaces
    /// and a subject beyond ASCII is sent RFC 2047 encoded; a sender or recipient holding
    /// a line break fails the mail.
    bool SendMail(const wxString& subject, const wxString& htmlBody);

    static constexpr long DefaultTimeLimitMs = 20000;

private:
    /// Closes the session; with `m_socketLock` held, so that `Abort` never shuts a
    /// descriptor that is being closed or reused.
    void CloseSession();

    wxString m_bodyTemplate;
    wxString m_subjectTemplate;
    wxString m_sender;
    wxString m_recipient;
    wxString m_smtpHost;
    int m_smtpPort = 0;
    wxString m_login;
    wxString m_password;
    long m_timeLimitMs = DefaultTimeLimitMs;
    std::unique_ptr<Poco::Net::SecureSMTPClientSession> m_session;
    bool m_connected = false;
    /// Guards `m_socket` against `Abort` from another thread.
    std::mutex m_socketLock;
    /// The descriptor of the open session's socket, -1 without one.
    int m_socket = -1;
    std::atomic<bool> m_aborted{false};
};
