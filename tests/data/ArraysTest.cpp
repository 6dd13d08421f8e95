/*
 * Checks arrays of numbers, two kept in order by a comparison function and one in the order of
 * adding. Equal values may repeat, Remove takes out one of them, and removing a value that is
 * absent changes nothing.
 */
#include "data/ArraySizeT.h"
#include "data/ArraySortedInt.h"
#include "data/ArraySortedSizeT.h"

#include <gtest/gtest.h>

using namespace Dravnel::Core;

TEST(ArraySortedSizeT, KeepsOrderAndDuplicatesForFarApartIds)
{
    // Ids more than 2^31 apart must still sort as numbers.
    const size_t big = size_t(1) << 40;
    // If a difference were narrowed to 32 bits, 2^40 and 0 would compare equal, as the low half of
    // 2^40 is zero.
    ArraySortedSizeT ids(CompareIds);
    for (size_t id : {big + 3, size_t(5), big, size_t(5), size_t(0), size_t(0x80000001)})
        ids.Add(id);
    const std::vector<size_t> expected{0, 5, 5, 0x80000001, big, big + 3};
    EXPECT_EQ(expected, std::vector<size_t>(ids.begin(), ids.end()));
    EXPECT_EQ(4, ids.Index(big));
    EXPECT_EQ(-1, ids.Index(7));

    ids.Remove(5);
    ids.Remove(7);
    EXPECT_EQ(5u, ids.GetCount());
    EXPECT_EQ(1, ids.Index(5));
}

TEST(ArraySortedSizeT, AddReturnsTheInsertPositionWhetherAppendedOrSearched)
{
    // Values in order are appended, an equal last value goes before its equal, an earlier
    // one is searched for; a descending comparison turns "in order" around.
    struct Case
    {
        ArraySortedSizeT::CompareFunction compare;
        std::vector<size_t> values;
        std::vector<size_t> positions;
        std::vector<size_t> expected;
    };
    // With the arguments swapped, 9, 7, 8, 1 go in at 0, 1, 1, 3: 8 is placed before 7, and 1 is
    // appended.
    const auto descending = [](size_t a, size_t b) { return CompareSizeT(b, a); };
    const Case cases[] = {
        {CompareIds, {1, 2, 3, 3, 0}, {0, 1, 2, 2, 0}, {0, 1, 2, 3, 3}},
        {CompareSizeT, {7, 9, 8}, {0, 1, 1}, {7, 8, 9}},
        {descending, {9, 7, 8, 1}, {0, 1, 1, 3}, {9, 8, 7, 1}},
    };
    for (const Case& test : cases)
    {
        ArraySortedSizeT items(test.compare);
        std::vector<size_t> positions;
        for (size_t value : test.values)
            positions.push_back(items.Add(value));
        EXPECT_EQ(test.positions, positions);
        EXPECT_EQ(test.expected, std::vector<size_t>(items.begin(), items.end()));
    }
}

TEST(ArraySizeT, RemoveIgnoresMissingValues)
{
    ArraySizeT ids;
    // The second argument is a count: the array becomes 4, 4, 4, 9, and after one Remove(4) it is
    // 4, 4, 9, with 9 at index 2.
    ids.Add(4, 3);
    ids.Add(9);
    ids.Remove(4);
    ids.Remove(100);
    EXPECT_EQ(3u, ids.GetCount());
    EXPECT_EQ(2, ids.Index(9));
    // An index past the end is ignored as well.
    ids.RemoveAt(10);
    EXPECT_EQ(3u, ids.GetCount());
}

TEST(ArraySortedInt, KeepsTheComparatorsOrder)
{
    // Positive when b is larger, so the larger value comes first; the subtraction needs values
    // whose difference fits an int.
    ArraySortedInt descending([](int a, int b) { return b - a; });
    for (int value : {3, 10, -2, 10, 7})
        descending.Add(value);
    const std::vector<int> expected{10, 10, 7, 3, -2};
    EXPECT_EQ(expected, std::vector<int>(descending.begin(), descending.end()));
    EXPECT_EQ(2, descending.Index(7));
    EXPECT_EQ(-1, descending.Index(5));
    descending.Remove(10);
    descending.Remove(5);
    EXPECT_EQ(4u, descending.GetCount());
    EXPECT_EQ(0, descending.Index(10));
}
