/*
 * Checks a grouped list that keeps group headers and items in one sequence of rows, and two tables
 * that look things up by id. The list tests pick a column, call Load with the sort direction, then
 * add items directly or through the cache, and compare the rows as text. Closing a group leaves
 * its items in the full sequence, so several tests translate between full rows and visible ones.
 * The date groups hang on a "today" shared by the lists, which the date test pins and then resets.
 * The id tables are filled out of order and with equal ids, to check what a lookup returns.
 */
#include "NumberGroupedList.h"
#include "data/ArrayIdsIndexs.h"
#include "data/ItemDataSortedArray.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <random>

using namespace Dravnel::Core;
using Dravnel::Test::NumberGroupedList;
using Dravnel::Test::NumberItem;

namespace
{

/// Rows as text: a header is "[title:count]" ("x" after the count when closed), an item
/// its number or text.
wxString Describe(const ItemsInGroupsBase& list, bool byText = false)
{
    // The walk runs over the full sequence, so the items of a closed group are printed too; only
    // the "x" in the header tells that they are hidden.
    wxString text;
    for (size_t i = 0; i < list.GetCount(); ++i)
    {
        const ItemOrGroupData* row = list[i];
        if (!text.empty())
            text += " ";
        if (row->IsGroup())
            text += wxString::Format("[%s:%zu%s]", row->GetGroup()->GetGroupInfo()->GetTitle(),
                                     row->GetGroup()->GetItemsCount(), row->GetGroup()->IsOpen() ? "" : "x");
        else
        {
            // The cast is unchecked and holds because the lists described here are filled with
            // NumberItem objects only.
            const auto* item = static_cast<const NumberItem*>(row->GetItem());
            text += byText ? item->m_text : wxString::Format("%d", item->m_number);
        }
    }
    return text;
}

void AddNumbers(NumberGroupedList& list, std::initializer_list<int> numbers)
{
    // GetCount() counts header rows too, so ids start at 1 on an empty list but skip some numbers
    // on a later call: with 5 items under 4 headers the next id is 10. They still don't collide
    // with the earlier ones.
    size_t id = list.GetCount() + 1;
    for (int number : numbers)
        list.Add(new NumberItem(id++, number));
}

std::vector<size_t> ToVector(const ArraySizeT& values) { return std::vector<size_t>(values.begin(), values.end()); }

ArraySizeT ToArray(const std::vector<size_t>& values)
{
    ArraySizeT array;
    for (size_t value : values)
        array.Add(value);
    return array;
}

} // namespace

// With no groups an index passes through ConvertIndex unchanged, even one past the end, and a null
// row gives 0 instead of failing.
TEST(ItemsInGroups, EmptyList)
{
    NumberGroupedList list(NumberGroupedList::COLUMN_NUMBER);
    list.Load(true);
    EXPECT_EQ(0u, list.GetGroupCount());
    EXPECT_EQ(3u, list.ConvertIndex(3));
    EXPECT_EQ(0u, list.GetIndex(nullptr));
}

