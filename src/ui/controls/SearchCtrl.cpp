#include "ui/controls/SearchCtrl.h"

#include <wx/menu.h>

namespace Dravnel::UI::Controls
{
namespace
{

/// Entries offered for an empty field, and at most for a typed text.
constexpr size_t NEWEST_SHOWN = 10;
constexpr size_t MATCHES_SHOWN = 11;
/// The history never grows past this by recording.
constexpr size_t HISTORY_SIZE = 100;

} // namespace

wxIMPLEMENT_DYNAMIC_CLASS(SearchCtrl, wxSearchCtrl);

// clang-format off
wxBEGIN_EVENT_TABLE(SearchCtrl, wxSearchCtrl)
    EVT_TEXT(wxID_ANY, SearchCtrl::OnText)
    EVT_MENU(wxID_ANY, SearchCtrl::OnContextMenu)
wxEND_EVENT_TABLE();
// clang-format on

SearchCtrl::SearchCtrl(wxWindow* parent, int id, const wxString& value, const wxPoint& pos, const wxSize& size,
                       long style, const wxValidator& validator, const wxString& name)
    : wxSearchCtrl(parent, id, value, pos, size, style, validator, name)
{
}

void SearchCtrl::SetAutoComplete(wxArrayString* history)
{
    m_history = history;
    UpdateMenu();
}

void SearchCtrl::UpdateMenu()
{
    const wxString text = GetValue();
    m_matches.clear();
    if (m_history)
    {
        if (text.empty())
        {
            for (size_t i = 0; i < m_history->size() && i < NEWEST_SHOWN; ++i)
                m_matches.Add((*m_history)[i]);
        }
        else
        {
            const wxString upper = text.Upper();
            for (const wxString& entry : *m_history)
            {
                const wxString entryUpper = entry.Upper();
                if (entryUpper != upper && entryUpper.Contains(upper))
                {
                    m_matches.Add(entry);
                    if (m_matches.size() == MATCHES_SHOWN)
                        break;
                }
            }
        }
    }
    if (m_matches.empty())
        return;
    auto* menu = new wxMenu;
    for (size_t i = 0; i < m_matches.size(); ++i)
        menu->Append(FIRST_MENU_ID + static_cast<int>(i), m_matches[i], m_matches[i]);
    SetMenu(menu);
}

void SearchCtrl::UpdateAutoComplete()
{
    if (!m_history)
        return;
    const wxString text = GetValue();
    const int found = m_history->Index(text, false);
    if (found != wxNOT_FOUND)
        m_history->RemoveAt(found);
    else if (m_history->size() == HISTORY_SIZE)
        m_history->RemoveAt(m_history->size() - 1);
    m_history->Insert(text, 0);
}

void SearchCtrl::OnText(wxCommandEvent& event)
{
    UpdateMenu();
    event.Skip();
}

void SearchCtrl::OnContextMenu(wxCommandEvent& event)
{
    // Only the current matches are read: a pick from a menu left over from an earlier text
    // (nothing matched since) that lies past them does nothing.
    const int position = event.GetId() - FIRST_MENU_ID;
    if (position < 0 || static_cast<size_t>(position) >= m_matches.size())
        return;
    ChangeValue(m_matches[position]);
}

} // namespace Dravnel::UI::Controls
