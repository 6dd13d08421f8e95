/*
 * Runs one mail conversation at a time on a joinable thread. `Send` wraps the shared mailer in a
 * worker and keeps it once it has started; the worker reports through `done`, and `Finish` joins
 * and frees it. The held pointer doubles as the busy flag, so a thread that has ended still counts
 * as busy until `Finish`.
 */
#include "ui/informer/digest/DigestMailer.h"

#include <wx/log.h>
#include <wx/thread.h>

namespace Dravnel::UI
{

/// A joinable toolkit thread, so that the toolkit's per-thread state (its log buffer)
/// ends with it.
class DigestMailer::Worker : public wxThread
{
public:
    Worker(SmtpMailer& mailer, const wxString& subject, const wxString& title, const wxString& body, Done done)
        : wxThread(wxTHREAD_JOINABLE), m_mailer(mailer), m_subject(subject), m_title(title), m_body(body),
          m_done(std::move(done))
    {
    }

protected:
    ExitCode Entry() override
    {
        bool sent = false;
        if (m_mailer.IsConnected() || m_mailer.Connect())
        {
            sent = m_mailer.SendMail(m_subject, m_title, m_body);
            if (!sent)
                m_mailer.DisConnect();
        }
        // The thread is still running here: calling `Finish` from inside `done` would make it wait
        // for itself.
        m_done(sent);
        return nullptr;
    }

private:
    SmtpMailer& m_mailer;
    const wxString m_subject;
    const wxString m_title;
    const wxString m_body;
    Done m_done;
};

DigestMailer::DigestMailer() = default;

DigestMailer::~DigestMailer()
{
    if (m_worker)
    {
        m_mailer.Abort();
        Finish();
    }
}

bool DigestMailer::IsBusy() const { return m_worker != nullptr; }

bool DigestMailer::Send(const wxString& subject, const wxString& title, const wxString& body, Done done)
{
    if (m_worker)
        return false;
    auto worker = std::make_unique<Worker>(m_mailer, subject, title, body, std::move(done));
    if (worker->Run() != wxTHREAD_NO_ERROR)
    {
        wxLogError("Can't run the thread!");
        return false;
    }
    // Stored only after a successful start, so a failed one leaves the object free for another
    // `Send`.
    m_worker = std::move(worker);
    return true;
}

void DigestMailer::Finish()
{
    if (!m_worker)
        return;
    m_worker->Wait(wxTHREAD_WAIT_BLOCK);
    m_worker.reset();
}

} // namespace Dravnel::UI
