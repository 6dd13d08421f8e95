#pragma once

#include "data/SearchCriteriaValues.h"

#include <wx/string.h>
#include <wx/variant.h>

namespace Dravnel::Core
{

class Parameter;
class ParameterValue;
class SearchCriteria;

/// One parameter of a search request (or of an offer) with its chosen values. The variant
/// it is holds the request's own text for the parameter (what the user typed, or the text
/// of the chosen value). Owns none of the objects it points to.
class SearchCriteriaParameter : public wxVariant
{
public:
    /// The chosen values start as [value], even when value is null; the text is empty.
    /// `parameterIndex` is the position of the parameter's entry among the page's
    /// allowed-value entries.
    SearchCriteriaParameter(const Parameter* parameter, const ParameterValue* value, const ParameterValue* defaultValue,
                            size_t parameterIndex, bool isNew);
    ~SearchCriteriaParameter() override;
    SearchCriteriaParameter(const SearchCriteriaParameter&) = delete;
    SearchCriteriaParameter& operator=(const SearchCriteriaParameter&) = delete;

    const Parameter* GetParameter() const { return m_parameter; }
    SearchCriteriaValues& GetValues() { return m_values; }
    const SearchCriteriaValues& GetValues() const { return m_values; }
    /// The first chosen value, or null.
    const ParameterValue* GetValue() const { return m_values.IsEmpty() ? nullptr : m_values[0]; }
    /// Replaces the first chosen value.
    void SetValue(const ParameterValue* value);
    const ParameterValue* GetDefaultValue() const { return m_defaultValue; }
    void SetDefaultValue(const ParameterValue* value) { m_defaultValue = value; }
    size_t GetParameterIndex() const { return m_parameterIndex; }
    /// Not yet stored in the database.
    bool IsNew() const { return m_isNew; }
    void MarkAsUsed() { m_isNew = false; }
    /// Undoes `MarkAsUsed` when the statements that stored the value were rolled back.
    void MarkAsNew() { m_isNew = true; }

    /// Appends the parameter's values that the request's page allows, in the entry's order.
    void GetAllSupportedValues(const SearchCriteria* criteria, SearchCriteriaValues* values) const;
    /// Matches text found in a page against the values the request still allows (its own
    /// narrowed entry, else the page's), preferring `other`'s chosen value.
    const ParameterValue* FindParameterValue(wxString& text, SearchCriteria* criteria,
                                             const SearchCriteriaParameter* other) const;
    /// A new parameter owned by the caller, flagged new, with the first chosen value (or all
    /// of them) and the text.
    SearchCriteriaParameter* Clone(bool allValues) const;

private:
    const Parameter* m_parameter;
    SearchCriteriaValues m_values;
    const ParameterValue* m_defaultValue;
    size_t m_parameterIndex;
    bool m_isNew;
};

} // namespace Dravnel::Core
