#pragma once

#include "data/ArrayFavoriteFolders.h"

#include <wx/string.h>

namespace Dravnel::Core
{

class ArraySortedSizeT;

/// A folder of favourite offers; folders form a tree through their parents.
class FavoriteFolder
{
public:
    /// Id 0, no parent, empty name and notes: the database layer fills them.
    FavoriteFolder() = default;

    size_t GetId() const { return m_id; }
    void SetId(size_t id) { m_id = id; }
    const wxString& GetName() const { return m_name; }
    void SetName(const wxString& name) { m_name = name; }
    const wxString& GetNotes() const { return m_notes; }
    void SetNotes(const wxString& notes) { m_notes = notes; }
    /// Null for a top folder; not owned.
    FavoriteFolder* GetParent() const { return m_parent; }
    void SetParent(FavoriteFolder* parent) { m_parent = parent; }

    /// Top folders by id first, then the folders of each parent together, parents in id
    /// order, each group by id.
    static int CompareFavoriteFolder(const FavoriteFolder* first, const FavoriteFolder* second);
    /// Bisection over the positions from `from` on: the position of an equal entry, else
    /// where the folder would be inserted.
    static size_t IndexOf(const ArrayFavoriteFolders& folders, const FavoriteFolder* folder, size_t from);
    /// The folder followed by every folder below it, each child followed by its own
    /// descendants; their positions go into `positions` when given. Relies on folders being
    /// stored with larger ids than their parents.
    static ArrayFavoriteFolders GetChildren(const ArrayFavoriteFolders& folders, FavoriteFolder* folder,
                                            ArraySortedSizeT* positions);

private:
    size_t m_id = 0;
    wxString m_name;
    wxString m_notes;
    FavoriteFolder* m_parent = nullptr;
};

/// The recursive step of FavoriteFolder::GetChildren: appends the children of `parent`
/// found after position `from`, each followed by its descendants.
void BuildChildren(const ArrayFavoriteFolders& folders, FavoriteFolder* parent, size_t from, ArrayFavoriteFolders& out,
                   ArraySortedSizeT* positions);

} // namespace Dravnel::Core
