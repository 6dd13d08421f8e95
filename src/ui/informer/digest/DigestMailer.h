#pragma once

#include "wxpoco/SmtpMailer.h"

#include <functional>
#include <memory>
#include <wx/string.h>

namespace Dravnel::UI
{

/// The digest's mailer for the user's own SMTP server: one `SmtpMailer`, whose connection
/// stays open between digests, and at most one conversation at a time run on a worker
/// thread, so a slow or silent server never holds the window. Each wait for the server
/// ends after the mailer's time limit.
///
/// Threads: the owner calls everything on the main thread. `Send` hands the mailer to the
/// worker; while `IsBusy` the owner leaves the mailer alone. The worker calls the `done`
/// function at its end, on its own thread; the owner then calls `Finish` on the main
/// thread. Destruction stops a conversation under way at once and waits for the worker.
class DigestMailer
{
public:
    /// Called on the worker thread with the result of one conversation.
    using Done = std::function<void(bool sent)>;

    DigestMailer();
    ~DigestMailer();
    DigestMailer(const DigestMailer&) = delete;
    DigestMailer& operator=(const DigestMailer&) = delete;

    /// The account, templates and connection; only while not busy.
    SmtpMailer& GetMailer() { return m_mailer; }
    /// From `Send` until `Finish`.
    bool IsBusy() const;
    /// Starts a conversation on a worker: connect when no connection is open, send the
    /// mail; after a failed send the connection is dropped, so the next digest connects
    /// afresh. False, calling nothing, while busy or when no thread can be made.
    bool Send(const wxString& subject, const wxString& title, const wxString& body, Done done);
    /// Waits for the worker that called `done` to end; nothing when none runs.
    void Finish();

private:
    class Worker;
    SmtpMailer m_mailer;
    std::unique_ptr<Worker> m_worker;
};

} // namespace Dravnel::UI
