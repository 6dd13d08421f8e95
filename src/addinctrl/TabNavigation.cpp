/*
 * Routes Tab to focus navigation and skips other keys, since an unskipped key would be swallowed
 * here.
 */
#include "addinctrl/TabNavigation.h"

#include <wx/window.h>

namespace Dravnel::UI::Controls
{

void NavigateOnTab(wxWindow* window, wxKeyEvent& event)
{
    if (event.GetKeyCode() == WXK_TAB)
        window->HandleAsNavigationKey(event);
    else
        event.Skip();
}

} // namespace Dravnel::UI::Controls
