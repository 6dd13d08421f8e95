#include "ui/controls/wxTextBitmapCtrl.h"

#include "ui/controls/wxTextCtrlWithBitmap.h"

namespace Dravnel::UI::Controls
{

// clang-format off
wxBEGIN_EVENT_TABLE(wxTextBitmapCtrl, wxTextCtrl)
    EVT_TEXT(wxID_ANY, wxTextBitmapCtrl::OnText)
    EVT_TEXT_ENTER(wxID_ANY, wxTextBitmapCtrl::OnText)
    EVT_TEXT_MAXLEN(wxID_ANY, wxTextBitmapCtrl::OnText)
    EVT_TEXT_URL(wxID_ANY, wxTextBitmapCtrl::OnTextUrl)
wxEND_EVENT_TABLE();
// clang-format on

wxTextBitmapCtrl::wxTextBitmapCtrl(wxTextCtrlWithBitmap* owner, const wxString& value, int style)
    : wxTextCtrl(owner, wxID_ANY, value, wxDefaultPosition, wxDefaultSize, style | wxBORDER_NONE, wxDefaultValidator,
                 "text"),
      m_owner(owner)
{
    SetSizeHints(-1, -1, -1, -1, -1, -1);
}

void wxTextBitmapCtrl::OnText(wxCommandEvent& event)
{
    std::unique_ptr<wxEvent> copy(event.Clone());
    copy->SetEventObject(m_owner);
    copy->SetId(m_owner->GetId());
    m_owner->GetEventHandler()->ProcessEvent(*copy);
}

void wxTextBitmapCtrl::OnTextUrl(wxTextUrlEvent& event)
{
    wxTextUrlEvent url(m_owner->GetId(), event.GetMouseEvent(), event.GetURLStart(), event.GetURLEnd());
    url.SetEventObject(m_owner);
    m_owner->GetEventHandler()->ProcessEvent(url);
}

} // namespace Dravnel::UI::Controls
