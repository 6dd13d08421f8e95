#include "commands/DownloadHtmlCommand.h"

#include "commands/CommandsDataBaseProvider.h"
#include "commands/DownloadHtmlItemThread.h"
#include "commands/InParam.h"
#include "commands/OfferProgress.h"
#include "commands/RefusedFiles.h"
#include "commands/SearchRequest.h"
#include "commands/SiteRequest.h"
#include "commands/Utils.h"
#include "contracts/ResultData.h"
#include "data/BannedProxy.h"
#include "data/CatalogItem.h"
#include "data/ClassValue.h"
#include "data/NetworkSettings.h"
#include "data/Session.h"
#include "data/UrlFormatter.h"
#include "database/DataBaseProvider.h"
#include "factory/commands/ThreadPool.h"

#include <memory>
#include <wx/log.h>
#include <wx/utils.h>

namespace Dravnel::Core
{

namespace
{

/// Detail pages are started this far apart.
constexpr unsigned long DetailStartPauseMs = 5;
/// Catalog pages in a row that a walk passes by when they cannot be read; the next one that
/// cannot be read ends it.
constexpr int MaxPassedCatalogPages = 2;

} // namespace

DownloadHtmlCommand::DownloadHtmlCommand(CommandData* commandData) : AbstractCommand(commandData)
{
    if (ThreadPool* pool = GetHtmlPool())
        pool->TopUp([] { return new DownloadHtmlItemThread(); });
}

void DownloadHtmlCommand::Init(CommandThread* worker, InParam* input)
{
    m_workers.push_back(worker);
    static_cast<DownloadHtmlItemThread*>(worker)->Init(this, input);
}

bool DownloadHtmlCommand::Stop() { return AbstractCommand::Stop(); }

bool DownloadHtmlCommand::OnExecuting()
{
    m_walkEnded = false;
    if (!InitDownloadData())
        return false;
    const bool ok = m_typePage == CommandEnums::DOWNLOAD_CATALOG_PAGE ? DownloadCatalogPage() : DownloadDetailsPages();
    if (!ok)
        return false;
    if (!m_walkEnded)
        SetResultOk();
    return true;
}

bool DownloadHtmlCommand::InitDownloadData()
{
    const ClassValue* script = GetConstValue("ParserScript");
    SetParserScript(script ? script->GetParserScript() : nullptr);
    m_typePage = static_cast<CommandEnums::DownloadTypePage>(ConstInt("TypePage", 0));
    m_deepLevel = static_cast<unsigned long>(std::max(ConstInt("DeepLevelOfSubPages", 1), 0));
    m_networkSettings = CommandNetworkSettings(GetCommandData());
    const ClassValue* banned = GlobalWorkflowValue("BannedProxies");
    m_bannedProxy = banned ? dynamic_cast<BannedProxy*>(banned->GetObject()) : nullptr;
    const ClassValue* session = GlobalCmdValue("SessionCredantial");
    m_session = session ? dynamic_cast<Session*>(session->GetObject()) : nullptr;
    if (!m_session)
    {
        SetResultError(wxString::Format("Cannot find global cmd value %s", "SessionCredantial"));
        return false;
    }
    wxCriticalSectionLocker locker(m_session->GetLock());
    m_userAgent = m_session->GetUserAgent();
    return true;
}

bool DownloadHtmlCommand::DownloadCatalogPage()
{
    wxString nextUrl = GlobalText("NextCatalogPageUrl");
    wxString nextParameters = GlobalText("NextCatalogPageParameters");
    const bool updateNextPage = ConstInt("IsUpdateNextPageUrl", 0) != 0;
    for (int passed = 0;; ++passed)
    {
        if (!DownloadCatalogPage(nextUrl, nextParameters, updateNextPage))
            return false;
        if (CollectResults())
            return true;
        // "Nothing found" is the site's answer to a request without a match (or to a page
        // past the last one), not a failed download: the pass ends here with the offers it
        // has, and the request waits for its period like any other. Counted as a failure,
        // it was asked again every 15 s in a new session, which a site bans a client for.
        if (!IsStopped() && !GetResult()->GetThreadResults().IsEmpty() &&
            GetResult()->GetThreadResults()[0]->GetUserMessageType() ==
                CommandEnums::USER_MESSAGE_SEARCH_DATA_NOT_FOUND)
        {
            m_walkEnded = true;
            SetResultOk(CommandTypeID::GetEmpty());
            return true;
        }
        // A later page that could not be read is passed by: the walk goes on with the page
        // after it, so that the offers below it are still found. The first page, a stop,
        // a page that said something else (a fuzzy request, a page not found) and a page
        // whose follower is not known end the walk as before.
        wxString following;
        wxString followingParameters;
        wxString number;
        const bool silent =
            GetResult()->GetThreadResults().IsEmpty() || GetResult()->GetThreadResults()[0]->GetUserMessageType() == 0;
        if (nextUrl.empty() || IsStopped() || !silent || passed >= MaxPassedCatalogPages ||
            !FollowingCatalogPage(nextUrl, nextParameters, GlobalText("CatalogPageNumber"), following,
                                  followingParameters, number))
        {
            wxLogError("DownloadCatalogPage - Error in download thread!");
            SetResultError("Error in download thread!");
            return false;
        }
        wxLogError("The catalog page '%s' could not be read: it is passed by, and the walk goes on with '%s'", nextUrl,
                   following);
        nextUrl = following;
        nextParameters = followingParameters;
        SetGlobalCmdValue("NextCatalogPageUrl", ClassValue(nextUrl));
        SetGlobalCmdValue("NextCatalogPageParameters", ClassValue(nextParameters));
        SetGlobalCmdValue("CatalogPageNumber", ClassValue(number));
        const ClassValue* before = GlobalCmdValue("CatalogPagesPassedBy");
        SetGlobalCmdValue("CatalogPagesPassedBy", ClassValue((before ? before->GetInt() : 0) + 1));
    }
}

bool DownloadHtmlCommand::DownloadCatalogPage(const wxString& nextUrl, const wxString& nextParameters,
                                              bool updateNextPage)
{
    auto input = std::make_unique<InParam>();
    input->pageIndex = 0;
    input->nextPage = !nextUrl.empty();
    const bool firstOrRebuilt = nextUrl.empty() || updateNextPage;
    if (!InitThreadInputParameters(input.get(), GetSearchCriteria(), m_session, nextUrl, nextParameters,
                                   firstOrRebuilt))
    {
        SetResultError(
            wxString::Format("Can't build the catalog page request '%s' with '%s'", nextUrl, nextParameters));
        return false;
    }
    if (firstOrRebuilt && m_networkSettings)
        if (const UrlFormatter* formatter = m_networkSettings->GetFormater())
        {
            input->address = formatter->FormatUrl(input->parameters);
            formatter->FormatGetPost(input->parameters);
            formatter->FormatCookies(input->cookies);
        }

    CommandThread* worker = TakeFreeWorker(*GetHtmlPool());
    if (!worker)
        return false;
    EnsureThreadResults(1);
    Init(worker, input.release());
    WaitForWorkers(m_workers);
    return true;
}

bool DownloadHtmlCommand::DownloadDetailsPages()
{
    const int count = ConstInt("PageNumbers", 0);
    if (count <= 0)
        return false;
    EnsureThreadResults(static_cast<size_t>(count));
    for (int i = 0; i < count && !IsStopped(); ++i)
    {
        const ArrayCatalogs& offers = GetResult()->GetOutputData();
        if (static_cast<size_t>(i) >= offers.GetCount())
            continue;
        const wxString address = offers[i]->GetDetailUrls();
        if (address.empty())
            continue;
        wxString parameters;
        if (HasVariable(i, "DownloadPostParameters_%d"))
            parameters = GetVariableValue(i, "DownloadPostParameters_%d")->GetString();

        auto input = std::make_unique<InParam>();
        input->pageIndex = static_cast<uint64_t>(i);
        if (!InitThreadInputParameters(input.get(), nullptr, m_session, address, parameters, true))
        {
            SetThreadResultError(static_cast<size_t>(i),
                                 wxString::Format("Can't build the request of '%s' with '%s'", address, parameters));
            continue;
        }
        CommandThread* worker = TakeFreeWorker(*GetHtmlPool());
        if (!worker)
            break;
        Init(worker, input.release());
        wxMilliSleep(DetailStartPauseMs);
    }
    WaitForWorkers(m_workers);
    StoreRefused();
    SetOutputConst("PageContentsNumbers", new ClassValue(count));
    if (!CollectResults())
    {
        SetResultError("Error in download thread!");
        return false;
    }
    return true;
}

void DownloadHtmlCommand::StoreRefused()
{
    wxString statements;
    for (const CatalogItem* offer : GetResult()->GetOutputData())
        if (offer->GetId() != 0 && RefusedFiles::IsPageRefused(offer->GetProgressStateId()))
            statements += RefusedPageStatement(*offer);
        else if (offer->GetId() != 0 && (offer->GetProgressStateId() & ProgressGone) != 0)
            // Stored at once: a run whose every page is gone ends in an error before any
            // later command stores the offer, and a start would ask the page again.
            statements += wxString::Format("UPDATE CatalogItem SET progressStateId=%d WHERE catalogId=%zu;\n",
                                           offer->GetStoredProgress(), offer->GetId());
    if (statements.empty())
        return;
    const DataBaseProvider* database = CommandsDataBaseProvider::GetInstance()->GetDataBaseProvider();
    if (database && !database->RunQuery(statements))
        wxLogError("The offers whose pages were refused could not be stored so; a later start reads their pages "
                   "again: %s",
                   statements);
}

wxString DownloadHtmlCommand::GlobalText(const wxString& name) const
{
    const ClassValue* value = GlobalCmdValue(name);
    return value ? value->GetString() : wxString();
}

int DownloadHtmlCommand::ConstInt(const wxString& name, int fallback) const
{
    const ClassValue* value = GetConstValue(name);
    return value ? value->GetInt() : fallback;
}

} // namespace Dravnel::Core