TEST(ItemsInGroups, VisibleRowsSkipClosedGroups)
{
    NumberGroupedList list(NumberGroupedList::COLUMN_NUMBER);
    list.Load(true);
    AddNumbers(list, {5, 6, 15, 16, 17, 25});
    ASSERT_EQ("[0-10:2] 5 6 [10-20:3] 15 16 17 [20-30:1] 25", Describe(list));
    // The full rows are 0 to 8, with headers at 0, 3 and 7. Closing the second group hides rows 4
    // to 6, so visible row 4 is the header at row 7 and visible row 5 is the item 25 at row 8.
    list.GetGroups()[1]->Close();

    // GetGroupCount() gives the number of visible rows, not of groups: three headers, two items of
    // the first group and one of the last make 6.
    EXPECT_EQ(6u, list.GetGroupCount());
    const std::vector<size_t> full{0, 1, 2, 3, 7, 8};
    for (size_t visible = 0; visible < full.size(); ++visible)
        EXPECT_EQ(full[visible], list.ConvertIndex(visible)) << visible;
    // The batch conversion has to agree with ConvertIndex called for one row at a time.
    EXPECT_EQ(full, ToVector(list.ConvertIndexs(ToArray({0, 1, 2, 3, 4, 5}))));

    // GetIndex returns 0 for a hidden row, the same value as for the first header, so its result
    // alone can't tell the two apart.
    const struct
    {
        size_t row;
        size_t visible;
    } rows[] = {{0, 0}, {2, 2}, {3, 3}, {4, 0} /* hidden */, {7, 4}, {8, 5}};
    for (const auto& c : rows)
        EXPECT_EQ(c.visible, list.GetIndex(list[c.row])) << c.row;
    // Rows given in order, in one walk; a hidden row is told apart from row 0.
    EXPECT_EQ((std::vector<size_t>{0, 2, 3, ItemsInGroupsBase::HiddenRow, 4, 5}), list.VisibleRows({0, 2, 3, 4, 7, 8}));
    // A row is found from wherever the search starts, past the end included.
    for (size_t row = 0; row < list.GetCount(); ++row)
        for (size_t near : {size_t{0}, row, list.GetCount() - 1, list.GetCount() + 5})
            EXPECT_EQ(row, list.FindNear(list[row], near)) << row << " from " << near;
    // This row object is not in the list. FindNear reports that as GetCount(), one past the last
    // row, so a caller has to compare the result before using it as an index.
    ItemOrGroupData stranger(static_cast<ItemDataBase*>(nullptr));
    EXPECT_EQ(list.GetCount(), list.FindNear(&stranger, 3));

    ArrayItemOrGroupData selection;
    // Row 4 is hidden by the closed group. GetIndexs leaves it out of the result, where GetIndex
    // would have turned it into 0.
    for (size_t row : {0, 4, 7, 8})
        selection.Add(list[row]);
    EXPECT_EQ((std::vector<size_t>{0, 4, 5}), ToVector(list.GetIndexs(selection)));
}

TEST(ItemsInGroups, SeveralSelectedRowsInOneGroup)
{
    NumberGroupedList list(NumberGroupedList::COLUMN_NUMBER);
    list.Load(true);
    AddNumbers(list, {1, 2, 3, 11, 12, 13, 14, 21, 22});
    // The third header is row 9, and closing its group hides rows 10 and 11. Visible rows 0 to 9
    // therefore equal their full rows.
    list.GetGroups()[2]->Close();
    EXPECT_EQ((std::vector<size_t>{1, 3, 4}), ToVector(list.ConvertIndexs(ToArray({1, 3, 4}))));
    // Index 10 lies one past the last visible row. The two hidden rows are added to it, which
    // gives 12, the full row count. The batch call must treat such an index just as the single
    // call does.
    const std::vector<size_t> all{0, 1, 2, 3, 4, 5, 8, 9, 10};
    std::vector<size_t> one;
    for (size_t visible : all)
        one.push_back(list.ConvertIndex(visible));
    EXPECT_EQ(one, ToVector(list.ConvertIndexs(ToArray(all))));
    EXPECT_EQ((std::vector<size_t>{0, 1, 2, 3, 4, 5, 8, 9, 12}), one);
}

// RemoveItem returns true when the group's header went along with the item. False covers both a
// plain removal and a refused one, so it must not be read as a failure.
TEST(ItemsInGroups, RemovingTheLastItemOfAGroupRemovesItsHeader)
{
    NumberGroupedList list(NumberGroupedList::COLUMN_NUMBER);
    list.Load(true);
    AddNumbers(list, {5, 6, 15});
    EXPECT_FALSE(list.RemoveItem(1));
    EXPECT_EQ("[0-10:1] 6 [10-20:1] 15", Describe(list));
    // After the first removal the rows are header, 6, header, 15, so row 3 is the only item of its
    // group and takes the header with it.
    EXPECT_TRUE(list.RemoveItem(3));
    EXPECT_EQ("[0-10:1] 6", Describe(list));
    EXPECT_FALSE(list.RemoveItem(0)); // a header row is no item
    EXPECT_FALSE(list.RemoveItem(9));
    EXPECT_EQ("[0-10:1] 6", Describe(list));
}

