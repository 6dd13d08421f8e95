/*
 * Gives the toolkit's combo box a key-down handler that passes each key event to the shared Tab
 * navigation.
 */
#include "addinctrl/ComboBox.h"

#include "addinctrl/TabNavigation.h"

namespace Dravnel::UI::Controls
{

// Run-time creation by class name goes through the default constructor, so that one must stay
// available.
wxIMPLEMENT_DYNAMIC_CLASS(ComboBox, wxComboBox);

// clang-format off
wxBEGIN_EVENT_TABLE(ComboBox, wxComboBox)
    EVT_KEY_DOWN(ComboBox::OnChar)
wxEND_EVENT_TABLE()
    // clang-format on

    ComboBox::ComboBox(wxWindow* parent, int id, const wxString& value, const wxPoint& pos, const wxSize& size,
                       const wxArrayString& choices, long style, const wxValidator& validator, const wxString& name)
    : wxComboBox(parent, id, value, pos, size, choices, style, validator, name)
{
}

// The base constructor makes the window here, so no Create call may follow.
ComboBox::ComboBox(wxWindow* parent, int id, const wxString& value, const wxPoint& pos, const wxSize& size, int n,
                   const wxString choices[], long style, const wxValidator& validator, const wxString& name)
    : wxComboBox(parent, id, value, pos, size, n, choices, style, validator, name)
{
}

void ComboBox::OnChar(wxKeyEvent& event) { NavigateOnTab(this, event); }

} // namespace Dravnel::UI::Controls
