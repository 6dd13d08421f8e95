/*
 * Joins the favourites page's offer list to the model, which is looked up through the views host
 * at each call and may be missing. Reads fill the model's favourites for the set folder in the
 * list's current sort order, and deletions go through the model before the page's totals are
 * refreshed.
 */
#include "ui/favoritetree/FavoriteViewControler.h"

#include "core/model/ModelApp.h"
#include "core/model/StorageData.h"
#include "ui/favoritetree/FavoriteTree.h"
#include "ui/messagedetail/IOfferViewsHost.h"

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

FavoriteViewControler::FavoriteViewControler(FavoriteTree* tree) : m_tree(tree)
{
    SetSortedField(Core::CatalogItems::SORT_NONE, false);
}

Core::CatalogItems* FavoriteViewControler::GetItemsView() const
{
    Core::ModelApp* model = Model();
    return model && model->GetStorageData() ? &model->GetStorageData()->GetFavorite() : nullptr;
}

bool FavoriteViewControler::ReadStoredItems()
{
    // Having no folder counts as success and leaves the list untouched, while a missing model
    // counts as failure.
    if (!m_folder)
        return true;
    Core::ModelApp* model = Model();
    if (!model)
        return false;
    SetReading(true);
    const bool read = model->RereadFavoriteMessages(m_folder, GetSortedField(), IsAscending());
    SetReading(false);
    return read;
}

bool FavoriteViewControler::DeleteItems(Core::ArraySizeT& ids, Core::ArraySizeT&)
{
    Core::ModelApp* model = Model();
    if (!model || !model->DeleteFavoriteItems(&ids))
        return false;
    m_tree->FillStatistic(wxDataViewItem());
    return true;
}

} // namespace Dravnel::UI
