/*
 * Checks the comma-separated id lists that the query builder makes for SQL IN clauses. The ids
 * come from a plain id array, passed by reference or by pointer, or from an array of folders.
 */
#include "database/SqlQueryBuilder.h"

#include "data/ArrayFavoriteFolders.h"
#include "data/ArraySizeT.h"
#include "data/FavoriteFolder.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace Dravnel::Core
{
namespace
{

TEST(SqlQueryBuilderIdList, JoinsIdsWithoutBlanksFromTheirLow32Bits)
{
    const SqlQueryBuilder builder;
    const struct
    {
        // With a 64-bit size_t, (1 << 32) + 7 is 4294967303; its low 32 bits are 7, hence the
        // expected "7".
        std::vector<size_t> ids;
        const char* expected;
    } cases[] = {
        {{3, 17, 250}, "3,17,250"},
        {{42}, "42"},
        {{}, ""},
        {{(size_t{1} << 32) + 7}, "7"},
    };
    for (const auto& c : cases)
    {
        ArraySizeT ids;
        for (size_t id : c.ids)
            ids.Add(id);
        EXPECT_EQ(builder.GenarateINListIds(ids), c.expected);
        EXPECT_EQ(builder.GenarateINListIds(&ids), c.expected);
    }
    // The cast selects the pointer overload; a null array gives the same empty text as an empty
    // one.
    EXPECT_EQ(builder.GenarateINListIds(static_cast<const ArraySizeT*>(nullptr)), "");
}

TEST(SqlQueryBuilderIdList, UsesTheFoldersIds)
{
    std::vector<std::unique_ptr<FavoriteFolder>> owned;
    ArrayFavoriteFolders folders;
    for (size_t id : {1, 9})
    {
        owned.push_back(std::make_unique<FavoriteFolder>());
        owned.back()->SetId(id);
        folders.Add(owned.back().get());
    }
    EXPECT_EQ(SqlQueryBuilder().GenarateINListIds(folders), "1,9");
}

} // namespace
} // namespace Dravnel::Core
