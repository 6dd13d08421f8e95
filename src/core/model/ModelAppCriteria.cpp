// Search requests and the three offer lists: each operation goes to the database first;
// memory and the engine follow only when the database call succeeded.
#include "configuration/Settings.h"
#include "core/model/ModelApp.h"
#include "core/model/OfferListLoader.h"
#include "core/model/SortValueCopy.h"
#include "core/model/StorageData.h"
#include "data/ArraySizeT.h"
#include "data/CatalogItem.h"
#include "data/CatalogItemImages.h"
#include "data/CatalogItemImagesHandler.h"
#include "data/CombinationCriteria.h"
#include "data/Contact.h"
#include "data/DateTimeIndex.h"
#include "data/DetailInfo.h"
#include "data/DetailInfoHendler.h"
#include "data/FavoriteFolder.h"
#include "data/MeasureUI.h"
#include "data/Parameter.h"
#include "data/Priority.h"
#include "data/SearchCriteria.h"
#include "data/SearchCriteriaParameter.h"
#include "data/SearchCriterias.h"
#include "data/WebPage.h"
#include "data/WebPages.h"
#include "data/WebSite.h"
#include "data/WorkflowData.h"
#include "database/DataBaseProvider.h"
#include "workflowcore/Manager.h"
#include "workflowcore/WorkFlowCore.h"
#include "workflowcore/data/RefreshPeriods.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <wx/app.h>
#include <wx/datetime.h>
#include <wx/log.h>
#include <wx/timer.h>

