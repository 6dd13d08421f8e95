#pragma once

// A hand-built classifieds site (and a global one) whose parameters cover every kind the
// SQL builder and the index rows treat differently, with requests and offers on it.

#include "data/ArraySortedSizeT.h"
#include "data/ClassValue.h"
#include "data/CommandData.h"
#include "data/Parameter.h"
#include "data/ParameterValue.h"
#include "data/Priority.h"
#include "data/SearchCriteria.h"
#include "data/SearchCriteriaParameter.h"
#include "data/ValueData.h"
#include "data/WebPage.h"
#include "data/WebSite.h"
#include "data/WorkflowData.h"

#include <memory>
#include <vector>

namespace Dravnel::Test
{

using namespace Dravnel::Core;

/// A text value of a criteria parameter; the caller owns it.
inline ClassValue* Text(const char* text) { return new ClassValue(wxString(text)); }

/// One value of a test parameter.
struct QueryValue
{
    size_t id;
    ClassValue* value; // owned by the value made from it
    bool isAny = false;
    bool isDefault = false;
    Range* range = nullptr; // owned by the value made from it
};

class QueryTestSite
{
public:
    explicit QueryTestSite(WebSite::WebSiteType type = WebSite::WEB_SITE_CLASSIFIEDS, size_t siteId = 2,
                           size_t pageId = 200)
        : m_site(std::make_unique<WebSite>("site", type, 0, false, new Priority(Priority::PRIORITY_TYPE_NONE, 1.0),
                                           nullptr))
    {
        m_site->SetId(siteId);
        page = new WebPage("page", m_site.get());
        page->SetId(pageId);
        m_site->GetWebPages().Add(page);
        m_site->GetWebPageIds().Add(pageId);
    }

    /// Appends a parameter to the site's list and returns it.
    Parameter* Add(size_t id, int modelType, ParameterUI::HtmlUIType kind, std::vector<QueryValue> values = {},
                   Range* range = nullptr, Parameter::RangeSign sign = Parameter::GE_LE,
                   ParameterUI::MapTableFieldType map = ParameterUI::MAP_NONE)
    {
        auto* ui = new ParameterUI(kind, map, ParameterUI::AREA_NONE, ParameterUI::COMPARE_NONE,
                                   wxString::Format("p%zu", id), nullptr, nullptr);
        auto* parameter = new Parameter(Parameter::SEND_PARAMETER, static_cast<int>(id), wxString::Format("p%zu", id),
                                        range, sign, ui, nullptr);
        parameter->SetId(id);
        parameter->SetModelType(static_cast<Parameter::CarsModelType>(modelType));
        for (const QueryValue& value : values)
        {
            const size_t position = parameter->GetValues().GetCount();
            parameter->GetValues().Add(new ParameterValue(value.id, 0, 0.0, static_cast<int>(position), value.range,
                                                          wxString::Format("v%zu", value.id), "", value.value,
                                                          value.isDefault, value.isAny));
            parameter->GetValuesIndexs().Add(value.id, position);
        }
        m_site->GetParametersIndexs().Add(id, m_site->GetParameters().GetCount());
        m_site->GetParameters().Add(parameter);
        return parameter;
    }

    /// Position of a parameter in the site's list.
    size_t PositionOf(const Parameter* parameter) const
    {
        for (size_t i = 0; i < m_site->GetParameters().GetCount(); ++i)
            if (m_site->GetParameters()[i] == parameter)
                return i;
        return 0;
    }

    /// A pair of range parameters (lower, upper) of a model type and kind, with values.
    std::pair<Parameter*, Parameter*> AddPair(size_t lowerId, size_t upperId, int modelType,
                                              ParameterUI::HtmlUIType kind, Parameter::RangeSign sign,
                                              std::vector<QueryValue> lowerValues, std::vector<QueryValue> upperValues)
    {
        const size_t lowerPosition = m_site->GetParameters().GetCount();
        auto* lowerRange = new Range(lowerId, upperId, "");
        lowerRange->SetIndexFrom(lowerPosition);
        lowerRange->SetIndexTo(lowerPosition + 1);
        auto* upperRange = new Range(lowerId, upperId, "");
        upperRange->SetIndexFrom(lowerPosition);
        upperRange->SetIndexTo(lowerPosition + 1);
        Parameter* lower = Add(lowerId, modelType, kind, std::move(lowerValues), lowerRange, sign);
        Parameter* upper = Add(upperId, modelType, kind, std::move(upperValues), upperRange, sign);
        return {lower, upper};
    }

    /// A plain request on the page; owned by the caller.
    std::unique_ptr<SearchCriteria> Request(size_t id = 1) const
    {
        return std::make_unique<SearchCriteria>(id, "request", SearchCriteria::SEARCH_CRITERIA_LOCAL, page, 0);
    }

    /// Adds an entry for the parameter with the value at position (none for -1); returns it.
    static SearchCriteriaParameter* Choose(SearchCriteria& criteria, const Parameter* parameter, int position,
                                           const ParameterValue* defaultValue = nullptr)
    {
        const ParameterValue* value = position < 0 ? nullptr : parameter->GetValues()[position];
        auto* entry = new SearchCriteriaParameter(parameter, value, defaultValue, 0, true);
        criteria.GetParameters().Add(entry);
        return entry;
    }

    /// Gives the page a search workflow whose catalog command names the identifying
    /// parameters.
    void Identify(std::vector<size_t> ids)
    {
        auto* workflow = new WorkflowData(WorkflowData::WORKFLOW_TYPE_SEARCH, WorkflowData::WORKFLOW_ACTION_SEARCH,
                                          Priority::PRIORITY_TYPE_NORMAL, nullptr);
        workflow->GetCommands().Add(new CommandData(COMMAND_TYPE_EXTRACT_CATALOG_DATA, 1, "catalog", nullptr));
        auto* list = new ArraySortedSizeT();
        for (size_t id : ids)
            list->Add(id);
        auto* value = new ClassValue(ClassValue::TYPE_IDS);
        value->SetIds(list);
        auto* constant = new ValueData(nullptr, ValueData::VALUE_CONSTANT);
        constant->SetValue(value);
        workflow->GetCommands()[0]->GetValuesHashMap()["ContentParamsUIDs"] = constant;
        page->GetWorkflows().Add(workflow);
    }

    WebSite* Site() const { return m_site.get(); }

    WebPage* page;

private:
    std::unique_ptr<WebSite> m_site;
};

} // namespace Dravnel::Test
