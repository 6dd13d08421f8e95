/*
 * Checks how offers travel between memory and an SQLite database: batch and single inserts,
 * updates, quoting of awkward texts, read and bin states, clean-up of unlinked rows, and the
 * search for offers with work left to do. The tests build offers with NewOffer, write them through
 * Store or m_provider, and read the tables back with plain SQL, so the provider's answers are held
 * against the rows themselves. An offer's id links the steps: zero means not stored yet, and a
 * successful store fills in the row id that later queries need. States the provider would not
 * produce itself, such as refusing triggers or orphaned index rows, are set up with raw
 * statements.
 */
#include "OfferStoreFixture.h"
#include "QueryTestSite.h"
#include "data/CatalogItemImages.h"
#include "data/CombinationCriteria.h"
#include "data/Contact.h"
#include "data/ContactHash.h"
#include "data/DetailInfo.h"
#include "data/DetailInfoItem.h"
#include "database/DataBase.h"
#include "support/LogCapture.h"

#include <atomic>
#include <map>
#include <set>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <wx/log.h>

namespace Dravnel::Test
{
namespace
{

using Core::ArraySizeT;
using Core::CatalogItem;
using Core::ClassValue;
using Core::Parameter;
using Core::ParameterUI;
using Core::ParameterValue;
using Core::SearchCriteriaParameter;

/// Texts that broke stored offers before: quotes, percent signs, the markers the
/// statements were once assembled with, and letters outside Latin-1.
const wxString TRICKY = wxString::FromUTF8(
    "it's 50% off $fullText$ $fullInfo$ %s \xD0\x96\xD0\xB8\xD0\xB3\xD1\x83\xD0\xBB\xD0\xB8 \xE2\x82\xAC");

// Adds to the shared store fixture what these tests need on top of it: a site with parameters, a
// way to hang parameter values on an offer, and a short way to read one column back.
class OfferStorageTest : public OfferStoreFixture
{
protected:
    // The contact hash is reached through a static GetInstance and so outlives a test. Freeing it
    // keeps the contact 77 that the round-trip test adds from matching phone numbers in a later
    // test.
    void TearDown() override { Core::ContactHash::Free(); }

    /// A parameter value of the offer: the value at position, or the extracted text.
    SearchCriteriaParameter* Attach(CatalogItem& item, const Parameter* parameter, int position,
                                    const wxString& text = wxString(), const ParameterValue* defaultValue = nullptr)
    {
        // A negative position means the entry has no predefined value and carries just the text.
        // Zero is a valid position, the first value of the parameter, so it can't serve as the
        // "none" marker.
        auto* entry = new SearchCriteriaParameter(parameter, position < 0 ? nullptr : parameter->GetValues()[position],
                                                  defaultValue, 0, true);
        // The text is assigned through the wxVariant base, which replaces the entry's value and
        // leaves its parameter untouched. With an empty text the entry keeps what its constructor
        // set, as the colour values do.
        if (!text.empty())
            static_cast<wxVariant&>(*entry) = text;
        // The entry goes into the item's own index list and is not deleted here. The returned
        // pointer is for marking it afterwards, as the "Old" fuel value is.
        item.GetIndexs()->Add(entry);
        return entry;
    }

    // The column name is pasted into the statement unquoted, so pass plain column names from the
    // test, not data. The result is text whatever the column's type, which is why numbers are
    // compared as "2" or "12345.68".
    wxString Column(const wxString& column, size_t id)
    {
        return Value(wxString::Format("SELECT %s FROM CatalogItem WHERE catalogId=%zu", column, id));
    }