namespace Dravnel::Core
{

namespace
{

long ModelLong(const wxString& name, long fallback)
{
    Configuration::FieldInfo* field = Configuration::Settings::GetInstance()->GetField("Model", name);
    return field && field->GetValue().GetType() == "long" ? field->GetValue().GetLong() : fallback;
}

/// Sort column and direction first, then an empty list: a failed reload leaves it so.
void PrepareList(CatalogItems& items, CatalogItems::SORT_BY sortBy, bool ascending)
{
    items.SetSortedBy(sortBy);
    items.SetSortedAscending(ascending);
    items.ClearAll();
}

} // namespace

bool ModelApp::IsExistCriteria(SearchCriteria* criteria, wxString& name)
{
    return m_provider && m_provider->IsExistCriteria(criteria, name);
}

bool ModelApp::InsertCriteria(SearchCriteria* criteria)
{
    if (m_provider && m_provider->InsertCriteria(criteria))
        return true;
    KeepCriteriaError(criteria);
    return false;
}

bool ModelApp::UpdateCriteria(SearchCriteria* criteria, bool withParameters, const SearchCriterias* removedChildren)
{
    if (!m_provider || !m_provider->UpdateCriteria(criteria, withParameters, removedChildren))
    {
        KeepCriteriaError(criteria);
        return false;
    }
    if (Manager* manager = m_core ? m_core->GetFlowManager() : nullptr; manager && removedChildren)
        for (SearchCriteria* child : *removedChildren)
            if (child->GetId() != 0)
                manager->Delete(child);
    return true;
}

void ModelApp::KeepCriteriaError(const SearchCriteria* criteria)
{
    m_lastError = m_provider ? m_provider->GetExceptionInfo() : wxString(_("The database is not open."));
    wxLogError("The search request \"%s\" (id %zu) was not stored: %s", criteria->GetName(), criteria->GetId(),
               m_lastError);
}

bool ModelApp::DeleteCriteria(SearchCriteria* criteria)
{
    if (!m_provider || !m_provider->DeleteCriteria(criteria))
        return false;
    if (Manager* manager = m_core ? m_core->GetFlowManager() : nullptr)
        manager->Delete(criteria);
    return true;
}

void ModelApp::InitializeNewCriteria(SearchCriteria* criteria)
{
    criteria->GetDateTimeIndexes().Add(new DateTimeIndex{wxDateTime::Now().GetTicks(), 0});
    if (criteria->GetPriority())
        criteria->GetPriority()->SetPower(static_cast<double>(ModelLong("DefPrior", 3)));
    criteria->SetMaxMessagesCount(static_cast<size_t>(ModelLong("DefMessageCount", 4)) * 10);
    // A settings file from an options page with more positions may hold an index past the
    // table; the request gets the nearest period the table has.
    criteria->SetRefreshTimePeriod(RefreshPeriods::Clamp(static_cast<int>(ModelLong("DefRefreshTime", 8))));

    WebPage* page = criteria->GetPage();
    if (!page)
        return;
    for (WorkflowData* workflow : page->GetWorkflows())
        if (workflow->GetType() == WorkflowData::WORKFLOW_TYPE_SEARCH &&
            workflow->GetActionType() == WorkflowData::WORKFLOW_ACTION_SEARCH)
        {
            criteria->SetWorkflowData(workflow);
            break;
        }

    WebSite* site = page->GetWebSite();
    if (!site)
        return;
    const ArrayValueOfParamItems& entries = page->GetParameterIndexes();
    for (size_t number = 0; number < entries.GetCount(); ++number)
    {
        const ValueOfParamItem* entry = entries[number];
        if (entry->GetParameterIndex() >= site->GetParameters().GetCount())
        {
            wxLogError("The page %zu names parameter position %zu, which its site does not have.", page->GetId(),
                       entry->GetParameterIndex());
            continue;
        }
        const Parameter* parameter = site->GetParameters()[entry->GetParameterIndex()];
        size_t position = 0;
        const ParameterValue* defaultValue = parameter->FindDefaultValue(entry->GetValuesIndexes(), position);
        const ParameterValue* chosen =
            defaultValue ? defaultValue : parameter->FindAnyValue(entry->GetValuesIndexes(), position);
        criteria->GetParameters().Add(new SearchCriteriaParameter(parameter, chosen, defaultValue, number, true));
    }
}

WebSite* ModelApp::FindSiteByPageId(size_t pageId) { return m_storage->GetSites().FindSiteByPageId(pageId); }

WebSite* ModelApp::GetGlobalSite()
{
    for (WebSite* site : m_storage->GetSites())
        if (site->GetType() == WebSite::WEB_SITE_GLOBAL)
            return site;
    return nullptr;
}

std::unique_ptr<WebPages> ModelApp::GetSupportedPages(WebPage* globalPage)
{
    auto pages = std::make_unique<WebPages>();
    if (!globalPage)
        return pages;
    for (WebSite* site : m_storage->GetSites())
    {
        if (site->GetType() != WebSite::WEB_SITE_CLASSIFIEDS)
            continue;
        for (WebPage* page : site->GetWebPages())
            if (page->GetGlobalPageId() == globalPage->GetId())
            {
                pages->Add(page);
                break;
            }
    }
    return pages;
}

bool ModelApp::RereadCatalogItems(CombinationCriteria* criteria, CatalogItems::SORT_BY sortBy, bool ascending)
{
    CatalogItems& items = m_storage->GetItems();
    PrepareList(items, sortBy, ascending);
    return m_provider && m_provider->ShowCatalogItems(criteria, &items);
}

namespace
{

/// What follows a read or sort off the main thread: the rows take the shown list's place on
/// the main thread, unless a newer read superseded them, and the rows they replace are freed
/// on the loader's thread once the windows have let go of them.
OfferListLoader::Done ShowWhenRead(const std::weak_ptr<OfferListLoader>& loader, StorageData* storage,
                                   CatalogItems::SORT_BY sortBy, bool ascending, std::function<void(bool)> shown,
                                   bool sharedOffers)
{
    return [loader, storage, sortBy, ascending, shown, sharedOffers](uint64_t ticket,
                                                                     std::unique_ptr<CatalogItems> read, bool complete)
    {
        // Posted to the main thread; std::function wants a copyable call, hence the holder.
        auto held = std::make_shared<std::unique_ptr<CatalogItems>>(std::move(read));
        wxTheApp->CallAfter(
            [loader, storage, sortBy, ascending, shown, ticket, held, complete, sharedOffers]
            {
                const std::shared_ptr<OfferListLoader> alive = loader.lock();
                if (!alive)
                {
                    if (sharedOffers)
                        (*held)->TakeItems();
                    return;
                }
                if (ticket != alive->GetLatest())
                {
                    alive->Dispose(std::move(*held), sharedOffers);
                    return;
                }
                CatalogItems& shownList = storage->GetItems();
                shownList.SetSortedBy(sortBy);
                shownList.SetSortedAscending(ascending);
                shownList.TakeRows(**held);
                if (shown)
                    shown(complete);
                // The old rows, now in the read list, go once the windows have let go of
                // them: after the events the change has queued for them.
                wxTheApp->CallAfter(
                    [loader, held, sharedOffers]
                    {
                        if (const std::shared_ptr<OfferListLoader> living = loader.lock())
                            living->Dispose(std::move(*held), sharedOffers);
                    });
            });
    };
}

} // namespace

void ModelApp::RereadCatalogItemsLater(CombinationCriteria* criteria, CatalogItems::SORT_BY sortBy, bool ascending,
                                       std::function<void(bool)> shown)
{
    if (!m_provider || !wxTheApp)
    {
        if (shown)
            shown(RereadCatalogItems(criteria, sortBy, ascending));
        return;
    }
    if (!m_listLoader)
        m_listLoader = std::make_shared<OfferListLoader>(*m_provider);
    CatalogItems& items = m_storage->GetItems();
    items.ClearCache();
    // The list the rows end in, with its definitions taken here, where the shared ones are
    // rebuilt on a new day.
    std::unique_ptr<CatalogItems> rows = items.MakeEmptyLike();
    rows->SetSortedBy(sortBy);
    rows->SetSortedAscending(ascending);
    rows->ClearAll();
    rows->PinDefinitions();
    // A list sorted by a column is read in the statement's own order, which the index of the
    // list columns serves, and sorted on the worker as a header click sorts it, to the same
    // rows and groups: the statement sorted a million offers through a temporary tree for
    // seconds. A search keeps the statement's order.
    const bool sortAfter =
        sortBy > CatalogItems::SORT_NONE && sortBy <= CatalogItems::SORT_ZIP_CODE && !rows->IsSearch();
    // The statement's rows, in its own order, when they are sorted after.
    std::shared_ptr<CatalogItems> statementRows;
    if (sortAfter)
    {
        statementRows = items.MakeEmptyLike();
        statementRows->SetSortedBy(CatalogItems::SORT_NONE);
        statementRows->SetSortedAscending(false);
        statementRows->ClearAll();
        statementRows->PinDefinitions();
    }
    const wxString sql = m_provider->GetShowCatalogItemsQuery(criteria, sortAfter ? statementRows.get() : rows.get());
    DataBaseProvider* provider = m_provider.get();
    m_listLoader->Read(
        [provider, sql, sortBy, ascending, statementRows](CatalogItems& list, const std::function<bool()>& superseded)
        {
            const wxLongLong start = wxGetUTCTimeMillis();
            wxLongLong statementEnd = start;
            bool read = false;
            if (!statementRows)
            {
                read = provider->GetCatalogItemsShortAside(sql, &list);
                statementEnd = wxGetUTCTimeMillis();
            }
            else
            {
                read = provider->GetCatalogItemsShortAside(sql, statementRows.get());
                statementEnd = wxGetUTCTimeMillis();
                // A column of numbers is sorted in runs on threads of their own, merged as the
                // rows are built.
                CatalogItems::SortKeys keys = CatalogItems::SortOnThreads(
                    statementRows->GetSortKeys(sortBy, ascending), std::max(1u, std::thread::hardware_concurrency()));
                // The offers go to the list, sorted or, once superseded, as they are: it frees
                // what it holds.
                statementRows->TakeItems();
                read = list.AppendSorted(std::move(keys), superseded) && read;
            }
            const wxLongLong sortEnd = wxGetUTCTimeMillis();
            // The window's figures of the rows are counted here too, not on the main thread.
            if (read && !superseded())
                list.Summarize();
            wxLogMessage("The offer list's rows are read: %zu rows, the statement in %lld ms, sorted in %lld ms, "
                         "counted in %lld ms.",
                         list.GetCount(), static_cast<long long>((statementEnd - start).GetValue()),
                         static_cast<long long>((sortEnd - statementEnd).GetValue()),
                         static_cast<long long>((wxGetUTCTimeMillis() - sortEnd).GetValue()));
            return read;
        },
        std::move(rows), ShowWhenRead(m_listLoader, m_storage.get(), sortBy, ascending, std::move(shown), false));
}

namespace
{

/// A header click's sort of the shown rows: the values copied on the main thread in slices,
/// sorted and built into new rows on the loader's worker.
struct MemorySort
{
    MemorySort(CatalogItems::SORT_BY column, bool up, size_t rows)
        : sortBy(column), ascending(up), copy(column, up, rows)
    {
    }

