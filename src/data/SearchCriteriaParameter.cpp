#include "data/SearchCriteriaParameter.h"

#include "data/ArrayValueOfParamItems.h"
#include "data/Parameter.h"
#include "data/SearchCriteria.h"
#include "data/WebPage.h"

namespace Dravnel::Core
{

namespace
{

// The page's allowed-value entry at a position, or null.
const ValueOfParamItem* PageEntry(const SearchCriteria* criteria, size_t position)
{
    if (!criteria || !criteria->GetPage())
        return nullptr;
    const ArrayValueOfParamItems& entries = criteria->GetPage()->GetParameterIndexes();
    return position < entries.GetCount() ? entries[position] : nullptr;
}

} // namespace

SearchCriteriaParameter::SearchCriteriaParameter(const Parameter* parameter, const ParameterValue* value,
                                                 const ParameterValue* defaultValue, size_t parameterIndex, bool isNew)
    : m_parameter(parameter), m_defaultValue(defaultValue), m_parameterIndex(parameterIndex), m_isNew(isNew)
{
    m_values.Add(value);
}

SearchCriteriaParameter::~SearchCriteriaParameter() { m_values.Clear(); }

void SearchCriteriaParameter::SetValue(const ParameterValue* value)
{
    if (!m_values.IsEmpty())
        m_values.RemoveAt(0);
    m_values.Insert(value, 0);
}

void SearchCriteriaParameter::GetAllSupportedValues(const SearchCriteria* criteria, SearchCriteriaValues* values) const
{
    const ValueOfParamItem* entry = PageEntry(criteria, m_parameterIndex);
    if (!entry || !m_parameter || !values)
        return;
    const ParameterValues& all = m_parameter->GetValues();
    for (size_t position : *entry->GetValuesIndexes())
        if (position < all.GetCount())
            values->Add(all[position]);
}

const ParameterValue* SearchCriteriaParameter::FindParameterValue(wxString& text, SearchCriteria* criteria,
                                                                  const SearchCriteriaParameter* other) const
{
    // The request's own entries are keyed by the parameter's position in the site's list,
    // which the page entry at the parameter index names; for a page that lists every site
    // parameter the two positions are the same.
    const ValueOfParamItem* pageEntry = PageEntry(criteria, m_parameterIndex);
    if (!criteria)
        return nullptr;
    const size_t sitePosition = pageEntry ? pageEntry->GetParameterIndex() : m_parameterIndex;
    const ArrayValueOfParamItems& narrowed = criteria->GetParameterIndexes();
    const int position = narrowed.Index(sitePosition);
    const ValueOfParamItem* entry = position >= 0 ? narrowed[position] : pageEntry;
    if (!entry)
        return nullptr;
    const ParameterParseInfo* parseInfo = m_parameter ? m_parameter->GetParseInfo() : nullptr;
    const auto method = parseInfo ? parseInfo->GetFindMethod() : ParameterParseInfo::FIND_EXACT;
    return entry->FindParameterValue(text, method, other ? other->GetValue() : nullptr);
}

SearchCriteriaParameter* SearchCriteriaParameter::Clone(bool allValues) const
{
    auto* copy = new SearchCriteriaParameter(m_parameter, GetValue(), m_defaultValue, m_parameterIndex, true);
    if (allValues)
        for (size_t position = 1; position < m_values.GetCount(); ++position)
            copy->m_values.Add(m_values[position]);
    // A copy of the variant's data rather than a shared reference: the copy may live on a
    // worker thread and wx reference counts are not atomic.
    copy->SetName(GetName());
    if (const wxVariantData* data = GetData())
    {
        if (wxVariantData* own = data->Clone())
            copy->SetData(own);
        else
            copy->wxVariant::operator=(*this);
    }
    return copy;
}

} // namespace Dravnel::Core
