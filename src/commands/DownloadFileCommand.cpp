#include "commands/DownloadFileCommand.h"

#include "commands/CommandsDataBaseProvider.h"
#include "commands/DownloadFileItemThread.h"
#include "commands/FileHelper.h"
#include "commands/InputParam.h"
#include "commands/OfferProgress.h"
#include "commands/RefusedFiles.h"
#include "commands/SearchRequest.h"
#include "commands/SiteRequest.h"
#include "data/CatalogItem.h"
#include "data/CatalogItemImages.h"
#include "data/ClassValue.h"
#include "data/NetworkSettings.h"
#include "data/SearchCriteria.h"
#include "data/Session.h"
#include "database/DataBaseProvider.h"
#include "factory/FilesRoot.h"
#include "factory/commands/ThreadPool.h"
#include "factory/workflows/WorkflowContext.h"

#include <memory>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/tokenzr.h>
#include <wx/utils.h>

namespace Dravnel::Core
{

namespace
{

/// Files are started this far apart.
constexpr unsigned long FileStartPauseMs = 5;
/// The flags of the single-offer refresh for each progress.
constexpr int RefreshPictures = 2;
constexpr int RefreshPhotos = 4;
constexpr int RefreshData = 10;
/// Used when the command's definition has no network settings of its own.
constexpr int DefaultTimeoutSeconds = 20;

/// The folder with a trailing separator.
wxString WithSeparator(const wxString& folder)
{
    if (folder.empty() || wxFileName::IsPathSeparator(folder.Last()))
        return folder;
    return folder + wxFileName::GetPathSeparator();
}

} // namespace

DownloadFileCommand::DownloadFileCommand(CommandData* commandData) : AbstractCommand(commandData)
{
    if (ThreadPool* pool = GetFilePool())
        pool->TopUp([] { return new DownloadFileItemThread(); });
}

DownloadFileCommand::~DownloadFileCommand() = default;

bool DownloadFileCommand::Stop()
{
    AbstractCommand::Stop();
    return true;
}

bool DownloadFileCommand::InitDownloadData()
{
    m_typeFile = static_cast<CommandEnums::CmdDownloadFileType>(ConstInt("TypeFile", 0));
    const WorkflowContext* context = GetContext();
    if (m_typeFile <= CommandEnums::DOWNLOAD_FILE_BIG_IMAGE && context && context->IsDisableDownloadImages())
        return false;
    m_typeFileName = ConstInt("TypeFileName", 1);
    const ClassValue* script = GetConstValue("ParserScript");
    SetParserScript(script ? script->GetParserScript() : nullptr);
    const int pages = ConstInt("PageNumbers", 0);
    m_fileNumbers = static_cast<uint64_t>(std::max(pages != 0 ? pages : ConstInt("FileNumbers", 0), 0));

    m_networkSettings = CommandNetworkSettings(GetCommandData());
    if (!m_networkSettings)
    {
        if (!m_defaultSettings)
            m_defaultSettings = std::make_unique<NetworkSettings>("GET", "HTTP/1.1", DefaultTimeoutSeconds);
        m_networkSettings = m_defaultSettings.get();
    }
    m_downloadFolder = FileHelper::GetFilesPath(m_typeFile, context ? context->GetFilesRootPath() : wxString());
    if (m_downloadFolder.empty())
    {
        wxLogError("DownloadFileCommand has no download folder for the files of kind %d", static_cast<int>(m_typeFile));
        return false;
    }
    const ClassValue* session = GlobalCmdValue("SessionCredantial");
    m_session = session ? dynamic_cast<Session*>(session->GetObject()) : nullptr;
    if (!m_session)
    {
        wxLogError("Cannot find global cmd value %s", "SessionCredantial");
        return false;
    }
    wxCriticalSectionLocker locker(m_session->GetLock());
    m_userAgent = m_session->GetUserAgent();
    return true;
}

bool DownloadFileCommand::OnExecuting()
{
    const bool ok = InitDownloadData();
    const size_t offers = GetResult()->GetOutputData().GetCount();
    m_sqlQueries.Clear();
    m_sqlQueries.Add(wxString(), offers);
    m_unanswered = false;
    if (ok)
    {
        EnsureThreadResults(static_cast<size_t>(m_fileNumbers));
        StartFiles(m_fileNumbers);
        if (ReadDetailPageAgain())
            return true;
    }

    // All photos of a single offer were fetched: the offer is done with them, and its one
    // refresh is this one (the end of the workflow changes nothing more for it). When some
    // did not come, it keeps the addresses of those, each in its place among the photos
    // still to fetch, and is opened for them again.
    const bool allPhotos = offers == 1 && (Offer(0)->GetProgressStateId() & ProgressAllPhotos);
    if (allPhotos)
    {
        CatalogItem* offer = Offer(0);
        const int later = offer->GetProgressStateId() & ProgressPicturesLater;
        if ((offer->GetProgressStateId() & ProgressUnfinished) != 0)
        {
            offer->SetBigImagesUrls(FailedPhotoAddresses(offer->GetBigImagesUrls()));
            offer->SetProgressStateId(ProgressDetailRead | later);
        }
        else
            offer->SetProgressStateId(ProgressAllPhotos | later);
        UpdateCatalog(offer, 0);
    }
    if (IsLastCommand() && !allPhotos)
        for (size_t j = 0; j < offers; ++j)
        {
            CatalogItem* offer = Offer(j);
            offer->SetProgressStateId(offer->GetProgressStateId() & ~CatalogItem::PROGRESS_IN_PROCESS);
            GiveUpFirstPhoto(*offer, j);
            UpdateCatalog(offer, static_cast<unsigned long>(j));
        }
    StoreImages();

    if (!CollectResults())
    {
        wxLogError("Too many errors in download threads!");
        SetResultError("Too many errors in download threads!");
        return false;
    }
    ChooseNext();
    return true;
}

bool DownloadFileCommand::ReadDetailPageAgain()
{
    WorkflowContext* context = GetContext();
    ArrayCatalogs& offers = GetResult()->GetOutputData();
    if (!context || offers.GetCount() != 1 || IsStopped() || !HasPreviousCommand(COMMAND_TYPE_INITIAL))
        return false;
    CatalogItem* offer = offers[0];
    if (!context->GetPhotosToFetch().empty())
    {
        // The detail page was read again for the photos that failed: their fresh addresses
        // are the offer's photos still to fetch, which the session command hands on.
        context->SetPhotosToFetch({});
    }
    else
    {
        // A file the site refused with an answer is at its address: the page would give the
        // same one. It is asked again at a later start, up to a bound (`RefusedFiles`).
        if (!context->IsStoredPhotoAddress() || context->IsDetailReadAgain() ||
            (offer->GetProgressStateId() & ProgressUnfinished) == 0 || !m_unanswered)
            return false;
        // The site may have moved its photos since their addresses were read (a kill in
        // between, a restart days later): the offer's detail page is read again for fresh
        // ones, once in a run. Stored meanwhile as it is to be picked up should the run end
        // before: an offer without its first photo as one whose detail page is to be read,
        // an offer with photos as one with those that failed still to fetch.
        wxLogWarning("A stored photo address of offer %zu does not answer: its detail page is read again",
                     offer->GetId());
        context->SetDetailReadAgain();
        if ((offer->GetProgressStateId() & ProgressAllPhotos) != 0)
        {
            std::vector<size_t> positions;
            const ArrayResultData& results = GetResult()->GetThreadResults();
            for (size_t i = 0; i < results.GetCount(); ++i)
                if (results[i]->GetResult() == ResultData::RESULT_ERROR)
                    positions.push_back(i + 1);
            context->SetPhotosToFetch(positions);
            offer->SetBigImagesUrls(FailedPhotoAddresses(offer->GetBigImagesUrls()));
            offer->SetProgressStateId(ProgressDetailRead | (offer->GetProgressStateId() & ProgressPicturesLater));
        }
        else
            offer->SetProgressStateId(ProgressCatalogRead);
        UpdateCatalog(offer, 0);
        StoreImages();
        offer->SetProgressStateId(ProgressCatalogRead);
    }
    // The failed files' results are dealt with here; the next run of the command starts clean.
    CollectResults();
    context->SetStoredPhotoAddress(false);
    offer->SetProgressStateId(offer->GetProgressStateId() | ProgressInWorkflow);
    offers.RemoveAt(0);
    context->SetCatalog(std::unique_ptr<CatalogItem>(offer));
    SetResultOk(COMMAND_TYPE_INITIAL, false);
    return true;
}

void DownloadFileCommand::GiveUpFirstPhoto(CatalogItem& offer, size_t file)
{
    const int progress = offer.GetProgressStateId();
    if ((progress & ProgressDetailRead) == 0 || (progress & ProgressUnfinished) == 0)
        return;
    const ClassValue* first = HasVariable(static_cast<int>(file), "DownloadFileUrl_%d")
                                  ? GetVariableValue(static_cast<int>(file), "DownloadFileUrl_%d")
                                  : nullptr;
    const wxString address = first ? first->GetString() : wxString();
    if (!RefusedFiles::GiveUp(offer, wxString::Format("its first photo '%s'", address)))
        return;
    // Stored as an offer whose photos wait for the user, all of them: opening them asks the
    // first one too.
    offer.SetProgressStateId(progress & ~ProgressUnfinished);
    if (!address.empty())
        offer.SetBigImagesUrls(address +
                               (offer.GetBigImagesUrls().empty() ? wxString() : ";" + offer.GetBigImagesUrls()));
}

wxString DownloadFileCommand::FailedPhotoAddresses(const wxString& addresses)
{
    // File i of an offer's photos is its address i: the photos that came leave an empty piece.
    wxArrayString pieces = wxStringTokenize(addresses, ";", wxTOKEN_RET_EMPTY);
    const ArrayResultData& results = GetResult()->GetThreadResults();
    for (size_t i = 0; i < pieces.GetCount(); ++i)
        if (i >= results.GetCount() || results[i]->GetResult() != ResultData::RESULT_ERROR)
            pieces[i].clear();
    return wxJoin(pieces, ';', 0);
}

bool DownloadFileCommand::OnExecuted(bool ok)
{
    if (ok)
    {
        TransitionConst("PageNumbers");
        TransitionVars(false, "DownloadPostParameters_%d");
    }
    return ok;
}

void DownloadFileCommand::StartFiles(uint64_t files)
{
    const size_t offers = GetResult()->GetOutputData().GetCount();
    size_t k = 0;
    for (uint64_t i = 0; i < files && !IsStopped(); ++i)
    {
        const int file = static_cast<int>(i);
        // The offer of a slot without a detail page (an expired one) has no photo address.
        const ClassValue* url =
            HasVariable(file, "DownloadFileUrl_%d") ? GetVariableValue(file, "DownloadFileUrl_%d") : nullptr;
        if (!url)
            continue;
        // Files past the last offer belong to the last offer that had one: a single offer
        // gets all of its photos.
        if (i < offers)
            k = static_cast<size_t>(i);
        if (offers == 0)
            break;
        CatalogItem* offer = Offer(k);
        const wxString address = url->GetString();
        if (address.empty())
        {
            std::lock_guard<std::mutex> guard(GetLock());
            UpdateCatalog(offer, static_cast<unsigned long>(k));
            continue;
        }
        wxString parameters;
        if (HasVariable(file, "DownloadPostParameters_%d"))
            parameters = GetVariableValue(file, "DownloadPostParameters_%d")->GetString();

        auto input = std::make_unique<InputParam>();
        if (!InitThreadInputParameters(input.get(), nullptr, m_session, address, parameters, false))
        {
            SetThreadResultError(static_cast<size_t>(i),
                                 wxString::Format("Can't build the request of '%s' with '%s'", address, parameters));
            continue;
        }
        input->offerIndex = k;
        input->resultIndex = i;
        {
            // Picture names are appended to the offer's folder: it must end with the separator.
            std::lock_guard<std::mutex> guard(GetLock());
            CatalogItemImages* images = offer->GetImageList();
            if (images && !images->GetImageDir().empty())
                images->SetImageDir(WithSeparator(images->GetImageDir()));
            input->folder = images && !images->GetImageDir().empty() ? images->GetImageDir() : m_downloadFolder;
        }
        CommandThread* worker = TakeFreeWorker(*GetFilePool());
        if (!worker)
            break;
        m_workers.push_back(worker);
        static_cast<DownloadFileItemThread*>(worker)->Init(this, input.release());
        wxMilliSleep(FileStartPauseMs);
    }
    WaitForWorkers(m_workers);
}

void DownloadFileCommand::RelocatePictures(CatalogItem& offer) const
{
    const WorkflowContext* context = GetContext();
    if (!context)
        return;
    const FilesRoot& root = context->GetFilesRoot();
    if (CatalogItemImages* images = offer.GetImageList())
        if (!images->GetImageDir().empty())
            images->SetImageDir(root.Relocate(images->GetImageDir()));
    if (!offer.GetImage().empty())
        offer.SetImage(root.Relocate(offer.GetImage()));
}

void DownloadFileCommand::UpdateCatalog(CatalogItem* offer, unsigned long offerIndex)
{
    // The stored paths name the folder the pictures are in now: a change of the data-files
    // folder since they were written moved them.
    RelocatePictures(*offer);
    if (offerIndex < m_sqlQueries.GetCount())
        if (const DataBaseProvider* database = CommandsDataBaseProvider::GetInstance()->GetDataBaseProvider())
        {
            // The addresses of the photos still to fetch replace those the offer was stored
            // with, unless a photo failed: then they stay whole for the next try.
            const bool failed = (offer->GetProgressStateId() & ProgressUnfinished) != 0;
            m_sqlQueries[offerIndex] = database->GetSqlQuerysToUpdateImagesInCatalogItem(offer, !failed);
        }
    // A value's picture still to read changes nothing of how the photos show.
    const int progress = offer->GetProgressStateId() & ~ProgressPicturesLater;
    int flags = 0;
    if (progress == ProgressCatalogRead)
        flags = RefreshPictures;
    else if (progress == ProgressAllPhotos)
        flags = RefreshPhotos;
    else if (progress == ProgressDetailRead || (progress & ProgressUnfinished))
        flags = RefreshData;
    if (flags != 0)
        UpdateItemOnFilterScreen(CatalogItemInformation{offer, flags});
}

void DownloadFileCommand::StoreImages()
{
    wxString sql;
    for (const wxString& query : m_sqlQueries)
        sql += query;
    if (sql.empty())
        return;
    const DataBaseProvider* database = CommandsDataBaseProvider::GetInstance()->GetDataBaseProvider();
    if (!database || !database->RunQuery(sql))
    {
        // The copies under "temp" stay: they are what the offers' pictures were made from.
        wxLogError("DownloadFileCommand cannot store the image data of %d offers",
                   static_cast<int>(m_sqlQueries.GetCount()));
        return;
    }
    for (size_t j = 0; j < m_sqlQueries.GetCount(); ++j)
        if (!m_sqlQueries[j].empty())
            database->DeleteCatalogImages(Offer(j)->GetImageList(), true);
}

void DownloadFileCommand::ChooseNext()
{
    if (IsLastCommand())
    {
        const ClassValue* taken = GlobalCmdValue("DownloadNewMessagesNumber");
        const long total = taken ? taken->GetInt() : 0;
        const SearchCriteria* criteria = GetSearchCriteria();
        if (criteria && static_cast<long>(criteria->GetMaxMessagesCount()) <= total)
            SetResultOk(CommandTypeID::GetEmpty());
        else if (HasPreviousCommand(COMMAND_TYPE_INITIAL))
            SetResultOk(COMMAND_TYPE_INITIAL, false);
        else if (HasPreviousCommand(COMMAND_TYPE_DOWNLOAD_HTML))
            SetResultOk(COMMAND_TYPE_DOWNLOAD_HTML, false);
        else
            SetResultOk();
        return;
    }
    if (HasNextCommand(COMMAND_TYPE_DOWNLOAD_HTML))
        SetResultOk(COMMAND_TYPE_DOWNLOAD_HTML, true);
    else
        SetResultOk();
}

int DownloadFileCommand::ConstInt(const wxString& name, int fallback) const
{
    const ClassValue* value = GetConstValue(name);
    return value ? value->GetInt() : fallback;
}

CatalogItem* DownloadFileCommand::Offer(size_t index)
{
    const ArrayCatalogs& offers = GetResult()->GetOutputData();
    return index < offers.GetCount() ? offers[index] : nullptr;
}

} // namespace Dravnel::Core
