#pragma once

#include "commands/InParam.h"
#include "commands/PageMemory.h"
#include "commands/PageText.h"
#include "factory/commands/CommandThread.h"

#include <memory>
#include <wx/arrstr.h>
#include <wx/string.h>

namespace Dravnel::Core
{

class DownloadHtmlCommand;
class NetworkSettings;

/// The worker of the "DownloadHtml" pool: fetches one page for the download HTML command
/// with the site session (through a proxy for detail pages of sites with a banned-proxy
/// record), follows redirects, repeats empty answers, time-outs and I/O errors a bounded
/// number of times, decodes and checks the body, joins sub-pages and stores the text in its
/// own worker result.
///
/// Threads: `Init` on the command's thread; `Execute` on the worker's own thread. Its
/// fields are used by its own thread only once the work is announced.
class DownloadHtmlItemThread : public CommandThread
{
public:
    DownloadHtmlItemThread() = default;

    /// Stores the input (taken over) and the command, and announces the work.
    void Init(DownloadHtmlCommand* command, InParam* input);

    /// Downloads one page (the top page has level 1) with its sub-pages, appending the text
    /// to `out`.
    bool Download(const NetworkSettings* settings, const wxString& url, unsigned long level, wxString& out);
    /// The sub-page addresses of a page, without repeats; the page is searched in place and
    /// left as it was.
    wxArrayString GetNextLevelUrls(wxString& text) const;
    /// Drops repeated addresses, keeping the first of each and the order.
    static void RemoveDublicateUrls(wxArrayString& urls);

protected:
    void Execute() override;

private:
    /// Counts a time-out of `url`; true while it may be repeated, else the page's error.
    bool TimedOut(const wxString& text, const wxString& url, int& exceptions);
    /// The end of a failed download: a detail page's offer is marked to be read again.
    bool Fail();
    /// The end of a page refused for what it is (`reason`), with one log line: a detail
    /// page's offer waits for a later start, or is given up for good once its page was
    /// refused at enough starts (`RefusedFiles::RefusePage`).
    bool GiveUp(const wxString& url, const wxString& reason);

    DownloadHtmlCommand* m_command = nullptr; // not owned
    std::unique_ptr<InParam> m_input;
    unsigned long m_deepLevel = 1;
    /// Set before sub-pages are fetched; kept from one task to the next.
    wxString m_referer;
    /// The task's page was refused: its failure is told once, and its offer keeps the
    /// progress the refusal set.
    bool m_givenUp = false;
    /// The site answered the task's detail page as gone: its offer is marked `ProgressGone`
    /// as it fails.
    bool m_gone = false;
    /// The task's page got no answer (the connection refused, timed out or broken, the host
    /// unknown): a stored offer refreshed meanwhile keeps what it shows.
    bool m_unanswered = false;
    /// The share of the memory in flight of the page being decoded and checked, kept after
    /// the last page of the task until its text is handed on (`Execute`).
    PageMemory::Reservation m_held;
    /// A detail page that had sub-pages, kept as UTF-8 to follow their text (`Execute`).
    std::unique_ptr<PageText> m_waiting;
};

} // namespace Dravnel::Core