// Moving on top ignores the grouping: 31, 32 and 33 join the first group although they lie outside
// 0-10, and its count grows from 1 to 4.
TEST(ItemsInGroups, CachedItemsMovedOnTopKeepTheirOrder)
{
    NumberGroupedList list(NumberGroupedList::COLUMN_NUMBER);
    list.Load(true);
    AddNumbers(list, {5, 15});
    list.AddToCache(new NumberItem(10, 31));
    list.AddToCache(new NumberItem(11, 32));
    list.AddToCache(new NumberItem(12, 33));
    EXPECT_TRUE(list.IsHash());
    list.MoveCacheOnTop();
    EXPECT_FALSE(list.IsHash());
    EXPECT_EQ("[0-10:4] 31 32 33 5 [10-20:1] 15", Describe(list));
}

// An item stored before the list was read and reported after it arrives in the cache while
// the list shows it already; an item may also be reported twice. Each is listed once.
TEST(ItemsInGroups, CachedItemsTheListShowsAreNotListedAgain)
{
    for (bool onTop : {true, false})
    {
        SCOPED_TRACE(onTop ? "on top" : "sorted");
        NumberGroupedList list(NumberGroupedList::COLUMN_NUMBER);
        list.Load(true);
        AddNumbers(list, {5, 15}); // ids 1 and 2
        list.AddToCache(new NumberItem(2, 15));
        list.AddToCache(new NumberItem(10, 7));
        list.AddToCache(new NumberItem(10, 7));
        list.AddToCache(new NumberItem(0, 8)); // not stored: no id to compare
        list.AddToCache(new NumberItem(0, 9));
        // Receives only the items that were really listed. Of the five cached ones, id 2 is in the
        // list already and the second id 10 repeats the first, so three are left. Both items with
        // id 0 stay, as 0 is not treated as a duplicate.
        std::vector<Dravnel::Core::ItemDataBase*> moved;
        if (onTop)
            list.MoveCacheOnTop(&moved);
        else
            list.MoveCache(&moved);
        EXPECT_FALSE(list.IsHash());
        EXPECT_EQ(onTop ? "[0-10:4] 7 8 9 5 [10-20:1] 15" : "[0-10:4] 5 7 8 9 [10-20:1] 15", Describe(list));
        std::vector<size_t> movedIds;
        for (const Dravnel::Core::ItemDataBase* item : moved)
            movedIds.push_back(item->GetId());
        // Sorted first, so the check doesn't depend on the order in which the moved items are
        // reported.
        std::sort(movedIds.begin(), movedIds.end());
        EXPECT_EQ((std::vector<size_t>{0, 0, 10}), movedIds);
    }
}

