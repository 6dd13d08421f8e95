#pragma once

#include "commands/InputParam.h"
#include "factory/commands/CommandThread.h"

#include <memory>
#include <wx/string.h>

namespace Dravnel::Core
{

class CatalogItem;
class DownloadFileCommand;

/// The worker of the "DownloadFile" pool: fetches one file for the download file command,
/// follows redirects, repeats empty answers, time-outs and I/O errors a bounded number of
/// times, writes the body into a download file of its own in the input's folder, makes the
/// offer's pictures of it and records the offer's image data with the command.
///
/// Threads: `Init` on the command's thread; `Execute` on the worker's own thread. The offer
/// is changed only under the command's lock.
class DownloadFileItemThread : public CommandThread
{
public:
    DownloadFileItemThread() = default;

    /// Stores the input (taken over) and the command, and announces the work.
    void Init(DownloadFileCommand* command, InputParam* input);

protected:
    void Execute() override;

private:
    /// How a pass over the current address ends.
    enum PassOutcome
    {
        PASS_AGAIN,
        PASS_END
    };

    /// One request of the file; counts tries and exceptions.
    PassOutcome Pass(wxString& current, int& tries, int& exceptions);
    /// Writes the body into a new download file and makes the pictures.
    PassOutcome TakeBody(std::istream& body, bool encoded, int& tries);
    /// The failed progress of the offer: out of the workflow, processing unfinished.
    void MarkFailed();
    /// The file did not answer at its address (see `DownloadFileCommand::m_unanswered`).
    void MarkUnanswered();
    /// Counts a time-out; true while it may be repeated, else the file's error.
    bool TimedOut(const wxString& text, const wxString& url, int& exceptions);
    /// A refusal of the file (`status`) that speaks of the session, in a session the site
    /// opened: true, with the session renewed (unless another worker did since `renewals`),
    /// when the file is to be asked once more, in the session; false when it was before.
    bool RenewSession(int status, unsigned renewals, const wxString& url);

    DownloadFileCommand* m_command = nullptr; // not owned
    std::unique_ptr<InputParam> m_input;
    CatalogItem* m_offer = nullptr; // not owned: the command's offer list holds it
    /// The download file of the current pass; removed when the pass leaves it behind.
    wxString m_file;
    /// The file's task renewed the session: its requests go out with the session's cookies.
    bool m_renewed = false;
};

} // namespace Dravnel::Core
