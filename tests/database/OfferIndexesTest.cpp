/*
 * Checks that the index rows of an offer survive the way into a SQLite file and back, and that the
 * duplicate keys loaded from them agree with those made in memory. The fixture creates a database
 * in a temporary directory and one site page; tests build offers with Offer and Attach, write them
 * through DataBaseProvider or as statement text run by CreateDB, and read them back by offer id.
 * The key tests then load the stored rows into ExistMessageHash, a shared instance that has to be
 * freed before a reload, or keys of earlier offers would still count. OuterJoinKeys reads the same
 * database over its own connection as the reference for that load. Contact matching is checked
 * without a database.
 */
#include "QueryTestSite.h"
#include "data/ArrayCatalogs.h"
#include "data/ArrayFavoriteFolders.h"
#include "data/CatalogItem.h"
#include "data/CatalogItems.h"
#include "data/CombinationCriteria.h"
#include "data/Contact.h"
#include "data/ExistMessageHash.h"
#include "data/FavoriteFolder.h"
#include "data/ShortIndexStruct.h"
#include "database/DataBaseProvider.h"
#include "database/DataBaseSchema.h"
#include "database/SqlQueryBuilder.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace Dravnel::Core
{
namespace
{

using Dravnel::Test::QueryTestSite;

using Dravnel::Test::Text;

// One page (id 200, global page 100) with parameters of two kinds. Ids 10, 20 and 30 live in the
// short row as indxMARK, indxPRICE and a bit of indxChecks; 40, 50 and 60 get rows of their own in
// CatalogIndex. Id 70 is mapped to a phone and gives no CatalogIndex row.
class OfferIndexesTest : public testing::Test
{
protected:
    // The order matters: the provider has to be created before the schema script can run. A failed
    // ASSERT here ends SetUp early, and GoogleTest then skips the test body, so the parameter
    // pointers are not used unset.
    void SetUp() override
    {
        ASSERT_TRUE(provider.Create(dir.Path()));
        ASSERT_TRUE(provider.CreateDB(DataBaseSchema::GetScript()));
        mark = site.Add(10, 1, ParameterUI::UI_COMBOBOX, {{5, Text("AUDI")}, {6, Text("BMW")}});
        price = site.Add(20, 8, ParameterUI::UI_TEXT);
        gps = site.Add(30, 210, ParameterUI::UI_CHECKBOX, {{31, new ClassValue(true)}});
        extras = site.Add(40, 0, ParameterUI::UI_CHECKLISTBOX, {{77, Text("a")}, {78, Text("b")}, {79, Text("c")}});
        weight = site.Add(50, 0, ParameterUI::UI_TEXT);
        note = site.Add(60, 0, ParameterUI::UI_TEXT);
        phone = site.Add(70, 0, ParameterUI::UI_TEXT, {}, nullptr, Parameter::GE_LE, ParameterUI::MAP_PHONE1);
        // Defaults for entries that pick no value from a list: a double, a text and a long. An
        // entry that gets nothing assigned is written with its default, so weight with realDefault
        // goes out as digitalValue 0.
        realDefault = std::make_unique<ParameterValue>(1, 0, 0.0, 0, nullptr, "", "", new ClassValue(0.0), true, false);
        textDefault =
            std::make_unique<ParameterValue>(2, 0, 0.0, 0, nullptr, "", "", new ClassValue(wxString()), true, false);
        longDefault = std::make_unique<ParameterValue>(3, 0, 0.0, 0, nullptr, "", "", new ClassValue(0L), true, false);
    }
    // The key index outlives the fixture; without this, keys of page 200 would be carried into the
    // next test.
    void TearDown() override { ExistMessageHash::Free(); }

    /// A stored-to-be offer of the page with a short row; owned by the caller.
    std::unique_ptr<CatalogItem> Offer(size_t id, int64_t markId = 5, double offerPrice = 999.99)
    {
        auto item = std::make_unique<CatalogItem>();
        item->SetId(id);
        item->SetPageID(200);
        item->SetGlobalPageId(100);
        auto* row = new ShortIndexStruct();
        row->indxMARK = markId;
        row->indxPRICE = offerPrice;
        // With this bit set, parameter 30 reads as ticked. The mask is 128, as the expected short
        // row in StatementTextsKeepEveryKindOfValue shows.
        row->indxChecks = CatalogItem::GetOptionMask(Parameter::CMT_GPS);
        item->SetShortIndex(row);
        return item;
    }

    // Appends an entry straight to the offer's index list, leaving the short row as it is. A
    // negative position means no list value, as for typed-in numbers and texts; otherwise it is a
    // zero-based place in the parameter's value list and must exist there. The entry is returned
    // so that the caller can add further values or assign one through its wxVariant base.
    SearchCriteriaParameter* Attach(CatalogItem& item, const Parameter* parameter, int position = -1,
                                    const ParameterValue* defaultValue = nullptr)
    {
        auto* entry = new SearchCriteriaParameter(parameter, position < 0 ? nullptr : parameter->GetValues()[position],
                                                  defaultValue, 0, true);
        item.GetIndexs()->Add(entry);
        return entry;
    }

    // Splits a statement batch at line breaks, so the size of the result is the number of
    // statements. That works as long as no value holds a line break; blank pieces are dropped, so
    // the closing break adds no row.
    std::vector<wxString> Rows(const wxString& sql)
    {
        std::vector<wxString> rows;
        for (const wxString& line : wxSplit(sql, '\n'))
            if (!line.empty())
                rows.push_back(line);
        return rows;
    }

    // Has to stay above provider: members are initialised in declaration order and provider's path
    // comes from dir. Destruction runs the other way round, so the provider goes first.
    Dravnel::Test::TempDir dir;
    DataBaseProvider provider{dir.File("dravnel.db")};
    QueryTestSite site;
    // Plain pointers returned by site.Add and not deleted here; SetUp fills them anew for each
    // test.
    Parameter* mark;
    Parameter* price;
    Parameter* gps;
    Parameter* extras;
    Parameter* weight;
    Parameter* note;
    Parameter* phone;
    std::unique_ptr<ParameterValue> realDefault;
    std::unique_ptr<ParameterValue> textDefault;
    std::unique_ptr<ParameterValue> longDefault;
};

// Every member of the short row, for filling and comparing them all.
#define SHORT_INDEX_MEMBERS(X)                                                                                         \
    X(indxMARK)                                                                                                        \
    X(indxMODEL)                                                                                                       \
    X(indxMODELVARIANT)                                                                                                \
    X(indxCATEGORY)                                                                                                    \
    X(indxMANUFACTUREDATE)                                                                                             \
    X(indxMILEAGE)                                                                                                     \
    X(indxPOWER)                                                                                                       \
    X(indxPRICE)                                                                                                       \
    X(indxLIFTINGCAPACITY)                                                                                             \
    X(indxCUBICCAPACITY)                                                                                               \
    X(indxLIFTINGHEIGHT)                                                                                               \
    X(indxINSTALLATIONHEIGHT)                                                                                          \
    X(indxCURRENCY) X(indxVAT) X(indxFUELTYPE) X(indxGEARBOX) X(indxSELLERTYPE) X(indxFILTER_SELLERE_TYPE)             \
        X(indxCOUNTRY) X(indxZIP) X(indxVIN) X(indxCLIMATCONTROL) X(indxDOORCOUNT) X(indxSEATCOUNT) X(indxBODYCOLOR)   \
            X(indxEUROCLASS) X(indxEMISSIONSSTICKER) X(indxAIRBAGS) X(indxURL) X(indxMAIL) X(indxSKYPE) X(indxAOL)     \
                X(indxMSN) X(indxICQ) X(indxMOBILE1) X(indxMOBILE2) X(indxPHONE1) X(indxPHONE2) X(indxFAX1)            \
                    X(indxFAX2) X(indxChecks) X(indxFullText)

// The overloads let one macro fill members of different types: the member's type picks the
// function and i keeps the values apart, so swapped columns show up. This one starts at 2 to the
// power of 33, so a value cut to 32 bits would not compare equal.
void Distinct(int64_t& member, int i) { member = (int64_t{1} << 33) + i; }
void Distinct(int32_t& member, int i) { member = 2011 * 16 + i; }
// A quarter is exact in binary and needs no more than two decimals, so the read-back can be
// compared with EXPECT_EQ. A third decimal could be lost: a price of 0.125 is written as 0.12.
void Distinct(double& member, int i) { member = i + 0.25; }
// Holds what could upset a statement built as text: a quote, a percent sign, the full text marker
// and a character of two UTF-8 bytes. For i = 3 it starts with "it's 3% $fullText$ ".
void Distinct(wxString& member, int i)
{
    member = wxString::Format("it's %d%% $fullText$ ", i) + wxString::FromUTF8("\xC3\xA9");
}

TEST_F(OfferIndexesTest, ShortRowReadsBackUnchanged)
{
    auto item = Offer(41);
    ShortIndexStruct& row = *item->GetShortIndex();
    int i = 0;
// The counter goes up before each use, so no two members get the same number.
#define FILL(member) Distinct(row.member, ++i);
    SHORT_INDEX_MEMBERS(FILL)
#undef FILL
    row.indxMODEL = -1;
    row.indxPRICE = 999.99;
    // Bits 63, 40 and 0. The top bit makes the stored number negative, and bit 40 would be lost in
    // a 32-bit column or conversion.
    row.indxChecks = static_cast<int64_t>((UINT64_C(1) << 63) | (UINT64_C(1) << 40) | 1);
    // The full text used to be put in by replacing a marker after the statement was built,
    // which also replaced a marker inside the page's own text.
    row.indxFullText = "50% off $fullText$ it's ";
    ASSERT_TRUE(provider.InsertIndexes(item.get()));

    const std::unique_ptr<ShortIndexStruct> read = provider.GetShortIndex(41);
// The member's name is put into the message, and EXPECT rather than ASSERT lets one run report all
// members that differ.
#define COMPARE(member) EXPECT_EQ(row.member, read->member) << #member;
    SHORT_INDEX_MEMBERS(COMPARE)
#undef COMPARE
    EXPECT_EQ(row.indxCOUNTRY, provider.GetShortIndexCountryCode(41));

    // An unknown id gives a row object with default values and no null pointer, so a caller cannot
    // tell from the pointer that nothing was found. The defaults differ by member: -1 for the mark
    // and the airbags, 0 for the price, the checks and the manufacture date.
    const std::unique_ptr<ShortIndexStruct> missing = provider.GetShortIndex(42);
    EXPECT_EQ(-1, missing->indxMARK);
    EXPECT_EQ(-1, missing->indxAIRBAGS);
    EXPECT_EQ(0.0, missing->indxPRICE);
    EXPECT_EQ(0, missing->indxChecks);
    EXPECT_EQ(0, missing->indxMANUFACTUREDATE);
    EXPECT_EQ("", missing->indxFullText);
    EXPECT_EQ("", provider.GetShortIndexCountryCode(42));
}

// GetQueryIndexes is more than a getter: it remembers in the offer what it has already put into a
// statement. The first call gives an INSERT for each new long value and one for the short row; a
// later call gives just what was added since, and an UPDATE of the short row.
TEST_F(OfferIndexesTest, LongRowsOfNewValuesOnly)
{
    auto bare = Offer(7);
    const std::vector<wxString> bareRows = Rows(provider.GetQueryIndexes(bare.get(), false));
    ASSERT_EQ(1u, bareRows.size());
    EXPECT_TRUE(bareRows[0].StartsWith("INSERT INTO ShortCatalogIndex VALUES (200,100,5,-1,'',")) << bareRows[0];

    auto item = Offer(8);
    Attach(*item, mark, 0);
    // One entry with three chosen values: position 0 comes from Attach, the other two are added
    // here. Each value becomes a row, hence the ids 77, 78 and 79 below.
    SearchCriteriaParameter* choice = Attach(*item, extras, 0);
    choice->GetValues().Add(extras->GetValues()[1]);
    choice->GetValues().Add(extras->GetValues()[2]);
    *static_cast<wxVariant*>(Attach(*item, weight, -1, realDefault.get())) = 12.50;
    *static_cast<wxVariant*>(Attach(*item, note, -1, textDefault.get())) = wxString("it's 100% $fullText$");
    *static_cast<wxVariant*>(Attach(*item, phone, -1, textDefault.get())) = wxString("0301234");
    const std::vector<wxString> rows = Rows(provider.GetQueryIndexes(item.get(), false));
    // The columns are page, global page, parameter, valueID, digitalValue, textValue and offer id;
    // one of the three value columns is filled and the other two are NULL. Mark and phone were
    // attached as well but have no row here.
    const std::vector<wxString> expected = {
        "INSERT INTO CatalogIndex VALUES (200,100,40,77,NULL,NULL,8);",
        "INSERT INTO CatalogIndex VALUES (200,100,40,78,NULL,NULL,8);",
        "INSERT INTO CatalogIndex VALUES (200,100,40,79,NULL,NULL,8);",
        "INSERT INTO CatalogIndex VALUES (200,100,50,NULL,12.5,NULL,8);",
        "INSERT INTO CatalogIndex VALUES (200,100,60,NULL,NULL,'it''s 100% $fullText$',8);",
    };
    // The extra one is the short row, which comes last. Stopping here on a mismatch keeps the loop
    // from indexing past the end of rows.
    ASSERT_EQ(expected.size() + 1, rows.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(expected[i], rows[i]);
    EXPECT_TRUE(rows.back().StartsWith("INSERT INTO ShortCatalogIndex"));

    // A second entry for a parameter that already has a row counts as new. Nothing is assigned to
    // it, so the default 0.0 is written, as 0.
    Attach(*item, weight, -1, realDefault.get());
    const std::vector<wxString> again = Rows(provider.GetQueryIndexes(item.get(), false));
    ASSERT_EQ(2u, again.size()) << "one new value, the written ones give no second row";
    EXPECT_EQ("INSERT INTO CatalogIndex VALUES (200,100,50,NULL,0,NULL,8);", again[0]);
    EXPECT_TRUE(again[1].StartsWith("UPDATE ShortCatalogIndex SET indxMARK=5,indxMODEL=-1,")) << again[1];
    EXPECT_TRUE(again[1].EndsWith(" WHERE catalogItemID=8;"));
}

/// The statement texts are written straight into UTF-8: every kind of value keeps the text
/// it had, and the texts come back from the file as they went in.
TEST_F(OfferIndexesTest, StatementTextsKeepEveryKindOfValue)
{
    // Characters of two, three and four UTF-8 bytes, quotes that need doubling, and a zero
    // character between a and b. The explicit length of 3 is needed, as a plain literal would end
    // at that zero.
    const wxString odd =
        wxString::FromUTF8("\xC5\xA0koda 'Citro\xC3\xABn' \xE6\x97\xA5 \xF0\x9F\x9A\x97") + wxString(wxT("a\0b"), 3);
    // The numbers sit at the edges of rounding to two decimals: the price 0.125, an exact tie, is
    // written as 0.12, -0.005 as -0.01, and the weight -1.005, which in binary lies just short of
    // it, as -1.
    auto item = Offer(0, -7, 0.125);
    // One more than 2 to the power of 32; the index statements must carry it in full.
    item->SetPageID(4294967297u);
    item->SetContactId(12);
    item->SetLangID(-3);
    item->SetManufactureDate(-1);
    item->SetPrice(-0.005);
    item->SetPower(2147483648.0);
    // The largest unsigned 64-bit number, which would come out as -1 if it were formatted as
    // signed.
    item->SetMileage(18446744073709551615u);
    item->SetMark(odd);
    item->SetFullInfo(odd);
    item->GetShortIndex()->indxMANUFACTUREDATE = -2;
    item->GetShortIndex()->indxMODELVARIANT = odd;
    *static_cast<wxVariant*>(Attach(*item, weight, -1, realDefault.get())) = -1.005;
    *static_cast<wxVariant*>(Attach(*item, note, -1, textDefault.get())) = odd;
    *static_cast<wxVariant*>(Attach(*item, phone, -1, longDefault.get())) = -9L;
    // Built while the offer's id is still 0, which gives NULL as the first value. The expected
    // literals are split before "ab" because a hexadecimal escape takes in all hex digits that
    // follow, and a and b are such digits.
    const wxString insert = SqlQueryBuilder().GetInsertCatalogItem(item.get());
    EXPECT_EQ(
        wxString::FromUTF8("INSERT INTO CatalogItem VALUES (NULL, 1, 100, -3, 12, 0, 0, 0, -1, 0, -0.01, 2.147484e+09, "
                           "18446744073709551615, -1, '\xC5\xA0koda ''Citro\xC3\xABn'' \xE6\x97\xA5 \xF0\x9F\x9A\x97"
                           "ab', '', '', '', 0, '', 0, '', '', '', '', '', 0, '', ';', '"
                           "\xC5\xA0koda ''Citro\xC3\xABn'' \xE6\x97\xA5 \xF0\x9F\x9A\x97"
                           "ab', '', '');\n"),
        insert)
        << insert.utf8_string();
    // The index rows refer to the offer by id, so it has to be set before their statements are
    // built; it is the last value of each.
    item->SetId(8);
    const wxString indexes = provider.GetQueryIndexes(item.get(), false);
    EXPECT_EQ(wxString::FromUTF8(
                  "INSERT INTO CatalogIndex VALUES (4294967297,100,50,NULL,-1,NULL,8);\n"
                  "INSERT INTO CatalogIndex VALUES (4294967297,100,60,NULL,NULL,'\xC5\xA0koda ''Citro\xC3\xABn'' "
                  "\xE6\x97\xA5 \xF0\x9F\x9A\x97"
                  "ab',8);\n"
                  "INSERT INTO ShortCatalogIndex VALUES (4294967297,100,-7,-1,'\xC5\xA0koda ''Citro\xC3\xABn'' "
                  "\xE6\x97\xA5 \xF0\x9F\x9A\x97"
                  "ab',-1,-2,-1,-1,0.12,-1,-1,-1,-1,-1,"
                  "-1,-1,-1,-1,-1,'','','',-1,-1,-1,-1,-1,-1,-1,'','','','','','','','','','','','',128,'',8);\n"),
              indexes)
        << indexes.utf8_string();

    // Equal text alone does not prove valid SQL, so both batches are run by SQLite too.
    ASSERT_TRUE(provider.CreateDB(insert + indexes));
    const std::unique_ptr<ShortIndexStruct> read = provider.GetShortIndex(8);
    // The zero character is left out of the statement. Cutting the last two characters off odd and
    // adding b gives the same text without it.
    EXPECT_EQ(odd.Left(odd.length() - 2) + "b", read->indxMODELVARIANT);
    EXPECT_EQ(-2, read->indxMANUFACTUREDATE);
}

// A repair that could not read a page of the short index kept the offers but not their rows,
// and the next start's clean-up deleted those intact offers without a word. The rows are
// made again from what each offer holds, the same as the parser made them; an offer the
// clean-up still deletes is counted in the log.
TEST_F(OfferIndexesTest, ShortRowsARepairLostAreRebuiltAndTheCleanUpKeepsTheirOffers)
{
    // One offer to store. markPosition counts from zero in mark's value list, so 1 means value id
    // 6; priceText is used both as the number and as the text handed to AddIndex; an empty
    // phoneText means that no phone entry is made.
    struct Case
    {
        const char* name;
        int markPosition;
        const char* priceText;
        bool ticked;
        const char* phoneText;
    };
    const Case cases[] = {
        {"every value", 1, "12500", true, "030 1234"},
        {"another mark, no option", 0, "99.5", false, "0171 555"},
        {"no phone", 1, "7000", true, ""},
    };
    // The offers own the items while batch takes plain pointers. Moving a unique_ptr into the
    // vector does not move the item, so the pointers in batch stay valid.
    std::vector<std::unique_ptr<CatalogItem>> offers;
    ArrayCatalogs batch;
    for (const Case& c : cases)
    {
        auto item = std::make_unique<CatalogItem>();
        item->SetPageID(200);
        item->SetGlobalPageId(100);
        item->SetDateCreated(wxDateTime(static_cast<time_t>(1700000000)));
        item->SetCurrencyId(801);
        // Starts with default values, and the test sets none of its members by hand. Unlike
        // Attach, the AddIndex calls below hand over each value together with its text.
        item->SetShortIndex(new ShortIndexStruct());
        item->AddIndex(new SearchCriteriaParameter(mark, mark->GetValues()[c.markPosition], nullptr, 0, true),
                       mark->GetValues()[c.markPosition]->GetText());
        auto* amount = new SearchCriteriaParameter(price, nullptr, realDefault.get(), 0, true);
        double number = 0;
        wxString(c.priceText).ToCDouble(&number);
        *static_cast<wxVariant*>(amount) = number;
        item->AddIndex(amount, c.priceText);
        if (c.ticked)
            item->AddIndex(new SearchCriteriaParameter(gps, gps->GetValues()[0], nullptr, 0, true), "1");
        if (*c.phoneText)
        {
            auto* call = new SearchCriteriaParameter(phone, nullptr, textDefault.get(), 0, true);
            *static_cast<wxVariant*>(call) = wxString(c.phoneText);
            item->AddIndex(call, c.phoneText);
        }
        batch.Add(item.get());
        offers.push_back(std::move(item));
    }
    // The test gives the offers no ids; those used from here on are what GetId returns after this
    // call.
    ASSERT_TRUE(provider.AddCatalogItems(batch));
    // Copies for the later comparison, which have to be read before the rows are deleted.
    std::vector<std::unique_ptr<ShortIndexStruct>> stored;
    for (const auto& offer : offers)
        stored.push_back(provider.GetShortIndex(offer->GetId()));

    // What the repair left: the offers without their short rows.
    ASSERT_TRUE(provider.RunQuery("DELETE FROM ShortCatalogIndex"));
    // Set up before the rebuild and the first clean-up, so the check that no warning was logged
    // covers both.
    Dravnel::Test::LogCapture log;
    EXPECT_EQ(offers.size(), provider.RebuildMissingShortIndexes());
    for (size_t i = 0; i < offers.size(); ++i)
    {
        const std::unique_ptr<ShortIndexStruct> rebuilt = provider.GetShortIndex(offers[i]->GetId());
        // The caption of a ticked check box is no part of what an offer keeps: its words
        // have the value's label instead.
        if (cases[i].ticked)
            stored[i]->indxFullText.Replace("p30 ", "v31 ");
#define COMPARE(member) EXPECT_EQ(stored[i]->member, rebuilt->member) << cases[i].name << ": " << #member;
        SHORT_INDEX_MEMBERS(COMPARE)
#undef COMPARE
    }
    EXPECT_EQ(0u, provider.RebuildMissingShortIndexes()) << "every offer has its row";
    ASSERT_TRUE(provider.DeleteUnLinkedCatalogAndIndexes(nullptr));
    // The clean-up removes offers that have no short row, so a full count shows that the rebuilt
    // rows are recognised as belonging to their offers.
    size_t kept = 0;
    ASSERT_TRUE(provider.GetCount("SELECT COUNT(*) FROM CatalogItem;", kept));
    EXPECT_EQ(offers.size(), kept);
    EXPECT_FALSE(log.Contains("The clean-up deleted", wxLOG_Warning));

    // Without the rebuild the clean-up deletes them, and says how many.
    ASSERT_TRUE(provider.RunQuery("DELETE FROM ShortCatalogIndex WHERE catalogItemID <> " +
                                  wxString::Format("%zu", offers[0]->GetId())));
    // Of three offers, just the first still has its short row. One therefore stays, and the
    // warning has to name 2. The check for no warning must come before this, as the same capture
    // is used.
    ASSERT_TRUE(provider.DeleteUnLinkedCatalogAndIndexes(nullptr));
    ASSERT_TRUE(provider.GetCount("SELECT COUNT(*) FROM CatalogItem;", kept));
    EXPECT_EQ(1u, kept);
    EXPECT_TRUE(log.Contains(
        wxString::Format("The clean-up deleted %zu offers that had no search index row.", offers.size() - 1),
        wxLOG_Warning));
}

TEST_F(OfferIndexesTest, UpdateRewritesTheShortRow)
{
    auto item = Offer(9);
    // The row has to exist first: an UPDATE that matches no row is no error in SQLite, so CreateDB
    // could succeed without anything being written.
    ASSERT_TRUE(provider.InsertIndexes(item.get()));
    item->GetShortIndex()->indxPRICE = 12500.5;
    item->GetShortIndex()->indxFullText = "x'y";
    // The price tests a changed number and the quote in the text tests the escaping in the UPDATE,
    // which is built as text like the INSERT.
    const wxString update = provider.GetQueryIndexes(item.get(), true);
    EXPECT_TRUE(update.StartsWith("UPDATE ShortCatalogIndex SET ")) << update;
    ASSERT_TRUE(provider.CreateDB(update));
    const std::unique_ptr<ShortIndexStruct> read = provider.GetShortIndex(9);
    EXPECT_EQ(12500.5, read->indxPRICE);
    EXPECT_EQ("x'y", read->indxFullText);
}

// One comparison of a contact with a short row. The two functions fill in just what the case is
// about and leave the rest at its defaults; lambdas without captures convert to these pointers.
struct CompareCase
{
    const char* name;
    void (*contact)(Contact&);
    void (*row)(ShortIndexStruct&);
    bool expected;
};

// Fixes which fields are held against each other. The contact's phone 1, mobile 2 and fax 1 are
// shown to match numbers in the row's phone fields, while the row's mobile 1 and fax 1 do not
// count, nor does a contact's phone 2 alone. Country prefixes may differ: +49301234 matches
// 301234, and 0049222 matches 222. Two blank sides must not match, or offers without contact data
// would all look alike.
TEST(OfferIndexesCompare, ContactMatches)
{
    const std::vector<CompareCase> cases = {
        {"web address ignoring case", [](Contact& c) { c.SetUrl("HTTP://Dealer.de"); },
         [](ShortIndexStruct& r) { r.indxURL = "http://dealer.de"; }, true},
        {"e-mail", [](Contact& c) { c.SetMail("A@B.de"); }, [](ShortIndexStruct& r) { r.indxMAIL = "a@b.de"; }, true},
        {"empty web addresses never match", [](Contact&) {}, [](ShortIndexStruct&) {}, false},
        {"only phone 2", [](Contact& c) { c.SetPhone2("0301234"); },
         [](ShortIndexStruct& r) { r.indxPHONE1 = "0301234"; }, false},
        {"phone 1 with country prefix", [](Contact& c) { c.SetPhone1("+49301234"); },
         [](ShortIndexStruct& r) { r.indxPHONE1 = "301234"; }, true},
        {"phone 1 against a row mobile", [](Contact& c) { c.SetPhone1("0170"); },
         [](ShortIndexStruct& r) { r.indxMOBILE1 = "0170"; }, false},
        {"mobile 2 after mobile 1",
         [](Contact& c)
         {
             // This number is nowhere in the row, so the match has to come from mobile 2: a first
             // number that fails must not end the search.
             c.SetMobile1("111");
             c.SetMobile2("0049222");
         },
         [](ShortIndexStruct& r) { r.indxPHONE2 = "222"; }, true},
        {"fax 1 against a row phone", [](Contact& c) { c.SetFax1("555"); },
         [](ShortIndexStruct& r) { r.indxPHONE1 = "555"; }, true},
        {"row fax takes no part", [](Contact& c) { c.SetFax1("555"); }, [](ShortIndexStruct& r) { r.indxFAX1 = "555"; },
         false},
    };
    for (const CompareCase& c : cases)
    {
        // New objects for each case, so nothing filled in by an earlier one can cause a match.
        Contact contact;
        ShortIndexStruct row;
        c.contact(contact);
        c.row(row);
        EXPECT_EQ(c.expected, DataBaseProvider::Compare(&contact, &row)) << c.name;
    }
}

TEST_F(OfferIndexesTest, PageWithoutIdentifyingListIsKeyedByEveryParameterAtLoad)
{
    // Regression: such a page used to get no keys at all, so its stored offers passed the
    // duplicate check as new ones after every start.
    std::vector<std::unique_ptr<CatalogItem>> offers;
    offers.push_back(Offer(3));
    // Gives offers 4 and 5, both with mark 6, which differ in the extras value alone: 78 and 79.
    for (int value : {1, 2})
    {
        offers.push_back(Offer(3 + static_cast<size_t>(value), 6));
        Attach(*offers.back(), extras, value);
    }
    for (const auto& item : offers)
        ASSERT_TRUE(provider.InsertIndexes(item.get()));
    // Same mark, price and checks as offers 4 and 5, but with value 77. It is told apart from them
    // by its long row alone, so a key made just from the short row would wrongly find it.
    auto unstored = Offer(9, 6);
    Attach(*unstored, extras, 0);

    // The order of the passes matters: Identify changes the shared site, so the pass without a
    // list has to run first.
    for (const char* list : {"no list", "an empty list"})
    {
        if (std::string(list) == "an empty list")
            site.Identify({});
        // Drops the keys of the pass before, so those found below can have come from this load
        // alone. The instance has to be fetched again after Free.
        ExistMessageHash::Free();
        ExistMessageHash* index = ExistMessageHash::GetInstance();
        ASSERT_TRUE(provider.InitRecorsetMessageHash(site.page)) << list;
        EXPECT_EQ(offers.size(), index->GetCount(200)) << list;
        for (const auto& item : offers)
            EXPECT_TRUE(index->IsExist(200, index->FillKeyValue(site.page, item.get())))
                << list << ": " << index->FillKeyValue(site.page, item.get());
        EXPECT_FALSE(index->IsExist(200, index->FillKeyValue(site.page, unstored.get()))) << list;
    }
}

TEST_F(OfferIndexesTest, LoadOfAPageWithoutOffersMakesItsKeyTable)
{
    // Relies on TearDown having freed the index; page 200 has no key table yet and so asks to be
    // filled.
    EXPECT_TRUE(ExistMessageHash::GetInstance()->InNecessaryFillHash(200));
    site.Identify({10});
    EXPECT_TRUE(provider.InitRecorsetMessageHash(site.page));
    // A loaded page with no keys differs from a page not loaded yet. Without that difference, a
    // page without offers would ask for a load again and again.
    EXPECT_FALSE(ExistMessageHash::GetInstance()->InNecessaryFillHash(200));
    EXPECT_EQ(0u, ExistMessageHash::GetInstance()->GetCount(200));
}

TEST_F(OfferIndexesTest, LoadedKeyOfMarkAndLongRow)
{
    site.Identify({10, 40});
    auto item = Offer(3);
    Attach(*item, mark, 0);
    Attach(*item, extras, 0);
    ASSERT_TRUE(provider.InsertIndexes(item.get()));
    // Offers 3 and 4 show both forms of the key: with mark 5 and value 77 it is "5|77|;;", while
    // the mark -1 adds nothing, not even an empty place, which leaves "78|;;".
    auto noMark = Offer(4, -1);
    Attach(*noMark, extras, 1);
    ASSERT_TRUE(provider.InsertIndexes(noMark.get()));
    ASSERT_TRUE(provider.InitRecorsetMessageHash(site.page));
    ExistMessageHash* index = ExistMessageHash::GetInstance();
    EXPECT_EQ(2u, index->GetCount(200));
    EXPECT_TRUE(index->IsExist(200, "5|77|;;"));
    EXPECT_TRUE(index->IsExist(200, "78|;;")) << "a mark of -1 is left out";
}

/// The key the duplicate check builds for an offer in memory equals the key the load reads
/// back for the same offer once stored, for every kind of identifying value.
TEST_F(OfferIndexesTest, StoredKeyEqualsInMemoryKey)
{
    // The lists cover short row values alone, long row values alone and mixtures of both, since a
    // key may have to be put together from two tables.
    const std::vector<std::vector<size_t>> identifying = {
        {10, 20, 30},
        {10, 40},
        {20, 50},
        {30, 60},
        {10, 20, 30, 50},
        {60},
        {10, 35, 40, 50, 60},
        // None listed: every parameter.
        {},
    };
    // A fraction, a whole number, a number with a third decimal, and -1, which as a mark is left
    // out of the key. In each case the value in memory must give the same key text as the stored
    // one.
    const double weights[] = {12.5, 12.0, 12.345, -1.0};
    ExistMessageHash* index = ExistMessageHash::GetInstance();
    // Counts on across all lists, so no offer id is used twice; the first one is 101.
    size_t id = 100;
    for (const std::vector<size_t>& ids : identifying)
    {
        // A site of its own for each list, so that no earlier Identify call has an effect. The
        // parameter ids are the same as in the fixture.
        QueryTestSite local;
        local.Add(10, 1, ParameterUI::UI_COMBOBOX, {{5, Text("AUDI")}});
        local.Add(20, 8, ParameterUI::UI_TEXT);
        local.Add(30, 210, ParameterUI::UI_CHECKBOX, {{31, new ClassValue(true)}});
        Parameter* localExtras = local.Add(40, 0, ParameterUI::UI_CHECKLISTBOX, {{77, Text("a")}, {78, Text("b")}});
        Parameter* localWeight = local.Add(50, 0, ParameterUI::UI_TEXT);
        Parameter* localNote = local.Add(60, 0, ParameterUI::UI_TEXT);
        // Last in the site's order, first by id.
        Parameter* localDoors = local.Add(35, 0, ParameterUI::UI_TEXT);
        local.Identify(ids);
        std::vector<std::unique_ptr<CatalogItem>> offers;
        for (double stored : weights)
        {
            auto item = Offer(++id, 5, stored * 1000);
            // Alternates between all bits set and none, so parameter 30 is met both ticked and not
            // ticked, and the other bits must not get into the key.
            item->GetShortIndex()->indxChecks = offers.size() % 2 ? 0 : -1;
            SearchCriteriaParameter* choice = Attach(*item, localExtras, 0);
            // Two values under one parameter, so the load must give them in the same order as the
            // offer in memory does. The note assigned below contains a bar and a semicolon, which
            // the key text itself uses as separators, and a backslash.
            choice->GetValues().Add(localExtras->GetValues()[1]);
            *static_cast<wxVariant*>(Attach(*item, localWeight, -1, realDefault.get())) = stored;
            *static_cast<wxVariant*>(Attach(*item, localNote, -1, textDefault.get())) =
                wxString::Format("n|o;t\\e %zu", offers.size());
            *static_cast<wxVariant*>(Attach(*item, localDoors, -1, longDefault.get())) = long(offers.size() + 2);
            ASSERT_TRUE(provider.InsertIndexes(item.get()));
            offers.push_back(std::move(item));
        }
        ExistMessageHash::Free();
        index = ExistMessageHash::GetInstance();
        ASSERT_TRUE(provider.InitRecorsetMessageHash(local.page));
        for (const auto& item : offers)
            EXPECT_TRUE(index->IsExist(200, index->FillKeyValue(local.page, item.get())))
                << index->FillKeyValue(local.page, item.get()) << " with " << ids.size() << " identifying";
        // Clears both index tables, so the next list starts with just its own four offers.
        ASSERT_TRUE(provider.CreateDB("DELETE FROM ShortCatalogIndex; DELETE FROM CatalogIndex;"));
    }
}

/// The keys an outer join of the short rows with the identifying full-index rows gives,
/// walked row by row (ordered by offer, parameter id and the order the rows were written):
/// the reference the load's merged scans must match. Offer id -> key.
std::map<sqlite3_int64, std::string> OuterJoinKeys(const wxString& file, const std::string& shortColumns,
                                                   const std::string& rowParameters)
{
    // The offer id is column 0, the short columns follow, and the three value columns come last if
    // there are any. shortColumns is appended directly and so has to begin with a comma.
    std::string sql = "SELECT ShortCatalogIndex.catalogItemID" + shortColumns;
    if (rowParameters.empty())
        sql += " FROM ShortCatalogIndex WHERE ShortCatalogIndex.pageID=200 ORDER BY ShortCatalogIndex.catalogItemID";
    else
        sql += ", CatalogIndex.valueID, CatalogIndex.digitalValue, CatalogIndex.textValue FROM ShortCatalogIndex "
               "LEFT JOIN CatalogIndex ON ShortCatalogIndex.pageID = CatalogIndex.pageID AND "
               "ShortCatalogIndex.catalogItemID = CatalogIndex.catalogItemID AND CatalogIndex.paramID IN (" +
               rowParameters +
               ") WHERE ShortCatalogIndex.pageID=200 ORDER BY ShortCatalogIndex.catalogItemID, CatalogIndex.paramID, "
               "CatalogIndex.ROWID";
    std::map<sqlite3_int64, ExistMessageHash::KeyValues> values;
    sqlite3* db = nullptr;
    sqlite3_stmt* stmt = nullptr;
    EXPECT_EQ(SQLITE_OK, sqlite3_open_v2(file.utf8_str(), &db, SQLITE_OPEN_READONLY, nullptr));
    EXPECT_EQ(SQLITE_OK, sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr)) << sqlite3_errmsg(db);
    // The first column after the short ones. For ", indxPRICE" with row parameters there are five
    // columns, so this is 2; without row parameters it equals the column count.
    const int shortEnd = sqlite3_column_count(stmt) - (rowParameters.empty() ? 0 : 3);
    while (sqlite3_step(stmt) == SQLITE_ROW)
    {
        const sqlite3_int64 id = sqlite3_column_int64(stmt, 0);
        // Has to be asked before values[id] below, which creates the entry. That entry is made
        // even if all columns are NULL, so an offer without usable values still counts in the
        // result.
        const bool first = values.count(id) == 0;
        ExistMessageHash::KeyValues& key = values[id];
        // The join repeats the short columns on each row of an offer. They are taken from its
        // first row, and later rows add just their three value columns; otherwise an offer with
        // two long rows would have its mark in the key twice.
        for (int column = first ? 1 : shortEnd; column < sqlite3_column_count(stmt); ++column)
            switch (sqlite3_column_type(stmt, column))
            {
            case SQLITE_INTEGER:
                // The same rule as in the load: -1 stands for no value and is left out, while 0,
                // such as an unticked option, stays in.
                if (sqlite3_column_int64(stmt, column) != -1)
                    key.integers.push_back(static_cast<long>(sqlite3_column_int64(stmt, column)));
                break;
            case SQLITE_FLOAT:
                key.doubles.push_back(sqlite3_column_double(stmt, column));
                break;
            case SQLITE_TEXT:
                key.texts.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, column)));
                break;
            // NULL adds nothing. It is found in the unused value columns, in a missing price, and
            // in all three value columns of an offer that the LEFT JOIN kept without a long row.
            default:
                break;
            }
    }
    // The statement goes first, as sqlite3_close refuses to close a connection that still has an
    // open one.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    std::map<sqlite3_int64, std::string> keys;
    // The text is made by the same function the index class offers, so what is compared is which
    // values were collected and in which order, not the text format.
    for (const auto& [id, key] : values)
        ExistMessageHash::BuildKeyText(key, keys[id]);
    return keys;
}

