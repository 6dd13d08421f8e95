/*
 * Stores a parameter's display settings and adjusts the map field and caption once, at
 * construction.
 */
#include "data/ParameterUI.h"

namespace Dravnel::Core
{

// Map fields -1 and 22 both become MAP_NONE, while 21 is kept. Without a rule the caption stays as
// given.
ParameterUI::ParameterUI(HtmlUIType element, MapTableFieldType mapField, AreaUIType area, CompareType compareType,
                         const wxString& caption, ValidateExpression* validate, DependentChanges* dependentChanges)
    : m_element(element), m_area(area),
      m_mapField(static_cast<int>(mapField) < 0 || mapField > MAP_LAST ? MAP_NONE : mapField),
      m_caption(validate ? caption + "*" : caption), m_validate(validate), m_dependentChanges(dependentChanges),
      m_compareType(compareType)
{
}

ParameterUI::~ParameterUI() = default;

} // namespace Dravnel::Core
