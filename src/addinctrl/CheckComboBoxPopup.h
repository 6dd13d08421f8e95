#pragma once

#include <wx/checklst.h>
#include <wx/combo.h>

namespace Dravnel::UI::Controls
{

/// The drop-down of CheckComboBox: a check-list box that is also the combo's popup. Its
/// text is the checked items joined by ", " in item order. Owned by the combo once
/// installed. Main thread only.
class CheckComboBoxPopup : public wxCheckListBox, public wxComboPopup
{
public:
    CheckComboBoxPopup() = default;

    void Init() override {}
    /// Creates the list window (id 1, name "listBox") as a child of the popup window.
    bool Create(wxWindow* parent) override;
    wxWindow* GetControl() override { return this; }
    /// Highlights the item whose text equals the value, ignoring case; checks stay.
    void SetStringValue(const wxString& value) override;
    /// The checked items' texts joined by ", ", in item order.
    wxString GetStringValue() const override;

private:
    void OnCharHook(wxKeyEvent& event);
};

} // namespace Dravnel::UI::Controls
