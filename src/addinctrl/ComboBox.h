/*
 * Declares a combo box that keeps the toolkit's construction parameters and differs in its
 * key-down handling.
 */
#pragma once

#include <wx/combobox.h>

namespace Dravnel::UI::Controls
{

/// The toolkit's combo box, handing Tab on to the next control. Main thread only.
class ComboBox : public wxComboBox
{
public:
    // Makes no window yet: the inherited Create must follow before the control is used.
    ComboBox() = default;
    ComboBox(wxWindow* parent, int id, const wxString& value, const wxPoint& pos, const wxSize& size,
             const wxArrayString& choices, long style = 0, const wxValidator& validator = wxDefaultValidator,
             const wxString& name = wxComboBoxNameStr);
    // With n at 0 the choices are not read, so they may stay null and the list starts empty.
    ComboBox(wxWindow* parent, int id, const wxString& value = wxEmptyString, const wxPoint& pos = wxDefaultPosition,
             const wxSize& size = wxDefaultSize, int n = 0, const wxString choices[] = nullptr, long style = 0,
             const wxValidator& validator = wxDefaultValidator, const wxString& name = wxComboBoxNameStr);

protected:
    void OnChar(wxKeyEvent& event);

private:
    wxDECLARE_DYNAMIC_CLASS(ComboBox);
    wxDECLARE_EVENT_TABLE();
};

} // namespace Dravnel::UI::Controls
