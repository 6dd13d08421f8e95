#pragma once

#include "data/CatalogFilter.h"
#include "data/ItemsInGroupsBase.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>
#include <wx/arrstr.h>

namespace Dravnel::Core
{

class CatalogItem;
class ExchangeRateInfo;

/// The grouped offer list behind the offer lists of the main window, the favourites and
/// the bin. The owner sets the sort column and direction, clears the list and lets the
/// database layer append the rows of a query in the order of CompareItems. Prices compare
/// and group in the system currency. Changed on the user-interface thread; worker threads
/// only add to the cache.
class CatalogItems : public ItemsInGroupsBase
{
public:
    /// The sort column, numbered like the list view's columns. Any column index is a
    /// value (one without a sort order makes a flat list), hence the fixed underlying type.
    enum SORT_BY : int
    {
        SORT_NONE = -1,
        SORT_DATE = 0,
        SORT_CATEGORY = 1,
        SORT_MARK = 2,
        SORT_MODEL = 3,
        SORT_PRICE = 4,
        SORT_YEAR = 5,
        SORT_MILEAGE = 6,
        SORT_ZIP_CODE = 7
    };

    /// Unsorted and unfiltered; takes the exchange-rate table, which must outlive the list.
    CatalogItems();

    int CompareGroupAndItem(const GroupInfo* info, const ItemDataBase* item) const override;
    int CompareItems(const ItemDataBase* first, const ItemDataBase* second) const override;
    int CompareGroup(const GroupInfo* first, const GroupInfo* second) const override;
    /// Fills the shared captions and definitions that are still empty.
    void CreateGroupsInfo() override;
    /// The definitions of the sort column: the shared date groups (rebuilt first when they
    /// were made on another day), price, year or mileage bands, the list's own text
    /// definitions, or null for a flat list.
    ArrayGroupInfo* GetCurrentGroupInfo() override;
    /// A text definition from the offer's value of a text column; an empty one otherwise.
    GroupInfo* CreateStrinGroupInfo(const ItemDataBase* item) override;
    /// The caption of the sort column; that of the date column when unsorted.
    wxString GetCurrentColumnName() const override;

    /// Makes `sortBy` the sort column and takes its definitions; the rows are not
    /// re-sorted, the owner reloads the list.
    void SetSortedBy(SORT_BY sortBy);
    SORT_BY GetSortedBy() const { return m_sortBy; }
    CatalogFilter* GetFilter() { return &m_filter; }
    const CatalogFilter* GetFilter() const { return &m_filter; }

    /// An empty list with this list's sort column and direction, filter and quick search, its
    /// definitions pinned (PinDefinitions): to be filled on a worker thread in this list's
    /// order and handed over with TakeRows. Main thread.
    std::unique_ptr<CatalogItems> MakeEmptyLike() const;

    /// Orders the listed offers by another column and direction, in memory, as the list's
    /// statement orders them: by the column's value (prices in the system currency, a
    /// missing rate counting as 1), offers of equal value by ascending id, and without a
    /// column newest publication first (newest id among equals). The cache stays as it is.
    /// The thread that fills or shows the list. With `stop`, asked now and then: false when it
    /// stopped, the list then holding every offer, in no order, to be freed.
    bool Resort(SORT_BY sortBy, bool ascending, const std::function<bool()>& stop = {});