// A list filled in sorted order serves as the model. A second list gets the same numbers unsorted,
// half by Insert and half through the cache, and must end up with the same rows.
TEST(ItemsInGroups, InsertAndMoveCacheGiveTheSortedLoad)
{
    // The fixed seed gives the same numbers on every run, so a failure can be repeated.
    std::mt19937 random(7);
    for (auto column : {NumberGroupedList::COLUMN_NUMBER, NumberGroupedList::COLUMN_TEXT})
    {
        for (bool ascending : {true, false})
        {
            std::vector<int> numbers;
            // The remainder is cast to int before 10 is subtracted, since an unsigned subtraction
            // would wrap. The values run from -10 to 59 and so reach the groups for negative and
            // for large numbers as well.
            for (int i = 0; i < 60; ++i)
                numbers.push_back(static_cast<int>(random() % 70) - 10);
            // Adding 100 keeps the dividend positive, and the quotients run from 12 to 22. With
            // two digits throughout, text order equals number order, and up to seven neighbouring
            // numbers share one text, which gives equal keys to sort.
            const auto text = [](int n) { return wxString::Format("T%d", (n + 100) / 7); };

            std::vector<int> sorted = numbers;
            std::stable_sort(sorted.begin(), sorted.end(),
                             [&](int a, int b)
                             {
                                 if (column == NumberGroupedList::COLUMN_TEXT)
                                     return ascending ? text(a) < text(b) : text(b) < text(a);
                                 return ascending ? a < b : b < a;
                             });
            NumberGroupedList loaded(column);
            loaded.Load(ascending);
            for (size_t i = 0; i < sorted.size(); ++i)
                loaded.Add(new NumberItem(i + 1, sorted[i], text(sorted[i])));

            NumberGroupedList inserted(column);
            inserted.Load(ascending);
            for (size_t i = 0; i < numbers.size(); ++i)
            {
                if (i % 2)
                    inserted.Insert(new NumberItem(i + 1, numbers[i], text(numbers[i])));
                else
                    inserted.AddToCache(new NumberItem(i + 1, numbers[i], text(numbers[i])));
            }
            inserted.MoveCache();
            // The text column is compared by text because items with equal texts may stand in
            // another order in the two lists, and printing their numbers would show that as a
            // difference.
            const bool byText = column == NumberGroupedList::COLUMN_TEXT;
            EXPECT_EQ(Describe(loaded, byText), Describe(inserted, byText)) << column << " " << ascending;
        }
    }
}

TEST(ItemsInGroups, DescendingLoadStartsAtTheLastDefinition)
{
    NumberGroupedList list(NumberGroupedList::COLUMN_NUMBER);
    list.Load(false);
    // Headers appear only for groups that have items, so nothing is shown between "more" and
    // "10-20". The last definition comes first because the order is descending.
    AddNumbers(list, {55, 17, 12, 3, -4});
    EXPECT_EQ("[more:1] 55 [10-20:2] 17 12 [0-10:1] 3 [none:1] -4", Describe(list));
    // An item out of list order stays within the definitions.
    AddNumbers(list, {99});
    // The five items and four headers made 9 rows. The 99 adds only itself and no second header,
    // which gives 10.
    EXPECT_EQ(10u, list.GetCount());
}

TEST(ItemsInGroups, GroupTitleNamesColumnDefinitionAndCount)
{
    // Declared before the group, which is given its address, so that it is destroyed after it.
    GroupInfo info;
    info.SetTitle("Popular (Less 1500)");
    GroupData group(&info, "Price");
    group.SetItemsCount(12);
    EXPECT_EQ("Price: Popular (Less 1500) (Cars: 12)", group.GetTitle());
}

