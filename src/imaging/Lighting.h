#pragma once

class wxColour;

namespace Dravnel::Core
{

/// The lightness of a colour as the OCR binarisation sees it: the largest of red, green
/// and blue (transparency is not looked at).
unsigned char GetLightingValue(const wxColour& colour);

} // namespace Dravnel::Core