    // Add's first argument is the parameter id, and names and labels derive from the ids:
    // parameter 10 is called "p10" and value 32 is labelled "v32". The expected strings below rely
    // on that.
    QueryTestSite site;
};

TEST_F(OfferStorageTest, BatchGivesEachNewOfferTheIdOfItsOwnRow)
{
    // The last row id becomes 120: the sequence stands at 117 after this row goes.
    Exec("INSERT INTO CatalogItem (catalogId, pageID, globalPageId, stateTypeId, progressStateId, dateCreated, "
         "currencyId, mark, model, modelVariant) VALUES (117, 1, 1, 0, 0, 0, 800, '', '', '');"
         "DELETE FROM CatalogItem;");
    std::vector<std::unique_ptr<CatalogItem>> offers;
    for (int i = 0; i < 5; ++i)
        offers.push_back(NewOffer(wxString::Format("m%d", i)));
    // An offer that already has an id counts as stored, so these two are passed over and get no
    // row. That leaves positions 0, 2 and 4 as the new ones, with gaps between them on purpose:
    // ids handed out by position in the batch would land on the wrong offers.
    offers[1]->SetId(5);
    offers[3]->SetId(6);
    // 8 | 2 is 10 in memory, while the row must hold 2.
    offers[4]->SetProgressStateId(8 | 2);
    ASSERT_TRUE(Store(offers));

    // Three inserts after 117 take rows 118, 119 and 120 in batch order, and the preset 5 and 6
    // stay as they were.
    const size_t expected[] = {118, 5, 119, 6, 120};
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(expected[i], offers[i]->GetId()) << i;
    for (size_t i : {0, 2, 4})
    {
        EXPECT_EQ(offers[i]->GetMark(), Column("mark", offers[i]->GetId()));
        // NewOffer also puts the mark into the short index's model variant, so this comparison
        // shows that the short row with this id belongs to the same offer and not to a neighbour
        // in the batch.
        EXPECT_EQ(offers[i]->GetMark(),
                  Value(wxString::Format("SELECT indxMODELVARIANT FROM ShortCatalogIndex WHERE catalogItemID=%zu",
                                         offers[i]->GetId())));
    }
    EXPECT_EQ(3u, Count("CatalogItem"));
    EXPECT_EQ(3u, Count("ShortCatalogIndex"));
    EXPECT_EQ("2", Column("progressStateId", 120)) << "the in-process bit is never stored";

    // Nothing left to store: the connection refuses the empty text.
    EXPECT_FALSE(Store(offers));
    EXPECT_EQ(3u, Count("CatalogItem"));
}

TEST_F(OfferStorageTest, RefusedInsertStoresNothingAndKeepsIdsZero)
{
    // The first "good" offer is accepted before the trigger refuses "bad". Empty tables afterwards
    // therefore show that the batch is undone as a whole, not just stopped at the refused row.
    Exec("CREATE TRIGGER refuse BEFORE INSERT ON CatalogItem WHEN NEW.mark = 'bad' BEGIN SELECT RAISE(ABORT, "
         "'refused'); END;");
    std::vector<std::unique_ptr<CatalogItem>> offers;
    for (const char* mark : {"good", "bad", "good"})
        offers.push_back(NewOffer(mark));
    // The capture has to exist before Store runs, since the failure is logged during that call.
    LogCapture log;
    EXPECT_FALSE(Store(offers));
    // The ids must stay zero because a non-zero id makes a later store pass the offer over as
    // already written.
    for (const auto& offer : offers)
        EXPECT_EQ(0u, offer->GetId());
    EXPECT_EQ(0u, Count("CatalogItem"));
    EXPECT_EQ(0u, Count("ShortCatalogIndex"));
    ASSERT_FALSE(log.Texts().empty());
    EXPECT_TRUE(log.Texts()[0].StartsWith("Failed: CDatabase::ExecuteNonQuery(INSERT INTO CatalogItem ... ("))
        << log.Texts()[0];
    for (const auto& line : log.Lines())
        EXPECT_FALSE(line.text.Contains("good")) << "no offer's text is logged: " << line.text;
}

TEST_F(OfferStorageTest, SingleOfferKeepsItsParsedIndexValues)
{
    auto stored = NewOffer("x");
    stored->SetId(7);
    // A single offer that already has an id is accepted without writing a row. This differs from
    // the batch call, which returns false when it has nothing new to store.
    EXPECT_TRUE(m_provider.AddCatalogItem(stored.get()));
    EXPECT_EQ(0u, Count("CatalogItem"));

    auto item = NewOffer("single");
    // The 42 stands for a value parsed earlier. Storing the offer must write it to the short row
    // as it is instead of resetting it.
    item->GetShortIndex()->indxMARK = 42;
    ASSERT_TRUE(m_provider.AddCatalogItem(item.get()));
    ASSERT_NE(0u, item->GetId());
    EXPECT_EQ("single", Column("mark", item->GetId()));
    EXPECT_EQ("42",
              Value(wxString::Format("SELECT indxMARK FROM ShortCatalogIndex WHERE catalogItemID=%zu", item->GetId())));
}

TEST_F(OfferStorageTest, FullInfoTurnsNewValuesIntoDetailLinesAndWords)
{
    const Parameter* fuel = site.Add(10, 0, ParameterUI::UI_TEXT, {}, nullptr, Parameter::GE_LE, ParameterUI::MAP_ZIP);
    auto* ui = new ParameterUI(ParameterUI::UI_CHECKBOX, ParameterUI::MAP_NONE, ParameterUI::AREA_NONE,
                               ParameterUI::COMPARE_NONE, "Air Conditioning", nullptr, nullptr);
    // Built by hand because the test needs a real label: a checkbox whose value is "1" contributes
    // its label, "Air Conditioning", to the searchable words, not the "1". It is declared before
    // the item, so it is destroyed after the item whose entry refers to it.
    auto airConditioning =
        std::make_unique<Parameter>(Parameter::SEND_PARAMETER, 20, "ac", nullptr, Parameter::GE_LE, ui, nullptr);
    airConditioning->SetId(20);
    // The flag on value 31 makes it the any-value, which says nothing about the offer and gives
    // neither a line nor a word. Value 32 keeps its label "v32" and its text "7" apart, so the
    // test can tell which of them ends up where.
    const Parameter* colour = site.Add(30, 0, ParameterUI::UI_COMBOBOX,
                                       {{31, new ClassValue(wxString("any")), true}, {32, new ClassValue(7)}});
    // This is the one parameter added with 5 as second argument, and its detail line is the one
    // expected without a name.
    const Parameter* year = site.Add(40, 5, ParameterUI::UI_TEXT);
    const Parameter* hidden = site.Add(50, 0, ParameterUI::UI_NONE);
    // Passed as the default value of the year entry, it gives the number its short-date type. 2011
    // * 16 + 3 is 32179: the words keep that raw number, while the detail line shows the date
    // formatted from it.
    const ParameterValue monthYear(1, 0, 0.0, 0, nullptr, "", "", new ClassValue(ClassValue::TYPE_SHORTDATE), true,
                                   false);

    auto item = NewOffer("m");
    // FillFullInfo appends to the words already present, so they are cleared first. Otherwise the
    // exact comparison below would also have to include what NewOffer put there.
    item->GetShortIndex()->indxFullText.clear();
    Attach(*item, fuel, -1, "Diesel");
    Attach(*item, airConditioning.get(), -1, "1");
    Attach(*item, colour, 0); // the any-value: nothing
    Attach(*item, colour, 1); // label v32, text 7
    Attach(*item, year, -1, wxString::Format("%d", 2011 * 16 + 3), &monthYear);
    Attach(*item, hidden, -1, "ignored");
    Attach(*item, fuel, -1, "Old")->MarkAsUsed(); // written before
    item->SetDetailInfo(new Core::DetailInfo());
    // The description's text joins the searchable words in lower case, but it is not one of the
    // lines GetItems returns. Hence four lines are expected: fuel, air conditioning, colour and
    // year.
    item->GetDetailInfo()->AddExtendedItem("Description", TRICKY, 3);
    m_provider.FillFullInfo(item.get());

    // The words follow the order of attachment, with the description last. "ignored" is missing
    // because its parameter has no user interface, and "old" because that entry was already marked
    // as used.
    EXPECT_EQ("diesel air conditioning v32 " + wxString::Format("%d ", 2011 * 16 + 3) + TRICKY.Lower(),
              item->GetShortIndex()->indxFullText);
    const Core::DetailInfoItems& lines = item->GetDetailInfo()->GetItems();
    ASSERT_EQ(4u, lines.GetCount());
    EXPECT_EQ(10u, lines[0]->GetParameterId());
    EXPECT_EQ("Diesel", lines[0]->GetValueText());
    EXPECT_EQ("p10", lines[0]->GetName());
    EXPECT_EQ(ParameterUI::MAP_ZIP, lines[0]->GetMapType());
    EXPECT_EQ(ParameterUI::UI_CHECKBOX, lines[1]->GetUIType());
    EXPECT_EQ(32u, lines[2]->GetValueId());
    EXPECT_EQ("v32", lines[2]->GetValueLabel());
    EXPECT_EQ("7", lines[2]->GetValueText());
    EXPECT_EQ(ClassValue::GetStringByShortDate(2011 * 16 + 3), lines[3]->GetValueLabel());
    EXPECT_EQ("", lines[3]->GetName()) << "model-type parameters carry no caption";
    EXPECT_FALSE(item->GetFullInfo().empty());
}

TEST_F(OfferStorageTest, TrickyTextsRoundTripThroughInsertUpdateAndSave)
{
    const Parameter* note = site.Add(60, 0, ParameterUI::UI_TEXT);
    std::vector<std::unique_ptr<CatalogItem>> offers;
    offers.push_back(NewOffer(TRICKY));
    CatalogItem& item = *offers[0];
    item.SetModel("O'Neil");
    item.SetShortAddress(TRICKY);
    item.SetPhone("+49 30 123");
    // Attached before Store, because storing builds the full info from the entries. The checks
    // below compare the column with what the item holds after the call.
    Attach(item, note, -1, TRICKY);
    ASSERT_TRUE(Store(offers));
    const size_t id = item.GetId();
    EXPECT_EQ(TRICKY, Column("mark", id));
    EXPECT_EQ("O'Neil", Column("model", id));
    EXPECT_EQ(TRICKY, Column("shortAddress", id));
    EXPECT_EQ(item.GetFullInfo(), Column("fullInfo", id));
    EXPECT_TRUE(Column("fullInfo", id).Contains(TRICKY));

    // After the detail page: new values, a contact that matches, changed texts.
    auto contact = std::make_unique<Core::Contact>();
    // The update looks for a contact by phone number: the short index gets the same 555123 below,
    // and the row must then name contact 77. The contact has to be in the hash before the update
    // statements are built.
    contact->SetId(77);
    contact->SetPhone1("555123");
    Core::ContactHash::GetInstance()->AddToHash(*contact);
    item.GetShortIndex()->indxPHONE1 = "555123";
    // The first note was written by the insert, so the update may add just this one. Two rows for
    // parameter 60 are expected; three would mean that the used entry had been written again.
    Attach(item, note, -1, "second " + TRICKY);
    item.SetColor(TRICKY);
    item.SetProgressStateId(8 | 4);
    // The price is stored with two decimals, so 12345.678 is read back as 12345.68.
    item.SetPrice(12345.678);
    ASSERT_TRUE(m_provider.RunQuery(m_provider.GetSqlQuerysToUpdateCatalogItem(&item)));
    EXPECT_EQ(TRICKY, Column("color", id));
    EXPECT_EQ("77", Column("contactId", id));
    EXPECT_EQ("4", Column("progressStateId", id));
    EXPECT_EQ("12345.68", Column("price", id));
    EXPECT_EQ(item.GetFullInfo(), Column("fullInfo", id));
    EXPECT_EQ(2u, Count("CatalogIndex", wxString::Format("catalogItemID=%zu AND paramID=60", id)));
    EXPECT_EQ(item.GetShortIndex()->indxFullText,
              Value(wxString::Format("SELECT indxFullText FROM ShortCatalogIndex WHERE catalogItemID=%zu", id)));
    // The update changes the existing short row in place and must not add a second one for the
    // same offer.
    EXPECT_EQ(1u, Count("ShortCatalogIndex"));

    item.SetFullInfo(TRICKY + "'");
    ASSERT_TRUE(m_provider.SaveFullInfo(&item));
    EXPECT_EQ(TRICKY + "'", Column("fullInfo", id));

    auto* images = new Core::CatalogItemImages(m_photos);
    // The images column joins its parts with semicolons: a leading 0, the catalog image name, the
    // photo folder and the raw names. The apostrophe sits in one part and TRICKY in another, so
    // each has to be quoted correctly on its way into the statement.
    images->SetCatalogImageName("it's");
    images->SetRawNames(wxArrayString(1, &TRICKY));
    item.SetImageList(images);
    item.SetImage(m_photos + "Sit's.jpg");
    ASSERT_TRUE(m_provider.RunQuery(m_provider.GetSqlQuerysToUpdateImagesInCatalogItem(&item)));
    EXPECT_EQ("0;it's;" + m_photos + ";" + TRICKY, Column("images", id));
    EXPECT_EQ(m_photos + "Sit's.jpg", Column("image", id));
}

// Search hits are marked in memory with U+E000 and U+E001; the same characters in a page's
// text are stored without them, so that no page can forge a highlight.
TEST_F(OfferStorageTest, SearchMarkCharactersFromAPageAreNeverStored)
{
    const wxString open(1, wxUniChar(0xE000));
    const wxString close(1, wxUniChar(0xE001));
    // Covers a closed pair of marks and a lone opening one at the end. Removing the characters
    // must leave the spaces and the euro sign alone, so the plain text still ends in a space.
    const wxString marked = "Golf " + open + "GTI" + close + wxString::FromUTF8(" \xE2\x82\xAC ") + open;
    const wxString plain = wxString::FromUTF8("Golf GTI \xE2\x82\xAC ");
    const Parameter* note = site.Add(60, 0, ParameterUI::UI_TEXT);
    std::vector<std::unique_ptr<CatalogItem>> offers;
    offers.push_back(NewOffer(marked));
    CatalogItem& item = *offers[0];
    // Marks at both ends around an apostrophe: removing them and quoting the text must work
    // together on the same value.
    item.SetModel(close + "it's" + close);
    item.SetShortAddress(marked);
    Attach(item, note, -1, marked);
    ASSERT_TRUE(Store(offers));
    const size_t id = item.GetId();
    EXPECT_EQ(plain, Column("mark", id));
    EXPECT_EQ("it's", Column("model", id));
    EXPECT_EQ(plain, Column("shortAddress", id));
    for (const wxString& mark : {open, close})
        EXPECT_EQ(wxString::npos, Column("fullInfo", id).find(mark));

    // The update builds its statements separately from the insert, so the removal is checked again
    // there, for a column not set before and for one already stored.
    item.SetColor(marked);
    item.SetMark(open + "VW");
    ASSERT_TRUE(m_provider.RunQuery(m_provider.GetSqlQuerysToUpdateCatalogItem(&item)));
    EXPECT_EQ(plain, Column("color", id));
    EXPECT_EQ("VW", Column("mark", id));
}

TEST_F(OfferStorageTest, StatesMoveThroughReadUnreadAndBin)
{
    std::vector<std::unique_ptr<CatalogItem>> offers;
    // The expected values treat the state as two bits: 1 for read and 2 for in the bin. So 0 is
    // unread, 1 read, 2 binned unread and 3 binned read.
    for (int state : {3, 0, 1, 2})
        offers.push_back(NewOffer("m", 200, state));
    ASSERT_TRUE(Store(offers));
    const auto state = [&](int i) { return Column("stateTypeId", offers[i]->GetId()); };

    // Changing the read mark leaves the bin bit: 3 becomes 2 here, and 0 becomes 1 below. Deleting
    // sets the bin bit and keeps the read mark, so 1 becomes 3.
    EXPECT_TRUE(m_provider.SetCatalogItemState(offers[0]->GetId(), CatalogItem::STATE_UNREAD));
    EXPECT_EQ("2", state(0));
    EXPECT_TRUE(m_provider.SetCatalogItemState(offers[1]->GetId(), CatalogItem::STATE_READ));
    EXPECT_EQ("1", state(1));
    EXPECT_TRUE(m_provider.DeleteCatalogItem(offers[2]->GetId()));
    EXPECT_EQ("3", state(2));
    EXPECT_FALSE(m_provider.SetCatalogItemState(offers[1]->GetId(), static_cast<CatalogItem::CatalogItemState>(5)));

    const ArraySizeT none;
    // An empty list is refused with false and not treated as a success that changed nothing.
    EXPECT_FALSE(m_provider.MarkCatalogItems(none, true));
    EXPECT_FALSE(m_provider.DeleteCatalogItems(&none));
    EXPECT_TRUE(m_provider.MarkCatalogItems(Ids({offers[3]->GetId()}), true));
    EXPECT_EQ("3", state(3)) << "marking a binned offer read leaves it in the bin";
    // Marking several offers unread clears the read bit in each: 1 becomes 0, and the two binned
    // offers go from 3 to 2 without leaving the bin.
    EXPECT_TRUE(m_provider.MarkCatalogItems(Ids({offers[1]->GetId(), offers[2]->GetId(), offers[3]->GetId()}), false));
    EXPECT_EQ("0", state(1));
    EXPECT_EQ("2", state(2));
    EXPECT_EQ("2", state(3));
    EXPECT_TRUE(m_provider.MarkCatalogItems(Ids({offers[1]->GetId()}), true));
    EXPECT_EQ("1", state(1));
    const ArraySizeT bin = Ids({offers[1]->GetId()});
    EXPECT_TRUE(m_provider.DeleteCatalogItems(&bin));
    EXPECT_EQ("3", state(1));
}

TEST_F(OfferStorageTest, NodeBinningMovesTheOffersOfItsPeriod)
{
    std::vector<std::unique_ptr<CatalogItem>> offers;
    offers.push_back(NewOffer("plain"));
    offers.push_back(NewOffer("binned", 200, 2));
    offers.push_back(NewOffer("favourite"));
    offers.push_back(NewOffer("other page", 300));
    offers.push_back(NewOffer("late"));
    // This date lies after the end of the first period, 1750000000, while the other offers keep
    // NewOffer's earlier date.
    offers.back()->SetDateCreated(wxDateTime(static_cast<time_t>(1800000000)));
    ASSERT_TRUE(Store(offers));
    Exec(wxString::Format("INSERT INTO FavoriteCatalogItem VALUES (1, %zu)", offers[2]->GetId()));
    Core::CombinationCriteria node(site.page);

    ArraySizeT early;
    // An unset date leaves that side of the period open, and the last argument false spares
    // favourites. Of the five offers just "plain" qualifies: the others are already binned, a
    // favourite, on page 300, or too late.
    ASSERT_TRUE(
        m_provider.DeleteCatalogItems(&node, wxDateTime(), wxDateTime(static_cast<time_t>(1750000000)), early, false));
    ASSERT_EQ(1u, early.GetCount());
    EXPECT_EQ(offers[0]->GetId(), early[0]);

    ArraySizeT rest;
    // With no dates and favourites included, the favourite and the late offer follow. The list
    // names the offers this call moved, so "plain" and "binned" don't appear again.
    ASSERT_TRUE(m_provider.DeleteCatalogItems(&node, wxDateTime(), wxDateTime(), rest, true));
    ASSERT_EQ(2u, rest.GetCount());
    EXPECT_EQ(offers[2]->GetId(), rest[0]);
    EXPECT_EQ(offers[4]->GetId(), rest[1]);
    EXPECT_EQ("0", Column("stateTypeId", offers[3]->GetId()));
    EXPECT_EQ(4u, Count("CatalogItem", "stateTypeId=2"));

    ArraySizeT nothing;
    // Finding nothing to move is a success with an empty list here, unlike the calls that take a
    // list of ids.
    EXPECT_TRUE(m_provider.DeleteCatalogItems(&node, wxDateTime(), wxDateTime(), nothing, true));
    EXPECT_EQ(0u, nothing.GetCount());
}

TEST_F(OfferStorageTest, ConcurrentBatchesEachReadBackTheirOwnIds)
{
    // Other threads keep inserting rows on the shared connection (as the detail updates do)
    // while the batches store theirs.
    constexpr int threads = 6;
    constexpr int batches = 10;
    constexpr int perBatch = 20;
    // Sized once before the threads start and not resized afterwards. Worker t fills just slots t
    // * 10 to t * 10 + 9, so the workers share the outer vector without a lock.
    std::vector<std::vector<std::unique_ptr<CatalogItem>>> all(threads * batches);
    std::atomic<bool> storing{true};
    std::atomic<int> failures{0};
    std::vector<std::thread> noise;
    for (int n = 0; n < 2; ++n)
        noise.emplace_back(
            [&]
            {
                // SQLite keeps the last inserted row id per connection, not per table. These
                // inserts move it constantly, so a batch that read it after another thread's
                // insert would take a foreign id.
                while (storing)
                    m_provider.RunQuery("INSERT INTO CatalogIndex VALUES (1, 1, 1, 1, NULL, NULL, 999999);");
            });
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back(
            [&, t]
            {
                for (int b = 0; b < batches; ++b)
                {
                    auto& batch = all[t * batches + b];
                    for (int i = 0; i < perBatch; ++i)
                        batch.push_back(NewOffer(wxString::Format("t%d b%d i%d", t, b, i)));
                    if (!Store(batch))
                        ++failures;
                }
            });
    for (auto& worker : workers)
        worker.join();
    // Cleared after the workers are done, so the noise lasts as long as the batches, and before
    // the joins below, which would otherwise wait for ever.
    storing = false;
    for (auto& thread : noise)
        thread.join();

    EXPECT_EQ(0, failures.load());
    std::set<size_t> ids;
    for (const auto& batch : all)
        for (const auto& offer : batch)
            ids.insert(offer->GetId());
    // 6 threads with 10 batches of 20 give 1200 offers. The set folds repeated ids together, so a
    // duplicate, or several offers left at zero, makes it smaller.
    EXPECT_EQ(static_cast<size_t>(threads * batches * perBatch), ids.size());
    // Every offer's id names the row and the short row holding its own values.
    const auto rows = Query("SELECT catalogId, mark, indxMODELVARIANT FROM CatalogItem INNER JOIN ShortCatalogIndex "
                            "ON catalogItemID = catalogId");
    std::map<size_t, std::pair<wxString, wxString>> stored;
    for (const auto& row : rows)
        stored[static_cast<size_t>(wxAtol(row[0]))] = {row[1], row[2]};
    // This must hold before the lookups below, because the map's subscript operator would quietly
    // add an empty pair for an unknown id.
    ASSERT_EQ(ids.size(), stored.size());
    for (const auto& batch : all)
        for (const auto& offer : batch)
        {
            EXPECT_EQ(offer->GetMark(), stored[offer->GetId()].first);
            EXPECT_EQ(offer->GetMark(), stored[offer->GetId()].second);
        }
}

TEST_F(OfferStorageTest, RefusedIndexRowsInAnotherProcessStoreNoOfferAndTheCleanUpRemovesStrayRows)
{
    std::vector<std::unique_ptr<CatalogItem>> kept;
    kept.push_back(NewOffer("kept"));
    const std::vector<wxString> keptPhotos = GivePhotos(*kept[0], "kept");
    ASSERT_TRUE(Store(kept));
    std::vector<std::unique_ptr<CatalogItem>> refused;
    for (int i = 0; i < 3; ++i)
        refused.push_back(NewOffer(wxString::Format("refused%d", i)));
    // Rows a release that stored offers and index rows apart left behind: index rows without
    // their offer, and an offer without its index rows, with its photos.
    std::vector<std::unique_ptr<CatalogItem>> stray;
    stray.push_back(NewOffer("stray"));
    // This offer is never passed to Store. It supplies photo files on disk and the image text for
    // the raw row below, through which the clean-up can find those files.
    const std::vector<wxString> strayPhotos = GivePhotos(*stray[0], "stray");
    Exec("INSERT INTO CatalogIndex VALUES (200, 100, 9, 1, NULL, NULL, 4242), (200, 100, 9, 2, NULL, NULL, NULL);"
         "INSERT INTO ShortCatalogIndex (pageID, globalPageId, catalogItemID) VALUES (200, 100, 4243), (200, 100, "
         "NULL);"
         "INSERT INTO CatalogItem (pageID, globalPageId, stateTypeId, progressStateId, dateCreated, currencyId, mark, "
         "model, modelVariant, images) VALUES (200, 100, 0, 0, 0, 801, 'stray', '', '', " +
         Core::DataBase::QuoteText(stray[0]->GetImages()) + ");");

    // A second process stores the batch; its index rows are refused, so the whole batch is
    // rolled back and its offers keep no ids, ready to be stored again.
    const pid_t pid = fork();
    // The child opens a connection of its own, as an SQLite connection must not be used across a
    // fork. It leaves through _exit on each path, so neither the test framework nor the fixture's
    // destructors run a second time on the parent's files.
    if (pid == 0)
    {
        wxLogNull quiet;
        Core::DataBaseProvider writer(m_dir.File("dravnel.db"));
        // A temporary trigger exists just for the connection that created it, so the refusal hits
        // this writer and leaves the parent's connection unaffected.
        if (!writer.Create(m_dir.Path()) ||
            !writer.CreateDB("CREATE TEMP TRIGGER crash BEFORE INSERT ON ShortCatalogIndex BEGIN SELECT RAISE(ABORT, "
                             "'crash'); END;"))
            _exit(2);
        Core::ArrayCatalogs batch;
        for (auto& offer : refused)
            batch.Add(offer.get());
        const bool stored = writer.AddCatalogItems(batch);
        // The exit code carries the result to the parent: 0 for a refused batch whose first offer
        // has no id, 3 for any other outcome, and 2 above when the setup failed.
        _exit(!stored && batch[0]->GetId() == 0 ? 0 : 3);
    }
    ASSERT_GT(pid, 0);
    int status = 0;
    ASSERT_EQ(pid, waitpid(pid, &status, 0));
    // The exit code has a meaning only after a normal exit. A child ended by a signal fails here
    // first.
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(0, WEXITSTATUS(status));
    // The two rows are "kept" and the raw "stray"; none of the three refused offers may have left
    // one.
    EXPECT_EQ(2u, Count("CatalogItem"));

    Core::DataBaseProvider next(m_dir.File("dravnel.db"));
    ASSERT_TRUE(next.Create(m_dir.Path()));
    ASSERT_TRUE(next.DeleteUnLinkedCatalogAndIndexes(nullptr));
    EXPECT_EQ(1u, Count("CatalogItem"));
    EXPECT_EQ("kept", Value("SELECT mark FROM CatalogItem"));
    // "kept" has no parameter rows of its own, yet it survives. Its short index row is what makes
    // it count as linked.
    EXPECT_EQ(0u, Count("CatalogIndex"));
    EXPECT_EQ(1u, Count("ShortCatalogIndex"));
    EXPECT_EQ(0u, Existing(strayPhotos));
    EXPECT_EQ(keptPhotos.size(), Existing(keptPhotos));
    // The temporary table went with the clean-up: it can run again.
    EXPECT_TRUE(next.DeleteUnLinkedCatalogAndIndexes(nullptr));
}

TEST_F(OfferStorageTest, TheCleanUpBesideTheRunningProgramLeavesOffersStoredAfterItsBound)
{
    const wxString insertOffer =
        "INSERT INTO CatalogItem (pageID, globalPageId, stateTypeId, progressStateId, dateCreated, currencyId, mark, "
        "model, modelVariant) VALUES (200, 100, 0, 0, 0, 801, '%s', '', '');";
    Exec(wxString::Format(insertOffer, "stray"));
    Exec("INSERT INTO CatalogIndex VALUES (200, 100, 9, 1, NULL, NULL, 4242);");
    // Read between the two inserts, so "stray" lies within the bound and "arriving" beyond it.
    // Neither has a short index row, which leaves the bound as the one thing that tells them
    // apart.
    const size_t bound = m_provider.GetLastCatalogId();
    ASSERT_GT(bound, 0u);
    // Stored by the engine after the bound was read, its index rows not yet written.
    Exec(wxString::Format(insertOffer, "arriving"));

    ASSERT_TRUE(m_provider.DeleteUnLinkedCatalogAndIndexesAside(bound));
    EXPECT_EQ(1u, Count("CatalogItem"));
    EXPECT_EQ("arriving", Value("SELECT mark FROM CatalogItem"));
    EXPECT_EQ(0u, Count("CatalogIndex"));
    // Without a bound every unlinked offer goes, as at the maintenance run.
    ASSERT_TRUE(m_provider.DeleteUnLinkedCatalogAndIndexes(nullptr));
    EXPECT_EQ(0u, Count("CatalogItem"));
}

TEST_F(OfferStorageTest, UnfinishedOffersAreThoseARunLeftHalfDoneNewestFirst)
{
    // Progress bits: 1 catalog read, 2 detail read, 4 all photos fetched, 16 a failed
    // download, 64 photos not fetched yet, 128 a value's picture still to read (photos on or
    // off), 256 the site answered the detail page as gone; state 2 is the bin. A detail page
    // that failed (1 | 16) is read again as one never tried: nothing is left at a progress no
    // pass takes. One the site said is gone (expired, not found) was asked again at every
    // start, for ever.
    struct Case
    {
        // The offer's progress and state go in; unfinished says it is found on either search, and
        // photos that it is found just when photos are asked for as well.
        int progress;
        int state;
        bool unfinished;
        bool photos;
    };
    const Case cases[] = {{1, 0, true, false},
                          {1 | 64, 0, true, false},
                          {1 | 16, 0, true, false},
                          {2, 0, false, false},
                          {4, 0, false, false},
                          {2 | 64, 0, false, true},
                          {2 | 16, 0, false, true},
                          {1, 2, false, false},
                          {2 | 64, 2, false, false},
                          {2 | 128, 0, true, false},
                          {2 | 16 | 128, 0, true, false},
                          {2 | 128, 2, false, false},
                          {1 | 16 | 256, 0, false, false},
                          {1 | 256, 0, false, false}};
    std::vector<std::unique_ptr<CatalogItem>> offers;
    for (const Case& c : cases)
    {
        offers.push_back(NewOffer(wxString::Format("p%d s%d", c.progress, c.state), 200, c.state));
        offers.back()->SetProgressStateId(c.progress);
        offers.back()->SetBigImagesUrls("http://site/1.jpg;http://site/2.jpg");
    }
    ASSERT_TRUE(Store(offers));
    // On the shared connection, and on one of its own as the start-up load reads them.
    for (const bool aside : {false, true})
        for (const bool photos : {false, true})
        {
            std::vector<std::unique_ptr<CatalogItem>> found;
            ASSERT_TRUE(aside ? m_provider.GetUnfinishedCatalogItemsAside(photos, 10, found)
                              : m_provider.GetUnfinishedCatalogItems(photos, 10, found));
            std::vector<size_t> expected;
            // The test comes before the decrement, so the body runs from 13 down to 0 without the
            // unsigned index wrapping. Ids rise in storing order, so this is newest first: 10, 9,
            // 6, 5, 2, 1, 0 with photos, and 10, 9, 2, 1, 0 without.
            for (size_t i = std::size(cases); i-- > 0;)
                if (cases[i].unfinished || (photos && cases[i].photos))
                    expected.push_back(offers[i]->GetId());
            std::vector<size_t> ids;
            for (const auto& offer : found)
            {
                ids.push_back(offer->GetId());
                EXPECT_EQ("http://site/1.jpg;http://site/2.jpg", offer->GetBigImagesUrls());
            }
            EXPECT_EQ(expected, ids) << "photos " << photos << " aside " << aside;
        }
    for (const bool aside : {false, true})
    {
        std::vector<std::unique_ptr<CatalogItem>> newest;
        ASSERT_TRUE(aside ? m_provider.GetUnfinishedCatalogItemsAside(true, 2, newest)
                          : m_provider.GetUnfinishedCatalogItems(true, 2, newest));
        ASSERT_EQ(2u, newest.size()) << "aside " << aside;
        // The limit must apply after the filter and from the newest end. Cases 11 to 13 are newer
        // but don't qualify, being in the bin or gone from the site, so the two results are cases
        // 10 and 9.
        EXPECT_EQ(offers[10]->GetId(), newest[0]->GetId()) << "aside " << aside;
        EXPECT_EQ(offers[9]->GetId(), newest[1]->GetId()) << "aside " << aside;
    }
}

TEST_F(OfferStorageTest, AnOfferStoredWithoutItsIndexRowsIsNotResumedAndTheCleanUpRemovesIt)
{
    // Two offers waiting for their detail page, one whose short index row a killed run never
    // wrote: resumed, it would be fetched and then deleted by the clean-up after the start.
    std::vector<std::unique_ptr<CatalogItem>> offers;
    for (const char* mark : {"whole", "half"})
    {
        offers.push_back(NewOffer(mark));
        offers.back()->SetProgressStateId(1);
    }
    ASSERT_TRUE(Store(offers));
    Exec(wxString::Format("DELETE FROM ShortCatalogIndex WHERE catalogItemID=%zu;", offers[1]->GetId()));
    for (const bool aside : {false, true})
    {
        std::vector<std::unique_ptr<CatalogItem>> found;
        ASSERT_TRUE(aside ? m_provider.GetUnfinishedCatalogItemsAside(true, 10, found)
                          : m_provider.GetUnfinishedCatalogItems(true, 10, found));
        ASSERT_EQ(1u, found.size()) << "aside " << aside;
        EXPECT_EQ(offers[0]->GetId(), found[0]->GetId()) << "aside " << aside;
    }
    // The last id covers both offers, so the bound doesn't shield "half". It is removed for
    // lacking its short index row, and "whole" stays although it is still unfinished.
    ASSERT_TRUE(m_provider.DeleteUnLinkedCatalogAndIndexesAside(m_provider.GetLastCatalogId()));
    EXPECT_EQ("whole", Value("SELECT mark FROM CatalogItem"));
    EXPECT_EQ(1u, Count("CatalogItem"));
}

TEST_F(OfferStorageTest, RefusedFileStartsGoWithTheStoredProgressWhileTheOfferWaits)
{
    // The starts at which a refused file was asked are kept above the progress bits while
    // the offer waits for the file (a first photo: 2 | 16; a value's picture: 128), and go
    // once it waits no more; the unfinished offers are found with them.
    struct Case
    {
        // The first two fields are set on the offer before storing; stored is the number expected
        // in the column, and readBack the count expected after loading it again.
        int progress;
        unsigned starts;
        int stored;
        unsigned readBack;
    };
    const int shift = CatalogItem::REFUSED_FILE_STARTS_SHIFT;
    // The shift binds tighter than the bitwise or, so 18 | 2 << shift is 18 with a count of 2
    // above it. Plain 2 and 1 | 16 wait for no file and lose their count. In the third case 90
    // becomes 82 as bit 8 is dropped, and in the last 99 is capped at 15.
    const Case cases[] = {{2 | 16, 2, 18 | 2 << shift, 2},
                          {2 | 128, 1, 130 | 1 << shift, 1},
                          {2 | 16 | 64 | 8, 3, 82 | 3 << shift, 3},
                          {2, 2, 2, 0},
                          {1 | 16, 2, 17, 0},
                          {2 | 128, 99, 130 | 15 << shift, 15}};
    std::vector<std::unique_ptr<CatalogItem>> offers;
    for (const Case& c : cases)
    {
        offers.push_back(NewOffer(wxString::Format("p%d", c.progress)));
        offers.back()->SetProgressStateId(c.progress);
        offers.back()->SetRefusedFileStarts(c.starts);
    }
    ASSERT_TRUE(Store(offers));
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(wxString::Format("%d", cases[i].stored), Column("progressStateId", offers[i]->GetId()));
        const std::unique_ptr<CatalogItem> read = m_provider.GetCatalogItemById(offers[i]->GetId());
        ASSERT_TRUE(read);
        EXPECT_EQ(cases[i].progress & ~8, read->GetProgressStateId());
        EXPECT_EQ(cases[i].readBack, read->GetRefusedFileStarts());
        // The updates write the count as the insert does.
        read->SetRefusedFileStarts(read->GetRefusedFileStarts() + 1);
        ASSERT_TRUE(m_provider.RunQuery(m_provider.GetSqlQuerysToUpdateImagesInCatalogItem(read.get(), false)));
        // The expected count goes up by one but stays at 15 once there. An offer that waits for no
        // file remains at 0 even though it was just set to 1, because the update drops the count
        // as the insert does.
        const unsigned next = cases[i].readBack > 0 ? std::min(cases[i].readBack + 1, 15u) : 0;
        EXPECT_EQ(wxString::Format("%d", (cases[i].progress & ~8) | static_cast<int>(next) << shift),
                  Column("progressStateId", offers[i]->GetId()));
    }
    std::vector<std::unique_ptr<CatalogItem>> found;
    ASSERT_TRUE(m_provider.GetUnfinishedCatalogItems(true, 10, found));
    std::set<size_t> ids;
    for (const auto& offer : found)
        ids.insert(offer->GetId());
    // offers[3], at plain 2, is the one left out: its detail page is read and nothing is pending.
    // The others still wait for a photo, a value's picture or, at 1 | 16, the detail page.
    EXPECT_EQ((std::set<size_t>{offers[0]->GetId(), offers[1]->GetId(), offers[2]->GetId(), offers[4]->GetId(),
                                offers[5]->GetId()}),
              ids);
}

} // namespace
} // namespace Dravnel::Test
