#include "commands/DownloadHtmlItemThread.h"

#include "commands/CommandEnums.h"
#include "commands/DownloadHtmlCommand.h"
#include "commands/DownloadLimits.h"
#include "commands/OfferProgress.h"
#include "commands/PageMemory.h"
#include "commands/PageResponse.h"
#include "commands/PageText.h"
#include "commands/RefusedFiles.h"
#include "commands/SiteRequest.h"
#include "data/BannedProxy.h"
#include "data/CatalogItem.h"
#include "data/ClassValue.h"
#include "data/Inform.h"
#include "data/NetworkSettings.h"
#include "data/ProxiesInfo.h"
#include "data/ProxyData.h"
#include "data/SearchCriteria.h"
#include "data/Session.h"
#include "data/parserscript/ParserScript.h"
#include "data/parserscript/SearchBudget.h"
#include "data/text/PageCharacters.h"
#include "wxpoco/DeadlineSession.h"
#include "wxpoco/LocaleText.h"
#include "wxpoco/RequestDeadline.h"
#include "wxpoco/wxDecompress.h"

#include <Poco/CountingStream.h>
#include <Poco/Exception.h>
#include <Poco/Net/HTTPClientSession.h>
#include <Poco/Net/HTTPRequest.h>
#include <Poco/Net/HTTPResponse.h>
#include <Poco/Net/NetException.h>
#include <Poco/String.h>
#include <Poco/URI.h>
#include <algorithm>
#include <exception>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/utils.h>

