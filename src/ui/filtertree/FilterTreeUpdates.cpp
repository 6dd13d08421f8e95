// Found offers and offer updates from the engine's workers, and the refresh tick.
//
// The workers only record what arrived: a copy of each batch goes to the notifier sink (which
// locks itself), the batch's offers and a copy of each updated offer go into the hand-over
// list, and one wake-up is queued for the main thread while none is pending. The offer list,
// its id index and cache and every window are touched on the main thread only, in arrival
// order, so no lookup races with a reload and nothing is dropped because one was running.

#include "core/model/ModelApp.h"
#include "core/model/StorageData.h"
#include "data/ArraySizeT.h"
#include "data/CatalogItem.h"
#include "data/CatalogItemImages.h"
#include "data/CatalogItemImagesHandler.h"
#include "data/CatalogItemInformation.h"
#include "data/CatalogItems.h"
#include "data/CatalogItemsInformation.h"
#include "data/CombinationCriteria.h"
#include "data/Inform.h"
#include "data/MeasureUI.h"
#include "data/SearchCriteria.h"
#include "data/WebPage.h"
#include "data/WebSite.h"
#include "ui/filtertree/FilterCriteriaControler.h"
#include "ui/filtertree/FilterTree.h"
#include "ui/filtertree/FilterTreeEvents.h"
#include "ui/messagedetail/IOfferViewsHost.h"
#include "ui/messview/MessagesView.h"
#include "ui/screens/messagesscreen/MessagesScreen.h"
#include "workflowcore/Manager.h"
#include "workflowcore/WorkFlowCore.h"

#include <chrono>
#include <functional>
#include <wx/log.h>