    std::weak_ptr<OfferListLoader> loader;
    StorageData* storage = nullptr;
    uint64_t ticket = 0;
    CatalogItems::SORT_BY sortBy = CatalogItems::SORT_NONE;
    bool ascending = true;
    std::function<void(bool)> shown;
    SortValueCopy copy;
    std::chrono::steady_clock::time_point clicked;
    std::chrono::steady_clock::time_point copied;
    /// The time the main thread spent copying, of the time from the click to the copy's end.
    std::chrono::steady_clock::duration copying{};
    int turns = 0;

    /// Whether a newer read or sort came, which ends this one.
    std::shared_ptr<OfferListLoader> Alive() const
    {
        std::shared_ptr<OfferListLoader> alive = loader.lock();
        return alive && alive->GetLatest() == ticket ? alive : nullptr;
    }
};

/// Calls `call` on the main thread from the toolkit's main loop, after the input and paints
/// waiting there: calls posted with CallAfter run back to back in one idle pass, so a chain
/// of slices posted that way held the window for the whole copy.
void CallSoon(std::function<void()> call)
{
    auto* timer = new wxTimer();
    timer->Bind(wxEVT_TIMER,
                [timer, call = std::move(call)](wxTimerEvent&)
                {
                    // The timer goes once its event is over.
                    wxTheApp->CallAfter([timer] { delete timer; });
                    call();
                });
    timer->StartOnce(1);
}

long long MillisecondsBetween(std::chrono::steady_clock::time_point begin, std::chrono::steady_clock::time_point end)
{
    return static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(end - begin).count());
}

/// Copies the values of the next slice of rows, and posts the next slice or, after the last,
/// the sort. Main thread.
void CopySortSlice(const std::shared_ptr<MemorySort>& sort);

/// The values are all copied: the worker builds the new rows from them. Main thread.
void SortCopiedValues(const std::shared_ptr<MemorySort>& sort)
{
    const std::shared_ptr<OfferListLoader> alive = sort->Alive();
    if (!alive)
        return;
    CatalogItems& list = sort->storage->GetItems();
    std::unique_ptr<CatalogItems> rows = list.MakeEmptyLike();
    rows->SetSortedBy(sort->sortBy);
    rows->SetSortedAscending(sort->ascending);
    rows->ClearAll();
    rows->PinDefinitions();
    // The new rows hold the same offers: the id index sorted for the shown rows serves
    // them too, where sorting it anew took a tenth of a second at a million offers.
    auto lookups = std::make_shared<ItemDataSortedArray>(list.CopyLookups());
    alive->Read(
        [sort, lookups](CatalogItems& sorted, const std::function<bool()>& superseded)
        {
            const auto taken = std::chrono::steady_clock::now();
            CatalogItems::SortKeys keys = sort->copy.TakeKeys();
            const auto runsSorted = std::chrono::steady_clock::now();
            const bool done = sorted.AppendSorted(std::move(keys), superseded);
            if (done)
                sorted.TakeLookups(std::move(*lookups));
            wxLogMessage(
                "The offer list's rows are sorted in memory: %zu rows, the values copied in %lld ms (%lld ms of "
                "it copying, in %d turns of the main loop), the reading thread free after %lld ms more, the values "
                "sorted %lld ms after, the rows built in %lld ms.",
                sorted.GetCount(), MillisecondsBetween(sort->clicked, sort->copied),
                static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(sort->copying).count()),
                sort->turns, MillisecondsBetween(sort->copied, taken), MillisecondsBetween(taken, runsSorted),
                MillisecondsBetween(runsSorted, std::chrono::steady_clock::now()));
            return done;
        },
        std::move(rows), ShowWhenRead(sort->loader, sort->storage, sort->sortBy, sort->ascending, sort->shown, true),
        true);
}