// The four days are a Wednesday, a Monday, a Sunday and a Monday. Weekdays get a group of their
// own only between this week's Monday and yesterday: none on a Monday, five on a Sunday. The
// groups for earlier weeks depend on how far into the month the day lies.
TEST(ItemsInGroups, DateGroupsForAFixedToday)
{
    const struct
    {
        wxDateTime today;
        const char* titles;
        wxDateTime lastMonthStart;
    } cases[] = {
        {wxDateTime(15, wxDateTime::May, 2024),
         "Older|Last month|Two weeks ago|Last week|Monday|Yesterday|Today|Future:)",
         wxDateTime(1, wxDateTime::Apr, 2024)},
        {wxDateTime(13, wxDateTime::May, 2024), "Older|Last month|Two weeks ago|Last week|Yesterday|Today|Future:)",
         wxDateTime(1, wxDateTime::Apr, 2024)},
        {wxDateTime(30, wxDateTime::Jun, 2024),
         "Older|Last month|Earlier this month|Three weeks ago|Two weeks ago|Last week|Monday|Tuesday|Wednesday|"
         "Thursday|Friday|Yesterday|Today|Future:)",
         wxDateTime(1, wxDateTime::May, 2024)},
        {wxDateTime(3, wxDateTime::Jun, 2024), "Older|Last month|Last week|Yesterday|Today|Future:)",
         wxDateTime(1, wxDateTime::May, 2024)},
    };
    for (const auto& c : cases)
    {
        // Today has to be set before the definitions are created, because their titles and bounds
        // are worked out from it.
        ItemsInGroupsBase::SetToday(c.today);
        ItemsInGroupsBase::CreateDateTimeGroupInfo();
        const ArrayGroupInfo& dates = ItemsInGroupsBase::GetDatesGroupInfo();
        wxString titles;
        for (size_t i = 0; i < dates.GetCount(); ++i)
            titles += (i ? "|" : "") + dates[i]->GetTitle();
        EXPECT_EQ(wxString(c.titles), titles) << c.today.FormatISODate();
        // "Future:)" is last, so "Today" is the last but one, whatever the number of groups; its
        // left side is today's midnight.
        EXPECT_EQ(c.today, dates[dates.GetCount() - 2]->GetLeftSideDateTime());
        EXPECT_EQ(c.lastMonthStart, dates[1]->GetLeftSideDateTime()) << c.today.FormatISODate();
    }

    // Found exactly at today's 00:00: the shared end puts it in "Yesterday" when ascending.
    const wxDateTime today(15, wxDateTime::May, 2024);
    // The loop left 3 June as today, for which 15 May would fall under "Last month", so the date
    // is pinned again before Load.
    ItemsInGroupsBase::SetToday(today);
    NumberGroupedList list(NumberGroupedList::COLUMN_DATE);
    list.Load(true);
    list.Add(new NumberItem(1, 0, "", wxDateTime(1, wxDateTime::Jan, 2020)));
    list.Add(new NumberItem(2, 0, "", today));
    list.Add(new NumberItem(3, 0, "", today + wxTimeSpan::Hours(3)));
    list.Add(new NumberItem(4, 0, "", today + wxDateSpan::Days(3)));
    EXPECT_EQ("[Older:1] 0 [Yesterday:1] 0 [Today:1] 0 [Future:):1] 0", Describe(list));
    // Today is static, so a date left here would carry over into later tests. The default
    // wxDateTime is an invalid date and takes the pinned one away.
    ItemsInGroupsBase::SetToday(wxDateTime());
}

TEST(ArrayIdsIndexs, PositionsByIdFarApart)
{
    ArrayIdsIndexs table;
    // The shift needs a 64-bit size_t. A table with a slot for each id up to this one would need
    // billions of entries.
    const size_t far = size_t(1) << 33;
    table.Add(far, 2);
    table.Add(7, 0);
    table.Add(far + 1, 1);
    // Starts as true so that the failed lookup has to set it to false itself. The flag is what
    // counts: position 0 comes back both for the unknown id 8 and for id 7.
    bool found = true;
    EXPECT_EQ(0u, table.GetIndexByID(8, found));
    EXPECT_FALSE(found);
    EXPECT_EQ(2u, table.GetIndexByID(far, found));
    EXPECT_TRUE(found);
    EXPECT_EQ(1u, table.GetIndexByID(far + 1, found));
    EXPECT_EQ(0u, table.GetIndexByID(7, found));
    EXPECT_TRUE(found);
}

