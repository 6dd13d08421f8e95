/*
 * Saves, loads, repairs, compares, updates and deletes search requests against a real database,
 * and checks the outcome both in the objects and in the raw rows. The helpers build requests from
 * the positions of a small made-up site; the tests pass them to the provider and then read
 * SearchCriteria and SearchCriteriaParameters by SQL, so a mistake in saving cannot be hidden by
 * the same mistake in loading. Several tests change the rows, the site or the triggers between a
 * save and the next load or update, so the order of their steps is part of what they test.
 * Requests point into the shared site data, which has to outlive them.
 */
#include "StorageFixture.h"
#include "data/SiteBuilder.h"
#include "support/LogCapture.h"

#include <memory>
#include <vector>

using namespace Dravnel::Core;
using Dravnel::Test::SiteBuilder;
using Dravnel::Test::TestSites;

namespace
{

using Rows = std::vector<std::vector<wxString>>;

class CriteriaStorageTest : public Dravnel::Test::StorageFixture
{
protected:
    /// A stored plain request on the classifieds page with the value positions of make,
    /// model and color.
    SearchCriteria* Store(const wxString& name, size_t make, size_t model, size_t color)
    {
        // Each pair is a parameter position and a value position, not ids. Positions count from 0
        // while the stored ids start at 1, so {0, 1} is parameter 10 with value 102.
        SearchCriteria* criteria =
            SiteBuilder::MakeCriteria(m_sites.page, 0, name, {{0, make}, {1, model}, {2, color}});
        // The fixture takes ownership before the insert, so a request whose insert fails is freed
        // as well. The returned pointer stays valid until the test ends.
        m_owned.emplace_back(criteria);
        EXPECT_TRUE(m_provider.InsertCriteria(criteria));
        return criteria;
    }

    /// A global request on the global page with one child per make position.
    std::unique_ptr<SearchCriteria> MakeGroup(const wxString& name, std::vector<size_t> makes)
    {
        auto group =
            std::make_unique<SearchCriteria>(0, name, SearchCriteria::SEARCH_CRITERIA_GLOBAL, m_sites.globalPage, 0);
        // Only the make is given. The parameters left out take their value at position 0, so a
        // child made with {0, 1} is stored as 102, 201 and 301.
        for (size_t make : makes)
            group->GetChildren().Add(SiteBuilder::MakeCriteria(m_sites.page, 0, "child", {{0, make}}));
        return group;
    }

    /// The stored values of a request: paramID, valueID, textValue, ordered by paramID.
    Rows Values(size_t id)
    {
        return Query(wxString::Format("SELECT paramID, valueID, textValue FROM SearchCriteriaParameters WHERE "
                                      "criteriaID=%zu ORDER BY paramID, valueID",
                                      id));
    }

    /// Loads the page's top-level requests afresh.
    SearchCriteria* LoadOne()
    {
        // Emptying the list first leaves only what this load reads. Callers need exactly one
        // stored top-level request on the page, since the first entry is the one taken.
        m_sites.page->GetCriterias().Clear();
        m_provider.LoadCriterias(m_sites.page);
        EXPECT_EQ(m_sites.page->GetCriterias().GetCount(), 1u);
        m_owned.emplace_back(m_sites.page->GetCriterias()[0]);
        // The request now belongs to m_owned. Clearing drops the page's pointer but leaves the
        // object alive, which is why it can still be returned below.
        m_sites.page->GetCriterias().Clear();
        return m_owned.back().get();
    }