/// The time a turn of the main loop copies slices for before it lets the input and paints
/// waiting there through: one slice a turn waited on the loop between slices (a number column's
/// copy took twice its work at a million offers), the whole copy in one turn froze the window.
constexpr std::chrono::milliseconds SliceTurnBudget{25};

void CopySortSlice(const std::shared_ptr<MemorySort>& sort)
{
    if (!sort->Alive())
        return;
    const auto turnStart = std::chrono::steady_clock::now();
    const CatalogItems& items = sort->storage->GetItems();
    bool done = sort->copy.CopySlice(items);
    // Another slice is copied in this turn only when it ends within the budget, judged by
    // the slice just copied.
    for (auto sliceStart = turnStart; !done;)
    {
        const auto now = std::chrono::steady_clock::now();
        if (now - turnStart + (now - sliceStart) > SliceTurnBudget)
            break;
        sliceStart = now;
        done = sort->copy.CopySlice(items);
    }
    sort->copying += std::chrono::steady_clock::now() - turnStart;
    ++sort->turns;
    if (!done)
    {
        CallSoon([sort] { CopySortSlice(sort); });
        return;
    }
    sort->copied = std::chrono::steady_clock::now();
    // The id index is copied in a step of its own: with the last slice it held the window
    // twice as long as a slice.
    CallSoon([sort] { SortCopiedValues(sort); });
}

} // namespace

