#pragma once

#include <wx/srchctrl.h>

namespace Dravnel::UI::Controls
{

/// The search field of the offer and contact strips. Its drop-down menu offers the
/// remembered searches: with an empty field the newest ten, while typing up to eleven that
/// contain the text (ignoring case). A pick puts the entry into the field without a text
/// event. The field runs no search itself: its owner reacts to Enter and the search button
/// and then calls UpdateAutoComplete. Main thread only.
class SearchCtrl : public wxSearchCtrl
{
public:
    /// Command id of the first menu entry; entry n carries FIRST_MENU_ID + n.
    static constexpr int FIRST_MENU_ID = 9650;

    SearchCtrl() = default;
    SearchCtrl(wxWindow* parent, int id, const wxString& value = wxEmptyString, const wxPoint& pos = wxDefaultPosition,
               const wxSize& size = wxDefaultSize, long style = 0, const wxValidator& validator = wxDefaultValidator,
               const wxString& name = wxSearchCtrlNameStr);

    /// The remembered searches, newest first; not owned (the shared history of the search
    /// boxes). Rebuilds the menu.
    void SetAutoComplete(wxArrayString* history);
    /// Rebuilds the menu from the history and the current text. When nothing matches, the
    /// previous menu stays on the field (its picks then do nothing).
    void UpdateMenu();
    /// Puts the current text, as typed, at the front of the history, dropping an entry equal
    /// to it ignoring case, or the oldest when the history is full. The menu is not rebuilt.
    void UpdateAutoComplete();
    /// The texts of the current menu, in menu order.
    const wxArrayString& GetMatches() const { return m_matches; }

protected:
    void OnText(wxCommandEvent& event);
    void OnContextMenu(wxCommandEvent& event);

private:
    wxArrayString* m_history = nullptr;
    wxArrayString m_matches;

    wxDECLARE_DYNAMIC_CLASS(SearchCtrl);
    wxDECLARE_EVENT_TABLE();
};

} // namespace Dravnel::UI::Controls
