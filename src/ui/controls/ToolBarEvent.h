#pragma once

#include <wx/event.h>
#include <wx/gdicmn.h>

namespace Dravnel::UI::Controls
{

/// An event of the main toolbar. Handlers identify the tool by the window id; the toolbar
/// never consults a veto.
class ToolBarEvent : public wxNotifyEvent
{
public:
    explicit ToolBarEvent(wxEventType commandType = wxEVT_NULL, int winId = 0);
    ToolBarEvent(const ToolBarEvent& other);

    wxEvent* Clone() const override { return new ToolBarEvent(*this); }

    bool IsDropDownClicked() const { return m_dropDownClicked; }
    void SetDropDownClicked(bool clicked) { m_dropDownClicked = clicked; }
    wxPoint GetClickPoint() const { return m_clickPoint; }
    void SetClickPoint(const wxPoint& point) { m_clickPoint = point; }
    wxRect GetItemRect() const { return m_rect; }
    void SetItemRect(const wxRect& rect) { m_rect = rect; }
    int GetToolId() const { return m_toolId; }
    void SetToolId(int id) { m_toolId = id; }

private:
    bool m_dropDownClicked = false;
    wxPoint m_clickPoint = wxPoint(-1, -1);
    wxRect m_rect = wxRect(-1, -1, 0, 0);
    int m_toolId = -1;

    wxDECLARE_DYNAMIC_CLASS_NO_ASSIGN(ToolBarEvent);
};

/// Left button pressed or double-clicked on an enabled tool.
wxDECLARE_EVENT(wxEVT_COMMAND_DRAVNELTOOLBAR_TOOL_DROPDOWN, ToolBarEvent);
/// Left press on the overflow button.
wxDECLARE_EVENT(wxEVT_COMMAND_DRAVNELTOOLBAR_OVERFLOW_CLICK, ToolBarEvent);
/// Right button released on the normal tool it was pressed on, or anywhere else (-1).
wxDECLARE_EVENT(wxEVT_COMMAND_DRAVNELTOOLBAR_RIGHT_CLICK, ToolBarEvent);
/// Middle button released on the normal tool it was pressed on.
wxDECLARE_EVENT(wxEVT_COMMAND_DRAVNELTOOLBAR_MIDDLE_CLICK, ToolBarEvent);
/// The pointer moved over 5 pixels from the press while the toolbar holds the capture.
wxDECLARE_EVENT(wxEVT_COMMAND_DRAVNELTOOLBAR_BEGIN_DRAG, ToolBarEvent);

} // namespace Dravnel::UI::Controls
