#pragma once

#include "data/DependentChanges.h"
#include "data/ValidateExpression.h"

#include <memory>
#include <wx/string.h>

namespace Dravnel::Core
{

/// How a parameter is shown and edited, its validation rule and its dependent changes.
class ParameterUI
{
public:
    /// Kind of editing control.
    enum HtmlUIType : int
    {
        UI_NONE = 0,
        UI_TEXT = 5,
        UI_VALUE_LIST = 6,
        UI_CHECKBOX = 7,
        UI_COMBOBOX = 8,
        UI_LAYOUT_ONLY = 9,
        UI_RADIOBOX = 11,
        UI_CHECKLISTBOX = 12,
        UI_CHECKCOMBOBOX = 13
    };
    /// Area of the criteria editor or detail view; the detail page is parsed differently
    /// for area 6.
    enum AreaUIType : int
    {
        AREA_NONE = 0,
        AREA_DETAIL_EXTRA = 6
    };
    /// Offer or seller column that extracted text fills, for a parameter without a model
    /// type (0 to 21).
    enum MapTableFieldType : int
    {
        MAP_NONE = 0,
        MAP_COUNTRY = 3,
        MAP_ZIP = 5,
        MAP_ADDRESS = 6,
        MAP_PHONE1 = 7,
        MAP_PHONE2 = 8,
        MAP_MOBILE1 = 9,
        MAP_MOBILE2 = 10,
        MAP_FAX1 = 11,
        MAP_FAX2 = 12,
        MAP_URL = 13,
        MAP_MAIL = 14,
        MAP_SKYPE = 15,
        MAP_AOL = 16,
        MAP_MSN = 17,
        MAP_ICQ = 18,
        MAP_LAST = 21
    };
    /// Scoring on the comparison screen.
    enum CompareType : int
    {
        COMPARE_NONE = 0,
        COMPARE_NOT_SCORED = 1,
        COMPARE_GREATER_IS_BETTER = 2,
        COMPARE_SMALLER_IS_BETTER = 3
    };

    /// Takes ownership of the rule and the dependent changes; the caption gets "*" appended
    /// when a rule is given. A map field above 21 is read as 0.
    ParameterUI(HtmlUIType element, MapTableFieldType mapField, AreaUIType area, CompareType compareType,
                const wxString& caption, ValidateExpression* validate, DependentChanges* dependentChanges);
    ~ParameterUI();
    ParameterUI(const ParameterUI&) = delete;
    ParameterUI& operator=(const ParameterUI&) = delete;

    HtmlUIType GetElementUI() const { return m_element; }
    MapTableFieldType GetMapName() const { return m_mapField; }
    AreaUIType GetArea() const { return m_area; }
    CompareType GetCompareType() const { return m_compareType; }
    const wxString& GetText() const { return m_caption; }
    ValidateExpression* GetValidateExpression() const { return m_validate.get(); }
    DependentChanges* GetDependentChanges() const { return m_dependentChanges.get(); }

private:
    HtmlUIType m_element;
    AreaUIType m_area;
    MapTableFieldType m_mapField;
    wxString m_caption;
    std::unique_ptr<ValidateExpression> m_validate;
    std::unique_ptr<DependentChanges> m_dependentChanges;
    CompareType m_compareType;
};

} // namespace Dravnel::Core