TEST(ItemDataSortedArray, RoundsOfAddsBetweenLookupsKeepEveryIdFindableAndTheFirstOfEqualIds)
{
    using Dravnel::Core::ItemDataBase;
    // Each round appends items, then looks every id up: only the round's items are out of
    // order, merged into the ones sorted by the lookups before.
    struct Round
    {
        const char* name;
        std::vector<size_t> ids;
    };
    std::vector<size_t> longRun;
    for (size_t id = 1000; id < 1300; ++id)
        longRun.push_back(id);
    // After the long run, a round's few items find their places among many sorted ones.
    const Round rounds[] = {
        {"in order", {10, 20, 30}},
        {"a long run in order", longRun},
        {"all before the sorted ones", {3, 1, 2}},
        {"between and after", {25, 15, 40}},
        {"equal to sorted ids", {20, 1, 30}},
        {"one in order", {50}},
        {"equal ids within the round", {7, 7, 5}},
        {"all after the sorted ones, out of order", {90, 70, 80}},
        {"the last sorted id again, then after", {95, 90}},
        {"among the long run and after it", {1100, 1050, 2000}},
    };
    // The index holds plain pointers. The vector may move its unique_ptrs as it grows, but the
    // items stay where they are, and being declared first it outlives the index.
    std::vector<std::unique_ptr<ItemDataBase>> owned;
    std::map<size_t, const ItemDataBase*> firstOfId;
    Dravnel::Core::ItemDataSortedArray index;
    for (const Round& round : rounds)
    {
        for (size_t id : round.ids)
        {
            owned.push_back(std::make_unique<ItemDataBase>(id));
            index.Add(owned.back().get());
            // emplace does nothing when the id is already there, so the map keeps the first item
            // added for each id, which is the one FindById must return.
            firstOfId.emplace(id, owned.back().get());
        }
        // Looking up the ids of all rounds so far, not just the new ones, also shows that a merge
        // lost nothing.
        for (const auto& [id, first] : firstOfId)
            EXPECT_EQ(first, index.FindById(id)) << round.name << ": id " << id;
        EXPECT_EQ(nullptr, index.FindById(4)) << round.name;
    }
    // Items with equal ids all stay in the index, although a lookup returns only the first of
    // them.
    EXPECT_EQ(owned.size(), index.GetCount());
}

TEST(ItemsInGroups, CacheMovedOnTopOfAnUngroupedListIsReported)
{
    NumberGroupedList list(NumberGroupedList::COLUMN_NONE);
    list.Load(true);
    AddNumbers(list, {5, 15});
    // The revision is compared only for equal or different; by how much it grows is left open.
    const uint64_t before = list.GetRevision();
    std::vector<Dravnel::Core::ItemDataBase*> moved;
    list.MoveCacheOnTop(&moved);
    EXPECT_TRUE(moved.empty());
    EXPECT_EQ(before, list.GetRevision()) << "an empty cache changes no row";
    // The ids and numbers fall from 30 to 28, so the expected rows show the order of adding and
    // not a sort.
    for (size_t id = 30; id > 27; --id)
        list.AddToCache(new NumberItem(id, static_cast<int>(id)));
    list.MoveCacheOnTop(&moved);
    EXPECT_EQ("30 29 28 5 15", Describe(list));
    EXPECT_EQ(3u, moved.size());
    EXPECT_NE(before, list.GetRevision());
}

TEST(ItemDataSortedArray, ItemsAddedOutOfIdOrderAreFoundAndRemoved)
{
    using Dravnel::Core::ItemDataBase;
    // The items live on the stack, so the index must not delete what it is given.
    ItemDataBase five(5), first3(3), nine(9), second3(3), one(1);
    Dravnel::Core::ItemDataSortedArray index;
    for (ItemDataBase* item : {&five, &first3, &nine, &second3})
        index.Add(item);
    EXPECT_EQ(&first3, index.FindById(3)) << "equal ids keep the order they were added in";
    EXPECT_EQ(&nine, index.FindById(9));
    EXPECT_EQ(nullptr, index.FindById(4));
    // Remove goes by the item and not by its id, so the other item with id 3 stays and is found
    // next.
    index.Remove(&first3);
    EXPECT_EQ(&second3, index.FindById(3));
    index.Add(&one);
    EXPECT_EQ(&one, index.FindById(1));
    index.Remove(&one);
    // Removing an item that is no longer there changes nothing: five, nine and second3 make the
    // count of 3.
    index.Remove(&one);
    EXPECT_EQ(3u, index.GetCount());
}