// The same choice of parameters told twice: as ids for the site and as columns for the reference
// query. The two must be kept in step: 10 is indxMARK, 20 indxPRICE, 30 the masked indxChecks, and
// 40 to 70 belong in rowParameters.
struct JoinCase
{
    std::vector<size_t> identifying;
    std::string shortColumns;
    std::string rowParameters;
};

TEST_F(OfferIndexesTest, LoadedKeysEqualThoseOfTheOuterJoin)
{
    // Offers written out of id order, two of them without any full-index row and with equal
    // keys; full-index rows written out of value order, rows of an offer without a short row,
    // of no offer, of another page, and after the last offer.
    ASSERT_TRUE(provider.CreateDB(wxString::Format(
        "INSERT INTO ShortCatalogIndex(pageID, globalPageId, indxMARK, indxPRICE, indxChecks, catalogItemID) VALUES "
        "(200, 100, 5, 999.99, %lld, 7), (200, 100, 6, 12.5, 0, 3), (200, 100, 5, 999.99, %lld, 12), "
        "(200, 100, -1, NULL, 0, 5), (200, 100, 5, 999.99, %lld, 9), (300, 100, 6, 1.0, 0, 8);"
        "INSERT INTO CatalogIndex(pageID, globalPageId, paramID, valueID, digitalValue, textValue, catalogItemID) "
        "VALUES (200, 100, 70, NULL, NULL, '9', 12), (200, 100, 60, NULL, NULL, 'n|o;t', 12), "
        "(200, 100, 40, 78, NULL, NULL, 3), (200, 100, 50, NULL, 12.5, NULL, 3), (200, 100, 40, 77, NULL, NULL, 3), "
        "(200, 100, 40, 77, NULL, NULL, 4), (200, 100, 40, 78, NULL, NULL, 4), (200, 100, 40, 79, NULL, NULL, NULL), "
        "(300, 100, 40, 77, NULL, NULL, 3), (200, 100, 60, NULL, NULL, 'x', 3), "
        "(200, 100, 70, NULL, NULL, '0301234', 5), (200, 100, 40, 79, NULL, NULL, 5), "
        "(200, 100, 50, NULL, 7, NULL, 12), (200, 100, 50, NULL, -1, NULL, 5), (200, 100, 40, 78, NULL, NULL, 13), "
        "(200, 100, 40, 79, NULL, NULL, 12);",
        static_cast<long long>(CatalogItem::GetOptionMask(Parameter::CMT_GPS)),
        static_cast<long long>(CatalogItem::GetOptionMask(Parameter::CMT_GPS)),
        static_cast<long long>(CatalogItem::GetOptionMask(Parameter::CMT_GPS)))));
    // Cuts the checks down to the one option that is a parameter of the page: 128 for offers 7, 9
    // and 12, and 0 for 3 and 5.
    const std::string checks = ", indxChecks&" + std::to_string(CatalogItem::GetOptionMask(Parameter::CMT_GPS));
    // For {10, 40}, offer 3 collects 6, 78, 77, since 78 was written before 77, and its row of
    // page 300 is passed over. Offer 5 collects just 79, as its mark is -1.
    const std::vector<JoinCase> cases = {
        {{10, 40}, ", indxMARK", "40"},
        {{10, 40, 50, 60}, ", indxMARK", "40,50,60"},
        {{20, 60}, ", indxPRICE", "60"},
        {{10, 20, 30}, ", indxMARK, indxPRICE" + checks, ""},
        // None listed: every parameter.
        {{}, ", indxMARK, indxPRICE" + checks, "40,50,60,70"},
    };
    for (const JoinCase& c : cases)
    {
        const std::string name = "identifying by " + (c.shortColumns + " " + c.rowParameters);
        QueryTestSite local;
        local.Add(10, 1, ParameterUI::UI_COMBOBOX, {{5, Text("AUDI")}, {6, Text("BMW")}});
        local.Add(20, 8, ParameterUI::UI_TEXT);
        local.Add(30, 210, ParameterUI::UI_CHECKBOX, {{31, new ClassValue(true)}});
        // The full-index parameters not in id order, as a site may list them.
        local.Add(70, 0, ParameterUI::UI_TEXT);
        local.Add(50, 0, ParameterUI::UI_TEXT);
        local.Add(40, 0, ParameterUI::UI_CHECKLISTBOX, {{77, Text("a")}, {78, Text("b")}, {79, Text("c")}});
        local.Add(60, 0, ParameterUI::UI_TEXT);
        local.Identify(c.identifying);
        const std::map<sqlite3_int64, std::string> expected =
            OuterJoinKeys(dir.File("dravnel.db"), c.shortColumns, c.rowParameters);
        // Offers 3, 5, 7, 9 and 12. Offer 8 is on page 300, and 4 and 13 have long rows but no
        // short row, so they must not get a key.
        ASSERT_EQ(5u, expected.size()) << name;
        EXPECT_EQ(expected.at(7), expected.at(9)) << name;

        ExistMessageHash::Free();
        ExistMessageHash* index = ExistMessageHash::GetInstance();
        ASSERT_TRUE(provider.InitRecorsetMessageHash(local.page)) << name;
        ASSERT_EQ(expected.size(), index->GetCount(200)) << name;
        // Each offer's key is held with that offer's id: once an offer is removed by id, its
        // key is gone unless a remaining offer has it too.
        std::map<sqlite3_int64, std::string> remaining = expected;
        // Runs over expected while the entries are erased from the copy, so the iteration is not
        // disturbed.
        for (const auto& [id, key] : expected)
        {
            EXPECT_TRUE(index->IsExistKey(200, key)) << name << ": offer " << id << " key " << key;
            ArraySizeT ids;
            ids.Add(static_cast<size_t>(id));
            index->RemoveFromHash(200, ids);
            remaining.erase(id);
            // Under {10, 20, 30} the offers 7, 9 and 12 have the same key, so it must still be
            // found after 7 and 9 are removed and go with 12. The capture renames key because a
            // structured binding could not be captured directly before C++20.
            const bool shared = std::any_of(remaining.begin(), remaining.end(),
                                            [&key = key](const auto& entry) { return entry.second == key; });
            EXPECT_EQ(shared, index->IsExistKey(200, key)) << name << ": offer " << id << " key " << key;
            // The count goes by offers and not by different keys: it falls by one even when the
            // removed offer's key is still held by another.
            EXPECT_EQ(remaining.size(), index->GetCount(200)) << name;
        }
    }
}

