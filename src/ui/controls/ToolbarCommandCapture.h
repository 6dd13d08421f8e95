#pragma once

#include <wx/event.h>

namespace Dravnel::UI::Controls
{

/// Pushed onto the toolbar's handlers while its overflow menu is open: records the
/// picked command and consumes it, so it never reaches the application's menu handlers.
class ToolbarCommandCapture : public wxEvtHandler
{
public:
    /// The picked command id, -1 while none was picked.
    int GetCommandId() const { return m_lastId; }
    bool ProcessEvent(wxEvent& event) override;

private:
    int m_lastId = -1;
};

} // namespace Dravnel::UI::Controls
