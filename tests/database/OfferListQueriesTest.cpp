/*
 * Runs the provider's offer-list statements against a SQLite test database and compares the
 * results with offers whose place is known in advance. Offers are built in memory, stored together
 * with their index rows, and read back through a node, a CombinationCriteria made from a page, a
 * site or a request. The tests then check the id lists, counts, list rows, full rows and query
 * plans that come out. Some tests drop a table to reach the failure paths, so whatever needs that
 * table has to run before the drop.
 */
#include "QueryTestSite.h"
#include "StorageFixture.h"
#include "data/ArraySizeT.h"
#include "data/ArraySortedSizeT.h"
#include "data/CatalogItem.h"
#include "data/CatalogItems.h"
#include "data/CombinationCriteria.h"
#include "data/ExchangeRateInfo.h"
#include "data/MeasureUI.h"
#include "data/ShortIndexStruct.h"
#include "database/DataBase.h"
#include "database/DataBaseProvider.h"
#include "database/SqlQueryBuilder.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace Dravnel::Core
{
namespace
{

using Dravnel::Test::QueryTestSite;

// Quotes, percent signs, printf directives, the builders' markers and letters beyond Latin-1.
const wxString HOSTILE = wxString::FromUTF8("it's 100% %s %d $fullText$ $fullInfo$ \"q\" \xD0\x96\xD0\xB8\xD0\xB3"
                                            "\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x9A\x97");

// Gives each test a site with one mark parameter and the helpers to build and store offers for it.
// Offer only makes the object; Store writes it, and the node statements look for the rows that
// Store leaves behind.
class OfferListQueriesTest : public Dravnel::Test::StorageFixture
{
protected:
    void SetUp() override
    {
        StorageFixture::SetUp();
        mark = site.Add(10, 1, ParameterUI::UI_COMBOBOX,
                        {{5, new ClassValue(wxString("AUDI"))}, {6, new ClassValue(wxString("BMW"))}});
    }
    void TearDown() override
    {
        // The exchange rates are reached through a static GetInstance, so they would outlive the
        // fixture object; freeing them here keeps one test's rates out of the next.
        MeasureUI::Free();
        ExchangeRateInfo::Free();
    }

    /// An offer of the test page (global page 100) with a short row of the mark id.
    static std::unique_ptr<CatalogItem> Offer(int state, int64_t markId = 5, size_t pageId = 200)
    {
        auto item = std::make_unique<CatalogItem>();
        item->SetPageID(pageId);
        item->SetGlobalPageId(100);
        item->SetStateTypeId(state);
        // A fixed time keeps stored dates and date-based sorting the same on each run.
        item->SetDateCreated(wxDateTime(static_cast<time_t>(1700000000)));
        item->SetCurrencyId(801);
        item->SetMark("AUDI");
        auto* row = new ShortIndexStruct();
        // Requests match on this id and not on the mark text: Offer(2, 6) still carries the text
        // "AUDI", yet a request for value 5 must leave it out.
        row->indxMARK = markId;
        item->SetShortIndex(row);
        return item;
    }

    /// Stores the offer row and its index rows the way the catalog insert does; returns its id.
    size_t Store(CatalogItem& item)
    {
        // The order matters: the row goes in first, its id is read back as the highest one, and
        // only then can the index rows be written, because they refer to the offer by that id. The
        // helper therefore counts on a new row getting the highest id in the table.
        Exec(builder.GetInsertCatalogItem(&item));
        unsigned long long id = 0;
        EXPECT_TRUE(Value("SELECT MAX(catalogId) FROM CatalogItem").ToULongLong(&id));
        item.SetId(id);
        EXPECT_TRUE(m_provider.InsertIndexes(&item));
        return id;
    }

    // Copies the array in its own order, so a comparison with an expected vector checks the
    // sorting as well as the content.
    static std::vector<size_t> Ids(const ArraySortedSizeT& ids) { return {ids.begin(), ids.end()}; }

    QueryTestSite site;
    // Set in SetUp. Position 0 is value id 5, which Offer uses by default, and position 1 is value
    // id 6.
    Parameter* mark = nullptr;
    SqlQueryBuilder builder;
};

// The state decides the lists: 0 is visible and unread, 1 visible only, 2 binned and unread, 3
// binned only, and 7 belongs to none of the four. An unread offer is therefore expected twice,
// once in the full list and once in its unread part.
TEST_F(OfferListQueriesTest, FillCatalogIdsSortsTheNodesOffersByState)
{
    std::vector<size_t> ids;
    // After this loop ids[0] to ids[3] have the states 0 to 3, and ids[4] has state 7, so ids[4]
    // appears in no expectation below.
    for (int state : {0, 1, 2, 3, 7})
        ids.push_back(Store(*Offer(state)));
    // Binned and unread like ids[2], but with mark value 6: the page and the site list it, while a
    // request for value 5 does not. It is stored after ids, so it comes last in the ascending
    // expected lists.
    const size_t otherMark = Store(*Offer(2, 6));
    Store(*Offer(0, 5, 201)); // another page
    // A short-index row whose offer row is gone, and an offer row without its index rows, as
    // a killed run or a repair may leave them: neither belongs to a node.
    const size_t gone = Store(*Offer(0));
    Exec(wxString::Format("DELETE FROM CatalogItem WHERE catalogId=%zu;", gone));
    const size_t unindexed = Store(*Offer(1));
    Exec(wxString::Format("DELETE FROM ShortCatalogIndex WHERE catalogItemID=%zu;", unindexed));

    // One node with the lists it should give. The expected ids must be written in ascending order,
    // because they are compared with sorted arrays element by element.
    struct Case
    {
        const char* node;
        std::unique_ptr<CombinationCriteria> criteria;
        std::vector<size_t> visible, unreadVisible, binned, unreadBinned;
        /// Only these offers are looked at, when given.
        std::vector<size_t> among = {};
    };
    // Position 0 of the mark is value id 5, so this request takes the offers of ids and rejects
    // otherMark.
    auto request = site.Request();
    QueryTestSite::Choose(*request, mark, 0);
    auto everything = site.Request();
    // A condition on a parameter of the full index: the offers with a row of the colour.
    Parameter* color = site.Add(300, 300, ParameterUI::UI_CHECKBOX, {{31, new ClassValue(wxString("red"))}});
    auto colored = site.Request();
    QueryTestSite::Choose(*colored, mark, 0);
    QueryTestSite::Choose(*colored, color, 0);
    // Four offers get the colour, but the request also asks for mark 5. That drops otherMark, and
    // gone has no offer row any more, which leaves ids[0] as visible and ids[2] as binned.
    for (size_t id : {ids[0], ids[2], gone, otherMark})
        Exec(wxString::Format(
            "INSERT INTO CatalogIndex (pageID, globalPageId, paramID, valueID, catalogItemID) VALUES (200, 100, 300, "
            "31, %zu);",
            id));
    std::vector<Case> cases;
    cases.push_back({"page",
                     std::make_unique<CombinationCriteria>(site.page),
                     {ids[0], ids[1]},
                     {ids[0]},
                     {ids[2], ids[3], otherMark},
                     {ids[2], otherMark}});
    cases.push_back({"site",
                     std::make_unique<CombinationCriteria>(site.Site()),
                     {ids[0], ids[1]},
                     {ids[0]},
                     {ids[2], ids[3], otherMark},
                     {ids[2], otherMark}});
    // A request keeps its own offers, binned ones included.
    cases.push_back({"request",
                     std::make_unique<CombinationCriteria>(request.get()),
                     {ids[0], ids[1]},
                     {ids[0]},
                     {ids[2], ids[3]},
                     {ids[2]}});
    cases.push_back({"request with a condition of the full index",
                     std::make_unique<CombinationCriteria>(colored.get()),
                     {ids[0]},
                     {ids[0]},
                     {ids[2]},
                     {ids[2]}});
    // Among given offers only: those the node takes.
    cases.push_back({"request among offers",
                     std::make_unique<CombinationCriteria>(request.get()),
                     {ids[0]},
                     {ids[0]},
                     {},
                     {},
                     {ids[0], otherMark}});
    // With no condition to fail, the given offers are split by state alone: ids[1] is visible and
    // already read, while ids[2] and otherMark are both binned and unread. ids[0] would fit too,
    // but it is not among the given ones.
    cases.push_back({"request without conditions among offers",
                     std::make_unique<CombinationCriteria>(everything.get()),
                     {ids[1]},
                     {},
                     {ids[2], otherMark},
                     {ids[2], otherMark},
                     {ids[1], ids[2], otherMark}});
    for (const Case& test : cases)
    {
        ArraySortedSizeT visible(CompareIds), unreadVisible(CompareIds), binned(CompareIds), unreadBinned(CompareIds);
        ArraySizeT among;
        for (size_t id : test.among)
            among.Add(id);
        // An empty list in the case stands for no restriction and is passed as null, so a case
        // cannot ask for a search among zero offers.
        ASSERT_TRUE(m_provider.FillCatalogIds(test.criteria.get(), visible, unreadVisible, binned, unreadBinned,
                                              test.among.empty() ? nullptr : &among))
            << test.node;
        EXPECT_EQ(test.visible, Ids(visible)) << test.node;
        EXPECT_EQ(test.unreadVisible, Ids(unreadVisible)) << test.node;
        EXPECT_EQ(test.binned, Ids(binned)) << test.node;
        EXPECT_EQ(test.unreadBinned, Ids(unreadBinned)) << test.node;
    }

    // The start-up load reads the same lists on connections of their own, several statements
    // at once: each node's lists come back in the order of its statement, also when there are
    // more statements than readers.
    std::vector<const Case*> whole;
    // Four of the six cases have no given offers, so three rounds make twelve statements. The
    // pointers kept in whole stay valid because cases no longer grows.
    std::vector<wxString> queries;
    for (int round = 0; round < 3; ++round)
        for (const Case& test : cases)
            if (test.among.empty())
            {
                whole.push_back(&test);
                queries.push_back(m_provider.GetCatalogIdsQuery(test.criteria.get()));
            }
    std::vector<DataBaseProvider::CatalogIdLists> lists;
    ASSERT_TRUE(m_provider.FillCatalogIdsAside(queries, lists));
    ASSERT_EQ(whole.size(), lists.size());
    // Statement i belongs to whole[i], so a list returned under the wrong position shows up as a
    // mismatch between neighbouring nodes, whose expected lists differ for most pairs.
    for (size_t i = 0; i < whole.size(); ++i)
    {
        EXPECT_EQ(whole[i]->visible, Ids(lists[i].visible)) << whole[i]->node << " aside";
        EXPECT_EQ(whole[i]->unreadVisible, Ids(lists[i].unreadVisible)) << whole[i]->node << " aside";
        EXPECT_EQ(whole[i]->binned, Ids(lists[i].binned)) << whole[i]->node << " aside";
        EXPECT_EQ(whole[i]->unreadBinned, Ids(lists[i].unreadBinned)) << whole[i]->node << " aside";
    }
}

TEST_F(OfferListQueriesTest, CountsLeaveTheBinOutAndStopAtTheFirstFailure)
{
    // States 0, 0 and 1 are visible, which gives 3 in total with 2 unread; the offers with states
    // 2 and 3 are in the bin and count for neither number.
    for (int state : {0, 0, 1, 2, 3})
        Store(*Offer(state));
    CombinationCriteria page(site.page);
    // Starting at 99 tells a number that was written from one that was left alone, which a start
    // at zero could not do.
    size_t unread = 99;
    size_t all = 99;
    ASSERT_TRUE(m_provider.ShowCatalogItemsCount(&page, unread, all));
    EXPECT_EQ(3u, all);
    EXPECT_EQ(2u, unread);

    Exec("DROP TABLE ShortCatalogIndex;");
    Dravnel::Test::LogCapture log;
    unread = 99;
    all = 99;
    EXPECT_FALSE(m_provider.ShowCatalogItemsCount(&page, unread, all));
    // On failure both outputs keep what the caller had in them, so a caller must look at the
    // return value before using the counts.
    EXPECT_EQ(99u, all);
    EXPECT_EQ(99u, unread);
    // A failed select logs two lines, so a second select run after the first failure would bring
    // the number to four.
    EXPECT_EQ(2u, log.Texts().size()) << "one failed select (statement and error lines), not two";

    ArraySortedSizeT visible, unreadVisible, binned, unreadBinned;
    EXPECT_FALSE(m_provider.FillCatalogIds(&page, visible, unreadVisible, binned, unreadBinned));
    EXPECT_TRUE(visible.IsEmpty() && unreadVisible.IsEmpty() && binned.IsEmpty() && unreadBinned.IsEmpty());
    // Read aside, a failed statement fails the whole read: the start-up load then counts on
    // the shared connection.
    std::vector<DataBaseProvider::CatalogIdLists> lists;
    EXPECT_FALSE(m_provider.FillCatalogIdsAside({m_provider.GetCatalogIdsQuery(&page)}, lists));
}

// A list row holds only the list columns until UploadCatalogItem fetches the rest. The test
// changes the stored row in between, which makes it visible which columns come from the list and
// which from the later read.
TEST_F(OfferListQueriesTest, ListRowsAreCompletedWithoutChangingTheirListColumns)
{
    for (double price : {300.0, 100.5, 200.0})
    {
        auto item = Offer(0);
        item->SetPrice(price);
        item->SetModelVariant("variant");
        Store(*item);
    }
    // State 2 keeps this offer out of the list, so three rows are expected although four offers
    // are stored.
    Store(*Offer(2)); // in the bin

    CombinationCriteria page(site.page);
    CatalogItems list;
    list.SetSortedBy(CatalogItems::SORT_PRICE);
    list.SetSortedAscending(true);
    list.ClearAll();
    ASSERT_TRUE(m_provider.ShowCatalogItems(&page, &list));
    std::vector<CatalogItem*> rows;
    // Group titles are entries of the list as well and hold no offer, so they are skipped. The
    // collected pointers belong to the list's entries and are good only while it keeps them.
    for (size_t i = 0; i < list.GetCount(); ++i)
        if (!list[i]->IsGroup())
            rows.push_back(list[i]->GetItem()->GetCatalogItem());
    ASSERT_EQ(3u, rows.size());
    EXPECT_EQ(100.5, rows[0]->GetPrice());
    EXPECT_EQ(300.0, rows[2]->GetPrice());
    // The stored text was "variant", so the empty value shows that the list read did not fetch
    // this column, and IsLoaded says the same.
    EXPECT_FALSE(rows[0]->IsLoaded());
    EXPECT_EQ("", rows[0]->GetModelVariant());

    // Rewritten behind the list's back: completing the row takes the new detail columns
    // and keeps the list columns it has.
    Exec(wxString::Format("UPDATE CatalogItem SET mark='changed', price=1, modelVariant=%s, phone='0301234', "
                          "stateId=1 WHERE catalogId=%zu;",
                          DataBase::QuoteText(HOSTILE), rows[0]->GetId()));
    ASSERT_TRUE(m_provider.UploadCatalogItem(rows[0]));
    EXPECT_TRUE(rows[0]->IsLoaded());
    // Mark and price were changed to 'changed' and 1 in the database, but both are list columns,
    // so the row keeps "AUDI" and 100.5. Keeping them means the row still fits its place in the
    // sorted list.
    EXPECT_EQ("AUDI", rows[0]->GetMark());
    EXPECT_EQ(100.5, rows[0]->GetPrice());
    EXPECT_EQ(HOSTILE, rows[0]->GetModelVariant());
    EXPECT_EQ("0301234", rows[0]->GetPhone());
    EXPECT_EQ(200u, rows[0]->GetPageID());
    EXPECT_EQ(100u, rows[0]->GetGlobalPageId());
    EXPECT_EQ(CatalogItem::COMMERCE_STATE_SOLD, rows[0]->GetStateId());

    CatalogItem missing;
    missing.SetId(12345);
    missing.SetLoaded(false);
    missing.SetMark("kept");
    // An offer that no longer exists is not an error: the call returns true and leaves the object
    // as it was. Only IsLoaded tells the caller whether data arrived.
    EXPECT_TRUE(m_provider.UploadCatalogItem(&missing));
    EXPECT_FALSE(missing.IsLoaded());
    EXPECT_EQ("kept", missing.GetMark());

    Exec("DROP TABLE CatalogItem;");
    Dravnel::Test::LogCapture log;
    // rows[1] was never completed, so it still needs a read, and with the table gone that read
    // fails and the row stays marked as not loaded.
    EXPECT_FALSE(m_provider.UploadCatalogItem(rows[1]));
    EXPECT_FALSE(rows[1]->IsLoaded());
    CatalogItems empty;
    EXPECT_FALSE(m_provider.ShowCatalogItems(&page, &empty));
    // The null result here comes from a failed statement; an id that does not exist gives null as
    // well, so the result alone does not tell the two apart.
    EXPECT_EQ(nullptr, m_provider.GetCatalogItemById(rows[1]->GetId()));
}

// Each column gets a value of its own before storing, so a column that is missing, swapped or
// shortened on the way to the database and back shows as a difference.
TEST_F(OfferListQueriesTest, AnOfferReadInFullHasEveryColumnUnchanged)
{
    auto stored = Offer(3);
    stored->SetLangID(2);
    stored->SetContactId(77);
    stored->SetProgressStateId(5);
    // Dates of this kind are packed into one number as the year times 16 plus a small part below
    // 16: 2011 * 16 + 4 is 32180. A larger year therefore gives a larger number whatever the small
    // part is.
    stored->SetManufactureDate(2011 * 16 + 4);
    stored->SetLastInspectionDate(2024 * 16 + 9);
    stored->SetPrice(12500.5);
    stored->SetPower(110000);
    stored->SetMileage(123456);
    stored->SetVAT(static_cast<CatalogItem::VAT>(2));
    stored->SetMetallic(true);
    stored->SetStateId(CatalogItem::COMMERCE_STATE_SOLD);
    int i = 0;
    // The running number in front makes the fifteen texts differ, so two swapped columns cannot
    // pass as equal. SetFullInfo is the thirteenth, so its text starts with "13 ".
    for (auto setter : {&CatalogItem::SetMark, &CatalogItem::SetModel, &CatalogItem::SetModelVariant,
                        &CatalogItem::SetFuelTypeOrGearbox, &CatalogItem::SetColor, &CatalogItem::SetZipCode,
                        &CatalogItem::SetPhone, &CatalogItem::SetCategory, &CatalogItem::SetShortAddress,
                        &CatalogItem::SetVinCode, &CatalogItem::SetImage, &CatalogItem::SetImages,
                        &CatalogItem::SetFullInfo, &CatalogItem::SetDetailUrls, &CatalogItem::SetBigImagesUrls})
        (stored.get()->*setter)(wxString::Format("%d ", ++i) + HOSTILE);
    const size_t id = Store(*stored);
    // With a second offer in the table, the read has to select by id and cannot succeed by taking
    // the only row or the last one.
    Store(*Offer(0));

    const std::unique_ptr<CatalogItem> read = m_provider.GetCatalogItemById(id);
    ASSERT_NE(nullptr, read);
    EXPECT_EQ(id, read->GetId());
    EXPECT_EQ(200u, read->GetPageID());
    EXPECT_EQ(100u, read->GetGlobalPageId());
    EXPECT_EQ(2, read->GetLangID());
    EXPECT_EQ(77u, read->GetContactId());
    EXPECT_EQ(3, read->GetStateTypeId());
    EXPECT_EQ(5, read->GetProgressStateId());
    EXPECT_EQ(stored->GetDateCreated(), read->GetDateCreated());
    EXPECT_EQ(2011 * 16 + 4, read->GetManufactureDate());
    EXPECT_EQ(2024 * 16 + 9, read->GetLastInspectionDate());
    EXPECT_EQ(12500.5, read->GetPrice());
    EXPECT_EQ(110000.0, read->GetPower());
    EXPECT_EQ(123456u, read->GetMileage());
    EXPECT_EQ(801, read->GetCurrencyId());
    EXPECT_EQ(2, read->GetVAT());
    EXPECT_TRUE(read->IsMetallic());
    EXPECT_EQ(CatalogItem::COMMERCE_STATE_SOLD, read->GetStateId());
    // The getters stand in the same order as the setters above; a text column added to one list
    // needs its partner in the other to be covered.
    for (auto getter : {&CatalogItem::GetMark, &CatalogItem::GetModel, &CatalogItem::GetModelVariant,
                        &CatalogItem::GetFuelTypeOrGearbox, &CatalogItem::GetColor, &CatalogItem::GetZipCode,
                        &CatalogItem::GetPhone, &CatalogItem::GetCategory, &CatalogItem::GetShortAddress,
                        &CatalogItem::GetVinCode, &CatalogItem::GetImage, &CatalogItem::GetImages,
                        &CatalogItem::GetFullInfo, &CatalogItem::GetDetailUrls, &CatalogItem::GetBigImagesUrls})
        EXPECT_EQ((stored.get()->*getter)(), (read.get()->*getter)());
    EXPECT_TRUE(read->IsLoaded());
    EXPECT_FALSE(read->GetPriceText().empty()) << "display texts are filled";

    EXPECT_EQ(nullptr, m_provider.GetCatalogItemById(id + 100));

    CatalogItems all;
    ASSERT_TRUE(m_provider.GetCatalogItems("SELECT CatalogItem.* FROM CatalogItem ORDER BY catalogId;", &all));
    ASSERT_EQ(2u, all.GetCount());
    // The statement orders by id, so entry 0 is the offer stored first. Mid(3) cuts off the "13 "
    // that was put in front of its full text.
    EXPECT_EQ(HOSTILE, all[0]->GetItem()->GetCatalogItem()->GetFullInfo().Mid(3));
}

TEST_F(OfferListQueriesTest, SortedIdsAreReadWhole)
{
    // Two of the ids do not fit into 32 bits: cut short, 4294967297 would become 1 and 5000000000
    // would become 705032704.
    Exec("INSERT INTO CatalogItem(catalogId, pageID, globalPageId, stateTypeId, progressStateId, dateCreated, "
         "currencyId, mark, model, modelVariant) VALUES (5000000000, 200, 100, 0, 0, 0, 801, '', '', ''), "
         "(7, 200, 100, 0, 0, 0, 801, '', '', ''), (4294967297, 200, 100, 0, 0, 0, 801, '', '', '');");
    ArraySortedSizeT ids(CompareIds);
    ASSERT_TRUE(m_provider.FillArrayCatalogIds("SELECT catalogId FROM CatalogItem ORDER BY catalogId DESC;", ids));
    // The statement delivers the ids in descending order, so the ascending result comes from the
    // array's comparison function and not from the query.
    EXPECT_EQ((std::vector<size_t>{7, 4294967297u, 5000000000u}), Ids(ids));

    Dravnel::Test::LogCapture log;
    // A failed statement leaves the array as it was, so the three ids of the earlier read are
    // still there.
    EXPECT_FALSE(m_provider.FillArrayCatalogIds("SELECT catalogId FROM nowhere;", ids));
    EXPECT_EQ(3u, ids.GetCount());
}

/// The rows of a list as "group title" and "#id" entries, in row order.
std::vector<wxString> Rows(const CatalogItems& list)
{
    // Titles and ids go into one sequence, so comparing two results covers the order of the
    // offers, the group titles and the place where each group starts.
    std::vector<wxString> rows;
    for (size_t i = 0; i < list.GetCount(); ++i)
        rows.push_back(list[i]->IsGroup() ? list[i]->GetGroup()->GetTitle()
                                          : wxString::Format("#%zu", list[i]->GetItem()->GetId()));
    return rows;
}

TEST_F(OfferListQueriesTest, ListsSortedInMemoryHaveTheStatementsRowsAndGroups)
{
    // Equal values in every column, prices in three currencies (999 has no rate, so it counts
    // as the system's), texts beyond Latin-1 and empty ones.
    const wxString marks[] = {"AUDI", "BMW", wxString::FromUTF8("\xC3\x89toile"), "", "audi"};
    const int currencies[] = {801, 800, 999};
    ExchangeRateInfo* rates = ExchangeRateInfo::GetInstance();
    // Saving puts the rates into the database, so the statement's price order and the sort in
    // memory can work from the same ones.
    ASSERT_TRUE(m_provider.SaveRates(rates));
    for (int i = 0; i < 40; ++i)
    {
        // Two pages of "All sites", and sellers whose order is not that of the offers.
        auto item = Offer(i % 3 == 2 ? 1 : 0, 5, i % 4 == 3 ? 300 : 200);
        // Five sellers in a mixed order: i from 0 to 4 gives the ids 1, 3, 5, 2, 4.
        item->SetContactId(static_cast<size_t>(1 + (i * 7) % 5));
        // The amounts repeat after 14 offers while the currencies repeat after 3. Offers 0, 14 and
        // 28 all cost 0 in three different currencies, so they tie at any rate and only a further
        // sort rule can order them.
        item->SetPrice(1000.0 * (i % 7) + 0.5 * (i % 2));
        item->SetCurrencyId(currencies[i % 3]);
        item->SetMark(marks[i % 5]);
        // The model moves on after five marks, so the pairs of mark and model repeat from offer 25
        // on: offers 0 and 25 share both.
        item->SetModel(marks[(i / 5) % 5]);
        item->SetCategory(i % 4 == 0 ? "sedan" : "van");
        item->SetZipCode(wxString::Format("%d", 10000 + i % 6));
        item->SetManufactureDate(2000 * 16 + (i % 9));
        item->SetMileage(static_cast<uint64_t>(25000 * (i % 10)));
        item->SetDateCreated(wxDateTime(static_cast<time_t>(1700000000 - 86400 * (i % 8))));
        Store(*item);
    }
    QueryTestSite global(WebSite::WEB_SITE_GLOBAL, 1, 100);
    CombinationCriteria page(site.page);
    CombinationCriteria allSites(global.Site());
    // The loop goes through the enumerators by number, so they must follow each other without
    // gaps, and a column placed after SORT_ZIP_CODE would not be covered.
    for (CombinationCriteria* node : {&page, &allSites})
        for (int column = CatalogItems::SORT_NONE; column <= CatalogItems::SORT_ZIP_CODE; ++column)
            for (bool ascending : {true, false})
            {
                const auto sortBy = static_cast<CatalogItems::SORT_BY>(column);
                CatalogItems read;
                read.SetSortedBy(sortBy);
                read.SetSortedAscending(ascending);
                read.ClearAll();
                ASSERT_TRUE(m_provider.ShowCatalogItems(node, &read));

                // The same rows held in another order, then sorted where they are.
                CatalogItems held;
                // The opposite direction makes sure the rows start out of order even when the
                // column under test is the mileage itself, so Resort has work to do in that round
                // too.
                held.SetSortedBy(CatalogItems::SORT_MILEAGE);
                held.SetSortedAscending(!ascending);
                held.ClearAll();
                ASSERT_TRUE(m_provider.ShowCatalogItems(node, &held));
                held.Resort(sortBy, ascending);
                EXPECT_EQ(Rows(read), Rows(held)) << (node == &page ? "page" : "All sites") << ", column " << column
                                                  << (ascending ? " ascending" : " descending");
                // The last entry is taken to be an offer, because a group title comes before its
                // offers. Looking it up by id shows that the search by id still works after the
                // rows were moved.
                EXPECT_NE(nullptr, held.Find(read[read.GetCount() - 1]->GetItem()->GetId())) << "the index follows";
            }
}

TEST_F(OfferListQueriesTest, ListRowsReadAsideAreThoseOfTheSharedConnection)
{
    for (double price : {300.0, 100.5, 200.0})
    {
        auto item = Offer(0);
        item->SetPrice(price);
        Store(*item);
    }
    CombinationCriteria page(site.page);
    CatalogItems shared;
    shared.SetSortedBy(CatalogItems::SORT_PRICE);
    shared.ClearAll();
    ASSERT_TRUE(m_provider.ShowCatalogItems(&page, &shared));
    // The statement below is built from this list, so the empty copy must carry the sort settings
    // of shared for both reads to give the same order.
    std::unique_ptr<CatalogItems> aside = shared.MakeEmptyLike();
    ASSERT_TRUE(
        m_provider.GetCatalogItemsShortAside(m_provider.GetShowCatalogItemsQuery(&page, aside.get()), aside.get()));
    EXPECT_EQ(Rows(shared), Rows(*aside));

    Dravnel::Test::LogCapture log;
    CatalogItems none;
    EXPECT_FALSE(m_provider.GetCatalogItemsShortAside("SELECT nothing FROM nowhere;", &none));
    EXPECT_EQ(0u, none.GetCount());
}

TEST_F(OfferListQueriesTest, ListsOfPagesAndOfAllSitesAreReadFromTheListIndexWithoutTheOfferRows)
{
    // Each offer row carries the offer's whole text; a list of a million offers read from the
    // rows reads the whole file. Every node a user opens, in the default order and sorted by
    // a computed or a stored column, reads the list index alone.
    QueryTestSite global(WebSite::WEB_SITE_GLOBAL, 1, 100);
    // A second page id makes the "All sites" node span more than one page, so its plan is checked
    // for that form of the statement too.
    global.Site()->GetWebPageIds().Add(101);
    struct Node
    {
        const char* name;
        CombinationCriteria node;
    };
    const Node nodes[] = {{"page", CombinationCriteria(site.page)},
                          {"All sites", CombinationCriteria(global.Site())},
                          {"page of All sites", CombinationCriteria(global.page)}};
    for (const Node& node : nodes)
        for (CatalogItems::SORT_BY sortBy :
             {CatalogItems::SORT_NONE, CatalogItems::SORT_PRICE, CatalogItems::SORT_MARK})
        {
            CatalogItems list;
            list.SetSortedBy(sortBy);
            list.ClearAll();
            // The statement is built from a copy, so each sort column starts from the unchanged
            // node.
            CombinationCriteria copy(node.node);
            const wxString sql = m_provider.GetShowCatalogItemsQuery(&copy, &list);
            bool readsOffers = false;
            for (const auto& row : Query("EXPLAIN QUERY PLAN " + sql))
            {
                // SQLite returns four columns for a query plan, and the last one holds the
                // readable description of the step.
                const wxString& step = row[3];
                if (step.StartsWith("SCAN CatalogItem") || step.StartsWith("SEARCH CatalogItem"))
                {
                    readsOffers = true;
                    // A covering index holds each column the step needs, so SQLite does not go to
                    // the table rows; without that word in the plan, the index would only help to
                    // find them.
                    EXPECT_TRUE(step.Contains("USING COVERING INDEX CatalogItem_listColumns"))
                        << node.name << ", sort " << sortBy << ": " << step;
                }
            }
            // Without this check the test would pass when no step matched the two prefixes, for
            // instance because the statement gave the table an alias.
            EXPECT_TRUE(readsOffers) << node.name << ", sort " << sortBy << ": " << sql;
        }
}

TEST_F(OfferListQueriesTest, AFileMadeBeforeTheListIndexGainsItOnceAndKeepsItsOffers)
{
    for (double price : {300.0, 100.5})
    {
        auto item = Offer(0);
        item->SetPrice(price);
        Store(*item);
    }
    // Dropping the index leaves the file as one that never had it, with the offers already inside.
    Exec("DROP INDEX CatalogItem_listColumns");
    EXPECT_TRUE(m_provider.HasMissingIndexes());
    {
        // The build (seconds at a million offers) says when it starts and how long it took.
        Dravnel::Test::LogCapture log;
        EXPECT_TRUE(m_provider.AddMissingIndexes());
        EXPECT_TRUE(log.Contains("Building the index CatalogItem_listColumns", wxLOG_Message));
        EXPECT_TRUE(log.Contains("The index CatalogItem_listColumns was built in ", wxLOG_Message));
    }
    EXPECT_FALSE(m_provider.HasMissingIndexes());
    EXPECT_EQ("1", Value("SELECT COUNT(*) FROM sqlite_master WHERE name='CatalogItem_listColumns'"));
    // A file that has it is left as it is.
    Dravnel::Test::LogCapture log;
    // Having nothing to build also counts as success. The first capture ended with its block, so
    // this one can contain only messages of the second call.
    EXPECT_TRUE(m_provider.AddMissingIndexes());
    EXPECT_FALSE(log.Contains("CatalogItem_listColumns", wxLOG_Message));
    EXPECT_EQ("2", Value("SELECT COUNT(*) FROM CatalogItem"));
    // SQLite answers with the single row "ok" when it finds no damage, which covers the rebuilt
    // index as well as the table.
    EXPECT_EQ("ok", Value("PRAGMA integrity_check"));
}

} // namespace
} // namespace Dravnel::Core
