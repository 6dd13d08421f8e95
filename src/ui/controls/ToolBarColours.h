#pragma once

#include <wx/bitmap.h>
#include <wx/colour.h>

namespace Dravnel::UI::Controls
{

/// The grey of disabled labels: black blended 60 % toward white, (153,153,153).
wxColour DisabledTextColour();

/// bg + alpha x (fg - bg), clamped to 0..255.
unsigned char wxAuiBlendColour(unsigned char fg, unsigned char bg, double alpha);

/// Percent 100 is the colour itself; below, darker toward black; above (to 200), lighter
/// toward white.
wxColour wxAuiStepColour(const wxColour& colour, int percent);

/// A masked bitmap of a glyph pattern: one byte a row, least significant bit leftmost, a
/// clear bit is a glyph pixel in the colour.
wxBitmap wxAuiBitmapFromBits(const unsigned char bits[], int width, int height, const wxColour& colour);

/// The bitmap with every unmasked pixel taken 60 % toward white; alpha and masked pixels
/// are kept.
wxBitmap MakeDisabledBitmap(const wxBitmap& bitmap);

} // namespace Dravnel::UI::Controls
