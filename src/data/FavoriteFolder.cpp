/*
 * Orders favourite folders, finds one by bisection and gathers a folder's whole subtree.
 * GetChildren needs a list sorted by CompareFavoriteFolder: IndexOf locates the starting folder,
 * then BuildChildren walks forward from there and calls itself for each child it finds.
 */
#include "data/FavoriteFolder.h"

#include "data/ArraySortedSizeT.h"

namespace Dravnel::Core
{

int FavoriteFolder::CompareFavoriteFolder(const FavoriteFolder* first, const FavoriteFolder* second)
{
    if (!first->m_parent && second->m_parent)
        return -1;
    if (first->m_parent && !second->m_parent)
        return 1;
    // Folder 7 under parent 3 comes before folder 5 under parent 4, because parent ids decide
    // before own ids.
    if (first->m_parent && first->m_parent != second->m_parent)
        if (const int result = CompareIds(first->m_parent->m_id, second->m_parent->m_id))
            return result;
    return CompareIds(first->m_id, second->m_id);
}

size_t FavoriteFolder::IndexOf(const ArrayFavoriteFolders& folders, const FavoriteFolder* folder, size_t from)
{
    size_t low = from, high = folders.GetCount();
    while (low < high)
    {
        const size_t middle = low + (high - low) / 2;
        const int result = CompareFavoriteFolder(folders[middle], folder);
        if (result < 0)
            low = middle + 1;
        else if (result > 0)
            high = middle;
        else
            return middle;
    }
    // Without an equal entry, `low` is the first position that sorts after the folder, or the
    // count when there is none.
    return low;
}

ArrayFavoriteFolders FavoriteFolder::GetChildren(const ArrayFavoriteFolders& folders, FavoriteFolder* folder,
                                                 ArraySortedSizeT* positions)
{
    ArrayFavoriteFolders result;
    const size_t position = IndexOf(folders, folder, 0);
    result.Add(folder);
    if (positions)
        positions->Add(position);
    BuildChildren(folders, folder, position, result, positions);
    return result;
}

void BuildChildren(const ArrayFavoriteFolders& folders, FavoriteFolder* parent, size_t from, ArrayFavoriteFolders& out,
                   ArraySortedSizeT* positions)
{
    bool found = false;
    for (size_t position = from + 1; position < folders.GetCount(); ++position)
    {
        FavoriteFolder* folder = folders[position];
        if (folder->GetParent() != parent)
        {
            // Siblings are adjacent in the sorted list, so the first folder of another parent ends
            // the group.
            if (found)
                break;
            continue;
        }
        found = true;
        out.Add(folder);
        if (positions)
            positions->Add(position);
        // The search can start at the child's own position, as its children sort after it.
        BuildChildren(folders, folder, position, out, positions);
    }
}

} // namespace Dravnel::Core
