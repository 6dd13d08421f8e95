/*
 * Sorts controls and parameters into the cases the request editor handles differently, and
 * computes the arithmetic of split ranges and generated rows. BindingOf decides from the
 * parameter's definition first and asks for the supported values only when the element kind is a
 * list or combo box. PlanOthers lays out kinds without judging them; MakesOthersControl answers
 * separately whether a column gets a control. Nothing is kept between calls.
 */
#include "ui/screens/filterrules/FilterControlRules.h"

#include "data/Parameter.h"
#include "data/ParameterUI.h"
#include "data/ParameterValue.h"
#include "data/Range.h"
#include "data/SearchCriteria.h"
#include "data/SearchCriteriaParameter.h"
#include "data/SearchCriteriaParameters.h"
#include "data/SearchCriteriaValues.h"

namespace Dravnel::UI
{

FilterControlRules::ControlClass FilterControlRules::ClassOf(const wxString& className)
{
    // The match is exact and case-sensitive, with and without the "wx" prefix; any other name
    // falls through to CONTROL_OTHER.
    if (className == "ComboBox" || className == "TextCtrl" || className == "wxComboBox" || className == "wxTextCtrl")
        return CONTROL_TEXT_LIKE;
    if (className == "CheckBox" || className == "RadioBox" || className == "wxCheckBox" || className == "wxRadioBox")
        return CONTROL_CHOICE_LIKE;
    if (className == "StaticText" || className == "wxStaticText")
        return CONTROL_LABEL;
    return CONTROL_OTHER;
}

wxString FilterControlRules::ControlName(int modelType) { return wxString::Format("ID_%d", modelType); }

FilterControlRules::Binding FilterControlRules::BindingOf(const Core::SearchCriteriaParameter& parameter,
                                                          const Core::SearchCriteria& criteria)
{
    const Core::Parameter* definition = parameter.GetParameter();
    const Core::ParameterUI* ui = definition ? definition->GetParameterUI() : nullptr;
    // A missing definition or missing UI description counts as UI_NONE, so both end in
    // BINDING_NONE below.
    const int kind = ui ? ui->GetElementUI() : Core::ParameterUI::UI_NONE;
    if (!definition || definition->GetModelType() == Core::Parameter::CMT_NONE || kind == Core::ParameterUI::UI_NONE)
        return BINDING_NONE;
    if (kind == Core::ParameterUI::UI_VALUE_LIST || kind == Core::ParameterUI::UI_COMBOBOX)
    {
        Core::SearchCriteriaValues values;
        parameter.GetAllSupportedValues(&criteria, &values);
        // The count is tested before the first value is read. A single concrete value still gets a
        // layout control; only a lone "any" value does not.
        if (values.IsEmpty() || (values.GetCount() == 1 && values[0]->IsAnyValue()))
            return BINDING_NO_CHOICE;
    }
    return BINDING_LAYOUT;
}

bool FilterControlRules::IsRangeWithNext(const Core::SearchCriteriaParameters& parameters, size_t position)
{
    // Adding to the position, rather than subtracting from the count, keeps an empty list from
    // wrapping the unsigned value.
    if (position + 1 >= parameters.GetCount())
        return false;
    const Core::Range* range = parameters[position]->GetParameter()->GetRange();
    const Core::Parameter* next = parameters[position + 1]->GetParameter();
    // Only the direct neighbour counts: a range whose TO id is 12 matches when the next parameter
    // has id 12, not when another one stands between them.
    return range && next && next->GetId() == range->GetTo();
}

// The division drops the odd pixel first: a width of 201 gives 100 - 9 = 91 for kind 5 and 100 - 8
// = 92 otherwise.
int FilterControlRules::RangeHalfWidth(int width, int kind) { return width / 2 - (kind == 5 ? 9 : 8); }

bool FilterControlRules::MakesOthersControl(int kind)
{
    switch (kind)
    {
    case Core::ParameterUI::UI_TEXT:
    case Core::ParameterUI::UI_CHECKBOX:
    case Core::ParameterUI::UI_COMBOBOX:
    case Core::ParameterUI::UI_RADIOBOX:
    case Core::ParameterUI::UI_CHECKLISTBOX:
    case Core::ParameterUI::UI_CHECKCOMBOBOX:
        return true;
    default:
        return false;
    }
}

std::vector<FilterControlRules::OthersRow> FilterControlRules::PlanOthers(const std::vector<int>& kinds)
{
    std::vector<OthersRow> rows;
    if (kinds.empty())
        return rows;
    rows.emplace_back();
    for (int kind : kinds)
    {
        // A row is opened only when a further kind needs it, so three kinds leave no empty row
        // behind.
        if (rows.back().kinds.size() == 3)
            rows.emplace_back();
        rows.back().kinds.push_back(kind);
    }
    // Only the last row can be short: seven kinds give rows of 3, 3 and 1, the last with 2
    // fillers.
    rows.back().fillers = 3 - static_cast<int>(rows.back().kinds.size());
    return rows;
}

} // namespace Dravnel::UI
