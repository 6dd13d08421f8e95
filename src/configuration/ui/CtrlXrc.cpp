/*
 * Carries values between the controls of an options window and the settings fields bound to them.
 * The constructor sorts a control into a kind by its class name, and both transfers switch on that
 * kind. TransferToCtrl converts the field's value to what the control takes. TransferFromCtrl
 * reads the control into a variant, converts it when its type differs from the field's, and hands
 * it to the field's SetValue, whose answer it returns. A mismatch between control, kind and value
 * is logged and gives false.
 */
#include "configuration/ui/CtrlXrc.h"

#include "addinctrl/ICustomCtrl.h"
#include "configuration/FieldInfo.h"
#include "configuration/wxVariantHendler.h"

#include <map>
#include <wx/calctrl.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/hyperlink.h>
#include <wx/listbox.h>
#include <wx/log.h>
#include <wx/radiobox.h>
#include <wx/radiobut.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

namespace Dravnel::Configuration
{
namespace
{

// wxGTK's calendar is the native control, whose class reports "wxGtkCalendarCtrl".
const std::map<wxString, int>& TypesByClassName()
{
    // Names are matched exactly, and base classes are not tried. A program class that declares its
    // own class name therefore needs an entry here, or it is taken as Other and only its label is
    // transferred. Kinds entered under a program name must still derive from the toolkit class
    // that ControlAs asks for, or from ICustomCtrl for Custom.
    static const std::map<wxString, int> types = {
        {"TextCtrl", CtrlXrc::TextCtrl},
        {"wxTextCtrl", CtrlXrc::TextCtrl},
        {"CheckBox", CtrlXrc::CheckBox},
        {"wxCheckBox", CtrlXrc::CheckBox},
        {"ComboBox", CtrlXrc::ComboBox},
        {"wxComboBox", CtrlXrc::ComboBox},
        {"wxChoice", CtrlXrc::Choice},
        {"Slider", CtrlXrc::Slider},
        {"wxSlider", CtrlXrc::Slider},
        {"wxListBox", CtrlXrc::ListBox},
        {"RadioBox", CtrlXrc::RadioBox},
        {"wxRadioBox", CtrlXrc::RadioBox},
        {"wxCalendarCtrl", CtrlXrc::CalendarCtrl},
        {"wxGtkCalendarCtrl", CtrlXrc::CalendarCtrl},
        {"RadioButton", CtrlXrc::RadioButton},
        {"wxRadioButton", CtrlXrc::RadioButton},
        {"SpinCtrl", CtrlXrc::SpinCtrl},
        {"wxSpinCtrl", CtrlXrc::SpinCtrl},
        {"wxHyperlinkCtrl", CtrlXrc::HyperlinkCtrl},
        {"SitesFilter", CtrlXrc::Custom},
        {"SitePriority", CtrlXrc::Custom},
        {"BarPanel", CtrlXrc::Custom},
        {"Button", CtrlXrc::Button},
        {"wxButton", CtrlXrc::Button},
    };
    return types;
}

// The control as the class its kind stands for; null, logged, when it is not one (a
// program class that reports a toolkit name without deriving from that class).
template <class T> T* ControlAs(const CtrlXrc* binding, const char* className)
{
    T* control = dynamic_cast<T*>(binding->GetCtrl());
    if (!control)
        wxLogError("The options control \"%s\" is not a %s.", binding->GetCtrl()->GetName(), className);
    return control;
}

// The value's text form as the settings file writes it, so that it reads back the same.
wxString TextOf(const wxVariant& value)
{
    wxString text;
    // Types that WriteText does not handle fall back to the variant's own string form, so messages
    // and labels still have a text.
    if (!wxVariantHendler::WriteText(value, text))
        text = value.MakeString();
    return text;
}

bool AsLong(const CtrlXrc* binding, const wxVariant& value, long& number)
{
    // Convert() also accepts other types that can give a number: a double loses its fraction, so
    // 2.9 becomes 2. A list or a null value is refused.
    if (value.Convert(&number))
        return true;
    wxLogError("The settings value \"%s\" of the options control \"%s\" is not a number.", TextOf(value),
               binding->GetCtrl()->GetName());
    return false;
}

bool AsBool(const CtrlXrc* binding, const wxVariant& value, bool& flag)
{
    // Numbers count as true unless they are 0; texts pass only as true, yes or 1 and false, no or
    // 0, in either case.
    if (value.Convert(&flag))
        return true;
    wxLogError("The settings value \"%s\" of the options control \"%s\" is not a yes or no.", TextOf(value),
               binding->GetCtrl()->GetName());
    return false;
}

// A hyperlink keeps its URL and label in a list of two strings, URL first.
bool IsLinkValue(const wxVariant& value)
{
    // The order of the tests matters: counting and indexing are valid only once the type is known
    // to be a list and the count at least 2. Further entries are ignored.
    return value.GetType() == "list" && value.GetCount() >= 2 && value[0].GetType() == "string" &&
           value[1].GetType() == "string";
}

template <class T> bool SelectIndex(const CtrlXrc* binding, const wxVariant& value, const char* className)
{
    T* control = ControlAs<T>(binding, className);
    long index = 0;
    // The control is tested first, so one failure logs one message: ControlAs has already reported
    // a control that does not fit.
    if (!control || !AsLong(binding, value, index))
        return false;
    control->SetSelection(static_cast<int>(index));
    return true;
}

template <class T> bool SetNumber(const CtrlXrc* binding, const wxVariant& value, const char* className)
{
    T* control = ControlAs<T>(binding, className);
    long number = 0;
    if (!control || !AsLong(binding, value, number))
        return false;
    control->SetValue(static_cast<int>(number));
    return true;
}

template <class T> bool SetFlag(const CtrlXrc* binding, const wxVariant& value, const char* className)
{
    T* control = ControlAs<T>(binding, className);
    bool flag = false;
    if (!control || !AsBool(binding, value, flag))
        return false;
    control->SetValue(flag);
    return true;
}

template <class T> bool ReadIndex(const CtrlXrc* binding, wxVariant& value, const char* className)
{
    T* control = ControlAs<T>(binding, className);
    if (!control)
        return false;
    // Stored as long, the type SelectIndex reads back. A list without a selection gives
    // wxNOT_FOUND, so -1 is a regular value here and not a failure.
    value = static_cast<long>(control->GetSelection());
    return true;
}

// The value the control holds, in the form of its kind; false when the control does not fit.
bool ReadControl(const CtrlXrc* binding, wxVariant& value)
{
    // The caller must pass a null variant. Most cases assign it only when ControlAs succeeds, so a
    // value that is still null at the end means failure. An empty text is not null and counts as
    // read.
    wxWindow* window = binding->GetCtrl();
    switch (binding->GetType())
    {
    case CtrlXrc::TextCtrl:
        if (auto* text = ControlAs<wxTextCtrl>(binding, "wxTextCtrl"))
            value = text->GetValue();
        return !value.IsNull();
    case CtrlXrc::CheckBox:
        if (auto* box = ControlAs<wxCheckBox>(binding, "wxCheckBox"))
            value = box->GetValue();
        return !value.IsNull();
    case CtrlXrc::ComboBox:
        if (auto* combo = ControlAs<wxComboBox>(binding, "wxComboBox"))
        {
            // The text may have been typed: it is the selection only when it matches an item.
            int index = combo->GetSelection();
            // wxNOT_FOUND is tested first because GetString() needs a valid index. Keeping a
            // matching selection matters with equal items: in "A", "B", "A" with the last one
            // chosen the index stays 2, while the search would give 0. The search is
            // case-sensitive, so "a" typed there gives -1.
            if (index == wxNOT_FOUND || combo->GetString(index) != combo->GetValue())
                index = combo->FindString(combo->GetValue(), true);
            value = static_cast<long>(index);
        }
        return !value.IsNull();
    case CtrlXrc::Choice:
        return ReadIndex<wxChoice>(binding, value, "wxChoice");
    case CtrlXrc::Slider:
        if (auto* slider = ControlAs<wxSlider>(binding, "wxSlider"))
            value = static_cast<long>(slider->GetValue());
        return !value.IsNull();
    case CtrlXrc::ListBox:
        return ReadIndex<wxListBox>(binding, value, "wxListBox");
    case CtrlXrc::RadioBox:
        return ReadIndex<wxRadioBox>(binding, value, "wxRadioBox");
    case CtrlXrc::CalendarCtrl:
        if (auto* calendar = ControlAs<wxCalendarCtrl>(binding, "wxCalendarCtrl"))
            value = calendar->GetDate();
        return !value.IsNull();
    case CtrlXrc::RadioButton:
        if (auto* button = ControlAs<wxRadioButton>(binding, "wxRadioButton"))
            value = button->GetValue();
        return !value.IsNull();
    case CtrlXrc::SpinCtrl:
        if (auto* spin = ControlAs<wxSpinCtrl>(binding, "wxSpinCtrl"))
            value = static_cast<long>(spin->GetValue());
        return !value.IsNull();
    case CtrlXrc::HyperlinkCtrl:
        if (auto* link = ControlAs<wxHyperlinkCtrl>(binding, "wxHyperlinkCtrl"))
        {
            wxVariantList items;
            // The variant copies the items; the list frees its own.
            items.DeleteContents(true);
            items.Append(new wxVariant(link->GetURL()));
            items.Append(new wxVariant(link->GetLabel()));
            value = wxVariant(items);
        }
        return !value.IsNull();
    case CtrlXrc::Custom:
        // A custom control that returns a null variant is treated as a failed read.
        if (auto* custom = ControlAs<UI::Controls::ICustomCtrl>(binding, "control with a settings value"))
            value = custom->GetValue();
        return !value.IsNull();
    default:
        // For kinds without a case of their own the label is the value, the counterpart of the
        // default case in TransferToCtrl. Buttons do not get here, as TransferFromCtrl returns
        // before reading them.
        value = window->GetLabel();
        return true;
    }
}

} // namespace

// The control must not be null, since GetType asks it for its class at once. The kind is taken
// from the parameter, so it does not depend on the order in which the members are declared.
CtrlXrc::CtrlXrc(wxWindow* control, FieldInfo* field) : m_control(control), m_field(field), m_type(GetType(control)) {}

int CtrlXrc::GetType(wxWindow* control)
{
    const auto& types = TypesByClassName();
    // The class information is that of the most derived class that declares one. A subclass
    // without its own declaration reports its base, for example "wxTextCtrl", and is handled as
    // that.
    const auto found = types.find(control->GetClassInfo()->GetClassName());
    return found == types.end() ? Other : found->second;
}

// On false the control keeps what it showed, because each case checks the value before it changes
// anything.
bool CtrlXrc::TransferToCtrl(CtrlXrc* binding)
{
    const wxVariant& value = binding->GetField()->GetValue();
    wxWindow* window = binding->GetCtrl();
    switch (binding->GetType())
    {
    case TextCtrl:
        if (auto* text = ControlAs<wxTextCtrl>(binding, "wxTextCtrl"))
        {
            // SetValue(), unlike ChangeValue(), sends wxEVT_TEXT, so handlers bound to the text
            // box also run when the settings are shown.
            text->SetValue(TextOf(value));
            return true;
        }
        return false;
    case CheckBox:
        return SetFlag<wxCheckBox>(binding, value, "wxCheckBox");
    case ComboBox:
        return SelectIndex<wxComboBox>(binding, value, "wxComboBox");
    case Choice:
        return SelectIndex<wxChoice>(binding, value, "wxChoice");
    case Slider:
        return SetNumber<wxSlider>(binding, value, "wxSlider");
    case ListBox:
        return SelectIndex<wxListBox>(binding, value, "wxListBox");
    case RadioBox:
        return SelectIndex<wxRadioBox>(binding, value, "wxRadioBox");
    case CalendarCtrl:
        if (auto* calendar = ControlAs<wxCalendarCtrl>(binding, "wxCalendarCtrl"))
        {
            wxDateTime date;
            // Both tests are needed: a date variant can hold an invalid wxDateTime, which
            // Convert() passes on and the calendar cannot show.
            if (!value.Convert(&date) || !date.IsValid())
            {
                wxLogError("The settings value \"%s\" of the options control \"%s\" is not a date.", TextOf(value),
                           window->GetName());
                return false;
            }
            calendar->SetDate(date);
            return true;
        }
        return false;
    case RadioButton:
        return SetFlag<wxRadioButton>(binding, value, "wxRadioButton");
    case SpinCtrl:
        return SetNumber<wxSpinCtrl>(binding, value, "wxSpinCtrl");
    case HyperlinkCtrl:
        if (auto* link = ControlAs<wxHyperlinkCtrl>(binding, "wxHyperlinkCtrl"))
        {
            if (!IsLinkValue(value))
            {
                wxLogError("The settings value \"%s\" of the link \"%s\" is not a URL and a label.", value.MakeString(),
                           window->GetName());
                return false;
            }
            link->SetURL(value[0].GetString());
            link->SetLabel(value[1].GetString());
            return true;
        }
        return false;
    case Custom:
        if (auto* custom = ControlAs<UI::Controls::ICustomCtrl>(binding, "control with a settings value"))
        {
            // The control gets a variant object of its own, so assigning to it does not replace
            // the value in the field.
            wxVariant copy = value;
            custom->SetValue(copy);
            return true;
        }
        return false;
    // A button has no value to show. Without this case it would fall to the default and have its
    // label overwritten by the setting.
    case Button:
        return true;
    default:
        window->SetLabel(TextOf(value));
        return true;
    }
}

// False leaves open who refused: the control did not fit its kind, the value could not be
// converted, or the field's SetValue said no. In the first two cases the field has not been
// touched. A text box on a long field shows the path: "8080" is read as a string, converted to the
// long 8080 and then offered to the field, while "80x" stops at the conversion.
bool CtrlXrc::TransferFromCtrl(CtrlXrc* binding)
{
    if (binding->GetType() == Button)
        return true;
    wxVariant value;
    if (!ReadControl(binding, value))
        return false;
    FieldInfo* field = binding->GetField();
    const wxString fieldType = field->GetValue().GetType();
    // A field that holds null has no type to convert to, so it is offered the value in the
    // control's own type.
    if (value.GetType() == fieldType || field->GetValue().IsNull())
        return field->SetValue(value);
    // Converted here rather than by the field, so that the listeners see the value and a
    // text that is no value of the field's type is refused instead of stored as 0.
    wxVariant converted;
    if (!ConvertToFieldType(value, fieldType, converted))
    {
        wxLogWarning("The value \"%s\" of the options control \"%s\" is not a %s.", TextOf(value),
                     binding->GetCtrl()->GetName(), fieldType);
        return false;
    }
    return field->SetValue(converted);
}

// The message comes from the field alone; a control of the wrong class or a text that does not
// convert is reported in the log instead.
wxString CtrlXrc::GetErrorMessage(const CtrlXrc* binding) { return binding->GetField()->GetErrorMessage(); }

// Every conversion goes through the text form of the value, which is then parsed as the field's
// type. A value that has no text form is refused.
bool CtrlXrc::ConvertToFieldType(const wxVariant& value, const wxString& fieldType, wxVariant& converted)
{
    wxString text;
    if (!wxVariantHendler::WriteText(value, text))
        return false;
    // Trimmed in a copy: numbers may have blanks around them, but ReadText below gets the text as
    // it was, since blanks can be part of a string.
    const wxString trimmed = wxString(text).Trim(true).Trim(false);
    if (fieldType == "long" || fieldType == "bool")
    {
        long number = 0;
        // ToLong() wants the whole text to be one decimal number within range, so an empty text,
        // "12a" and an overflow are refused. A bool follows the same path: "2" gives true, while
        // "yes" is refused.
        if (!trimmed.ToLong(&number))
            return false;
        converted = fieldType == "long" ? wxVariant(number) : wxVariant(number != 0);
        return true;
    }
    if (fieldType == "double")
    {
        // As the settings file reads it: a comma stands for the decimal point when there is no point.
        wxString decimal = trimmed;
        // Only the first comma is replaced, and only without a point: "1,5" becomes 1.5, while
        // "1,234.5" and "1,234,5" keep a comma and are refused. ToCDouble() expects a point
        // whatever the user's locale, which is why the comma has to go.
        if (!decimal.Contains("."))
            decimal.Replace(",", ".", false);
        double number = 0;
        if (!decimal.ToCDouble(&number))
            return false;
        converted = number;
        return true;
    }
    return wxVariantHendler::ReadText(fieldType, text, converted);
}

} // namespace Dravnel::Configuration
