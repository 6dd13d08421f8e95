#pragma once

// The recycle-bin page beside the search-request page of the search-tree tests (same sites,
// model, navigator panel and screen container), with binned offers stored in the test
// database: photo files, index rows, favourites, and the counters loaded from the database
// as the program loads them at start.

#include "FilterTreeFixture.h"

#include <initializer_list>
#include <map>
#include <vector>

namespace Dravnel::Core
{
class CatalogItems;
}

namespace Dravnel::UI
{
class BinTree;
}

namespace Dravnel::Test
{

class BinTreeFixture : public FilterTreeFixture
{
protected:
    BinTreeFixture();
    ~BinTreeFixture() override;

    /// Makes the search page (filled) and the bin page wired to it, then fills the bin.
    UI::BinTree* MakeBin();
    /// Stores an offer of the page in the state (0 unread, 1 read, 2 unread binned, 3 read
    /// binned) with two photo files and a row of the duplicate index; answers its id.
    size_t Store(size_t pageId, int state);
    /// Files the offer in the main favourites folder.
    void MakeFavorite(size_t id);
    /// Counters of every page from the database, as at start-up.
    void LoadCounts();
    /// Activates the node as the tree control does after a selection.
    void Activate(const wxDataViewItem& item);
    /// Sends a menu command of the bin's context menu for the node.
    void Command(const wxDataViewItem& item, int id);

    /// The bin node of a site by name; "All cars" for an empty name.
    wxDataViewItem BinRow(const wxString& site = {}) const;
    std::vector<wxString> BinChildren() const;
    long BinNew(const wxDataViewItem& item) const;
    long BinTotal(const wxDataViewItem& item) const;

    /// Whether the offer, its index rows and its photo files are all still there / all gone.
    bool Kept(size_t id) const;
    bool Gone(size_t id) const;
    bool IsFavorite(size_t id) const;
    bool IsBinned(size_t id) const;
    bool InDuplicateIndex(size_t id) const;
    /// The offer ids of a list's rows, in row order.
    static std::vector<size_t> Ids(const Core::CatalogItems* items);
    /// The row of the offer in the bin's offer list; -1 when absent.
    int BinListRow(size_t id) const;
    /// Selects the rows of the offers in the bin's offer list.
    void SelectInBinList(std::initializer_list<size_t> ids);

    UI::BinTree* m_bin = nullptr;

private:
    long Scalar(const wxString& sql) const;
    size_t PhotoFiles(size_t id) const;
    wxString PhotoFolder() const;

    std::map<size_t, wxString> m_photoTags;
    /// The model's data folder, with its separator.
    wxString m_dataDir;
};

} // namespace Dravnel::Test
