/*
 * Makes the check list that drops down from the combo, turns its checks into the combo's text and
 * closes it on Escape.
 */
#include "addinctrl/CheckComboBoxPopup.h"

namespace Dravnel::UI::Controls
{

bool CheckComboBoxPopup::Create(wxWindow* parent)
{
    if (!wxCheckListBox::Create(parent, 1, wxPoint(0, 0), wxDefaultSize, 0, nullptr, wxBORDER_SIMPLE,
                                wxDefaultValidator, "listBox"))
        return false;
    // The popup grabs the keyboard: Escape reaches the list, not the combo.
    Bind(wxEVT_CHAR_HOOK, &CheckComboBoxPopup::OnCharHook, this);
    return true;
}

void CheckComboBoxPopup::SetStringValue(const wxString& value)
{
    const int found = FindString(value, false);
    if (found != wxNOT_FOUND)
        SetSelection(found);
}

wxString CheckComboBoxPopup::GetStringValue() const
{
    wxString text;
    for (unsigned int i = 0; i < GetCount(); ++i)
        if (IsChecked(i))
            text << GetString(i) << ", ";
    // Each checked item adds its text and two separator characters: "A" and "C" give "A, C, ", and
    // the last two go. With nothing checked there is no separator to cut.
    if (!text.empty())
        text.RemoveLast(2);
    return text;
}

void CheckComboBoxPopup::OnCharHook(wxKeyEvent& event)
{
    if (event.GetKeyCode() == WXK_ESCAPE)
        Dismiss();
    else
        event.Skip();
}

} // namespace Dravnel::UI::Controls