namespace Dravnel::Core
{

namespace
{

using namespace DownloadLimits;

/// Reads the whole plain body, at most the size limit of every body. A body beyond it fails
/// the page, unless `overLimit` is given a page's own `limit`: then it says that the body
/// passed that one, and what was read is dropped.
std::string ReadPlainBody(std::istream& body, const wxString& url, size_t limit, bool* overLimit)
{
    limit = std::min(limit, wxDecompress::GetMaxInflatedSize());
    std::string bytes;
    char block[BodyBlockSize];
    while (body)
    {
        body.read(block, sizeof block);
        bytes.append(block, static_cast<size_t>(body.gcount()));
        if (bytes.size() <= limit)
            continue;
        if (overLimit)
        {
            *overLimit = true;
            return std::string();
        }
        wxLogError("DownloadHtmlItemThread the page '%s' exceeds the limit of %zu bytes", url, limit);
        throw BodyError("The page exceeds the size limit!");
    }
    return bytes;
}

} // namespace

void DownloadHtmlItemThread::Init(DownloadHtmlCommand* command, InParam* input)
{
    m_deepLevel = command->m_deepLevel;
    m_input.reset(input);
    m_command = command;
    SetWork(command, static_cast<size_t>(input->pageIndex));
}

void DownloadHtmlItemThread::Execute()
{
    const NetworkSettings* settings = m_command->m_networkSettings;
    const wxString url = m_input->address;
    const size_t index = static_cast<size_t>(m_input->pageIndex);
    const bool detail = m_command->m_typePage == CommandEnums::DOWNLOAD_DETAIL_PAGES;
    wxString name;
    if (m_command->m_typePage == CommandEnums::DOWNLOAD_CATALOG_PAGE)
        name = "CatalogPageText";
    else if (detail)
        name = wxString::Format("PageContent_%d", static_cast<int>(index));

    wxString text;
    bool done = false;
    m_waiting.reset();
    try
    {
        m_givenUp = false;
        m_gone = false;
        m_unanswered = false;
        done = Download(settings, url, 1, text);
        if (!done)
        {
            if (!m_givenUp)
                wxLogMessage("DownloadHtmlItemThread some error in thread, we create empty contentValue.");
            text.clear();
        }
    }
    catch (const std::exception& e)
    {
        wxLogError("DownloadHtmlItemThread crash std::exception what() = \"%s\", url=%s", wxString::FromUTF8(e.what()),
                   url);
        text.clear();
    }
    catch (...)
    {
        wxLogError("DownloadHtmlItemThread crash url=%s", url);
        text.clear();
    }
    if (!done)
        m_waiting.reset();
    // A page given up leaves its slot without a page, as an expired offer's: nothing of it is
    // read, and its offer is not marked to be read again.
    if (m_givenUp)
        name.clear();
    else if (detail)
        m_command->SetThreadOutputValue(index, wxString::Format("DownloadPageUrl_%d", static_cast<int>(index)),
                                        new ClassValue(url));
    else if (!name.empty())
        // The catalog's addresses (photos) are resolved against it.
        m_command->SetThreadOutputValue(index, "CatalogPageUrl", new ClassValue(url));
    // A detail page waits for its parsing as UTF-8, a quarter of its text (`PageText`); it is
    // made so within the share of the memory in flight that its download took.
    if (!name.empty())
        m_command->SetThreadOutputValue(
            index, name, detail ? PageText::TakingText(text, std::move(m_waiting)) : ClassValue::TakingText(text));
    m_waiting.reset();
    m_held.Release();
    m_input.reset();
    m_command = nullptr;
}

bool DownloadHtmlItemThread::Download(const NetworkSettings* settings, const wxString& url, unsigned long level,
                                      wxString& out)
{
    DownloadHtmlCommand& command = *m_command;
    Session& siteSession = *command.m_session;
    const size_t index = static_cast<size_t>(m_input->pageIndex);
    int tries = 0;
    int exceptions = 0;
    wxString current = url;
    int proxyIndex = -1;
    // A page that answers as an expired session is asked again once, in a new session.
    bool renewed = false;
    for (;;)
    {
        // No share of the memory in flight is held while the site is asked.
        m_held.Release();
        if (command.IsStopped())
            return Fail();
        std::unique_ptr<Poco::Net::HTTPClientSession> session;
        RequestDeadline deadline;
        deadline.SetTimeout(Poco::Timespan(SessionTimeoutSeconds(settings), 0));
        ProxyData* proxy = nullptr;
        try
        {
            // Addresses come from the site's pages and redirects: one that does not parse
            // or names another scheme fails this page only.
            const Poco::URI uri(std::string(current.utf8_str()));
            session = CreateDeadlineSession(uri, deadline);
            if (!session)
            {
                command.SetThreadResultError(index, wxString::Format("Can't open the address '%s'", current));
                return Fail();
            }
            InitSession(uri, *session, settings);
            proxyIndex = -1;
            if (command.m_bannedProxy && command.m_typePage == CommandEnums::DOWNLOAD_DETAIL_PAGES)
            {
                proxy = ProxiesInfo::GetInstance()->GetNextProxy(command.m_bannedProxy, &proxyIndex);
                if (proxy)
                    session->setProxy(ToLocaleBytes(proxy->GetHost()), static_cast<Poco::UInt16>(proxy->GetPort()));
            }
            // The request's own cookies (those of the search request) go out with the
            // session's cookies as they stand now, which a redirect may just have set.
            Poco::Net::NameValueCollection cookies = m_input->cookies;
            unsigned renewals = 0;
            wxString startUrl;
            {
                wxCriticalSectionLocker locker(siteSession.GetLock());
                siteSession.SetLastUrl(current);
                renewals = siteSession.GetRenewals();
                startUrl = siteSession.GetStartUrl();
                for (const auto& [cookieName, value] : siteSession.GetCookies())
                    if (!value.empty())
                        cookies.set(cookieName, value);
            }
            Poco::Net::HTTPRequest request;
            Poco::Net::HTTPResponse response;
            InitRequest(request, command.m_userAgent, settings);
            if (!m_referer.empty())
                request.set("Referer", ToLocaleBytes(m_referer));
            if (tries != 0)
                request.setMethod(Poco::Net::HTTPRequest::HTTP_GET);
            const std::string target = uri.getPathAndQuery();
            request.setURI(target.empty() ? std::string("/") : target);

            deadline.Start();
            std::istream& body =
                ReceiveResponse(*session, request, response, m_input->parameters, cookies, tries != 0 || level > 1);
            FillSession(response, command.GetParserScript(), &siteSession, false);
            wxLogMessage("Send request: host:%s url:%s", wxString::FromUTF8(request.getHost()),
                         wxString::FromUTF8(request.getURI()));

            const int status = response.getStatus();
            if (status == Poco::Net::HTTPResponse::HTTP_TEMPORARY_REDIRECT ||
                status == Poco::Net::HTTPResponse::HTTP_FOUND ||
                status == Poco::Net::HTTPResponse::HTTP_MOVED_PERMANENTLY)
            {
                const std::string& location = response.get("Location");
                wxLogWarning("DownloadHtmlItemThread: status: %d changed location: %s -> %s", status,
                             wxString::FromUTF8(request.getURI()), wxString::FromUTF8(location));
                // Resolved against the address that answered, so a path-only location keeps
                // its scheme, host and port.
                Poco::URI next(uri);
                try
                {
                    next.resolve(location);
                }
                catch (const Poco::SyntaxException& e)
                {
                    const wxString text = wxString::FromUTF8(e.displayText());
                    wxLogError("DownloadHtmlItemThread bad location '%s' for request '%s': %s",
                               wxString::FromUTF8(location), current, text);
                    command.SetThreadResultError(index, text);
                    return Fail();
                }
                // The site sends a page whose session it no longer knows to its start page,
                // which would be read as the page: the session is renewed and the page
                // asked again, as it was asked first; a second time the page fails.
                if (current != startUrl && IsSessionStart(next, startUrl))
                {
                    if (renewed)
                    {
                        wxLogError("DownloadHtmlItemThread the site ended the new session too at '%s'", current);
                        command.SetThreadResultError(
                            index, wxString::Format("The site does not keep the session for '%s'", current));
                        return Fail();
                    }
                    wxLogWarning("DownloadHtmlItemThread the session expired at '%s': it is renewed", current);
                    session.reset();
                    renewed = true;
                    RenewSiteSession(siteSession, settings, command.m_userAgent, command.GetParserScript(), renewals);
                    continue;
                }
                current = wxString::FromUTF8(next.toString());
                ++tries;
            }
            else if (status == Poco::Net::HTTPResponse::HTTP_OK || status == Poco::Net::HTTPResponse::HTTP_ACCEPTED)
            {
                const wxString contentType = wxString::FromUTF8(response.getContentType()).Lower();
                // A detail page larger than an offer's page may be is refused before it is
                // decoded, its offer given up; a larger catalog page fails as before.
                const bool detail = command.m_typePage == CommandEnums::DOWNLOAD_DETAIL_PAGES;
                const size_t limit = detail ? MaxDetailPageBytes : wxDecompress::GetMaxInflatedSize();
                const bool compressed = response.has("Content-Encoding");
                std::string bytes;
                bool overLimit = false;
                size_t received = 0;
                if (compressed)
                {
                    Poco::CountingInputStream counted(body);
                    wxDecompress::InflateBody(counted, limit, bytes, overLimit, detail);
                    received = static_cast<size_t>(counted.chars());
                }
                else
                {
                    bytes = ReadPlainBody(body, current, limit, detail ? &overLimit : nullptr);
                    received = bytes.size();
                }
                command.UpdateProgressSpeed(static_cast<int>(received));
                if (overLimit && detail)
                    return GiveUp(current, wxString::Format("the page is larger than the %zu bytes an offer's page "
                                                            "may have",
                                                            limit));
                // Its text and the pieces its checks cut wait for their share of the memory
                // of the pages in flight.
                PageMemory::Reservation& held = m_held;
                if (!PageMemory::Reserve(PageMemory::CostOf(bytes.size()), held,
                                         [&command] { return command.IsStopped(); }))
                    return Fail();
                wxString text;
                if (!bytes.empty())
                    text = compressed ? wxDecompress::ToText(bytes, contentType) : DecodePageBody(bytes, contentType);
                std::string().swap(bytes);
                // Control characters carry nothing a reader of the page sees, and would reach
                // the stored texts; every charset decodes leniently, so a body that does not
                // inflate is what reads as no text at all.
                PageCharacters::Clean(text);
                if (text.empty() && received > 0)
                    wxLogError("DownloadHtmlItemThread no text could be read from the %zu bytes of '%s' (%s)", received,
                               current, contentType);
                if (deadline.IsOver())
                    throw Poco::TimeoutException("The answer took longer than the time-out");
                session.reset();
                if (text.empty())
                {
                    wxLogWarning("DownloadHtmlItemThread content is empty try one more #%d.", tries);
                    ++tries;
                    wxMilliSleep(RetryPauseMs);
                }
                else
                {
                    if (command.IsStopped())
                        return Fail();
                    // The page's pattern searches share one budget, which a stop ends too.
                    SearchBudget searches([&command] { return command.IsStopped(); });
                    const int type = CheckPageContent(text, command.GetParserScript());
                    if (searches.IsOver())
                        return searches.IsStopped() ? Fail() : GiveUp(current, searches.GetReason());
                    if (type != CommandEnums::USER_MESSAGE_VALID)
                    {
                        command.SetThreadResultError(index, type, wxString());
                        // A page that says the offer expired, or that nothing matches, is the
                        // site's ordinary answer, not an error.
                        const wxLogLevel logLevel =
                            type <= CommandEnums::USER_MESSAGE_CONTENT_EXPIRED ? wxLOG_Message : wxLOG_Error;
                        m_gone = detail && (type == CommandEnums::USER_MESSAGE_CONTENT_EXPIRED ||
                                            type == CommandEnums::USER_MESSAGE_PAGE_NOT_FOUND);
                        if (!detail && type == CommandEnums::USER_MESSAGE_SEARCH_DATA_NOT_FOUND)
                        {
                            const SearchCriteria* searched = command.GetSearchCriteria();
                            wxLogMessage("The site found nothing for request %zu at '%s': the pass ends without offers",
                                         searched ? static_cast<size_t>(searched->GetId()) : size_t(0),
                                         wxString::FromUTF8(request.getURI()));
                        }
                        else
                            wxLogGeneric(
                                logLevel, "DownloadHtmlItemThread cannot render content error:%d url:'%s', Type:%d ",
                                type, wxString::FromUTF8(request.getURI()), static_cast<int>(command.m_typePage));
                        return Fail();
                    }
                    if (level < m_deepLevel && !m_input->nextPage)
                    {
                        const wxArrayString subPages = GetNextLevelUrls(text);
                        if (searches.IsOver())
                            return searches.IsStopped() ? Fail() : GiveUp(current, searches.GetReason());
                        // The sub-pages take shares of their own, and no share is held while
                        // they are asked: meanwhile the page waits as UTF-8, about its own
                        // size, instead of its text of four bytes a character.
                        auto waiting = std::make_unique<PageText>(text);
                        wxString().swap(text);
                        held.Release();
                        m_referer = current;
                        for (const wxString& subPage : subPages)
                        {
                            // Relative to the address that answered, as a browser reads it.
                            if (!Download(settings, ResolveAddress(current, subPage), level + 1, out))
                                return Fail();
                            if (command.IsStopped())
                                break;
                        }
                        // A detail page is handed on as UTF-8 anyway: it stays so, after its
                        // sub-pages' text (`Execute`). Any other page is made text again, and
                        // joined to the sub-pages' text, within a share covering both.
                        if (detail && level == 1)
                            m_waiting = std::move(waiting);
                        else if (level == 1 || level == m_deepLevel)
                        {
                            if (!PageMemory::Reserve(PageMemory::CostOf(waiting->GetBytes() + out.length()), held,
                                                     [&command] { return command.IsStopped(); }))
                                return Fail();
                            text = waiting->GetText();
                        }
                    }
                    if (level == 1 || level == m_deepLevel)
                    {
                        if (out.empty())
                            out.swap(text);
                        else
                            out += text;
                    }
                    if (proxyIndex >= 0)
                        command.SetThreadOutputValue(index,
                                                     wxString::Format("IndexProxyData_%d", static_cast<int>(index)),
                                                     new ClassValue(proxyIndex));
                    return true;
                }
            }
            else if (status == Poco::Net::HTTPResponse::HTTP_BAD_REQUEST)
            {
                wxLogError("DownloadHtmlItemThread bad request '%s'", current);
                command.SetThreadResultError(index, "The bad request!");
                return Fail();
            }
            else if (status == Poco::Net::HTTPResponse::HTTP_FORBIDDEN)
            {
                if (proxy && command.m_bannedProxy)
                {
                    command.m_bannedProxy->Hold();
                    command.m_bannedProxy->GetBannedHosts().Add(proxy->GetHost());
                    command.m_bannedProxy->Release();
                    wxLogWarning("DownloadHtmlItemThread the proxy '%s' is banned for '%s'", proxy->GetHost(), current);
                }
                return Fail();
            }
            else if (status == Poco::Net::HTTPResponse::HTTP_NOT_FOUND)
            {
                wxLogError("DownloadHtmlItemThread HTTP_NOT_FOUND '%s'", current);
                command.SetThreadResultError(index, CommandEnums::USER_MESSAGE_PAGE_NOT_FOUND, wxString());
                m_gone = command.m_typePage == CommandEnums::DOWNLOAD_DETAIL_PAGES;
                return Fail();
            }
            else
            {
                wxLogError("DownloadHtmlItemThread Invalid response status: %d", status);
                command.SetThreadResultError(index, wxString::Format("Invalid response status: %d", status));
                return Fail();
            }
        }
        catch (const BodyError& e)
        {
            command.SetThreadResultError(index, wxString::FromUTF8(e.what()));
            return Fail();
        }
        catch (const Poco::SyntaxException& e)
        {
            const wxString text = wxString::FromUTF8(e.displayText());
            wxLogError("DownloadHtmlItemThread bad address '%s': %s", current, text);
            command.SetThreadResultError(index, text);
            return Fail();
        }
        catch (const Poco::Net::HostNotFoundException& e)
        {
            const wxString text = wxString::FromUTF8(e.displayText());
            wxLogMessage("DownloadHtmlItemThread: Internet problem - Msg:%s", text);
            Inform::GetInstance()->AddErrorMessage(_("Connection not available!") + " " + text);
            m_unanswered = true;
            return Fail();
        }
        catch (const Poco::TimeoutException& e)
        {
            if (TimedOut(wxString::FromUTF8(e.displayText()), current, exceptions))
                continue;
            m_unanswered = true;
            return Fail();
        }
        catch (const Poco::IOException& e)
        {
            // A read that the request's deadline cut short ends as a failed read.
            if (deadline.IsOver())
            {
                if (TimedOut(wxString::FromUTF8(e.displayText()), current, exceptions))
                    continue;
                m_unanswered = true;
                return Fail();
            }
            if (++exceptions <= MaxExceptionRepeats)
            {
                wxMilliSleep(RetryPauseMs);
                continue;
            }
            const wxString text = wxString::FromUTF8(e.displayText());
            wxLogError("DownloadHtmlItemThread IOException: '%s' for request '%s'", text, current);
            command.SetThreadResultError(index, text);
            m_unanswered = true;
            return Fail();
        }
        catch (const Poco::Exception& e)
        {
            const wxString text = wxString::FromUTF8(e.displayText());
            command.SetThreadResultError(index, text);
            wxLogError("DownloadHtmlItemThread poco exception: '%s' for request '%s'", text, current);
            Inform::GetInstance()->AddErrorMessage(_("Connection not available!") + " " + text);
            return Fail();
        }
        catch (...)
        {
            command.SetThreadResultError(index, "Unknown exception");
            wxLogError("DownloadHtmlItemThread: unknown exception for request '%s'", current);
            return Fail();
        }
        if (tries <= 0 || tries >= MaxTries)
            return Fail();
    }
}

bool DownloadHtmlItemThread::TimedOut(const wxString& text, const wxString& url, int& exceptions)
{
    ++exceptions;
    wxLogMessage("DownloadHtmlItemThread: got time out exception do one more try #%d", exceptions);
    if (exceptions <= MaxExceptionRepeats)
        return true;
    wxLogError("DownloadHtmlItemThread TimeoutException: '%s' for request '%s'", text, url);
    m_command->SetThreadResultError(static_cast<size_t>(m_input->pageIndex), text);
    return false;
}

bool DownloadHtmlItemThread::GiveUp(const wxString& url, const wxString& reason)
{
    const size_t index = static_cast<size_t>(m_input->pageIndex);
    if (m_command->m_typePage != CommandEnums::DOWNLOAD_DETAIL_PAGES)
    {
        m_command->SetThreadResultError(index, reason);
        wxLogError("DownloadHtmlItemThread the page '%s' is refused: %s", url, reason);
        return false;
    }
    // Reading the page again in this run would end the same way: the offer keeps its catalog
    // entry and waits for a later start, or is read by no later pass or start once its page
    // was refused at enough starts (the command stores it so). It is no failure of the walk,
    // which goes on with the other offers even when every page of a catalog page is refused.
    m_givenUp = true;
    CatalogItem* offer = nullptr;
    {
        std::lock_guard<std::mutex> guard(m_command->GetLock());
        const ArrayCatalogs& offers = m_command->GetResult()->GetOutputData();
        if (index < offers.GetCount() && offers[index]->GetId() != 0)
        {
            offer = offers[index];
            RefusedFiles::RefusePage(*offer, url, reason);
        }
    }
    if (!offer)
    {
        wxLogError("The offer page '%s' is refused: %s", url, reason);
        return false;
    }
    m_command->UpdateItemOnFilterScreen(CatalogItemInformation{offer, CatalogItemInformation::CHANGE_STATE});
    return false;
}

bool DownloadHtmlItemThread::Fail()
{
    // A failed catalog page leaves the offers alone: the offers in the command's list then
    // belong to an earlier page, not to this one. An offer given up stays so.
    if (m_command->m_typePage != CommandEnums::DOWNLOAD_DETAIL_PAGES || m_givenUp)
        return false;
    // A stored offer's refresh (the user opened it, or a start resumes it) whose site does
    // not answer leaves the offer as it is shown, its stored photos and all: it is not
    // marked as a failed download, which the lists and the detail show with a crossed
    // picture. The page is asked again at the next refresh.
    const bool keep = m_unanswered && m_command->HasPreviousCommand(COMMAND_TYPE_INITIAL);
    const size_t index = static_cast<size_t>(m_input->pageIndex);
    CatalogItem* offer = nullptr;
    {
        std::lock_guard<std::mutex> guard(m_command->GetLock());
        const ArrayCatalogs& offers = m_command->GetResult()->GetOutputData();
        if (index < offers.GetCount() && offers[index]->GetId() != 0)
        {
            offer = offers[index];
            offer->SetProgressStateId((offer->GetProgressStateId() & ~ProgressInWorkflow) |
                                      (keep ? 0 : ProgressUnfinished) | (m_gone ? ProgressGone : 0));
        }
    }
    if (offer)
        m_command->UpdateItemOnFilterScreen(CatalogItemInformation{offer, CatalogItemInformation::CHANGE_STATE});
    return false;
}

wxArrayString DownloadHtmlItemThread::GetNextLevelUrls(wxString& text) const
{
    wxArrayString urls;
    if (text.empty())
        return urls;
    const ParserScript* script = m_command->GetParserScript();
    const Procedure* procedure = script ? script->GetProcedure("PS_GET_SUB_PAGES_URLS") : nullptr;
    if (!procedure || procedure->IsEmpty())
        return urls;
    // Not copied: a copy of a page takes four bytes a character.
    urls = procedure->ExecuteInPlace(text);
    RemoveDublicateUrls(urls);
    return urls;
}

void DownloadHtmlItemThread::RemoveDublicateUrls(wxArrayString& urls)
{
    wxArrayString unique;
    for (const wxString& url : urls)
        if (unique.Index(url, true) == wxNOT_FOUND)
            unique.Add(url);
    urls.swap(unique);
}

} // namespace Dravnel::Core
