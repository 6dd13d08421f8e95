#pragma once

class wxBitmap;

namespace Dravnel::UI::Controls
{

// The pictures of the delimiter and rating tags, made by the tag handlers on first use.
// Cells only point at them. Main thread only.
/// The dotted-line tile, 16 x 12; freed by `ClearHtmlTagBitmaps`.
extern wxBitmap* g_btmPoints;
/// The stars, 14 x 14; they live until the process ends.
extern wxBitmap* g_btmStarEmpty;
extern wxBitmap* g_btmStarHalf;
extern wxBitmap* g_btmStarFull;

/// Makes the dotted-line tile when it does not exist yet.
void InitPointsBitmap();
/// Makes the three stars when they do not exist yet.
void InitStarBitmaps();
/// Deletes the dotted-line tile; the application calls it at exit, after the button pictures.
void ClearHtmlTagBitmaps();

} // namespace Dravnel::UI::Controls
