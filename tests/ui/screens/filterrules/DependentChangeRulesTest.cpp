/*
 * Checks the rules that narrow a parameter's values according to what is chosen elsewhere: whether
 * a change applies, where a parameter stands on a page, and which values remain after an "offer
 * only" or a "take away" list. The fixture builds a small site whose page supports only part of
 * the model values, so listed ids can be supported, known but unsupported, or unknown. Results are
 * compared as id lists, which makes their order part of the expectation.
 */
#include "ui/screens/filterrules/DependentChangeRules.h"

#include "data/SearchCriteria.h"
#include "data/SearchCriteriaParameters.h"
#include "data/SearchCriteriaValues.h"
#include "data/SiteBuilder.h"

#include <gtest/gtest.h>
#include <memory>

using Dravnel::UI::DependentChangeRules;
using namespace Dravnel::Core;

namespace
{

ArraySizeT Ids(std::initializer_list<size_t> ids)
{
    ArraySizeT array;
    for (size_t id : ids)
        array.Add(id);
    return array;
}

// Keeps the order of the values, so comparing the result also checks sorting. The pointers must
// not be null.
std::vector<size_t> IdsOf(const std::vector<const ParameterValue*>& values)
{
    std::vector<size_t> ids;
    for (const ParameterValue* value : values)
        ids.push_back(value->GetId());
    return ids;
}

// An empty trigger matches any choice, even none. Otherwise one shared id is enough: trigger {5}
// applies to {7, 5}, while {5, 6} does not apply to {7}.
TEST(DependentChangeRules, ItemsApplyToTheirTriggerValues)
{
    struct Case
    {
        const char* what;
        std::vector<size_t> trigger;
        std::vector<size_t> chosen;
        bool applies;
    };
    const Case cases[] = {
        {"any trigger, nothing chosen", {}, {}, true}, {"any trigger, a choice", {}, {5}, true},
        {"trigger chosen", {5, 6}, {6}, true},         {"one of several chosen", {5}, {7, 5}, true},
        {"other value chosen", {5, 6}, {7}, false},    {"nothing chosen", {5}, {}, false},
    };
    for (const Case& c : cases)
    {
        // A new hook for each case keeps the trigger ids of one case out of the next.
        auto* hook = new HookValues();
        for (size_t id : c.trigger)
            hook->GetValuesIds().Add(id);
        DependentChangesItem item(hook, nullptr, nullptr);
        ArraySizeT chosen;
        for (size_t id : c.chosen)
            chosen.Add(id);
        EXPECT_EQ(c.applies, DependentChangeRules::Applies(item, chosen)) << c.what;
    }
    // An item without a trigger part applies like "any".
    EXPECT_TRUE(DependentChangeRules::Applies(DependentChangesItem(nullptr, nullptr, nullptr), Ids({})));
}

// One site with three parameters and a page that has only the first two.
class PageSupportTest : public testing::Test
{
protected:
    PageSupportTest() : m_site("autoland", WebSite::WEB_SITE_CLASSIFIEDS, 2)
    {
        m_mark = m_site.AddParameter(1, 1, "mark", Parameter::CMT_MARK, {{101, "Audi"}, {102, "BMW"}, {103, "Ford"}});
        m_model = m_site.AddParameter(2, 2, "model", Parameter::CMT_MODEL,
                                      {{12, "A4"}, {14, "A6"}, {15, "X5"}, {16, "Focus"}, {17, "Golf"}});
        m_extra = m_site.AddParameter(3, 3, "extra", Parameter::CMT_NONE, {{31, "yes"}});
        m_page = m_site.AddPage(200, "Used");
        // Parameters are named here by their zero-based place in the order they were added, not by
        // id: 0 is the mark and 1 is the model. The positions below count the model's values in
        // the same way, so skipping 2 leaves out X5.
        m_site.AllowAll(m_page, 0);
        // The page offers models A4, A6, Focus and Golf, not X5; the extra parameter is not
        // on the page.
        for (size_t position : {0u, 1u, 3u, 4u})
            m_site.AddAllowed(m_page, 1, position);
    }
    // The shared detector goes first; the body of a destructor runs before members such as m_site
    // are destroyed.
    ~PageSupportTest() override { delete SitePageDetector::GetInstance(); }

