#pragma once

#include <wx/colour.h>

namespace Dravnel::UI::Controls
{

/// The colour with `step` added to red, green and blue, each held within 0 to 255, and
/// the given alpha.
wxColour wxStepColour1(const wxColour& colour, int step, unsigned char alpha);

} // namespace Dravnel::UI::Controls