    // Declared before m_owned and so destroyed after it: the requests go while the page,
    // parameters and values they point to still exist.
    TestSites m_sites;
    std::vector<std::unique_ptr<SearchCriteria>> m_owned;
};

TEST_F(CriteriaStorageTest, GlobalRequestWithTwoChildrenStoresThreeRowsAndLoadsBack)
{
    auto group = MakeGroup("Alle 'Autos' 100%", {0, 1});
    ASSERT_TRUE(m_provider.InsertCriteria(group.get()));
    const size_t id = group->GetId();
    ASSERT_NE(id, 0u);
    // The group comes first because the children's parentId is its new id, which exists only once
    // its own row is in. A top-level request has parentId 0.
    EXPECT_EQ(Query("SELECT parentId, pageID, name, type FROM SearchCriteria ORDER BY criteriaId"),
              (Rows{{"0", "100", "Alle 'Autos' 100%", "0"},
                    {wxString::Format("%zu", id), "200", "child", "1"},
                    {wxString::Format("%zu", id), "200", "child", "1"}}));
    EXPECT_EQ(Values(group->GetChildren()[0]->GetId()),
              (Rows{{"10", "101", ""}, {"20", "201", ""}, {"30", "301", ""}}));
    EXPECT_EQ(Values(group->GetChildren()[1]->GetId())[0], (std::vector<wxString>{"10", "102", ""}));

    m_provider.LoadCriterias(m_sites.globalPage);
    ASSERT_EQ(m_sites.globalPage->GetCriterias().GetCount(), 1u);
    const SearchCriteria* loaded = m_sites.globalPage->GetCriterias()[0];
    EXPECT_EQ(loaded->GetName(), "Alle 'Autos' 100%");
    EXPECT_EQ(loaded->GetType(), SearchCriteria::SEARCH_CRITERIA_GLOBAL);

    // Child requests are not part of the page's top-level list; they are loaded into a list of the
    // caller's, who owns the objects. Hence the unique_ptr around each one in the loop.
    SearchCriterias children;
    m_provider.LoadChildCriterias(m_sites.page, children);
    ASSERT_EQ(children.GetCount(), 2u);
    for (size_t i = 0; i < 2; ++i)
    {
        std::unique_ptr<SearchCriteria> child(children[i]);
        EXPECT_EQ(child->GetParentId(), id);
        EXPECT_EQ(child->GetWorkflowData(), m_sites.searchWorkflow);
        ASSERT_EQ(child->GetParameters().GetCount(), 3u);
        // The children come back in the order they were saved: make position 0 is value 101,
        // position 1 is 102.
        EXPECT_EQ(child->GetParameters()[0]->GetValue()->GetId(), i == 0 ? 101u : 102u);
    }

    // One delete on the group also has to remove both children and the values of each. The counts
    // cover the whole tables, so a single orphaned row would show.
    ASSERT_TRUE(m_provider.DeleteCriteria(group.get()));
    EXPECT_EQ(Value("SELECT count(*) FROM SearchCriteria"), "0");
    EXPECT_EQ(Value("SELECT count(*) FROM SearchCriteriaParameters"), "0");
}

TEST_F(CriteriaStorageTest, LoadingRepairsRowsAgainstTheChangedSite)
{
    const size_t id = Store("used", 1, 2, 0)->GetId(); // BMW, X5, RED
    // Taken before the load, as the lower bound for the date that the load gives to the row it
    // adds.
    const wxString before = wxString::Format("%lld", static_cast<long long>(wxDateTime::Now().GetTicks()));
    // Since the save the site dropped a parameter from the page and forgot another, no
    // longer knows the stored make, disallows RED on the page and gained the model.
    Exec(wxString::Format("INSERT INTO SearchCriteriaParameters VALUES(40, 401, 4, 'YES', 1000, %zu);"
                          "INSERT INTO SearchCriteriaParameters VALUES(99, 1, 9, '', 1000, %zu);"
                          "UPDATE SearchCriteriaParameters SET valueID=999 WHERE paramID=10;"
                          "DELETE FROM SearchCriteriaParameters WHERE paramID=20;",
                          id, id));
    // Parameter position 2, value position 0: the color RED, id 301, which the request has stored.
    // The value itself stays known to the site; only the page no longer allows it.
    m_sites.page->GetParameterIndexes().Remove(2, 0);
    // Marks model 204, FOCUS, as the any-value. Without it the gained model parameter would have
    // no value that this test could predict.
    m_sites.model->GetValues()[3]->SetAnyValue(true);

    SearchCriteria* loaded = LoadOne();
    // Four rows are stored at this point, for 10, 30, 40 and 99. The load drops 40 and 99 and adds
    // the missing 20, which leaves make, model and color.
    ASSERT_EQ(loaded->GetParameters().GetCount(), 3u);
    EXPECT_EQ(loaded->GetParameters()[0]->GetValue()->GetText(), "FORD") << "the default replaces an unknown value";
    EXPECT_EQ(loaded->GetParameters()[1]->GetValue()->GetText(), "FOCUS") << "a gained parameter takes the any-value";
    EXPECT_EQ(loaded->GetParameters()[2]->GetValue(), nullptr) << "no default: no value";
    // The make (0) was replaced and the model (1) was filled in, so both count as updated. The
    // color (2) lost its value without getting another and is not listed. The gained model is
    // listed a second time below, among the new parameters.
    EXPECT_EQ(std::vector<size_t>(loaded->GetUpdatedValueIndexes().begin(), loaded->GetUpdatedValueIndexes().end()),
              (std::vector<size_t>{0, 1}));
    EXPECT_EQ(std::vector<size_t>(loaded->GetNewParameterIndexes().begin(), loaded->GetNewParameterIndexes().end()),
              (std::vector<size_t>{1}));

    // The load writes its repairs back by itself; nothing is saved in between. A parameter without
    // a value is kept as a row with valueID 0 and empty text, so it is not taken for a new
    // parameter next time.
    EXPECT_EQ(Values(id), (Rows{{"10", "103", "FORD"}, {"20", "204", "FOCUS"}, {"30", "0", ""}}));
    // This compares two strings. Text order equals number order here because both are second
    // counts with the same number of digits.
    EXPECT_GE(Value("SELECT dateInsert FROM SearchCriteriaParameters WHERE paramID=20"), before);

    // Repaired rows load as they are, without further changes.
    const Rows stored = Query("SELECT * FROM SearchCriteriaParameters ORDER BY paramID");
    // The second load meets the color row with valueID 0 and must accept it as it is. If it
    // counted as damage, every load would report changes again.
    SearchCriteria* again = LoadOne();
    EXPECT_TRUE(again->GetUpdatedValueIndexes().IsEmpty());
    EXPECT_TRUE(again->GetNewParameterIndexes().IsEmpty());
    EXPECT_EQ(Query("SELECT * FROM SearchCriteriaParameters ORDER BY paramID"), stored);
}

TEST_F(CriteriaStorageTest, ExistingRequestIsFoundByItsValuesAndNamed)
{
    // Quotes, a percent sign and a non-ASCII letter in the name would show a mistake in SQL
    // quoting, in formatting or in the text encoding.
    Store("Joe's 100% \"Wagen\" ü", 1, 2, 0);
    SearchCriteria* other = Store("other", 1, 2, 1);

    // Same values as the first request but another name and no stored row: the match goes by the
    // values alone, and the name handed back is that of the stored request.
    std::unique_ptr<SearchCriteria> probe(SiteBuilder::MakeCriteria(m_sites.page, 0, "new", {{0, 1}, {1, 2}, {2, 0}}));
    wxString name;
    EXPECT_TRUE(m_provider.IsExistCriteria(probe.get(), name));
    EXPECT_EQ(name, "Joe's 100% \"Wagen\" ü");

    name.clear();
    // The only row set with these values is the request's own, since the first request differs in
    // the color. The name was cleared before the call, so still being empty shows that nothing was
    // written to it.
    EXPECT_FALSE(m_provider.IsExistCriteria(other, name)) << "a request does not equal itself";
    EXPECT_TRUE(name.empty());
}

TEST_F(CriteriaStorageTest, UpdateKeepsTheFirstSavingDateOfEachRow)
{
    const size_t id = Store("dated", 0, 0, 0)->GetId();
    // Two different dates, so that a date taken from a neighbouring row would be noticed as well
    // as one renewed by the update.
    Exec("UPDATE SearchCriteriaParameters SET dateInsert=1000 WHERE paramID=10;"
         "UPDATE SearchCriteriaParameters SET dateInsert=2000 WHERE paramID!=10;");
    SearchCriteria* loaded = LoadOne();
    loaded->SetName("l'autre");
    // The color moves from 301 to 302, yet its row must keep 2000: the date belongs to the
    // parameter's row in the request, not to the value chosen.
    loaded->GetParameters()[2]->SetValue(m_sites.color->GetValues()[1]);
    ASSERT_TRUE(m_provider.UpdateCriteria(loaded, true));
    EXPECT_EQ(Query(wxString::Format(
                  "SELECT paramID, valueID, dateInsert FROM SearchCriteriaParameters WHERE criteriaID=%zu ORDER BY "
                  "paramID",
                  id)),
              (Rows{{"10", "101", "1000"}, {"20", "201", "2000"}, {"30", "302", "2000"}}));
    EXPECT_EQ(Value("SELECT name FROM SearchCriteria"), "l'autre");
}

TEST_F(CriteriaStorageTest, FailedInsertOrUpdateLeavesTheStoredRowsAsTheyWere)
{
    // Value 104 is the make at position 3. ABORT undoes only the refused statement and leaves an
    // open transaction standing, so the rows written before it disappear only if the provider
    // rolls the whole save back.
    Exec("CREATE TRIGGER refuse BEFORE INSERT ON SearchCriteriaParameters WHEN NEW.valueID = 104 BEGIN "
         "SELECT RAISE(ABORT, 'refused'); END;");
    Dravnel::Test::LogCapture log;

    auto group = MakeGroup("group", {0, 3}); // the second child's OPEL is refused
    EXPECT_FALSE(m_provider.InsertCriteria(group.get()));
    EXPECT_EQ(Value("SELECT count(*) FROM SearchCriteria"), "0");
    EXPECT_EQ(Value("SELECT count(*) FROM SearchCriteriaParameters"), "0");
    // The group and its first child had been inserted before the refusal. Their ids must return to
    // 0, because an id left in memory would name a row that no longer exists.
    EXPECT_EQ(group->GetId(), 0u);
    EXPECT_EQ(group->GetChildren()[0]->GetId(), 0u);

    // Stored with one child; the update that adds the refused child fails as a whole.
    auto stored = MakeGroup("group", {0});
    ASSERT_TRUE(m_provider.InsertCriteria(stored.get()));
    const Rows before = Query("SELECT * FROM SearchCriteriaParameters");
    stored->SetName("renamed");
    // A change to the child that is already stored, so the comparison below also shows that an
    // update of existing values is undone, not just the insert of the new child.
    stored->GetChildren()[0]->GetParameters()[2]->SetValue(m_sites.color->GetValues()[1]);
    stored->GetChildren().Add(SiteBuilder::MakeCriteria(m_sites.page, 0, "refused", {{0, 3}}));
    EXPECT_FALSE(m_provider.UpdateCriteria(stored.get(), true));
    EXPECT_EQ(Query("SELECT * FROM SearchCriteriaParameters"), before);
    EXPECT_EQ(Query("SELECT name FROM SearchCriteria ORDER BY criteriaId"), (Rows{{"group"}, {"child"}}));
    EXPECT_EQ(stored->GetChildren()[1]->GetId(), 0u);

    // The second round moves the failure to the other kind of statement: inserting the child is
    // now allowed, and writing the group's new name is refused.
    Exec("DROP TRIGGER refuse;");
    Exec("CREATE TRIGGER refuse BEFORE UPDATE ON SearchCriteria WHEN NEW.name = 'renamed' BEGIN "
         "SELECT RAISE(ABORT, 'refused'); END;");
    EXPECT_FALSE(m_provider.UpdateCriteria(stored.get(), true)) << "the new child is stored, the update refused";
    EXPECT_EQ(Query("SELECT * FROM SearchCriteriaParameters"), before);
    EXPECT_EQ(Value("SELECT count(*) FROM SearchCriteria"), "2");
    // The child's insert had succeeded this time, so its id must be taken back although nothing
    // was wrong with the child itself.
    EXPECT_EQ(stored->GetChildren()[1]->GetId(), 0u);
}

TEST_F(CriteriaStorageTest, RequestFailingItsRuleLoadsDisabledAndFlagged)
{
    // A free-text zip code that must be digits, on the page with the other parameters.
    auto* rule = new ValidateExpression();
    rule->SetCondition(ValidateExpression::CONDITION_INSIDE);
    rule->SetText("^[0-9]+$");
    rule->SetLower(new ClassValue(wxString("0")));
    auto* ui = new ParameterUI(ParameterUI::UI_TEXT, ParameterUI::MAP_NONE, ParameterUI::AREA_NONE,
                               ParameterUI::COMPARE_NONE, "zip", rule, new DependentChanges());
    auto* zip = new Parameter(Parameter::SEND_PARAMETER, 5, "zip", nullptr, Parameter::RANGE_SIGN_NONE, ui, nullptr);
    zip->SetId(50);
    zip->GetValues().Add(new ParameterValue(501, 0, 0.0, 0, nullptr, "", "", new ClassValue(wxString()), false, false));
    zip->GetValuesIndexs().Add(501, 0);
    WebSite* site = m_sites.site.Site();
    // The index maps id 50 to the position the parameter is about to get, so it has to be filled
    // before the parameter is added. Afterwards the count would be one too high.
    site->GetParametersIndexs().Add(50, site->GetParameters().GetCount());
    site->GetParameters().Add(zip);
    m_sites.site.AllowAll(m_sites.page, 4);

    // The first text fits the rule. The second fails it and also carries a quote and a percent
    // sign, so it checks the exact storage of typed text at the same time.
    for (const wxString text : {"80331", "80'3%1"})
    {
        std::unique_ptr<SearchCriteria> criteria(SiteBuilder::MakeCriteria(m_sites.page, 0, text));
        // Assigning through the wxVariant base sets the typed text. An assignment to the parameter
        // itself could pick another overload.
        static_cast<wxVariant&>(*criteria->GetParameters()[3]) = text;
        ASSERT_TRUE(m_provider.InsertCriteria(criteria.get()));
    }
    // Both inserts succeeded, the bad text included: the rule does not block saving. It shows on
    // loading, where the failing request is kept but switched off and flagged.
    m_provider.LoadCriterias(m_sites.page);
    const SearchCriterias& loaded = m_sites.page->GetCriterias();
    ASSERT_EQ(loaded.GetCount(), 2u);
    EXPECT_EQ(loaded[0]->GetParameters()[3]->GetString(), "80331");
    EXPECT_TRUE(loaded[0]->IsEnabled());
    EXPECT_FALSE(loaded[0]->HasErrors());
    EXPECT_EQ(loaded[1]->GetParameters()[3]->GetString(), "80'3%1") << "the typed text comes back exactly";
    EXPECT_FALSE(loaded[1]->IsEnabled());
    EXPECT_TRUE(loaded[1]->HasErrors());
}

TEST_F(CriteriaStorageTest, TypedPriceBesideItsNumericAnyValueComesBackAndKeepsTheRequestEnabled)
{
    // A price field as sites define it: free text that must be digits, whose only value is the
    // "any" value holding the number 0. The request keeps that value and the typed text.
    auto* rule = new ValidateExpression();
    rule->SetCondition(ValidateExpression::CONDITION_INSIDE);
    rule->SetText("^[0-9]+$");
    // The any-value's number 0 lies below this lower bound, while the typed 1000 lies within 1 to
    // 1000000. Checking the number instead of the text would disable the request.
    rule->SetLower(new ClassValue(1L));
    rule->SetUpper(new ClassValue(1000000L));
    auto* ui = new ParameterUI(ParameterUI::UI_TEXT, ParameterUI::MAP_NONE, ParameterUI::AREA_NONE,
                               ParameterUI::COMPARE_NONE, "Price", rule, new DependentChanges());
    auto* price =
        new Parameter(Parameter::SEND_PARAMETER, 5, "price_from", nullptr, Parameter::RANGE_SIGN_NONE, ui, nullptr);
    price->SetId(50);
    price->GetValues().Add(new ParameterValue(501, 0, 0.0, 0, nullptr, "any", "", new ClassValue(0L), false, true));
    price->GetValuesIndexs().Add(501, 0);
    WebSite* site = m_sites.site.Site();
    site->GetParametersIndexs().Add(50, site->GetParameters().GetCount());
    site->GetParameters().Add(price);
    m_sites.site.AllowAll(m_sites.page, 4);

    std::unique_ptr<SearchCriteria> criteria(SiteBuilder::MakeCriteria(m_sites.page, 0, "BMW 320, Diesel"));
    static_cast<wxVariant&>(*criteria->GetParameters()[3]) = wxString("1000");
    ASSERT_TRUE(m_provider.InsertCriteria(criteria.get()));

    const SearchCriteria* loaded = LoadOne();
    EXPECT_EQ(loaded->GetParameters()[3]->GetString(), "1000");
    // A comparison of pointers: the loaded parameter refers to the site's own value object, not to
    // an equal copy.
    EXPECT_EQ(loaded->GetParameters()[3]->GetValue(), price->GetValues()[0]);
    EXPECT_TRUE(loaded->IsEnabled()) << "a restart must not switch off a request the user saved";
    EXPECT_FALSE(loaded->HasErrors());
}

} // namespace

