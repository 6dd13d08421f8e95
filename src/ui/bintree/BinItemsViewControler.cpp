/*
 * Carries out the reading, deleting and restoring of binned offers for the offer screen by passing
 * each request to the model or its database provider. The model is looked up through the host on
 * each call, so there may be none. Deletion first splits off the favourites, then changes the
 * database, and after that the counters and the tree, so a refused database call returns before
 * the counts change. The site set beforehand decides which pages a read covers.
 */
#include "ui/bintree/BinItemsViewControler.h"

#include "core/model/ModelApp.h"
#include "core/model/StorageData.h"
#include "data/ArraySizeT.h"
#include "data/CatalogItem.h"
#include "data/CatalogItems.h"
#include "data/CounterHash.h"
#include "data/ItemOrGroupData.h"
#include "data/WebSite.h"
#include "database/DataBaseProvider.h"
#include "ui/bintree/BinTree.h"
#include "ui/messagedetail/IOfferViewsHost.h"

#include <wx/msgdlg.h>

namespace Dravnel::UI
{

namespace
{

Core::ModelApp* Model()
{
    IOfferViewsHost* host = IOfferViewsHost::Get();
    return host ? host->GetModel() : nullptr;
}

/// The offer ids of a list's rows, group headings skipped.
Core::ArraySizeT OfferIds(const Core::CatalogItems& items)
{
    Core::ArraySizeT ids;
    for (size_t row = 0; row < items.GetCount(); ++row)
    {
        const Core::ItemOrGroupData* line = items.Item(row);
        if (line->IsGroup())
            continue;
        if (const Core::CatalogItem* offer = line->GetItem()->GetCatalogItem())
            ids.Add(offer->GetId());
    }
    return ids;
}

} // namespace

BinItemsViewControler::BinItemsViewControler(BinTree* tree) : m_tree(tree)
{
    SetSortedField(Core::CatalogItems::SORT_NONE, false);
}

Core::CatalogItems* BinItemsViewControler::GetItemsView() const
{
    Core::ModelApp* model = Model();
    return model && model->GetStorageData() ? &model->GetStorageData()->GetBinItems() : nullptr;
}

bool BinItemsViewControler::ReadStoredItems()
{
    Core::ModelApp* model = Model();
    if (!model)
        return false;
    // The flag is up only while the model refills the list. The result is held in a local so that
    // the flag is lowered again before returning, whether the read succeeded or not.
    SetReading(true);
    const bool read =
        model->RereadBinItems(m_site ? &m_site->GetWebPageIds() : nullptr, GetSortedField(), IsAscending());
    SetReading(false);
    return read;
}

bool BinItemsViewControler::DeleteItems(Core::ArraySizeT& ids, Core::ArraySizeT& positions)
{
    Core::ModelApp* model = Model();
    Core::DataBaseProvider* provider = model ? model->GetDataBaseProvider() : nullptr;
    if (!provider || ids.IsEmpty())
        return false;
    // Without knowing which offers are favourites nothing is deleted: a favourite must not
    // go for good without the user's decision.
    Core::CatalogItems favorites;
    if (!provider->ShowBinFavoriteItemsByIds(&ids, &favorites))
        return false;
    const Core::ArraySizeT favoriteIds = OfferIds(favorites);
    bool showFavorites = true;
    // The question is put only when the single chosen offer is itself a favourite. With three
    // offers chosen and one favourite among them, the other branch runs and nobody is asked here.
    if (favoriteIds.GetCount() == 1 && ids.GetCount() == 1)
    {
        if (wxMessageBox(_("This car is in the Favorites. Do you want delete it?"), _("Question"),
                         wxYES_NO | wxICON_QUESTION, m_tree) != wxYES)
            return false;
        // The user has decided on this one: it is not asked about again.
        showFavorites = false;
        if (!model->DeleteFavoriteItems(&favoriteIds))
            return false;
    }
    else
    {
        // `ids` and `positions` run in parallel, so the same index is removed from both. With ids
        // 5, 8, 9 and favourite 8, `at` is 1 and entries 0 and 2 remain. These are the caller's
        // arrays, which afterwards name just the offers passed on for deletion.
        for (size_t id : favoriteIds)
        {
            const int at = ids.Index(id);
            if (at < 0)
                continue;
            ids.RemoveAt(static_cast<size_t>(at));
            if (static_cast<size_t>(at) < positions.GetCount())
                positions.RemoveAt(static_cast<size_t>(at));
        }
        if (ids.IsEmpty())
        {
            // Only favourites were chosen: they stay in the bin and in the list, and the user
            // decides on them as when the bin is emptied.
            m_tree->ActivateFavoriteScreen(&favorites);
            return true;
        }
    }
    if (!provider->DeleteBinItems(&ids, Core::DeleteFileProgress))
        return false;
    BinTree::ForgetDeleted(ids);
    m_tree->FillStatistic(wxDataViewItem());
    // With no favourites among the offers the list is empty and this call does nothing.
    if (showFavorites)
        m_tree->ActivateFavoriteScreen(&favorites);
    return true;
}

bool BinItemsViewControler::RestoreItems(Core::ArraySizeT& ids, Core::ArraySizeT&)
{
    Core::ModelApp* model = Model();
    Core::DataBaseProvider* provider = model ? model->GetDataBaseProvider() : nullptr;
    if (!provider || !provider->RestoreBinItems(&ids))
        return false;
    Core::CounterHash::GetInstance()->RestoreMessage(ids);
    m_tree->FillStatistic(wxDataViewItem());
    m_tree->RefreshFilterTree();
    return true;
}

} // namespace Dravnel::UI