    Dravnel::Test::SiteBuilder m_site;
    Parameter* m_mark;
    Parameter* m_model;
    Parameter* m_extra;
    WebPage* m_page;
};

// The result is the parameter's zero-based place on the page. It is -1 both for parameter 3, which
// the site has but the page lacks, and for 99, which does not exist.
TEST_F(PageSupportTest, PageEntriesOfParameters)
{
    EXPECT_EQ(0, DependentChangeRules::PageEntry(*m_page, 1));
    EXPECT_EQ(1, DependentChangeRules::PageEntry(*m_page, 2));
    EXPECT_EQ(-1, DependentChangeRules::PageEntry(*m_page, 3));
    EXPECT_EQ(-1, DependentChangeRules::PageEntry(*m_page, 99));
}

TEST_F(PageSupportTest, OfferOnlyKeepsTheListedOrderAndNamesUnsupportedIds)
{
    struct Case
    {
        const char* what;
        std::vector<size_t> listed;
        std::vector<size_t> shown;
        // Each unsupported id is followed by a comma and a space, the last one included.
        const char* unsupported;
    };
    const Case cases[] = {
        {"12 and 15, 15 not on the page", {12, 15}, {12}, "15, "},
        {"list order, not the page's", {16, 12, 14}, {16, 12, 14}, ""},
        // An id the parameter does not have is passed over without a word.
        {"unknown id", {999, 14}, {14}, ""},
        {"all unsupported", {15}, {}, "15, "},
        {"nothing listed", {}, {}, ""},
    };
    for (const Case& c : cases)
    {
        ArraySizeT listed;
        for (size_t id : c.listed)
            listed.Add(id);
        // Starts empty in each case, so ids reported earlier cannot slip into the comparison.
        wxString unsupported;
        EXPECT_EQ(c.shown, IdsOf(DependentChangeRules::OfferOnly(*m_model, *m_page, listed, unsupported))) << c.what;
        EXPECT_EQ(c.unsupported, unsupported) << c.what;
    }

    // A parameter the page does not have supports none of its values.
    wxString unsupported;
    // Id 31 is a real value of the parameter, so it is reported as unsupported rather than passed
    // over like an unknown id.
    EXPECT_TRUE(DependentChangeRules::OfferOnly(*m_extra, *m_page, Ids({31}), unsupported).empty());
    EXPECT_EQ("31, ", unsupported);
}

TEST_F(PageSupportTest, TakeAwayKeepsThePagesOrder)
{
    std::unique_ptr<SearchCriteria> request(Dravnel::Test::SiteBuilder::MakeCriteria(m_page, 7, "request"));
    SearchCriteriaValues supported;
    // Entry 1 is the model, the page's second parameter.
    request->GetParameters()[1]->GetAllSupportedValues(request.get(), &supported);
    // Five model values less X5 leave four: 12, 14, 16 and 17.
    ASSERT_EQ(4u, supported.GetCount());

    struct Case
    {
        const char* what;
        std::vector<size_t> listed;
        std::vector<size_t> kept;
    };
    // The listed order has no effect: taking away {16, 12} leaves {14, 17} as the page orders
    // them.
    const Case cases[] = {
        {"two away", {16, 12}, {14, 17}},
        // An id that is not among the supported values takes nothing away.
        {"unsupported and unknown", {15, 999}, {12, 14, 16, 17}},
        {"nothing listed", {}, {12, 14, 16, 17}},
        {"everything", {12, 14, 16, 17}, {}},
    };
    // The same supported set serves all cases, so TakeAway must leave it unchanged; otherwise the
    // second case would already lack 12 and 16.
    for (const Case& c : cases)
    {
        ArraySizeT listed;
        for (size_t id : c.listed)
            listed.Add(id);
        EXPECT_EQ(c.kept, IdsOf(DependentChangeRules::TakeAway(supported, listed))) << c.what;
    }
}

} // namespace
