/*
 * Reads, sorts and deletes the offers of the search-request tree's selected node through the
 * model. Reads and sorts come in two forms, one that finishes before returning and one that
 * reports to a callback. All of them note in m_heldNode whose complete list the model now holds,
 * and HoldsWholeList uses that note to decide whether sorting in memory may replace a new read.
 * Deletions change the database first, then the counters, and then the tree and the recycle bin.
 */
#include "ui/filtertree/FilterCriteriaControler.h"

#include "core/model/ModelApp.h"
#include "core/model/StorageData.h"
#include "data/CatalogItem.h"
#include "data/CombinationCriteria.h"
#include "data/CounterHash.h"
#include "database/DataBaseProvider.h"
#include "ui/bintree/BinTree.h"
#include "ui/filtertree/FilterTree.h"
#include "ui/messagedetail/IOfferViewsHost.h"

#include <utility>

namespace Dravnel::UI
{

namespace
{

Core::ModelApp* Model()
{
    IOfferViewsHost* host = IOfferViewsHost::Get();
    return host ? host->GetModel() : nullptr;
}

} // namespace

FilterCriteriaControler::FilterCriteriaControler(FilterTree* tree) : m_tree(tree)
{
    SetSortedField(Core::CatalogItems::SORT_NONE, false);
}

Core::CatalogItems* FilterCriteriaControler::GetItemsView() const
{
    Core::ModelApp* model = Model();
    return model && model->GetStorageData() ? &model->GetStorageData()->GetItems() : nullptr;
}

bool FilterCriteriaControler::ReadStoredItems()
{
    Core::CombinationCriteria* node = m_tree->GetSelectedItem();
    Core::ModelApp* model = Model();
    if (!node || !model)
        return false;
    SetReading(true);
    const bool read = model->RereadCatalogItems(node, GetSortedField(), IsAscending());
    SetReading(false);
    // A failed read clears the note, so the next sort request goes to the database and does not
    // trust rows of unknown extent.
    NoteHeld(node, read);
    return read;
}

void FilterCriteriaControler::ReadStoredItemsLater(std::function<void(bool)> shown)
{
    Core::CombinationCriteria* node = m_tree->GetSelectedItem();
    Core::ModelApp* model = Model();
    if (!node || !model)
    {
        // The callback is answered at once with false, so a caller waiting for it is not left
        // hanging.
        if (shown)
            shown(false);
        return;
    }
    // The rows are about to be replaced, so they no longer count as anyone's whole list, and the
    // newest job under way is a read and not a sort.
    m_heldNode = nullptr;
    m_sortPending = false;
    // The callback keeps the node that was asked for. If the user selects another one meanwhile,
    // HoldsWholeList sees that the two differ and refuses to sort in memory.
    model->RereadCatalogItemsLater(node, GetSortedField(), IsAscending(),
                                   PendingRead(
                                       [this, node, shown](bool read)
                                       {
                                           NoteHeld(node, read);
                                           if (shown)
                                               shown(read);
                                       }));
}

void FilterCriteriaControler::NoteHeld(const Core::CombinationCriteria* node, bool complete)
{
    m_heldNode = complete ? node : nullptr;
}

bool FilterCriteriaControler::HoldsWholeList() const
{
    Core::CatalogItems* items = GetItemsView();
    // A sort under way leaves the rows the node's whole list; a read under way replaces them.
    if (!items || (IsReadPending() && !m_sortPending) || !m_heldNode || m_heldNode != m_tree->GetSelectedItem())
        return false;
    // A status or age filter depends on read marks and the clock, a seller filter or a search on
    // links and texts the engine may change: only the statement knows their answer now.
    const Core::CatalogFilter* filter = items->GetFilter();
    return !items->IsSearch() && filter->GetAgeValue() == Core::CatalogFilter::EGE_ALL &&
           filter->GetStatusValue() == Core::CatalogFilter::STATUS_ALL &&
           filter->GetVendorId() == Core::CatalogFilter::VENDOR_ALL;
}

bool FilterCriteriaControler::ResortHeldItems()
{
    if (!HoldsWholeList())
        return false;
    GetItemsView()->Resort(GetSortedField(), IsAscending());
    return true;
}

bool FilterCriteriaControler::ResortHeldItemsLater(std::function<void(bool)> shown)
{
    Core::ModelApp* model = Model();
    // On false nothing was started and the callback is not called, so the caller has to read the
    // offers instead.
    if (!model || !HoldsWholeList())
        return false;
    const Core::CombinationCriteria* node = m_heldNode;
    // Lets HoldsWholeList accept another sort while this one is pending: the rows change their
    // order, not their number.
    m_sortPending = true;
    model->ResortCatalogItemsLater(GetSortedField(), IsAscending(),
                                   PendingRead(
                                       [this, node, shown](bool sorted)
                                       {
                                           m_sortPending = false;
                                           NoteHeld(node, sorted);
                                           if (shown)
                                               shown(sorted);
                                       }));
    return true;
}

bool FilterCriteriaControler::DeleteItems(Core::ArraySizeT& ids, Core::ArraySizeT&)
{
    Core::ModelApp* model = Model();
    if (!model || !model->GetDataBaseProvider() || !model->GetDataBaseProvider()->DeleteCatalogItems(&ids))
        return false;
    // The ids are booked at the one level the active node stands for: site, page or criteria.
    // Without an active node the counters are left alone, but the totals and the bin are still
    // refreshed.
    if (const Core::CombinationCriteria* node = m_tree->GetActiveItem())
    {
        Core::CounterHash* counters = Core::CounterHash::GetInstance();
        if (node->IsSite() && node->GetSite())
            counters->DeleteMessage(node->GetSite(), ids);
        else if (node->IsPage() && node->GetPage())
            counters->DeleteMessage(node->GetPage(), ids);
        else if (node->IsCriteria() && node->GetCriteria())
            counters->DeleteMessage(node->GetCriteria(), ids);
    }
    m_tree->FillStatistic(wxDataViewItem());
    RefreshBin();
    return true;
}

void FilterCriteriaControler::RefreshBin()
{
    if (!m_binTree)
        return;
    m_binTree->FillStatistic(wxDataViewItem());
    m_binTree->UpdateMessageView();
}

Core::CatalogItem* FilterCriteriaControler::ReadCatalog(size_t id)
{
    Core::ModelApp* model = Model();
    // release() hands the offer over as a plain pointer, so the caller has to delete it. Null
    // means there is no model or no such offer.
    return model ? model->GetCatalogItemById(id).release() : nullptr;
}

wxDateTime FilterCriteriaControler::GetLastSearch() const { return m_tree ? m_tree->GetLastSearch() : wxDateTime(); }

} // namespace Dravnel::UI
