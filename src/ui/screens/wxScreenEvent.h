#pragma once

#include <wx/event.h>

namespace Dravnel::UI
{

/// The close or modifying event of a screen: a result (a command id, wxID_OK or
/// wxID_CANCEL; -1 by default), the screen's data as client data, the screen's window id.
/// Queued, so that the receiver may destroy the screen.
class wxScreenEvent : public wxNotifyEvent
{
public:
    explicit wxScreenEvent(wxEventType type = wxEVT_NULL, int id = 0);
    wxScreenEvent(const wxScreenEvent& other) = default;

    wxEvent* Clone() const override { return new wxScreenEvent(*this); }

    void SetResult(int result) { m_result = result; }
    int GetResult() const { return m_result; }

private:
    int m_result = -1;

    wxDECLARE_DYNAMIC_CLASS_NO_ASSIGN(wxScreenEvent);
};

/// The screen has finished; result and client data as the screen set them.
wxDECLARE_EVENT(wxEVT_SCREEN_CLOSE, wxScreenEvent);
/// The screen's data changed while it stays open; result -1, no client data.
wxDECLARE_EVENT(wxEVT_SCREEN_MODIFYING, wxScreenEvent);

} // namespace Dravnel::UI
