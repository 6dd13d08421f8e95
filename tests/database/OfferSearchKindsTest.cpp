/*
 * Checks for each kind of parameter that a request finds the offer stored with the chosen value
 * and leaves out the one without it. A table of cases drives one loop: it adds the parameter to
 * the site, gives two offers their values as a page's extraction would, stores them, and sends a
 * request through FillCatalogIds. The site and the database are shared by the cases, so each case
 * works with a parameter id of its own.
 */
#include "OfferStoreFixture.h"
#include "QueryTestSite.h"
#include "data/ArraySortedSizeT.h"
#include "data/CombinationCriteria.h"

#include <vector>

namespace Dravnel::Test
{
namespace
{

using Core::ArraySortedSizeT;
using Core::CatalogItem;
using Core::ClassValue;
using Core::CombinationCriteria;
using Core::Parameter;
using Core::ParameterUI;
using Core::SearchCriteriaParameter;

// Compares instead of subtracting, because a difference of two size_t values need not fit into an
// int: 4294967297 minus 1, cut to 32 bits, would be 0 and make two ids look equal.
int CompareIds(size_t first, size_t second) { return first < second ? -1 : (first > second ? 1 : 0); }

/// One parameter kind: what a page gave the offer that should be found, what it gave the
/// offer that should not, and what the request chose.
struct KindCase
{
    const char* name;
    ParameterUI::HtmlUIType kind;
    int modelType;
    std::vector<QueryValue> values;
    /// Positions of the chosen values (none: a free value in the entry's own text).
    std::vector<int> found;
    wxString foundText;
    std::vector<int> other;
    wxString otherText;
    /// Without a value for the other offer, the page did not show the parameter at all.
    bool otherHasValue = true;
    // Positions in values, not value ids. There must be at least one, since the first is read
    // without a check.
    std::vector<int> chosen;
    // Zero means that nothing was entered, so a case cannot ask for the number 0.
    double entered = 0.0;
};

class OfferSearchKindsTest : public OfferStoreFixture
{
protected:
    /// The parameter value as the page's extraction makes it: the listed values it matched,
    /// the text written back, and the parameter's first value as the default.
    static void Give(CatalogItem& item, const Parameter* parameter, const std::vector<int>& positions,
                     const wxString& text)
    {
        const auto& values = parameter->GetValues();
        // Without a matched position the entry has no listed value, and what the page gave is
        // carried by the text alone.
        auto* entry = new SearchCriteriaParameter(parameter, positions.empty() ? nullptr : values[positions[0]],
                                                  values.GetCount() > 0 ? values[0] : nullptr, 0, true);
        for (size_t i = 1; i < positions.size(); ++i)
            entry->GetValues().Add(values[positions[i]]);
        // The cast reaches wxVariant's own assignment, which changes the value held by the entry
        // and leaves its list of matched values alone.
        if (!text.empty())
            static_cast<wxVariant&>(*entry) = text;
        item.AddIndex(entry, text);
    }

    // Returns only the visible offers, in ascending id order. A failed read is reported as a test
    // failure but still returns, so the caller's comparison runs as well.
    std::vector<size_t> Found(Core::SearchCriteria* request)
    {
        CombinationCriteria node(request);
        ArraySortedSizeT visible(CompareIds), unread(CompareIds), binned(CompareIds), unreadBinned(CompareIds);
        EXPECT_TRUE(m_provider.FillCatalogIds(&node, visible, unread, binned, unreadBinned));
        return {visible.begin(), visible.end()};
    }

