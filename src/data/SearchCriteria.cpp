/*
 * Builds, narrows, copies and frees search requests. FillParameterIndexes empties the narrowed
 * entries, then passes each request parameter to ApplyDependentChanges, which takes the first
 * matching change for the page and records the value positions still allowed. Only after that are
 * the entries given the value objects behind those positions. Clone copies parameters and children
 * but not the narrowed entries, so a copy needs its own FillParameterIndexes call before they can
 * be used.
 */
#include "data/SearchCriteria.h"

#include "data/DependentChanges.h"
#include "data/Parameter.h"
#include "data/SearchCriteriaParameter.h"
#include "data/WebPage.h"
#include "data/WebSite.h"

#include <wx/log.h>

namespace Dravnel::Core
{

SearchCriteria::SearchCriteria(size_t id, const wxString& name, SearchCriteriaType type, WebPage* page, size_t parentId)
    : m_id(id), m_parentId(parentId), m_name(name), m_type(type),
      m_priority(std::make_unique<Priority>(Priority::PRIORITY_TYPE_NORMAL, 0.0)), m_page(page)
{
}

SearchCriteria::~SearchCriteria()
{
    m_parameterIndexes.Clear();
    for (SearchCriteriaParameter* parameter : m_parameters)
        delete parameter;
    m_parameters.Clear();
    // Deleting a child runs this destructor for it in turn, so the whole tree below the request is
    // freed.
    for (SearchCriteria* child : m_children)
        delete child;
    m_children.Clear();
    m_updatedValueIndexes.Clear();
    m_newParameterIndexes.Clear();
    m_dateTimeIndexes.Clear();
    m_priority.reset();
}

void SearchCriteria::SetId(size_t id)
{
    // After SetId(5), a call to SetId(8) is ignored; SetNewId makes the id settable again.
    if (m_id == 0)
        m_id = id;
}

void SearchCriteria::SetParentId(size_t id)
{
    if (m_parentId == 0)
        m_parentId = id;
}

SearchCriteriaParameter* SearchCriteria::FindCriteriaParameterByParameter(const Parameter* parameter) const
{
    // Compares addresses, not ids, so the caller must pass the same Parameter object that the
    // entry refers to.
    for (SearchCriteriaParameter* entry : m_parameters)
        if (entry->GetParameter() == parameter)
            return entry;
    return nullptr;
}

bool SearchCriteria::IsDependentValueIdConsistInSelected(const ArraySizeT& ids, const ArraySizeT& selectedIds)
{
    // An empty condition matches any choice. Otherwise one shared id is enough: ids 4 and 7 match
    // a condition of 7 and 9, while 4 alone does not.
    if (selectedIds.IsEmpty())
        return true;
    for (size_t id : ids)
        if (selectedIds.Index(id) >= 0)
            return true;
    return false;
}

void SearchCriteria::FillParameterIndexes()
{
    m_parameterIndexes.Clear();
    // ApplyDependentChanges uses the page and its site without checking them, so this test must
    // come before the loop. Without either, the request ends up with no narrowed entries.
    if (!m_page || !m_page->GetWebSite())
        return;
    for (const SearchCriteriaParameter* parameter : m_parameters)
        ApplyDependentChanges(*parameter);

    // Key tables, so that lookups in the request's entries find the values it allows.
    const Parameters& siteParameters = m_page->GetWebSite()->GetParameters();
    for (size_t i = 0; i < m_parameterIndexes.GetCount(); ++i)
    {
        ValueOfParamItem* entry = m_parameterIndexes[i];
        if (entry->GetParameterIndex() >= siteParameters.GetCount())
            continue;
        const ParameterValues& values = siteParameters[entry->GetParameterIndex()]->GetValues();
        for (size_t position : *entry->GetValuesIndexes())
            if (position < values.GetCount())
                entry->AddItem(values[position]);
    }
}

void SearchCriteria::ApplyDependentChanges(const SearchCriteriaParameter& criteriaParameter)
{
    const Parameter* parameter = criteriaParameter.GetParameter();
    const ParameterUI* ui = parameter ? parameter->GetParameterUI() : nullptr;
    const DependentChanges* changes = ui ? ui->GetDependentChanges() : nullptr;
    const DependentChangesItems* items = changes ? changes->GetItems(m_page->GetId()) : nullptr;
    if (!items)
        return;

    // Null values add no id, so a parameter with nothing but null values can pass only a change
    // that has no hook or an empty hook list.
    ArraySizeT chosen;
    for (const ParameterValue* value : criteriaParameter.GetValues())
        if (value)
            chosen.Add(value->GetId());
    // The order of the items matters, because the search stops at the first one that passes. If
    // that item carries no values, nothing is narrowed and later items are not tried.
    const DependentChangesItem* passing = nullptr;
    for (size_t i = 0; i < items->GetCount() && !passing; ++i)
    {
        const HookValues* hook = (*items)[i]->GetHookValues();
        if (!hook || IsDependentValueIdConsistInSelected(chosen, hook->GetValuesIds()))
            passing = (*items)[i];
    }
    const DependentChangesValues* change = passing ? passing->GetValues() : nullptr;
    if (!change)
        return;

    const WebSite* site = m_page->GetWebSite();
    const bool show = change->IsEffectiveShow();
    const ArrayParameterValueIds& entries = change->GetValuesIds();
    for (size_t i = 0; i < entries.GetCount(); ++i)
    {
        const ParameterId& entry = *entries[i];
        // A parameter id the site does not know must not stand for the site's first
        // parameter: it is reported like a parameter the page does not support.
        bool known = false;
        // Here k is the position in the site's parameter list, while pageEntry is the position in
        // the page's own list. Narrowed entries are keyed by k, and pageEntry serves only to read
        // what the page allows.
        const size_t k = site->GetParametersIndexs().GetIndexByID(entry.GetParameterId(), known);
        const int pageEntry =
            known && k < site->GetParameters().GetCount() ? m_page->GetParameterIndexes().Index(k) : -1;
        if (pageEntry < 0)
        {
            wxLogWarning("SearchCriteria::FillParameterIndexes. Parameter id = %ld exist in depend changes but not "
                         "suporteted this page id = %ld",
                         static_cast<long>(entry.GetParameterId()), static_cast<long>(m_page->GetId()));
            continue;
        }
        // Value ids the parameter does not know are skipped rather than read as its first
        // value.
        const ArrayIdsIndexs& valuePositions = site->GetParameters()[k]->GetValuesIndexs();
        ArraySortedSizeT changed(CompareSizeT);
        for (size_t valueId : entry.GetValuesIds())
        {
            bool found = false;
            const size_t position = valuePositions.GetIndexByID(valueId, found);
            if (found)
                changed.Add(position);
        }
        // Showing keeps just the listed values. The ids are walked again instead of using the
        // sorted positions, so values are added in the order the change lists them.
        if (show)
        {
            for (size_t valueId : entry.GetValuesIds())
            {
                bool found = false;
                const size_t position = valuePositions.GetIndexByID(valueId, found);
                if (found)
                    m_parameterIndexes.Add(k, position);
            }
            continue;
        }
        // Hiding starts from the values the page allows and leaves out the listed ones. If the
        // page allows positions 0, 1, 2 and 3 and the change lists 1 and 3, then 0 and 2 are
        // added.
        for (size_t position : *m_page->GetParameterIndexes()[pageEntry]->GetValuesIndexes())
            if (changed.Index(position) < 0)
                m_parameterIndexes.Add(k, position);
    }
}

SearchCriteria* SearchCriteria::Clone() const
{
    auto* copy = new SearchCriteria(m_id, m_name, m_type, m_page, 0);
    copy->m_isEnabled = m_isEnabled;
    copy->m_maxMessagesCount = m_maxMessagesCount;
    copy->m_refreshTimePeriod = m_refreshTimePeriod;
    // The constructor has already given the copy its own Priority, so the values are copied into
    // it and neither request shares the other's object.
    copy->m_priority->SetPower(m_priority->GetPower());
    copy->m_priority->SetType(m_priority->GetType());
    for (const SearchCriteriaParameter* parameter : m_parameters)
        copy->m_parameters.Add(parameter->Clone(true));
    // Children of the copy belong to the copy, so that a run's copy never points into a
    // stored request that the user may delete while the run lives.
    for (const SearchCriteria* child : m_children)
    {
        SearchCriteria* childCopy = child->Clone();
        // The child's Clone copied the pointer to the original parent, so it must be redirected to
        // the new one.
        childCopy->m_parent = copy;
        copy->m_children.Add(childCopy);
    }
    // Workflow and parent are borrowed pointers, so both objects must outlive their use through
    // the copy.
    copy->m_workflowData = m_workflowData;
    copy->m_parent = m_parent;
    return copy;
}

} // namespace Dravnel::Core
