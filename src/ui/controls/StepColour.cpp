/*
 * Shifts a colour's channels by one signed step with saturation: 250 plus 10 is held at 255
 * instead of wrapping round to 4.
 */
#include "ui/controls/StepColour.h"

#include <algorithm>

namespace Dravnel::UI::Controls
{

wxColour wxStepColour1(const wxColour& colour, int step, unsigned char alpha)
{
    const auto channel = [step](unsigned char value)
    { return static_cast<unsigned char>(std::clamp(value + step, 0, 255)); };
    return wxColour(channel(colour.Red()), channel(colour.Green()), channel(colour.Blue()), alpha);
}

} // namespace Dravnel::UI::Controls
