// Counts and priority shares of the search-request tree's rows.

#include "data/ArraySortedSizeT.h"
#include "data/CatalogItem.h"
#include "data/CatalogItems.h"
#include "data/CombinationCriteria.h"
#include "data/CounterHash.h"
#include "data/CounterKey.h"
#include "data/ItemOrGroupData.h"
#include "data/Priority.h"
#include "data/SearchCriteria.h"
#include "data/WebPage.h"
#include "data/WebSite.h"
#include "ui/filtertree/FilterCriteriaControler.h"
#include "ui/filtertree/FilterTree.h"
#include "ui/filtertree/FilterTreeItemInfoData.h"
#include "ui/messview/MessagesView.h"
#include "ui/screens/messagesscreen/MessagesScreen.h"

#include <wx/log.h>
#include <wx/utils.h>

namespace Dravnel::UI
{

void FilterTree::FillStatistic(const wxDataViewItem& item)
{
    if (m_messagesScreen)
        m_messagesScreen->UpdateDetails(false);
    const Controls::NavigateTreeModel* store = GetStore();
    const Controls::NavigateTreeModelNode* node = store->FindNode(item);
    if (item.IsOk() && (!node || !node->IsContainer()))
        return;
    // A full tree has tens of thousands of rows and is refreshed on every tick while the
    // engine adds offers to a few of them: only rows whose counter record changed since
    // their counts were read are read again. A row that missed the last refresh of every
    // row (it was folded away, or is new) cannot tell what changed since, so it is read too.
    Core::CounterHash* counters = Core::CounterHash::GetInstance();
    const Core::CounterChanges changes = counters->GetChangesSince(m_countedRevision);
    const auto visit = [&](const Controls::NavigateTreeModelNode* parent, const auto& self) -> void
    {
        for (const Controls::NavigateTreeModelNode* child : parent->GetChildren())
        {
            auto* data = static_cast<FilterTreeItemInfoData*>(child->m_clientData);
            const Core::CounterKey key = Core::CounterKey::Of(data ? data->GetCombination() : nullptr);
            if (!data || data->GetCountedRevision() == 0 || data->GetCountedRevision() < m_countedRevision ||
                data->GetCountedKey() != key || changes.Touches(key))
                CountRow(child->GetItem(), key, changes.GetRevision());
            else
                data->ConfirmCounted(changes.GetRevision());
            if (child->m_expanded)
                self(child, self);
        }
    };
    visit(node, visit);
    // Only a refresh of every row a user can reach tells which changes later ones must look at.
    if (!item.IsOk())
        m_countedRevision = changes.GetRevision();
    Refresh();
}

void FilterTree::SetItemStatistic(const wxDataViewItem& item)
{
    const Core::CombinationCriteria* node = GetNode(item);
    // The revision first: the counts read after it include every change up to it.
    const uint64_t revision = Core::CounterHash::GetInstance()->GetRevision();
    CountRow(item, Core::CounterKey::Of(node), revision);
}

void FilterTree::CountRow(const wxDataViewItem& item, const Core::CounterKey& key, uint64_t revision)
{
    Core::CounterHash::Counts counts{0, 0};
    if (const Core::CombinationCriteria* node = GetNode(item))
    {
        const Core::CounterHash* counters = Core::CounterHash::GetInstance();
        if (node->IsSite() && node->GetSite())
            counts = counters->GetMessageCount(node->GetSite());
        else if (node->IsPage() && node->GetPage())
            counts = counters->GetMessageCount(node->GetPage());
        else if (node->IsCriteria() && node->GetCriteria())
            counts = counters->GetMessageCount(node->GetCriteria());
    }
    SetStatisticValues(item, counts.second, counts.first);
    SetItemBold(item, counts.first > 0);
    if (auto* data = static_cast<FilterTreeItemInfoData*>(GetItemData(item)))
        data->SetCounted(revision, key);
}

void FilterTree::SetStatisticValues(const wxDataViewItem& item, unsigned long long total, unsigned long long fresh)
{
    // The model's typed setters of columns 1 and 2 (named after another page's use of
    // them): no variant is made for each of the many rows a refresh writes.
    Controls::NavigateTreeModel* store = GetStore();
    store->SetTotalNumber(item, static_cast<unsigned long>(fresh));
    store->SetNewNumber(item, static_cast<unsigned long>(total));
}

void FilterTree::UpdateStatistic(const wxDataViewItem& item)
{
    const Core::CombinationCriteria* node = GetNode(item);
    if (!node)
    {
        wxLogError("FilterTree::UpdateStatistic data is null.");
        return;
    }
    Core::SearchCriteria* criteria = node->GetCriteria();
    if (!node->IsCriteria() || !criteria)
        return;
    const Core::CatalogItems* items = m_controler->GetItemsView();
    if (!items)
        return;
    size_t offers = 0;
    for (size_t row = 0; row < items->GetCount(); ++row)
    {
        const Core::ItemOrGroupData* entry = (*items)[row];
        if (!entry->IsGroup() && entry->GetItem()->GetCatalogItem())
            ++offers;
    }
    // A list that holds another number of offers than the request's counter was just read
    // from the database: the counter is read again from there too. Its rows cannot tell it
    // which offers are read, they carry the list's columns only until they are shown.
    if (offers != Core::CounterHash::GetInstance()->GetMessageCount(criteria).second)
        InitCriteriaCounts(criteria);
    SetItemStatistic(item);
}

void FilterTree::FillPriority(const wxDataViewItem& item) { FillPriorityWith(item, HideSwitch()); }

void FilterTree::FillPriorityWith(const wxDataViewItem& item, bool hideLocal)
{
    Freeze();
    const Controls::NavigateTreeModel* store = GetStore();
    wxDataViewItem site = item;
    if (const Core::CombinationCriteria* node = GetNode(item))
    {
        if (node->IsPage())
            site = store->GetParent(item);
        else if (node->IsCriteria())
            site = store->GetParent(store->GetParent(item));
        else
            site = wxDataViewItem();
    }
    else
        site = wxDataViewItem();

    if (site.IsOk())
        FillSitePriority(site);
    else
    {
        wxDataViewItemArray top;
        store->GetChildren(wxDataViewItem(), top);
        const auto classifieds = [](const Core::WebSite* webSite)
        { return webSite && webSite->GetType() == Core::WebSite::WEB_SITE_CLASSIFIEDS; };
        double sum = 0;
        for (const wxDataViewItem& row : top)
        {
            const Core::CombinationCriteria* node = GetNode(row);
            const Core::WebSite* webSite = node ? node->GetSite() : nullptr;
            if (classifieds(webSite) && webSite->IsEnabled())
                sum += webSite->GetPriority()->GetPower();
        }
        if (sum == 0 && hideLocal)
            sum = 1;
        for (const wxDataViewItem& row : top)
        {
            const Core::CombinationCriteria* node = GetNode(row);
            const Core::WebSite* webSite = node ? node->GetSite() : nullptr;
            double share = 0;
            if (sum > 0)
            {
                if (!classifieds(webSite))
                    share = 100;
                else if (webSite->IsEnabled())
                    share = webSite->GetPriority()->GetPower() / sum * 100;
            }
            SetPriorityValue(row, share);
            FillSitePriority(row);
        }
    }
    GetStore()->Resort();
    Thaw();
}

void FilterTree::FillSitePriority(const wxDataViewItem& siteItem)
{
    const Controls::NavigateTreeModel* store = GetStore();
    const double share = store->GetPriority(siteItem);
    double sum = 0;
    if (share > 0)
        if (const Core::CombinationCriteria* node = GetNode(siteItem))
            if (const Core::WebSite* site = node->GetSite())
                sum = site->GetSumCriteriasPriority();
    wxDataViewItemArray pages;
    store->GetChildren(siteItem, pages);
    for (const wxDataViewItem& page : pages)
    {
        wxDataViewItemArray requests;
        store->GetChildren(page, requests);
        double pageShare = 0;
        for (const wxDataViewItem& request : requests)
        {
            double requestShare = 0;
            const Core::CombinationCriteria* node = GetNode(request);
            const Core::SearchCriteria* criteria = node ? node->GetCriteria() : nullptr;
            if (sum > 0 && criteria && criteria->IsEnabled())
                requestShare = criteria->GetPriority()->GetPower() / sum * share;
            SetPriorityValue(request, requestShare);
            pageShare += requestShare;
        }
        SetPriorityValue(page, sum > 0 ? pageShare : 0);
    }
}

void FilterTree::SetPriorityValue(const wxDataViewItem& item, double value)
{
    GetStore()->SetValue(wxVariant(value), item, 3);
}

void FilterTree::OnItemExpanded(wxDataViewEvent& event)
{
    // The control's own bookkeeping first: the counts below follow the expanded flags.
    GetStore()->SetExpanded(event.GetItem(), true);
    event.Skip();
    if (event.GetItem().IsOk() && m_filled)
    {
        wxBusyCursor busy;
        FillStatistic(event.GetItem());
    }
}

void FilterTree::OnFillStatistic(wxCommandEvent&)
{
    wxBusyCursor busy;
    FillStatistic(wxDataViewItem());
}

void FilterTree::OnColumnClick(wxDataViewEvent& event)
{
    const Core::CombinationCriteria* active = GetActiveItem();
    m_rememberedNode.reset(active ? new Core::CombinationCriteria(*active) : nullptr);
    event.Skip();
}

void FilterTree::OnColumnSorted(wxDataViewEvent& event)
{
    if (m_rememberedNode)
    {
        const wxDataViewItem item = FindTreeItemByCriteria(m_rememberedNode.get());
        if (item.IsOk())
            SelectItem(item);
    }
    event.Skip();
}

} // namespace Dravnel::UI
