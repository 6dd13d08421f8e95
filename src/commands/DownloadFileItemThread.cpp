/*
 * Downloads one file for a worker of the download command and has its pictures made. Init stores
 * the task; Execute then repeats Pass, one HTTP request at a time, until the file is done or given
 * up, and a good answer goes on to TakeBody, which writes the body to disk and calls the resizer.
 * Address, try count and exception count live in Execute and are changed by the passes, so
 * redirects and retries carry over. The offer and the command's flags are shared with other
 * workers and change under the command's lock, while the site session has a lock of its own.
 */
#include "commands/DownloadFileItemThread.h"

#include "commands/CommandEnums.h"
#include "commands/DownloadFileCommand.h"
#include "commands/DownloadLimits.h"
#include "commands/FileHelper.h"
#include "commands/OfferProgress.h"
#include "commands/PageResponse.h"
#include "commands/SiteRequest.h"
#include "data/CatalogItem.h"
#include "data/CatalogItemImages.h"
#include "data/Inform.h"
#include "data/Session.h"
#include "factory/FilesRoot.h"
#include "factory/workflows/WorkflowContext.h"
#include "wxpoco/DeadlineSession.h"
#include "wxpoco/RequestDeadline.h"
#include "wxpoco/wxDecompress.h"

#include <Poco/Exception.h>
#include <Poco/Net/HTTPClientSession.h>
#include <Poco/Net/HTTPRequest.h>
#include <Poco/Net/HTTPResponse.h>
#include <Poco/Net/NetException.h>
#include <Poco/String.h>
#include <Poco/URI.h>
#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/utils.h>

