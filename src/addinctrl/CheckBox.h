#pragma once

#include <wx/checkbox.h>

namespace Dravnel::UI::Controls
{

/// A check box that carries a value id for each of its two states, and hands Tab on to
/// the next control. Main thread only.
class CheckBox : public wxCheckBox
{
public:
    CheckBox() = default;
    CheckBox(wxWindow* parent, int id, const wxString& label, const wxPoint& pos = wxDefaultPosition,
             const wxSize& size = wxDefaultSize, long style = 0, const wxValidator& validator = wxDefaultValidator,
             const wxString& name = wxCheckBoxNameStr);

    bool Create(wxWindow* parent, int id, const wxString& label, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = 0, const wxValidator& validator = wxDefaultValidator,
                const wxString& name = wxCheckBoxNameStr);

    /// The id of the checked (true) or unchecked (false) state; unset ids are 0.
    void SetValueId(bool state, unsigned long id) { m_valueIds[state ? 1 : 0] = id; }
    unsigned long GetValueId(bool state) const { return m_valueIds[state ? 1 : 0]; }

protected:
    void OnChar(wxKeyEvent& event);

private:
    unsigned long m_valueIds[2] = {0, 0};

    wxDECLARE_DYNAMIC_CLASS(CheckBox);
    wxDECLARE_EVENT_TABLE();
};

} // namespace Dravnel::UI::Controls