    QueryTestSite site;
};

} // namespace

TEST_F(OfferSearchKindsTest, ASearchOnEveryParameterKindFindsWhatWasStored)
{
    std::vector<KindCase> cases;
    // The page's value is the text "1500.5" while the request enters the number 1500.5, so the two
    // must meet as the same number.
    cases.push_back({"free real",
                     ParameterUI::UI_TEXT,
                     0,
                     {{1, new ClassValue(0.0), false, true}},
                     {},
                     "1500.5",
                     {},
                     "900",
                     true,
                     {0},
                     1500.5});
    // The request chooses "c", which is the found offer's second value and differs from its text
    // "a", so a search that looked only at the first value or the text would miss it.
    cases.push_back({"value list",
                     ParameterUI::UI_VALUE_LIST,
                     0,
                     {{11, Text("a")}, {12, Text("b")}, {13, Text("c")}},
                     {0, 2},
                     "a",
                     {1},
                     "b",
                     true,
                     {2}});
    // The text says "Air conditioning" while the listed value is true, so the match has to come
    // from the value. The other offer gets no entry at all, as on a page that does not show the
    // box.
    cases.push_back({"check box",
                     ParameterUI::UI_CHECKBOX,
                     0,
                     {{21, new ClassValue(true)}},
                     {0},
                     "Air conditioning",
                     {},
                     "",
                     false,
                     {0}});
    cases.push_back({"check box with a text default",
                     ParameterUI::UI_CHECKBOX,
                     0,
                     {{25, Text("yes")}},
                     {0},
                     "yes",
                     {},
                     "",
                     false,
                     {0}});
    // The other offer holds the first value, which is also the default, so a search that fell back
    // on the default would find the wrong offer.
    cases.push_back({"combo box",
                     ParameterUI::UI_COMBOBOX,
                     0,
                     {{31, Text("red")}, {32, Text("blue")}},
                     {1},
                     "blue",
                     {0},
                     "red",
                     true,
                     {1}});
    cases.push_back({"radio box",
                     ParameterUI::UI_RADIOBOX,
                     0,
                     {{41, Text("new")}, {42, Text("used")}},
                     {0},
                     "new",
                     {1},
                     "used",
                     true,
                     {0}});
    cases.push_back({"check-list box",
                     ParameterUI::UI_CHECKLISTBOX,
                     0,
                     {{51, Text("abs")}, {52, Text("esp")}, {53, Text("gps")}},
                     {1, 2},
                     "esp",
                     {0},
                     "abs",
                     true,
                     {2}});
    // The only case with model type 1; its name says that the value is kept in the short index, so
    // the same request has to work there too.
    cases.push_back({"short-index mark",
                     ParameterUI::UI_COMBOBOX,
                     1,
                     {{61, Text("AUDI")}, {62, Text("BMW")}},
                     {1},
                     "BMW",
                     {0},
                     "AUDI",
                     true,
                     {1}});

    // The loop deletes no offers between cases. A fresh id for each parameter keeps values given
    // in one case from matching the request of the next.
    size_t id = 100;
    for (KindCase& test : cases)
    {
        SCOPED_TRACE(test.name);
        const Parameter* parameter = site.Add(id++, test.modelType, test.kind, test.values);
        std::vector<std::unique_ptr<CatalogItem>> offers;
        offers.push_back(NewOffer("found"));
        offers.push_back(NewOffer("other"));
        Give(*offers[0], parameter, test.found, test.foundText);
        if (test.otherHasValue)
            Give(*offers[1], parameter, test.other, test.otherText);
        ASSERT_TRUE(Store(offers));

        auto request = site.Request();
        SearchCriteriaParameter* entry = QueryTestSite::Choose(*request, parameter, test.chosen[0]);
        for (size_t i = 1; i < test.chosen.size(); ++i)
            entry->GetValues().Add(parameter->GetValues()[test.chosen[i]]);
        if (test.entered != 0.0)
            static_cast<wxVariant&>(*entry) = test.entered;
        // The comparison is with the whole list, so an extra offer fails the case just as a
        // missing one does. The id is read only now because the offers were stored above.
        EXPECT_EQ(std::vector<size_t>{offers[0]->GetId()}, Found(request.get()));
    }
}

} // namespace Dravnel::Test
