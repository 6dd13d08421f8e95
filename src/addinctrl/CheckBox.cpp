/*
 * Builds the check box through one Create path for both construction styles and routes its
 * key-down events to the Tab handling in TabNavigation.
 */
#include "addinctrl/CheckBox.h"

#include "addinctrl/TabNavigation.h"

namespace Dravnel::UI::Controls
{

wxIMPLEMENT_DYNAMIC_CLASS(CheckBox, wxCheckBox);

// clang-format off
wxBEGIN_EVENT_TABLE(CheckBox, wxCheckBox)
    EVT_KEY_DOWN(CheckBox::OnChar)
wxEND_EVENT_TABLE()
    // clang-format on

    CheckBox::CheckBox(wxWindow* parent, int id, const wxString& label, const wxPoint& pos, const wxSize& size,
                       long style, const wxValidator& validator, const wxString& name)
{
    // The base part is default-constructed without a window; this call makes it, so one-step and
    // two-step creation end in the same code.
    Create(parent, id, label, pos, size, style, validator, name);
}

bool CheckBox::Create(wxWindow* parent, int id, const wxString& label, const wxPoint& pos, const wxSize& size,
                      long style, const wxValidator& validator, const wxString& name)
{
    return wxCheckBox::Create(parent, id, label, pos, size, style, validator, name);
}

void CheckBox::OnChar(wxKeyEvent& event) { NavigateOnTab(this, event); }

} // namespace Dravnel::UI::Controls
