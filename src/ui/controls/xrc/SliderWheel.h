#pragma once

class wxSlider;

namespace Dravnel::UI::Controls
{

/// The mouse wheel over a slider of a scrolled page: a slider without the keyboard focus lets
/// the wheel scroll the page, as the user scrolling through the page expects, instead of
/// changing its value as the pointer passes over it; a slider the user clicked or tabbed to
/// takes the wheel as before. Main thread only.
class SliderWheel
{
public:
    /// Makes the slider pass the wheel on while it lacks the focus.
    static void PassToPageWhenUnfocused(wxSlider* slider);
};

} // namespace Dravnel::UI::Controls
