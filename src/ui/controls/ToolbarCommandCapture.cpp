/*
 * Keeps the id of the latest menu command it receives and passes other events to the next handler,
 * if any.
 */
#include "ui/controls/ToolbarCommandCapture.h"

namespace Dravnel::UI::Controls
{

bool ToolbarCommandCapture::ProcessEvent(wxEvent& event)
{
    if (event.GetEventType() == wxEVT_MENU)
    {
        m_lastId = event.GetId();
        return true;
    }
    if (GetNextHandler())
        return GetNextHandler()->ProcessEvent(event);
    return false;
}

} // namespace Dravnel::UI::Controls
