#pragma once

#include <wx/textctrl.h>

namespace Dravnel::UI::Controls
{

class wxTextCtrlWithBitmap;

/// The borderless text field inside wxTextCtrlWithBitmap. Its text, Enter, length and URL
/// events are re-sent as events of the outer control (its id and object) and go no
/// further themselves. Main thread only.
class wxTextBitmapCtrl : public wxTextCtrl
{
public:
    /// A child of `owner` (not owned) named "text", with wxBORDER_NONE added to the style
    /// and no size hints.
    wxTextBitmapCtrl(wxTextCtrlWithBitmap* owner, const wxString& value, int style);

protected:
    void OnText(wxCommandEvent& event);
    void OnTextUrl(wxTextUrlEvent& event);

private:
    wxTextCtrlWithBitmap* m_owner;

    wxDECLARE_EVENT_TABLE();
};

} // namespace Dravnel::UI::Controls
