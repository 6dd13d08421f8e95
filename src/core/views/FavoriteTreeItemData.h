#pragma once

#include <wx/clntdata.h>

namespace Dravnel::Core
{

class FavoriteFolder;

/// The client data of a folder item in a favourite-folder view: the folder it shows.
class FavoriteTreeItemData : public wxClientData
{
public:
    /// The folder is not owned: it belongs to the loaded data.
    explicit FavoriteTreeItemData(FavoriteFolder* folder) : m_folder(folder) {}

    FavoriteFolder* GetFolder() const { return m_folder; }

private:
    FavoriteFolder* m_folder; // not owned
};

} // namespace Dravnel::Core
