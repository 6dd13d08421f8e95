/*
 * Checks the rules that turn page parameters into filter controls: sorting controls by class name,
 * naming and sizing them, laying out the "others" grid, and deciding which parameters get a layout
 * control or form a range. The first groups call static rules with plain values. The binding tests
 * build a site, a page and search criteria first, because those decisions depend on a parameter's
 * kind, its values on the page and its neighbour. There, positions in the criteria must match the
 * order in which parameters were added.
 */
#include "ui/screens/filterrules/FilterControlRules.h"

#include "data/SearchCriteria.h"
#include "data/SearchCriteriaParameters.h"
#include "data/SiteBuilder.h"

#include <gtest/gtest.h>
#include <memory>

using Dravnel::UI::FilterControlRules;
using namespace Dravnel::Core;

namespace
{

struct ClassCase
{
    const char* className;
    FilterControlRules::ControlClass expected;
};

// Needs no state of its own; the class only carries the parameter type for the cases listed below.
class ControlClassTest : public testing::TestWithParam<ClassCase>
{
};

// Names are matched whole and by case, with or without the "wx" prefix. "CheckComboBox" contains
// "ComboBox" yet counts as other, and so do "combobox" and an empty name.
TEST_P(ControlClassTest, ClassNamesSortControlsForTheTrimming)
{
    EXPECT_EQ(GetParam().expected, FilterControlRules::ClassOf(GetParam().className)) << GetParam().className;
}

INSTANTIATE_TEST_SUITE_P(Names, ControlClassTest,
                         testing::Values(ClassCase{"ComboBox", FilterControlRules::CONTROL_TEXT_LIKE},
                                         ClassCase{"wxComboBox", FilterControlRules::CONTROL_TEXT_LIKE},
                                         ClassCase{"TextCtrl", FilterControlRules::CONTROL_TEXT_LIKE},
                                         ClassCase{"wxTextCtrl", FilterControlRules::CONTROL_TEXT_LIKE},
                                         ClassCase{"CheckBox", FilterControlRules::CONTROL_CHOICE_LIKE},
                                         ClassCase{"wxCheckBox", FilterControlRules::CONTROL_CHOICE_LIKE},
                                         ClassCase{"RadioBox", FilterControlRules::CONTROL_CHOICE_LIKE},
                                         ClassCase{"wxRadioBox", FilterControlRules::CONTROL_CHOICE_LIKE},
                                         ClassCase{"StaticText", FilterControlRules::CONTROL_LABEL},
                                         ClassCase{"wxStaticText", FilterControlRules::CONTROL_LABEL},
                                         // Check lists and check combos are never removed.
                                         ClassCase{"wxCheckListBox", FilterControlRules::CONTROL_OTHER},
                                         ClassCase{"CheckComboBox", FilterControlRules::CONTROL_OTHER},
                                         ClassCase{"wxStaticLine", FilterControlRules::CONTROL_OTHER},
                                         ClassCase{"combobox", FilterControlRules::CONTROL_OTHER},
                                         ClassCase{"", FilterControlRules::CONTROL_OTHER}));

// Two text halves leave 18 for the dash and two combo boxes leave 16: (200 - 18) / 2 = 91 and (200
// - 16) / 2 = 92. Odd widths round down, so 201 still gives 91 for text and 199 gives 91 for a
// combo box.
TEST(FilterControlRules, RangeHalvesLeaveRoomForTheDash)
{
    struct Case
    {
        int width;
        int kind;
        int expected;
    };
    const Case cases[] = {
        {200, ParameterUI::UI_TEXT, 91},     {200, ParameterUI::UI_COMBOBOX, 92}, {201, ParameterUI::UI_TEXT, 91},
        {199, ParameterUI::UI_COMBOBOX, 91}, {180, ParameterUI::UI_TEXT, 81},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, FilterControlRules::RangeHalfWidth(c.width, c.kind)) << c.width << " kind " << c.kind;
}

// The name is "ID_" followed by the number in decimal, without padding.
TEST(FilterControlRules, LayoutNamesCarryTheModelType)
{
    EXPECT_EQ("ID_2", FilterControlRules::ControlName(2));
    EXPECT_EQ("ID_301", FilterControlRules::ControlName(301));
}

// The accepted kinds are not one continuous range, so the rejected list includes the gaps 6, 9 and
// 10 as well as numbers outside.
TEST(FilterControlRules, OthersKindsThatMakeAControl)
{
    for (int kind : {5, 7, 8, 11, 12, 13})
        EXPECT_TRUE(FilterControlRules::MakesOthersControl(kind)) << kind;
    for (int kind : {0, 6, 9, 10, 14})
        EXPECT_FALSE(FilterControlRules::MakesOthersControl(kind)) << kind;
}

// Kinds are dealt out in order, three to a row, and fillers complete only the last row. Four kinds
// give a full row and a row of one with 3 - 1 = 2 fillers. Six kinds end on a full row and need
// none, and an empty list gives no row at all.
TEST(FilterControlRules, OthersGridHasThreeColumnsAndFillsTheLastRow)
{
    struct Case
    {
        std::vector<int> kinds;
        std::vector<std::vector<int>> rows;
        int fillers;
    };
    const Case cases[] = {
        {{}, {}, 0},
        {{5}, {{5}}, 2},
        // A kind without a generated control still takes its column.
        {{5, 8, 6, 7}, {{5, 8, 6}, {7}}, 2},
        {{5, 8, 6}, {{5, 8, 6}}, 0},
        {{7, 7, 7, 7, 7, 7}, {{7, 7, 7}, {7, 7, 7}}, 0},
        {{12, 13, 11, 9, 5}, {{12, 13, 11}, {9, 5}}, 1},
    };
    for (const Case& c : cases)
    {
        const auto rows = FilterControlRules::PlanOthers(c.kinds);
        // Stops on a wrong row count, because the loop below indexes the expected rows by the
        // actual number.
        ASSERT_EQ(c.rows.size(), rows.size()) << testing::PrintToString(c.kinds);
        for (size_t r = 0; r < rows.size(); ++r)
        {
            EXPECT_EQ(c.rows[r], rows[r].kinds) << testing::PrintToString(c.kinds);
            // Rows before the last must report zero fillers.
            EXPECT_EQ(r + 1 == rows.size() ? c.fillers : 0, rows[r].fillers) << testing::PrintToString(c.kinds);
        }
    }
}

/// A page whose parameters show every binding decision, one parameter each.
class BindingTest : public testing::Test
{
protected:
    // One parameter to create and the binding expected for it.
    struct BindingCase
    {
        size_t id;
        Parameter::CarsModelType modelType;
        ParameterUI::HtmlUIType kind;
        std::initializer_list<Dravnel::Test::TestValue> values;
        FilterControlRules::Binding expected;
    };

