/*
 * Exercises search requests and the ordering of favorite folders. Most request tests build a
 * TestSites fixture, make a request on its page, and check what narrowing, cloning or a lookup
 * yields. Narrowed() turns the request's entries into a plain map, so one expectation compares a
 * whole result. Narrowing depends on the values chosen when FillParameterIndexes runs, so a test
 * that changes a choice calls it again. The fixture is declared before the requests, which point
 * into its parameters and values and therefore have to be destroyed first.
 */
#include "SiteBuilder.h"
#include "data/ArraySortedSizeT.h"
#include "data/FavoriteFolder.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>
#include <map>
#include <vector>

using namespace Dravnel::Core;
using Dravnel::Test::SiteBuilder;
using Dravnel::Test::TestSites;

namespace
{

// Lets table rows give id arrays inline; Ids({}) yields an empty array, which several rows rely
// on.
ArraySizeT Ids(std::initializer_list<size_t> ids)
{
    ArraySizeT result;
    for (size_t id : ids)
        result.Add(id);
    return result;
}

/// The request's narrowed entries as site position -> allowed value positions.
std::map<size_t, std::vector<size_t>> Narrowed(const SearchCriteria& criteria)
{
    std::map<size_t, std::vector<size_t>> result;
    const ArrayValueOfParamItems& entries = criteria.GetParameterIndexes();
    for (size_t i = 0; i < entries.GetCount(); ++i)
    {
        const ArraySortedSizeT& positions = *entries[i]->GetValuesIndexes();
        // Keys and values are positions, not ids: parameter 20 (model) has key 1, and its value
        // 203 (X5) shows up as 2.
        result[entries[i]->GetParameterIndex()] = std::vector<size_t>(positions.begin(), positions.end());
    }
    return result;
}

// Compared as a whole string with the captured log text, so the spelling has to match the logged
// message exactly. Only the parameter id varies; 200 is the fixture's page.
const wxString WARNING = "SearchCriteria::FillParameterIndexes. Parameter id = %d exist in depend changes but not "
                         "suporteted this page id = 200";

} // namespace

