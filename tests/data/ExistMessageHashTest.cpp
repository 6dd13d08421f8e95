/*
 * Checks the index that tells, page by page, whether an offer is a duplicate. A key joins a list
 * of integers, one of doubles and one of texts into a single string, and two offers with equal
 * keys on one page count as the same offer. The tests move from the key text, through keys built
 * from whole offers, to the stored entries, which pair a key with an offer id. A worker reserves a
 * key first, then confirms it with the stored id or releases it. The last tests put large pages,
 * random changes and several threads on these calls.
 */
#include "data/ExistMessageHash.h"

#include "SiteBuilder.h"
#include "data/CatalogItem.h"
#include "data/ShortIndexStruct.h"

#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace
{

using namespace Dravnel::Core;
using Dravnel::Test::SiteBuilder;
using Dravnel::Test::TestSites;

// Lets a test write a key's parts as plain lists. Texts are read as UTF-8, so the byte escapes in
// the literals become real characters before the key is built.
wxString Key(std::vector<long> integers, std::vector<double> doubles, std::vector<const char*> texts)
{
    wxArrayLong ints;
    for (long value : integers)
        ints.Add(value);
    wxArrayDouble reals;
    for (double value : doubles)
        reals.Add(value);
    wxArrayString strings;
    for (const char* text : texts)
        strings.Add(wxString::FromUTF8(text));
    return ExistMessageHash::BuildKeyValue(ints, reals, strings);
}

// One set of key parts with its expected text. That text is UTF-8, so it can be compared with the
// wxString key after conversion and with the UTF-8 key byte for byte.
struct KeyCase
{
    const char* name;
    std::vector<long> integers;
    std::vector<double> doubles;
    std::vector<const char*> texts;
    const char* expected;
};

TEST(ExistMessageHashKey, BuildsEveryPartInItsList)
{
    // A value ends with "|" and the integer and double lists end with ";", so an empty text still
    // leaves a mark: the last "||" in the escape case is the end of "e\\f" followed by the empty
    // text. 4294967297 is 2^32 + 1 and would turn into 1 if cut to 32 bits. Doubles lose trailing
    // zeros after rounding, so 12500.0 gives "12500" and 12500.456 gives "12500.46".
    const std::vector<KeyCase> cases = {
        {"the documented example", {12, 345}, {12500.5}, {"DE"}, "12|345|;12500.5|;DE|"},
        {"nothing identifying", {}, {}, {}, ";;"},
        {"integers keep their full width", {4294967297L, 2147483648L, -1}, {}, {}, "4294967297|2147483648|-1|;;"},
        {"doubles to two places", {}, {12500.0, 0.1, 12500.456}, {}, ";12500|0.1|12500.46|;"},
        {"texts escape the separators", {}, {}, {"a|b", "c;d", "e\\f", ""}, ";;a\\|b|c\\;d|e\\\\f||"},
        {"non-ASCII text", {}, {}, {"M\xC3\xBCnchen"}, ";;M\xC3\xBCnchen|"},
    };
    for (const KeyCase& test : cases)
    {
        EXPECT_EQ(wxString::FromUTF8(test.expected), Key(test.integers, test.doubles, test.texts)) << test.name;
        // The UTF-8 builder that the database load and the checks use writes the same text.
        ExistMessageHash::KeyValues values;
        values.integers = test.integers;
        values.doubles = test.doubles;
        values.texts.assign(test.texts.begin(), test.texts.end());
        // Starts with other content to show that the builder replaces the string instead of
        // appending to it, so a caller can reuse one buffer for many keys.
        std::string utf8 = "left over";
        ExistMessageHash::BuildKeyText(values, utf8);
        EXPECT_EQ(test.expected, utf8) << test.name;
    }
}

// Joining without escaping or list ends made these pairs one key, so an offer could be
// dropped as a duplicate of a different one.
TEST(ExistMessageHashKey, DifferentValuesNeverShareAKey)
{
    // Escaping keeps these apart: the first gives ";;a\|b|c|" and the second ";;a|b\|c|".
    EXPECT_NE(Key({}, {}, {"a|b", "c"}), Key({}, {}, {"a", "b|c"}));
    // The list ends matter here: "1|2|;3|;" against "1|;2|3|;". Without the ";" both would read
    // "1|2|3|".
    EXPECT_NE(Key({1, 2}, {3}, {}), Key({1}, {2, 3}, {}));
    EXPECT_NE(Key({}, {2.5}, {}), Key({}, {}, {"2.5"}));
    // The backslash must be escaped too. The pair gives ";;a\\|b|", the single text ";;a\\\|b|";
    // with only the separators escaped, both would start with the same "a\\|b|".
    EXPECT_NE(Key({}, {}, {"a\\", "b"}), Key({}, {}, {"a\\|b"}));
    EXPECT_NE(Key({4294967297L}, {}, {}), Key({1}, {}, {}));
}

TEST(ExistMessageHashKey, KeyConvertedOnceChecksLikeItsText)
{
    ExistMessageHash index;
    const wxString stored = Key({12}, {}, {"M\xC3\xBCnchen"});
    index.AddToHash(7, stored, 70);
    index.AddKeyNoCriticalSection(7, ExistMessageHash::ToKey(Key({13}, {}, {})), 71);
    // Two stored keys, then two that are not stored: the same city without its umlaut, and the key
    // of an offer with no values.
    for (const wxString& key : {stored, Key({13}, {}, {}), Key({12}, {}, {"Munchen"}), Key({}, {}, {})})
    {
        // Compares the two lookups with each other, so it would also pass if both failed to find
        // anything. The checks after the loop rule that out.
        EXPECT_EQ(index.IsExist(7, key), index.IsExistKey(7, ExistMessageHash::ToKey(key))) << key;
        EXPECT_FALSE(index.IsExistKey(8, ExistMessageHash::ToKey(key))) << "a page without keys";
    }
    EXPECT_TRUE(index.IsExistKey(7, ExistMessageHash::ToKey(stored)));
    EXPECT_EQ(2u, index.GetCount(7));
}

// Keys used to be written into fixed buffers of 512 and 1024 characters: a long key
// overflowed, or was cut differently when stored and when checked.
TEST(ExistMessageHashKey, LongKeyMatchesItsStoredCopyOnly)
{
    // The key is "1|;;", 5000 letters and "|", 5005 characters in total. The other key differs
    // only after the 5000th letter, so a lookup that compared just a leading part would take them
    // for the same.
    const std::string longText(5000, 'x');
    const wxString key = Key({1}, {}, {longText.c_str()});
    const wxString other = Key({1}, {}, {(longText + "y").c_str()});
    ExistMessageHash index;
    index.AddToHash(7, key, 70);
    EXPECT_TRUE(index.IsExist(7, key));
    EXPECT_FALSE(index.IsExist(7, other));
    EXPECT_FALSE(index.IsExist(8, key));
}

/// The test sites with the parameters a duplicate key reads, and offers built on them.
class ExistMessageHashOffer : public ::testing::Test
{
protected:
    // Adds the parameters with ids 50, 60, 70 and 80 to the test site. Doors has no field in the
    // short row that MakeOffer fills, so its value can reach a key only through the offer's index
    // entry.
    ExistMessageHashOffer()
    {
        // Numbered before mark, so its place in the key shows the lists' fixed order.
        price = sites.site.AddParameter(50, 0, "price", Parameter::CMT_PRICE, {});
        country = sites.site.AddParameter(60, 6, "country", Parameter::CMT_COUNTRY, {});
        gps = sites.site.AddParameter(70, 7, "gps", Parameter::CMT_GPS, {});
        auto* ui = new ParameterUI(ParameterUI::UI_TEXT, ParameterUI::MAP_NONE, ParameterUI::AREA_NONE,
                                   ParameterUI::COMPARE_NONE, "doors", nullptr, nullptr);
        doors = new Parameter(Parameter::SEND_PARAMETER, 8, "doors", nullptr, Parameter::RANGE_SIGN_NONE, ui, nullptr);
        doors->SetId(80);
        sites.site.Site()->GetParameters().Add(doors);
        doorsDefault =
            std::make_unique<ParameterValue>(801, 0, 0.0, 0, nullptr, "0", "0", new ClassValue(long(0)), true, false);
    }

    /// An offer with mark 12, model 345, price 12500.5, country DE, colour BLUE (302),
    /// GPS ticked and 5 doors.
    std::unique_ptr<CatalogItem> MakeOffer(long mark = 12)
    {
        // Mark, model, price, country and the option bits are set in the short row, while colour
        // and doors get their values from index entries. A key therefore has to draw on both
        // sources.
        auto item = std::make_unique<CatalogItem>();
        auto* row = new ShortIndexStruct();
        row->indxMARK = mark;
        row->indxMODEL = 345;
        row->indxPRICE = 12500.5;
        row->indxCOUNTRY = "DE";
        // Sets one more bit beside the GPS mask. PageWithoutListUsesEveryEntry expects the mask
        // alone in the key, so the other option bits must not leak into it.
        row->indxChecks = CatalogItem::GetOptionMask(Parameter::CMT_GPS) | 1;
        item->SetShortIndex(row);
        for (const Parameter* parameter : {price, sites.make, sites.model, sites.color, country, gps})
            item->GetIndexs()->Add(new SearchCriteriaParameter(
                parameter, parameter == sites.color ? sites.color->GetValues()[1] : nullptr, nullptr, 0, true));
        // The entry points at doorsDefault, which the fixture owns, so an offer must not outlive
        // the fixture. The number 5 is then assigned through the wxVariant base as a long, which
        // puts it in the integer list.
        auto* entry = new SearchCriteriaParameter(doors, nullptr, doorsDefault.get(), 0, true);
        *static_cast<wxVariant*>(entry) = 5L;
        item->GetIndexs()->Add(entry);
        return item;
    }

    // Sets which parameter ids make up a key on the test page. A page without this call uses all
    // the entries, whereas an empty list means that no entry counts, so the two states must not be
    // mixed up.
    void Identify(std::vector<size_t> ids)
    {
        ArraySortedSizeT list;
        for (size_t id : ids)
            list.Add(id);
        index.InitUniqueParameterHash(sites.page->GetId(), &list);
    }

    TestSites sites;
    Parameter* price;
    Parameter* country;
    Parameter* gps;
    Parameter* doors;
    std::unique_ptr<ParameterValue> doorsDefault;
    ExistMessageHash index;
};

TEST_F(ExistMessageHashOffer, KeyExampleWithIdentifyingParameters)
{
    // Ids 10 and 20 select mark and model, 50 the price and 60 the country. Colour 302, the GPS
    // bit and the 5 doors are in the offer but stay out of the key.
    Identify({10, 20, 50, 60});
    const wxString key = index.FillKeyValue(sites.page, MakeOffer().get());
    EXPECT_EQ("12|345|;12500.5|;DE|", key);
    EXPECT_EQ(key, index.FillKeyValue(sites.page, MakeOffer().get()));
}

TEST_F(ExistMessageHashOffer, PageWithoutListUsesEveryEntry)
{
    // The option goes into the key as its mask value, not as 1, so the expected text is built from
    // the mask. The integers are then 12, 345, the mask, 302 and 5.
    const wxString gpsBit =
        wxString::Format("%lld", static_cast<long long>(CatalogItem::GetOptionMask(Parameter::CMT_GPS)));
    // Short-row values (the option bit among them) come before the full-index rows.
    EXPECT_EQ("12|345|" + gpsBit + "|302|5|;12500.5|;DE|", index.FillKeyValue(sites.page, MakeOffer().get()));
}

TEST_F(ExistMessageHashOffer, EmptyListMakesEveryOfferADuplicateOfTheFirst)
{
    Identify({});
    EXPECT_EQ(";;", index.FillKeyValue(sites.page, MakeOffer().get()));
    // Building a key or looking it up does not store it, so the first offer is still new here.
    EXPECT_FALSE(index.IsExistInHash(sites.page, MakeOffer().get()));
    index.AddToHash(sites.page->GetId(), index.FillKeyValue(sites.page, MakeOffer().get()), 1);
    // Mark 99 instead of 12 changes nothing, because no parameter is part of the key and both
    // offers give ";;".
    EXPECT_TRUE(index.IsExistInHash(sites.page, MakeOffer(99).get()));
}

TEST_F(ExistMessageHashOffer, RemovingOneOfTwoOffersWithOneKeyKeepsTheOther)
{
    Identify({10, 20, 50, 60});
    const size_t page = sites.page->GetId();
    // A page with a parameter list but no keys still asks to be filled. Once keys have been added
    // it no longer does.
    EXPECT_TRUE(index.InNecessaryFillHash(page));
    EXPECT_FALSE(index.IsExistInHash(sites.page, MakeOffer().get()));
    const wxString key = index.FillKeyValue(sites.page, MakeOffer().get());
    index.AddToHash(page, key, 1);
    index.AddToHash(page, key, 2);
    EXPECT_FALSE(index.InNecessaryFillHash(page));
    EXPECT_TRUE(index.IsExistInHash(sites.page, MakeOffer().get()));
    EXPECT_FALSE(index.IsExistInHash(sites.page, MakeOffer(13).get()));

    // An empty id list must change nothing, and neither must the unknown id 404 added below. Only
    // the entry with id 1 goes, and id 2 keeps the key present.
    ArraySizeT ids;
    index.RemoveFromHash(ids);
    ids.Add(1);
    ids.Add(404);
    index.RemoveFromHash(ids);
    EXPECT_EQ(1u, index.GetCount(page));
    EXPECT_TRUE(index.IsExist(page, key));

    ArraySizeT second;
    second.Add(2);
    // The id is stored on another page, so a removal limited to this one must leave it alone.
    index.RemoveFromHash(page + 1, second);
    EXPECT_TRUE(index.IsExist(page, key));
    index.RemoveFromHash(page, second);
    EXPECT_FALSE(index.IsExist(page, key));
}

// Entries are counted, not merged: the same key and id stored twice make two entries, and each
// removal call that names the id once takes one of them.
TEST(ExistMessageHash, SameOfferAddedTwiceLosesOneEntryPerRemoval)
{
    ExistMessageHash index;
    index.InitHash(5);
    index.AddToHashNoCriticalSection(5, "k|;;", 9);
    index.AddToHashNoCriticalSection(5, "k|;;", 9);
    ArraySizeT ids;
    ids.Add(9);
    index.RemoveFromHash(ids);
    EXPECT_EQ(1u, index.GetCount(5));
    index.RemoveFromHash(ids);
    EXPECT_EQ(0u, index.GetCount(5));
}

TEST(ExistMessageHash, ReservationCountsAsPresentUntilReleased)
{
    ExistMessageHash index;
    // A reservation succeeds only while the page holds no entry for the key, so the second attempt
    // fails although no offer has been stored.
    EXPECT_TRUE(index.ReserveKey(3, "a|;;"));
    EXPECT_FALSE(index.ReserveKey(3, "a|;;"));
    EXPECT_TRUE(index.IsExist(3, "a|;;"));
    index.ReleaseKey(3, "a|;;");
    EXPECT_FALSE(index.IsExist(3, "a|;;"));

    EXPECT_TRUE(index.ReserveKey(3, "a|;;"));
    // Confirming turns the reservation into the entry of offer 42 instead of adding a second one,
    // so the count is 1. Removing id 42 then frees the key completely.
    index.ConfirmKey(3, "a|;;", 42);
    EXPECT_EQ(1u, index.GetCount(3));
    ArraySizeT ids;
    ids.Add(42);
    index.RemoveFromHash(ids);
    EXPECT_TRUE(index.ReserveKey(3, "a|;;"));
}

TEST_F(ExistMessageHashOffer, ADuplicateNamesItsOldestStoredOfferAndTheNewestIdGrows)
{
    Identify({10, 20, 50, 60});
    const size_t page = sites.page->GetId();
    wxString key;
    // Starts at a value no offer here has, to show that the call sets it to 0 when there is no
    // stored offer to name.
    uint64_t known = 99;
    EXPECT_TRUE(index.ReserveKey(sites.page, MakeOffer().get(), key, known));
    EXPECT_EQ(0u, known);
    // Only reserved by another run: no stored offer yet.
    EXPECT_FALSE(index.ReserveKey(sites.page, MakeOffer().get(), key, known));
    EXPECT_EQ(0u, known);
    index.ConfirmKey(page, key, 40);
    index.AddToHash(page, key, 7);
    EXPECT_FALSE(index.ReserveKey(sites.page, MakeOffer().get(), key, known));
    // The smallest id is named, not the one stored first: 40 was confirmed before 7 was added. The
    // newest id is the largest, so it stays 40 until the batch brings 55.
    EXPECT_EQ(7u, known);
    EXPECT_EQ(40u, index.GetNewestId());
    ExistMessageHash::KeyBatch batch;
    batch.Add("b|;;", 55);
    index.AddKeysNoCriticalSection(page, batch);
    EXPECT_EQ(55u, index.GetNewestId());
    index.Clear();
    EXPECT_EQ(0u, index.GetNewestId());
}

// Pages far larger than a table's first size, filled one key at a time with the expected
// count and by batches without it (as the database fill does), still find every key they
// hold and none they do not.
TEST(ExistMessageHash, LargePagesFindEveryKeyTheyHold)
{
    constexpr size_t keyCount = 50000;
    // Key 1000 is "1000|;23.5|;DE|", since 1000 % 977 is 23. The leading number alone keeps the
    // keys distinct.
    const auto keyOf = [](size_t i) { return std::to_string(i) + "|;" + std::to_string(i % 977) + ".5|;DE|"; };
    ExistMessageHash index;
    index.InitHash(1, keyCount);
    ExistMessageHash::KeyBatch batch;
    for (size_t i = 0; i < keyCount; ++i)
    {
        // Ids start at 1 because 0 stands for no stored offer.
        index.AddKeyNoCriticalSection(1, keyOf(i), i + 1);
        // Batches of 1, 2, 3, ... keys, some larger than the slots fetched ahead at once.
        batch.Add(keyOf(i), i + 1);
        if (batch.keys.size() > i % 40)
        {
            index.AddKeysNoCriticalSection(2, batch);
            batch.Clear();
        }
    }
    // The loop ends between two flushes. After the one at i = 49960, 39 keys are still waiting,
    // and without this call page 2 would come up short. The empty batch after it must be accepted
    // and add nothing.
    index.AddKeysNoCriticalSection(2, batch);
    index.AddKeysNoCriticalSection(2, ExistMessageHash::KeyBatch());
    for (size_t page : {1, 2})
    {
        EXPECT_EQ(keyCount, index.GetCount(page));
        size_t found = 0, foundAbsent = 0;
        for (size_t i = 0; i < keyCount; ++i)
        {
            found += index.IsExistKey(page, keyOf(i));
            // Both variants are close to a stored key but never equal one. Cutting the first digit
            // of 12 gives "2|;12.5|;DE|", while key 2 is "2|;2.5|;DE|".
            foundAbsent += index.IsExistKey(page, keyOf(i) + "x") + index.IsExistKey(page, keyOf(i).substr(1));
        }
        EXPECT_EQ(keyCount, found) << "page " << page;
        EXPECT_EQ(0u, foundAbsent) << "page " << page;
    }
}

// Offers stored without any identifying value all share one key; a page of them is added,
// checked and emptied entry by entry like any other.
TEST(ExistMessageHash, ManyOffersSharingOneKey)
{
    constexpr size_t offers = 100000, others = 100;
    ExistMessageHash index;
    index.InitHash(4, offers);
    for (size_t id = 1; id <= offers; ++id)
    {
        // The other keys are added during the first 100 rounds, between entries of the shared key,
        // and use ids above 100000 so that no removal below can hit them.
        index.AddKeyNoCriticalSection(4, ";;", id);
        if (id <= others)
            index.AddKeyNoCriticalSection(4, std::to_string(id) + "|;;", offers + id);
    }
    EXPECT_EQ(offers + others, index.GetCount(4));
    ArraySizeT firstHalf, secondHalf;
    for (size_t id = 1; id <= offers; ++id)
        (id <= offers / 2 ? firstHalf : secondHalf).Add(id);
    index.RemoveFromHash(4, firstHalf);
    EXPECT_EQ(offers / 2 + others, index.GetCount(4));
    EXPECT_TRUE(index.IsExistKey(4, ";;"));
    index.RemoveFromHash(4, secondHalf);
    // These ids are already gone, so the second removal must find nothing and leave the 100 other
    // entries in place.
    index.RemoveFromHash(4, firstHalf);
    EXPECT_EQ(others, index.GetCount(4));
    EXPECT_FALSE(index.IsExistKey(4, ";;"));
    for (size_t id = 1; id <= others; ++id)
        EXPECT_TRUE(index.IsExistKey(4, std::to_string(id) + "|;;")) << id;
    EXPECT_TRUE(index.ReserveKey(4, ";;"));
}

// Thousands of seeded random additions, reservations, confirmations, releases and removals
// on two pages, checked against a plain list of (key, id) entries per page: each change
// answers and counts like the list, and every key is present exactly when the list holds it.
// Keys of up to a few hundred bytes are removed often enough that the removed texts are
// given back many times over.
TEST(ExistMessageHash, RandomChangesKeepEachPageLikeAPlainListOfEntries)
{
    constexpr size_t keyCount = 60;
    std::vector<wxString> keys;
    for (size_t i = 0; i < keyCount; ++i)
    {
        // Gives texts of 300 to 357, 20 or 2 letters, so long and short keys come and go side by
        // side. Every seventh key also gets a two-byte character.
        std::string text(i % 3 == 0 ? 300 + i : i % 3 == 1 ? 20 : 2, static_cast<char>('a' + i % 26));
        if (i % 7 == 0)
            text += "\xC3\xBC";
        keys.push_back(Key({static_cast<long>(i)}, {}, {text.c_str()}));
    }
    // Each id belongs to one key, so a removal by id never has to choose between keys.
    const auto keyOf = [&](uint64_t id) -> const wxString& { return keys[id % keyCount]; };
    using Entries = std::multiset<std::pair<wxString, uint64_t>>;
    std::map<size_t, Entries> expected;
    const auto eraseOne = [](Entries& entries, const wxString& key, uint64_t id)
    {
        const auto found = entries.find({key, id});
        if (found == entries.end())
            return false;
        // Erases through the iterator, because erasing by value would drop all the equal entries
        // at once, while the index gives up one at a time.
        entries.erase(found);
        return true;
    };
    // Entries sort by key and then by id, and 0 is the lowest id, so the lower bound lands on the
    // key's first entry, reserved or stored, if there is one.
    const auto hasKey = [](const Entries& entries, const wxString& key)
    {
        const auto found = entries.lower_bound({key, 0});
        return found != entries.end() && found->first == key;
    };

    ExistMessageHash index;
    std::mt19937 random(31);
    const auto pick = [&](size_t count) { return static_cast<size_t>(random() % count); };
    for (int step = 0; step < 20000; ++step)
    {
        const size_t page = 1 + pick(2);
        // The reference stays valid when another page is added later, since a std::map does not
        // move its elements.
        Entries& entries = expected[page];
        const uint64_t id = 1 + pick(600);
        const wxString& key = keys[pick(keyCount)];
        // Out of ten draws, three add an entry, two reserve, one confirms, one releases and three
        // remove. The seed is fixed, so a failing step comes back on the next run.
        switch (pick(10))
        {
        case 0:
        case 1:
            index.AddToHashNoCriticalSection(page, keyOf(id), id);
            entries.insert({keyOf(id), id});
            break;
        case 2:
            index.AddToHash(page, keyOf(id), id);
            entries.insert({keyOf(id), id});
            break;
        case 3:
        case 4:
        {
            const bool reserved = !hasKey(entries, key);
            ASSERT_EQ(reserved, index.ReserveKey(page, key)) << "step " << step;
            // The list records a reservation as an entry with id 0, which counts like any other
            // entry.
            if (reserved)
                entries.insert({key, 0});
            break;
        }
        case 5:
            index.ConfirmKey(page, keyOf(id), id);
            // There may be no reservation to replace. The confirmed entry is added in either case,
            // so confirming without reserving works like a plain addition.
            eraseOne(entries, keyOf(id), 0);
            entries.insert({keyOf(id), id});
            break;
        case 6:
            index.ReleaseKey(page, key);
            // Only the id 0 entry goes. Releasing a key that has just stored offers must leave
            // them alone.
            eraseOne(entries, key, 0);
            break;
        default:
        {
            // A few ids, some twice, some unknown, on this page or on every page.
            ArraySizeT ids;
            for (size_t n = 1 + pick(5); n > 0; --n)
                ids.Add(1 + pick(600));
            if (pick(4) == 0)
                ids.Add(ids[0]);
            const bool everyPage = pick(3) == 0;
            if (everyPage)
                index.RemoveFromHash(ids);
            else
                index.RemoveFromHash(page, ids);
            for (auto& [holder, held] : expected)
                if (everyPage || holder == page)
                    for (size_t removed : ids)
                        eraseOne(held, keyOf(removed), removed);
            break;
        }
        }
        ASSERT_EQ(entries.size(), index.GetCount(page)) << "step " << step;
        // The count is checked after each step, but comparing 60 keys on two pages only after
        // every hundredth, to keep the test fast.
        if (step % 100 != 0)
            continue;
        for (size_t checked : {1, 2})
            for (const wxString& each : keys)
                ASSERT_EQ(hasKey(expected[checked], each), index.IsExist(checked, each))
                    << "step " << step << " page " << checked << " key " << each;
    }
}

// Checking and recording were two steps: two workers handling the same offer of one page
// could both find it new and store it twice.
TEST(ExistMessageHash, EightWorkersReserveEachKeyOnce)
{
    constexpr size_t keyCount = 2000;
    constexpr size_t workers = 8;
    std::vector<wxString> keys;
    for (size_t i = 0; i < keyCount; ++i)
        keys.push_back(Key({static_cast<long>(i)}, {i * 0.5}, {"DE"}));
    ExistMessageHash index;
    std::vector<std::atomic<int>> winners(keyCount);
    std::vector<std::thread> threads;
    for (size_t worker = 0; worker < workers; ++worker)
        threads.emplace_back(
            [&, worker]
            {
                std::vector<size_t> order(keyCount);
                for (size_t i = 0; i < keyCount; ++i)
                    order[i] = i;
                // Each worker is seeded with its own number, so the workers meet the keys in
                // different orders but repeat them on the next run.
                std::shuffle(order.begin(), order.end(), std::mt19937(static_cast<unsigned>(worker)));
                for (size_t i : order)
                {
                    if (!index.ReserveKey(11, keys[i]))
                        continue;
                    ++winners[i];
                    // The key must stay taken between reserving and confirming. A gap there would
                    // let a second worker reserve it and raise its winner count to 2.
                    index.ConfirmKey(11, keys[i], i + 1);
                }
            });
    for (std::thread& thread : threads)
        thread.join();
    for (size_t i = 0; i < keyCount; ++i)
        EXPECT_EQ(1, winners[i].load()) << i;
    // Confirming replaces the reservation, so 2000 keys leave 2000 entries, not 4000.
    EXPECT_EQ(keyCount, index.GetCount(11));
}

} // namespace
