#include "core/ILoading.h"
#include "core/model/ModelApp.h"
#include "core/model/StorageData.h"
#include "core/views/ITreeFavoriteFolders.h"
#include "data/ArrayFavoriteFolders.h"
#include "data/ArraySizeT.h"
#include "data/ArraySortedSizeT.h"
#include "data/FavoriteFolder.h"
#include "data/FavoriteHash.h"
#include "database/DataBaseProvider.h"

#include <algorithm>
#include <vector>
#include <wx/intl.h>
#include <wx/log.h>

namespace Dravnel::Core
{

namespace
{

/// Images of a folder item in a view: closed and selected.
constexpr int FOLDER_IMAGE = 0;
constexpr int FOLDER_SELECTED_IMAGE = 1;

int CompareDescending(size_t first, size_t second) { return CompareSizeT(second, first); }

/// The folder and all folders below it, as the database calls take them; false (logged)
/// when the folder is not one of the loaded ones, whose positions the list would get wrong.
bool CollectFamily(const ArrayFavoriteFolders& folders, FavoriteFolder* folder, ArrayFavoriteFolders& family,
                   ArraySortedSizeT* positions)
{
    if (!folder || folders.Index(folder) < 0)
    {
        wxLogError("The favourite folder \"%s\" is not one of the loaded folders.",
                   folder ? folder->GetName() : wxString());
        return false;
    }
    family = FavoriteFolder::GetChildren(folders, folder, positions);
    return true;
}

} // namespace

bool ModelApp::LoadFavoriteFolders()
{
    if (m_loading)
        m_loading->SetStatusText(_("Loading Favorites..."));
    ArrayFavoriteFolders* folders = m_storage->GetFavoriteFolders();
    if (!m_provider || !m_provider->LoadFavoriteFolders(folders))
        return false;
    // The root is stored as "All" / "All folders": shown in the interface language.
    for (FavoriteFolder* folder : *folders)
    {
        if (folder->GetParent())
            break;
        folder->SetName(wxGetTranslation(folder->GetName()));
        folder->SetNotes(wxGetTranslation(folder->GetNotes()));
    }
    if (m_loading)
        m_loading->DoProgress(1);
    return true;
}

void ModelApp::FillTreeFavoriteFolders(ITreeFavoriteFolders* view)
{
    const FavoriteItem root = view->AddFavoriteRoot(wxString(), -1, -1);
    const ArrayFavoriteFolders& folders = *m_storage->GetFavoriteFolders();
    // The list is sorted with parents before their children and the children of one parent
    // together: each parent's item exists when its first child is reached, and it is not
    // needed again after its group.
    std::vector<FavoriteItem> items(folders.GetCount());
    ArraySizeT candidates;
    FavoriteFolder* parent = nullptr;
    FavoriteItem parentItem = root;
    for (size_t position = 0; position < folders.GetCount(); ++position)
    {
        FavoriteFolder* folder = folders[position];
        if (folder->GetParent() != parent)
        {
            parent = folder->GetParent();
            if (!parent)
                break;
            size_t candidate = 0;
            while (candidate < candidates.GetCount() && folders[candidates[candidate]] != parent)
                ++candidate;
            if (candidate == candidates.GetCount())
            {
                wxLogError("The favourite folder \"%s\" comes before its parent folder: the folders after it are "
                           "not shown.",
                           folder->GetName());
                break;
            }
            parentItem = items[candidates[candidate]];
            candidates.RemoveAt(candidate);
        }
        items[position] = view->AppendFavoriteItem(parentItem, folder, FOLDER_IMAGE, FOLDER_SELECTED_IMAGE);
        candidates.Add(position);
    }
}

bool ModelApp::AddOrEditFavoriteFolders(ArrayFavoriteFolders folders)
{
    if (!m_provider)
        return false;
    ArrayFavoriteFolders& loaded = *m_storage->GetFavoriteFolders();
    while (!folders.IsEmpty())
    {
        // A new folder gets its id before its children are looked at, so a chain of new
        // folders is stored parents first.
        const auto ready = std::find_if(folders.begin(), folders.end(),
                                        [](const FavoriteFolder* folder)
                                        { return folder->GetParent() && folder->GetParent()->GetId() != 0; });
        if (ready == folders.end())
        {
            m_lastError =
                wxString::Format(_("The favorite folder \"%s\" has no stored parent folder."), folders[0]->GetName());
            wxLogError("%s", m_lastError);
            return false;
        }
        FavoriteFolder* folder = *ready;
        folders.RemoveAt(static_cast<size_t>(ready - folders.begin()));
        const bool stored = folder->GetId() != 0;
        if (stored ? !m_provider->UpdateFavoriteFolder(folder) : !m_provider->AddNewFavoriteFolder(folder))
        {
            m_lastError = wxString::Format(_("The favorite folder \"%s\" could not be saved."), folder->GetName());
            return false;
        }
        if (stored)
            continue;
        loaded.Insert(folder, FavoriteFolder::IndexOf(loaded, folder, 0));
    }
    return true;
}

bool ModelApp::AddNewFavorite(const ArrayFavoriteFolders& folders, FavoriteFolder* target, size_t catalogId)
{
    if (!AddOrEditFavoriteFolders(folders))
        return false;
    // Folder id 0 is no folder: a link to it would file the offer nowhere.
    if (!target || target->GetId() == 0)
    {
        m_lastError = wxString::Format(_("The favorite folder \"%s\" is not saved: the offer %zu is not added to it."),
                                       target ? target->GetName() : wxString(), catalogId);
        wxLogError("%s", m_lastError);
        return false;
    }
    if (!m_provider->MarkCatalogItemAsFavorite(catalogId, target))
    {
        m_lastError = wxString::Format(_("The offer %zu could not be added to the favorite folder \"%s\"."), catalogId,
                                       target->GetName());
        return false;
    }
    FavoriteHash::GetInstance()->AddToHash(catalogId);
    return true;
}

bool ModelApp::DeleteFavoriteItems(const ArraySizeT* catalogIds)
{
    if (!m_provider || !m_provider->DeleteFavoriteCatalogItems(catalogIds))
        return false;
    // The index holds one entry per folder an offer is filed in, and the offers have left
    // every folder.
    FavoriteHash* index = FavoriteHash::GetInstance();
    for (size_t id : *catalogIds)
        while (index->IsFavotite(id))
            index->RemoveFromHash(id);
    return true;
}

void ModelApp::SynchonizeAddFolders(ITreeFavoriteFolders* source, const ArrayFavoriteFolders& folders)
{
    for (FavoriteFolder* folder : folders)
        for (ITreeFavoriteFolders* view : m_favoriteTrees)
        {
            if (view == source)
                continue;
            const FavoriteItem item = view->FindTreeItemIdByFolder(folder);
            if (item.IsOk())
            {
                view->UpdateItem(item);
                continue;
            }
            const FavoriteItem parentItem = view->FindTreeItemIdByFolder(folder->GetParent());
            if (!parentItem.IsOk())
            {
                wxLogError("The parent of the favourite folder \"%s\" is not shown: the folder is not added.",
                           folder->GetName());
                continue;
            }
            view->SelectFavoriteItem(view->AppendFavoriteItem(parentItem, folder, FOLDER_IMAGE, FOLDER_SELECTED_IMAGE));
        }
}

bool ModelApp::ClearFavoriteFolder(FavoriteFolder* folder)
{
    ArrayFavoriteFolders family;
    return m_provider && CollectFamily(*m_storage->GetFavoriteFolders(), folder, family, nullptr) &&
           m_provider->ClearFavoriteFolder(family);
}

bool ModelApp::DeleteFavoriteFolder(FavoriteFolder* folder)
{
    ArrayFavoriteFolders& loaded = *m_storage->GetFavoriteFolders();
    ArrayFavoriteFolders family;
    ArraySortedSizeT positions(CompareDescending);
    if (!m_provider || !CollectFamily(loaded, folder, family, &positions) || !m_provider->DeleteFavoriteFolder(family))
        return false;
    for (ITreeFavoriteFolders* view : m_favoriteTrees)
        view->DeleteFolderAndAllChilren(folder);
    // Highest position first, so that the positions still to go stay valid.
    for (size_t position : positions)
    {
        delete loaded[position];
        loaded.RemoveAt(position);
    }
    return true;
}

bool ModelApp::ShowCountFavorite(FavoriteFolder* folder, size_t& count)
{
    ArrayFavoriteFolders family;
    return m_provider && CollectFamily(*m_storage->GetFavoriteFolders(), folder, family, nullptr) &&
           m_provider->ShowCountFavorite(family, count);
}

void ModelApp::RegisterFavoriteTree(ITreeFavoriteFolders* view) { m_favoriteTrees.push_back(view); }

void ModelApp::UnRegisterFavoriteTree(ITreeFavoriteFolders* view)
{
    m_favoriteTrees.erase(std::remove(m_favoriteTrees.begin(), m_favoriteTrees.end(), view), m_favoriteTrees.end());
}

} // namespace Dravnel::Core
