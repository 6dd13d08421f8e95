#pragma once

class wxKeyEvent;
class wxWindow;

namespace Dravnel::UI::Controls
{

/// Key-down handling of the controls that hand Tab on: Tab (with Shift backwards) moves
/// the focus to the next control and goes no further; any other key is skipped.
void NavigateOnTab(wxWindow* window, wxKeyEvent& event);

} // namespace Dravnel::UI::Controls
