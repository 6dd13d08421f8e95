/*
 * Creates the shared tag pictures on demand and keeps them in global pointers, where null means
 * not made yet.
 */
#include "ui/controls/HtmlTagBitmaps.h"

#include "ui/artwork/Artwork.h"

#include <wx/bitmap.h>

namespace Dravnel::UI::Controls
{

wxBitmap* g_btmPoints = nullptr;
wxBitmap* g_btmStarEmpty = nullptr;
wxBitmap* g_btmStarHalf = nullptr;
wxBitmap* g_btmStarFull = nullptr;

namespace
{
const char* const owner = "HtmlTags";
}

void InitPointsBitmap()
{
    if (!g_btmPoints)
        g_btmPoints = new wxBitmap(Artwork::GetBitmap(owner, "points_xpm"));
}

void InitStarBitmaps()
{
    // The empty star stands for all three, which are made together.
    if (g_btmStarEmpty)
        return;
    g_btmStarEmpty = new wxBitmap(Artwork::GetBitmap(owner, "rating_star_empty"));
    g_btmStarHalf = new wxBitmap(Artwork::GetBitmap(owner, "rating_star_half"));
    g_btmStarFull = new wxBitmap(Artwork::GetBitmap(owner, "rating_star_full"));
}

void ClearHtmlTagBitmaps()
{
    delete g_btmPoints;
    // Null again, so a later InitPointsBitmap makes a new tile instead of leaving a dangling
    // pointer.
    g_btmPoints = nullptr;
}

} // namespace Dravnel::UI::Controls