namespace Dravnel::UI
{

void FilterTree::UpdateTreeAndScreen(Core::CatalogItemsInformation batch)
{
    m_dirty = true;
    Core::Inform::GetInstance()->AddCatalogInformation(batch.Clone());
    m_handOver->AddBatch(batch);
}

void FilterTree::UpdateItemOnScreen(Core::CatalogItemInformation update) { m_handOver->AddUpdate(update); }

bool FilterTree::IsActive(const Core::SearchCriteria* criteria) const
{
    return IsActive(Core::FoundOffersRequest::Of(criteria));
}

bool FilterTree::IsActive(const Core::FoundOffersRequest& request) const
{
    const Core::CombinationCriteria* node = GetNode(m_activeItem);
    if (!node || !request.known)
        return false;
    if (node->IsSite())
    {
        const Core::WebSite* site = node->GetSite();
        if (!site)
            return false;
        return request.siteId == site->GetId() || (request.hasGlobalPage && request.globalSiteId == site->GetId());
    }
    if (node->IsPage())
    {
        const Core::WebPage* page = node->GetPage();
        if (!page)
            return false;
        return request.pageId == page->GetId() || (request.hasGlobalPage && request.globalPageId == page->GetId());
    }
    if (node->IsCriteria())
    {
        const Core::SearchCriteria* criteria = node->GetCriteria();
        if (!criteria)
            return false;
        return request.requestId == criteria->GetId() || (request.hasParent && request.parentId == criteria->GetId());
    }
    return false;
}

wxDateTime FilterTree::GetLastSearch() const
{
    Core::WorkFlowCore* core = m_model ? m_model->GetCore() : nullptr;
    const Core::Manager* engine = core ? core->GetFlowManager() : nullptr;
    if (!engine || !m_model->GetStorageData())
        return wxDateTime();
    wxDateTime newest;
    const std::function<void(const Core::SearchCriteria*)> visit = [&](const Core::SearchCriteria* criteria)
    {
        if (IsActive(criteria))
        {
            const wxDateTime searched = engine->GetLastSearch(criteria->GetId());
            if (searched.IsValid() && (!newest.IsValid() || searched > newest))
                newest = searched;
        }
        for (const Core::SearchCriteria* child : criteria->GetChildren())
            visit(child);
    };
    for (const Core::WebSite* site : m_model->GetStorageData()->GetSites())
        for (const Core::WebPage* page : site->GetWebPages())
            for (const Core::SearchCriteria* criteria : page->GetCriterias())
                visit(criteria);
    return newest;
}

void FilterTree::ProcessHandOver()
{
    wxASSERT(wxIsMainThread());
    // What an earlier wake-up left arrived before anything still in the list.
    std::deque<Core::FoundOffersEntry> entries = std::move(m_handOverBacklog);
    m_handOverBacklog.clear();
    for (Core::FoundOffersEntry& entry : entries)
        ApplyEntry(entry);
    entries = m_handOver->Take();
    for (Core::FoundOffersEntry& entry : entries)
        ApplyEntry(entry);
}

void FilterTree::ApplyHandOverSlice()
{
    wxASSERT(wxIsMainThread());
    // Under a burst thousands of entries wait; applied at once they would hold the event
    // loop for tens of milliseconds, so each wake-up applies a slice and lets timers and
    // painting run before the next.
    const auto start = std::chrono::steady_clock::now();
    bool timeUp = false;
    while (!timeUp)
    {
        // Entries handed over while the backlog was being applied are taken in the same
        // slice: their wake-up may have run already (it found the backlog and did not take
        // them), so no other wake-up would come for them before the next tick.
        if (m_handOverBacklog.empty())
        {
            m_handOverBacklog = m_handOver->Take();
            if (m_handOverBacklog.empty())
                break;
        }
        Core::FoundOffersEntry entry = std::move(m_handOverBacklog.front());
        m_handOverBacklog.pop_front();
        ApplyEntry(entry);
        timeUp = std::chrono::steady_clock::now() - start >= HandOverSlice;
    }
    // A queued call would run in the same round of pending events, before any timer or
    // paint: a timer lets the loop dispatch what waits first. Once the slice is used up the
    // next one looks again, even when the backlog ran out at its end.
    if (timeUp)
        m_handOverTimer.StartOnce(1);
}

void FilterTree::OnHandOverWake()
{
    if (!m_handOverTimer.IsRunning())
        ApplyHandOverSlice();
}

void FilterTree::ApplyEntry(Core::FoundOffersEntry& entry)
{
    if (entry.isBatch)
        ApplyBatch(entry);
    else
        ApplyUpdate(entry);
}

void FilterTree::ApplyBatch(Core::FoundOffersEntry& entry)
{
    const bool anyOffer = !entry.offers.empty();
    // The command counted the offers for its own request; other requests whose condition
    // takes some of them count them now, before the rows are refreshed.
    if (anyOffer && m_model && entry.request.known)
    {
        Core::ArraySizeT ids;
        for (const std::unique_ptr<Core::CatalogItem>& offer : entry.offers)
            ids.Add(offer->GetId());
        m_model->CountFoundOffers(entry.request.pageId,
                                  entry.request.hasParent ? entry.request.parentId : entry.request.requestId, ids);
    }
    Core::CatalogItems* items = m_controler->GetItemsView();
    if (anyOffer && items && IsActive(entry.request))
    {
        const Core::MeasureUI* measure = Core::MeasureUI::GetInstance();
        for (std::unique_ptr<Core::CatalogItem>& offer : entry.offers)
        {
            measure->UpdateUICatalogItem(offer.get(), false);
            items->AddToCache(offer.release());
        }
    }
    entry.offers.clear();
    if (anyOffer && GetParent())
    {
        wxCommandEvent event(wxEVT_NEW_MESSAGE_COME_EVENT, 0);
        event.SetEventObject(this);
        GetParent()->GetEventHandler()->ProcessEvent(event);
    }
}

void FilterTree::ApplyUpdate(Core::FoundOffersEntry& entry)
{
    Core::CatalogItems* items = m_controler->GetItemsView();
    if (!items || !entry.offer)
        return;
    const size_t id = entry.offer->GetId();
    Core::CatalogItem* found = items->Find(id);
    if (found && found->GetId() != id)
    {
        // The index is rebuilt on this thread only, so this is a fault, not a race.
        wxLogError("FilterTree::UpdateItemOnScreen we search %zu but found %zu", id, found->GetId());
        return;
    }
    if (found)
    {
        const auto update = [&](Core::CatalogItem& listed)
        { UpdateItemInformation(&listed, entry.offer.get(), entry.kind); };
        if (!m_messagesScreen)
        {
            update(*found);
            return;
        }
        // Through the view, whose price footer follows the offer's new data.
        MessagesView* view = m_messagesScreen->GetItemsView(false);
        view->ChangeListedOffer(*found, update);
        const size_t row = items->GetItemPosition(found);
        unsigned long cookie = 0;
        // Without a selection the toolkit would still look at every row for the first one.
        if (view->GetSelectedCount() > 0 && view->GetFirstSelected(cookie) == static_cast<int>(row))
            view->SendSelectEvent((entry.kind & Core::CatalogItemInformation::CHANGE_PHOTOS) ? 2 : 1);
        view->RefreshLine(row);
        return;
    }
    wxLogMessage("Search in cache");
    found = items->FindInCache(id);
    if (!found)
    {
        wxLogMessage("FilterTree::UpdateItemOnScreen we cannot find catalog id:%zu in UI", id);
        return;
    }
    wxLogMessage("Found in cache");
    UpdateItemInformation(found, entry.offer.get(), entry.kind);
}

void FilterTree::UpdateItemInformation(Core::CatalogItem* target, Core::CatalogItem* update, int kind)
{
    if (!target || !update)
        return;
    if (!update->GetImageList())
        update->SetImageList(Core::CatalogItemImagesHandler::GetImages(update->GetImages()));
    if (kind & (Core::CatalogItemInformation::CHANGE_PICTURES | Core::CatalogItemInformation::CHANGE_PHOTOS))
    {
        target->SetImages(update->GetImages());
        target->SetImage(update->GetImage());
        Core::CatalogItemImages* images = target->GetImageList();
        const Core::CatalogItemImages* updated = update->GetImageList();
        if (images && updated)
        {
            images->SetImageDir(updated->GetImageDir());
            images->SetRawNames(updated->GetRawNames());
        }
        target->SetProgressStateId(update->GetProgressStateId());
    }
    if (kind & Core::CatalogItemInformation::CHANGE_DATA)
        target->CopyData(update, true);
    if (kind & Core::CatalogItemInformation::CHANGE_STATE)
        target->SetProgressStateId(update->GetProgressStateId());
}

void FilterTree::OnTimer(wxTimerEvent&)
{
    // What waits is applied first, so that the reload below shows every offer parked so far.
    ProcessHandOver();
    // A search that found nothing new still ran: the footer says when, reload or not.
    if (m_messagesScreen)
        m_messagesScreen->GetItemsView(false)->UpdateLastSearch();
    if (!m_dirty.exchange(false))
        return;
    IOfferViewsHost* host = IOfferViewsHost::Get();
    if (!host)
        return;
    wxCriticalSectionLocker lock(host->GetAppLock());
    ++m_reloads;
    if (m_messagesScreen)
    {
        // The list repaints the rows the merge changed, not the whole list.
        m_messagesScreen->GetItemsView(false)->UpdateList(0, false);
    }
    FillStatistic(wxDataViewItem());
}

} // namespace Dravnel::UI