// An empty selection accepts any ids, even none, while a non-empty selection rejects an empty id
// list. Ids {5, 7} pass against {7}, so an id outside the selection does not fail the check by
// itself.
TEST(SearchCriteria, DependentValueIdsInSelected)
{
    const struct
    {
        ArraySizeT ids, selected;
        bool expected;
    } cases[] = {
        {Ids({}), Ids({}), true},   {Ids({5, 7}), Ids({7}), true}, {Ids({5}), Ids({6, 7}), false},
        {Ids({}), Ids({6}), false}, {Ids({5}), Ids({}), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, SearchCriteria::IsDependentValueIdConsistInSelected(c.ids, c.selected));
}

TEST(SearchCriteria, FillParameterIndexesShowsAndHidesValues)
{
    TestSites sites;
    const struct
    {
        size_t makePosition;
        // An empty map means that no parameter was narrowed, which differs from an entry with no
        // positions left.
        std::map<size_t, std::vector<size_t>> narrowed;
        std::vector<wxString> warnings;
    } cases[] = {
        // AUDI shows A4 and A6.
        {0, {{1, {0, 1}}}, {}},
        // BMW hides A4, A6, FOCUS (and an unknown value, which removes nothing); parameter 40
        // is not on the page and 77 is unknown to the site: one warning per entry.
        {1, {{1, {2}}}, {wxString::Format(WARNING, 40), wxString::Format(WARNING, 77)}},
        // FORD's change has scope 3: its show flag is reversed, FOCUS is hidden.
        {2, {{1, {0, 1, 2}}}, {}},
        // OPEL triggers no change: the page's allowed values apply.
        {3, {}, {}},
    };
    for (const auto& c : cases)
    {
        // Created anew for each row, before the fill, so that a row is compared with its own
        // warnings.
        Dravnel::Test::LogCapture log;
        // The pair overrides only the make at site position 0; model and color keep their first
        // allowed values, A4 and RED.
        std::unique_ptr<SearchCriteria> criteria(SiteBuilder::MakeCriteria(sites.page, 1, "s", {{0, c.makePosition}}));
        criteria->FillParameterIndexes();
        EXPECT_EQ(c.narrowed, Narrowed(*criteria)) << "make position " << c.makePosition;
        EXPECT_EQ(c.warnings, log.Texts(wxLOG_Warning)) << "make position " << c.makePosition;

        // Found text is matched against the values the request still allows.
        SearchCriteriaParameter* model = criteria->FindCriteriaParameterByParameter(sites.model);
        ASSERT_NE(nullptr, model);
        wxString focus = "FOCUS", x5 = "X5";
        // FOCUS is position 3, which is missing from the narrowed lists of AUDI {0, 1}, BMW {2}
        // and FORD {0, 1, 2}. Only OPEL, with no narrowing, leaves it available. X5 is position 2,
        // so only AUDI excludes it.
        const bool focusAllowed = c.makePosition == 3;
        EXPECT_EQ(focusAllowed ? sites.model->GetValues()[3] : nullptr,
                  model->FindParameterValue(focus, criteria.get(), nullptr));
        EXPECT_EQ(c.makePosition == 0 ? nullptr : sites.model->GetValues()[2],
                  model->FindParameterValue(x5, criteria.get(), nullptr));
    }
}

// AUDI narrows the model list and OPEL has no dependent change. The second fill therefore has to
// drop the entry left by the first, not just add to it.
TEST(SearchCriteria, RefillingReplacesTheNarrowedEntries)
{
    TestSites sites;
    std::unique_ptr<SearchCriteria> criteria(SiteBuilder::MakeCriteria(sites.page, 1, "s", {{0, 0}}));
    criteria->FillParameterIndexes();
    criteria->FindCriteriaParameterByParameter(sites.make)->SetValue(sites.make->GetValues()[3]);
    criteria->FillParameterIndexes();
    EXPECT_TRUE(Narrowed(*criteria).empty());
}

// The original and its children are deleted before the copy is examined, so a pointer kept into
// them would be read after its target was freed.
TEST(SearchCriteria, CloneForARunOwnsEverythingItPointsInto)
{
    TestSites sites;
    auto* global = new SearchCriteria(7, "everywhere", SearchCriteria::SEARCH_CRITERIA_GLOBAL, sites.globalPage, 0);
    // The page's list holds the same raw pointer, which is why the request is taken out of it
    // before being deleted below.
    sites.globalPage->GetCriterias().Add(global);
    global->SetWorkflowData(sites.searchWorkflow);
    global->SetEnabled(false);
    global->SetAutoName(false);
    global->SetHasErrors(true);
    global->SetMaxMessagesCount(30);
    global->SetRefreshTimePeriod(4);
    global->GetPriority()->SetPower(3.5);
    for (size_t id : {8, 9})
    {
        SearchCriteria* child = SiteBuilder::MakeCriteria(sites.page, id, "child", {{0, 0}});
        child->SetParentId(7);
        child->SetParent(global);
        child->FindCriteriaParameterByParameter(sites.model)->GetValues().Add(sites.model->GetValues()[1]);
        // Gives the original child a narrowed model entry, so the later check for zero entries in
        // the cloned child shows that narrowing is not carried over.
        child->FillParameterIndexes();
        global->GetChildren().Add(child);
    }

    std::unique_ptr<SearchCriteria> copy(global->Clone());
    // The stored request goes away while the run's copy lives.
    sites.globalPage->GetCriterias().Remove(global);
    delete global;

    EXPECT_EQ(7u, copy->GetId());
    EXPECT_EQ("everywhere", copy->GetName());
    EXPECT_EQ(SearchCriteria::SEARCH_CRITERIA_GLOBAL, copy->GetType());
    EXPECT_EQ(sites.globalPage, copy->GetPage());
    EXPECT_EQ(sites.searchWorkflow, copy->GetWorkflowData());
    EXPECT_FALSE(copy->IsEnabled());
    // The auto-name and error flags were set to the opposite on the original, so these two
    // expectations show they are reset. The enabled flag, message limit, refresh period and
    // priority power are carried over.
    EXPECT_TRUE(copy->IsAutoName());
    EXPECT_FALSE(copy->HasErrors());
    EXPECT_EQ(30u, copy->GetMaxMessagesCount());
    EXPECT_EQ(4, copy->GetRefreshTimePeriod());
    EXPECT_EQ(3.5, copy->GetPriority()->GetPower());
    EXPECT_EQ(Priority::PRIORITY_TYPE_NORMAL, copy->GetPriority()->GetType());
    ASSERT_EQ(2u, copy->GetChildren().GetCount());
    for (const SearchCriteria* child : copy->GetChildren())
    {
        EXPECT_EQ(copy.get(), child->GetParent());
        // The original child had parent id 7. In the copy the link is the parent pointer,
        // redirected to the new parent, and the stored id is 0.
        EXPECT_EQ(0u, child->GetParentId());
        EXPECT_EQ(0u, child->GetParameterIndexes().GetCount());
        // Make, model and color; extra is not on the page and so gets no request parameter.
        ASSERT_EQ(3u, child->GetParameters().GetCount());
        const SearchCriteriaParameter* model = child->FindCriteriaParameterByParameter(sites.model);
        ASSERT_EQ(2u, model->GetValues().GetCount());
        // Compares addresses: the copy refers to the site's own A6 value, so the site has to
        // outlive it.
        EXPECT_EQ(sites.model->GetValues()[1], model->GetValues()[1]);
        EXPECT_TRUE(model->IsNew());
    }
    EXPECT_EQ(8u, copy->GetChildren()[0]->GetId());
    EXPECT_EQ(9u, copy->GetChildren()[1]->GetId());
}

TEST(SearchCriteria, IdsAndParameterLists)
{
    TestSites sites;
    std::unique_ptr<SearchCriteria> criteria(SiteBuilder::MakeCriteria(sites.page, 7, "s"));
    // Has no effect yet: the id stays 7 until SetNewId is called, after which the same call takes
    // hold.
    criteria->SetId(42);
    EXPECT_EQ(7u, criteria->GetId());
    criteria->SetNewId();
    criteria->SetId(42);
    EXPECT_EQ(42u, criteria->GetId());

    SearchCriteriaParameters& parameters = criteria->GetParameters();
    // The pair holds the positions of up to two parameters of the type, with -1 for a missing one.
    // Model is at 1 and has no partner.
    EXPECT_EQ(std::make_pair(1, -1), parameters.Find(Parameter::CMT_MODEL));
    EXPECT_EQ(-1, parameters.Find(Parameter::CMT_PRICE).first);
    // The probe is a separate object for the same site parameter, so a match shows that Find does
    // not compare object addresses.
    SearchCriteriaParameter probe(sites.color, nullptr, nullptr, 0, false);
    EXPECT_EQ(parameters[2], parameters.Find(&probe));
    SearchCriteriaParameter absent(sites.extra, nullptr, nullptr, 0, false);
    EXPECT_EQ(nullptr, parameters.Find(&absent));

    // The bounds of a range come as two adjacent parameters of one model type.
    Parameter* priceFrom = sites.site.AddParameter(50, 5, "price", Parameter::CMT_PRICE, {{501, "1000"}});
    Parameter* priceTo = sites.site.AddParameter(51, 5, "price", Parameter::CMT_PRICE, {{511, "9000"}});
    // The upper bound is added first, yet the lower one is expected at 3 and the upper at 4: Add
    // chooses the place instead of appending.
    parameters.Add(new SearchCriteriaParameter(priceTo, nullptr, nullptr, 4, true));
    parameters.Add(new SearchCriteriaParameter(priceFrom, nullptr, nullptr, 3, true));
    EXPECT_EQ(std::make_pair(3, 4), parameters.Find(Parameter::CMT_PRICE));
    EXPECT_EQ(priceFrom, parameters[3]->GetParameter());

    SearchCriteriaValues& values = criteria->FindCriteriaParameterByParameter(sites.make)->GetValues();
    values.Add(sites.make->GetValues()[2]);
    bool found = true;
    // A missing id also gives index 0, so the flag has to be checked before the index is used. It
    // starts as true to show that the call clears it.
    EXPECT_EQ(0u, values.FindIndexByID(555, found));
    EXPECT_FALSE(found);
    EXPECT_EQ(1u, values.FindIndexByID(103, found));
    EXPECT_TRUE(found);
    // FORD carries the default flag in the fixture, so it is found although AUDI comes first in
    // the list.
    EXPECT_EQ(sites.make->GetValues()[2], values.FindDefaultValue());

    SearchCriteriaValues supported;
    // The request itself holds only RED; the list is filled with both colors the page offers.
    criteria->FindCriteriaParameterByParameter(sites.color)->GetAllSupportedValues(criteria.get(), &supported);
    ASSERT_EQ(2u, supported.GetCount());
    EXPECT_EQ(sites.color->GetValues()[1], supported[1]);
}

namespace
{

// Returns an owning raw pointer; callers put it into a unique_ptr.
FavoriteFolder* Folder(size_t id, FavoriteFolder* parent)
{
    auto* folder = new FavoriteFolder();
    folder->SetId(id);
    folder->SetParent(parent);
    return folder;
}

std::vector<size_t> FolderIds(const ArrayFavoriteFolders& folders)
{
    std::vector<size_t> ids;
    for (const FavoriteFolder* folder : folders)
        ids.push_back(folder->GetId());
    return ids;
}

} // namespace

TEST(FavoriteFolder, TreeOrder)
{
    std::vector<std::unique_ptr<FavoriteFolder>> owned;
    // The tree: 1 holds 5 and 9, 5 holds 12, and 3 holds 14.
    FavoriteFolder* top = Folder(1, nullptr);
    FavoriteFolder* other = Folder(3, nullptr);
    FavoriteFolder* a = Folder(5, top);
    FavoriteFolder* b = Folder(9, top);
    FavoriteFolder* c = Folder(12, a);
    FavoriteFolder* d = Folder(14, other);
    ArrayFavoriteFolders folders;
    // Children go in before their parents, so the final order has to come from IndexOf and not
    // from the insertion order.
    for (FavoriteFolder* folder : {c, b, d, other, a, top})
    {
        owned.emplace_back(folder);
        folders.Insert(folder, FavoriteFolder::IndexOf(folders, folder, 0));
    }
    // Top folders, then each parent's folders together, parents in id order.
    EXPECT_EQ((std::vector<size_t>{1, 3, 5, 9, 14, 12}), FolderIds(folders));

    ArraySortedSizeT positions(CompareSizeT);
    // The result starts with the folder itself and goes depth first, so 12 follows its parent 5
    // and precedes 9. The positions are sorted separately: 12 is third in the result, but its
    // position 5 comes last.
    EXPECT_EQ((std::vector<size_t>{1, 5, 12, 9}), FolderIds(FavoriteFolder::GetChildren(folders, top, &positions)));
    EXPECT_EQ((std::vector<size_t>{0, 2, 3, 5}), std::vector<size_t>(positions.begin(), positions.end()));
    EXPECT_EQ((std::vector<size_t>{3, 14}), FolderIds(FavoriteFolder::GetChildren(folders, other, nullptr)));
    EXPECT_EQ((std::vector<size_t>{12}), FolderIds(FavoriteFolder::GetChildren(folders, c, nullptr)));

    std::unique_ptr<FavoriteFolder> last(Folder(20, d));
    std::unique_ptr<FavoriteFolder> first(Folder(0, nullptr));
    // Folder 20 has parent 14, which sorts after parent 5 of folder 12, so it belongs at the end.
    // For folder 5, already in the list, IndexOf gives its present position.
    EXPECT_EQ(folders.GetCount(), FavoriteFolder::IndexOf(folders, last.get(), 0));
    EXPECT_EQ(0u, FavoriteFolder::IndexOf(folders, first.get(), 0));
    EXPECT_EQ(2u, FavoriteFolder::IndexOf(folders, a, 0));
}
