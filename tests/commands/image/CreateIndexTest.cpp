// Index values of an offer from the texts pages give, against a small hand-built site.

#include "../../data/SiteBuilder.h"
#include "commands/Utils.h"
#include "data/ParameterParseInfo.h"
#include "data/ParameterUI.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>
#include <memory>

namespace
{

using namespace Dravnel::Test;

/// A site with one parameter per element kind; the first value of each is its any-value.
/// Typed values are upper case, as the site reader keeps them.
class IndexSite
{
public:
    IndexSite() : m_builder("cars", WebSite::WEB_SITE_CLASSIFIEDS, 3)
    {
        // The order of these calls fixes the positions the tests use: 0 combo box, 1 check combo
        // box, 2 check box, 3 check list box, 4 text. Put new kinds at the end, or the numbers in
        // the tests shift.
        Add(ParameterUI::UI_COMBOBOX, {"ANY", "A&B", "OTHER"});
        Add(ParameterUI::UI_CHECKCOMBOBOX, {"ANY", "RED", "BLUE"});
        Add(ParameterUI::UI_CHECKBOX, {"ANY", "YES"});
        Add(ParameterUI::UI_CHECKLISTBOX, {"ANY", "LEFT", "RIGHT"});
        Add(ParameterUI::UI_TEXT, {"ANY"});
        page = m_builder.AddPage(300, "Cars");
        // Runs after all the Add calls, because it covers just the parameters the site has by
        // then.
        for (size_t k = 0; k < m_builder.Site()->GetParameters().GetCount(); ++k)
            m_builder.AllowAll(page, k);
    }
    // The detector is a shared instance and not a member, so it is deleted here; this body runs
    // before m_builder is destroyed, so the site is still there.
    ~IndexSite() { delete SitePageDetector::GetInstance(); }

    /// A request choosing, for each parameter, the value at `position`.
    std::unique_ptr<SearchCriteria> Request(size_t position)
    {
        // Only parameters 0 to 2 get a choice. The check box has two values, so position must be
        // 0, the any-value, or 1, the first real one.
        return std::unique_ptr<SearchCriteria>(
            SiteBuilder::MakeCriteria(page, 1, "request", {{0, position}, {1, position}, {2, position}}));
    }

    WebPage* page;

private:
    void Add(ParameterUI::HtmlUIType element, std::initializer_list<const char*> texts)
    {
        // Taken before the parameter is added, so k is the position it will get and the one its id
        // is indexed under below.
        const size_t k = m_builder.Site()->GetParameters().GetCount();
        auto* ui = new ParameterUI(element, ParameterUI::MAP_NONE, ParameterUI::AREA_NONE, ParameterUI::COMPARE_NONE,
                                   "p", nullptr, new DependentChanges());
        auto* parseInfo = new ParameterParseInfo(false, ParameterParseInfo::FIND_EXACT, wxString(), wxString());
        // Set for each parameter alike, so it cannot be what makes the optimistic test take one
        // choice and refuse another.
        parseInfo->SetOptimisticSearch(true);
        auto* parameter =
            new Parameter(Parameter::SEND_PARAMETER, int(k), "p", nullptr, Parameter::RANGE_SIGN_NONE, ui, parseInfo);
        parameter->SetId(50 + k);
        size_t i = 0;
        for (const char* text : texts)
        {
            // Keeps ids apart between parameters as long as each has at most ten values: "LEFT",
            // the second value of parameter 3, gets 5031.
            const size_t id = 5000 + 10 * k + i;
            parameter->GetValues().Add(new ParameterValue(id, 0, 0.0, int(i), nullptr, text, text,
                                                          new ClassValue(wxString(text)), false, i == 0));
            // This index maps the id to the position in the value list, so both must be filled
            // together.
            parameter->GetValuesIndexs().Add(id, i);
            ++i;
        }
        m_builder.Site()->GetParametersIndexs().Add(parameter->GetId(), k);
        m_builder.Site()->GetParameters().Add(parameter);
    }

    SiteBuilder m_builder;
};

TEST(CreateIndex, MatchesListedValuesByElementKind)
{
    IndexSite site;
    // The request holds any-values only, so a value that is found must come from the text.
    std::unique_ptr<SearchCriteria> request = site.Request(0);
    const wxArrayInt units;
    struct Case
    {
        size_t parameter;
        const char* text;
        const char* chosen; // null: no index
        bool logged;
    };
    // An unlisted text gives no index in both list kinds, but only the check list box logs it.
    // "RED" is listed for parameter 1 and still gives none.
    const Case cases[] = {
        {0, "A&amp;B", "A&B", false},                               // the entity is decoded before matching
        {0, "Trabant", nullptr, false}, {1, "RED", nullptr, false}, // kind 13 gives no value
        {3, "LEFT", "LEFT", false},     {3, "MIDDLE", nullptr, true},
    };
    for (const Case& c : cases)
    {
        LogCapture log;
        // A copy that can be changed: CreateIndex writes the matched value's text back, so
        // "A&amp;B" must read "A&B" afterwards.
        wxString text = c.text;
        std::unique_ptr<SearchCriteriaParameter> index(
            CreateIndex(text, wxString(), request->GetParameters()[c.parameter], request.get(), units));
        if (!c.chosen)
            EXPECT_FALSE(index) << c.text;
        else
        {
            ASSERT_TRUE(index) << c.text;
            ASSERT_TRUE(index->GetValue()) << c.text;
            EXPECT_EQ(c.chosen, index->GetValue()->GetText()) << c.text;
            EXPECT_EQ(c.chosen, text) << c.text;
        }
        EXPECT_EQ(c.logged, log.Contains("Strange situation, we did not find value")) << c.text;
    }

    // A free value keeps the text in an empty slot.
    wxString text = "12 500";
    std::unique_ptr<SearchCriteriaParameter> free(
        CreateIndex(text, wxString(), request->GetParameters()[4], request.get(), units));
    ASSERT_TRUE(free);
    // The single slot is there but holds a null value, so callers must read such an index through
    // GetString.
    EXPECT_EQ(1u, free->GetValues().GetCount());
    EXPECT_EQ(nullptr, free->GetValue());
    EXPECT_EQ("12 500", free->GetString());
}

TEST(OptimisticCreateIndex, TakesTheRequestsListedChoiceButNotItsAnyValue)
{
    IndexSite site;
    std::unique_ptr<SearchCriteria> any = site.Request(0);
    // Position 0 of the check box is its any-value, which says nothing about the offer, so no
    // index is made. With position 1 the same call gives "YES".
    EXPECT_FALSE(std::unique_ptr<SearchCriteriaParameter>(OptimisticCreateIndex(any->GetParameters()[2], any.get())));
    std::unique_ptr<SearchCriteria> chosen = site.Request(1);
    std::unique_ptr<SearchCriteriaParameter> index(OptimisticCreateIndex(chosen->GetParameters()[2], chosen.get()));
    ASSERT_TRUE(index);
    EXPECT_EQ("YES", index->GetValue()->GetText());
    // Kind 13 never takes the request's choice.
    EXPECT_FALSE(
        std::unique_ptr<SearchCriteriaParameter>(OptimisticCreateIndex(chosen->GetParameters()[1], chosen.get())));
}

} // namespace