    /// What an in-memory sort reads of the listed offers: each offer's value in the sort
    /// column, copied, so that the sort can run on a worker thread while the offers stay
    /// with the window, where they may change.
    struct SortKeys
    {
        struct Row
        {
            CatalogItem* offer = nullptr;
            size_t id = 0;
            /// The column's value: the creation time in milliseconds for the date and for no
            /// column, the price in the system currency, the year or the mileage; for a text
            /// column the text's rank, given by AppendSorted.
            double value = 0.0;
        };
        SORT_BY sortBy = SORT_NONE;
        bool ascending = true;
        std::vector<Row> rows;
        /// The texts of a text column, in step with `rows`: their characters one after
        /// another, each row's text ending where `textEnds` says. Copying a text costs no
        /// allocation of its own, and a longer list moves its characters only (a vector of
        /// strings copied every string each time it grew).
        std::wstring textChars;
        std::vector<size_t> textEnds;
        /// The text of the row at the position.
        std::wstring_view Text(size_t row) const
        {
            const size_t begin = row == 0 ? 0 : textEnds[row - 1];
            return std::wstring_view(textChars.data() + begin, textEnds[row] - begin);
        }
        void AddText(const wxString& text)
        {
            textChars.append(text.wc_str(), text.length());
            textEnds.push_back(textChars.size());
        }
        /// Offers of equal value by ascending id, as the statement orders them; otherwise
        /// in the order of `rows`.
        bool tiesById = true;
        /// While the keys are taken: the factor into the system currency of each currency
        /// met (not-a-number for one without a rate).
        std::map<int, double> factors;
        /// The rows stand in the list's order already (SortRows, JoinRuns).
        bool rowsSorted = false;
        /// Instead of `rows`: runs of rows each in the list's order, merged as they are
        /// appended (JoinRuns).
        std::vector<std::vector<Row>> runs;
    };
    /// The listed offers with their values in the column, in row order. The thread that
    /// shows the list.
    SortKeys GetSortKeys(SORT_BY sortBy, bool ascending) const;
    /// Adds the values of the offers of rows [from, to) to keys made for a column and
    /// direction: GetSortKeys in slices, while the rows do not change.
    void AddSortKeys(SortKeys& keys, size_t from, size_t to) const;
    /// Fills this empty list, of no sort column yet, with the offers of `keys` in the order
    /// the keys give; touches no offer but through its pointer. False when `stop` said so on
    /// the way: the list then holds every offer of the keys, in no order. Any one thread.
    bool AppendSorted(SortKeys keys, const std::function<bool()>& stop = {});
    /// Whether the keys of the column can be sorted in runs and merged (SortRows,
    /// JoinRuns): a column of numbers, offers of equal value by ascending id. A text
    /// column's values are ranked among all the texts, so its keys are sorted whole.
    static bool SortsInRuns(const SortKeys& keys);
    /// Puts the rows of keys that SortsInRuns into the list's order, as AppendSorted orders
    /// them. Any one thread.
    static void SortRows(SortKeys& keys);
    /// Keys holding the rows of runs sorted by SortRows, of one column and direction, which
    /// AppendSorted merges as it appends them. Any one thread.
    static SortKeys JoinRuns(std::vector<SortKeys> runs);
    /// Keys that SortsInRuns with their rows cut into `runs` runs, each sorted on a thread of
    /// its own, for AppendSorted to merge; other keys as they are. Any one thread.
    static SortKeys SortOnThreads(SortKeys keys, size_t runs);

    /// Adds offers that arrive in any order, the list taking them over: they are sorted into
    /// the list's order (sort column and direction; offers of equal value keep their given
    /// order) with each offer's sort value computed once, then appended as Add appends
    /// them. Into a list that holds rows already they are inserted at their sorted places.
    void AddSorted(const std::vector<CatalogItem*>& offers);

    /// The listed offer with the id, or null.
    CatalogItem* Find(size_t id) const;
    /// The first cached offer with the id, or null. Any thread.
    CatalogItem* FindInCache(size_t id);
    /// The visible row of the listed offer with the offer's id (the first row holding that
    /// id that is not in a closed group); 0, with a warning, when there is none. The row is
    /// found among the ids recorded beside the rows, so a long list is not walked row by
    /// row for every offer.
    size_t GetItemPosition(const CatalogItem* offer) const;

    /// 8 once an offer list exists.
    static size_t GetCountColumnName() { return m_columnName.GetCount(); }
    /// The caption of a column; empty past the table.
    static wxString GetColumnName(size_t index);
    static ArrayGroupInfo& GetPricesGroupInfo() { return m_pricesGroupInfo; }
    static ArrayGroupInfo& GetKmsGroupInfo() { return m_kmsGroupInfo; }
    static ArrayGroupInfo& GetYearGroupInfo() { return m_yearGroupInfo; }
    /// Appends to `infos` the six year bands (first registration, year * 16 + month) of a
    /// list made in `year`; the shared bands are made with the year of the first list.
    static void CreateYearGroupInfo(ArrayGroupInfo& infos, int year);

private:
    /// The offer's price in the system currency.
    double SystemPrice(const CatalogItem* offer) const;
    /// Whether the row of keys (with its text, for a text column) belongs in the group.
    bool FallsIn(const GroupInfo* info, const SortKeys::Row& row, const wxString* text) const;
    /// AppendSorted's appending of keys held in sorted runs.
    template <typename AppendRow, typename Stopped, typename GiveUp>
    bool AppendRuns(SortKeys& keys, const AppendRow& append, const Stopped& stopped, const GiveUp& giveUp);
    /// Adds the offer with its value in the keys' column.
    void AddKey(SortKeys& keys, CatalogItem* offer) const;
    /// GetItemPosition's walk over the visible rows; false when no visible row has the id.
    bool WalkForPosition(size_t id, size_t& visible) const;
    /// Whether the full-list row holds an item with the id.
    bool RowHolds(size_t row, size_t id) const;
    /// Whether the sort column is one of the table's columns.
    bool IsKnownColumn() const { return m_sortBy >= SORT_NONE && m_sortBy <= SORT_ZIP_CODE; }

    CatalogFilter m_filter;
    SORT_BY m_sortBy = SORT_NONE;
    /// While AppendSorted runs, the text a new text definition takes instead of its offer's.
    const wxString* m_appendingText = nullptr;
    const ExchangeRateInfo* m_rates; // not owned

    static wxArrayString m_columnName;
    static ArrayGroupInfo m_pricesGroupInfo;
    static ArrayGroupInfo m_kmsGroupInfo;
    static ArrayGroupInfo m_yearGroupInfo;
};

} // namespace Dravnel::Core