namespace
{

TEST_F(CriteriaStorageTest, ChildrenTakenOffAreDeletedWithTheUpdateOrNotAtAll)
{
    auto group = MakeGroup("group", {0, 1, 2});
    ASSERT_TRUE(m_provider.InsertCriteria(group.get()));
    // Ownership moves here before the pointer leaves the group's list. The object must stay alive
    // through both updates, because takenOff holds only a bare pointer to it.
    std::unique_ptr<SearchCriteria> removed(group->GetChildren()[1]);
    group->GetChildren().RemoveAt(1);
    SearchCriterias takenOff;
    takenOff.Add(removed.get());
    const Rows before = Query("SELECT * FROM SearchCriteriaParameters");

    // Refuses every update of a request row, so the removal of the child cannot stand on its own:
    // four rows, the group and three children, must remain.
    Exec("CREATE TRIGGER refuse BEFORE UPDATE ON SearchCriteria BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    Dravnel::Test::LogCapture log;
    EXPECT_FALSE(m_provider.UpdateCriteria(group.get(), true, &takenOff));
    EXPECT_EQ(Query("SELECT * FROM SearchCriteriaParameters"), before);
    EXPECT_EQ(Value("SELECT count(*) FROM SearchCriteria"), "4");
    EXPECT_TRUE(m_provider.GetExceptionInfo().Contains("refused"));

    Exec("DROP TRIGGER refuse;");
    // The same list is passed again, so the failed call must have left both the group and the
    // removed child fit for another try.
    ASSERT_TRUE(m_provider.UpdateCriteria(group.get(), true, &takenOff));
    EXPECT_EQ(Value("SELECT count(*) FROM SearchCriteria"), "3");
    EXPECT_EQ(Value(wxString::Format("SELECT count(*) FROM SearchCriteria WHERE criteriaId=%zu", removed->GetId())),
              "0");
    EXPECT_EQ(Values(removed->GetId()), Rows{});
    // Position 1 now holds the former third child, which moved up when the second was taken off.
    EXPECT_EQ(Values(group->GetChildren()[1]->GetId()).size(), 3u) << "the other children stay";
}

} // namespace
