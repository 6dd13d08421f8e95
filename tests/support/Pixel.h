#pragma once

#include <wx/colour.h>
#include <wx/image.h>

namespace Dravnel::Test
{

/// The colour of the picture's pixel at (x, y), which must lie inside the picture.
inline wxColour Pixel(const wxImage& image, int x, int y)
{
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

} // namespace Dravnel::Test