    BindingTest() : site("autoland", WebSite::WEB_SITE_CLASSIFIEDS, 2) {}
    // Removes the shared detector so that it does not carry over into the next test.
    ~BindingTest() override { delete SitePageDetector::GetInstance(); }

    Dravnel::Test::SiteBuilder site;
};

TEST_F(BindingTest, ParametersWithoutKindOrChoiceGetNoLayoutControl)
{
    using FCR = FilterControlRules;
    const auto make = Parameter::CMT_MARK;
    // A parameter without a model type or without a kind gets no binding, whatever its values are.
    // A combo box or value list offering nothing but "any" has no choice to make, whereas a single
    // real value, as for parameter 16, is enough for a layout control.
    const BindingCase cases[] = {
        {10, Parameter::CMT_NONE, ParameterUI::UI_COMBOBOX, {{101, "A"}}, FCR::BINDING_NONE},
        {11, make, ParameterUI::UI_NONE, {{111, "A"}}, FCR::BINDING_NONE},
        {12, make, ParameterUI::UI_COMBOBOX, {{121, "A"}, {122, "B"}}, FCR::BINDING_LAYOUT},
        {13, make, ParameterUI::UI_COMBOBOX, {{131, "any", false, true}}, FCR::BINDING_NO_CHOICE},
        {14, make, ParameterUI::UI_VALUE_LIST, {{141, "any", false, true}}, FCR::BINDING_NO_CHOICE},
        {15, make, ParameterUI::UI_VALUE_LIST, {{151, "any", false, true}, {152, "B"}}, FCR::BINDING_LAYOUT},
        {16, make, ParameterUI::UI_COMBOBOX, {{161, "A"}}, FCR::BINDING_LAYOUT},
        // Only value lists and combo boxes look at the page's values.
        {17, make, ParameterUI::UI_TEXT, {{171, "any", false, true}}, FCR::BINDING_LAYOUT},
        {18, make, ParameterUI::UI_CHECKBOX, {{181, "any", false, true}}, FCR::BINDING_LAYOUT},
    };
    // Numbers rise with the table, which keeps parameter i of the criteria in step with cases[i].
    int number = 1;
    for (const BindingCase& c : cases)
        site.AddParameter(c.id, number++, "p", c.modelType, c.values, c.kind);
    WebPage* page = site.AddPage(200, "Used");
    for (size_t k = 0; k < std::size(cases); ++k)
        site.AllowAll(page, k);
    std::unique_ptr<SearchCriteria> criteria(Dravnel::Test::SiteBuilder::MakeCriteria(page, 1, "r"));
    // The loop reads both lists with one index, so a different count has to end the test here.
    ASSERT_EQ(std::size(cases), criteria->GetParameters().GetCount());
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].expected, FCR::BindingOf(*criteria->GetParameters()[i], *criteria))
            << "parameter " << cases[i].id;
}