void ModelApp::ResortCatalogItemsLater(CatalogItems::SORT_BY sortBy, bool ascending, std::function<void(bool)> shown)
{
    CatalogItems& items = m_storage->GetItems();
    if (!m_provider || !wxTheApp)
    {
        items.Resort(sortBy, ascending);
        if (shown)
            shown(true);
        return;
    }
    if (!m_listLoader)
        m_listLoader = std::make_shared<OfferListLoader>(*m_provider);
    // The values are read here, where the offers live, in slices between which the window
    // answers; the worker sorts copies of them and builds rows over the same offers, which stay
    // the shown list's. The rows do not change meanwhile (the offer list holds its changes while
    // a read is under way); an earlier sort's rows must not replace them either, hence the
    // newer ticket now. A column of numbers has each slice's values sorted on a thread of
    // their own while the next slice is copied, and the worker merges the sorted runs as it
    // builds the rows: the sort no longer waits for the whole copy.
    auto sort = std::make_shared<MemorySort>(sortBy, ascending, items.GetCount());
    sort->loader = m_listLoader;
    sort->storage = m_storage.get();
    sort->ticket = m_listLoader->Supersede();
    sort->shown = std::move(shown);
    sort->clicked = std::chrono::steady_clock::now();
    CallSoon([sort] { CopySortSlice(sort); });
}

bool ModelApp::RereadFavoriteMessages(FavoriteFolder* folder, CatalogItems::SORT_BY sortBy, bool ascending)
{
    CatalogItems& items = m_storage->GetFavorite();
    PrepareList(items, sortBy, ascending);
    if (!m_provider || !folder)
        return false;
    const ArrayFavoriteFolders folders = FavoriteFolder::GetChildren(*m_storage->GetFavoriteFolders(), folder, nullptr);
    return m_provider->ShowFavoriteCatalogItem(folders, &items);
}

bool ModelApp::RereadBinItems(const ArraySizeT* pageIds, CatalogItems::SORT_BY sortBy, bool ascending)
{
    CatalogItems& items = m_storage->GetBinItems();
    PrepareList(items, sortBy, ascending);
    if (!m_provider)
        return false;
    if (pageIds && pageIds->GetCount() > 0)
        return m_provider->ShowBinItems(pageIds, &items);
    return m_provider->ShowAllBinItems(&items);
}

std::unique_ptr<CatalogItem> ModelApp::GetCatalogItemById(size_t catalogId)
{
    return m_provider ? m_provider->GetCatalogItemById(catalogId) : nullptr;
}

void ModelApp::FillDatailInfo(CatalogItem* item)
{
    if (!item)
        return;
    if (!item->GetDetailInfo())
    {
        if (DetailInfo* detail = DetailInfoHendler::CreateDetailInfo(item->GetFullInfo()))
        {
            item->SetDetailInfo(detail);
            Contact* contact =
                m_provider && item->GetContactId() ? m_provider->GetContactById(item->GetContactId()) : nullptr;
            detail->FillContact(contact);
            if (detail->GetContact())
                detail->GetContact()->SetSourceCatalogItem(item);
            MeasureUI::GetInstance()->UpdateUIDetailInfo(detail, item);
        }
        else
            wxLogError("Core::DetailInfoHendler::CreateDetailInfo return NULL.");
    }
    if (!item->GetImageList())
        item->SetImageList(CatalogItemImagesHandler::GetImages(item->GetImages()));
}

} // namespace Dravnel::Core
