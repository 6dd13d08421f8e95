#include "data/ExistMessageHash.h"

#include "SiteBuilder.h"
#include "data/CatalogItem.h"
#include "data/ShortIndexStruct.h"

#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <thread>
#include <vector>

namespace
{

using namespace Dravnel::Core;
using Dravnel::Test::SiteBuilder;
using Dravnel::Test::TestSites;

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
        std::string utf8 = "left over";
        ExistMessageHash::BuildKeyText(values, utf8);
        EXPECT_EQ(test.expected, utf8) << test.name;
    }
}

// Joining without escaping or list ends made these pairs one key, so an offer could be
// dropped as a duplicate of a different one.
TEST(ExistMessageHashKey, DifferentValuesNeverShareAKey)
{
    EXPECT_NE(Key({}, {}, {"a|b", "c"}), Key({}, {}, {"a", "b|c"}));
    EXPECT_NE(Key({1, 2}, {3}, {}), Key({1}, {2, 3}, {}));
    EXPECT_NE(Key({}, {2.5}, {}), Key({}, {}, {"2.5"}));
    EXPECT_NE(Key({}, {}, {"a\\", "b"}), Key({}, {}, {"a\\|b"}));
    EXPECT_NE(Key({4294967297L}, {}, {}), Key({1}, {}, {}));
}

TEST(ExistMessageHashKey, KeyConvertedOnceChecksLikeItsText)
{
    ExistMessageHash index;
    const wxString stored = Key({12}, {}, {"M\xC3\xBCnchen"});
    index.AddToHash(7, stored, 70);
    index.AddKeyNoCriticalSection(7, ExistMessageHash::ToKey(Key({13}, {}, {})), 71);
    for (const wxString& key : {stored, Key({13}, {}, {}), Key({12}, {}, {"Munchen"}), Key({}, {}, {})})
    {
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
        auto item = std::make_unique<CatalogItem>();
        auto* row = new ShortIndexStruct();
        row->indxMARK = mark;
        row->indxMODEL = 345;
        row->indxPRICE = 12500.5;
        row->indxCOUNTRY = "DE";
        row->indxChecks = CatalogItem::GetOptionMask(Parameter::CMT_GPS) | 1;
        item->SetShortIndex(row);
        for (const Parameter* parameter : {price, sites.make, sites.model, sites.color, country, gps})
            item->GetIndexs()->Add(new SearchCriteriaParameter(
                parameter, parameter == sites.color ? sites.color->GetValues()[1] : nullptr, nullptr, 0, true));
        auto* entry = new SearchCriteriaParameter(doors, nullptr, doorsDefault.get(), 0, true);
        *static_cast<wxVariant*>(entry) = 5L;
        item->GetIndexs()->Add(entry);
        return item;
    }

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
    Identify({10, 20, 50, 60});
    const wxString key = index.FillKeyValue(sites.page, MakeOffer().get());
    EXPECT_EQ("12|345|;12500.5|;DE|", key);
    EXPECT_EQ(key, index.FillKeyValue(sites.page, MakeOffer().get()));
}

TEST_F(ExistMessageHashOffer, PageWithoutListUsesEveryEntry)
{
    const wxString gpsBit =
        wxString::Format("%lld", static_cast<long long>(CatalogItem::GetOptionMask(Parameter::CMT_GPS)));
    // Short-row values (the option bit among them) come before the full-index rows.
    EXPECT_EQ("12|345|" + gpsBit + "|302|5|;12500.5|;DE|", index.FillKeyValue(sites.page, MakeOffer().get()));
}

TEST_F(ExistMessageHashOffer, EmptyListMakesEveryOfferADuplicateOfTheFirst)
{
    Identify({});
    EXPECT_EQ(";;", index.FillKeyValue(sites.page, MakeOffer().get()));
    EXPECT_FALSE(index.IsExistInHash(sites.page, MakeOffer().get()));
    index.AddToHash(sites.page->GetId(), index.FillKeyValue(sites.page, MakeOffer().get()), 1);
    EXPECT_TRUE(index.IsExistInHash(sites.page, MakeOffer(99).get()));
}

TEST_F(ExistMessageHashOffer, RemovingOneOfTwoOffersWithOneKeyKeepsTheOther)
{
    Identify({10, 20, 50, 60});
    const size_t page = sites.page->GetId();
    EXPECT_TRUE(index.InNecessaryFillHash(page));
    EXPECT_FALSE(index.IsExistInHash(sites.page, MakeOffer().get()));
    const wxString key = index.FillKeyValue(sites.page, MakeOffer().get());
    index.AddToHash(page, key, 1);
    index.AddToHash(page, key, 2);
    EXPECT_FALSE(index.InNecessaryFillHash(page));
    EXPECT_TRUE(index.IsExistInHash(sites.page, MakeOffer().get()));
    EXPECT_FALSE(index.IsExistInHash(sites.page, MakeOffer(13).get()));

    ArraySizeT ids;
    index.RemoveFromHash(ids);
    ids.Add(1);
    ids.Add(404);
    index.RemoveFromHash(ids);
    EXPECT_EQ(1u, index.GetCount(page));
    EXPECT_TRUE(index.IsExist(page, key));

    ArraySizeT second;
    second.Add(2);
    index.RemoveFromHash(page + 1, second);
    EXPECT_TRUE(index.IsExist(page, key));
    index.RemoveFromHash(page, second);
    EXPECT_FALSE(index.IsExist(page, key));
}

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
    EXPECT_TRUE(index.ReserveKey(3, "a|;;"));
    EXPECT_FALSE(index.ReserveKey(3, "a|;;"));
    EXPECT_TRUE(index.IsExist(3, "a|;;"));
    index.ReleaseKey(3, "a|;;");
    EXPECT_FALSE(index.IsExist(3, "a|;;"));

    EXPECT_TRUE(index.ReserveKey(3, "a|;;"));
    index.ConfirmKey(3, "a|;;", 42);
    EXPECT_EQ(1u, index.GetCount(3));
    ArraySizeT ids;
    ids.Add(42);
    index.RemoveFromHash(ids);
    EXPECT_TRUE(index.ReserveKey(3, "a|;;"));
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
                std::shuffle(order.begin(), order.end(), std::mt19937(static_cast<unsigned>(worker)));
                for (size_t i : order)
                {
                    if (!index.ReserveKey(11, keys[i]))
                        continue;
                    ++winners[i];
                    index.ConfirmKey(11, keys[i], i + 1);
                }
            });
    for (std::thread& thread : threads)
        thread.join();
    for (size_t i = 0; i < keyCount; ++i)
        EXPECT_EQ(1, winners[i].load()) << i;
    EXPECT_EQ(keyCount, index.GetCount(11));
}

} // namespace