namespace Dravnel::Core
{

namespace
{

using namespace DownloadLimits;

/// Copies a plain body into the file in blocks, at most the size limit of every body;
/// returns the bytes written.
size_t CopyBody(std::istream& body, const wxString& file, const wxString& url)
{
    // The file was made empty for this download: opened without emptying it again, so that
    // closing it does not write it out to the disk at once (it is deleted once its pictures
    // are made).
    std::ofstream out(file.fn_str(), std::ios::binary | std::ios::in | std::ios::out);
    // Opening for reading and writing does not create a file, so this also fails when the file
    // made beforehand is gone.
    if (!out)
        throw BodyError("Can't write the download file!");
    const size_t limit = wxDecompress::GetMaxInflatedSize();
    size_t written = 0;
    char block[BodyBlockSize];
    while (body)
    {
        // The last read usually comes up short and sets the fail state, which ends the loop;
        // gcount still tells how much of the block is real, and that part is written below.
        body.read(block, sizeof block);
        const auto count = static_cast<size_t>(body.gcount());
        written += count;
        // Tested before the write, so the file on disk does not grow past the limit; a body of
        // exactly the limit still passes.
        if (written > limit)
        {
            wxLogError("DownloadFileItemThread the file '%s' exceeds the limit of %zu bytes", url, limit);
            throw BodyError("The file exceeds the size limit!");
        }
        out.write(block, static_cast<std::streamsize>(count));
    }
    // Closing flushes what is still buffered, so a full disk may show up only now; the state is
    // therefore tested after it.
    out.close();
    if (!out)
        throw BodyError("Can't write the download file!");
    return written;
}

/// Whether the address is on the host of the session's start address.
bool SameHost(const Poco::URI& address, const wxString& startUrl)
{
    // A start address that does not parse counts as another host, and the caller then sends no
    // session cookies. Host names are compared without regard to case.
    try
    {
        return !startUrl.empty() &&
               Poco::icompare(address.getHost(), Poco::URI(std::string(startUrl.utf8_str())).getHost()) == 0;
    }
    catch (const Poco::Exception&)
    {
        return false;
    }
}

/// A reading of the monotonic clock, as the name of a download file.
wxString ClockName()
{
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    return wxString::Format("%lld", static_cast<long long>(ticks));
}

/// Runs its function once when it goes out of scope.
class EndOfWriting
{
public:
    explicit EndOfWriting(std::function<void()> end) : m_end(std::move(end)) {}
    // Runs during stack unwinding too. The function must not throw, because an exception leaving a
    // destructor ends the program.
    ~EndOfWriting() { m_end(); }
    // A copy would run the function a second time.
    EndOfWriting(const EndOfWriting&) = delete;
    EndOfWriting& operator=(const EndOfWriting&) = delete;

private:
    std::function<void()> m_end;
};

} // namespace

// Takes ownership of the input. The offer may come out null when its index lies outside the
// command's list, which is why later code tests it.
void DownloadFileItemThread::Init(DownloadFileCommand* command, InputParam* input)
{
    m_input.reset(input);
    m_command = command;
    m_offer = command->Offer(static_cast<size_t>(input->offerIndex));
    SetWork(command, static_cast<size_t>(input->resultIndex));
}

void DownloadFileItemThread::Execute()
{
    DownloadFileCommand& command = *m_command;
    const size_t index = static_cast<size_t>(m_input->resultIndex);
    wxString current = m_input->address;
    int tries = 0;
    int exceptions = 0;
    bool stopped = false;
    // The worker is used for one file after another, and the single session renewal is counted per
    // file.
    m_renewed = false;
    for (;;)
    {
        // Asked before every pass, so a stop that arrives during a retry pause prevents the next
        // request.
        if (command.IsStopped())
        {
            MarkFailed();
            wxLogMessage("DownloadFileItemThread get signal stop");
            command.SetThreadResultError(index, "Signal stop!");
            stopped = true;
            break;
        }
        if (Pass(current, tries, exceptions) == PASS_END)
            break;
    }
    // TakeBody clears the name on its own returns. A name still set here belongs to a download
    // broken off by an exception, such as a body over the size limit.
    if (!m_file.empty() && wxFileExists(m_file))
        wxRemoveFile(m_file);
    m_file.clear();
    if (!stopped && m_offer)
    {
        std::lock_guard<std::mutex> guard(command.GetLock());
        // A single offer fetched with all its photos is left to OnExecuting, which records it once
        // after the workers have ended and the outcome of every photo is known.
        if (!(m_offer->GetProgressStateId() & ProgressAllPhotos))
            command.UpdateCatalog(m_offer, static_cast<unsigned long>(m_input->offerIndex));
    }
    m_input.reset();
    m_offer = nullptr;
    m_command = nullptr;
}

// Makes one request to the current address and decides from the answer or the exception whether
// another pass follows. PASS_AGAIN keeps the counters and the address as this pass left them, so a
// redirect continues from its new address.
DownloadFileItemThread::PassOutcome DownloadFileItemThread::Pass(wxString& current, int& tries, int& exceptions)
{
    DownloadFileCommand& command = *m_command;
    const size_t index = static_cast<size_t>(m_input->resultIndex);
    const NetworkSettings* settings = command.m_networkSettings;
    // Declared outside the try block because the handlers ask it whether the time ran out. Being
    // new in each pass, it gives a retry the full time-out again.
    RequestDeadline deadline;
    deadline.SetTimeout(Poco::Timespan(SessionTimeoutSeconds(settings), 0));
    try
    {
        // Addresses come from the site's pages and redirects: one that does not parse or
        // names another scheme fails this file only.
        const Poco::URI uri(std::string(current.utf8_str()));
        std::unique_ptr<Poco::Net::HTTPClientSession> session = CreateDeadlineSession(uri, deadline);
        if (!session)
        {
            MarkFailed();
            MarkUnanswered();
            wxLogError("DownloadFileItemThread cannot open the address '%s'", current);
            command.SetThreadResultError(index, wxString::Format("Can't open the address '%s'", current));
            return PASS_END;
        }
        InitSession(uri, *session, settings);
        Poco::Net::HTTPRequest request;
        Poco::Net::HTTPResponse response;
        InitRequest(request, command.m_userAgent, settings);
        const std::string target = uri.getPathAndQuery();
        // An address with nothing after its host has an empty path, but a request line needs at
        // least a slash.
        request.setURI(target.empty() ? std::string("/") : target);
        // A file goes out without the session's cookies, unless the site refused it for its
        // session; then only to the site's own host.
        Poco::Net::NameValueCollection cookies = m_input->cookies;
        unsigned renewals = 0;
        wxString startUrl;
        {
            // The renewal count and the cookies are read under one lock, so the count belongs to
            // the cookies that go out. The lock is released before the request, which would
            // otherwise hold up the other workers for its whole length.
            wxCriticalSectionLocker locker(command.m_session->GetLock());
            renewals = command.m_session->GetRenewals();
            startUrl = command.m_session->GetStartUrl();
            // Session cookies replace those of the same name from the input; empty ones are left
            // out.
            if (m_renewed && SameHost(uri, startUrl))
                for (const auto& [name, value] : command.m_session->GetCookies())
                    if (!value.empty())
                        cookies.set(name, value);
        }

        // Started after the wait for the session's lock, so that wait is not taken from the
        // request's time.
        deadline.Start();
        std::istream& body = ReceiveResponse(*session, request, response, m_input->parameters, cookies, tries != 0);
        const std::streamsize announced = response.getContentLength();
        // An unknown length is reported as 0, and a large one is cut to what an int holds:
        // 3000000000 announced bytes are passed on as 2147483647.
        command.UpdateProgressSpeed(announced > 0 ? static_cast<int>(std::min<std::streamsize>(announced, INT32_MAX))
                                                  : 0);

        const int status = response.getStatus();
        if (status == Poco::Net::HTTPResponse::HTTP_TEMPORARY_REDIRECT ||
            status == Poco::Net::HTTPResponse::HTTP_FOUND || status == Poco::Net::HTTPResponse::HTTP_MOVED_PERMANENTLY)
        {
            // Resolved against the address that answered, so a path-only location keeps its
            // scheme, host and port.
            Poco::URI next(uri);
            // A redirect without a Location header throws here, and the general Poco handler below
            // fails the file without a retry.
            next.resolve(response.get("Location"));
            // The site sends a file whose session it no longer knows to its start page.
            if (current != startUrl && IsSessionStart(next, startUrl))
            {
                // Returns at once instead of falling through: a renewal does not raise the try
                // count, and with 0 tries the test at the end of the method would finish the file.
                if (RenewSession(status, renewals, current))
                    return PASS_AGAIN;
                MarkFailed();
                wxLogError("DownloadFileItemThread the site ended the new session too at '%s'", current);
                command.SetThreadResultError(index,
                                             wxString::Format("The site does not keep the session for '%s'", current));
                return PASS_END;
            }
            current = wxString::FromUTF8(next.toString());
            ++tries;
        }
        else if (status == Poco::Net::HTTPResponse::HTTP_OK || status == Poco::Net::HTTPResponse::HTTP_ACCEPTED)
        {
            // An input stream can turn a failed read into a plain end of data, so a body cut off
            // by the deadline may look empty. With the time over, that case is thrown as a
            // time-out and counted as one.
            const PassOutcome outcome = TakeBody(body, response.has("Content-Encoding"), tries);
            if (deadline.IsOver() && outcome == PASS_AGAIN)
                throw Poco::TimeoutException("The answer took longer than the time-out");
            if (outcome == PASS_END)
                return PASS_END;
        }
        else if (status == Poco::Net::HTTPResponse::HTTP_NOT_FOUND)
        {
            MarkFailed();
            MarkUnanswered();
            wxLogError("DownloadFileItemThread HTTP_NOT_FOUND '%s'", current);
            command.SetThreadResultError(index, CommandEnums::USER_MESSAGE_PAGE_NOT_FOUND, wxString());
            return PASS_END;
        }
        else if ((status == Poco::Net::HTTPResponse::HTTP_UNAUTHORIZED ||
                  status == Poco::Net::HTTPResponse::HTTP_FORBIDDEN) &&
                 !startUrl.empty() && RenewSession(status, renewals, current))
            return PASS_AGAIN;
        else if (status == Poco::Net::HTTPResponse::HTTP_BAD_REQUEST)
        {
            // The site did answer, so the file is marked as failed but not as unanswered, and this
            // alone does not lead to a new reading of the detail page.
            MarkFailed();
            wxLogError("DownloadFileItemThread bad request '%s'", current);
            command.SetThreadResultError(index, "The bad request!");
            return PASS_END;
        }
        else
        {
            // A 401 or 403 also ends here when this file has already renewed the session or there
            // is no start address; the stored text then reads, for example, "Invalid response
            // status: 403".
            MarkFailed();
            wxLogError("DownloadFileItemThread invalid response status: %d", status);
            command.SetThreadResultError(index, wxString::Format("Invalid response status: %d", status));
            return PASS_END;
        }
    }
    catch (const BodyError& e)
    {
        MarkFailed();
        command.SetThreadResultError(index, wxString::FromUTF8(e.what()));
        return PASS_END;
    }
    catch (const Poco::Net::HostNotFoundException& e)
    {
        // This exception is also a Poco IOException, so its handler must stand before that one;
        // otherwise an unknown host would be retried like a broken connection.
        const wxString text = wxString::FromUTF8(e.displayText());
        wxLogMessage("DownloadFileItemThread: Internet problem - Msg:%s", text);
        Inform::GetInstance()->AddErrorMessage(_("Connection not available!") + " " + text);
        return PASS_END;
    }
    catch (const Poco::TimeoutException& e)
    {
        return TimedOut(wxString::FromUTF8(e.displayText()), current, exceptions) ? PASS_AGAIN : PASS_END;
    }
    catch (const Poco::IOException& e)
    {
        const wxString text = wxString::FromUTF8(e.displayText());
        // A read that the request's deadline cut short ends as a failed read.
        if (deadline.IsOver())
            return TimedOut(text, current, exceptions) ? PASS_AGAIN : PASS_END;
        // Failed reads and time-outs share this count: two time-outs and one failed read make
        // three. A failed read can come back at once, hence the pause before the next request.
        if (++exceptions <= MaxExceptionRepeats)
        {
            wxMilliSleep(RetryPauseMs);
            return PASS_AGAIN;
        }
        MarkFailed();
        MarkUnanswered();
        wxLogError("DownloadFileItemThread IOException: '%s' for request '%s'", text, current);
        command.SetThreadResultError(index, text);
        return PASS_END;
    }
    catch (const Poco::Exception& e)
    {
        // What arrives here, such as an address that does not parse, would fail the same way
        // again, so there is no retry.
        const wxString text = wxString::FromUTF8(e.displayText());
        MarkFailed();
        command.SetThreadResultError(index, text);
        wxLogError("DownloadFileItemThread poco exception: '%s' for request '%s'", text, current);
        return PASS_END;
    }
    catch (...)
    {
        // Keeps an unexpected exception from leaving Execute, whose clean-up and final update of
        // the offer must still run.
        MarkFailed();
        wxLogError("DownloadFileItemThread: unknown exception for request '%s'", current);
        return PASS_END;
    }
    // Reached after a redirect or an empty body, both of which raise the try count. They share one
    // budget: the file goes on until the count reaches MaxTries.
    return tries > 0 && tries < MaxTries ? PASS_AGAIN : PASS_END;
}

// Writes the body into a new file, has the pictures made from it and records the file's result.
// PASS_AGAIN comes back only for an empty body with tries left; the other outcomes are final.
DownloadFileItemThread::PassOutcome DownloadFileItemThread::TakeBody(std::istream& body, bool encoded, int& tries)
{
    DownloadFileCommand& command = *m_command;
    const size_t index = static_cast<size_t>(m_input->resultIndex);
    // The folder is taken as the file is made, not when the run began: the user may have
    // changed the data-files folder meanwhile, and every file written from then on goes there.
    FilesRoot* root = command.GetContext() ? &command.GetContext()->GetFilesRoot() : nullptr;
    const wxString folder = root ? root->Relocate(m_input->folder) : m_input->folder;
    if (folder != m_input->folder && !wxDirExists(folder))
        wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    {
        // Several files may belong to this offer, and whichever worker comes first gives it its
        // folder; the others find it set and only move it under the current root.
        std::lock_guard<std::mutex> guard(command.GetLock());
        if (CatalogItemImages* images = m_offer ? m_offer->GetImageList() : nullptr)
        {
            if (images->GetImageDir().empty())
                images->SetImageDir(folder);
            else if (root)
                images->SetImageDir(root->Relocate(images->GetImageDir()));
        }
    }
    // The name from the address is cut to a plain file name, so that no address can
    // write outside the folder; an unusable one falls back to the clock.
    wxString base;
    // Built from the address first asked for, not from the one a redirect led to.
    if (command.m_typeFileName == 0)
        base = FileHelper::SafeBaseName(m_input->address);
    if (base.empty())
        base = ClockName();
    // The name goes into the member before the body is read, so that Execute can remove the file
    // if reading throws.
    if (!FileHelper::MakeFolder(folder) || (m_file = FileHelper::CreateDownloadFile(folder, base)).empty())
    {
        MarkFailed();
        command.SetThreadResultError(index, "Can't create the download file!");
        return PASS_END;
    }
    // Same file name, one folder deeper: "photos/a.jpg" gets "photos/temp/a.jpg". The folder has
    // to end with a separator for this to work.
    const wxString tempFile = folder + "temp" + wxFileName::GetPathSeparator() + wxFileName(m_file).GetFullName();
    wxLogMessage("Download file name : %s", m_file);
    // A move of the data-files folder leaves this file and its pictures to this thread until
    // they are complete; then they follow the folder if it changed meanwhile.
    const wxString downloadFile = m_file;
    std::vector<wxString> pictures;
    // Three sizes in two places give six names, listed before any picture exists because the end
    // of writing needs them however the pass ends.
    for (const auto size :
         {CatalogItemImages::IMAGE_SMALL, CatalogItemImages::IMAGE_MEDIUM, CatalogItemImages::IMAGE_FULL})
    {
        pictures.push_back(FileHelper::GetImageFileName(size, downloadFile));
        pictures.push_back(FileHelper::GetImageFileName(size, tempFile));
    }
    if (root)
        root->BeginWriting(downloadFile);
    // However this pass ends, an error thrown while the body is read included.
    const EndOfWriting end(
        [&]
        {
            // Uses the copied name, since the member has usually been cleared by the time this
            // runs. Nothing is left to do if the files stayed in the same folder.
            if (!root || root->EndWriting(downloadFile, pictures) == folder || !m_offer)
                return;
            // Taken here because RelocatePictures needs it while workers run. No return of this
            // method may therefore happen with the command's lock held, or the thread would block
            // on itself.
            std::lock_guard<std::mutex> guard(command.GetLock());
            command.RelocatePictures(*m_offer);
        });

    // A negative result from decompression is raised to 0 and so treated like an empty body.
    const size_t bytes = encoded ? static_cast<size_t>(std::max(wxDecompress::DecompressFile(body, m_file), 0))
                                 : CopyBody(body, m_file, m_input->address);
    if (bytes == 0)
    {
        // The next pass creates a file of its own, so the empty one must not stay behind.
        wxRemoveFile(m_file);
        m_file.clear();
        wxLogWarning("DownloadFileItemThread responseStream is empty try one more #%d.", tries);
        ++tries;
        wxMilliSleep(RetryPauseMs);
        if (command.IsStopped())
            return PASS_END;
        return tries < MaxTries ? PASS_AGAIN : PASS_END;
    }

    // Asked once and kept, so that the branches below agree even if a stop arrives between them.
    const bool stopped = command.IsStopped();
    if (stopped)
    {
        MarkFailed();
        wxLogMessage("DownloadFileItemThread get signal stop");
        command.SetThreadResultError(index, "Signal stop!");
    }
    // After a stop no pictures are made, as the left side decides. The resizer is handed the
    // command's lock, so the call must be made without holding it.
    if (stopped || !FileHelper::ImageFileResize(m_offer, command.m_typeFile, m_file, tempFile, &command.GetLock()))
    {
        if (wxFileExists(m_file))
            wxRemoveFile(m_file);
        m_file.clear();
        MarkFailed();
        if (stopped)
            wxLogWarning("DownloadFileItemThread get command stop!");
        else
            wxLogError("DownloadFileItemThread Can't resize file!");
        command.SetThreadResultError(index, "Can't resize file!");
        return PASS_END;
    }
    m_file.clear();
    {
        wxCriticalSectionLocker locker(command.m_session->GetLock());
        // Reached only once the pictures are made; the failing paths have returned before and
        // leave the session's start time as it was.
        command.m_session->SetStartTime(wxDateTime::Now());
    }
    command.SetThreadResultOk(index);
    return PASS_END;
}

// Allows one renewal per file, so a site that keeps refusing cannot cause an endless loop. True
// means that the file is to be asked again, not that the renewal succeeded.
bool DownloadFileItemThread::RenewSession(int status, unsigned renewals, const wxString& url)
{
    if (m_renewed)
        return false;
    DownloadFileCommand& command = *m_command;
    wxLogWarning("DownloadFileItemThread the site refused '%s' (status %d) as in an expired session: it is renewed "
                 "and the file asked again",
                 url, status);
    // Set before the renewal, so an exception from it still uses up the one attempt. It also makes
    // the next pass send the session's cookies to the site's own host.
    m_renewed = true;
    RenewSiteSession(*command.m_session, command.m_networkSettings, command.m_userAgent, command.GetParserScript(),
                     renewals);
    return true;
}

// Swaps the in-process bit for the unfinished one and leaves the other progress bits alone;
// UpdateCatalog then keeps the stored photo addresses for the next try. It takes the command's
// lock itself, so the caller must not hold it.
void DownloadFileItemThread::MarkFailed()
{
    if (!m_offer)
        return;
    std::lock_guard<std::mutex> guard(m_command->GetLock());
    m_offer->SetProgressStateId((m_offer->GetProgressStateId() & ~CatalogItem::PROGRESS_IN_PROCESS) |
                                ProgressUnfinished);
}

// One flag for the whole run, whichever file raises it. ReadDetailPageAgain looks at it after the
// workers have ended and may then fetch fresh addresses.
void DownloadFileItemThread::MarkUnanswered()
{
    std::lock_guard<std::mutex> guard(m_command->GetLock());
    m_command->m_unanswered = true;
}

// Counts the time-out and returns true while another pass is allowed. With a limit of 3, the first
// three failures are retried and the fourth is final; the offer is marked only then, so a time-out
// that was overcome leaves no trace in its progress.
bool DownloadFileItemThread::TimedOut(const wxString& text, const wxString& url, int& exceptions)
{
    ++exceptions;
    wxLogMessage("DownloadFileItemThread: got time out exception do one more try #%d", exceptions);
    if (exceptions <= MaxExceptionRepeats)
        return true;
    MarkFailed();
    MarkUnanswered();
    wxLogError("DownloadFileItemThread TimeoutException: '%s' for request '%s'", text, url);
    m_command->SetThreadResultError(static_cast<size_t>(m_input->resultIndex), text);
    return false;
}

} // namespace Dravnel::Core
