#pragma once

#include <wx/string.h>

class wxVariant;
class wxWindow;

namespace Dravnel::Configuration
{

class FieldInfo;

/// One control of an options page bound to a settings field. The kind of the control is
/// told by the name its class reports to wx, and fixes how a value moves: from the field
/// into the control when the page is shown, and from the control into the field, through
/// the field's listeners, when the page is confirmed. Holds no value of its own. Main
/// thread only; lives as long as the page.
class CtrlXrc
{
public:
    /// Kinds of control, by class name.
    enum Type
    {
        Button = -1, // "Button", "wxButton": nothing moves
        Other = -2,  // any other name: the value's text as the control's label
        TextCtrl = 1,
        CheckBox = 2,
        ComboBox = 3,
        Choice = 4,
        Slider = 5,
        ListBox = 6,
        RadioBox = 7,
        CalendarCtrl = 8,
        RadioButton = 9,
        SpinCtrl = 10,
        HyperlinkCtrl = 11,
        Custom = 12 // moves the value through UI::Controls::ICustomCtrl
    };

    /// Neither is owned: the control belongs to the page, the field to the settings store.
    CtrlXrc(wxWindow* control, FieldInfo* field);
    CtrlXrc(const CtrlXrc&) = delete;
    CtrlXrc& operator=(const CtrlXrc&) = delete;

    /// The kind of a control by its class name, exactly and case included.
    static int GetType(wxWindow* control);

    int GetType() const { return m_type; }
    wxWindow* GetCtrl() const { return m_control; }
    FieldInfo* GetField() const { return m_field; }

    /// Shows the field's value in the control; false (logged) when the control or the
    /// value does not fit its kind.
    bool SetControlValue() { return TransferToCtrl(this); }
    /// Offers the control's value to the field; false when it was refused, by the
    /// listeners or because the control's text is not a value of the field's type.
    bool SetFieldValue() { return TransferFromCtrl(this); }
    static bool TransferToCtrl(CtrlXrc* binding);
    static bool TransferFromCtrl(CtrlXrc* binding);

    /// The listeners' reason for the field's last refusal; empty when there is none to give.
    wxString GetErrorMessage() const { return GetErrorMessage(this); }
    static wxString GetErrorMessage(const CtrlXrc* binding);

    /// The value in the type of the field's value, `fieldType`: a number must be the whole
    /// text (a comma decimal reads as in the settings file). False when it is not, or the
    /// value has no text form.
    static bool ConvertToFieldType(const wxVariant& value, const wxString& fieldType, wxVariant& converted);

private:
    wxWindow* m_control; // not owned: a child of the page
    FieldInfo* m_field;  // not owned: a field of the settings store
    int m_type;
};

} // namespace Dravnel::Configuration