TEST_F(BindingTest, RangeNeedsItsToParameterNext)
{
    // Both ends carry the same pair of ids, from 30 to 31. Only the parameter whose id is the
    // "from" end starts a range, and the "to" end must come directly after it.
    site.AddParameter(30, 1, "price from", Parameter::CMT_PRICE, {{301, "1"}}, ParameterUI::UI_TEXT,
                      new Range(30, 31, "price"));
    site.AddParameter(31, 2, "price to", Parameter::CMT_PRICE, {{311, "2"}}, ParameterUI::UI_TEXT,
                      new Range(30, 31, "price"));
    // Its "to" id 99 belongs to no parameter, and the next one is 50, so no range is formed.
    site.AddParameter(40, 3, "year from", Parameter::CMT_FIRST_REGISTRATION, {{401, "1"}}, ParameterUI::UI_COMBOBOX,
                      new Range(40, 99, "year"));
    site.AddParameter(50, 4, "make", Parameter::CMT_MARK, {{501, "A"}});
    WebPage* page = site.AddPage(200, "Used");
    // All four are put on the page, so positions 0 to 3 in the criteria are the parameters in the
    // order added above.
    for (size_t k = 0; k < 4; ++k)
        site.AllowAll(page, k);
    std::unique_ptr<SearchCriteria> criteria(Dravnel::Test::SiteBuilder::MakeCriteria(page, 1, "r"));
    const SearchCriteriaParameters& parameters = criteria->GetParameters();
    // Position 7 lies past the four parameters and has to give false rather than a read beyond the
    // end.
    struct Case
    {
        size_t position;
        bool expected;
    };
    // The TO end names itself as TO; the year's TO is missing; the make has no range; the
    // last parameter has nothing after it.
    for (const Case& c : {Case{0, true}, Case{1, false}, Case{2, false}, Case{3, false}, Case{7, false}})
        EXPECT_EQ(c.expected, FilterControlRules::IsRangeWithNext(parameters, c.position)) << c.position;
}

} // namespace
