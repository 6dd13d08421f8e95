/*
 * Checks a sorted list of favourite offer ids that keeps one entry per folder link, so an id may
 * appear several times and stays a favourite until its last entry is removed. The last test covers
 * the shared instance, which must be freed before another one can be set.
 */
#include "data/FavoriteHash.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

using namespace Dravnel::Core;

namespace
{

std::vector<size_t> Ids(FavoriteHash& hash) { return {hash.GetHash().begin(), hash.GetHash().end()}; }

// Adding 9, 5, 7, 5 gives 5, 5, 7, 9. Merging the two fives would lose the second folder's link on
// the first removal.
TEST(FavoriteHash, OneEntryPerFolderLink)
{
    FavoriteHash hash;
    EXPECT_FALSE(hash.IsFavotite(5));
    for (uint64_t id : {9, 5, 7, 5})
        hash.AddToHash(id);
    EXPECT_EQ((std::vector<size_t>{5, 5, 7, 9}), Ids(hash));

    hash.RemoveFromHash(5);
    EXPECT_TRUE(hash.IsFavotite(5)) << "still linked to the second folder";
    hash.RemoveFromHash(5);
    EXPECT_FALSE(hash.IsFavotite(5));
    hash.RemoveFromHash(5);
    EXPECT_EQ((std::vector<size_t>{7, 9}), Ids(hash)) << "removing a missing id changes nothing";
    EXPECT_TRUE(hash.IsFavotite(7));
    EXPECT_TRUE(hash.IsFavotite(9));
    EXPECT_FALSE(hash.IsFavotite(8));
}

TEST(FavoriteHash, FullWidthIds)
{
    FavoriteHash hash;
    const uint64_t high = UINT64_MAX;
    // This is 2^63 + 1. A signed comparison would sort it before 1, and a narrower id would cut
    // it.
    const uint64_t middle = (uint64_t(1) << 63) + 1;
    for (uint64_t id : {high, uint64_t(1), middle})
        hash.AddToHash(id);
    EXPECT_EQ((std::vector<size_t>{1, middle, high}), Ids(hash));
    EXPECT_TRUE(hash.IsFavotite(high));
    EXPECT_TRUE(hash.IsFavotite(middle));
    EXPECT_FALSE(hash.IsFavotite(middle - 1));
}

TEST(FavoriteHash, FilledFromOutside)
{
    FavoriteHash hash;
    hash.GetHash().Add(4);
    hash.GetHash().Add(2);
    EXPECT_TRUE(hash.IsFavotite(2));
    EXPECT_TRUE(hash.IsFavotite(4));
}

TEST(FavoriteHash, SingleInstance)
{
    FavoriteHash* first = FavoriteHash::GetInstance();
    EXPECT_EQ(first, FavoriteHash::GetInstance());
    first->AddToHash(3);
    FavoriteHash other;
    // A refused object stays with the caller, here on the stack. An accepted one is handed over,
    // so the test does not delete it.
    EXPECT_FALSE(FavoriteHash::SetInstance(&other)) << "there is one already";
    EXPECT_EQ(first, FavoriteHash::GetInstance());
    FavoriteHash::Free();

    auto* given = new FavoriteHash();
    EXPECT_TRUE(FavoriteHash::SetInstance(given));
    EXPECT_EQ(given, FavoriteHash::GetInstance());
    EXPECT_FALSE(given->IsFavotite(3));
    FavoriteHash::Free();
    EXPECT_NE(nullptr, FavoriteHash::GetInstance());
    EXPECT_FALSE(FavoriteHash::GetInstance()->IsFavotite(3));
    FavoriteHash::Free();
}

} // namespace
