/*
 * Checks which dependent change applies to a page for a set of chosen values, and how scope and
 * show flag combine. Items are filed under a page number and tried in order, so a lookup goes from
 * the page to its items and then to the first one triggered.
 */
#include "data/DependentChanges.h"

#include <gtest/gtest.h>

using namespace Dravnel::Core;

namespace
{

// Gives both the parameters and the values part the same show flag. An empty trigger list makes an
// item that applies to every choice.
DependentChangesItem* MakeItem(std::initializer_list<size_t> trigger, bool show)
{
    auto* hook = new HookValues();
    for (size_t id : trigger)
        hook->GetValuesIds().Add(id);
    auto* values = new DependentChangesValues(DependentChangesValues::SCOPE_LISTED, show);
    auto* entry = new ParameterId(30);
    entry->GetValuesIds().Add(301);
    values->GetValuesIds().Add(entry);
    return new DependentChangesItem(hook, new DependentChangesParameters(DependentChangesParameters::SCOPE_ALL, show),
                                    values);
}

} // namespace

TEST(DependentChanges, FirstTriggeredItemOfThePageApplies)
{
    DependentChanges changes;
    auto* items = new DependentChangesItems();
    DependentChangesItem* forAudi = MakeItem({11}, true);
    DependentChangesItem* forAny = MakeItem({}, false);
    DependentChangesItem* forAudiToo = MakeItem({11, 12}, false);
    items->Add(forAudi);
    items->Add(forAny);
    items->Add(forAudiToo);
    changes.SetItems(5, items);

    EXPECT_EQ(nullptr, changes.GetItems(6));
    EXPECT_EQ(1u, changes.GetPageCount()); // a lookup adds no entry
    ASSERT_EQ(items, changes.GetItems(5));

    // One matching id is enough, as {99, 11} shows. For {12} the result is forAny, although
    // forAudiToo lists 12, because forAny comes earlier and matches everything.
    const struct
    {
        std::vector<size_t> chosen;
        DependentChangesItem* expected;
    } cases[] = {{{11}, forAudi}, {{12}, forAny}, {{}, forAny}, {{99, 11}, forAudi}};
    for (const auto& c : cases)
    {
        ArraySizeT chosen;
        for (size_t id : c.chosen)
            chosen.Add(id);
        EXPECT_EQ(c.expected, items->FindTriggered(chosen));
    }
}

TEST(DependentChanges, ReversedScopeInvertsTheShowFlag)
{
    // The reversed scope flips the flag: true becomes false and false becomes true.
    EXPECT_TRUE(DependentChangesParameters(DependentChangesParameters::SCOPE_LISTED, true).IsEffectiveShow());
    EXPECT_FALSE(DependentChangesParameters(DependentChangesParameters::SCOPE_LISTED_REVERSED, true).IsEffectiveShow());
    EXPECT_TRUE(DependentChangesValues(DependentChangesValues::SCOPE_LISTED_REVERSED, false).IsEffectiveShow());
    DependentChangesValues all(DependentChangesValues::SCOPE_ALL, false);
    EXPECT_TRUE(all.GetValuesIds().IsEmpty());
}
