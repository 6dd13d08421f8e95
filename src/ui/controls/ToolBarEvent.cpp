/*
 * Gives the toolbar's event class its run-time type information and defines the five event types
 * that the header declares.
 */
#include "ui/controls/ToolBarEvent.h"

namespace Dravnel::UI::Controls
{

wxIMPLEMENT_DYNAMIC_CLASS(ToolBarEvent, wxNotifyEvent);

wxDEFINE_EVENT(wxEVT_COMMAND_DRAVNELTOOLBAR_TOOL_DROPDOWN, ToolBarEvent);
wxDEFINE_EVENT(wxEVT_COMMAND_DRAVNELTOOLBAR_OVERFLOW_CLICK, ToolBarEvent);
wxDEFINE_EVENT(wxEVT_COMMAND_DRAVNELTOOLBAR_RIGHT_CLICK, ToolBarEvent);
wxDEFINE_EVENT(wxEVT_COMMAND_DRAVNELTOOLBAR_MIDDLE_CLICK, ToolBarEvent);
wxDEFINE_EVENT(wxEVT_COMMAND_DRAVNELTOOLBAR_BEGIN_DRAG, ToolBarEvent);

ToolBarEvent::ToolBarEvent(wxEventType commandType, int winId) : wxNotifyEvent(commandType, winId) {}

// Clone goes through this constructor, so a field left out of the list would fall back to its
// default, such as tool id -1, in a cloned event.
ToolBarEvent::ToolBarEvent(const ToolBarEvent& other)
    : wxNotifyEvent(other), m_dropDownClicked(other.m_dropDownClicked), m_clickPoint(other.m_clickPoint),
      m_rect(other.m_rect), m_toolId(other.m_toolId)
{
}

} // namespace Dravnel::UI::Controls
