#pragma once

// A small hand-built pair of site definitions (a global site and one classifieds site),
// standing in for the site reader in the tests of sites and search requests.

#include "data/CommandData.h"
#include "data/DependentChanges.h"
#include "data/Parameter.h"
#include "data/ParameterValue.h"
#include "data/Range.h"
#include "data/SearchCriteria.h"
#include "data/SearchCriteriaParameter.h"
#include "data/SitePageDetector.h"
#include "data/WebPage.h"
#include "data/WebSite.h"
#include "data/WorkflowData.h"

#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace Dravnel::Test
{

using namespace Dravnel::Core;

/// One value of a test parameter: id and text (the text is also its typed value).
struct TestValue
{
    size_t id;
    const char* text;
    bool isDefault = false;
    /// The value that stands for any value.
    bool isAny = false;
};

/// One entry of a dependent change: a parameter id with value ids.
struct TestChangeEntry
{
    size_t parameterId;
    std::vector<size_t> valueIds;
};

class SiteBuilder
{
public:
    explicit SiteBuilder(const wxString& name, WebSite::WebSiteType type, size_t id, double power = 1.0)
        : m_site(std::make_unique<WebSite>(name, type, 0, false, new Priority(Priority::PRIORITY_TYPE_NONE, power),
                                           nullptr))
    {
        m_site->SetId(id);
    }

    /// Adds a parameter with its values at the end of the site's list; returns it. The
    /// element kind is a combo box unless given; a range (owned by the parameter) makes it
    /// one end of a FROM/TO pair; a rule (owned by the parameter) checks its values.
    Parameter* AddParameter(size_t id, int number, const wxString& name, Parameter::CarsModelType modelType,
                            std::initializer_list<TestValue> values,
                            ParameterUI::HtmlUIType kind = ParameterUI::UI_COMBOBOX, Range* range = nullptr,
                            ValidateExpression* rule = nullptr)
    {
        auto* ui = new ParameterUI(kind, ParameterUI::MAP_NONE, ParameterUI::AREA_NONE, ParameterUI::COMPARE_NONE, name,
                                   rule, new DependentChanges());
        auto* parameter =
            new Parameter(Parameter::SEND_PARAMETER, number, name, range, Parameter::RANGE_SIGN_NONE, ui, nullptr);
        parameter->SetId(id);
        parameter->SetModelType(modelType);
        for (const TestValue& value : values)
        {
            const size_t position = parameter->GetValues().GetCount();
            auto* parameterValue =
                new ParameterValue(value.id, 0, 0.0, static_cast<int>(position), nullptr, value.text, value.text,
                                   new ClassValue(wxString(value.text)), value.isDefault, value.isAny);
            parameter->GetValues().Add(parameterValue);
            parameter->GetValuesIndexs().Add(value.id, position);
            m_site->GetParameterValues()[value.id] = parameterValue;
        }
        m_site->GetParametersIndexs().Add(id, m_site->GetParameters().GetCount());
        m_site->GetParameters().Add(parameter);
        return parameter;
    }

    /// Adds a page; `global` links it to a global page, as the reader does.
    WebPage* AddPage(size_t id, const wxString& name, WebPage* global = nullptr)
    {
        auto* page = new WebPage(name, m_site.get());
        page->SetId(id);
        if (global)
        {
            page->SetGlobalPageId(global->GetId());
            page->SetGlobalPage(global);
            global->GetChildren().Add(page);
        }
        m_site->GetWebPages().Add(page);
        m_site->GetWebPageIds().Add(id);
        SitePageDetector::GetInstance()->GetHash()[id] = m_site->GetId();
        return page;
    }

    /// Lets the page offer every value of the parameter at site position k.
    void AllowAll(WebPage* page, size_t k)
    {
        const Parameter* parameter = m_site->GetParameters()[k];
        for (size_t position = 0; position < parameter->GetValues().GetCount(); ++position)
            AddAllowed(page, k, position);
    }

    void AddAllowed(WebPage* page, size_t k, size_t position)
    {
        const size_t entry = page->GetParameterIndexes().Add(k, position);
        page->GetParameterIndexes()[entry]->AddItem(m_site->GetParameters()[k]->GetValues()[position]);
    }

    /// Appends to the parameter's dependent changes on the page one item: trigger value ids
    /// (empty: any choice), the show flag and scope of its value change, and its entries.
    static void AddChange(Parameter* parameter, const WebPage* page, std::initializer_list<size_t> trigger, bool show,
                          int scope, std::initializer_list<TestChangeEntry> entries)
    {
        DependentChanges* changes = parameter->GetParameterUI()->GetDependentChanges();
        DependentChangesItems* items = changes->GetItems(page->GetId());
        if (!items)
        {
            items = new DependentChangesItems();
            changes->SetItems(page->GetId(), items);
        }
        auto* hook = new HookValues();
        for (size_t id : trigger)
            hook->GetValuesIds().Add(id);
        auto* values = new DependentChangesValues(scope, show);
        for (const TestChangeEntry& entry : entries)
        {
            auto* ids = new ParameterId(entry.parameterId);
            for (size_t id : entry.valueIds)
                ids->GetValuesIds().Add(id);
            values->GetValuesIds().Add(ids);
        }
        items->Add(new DependentChangesItem(hook, new DependentChangesParameters(1, show), values));
    }

    /// A request on the page with one parameter per page entry, in entry order, each with
    /// the value at the given position of that parameter (or the first allowed one).
    static SearchCriteria* MakeCriteria(WebPage* page, size_t id, const wxString& name,
                                        std::vector<std::pair<size_t, size_t>> chosen = {})
    {
        auto* criteria = new SearchCriteria(id, name, SearchCriteria::SEARCH_CRITERIA_LOCAL, page, 0);
        const Parameters& parameters = page->GetWebSite()->GetParameters();
        const ArrayValueOfParamItems& entries = page->GetParameterIndexes();
        for (size_t i = 0; i < entries.GetCount(); ++i)
        {
            const Parameter* parameter = parameters[entries[i]->GetParameterIndex()];
            size_t position = (*entries[i]->GetValuesIndexes())[0];
            for (const auto& [k, valuePosition] : chosen)
                if (k == entries[i]->GetParameterIndex())
                    position = valuePosition;
            criteria->GetParameters().Add(
                new SearchCriteriaParameter(parameter, parameter->GetValues()[position], nullptr, i, true));
        }
        return criteria;
    }

    WebSite* Site() const { return m_site.get(); }
    std::unique_ptr<WebSite> Release() { return std::move(m_site); }

private:
    std::unique_ptr<WebSite> m_site;
};

/// The sites every search-request test uses:
/// - global site 1 with page 100 "Cars";
/// - classifieds site 2 "autoland" with page 200 "Used" (child of 100) that offers the
///   parameters make (id 10: AUDI 101, BMW 102, FORD 103, OPEL 104), model (id 20: A4 201,
///   A6 202, X5 203, FOCUS 204) and color (id 30: RED 301, BLUE 302); parameter extra (id 40)
///   is not on the page. Dependent changes of make on page 200:
///   AUDI shows model A4 and A6; BMW hides A4, A6, FOCUS and an unknown value 999, and names
///   parameter 40 (not on the page) and 77 (unknown); FORD, with scope 3, shows (so hides)
///   FOCUS; OPEL has no change.
struct TestSites
{
    TestSites() : global("global", WebSite::WEB_SITE_GLOBAL, 1), site("autoland", WebSite::WEB_SITE_CLASSIFIEDS, 2)
    {
        globalPage = global.AddPage(100, "Cars");
        make = site.AddParameter(10, 1, "make", Parameter::CMT_MARK,
                                 {{101, "AUDI"}, {102, "BMW"}, {103, "FORD", true}, {104, "OPEL"}});
        model = site.AddParameter(20, 2, "model", Parameter::CMT_MODEL,
                                  {{201, "A4"}, {202, "A6"}, {203, "X5"}, {204, "FOCUS"}});
        color = site.AddParameter(30, 3, "color", Parameter::CMT_NONE, {{301, "RED"}, {302, "BLUE"}});
        extra = site.AddParameter(40, 4, "extra", Parameter::CMT_NONE, {{401, "YES"}});
        page = site.AddPage(200, "Used", globalPage);
        for (size_t k = 0; k < 3; ++k)
            site.AllowAll(page, k);
        SiteBuilder::AddChange(make, page, {101}, true, DependentChangesValues::SCOPE_LISTED, {{20, {201, 202}}});
        SiteBuilder::AddChange(make, page, {102}, false, DependentChangesValues::SCOPE_LISTED,
                               {{20, {201, 202, 204, 999}}, {40, {401}}, {77, {1}}});
        SiteBuilder::AddChange(make, page, {103}, true, DependentChangesValues::SCOPE_LISTED_REVERSED, {{20, {204}}});

        searchWorkflow = new WorkflowData(WorkflowData::WORKFLOW_TYPE_SEARCH, WorkflowData::WORKFLOW_ACTION_SEARCH,
                                          Priority::PRIORITY_TYPE_NORMAL, nullptr);
        page->GetWorkflows().Add(searchWorkflow);
    }
    ~TestSites() { delete SitePageDetector::GetInstance(); }

    SiteBuilder global;
    SiteBuilder site;
    WebPage* globalPage;
    WebPage* page;
    Parameter* make;
    Parameter* model;
    Parameter* color;
    Parameter* extra;
    WorkflowData* searchWorkflow;
};

} // namespace Dravnel::Test
