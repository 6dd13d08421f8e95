#pragma once

#include <wx/treebase.h>

namespace Dravnel::Core
{
class FavoriteFolder;
}

namespace Dravnel::UI
{

/// The client data of a folder item in the favourite popup's tree: the folder it shows.
class FavoritePopupTreeItemData : public wxTreeItemData
{
public:
    /// The folder is not owned: the model's, or the popup's while it is new.
    explicit FavoritePopupTreeItemData(Core::FavoriteFolder* folder) : m_folder(folder) {}

    Core::FavoriteFolder* GetFolder() const { return m_folder; }

private:
    Core::FavoriteFolder* m_folder; // not owned
};

} // namespace Dravnel::UI
