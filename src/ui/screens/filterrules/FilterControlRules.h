#pragma once

#include <vector>
#include <wx/string.h>

namespace Dravnel::Core
{
class SearchCriteria;
class SearchCriteriaParameter;
class SearchCriteriaParameters;
} // namespace Dravnel::Core

namespace Dravnel::UI
{

/// The decisions of the search-request editor that need no window: the editor asks them
/// while it binds parameters to the layout's controls and trims the layout. Stateless.
class FilterControlRules
{
public:
    /// How the trimming treats a control, by its class name.
    enum ControlClass : int
    {
        /// Combo boxes and text fields: they sit in a sizer of their own inside their cell.
        CONTROL_TEXT_LIKE,
        /// Check boxes and radio boxes: they sit directly in their cell.
        CONTROL_CHOICE_LIKE,
        CONTROL_LABEL,
        /// Anything else (check lists, check combos, lines...): never removed.
        CONTROL_OTHER
    };

    /// What binding does with one parameter of the request.
    enum Binding : int
    {
        /// Kept in the relations without a control and never given one.
        BINDING_NONE,
        /// Kept without a layout control: its choices are none or only "any".
        BINDING_NO_CHOICE,
        /// Bound to the layout control named after its model type.
        BINDING_LAYOUT
    };

    /// One row of the generated "Others" section: the element kinds of its columns in
    /// order (a kind that makes no control keeps its column empty) and the stretch spacers
    /// that fill the last row up to three columns.
    struct OthersRow
    {
        std::vector<int> kinds;
        int fillers = 0;
    };

    static ControlClass ClassOf(const wxString& className);
    /// The layout name of a model type's control, "ID_<type>".
    static wxString ControlName(int modelType);
    /// What binding does with the parameter: no model type or no element kind gives
    /// BINDING_NONE; a value list or combo box (kinds 6 and 8) whose page allows no value,
    /// or only the one that stands for any value, gives BINDING_NO_CHOICE.
    static Binding BindingOf(const Core::SearchCriteriaParameter& parameter, const Core::SearchCriteria& criteria);
    /// Whether the parameter at `position` has a range whose TO parameter is the next in
    /// the list.
    static bool IsRangeWithNext(const Core::SearchCriteriaParameters& parameters, size_t position);
    /// Whether the parameter is a FROM end of a range split into two controls (text
    /// fields, kind 5, or combo boxes, kind 8).
    static bool IsSplitRangeKind(int kind) { return kind == 5 || kind == 8; }
    /// The width of each half of a range whose FROM control was `width` pixels wide:
    /// half of it less the dash's share, 9 pixels for text fields and 8 for combo boxes.
    static int RangeHalfWidth(int width, int kind);
    /// Whether an "Others" column of this element kind gets a generated control.
    static bool MakesOthersControl(int kind);
    /// The "Others" grid for the kinds of the parameters left without a control, three
    /// columns a row; empty when there are none.
    static std::vector<OthersRow> PlanOthers(const std::vector<int>& kinds);
};

} // namespace Dravnel::UI