TEST_F(OfferIndexesTest, ListQueriesSelectTheMatchingOffers)
{
    // The list query needs both the offer and its index rows, so they are written under the same
    // id. Offers 1 and 2 have mark 5 and offer 3 has mark 6; their extras are 77, 78 and 79.
    for (size_t id = 1; id <= 3; ++id)
    {
        ASSERT_TRUE(provider.CreateDB(wxString::Format(
            "INSERT INTO CatalogItem(catalogId, pageID, globalPageId, stateTypeId, progressStateId, dateCreated, "
            "currencyId, mark, model, modelVariant) VALUES(%zu, 200, 100, 0, 0, %zu, 801, 'M', 'X', 'V');",
            id, 1000 + id)));
        auto item = Offer(id, id == 3 ? 6 : 5);
        Attach(*item, extras, static_cast<int>(id) - 1);
        ASSERT_TRUE(provider.InsertIndexes(item.get()));
    }
    auto request = site.Request();
    // Mark 5 alone would select offers 1 and 2; the extras value 77 narrows that to offer 1. A
    // count of 1 therefore shows that the condition on the long rows is applied.
    QueryTestSite::Choose(*request, mark, 0);
    QueryTestSite::Choose(*request, extras, 0);
    CombinationCriteria node(request.get());
    SqlQueryBuilder builder;
    CatalogItems items;
    ASSERT_TRUE(provider.GetCatalogItemsShort(builder.ShowCatalogItems(&node, &items), &items));
    ASSERT_EQ(1u, items.GetCount());

    // No folders at all is a valid request that succeeds with an empty list.
    ArrayFavoriteFolders none;
    CatalogItems favourites;
    EXPECT_TRUE(provider.ShowFavoriteCatalogItem(none, &favourites));
    EXPECT_EQ(0u, favourites.GetCount());
    // Puts offers 2 and 3 into folder 1.
    ASSERT_TRUE(provider.CreateDB("INSERT INTO FavoriteCatalogItem VALUES (1, 2), (1, 3);"));
    // Declared before folders, so it outlives the list that is given its address.
    FavoriteFolder root;
    root.SetId(1);
    ArrayFavoriteFolders folders;
    folders.Add(&root);
    EXPECT_TRUE(provider.ShowFavoriteCatalogItem(folders, &favourites));
    EXPECT_EQ(2u, favourites.GetCount());
}

} // namespace
} // namespace Dravnel::Core
