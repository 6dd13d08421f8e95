#include "imaging/MaskGenerator.h"

#include "data/ocr/SimpleOCRMaskArray.h"
#include "data/ocr/SimpleOCRPicture.h"

#include <algorithm>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/font.h>
#include <wx/image.h>

namespace Dravnel::Core
{

namespace
{

const int canvasWidth = 640;
const int canvasHeight = 240;

// The mask of the ink within one character cell of the canvas, or null when the cell is blank.
SimpleOCRMask* CutMask(const SimpleOCRPicture& canvas, const wxRect& cell)
{
    const wxRect inside = cell.Intersect(wxRect(0, 0, canvas.GetWidth(), canvas.GetHeight()));
    int left = inside.GetRight() + 1;
    int right = inside.GetLeft() - 1;
    int top = inside.GetBottom() + 1;
    int bottom = inside.GetTop() - 1;
    for (int y = inside.GetTop(); y <= inside.GetBottom(); ++y)
        for (int x = inside.GetLeft(); x <= inside.GetRight(); ++x)
            if (canvas.GetBit(x, y))
            {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < left)
        return nullptr;
    auto* mask = new SimpleOCRMask(right - left + 1, bottom - top + 1);
    canvas.Copy(*mask, wxRect(left, top, right - left + 1, bottom - top + 1));
    return mask;
}

bool SameBits(const Bit2DArray& first, const Bit2DArray& second)
{
    if (first.GetWidth() != second.GetWidth() || first.GetHeight() != second.GetHeight())
        return false;
    for (int y = 0; y < first.GetHeight(); ++y)
        for (int x = 0; x < first.GetWidth(); ++x)
            if (first.GetBit(x, y) != second.GetBit(x, y))
                return false;
    return true;
}

} // namespace

// Text is drawn anti-aliased: a glyph's edge is a fringe of grey pixels. The reader sees
// only the pixels darker than its light level as ink, so a mask that took every pixel that
// is not pure white would be a pixel or two wider and taller than the symbols it is meant
// to match, and the reader compares only masks of exactly the symbol's size. The canvas is
// therefore binarised by the reader's own rule.
//
// Sites that show numbers in two colours cut the same grey fringe at the midpoint: a pixel
// of lightness exactly at the reader's level is ink there, and where such a pixel lies on
// the glyph's edge the symbol is a pixel larger than the reader's mask. A character whose
// ink differs at the midpoint gets that mask too, right after its first.
int MaskGenerator::Generate(const wxFont& font, const wxString& charset, SimpleOCRMaskArray& masks,
                            int* spaceWidth) const
{
    wxBitmap bitmap(canvasWidth, canvasHeight);
    wxMemoryDC dc(bitmap);
    dc.SetFont(font);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.SetTextForeground(*wxBLACK);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);

    wxPoint pen(0, 0);
    SimpleOCRPicture canvas;
    for (const wxUniChar character : charset)
    {
        const wxString text(character);
        const wxSize extent = dc.GetTextExtent(text);
        if (pen.x + extent.GetWidth() - 1 >= canvasWidth)
            pen = wxPoint(0, pen.y + extent.GetHeight() + 1);
        // Only this character on the canvas: a neighbour's ink reaching into the cell
        // would otherwise become part of the mask.
        dc.Clear();
        dc.DrawText(text, pen);
        dc.SelectObject(wxNullBitmap);
        const wxImage drawn = bitmap.ConvertToImage();
        dc.SelectObject(bitmap);
        canvas.LoadFromImage(drawn, true, kReaderLightLevel);
        SimpleOCRMask* mask = CutMask(canvas, wxRect(pen, extent));
        if (mask)
        {
            mask->SetSymbol(static_cast<wchar_t>(character.GetValue()));
            masks.Add(mask);
        }
        canvas.LoadFromImage(drawn, true, kMidpointLightLevel);
        if (SimpleOCRMask* midpoint = CutMask(canvas, wxRect(pen, extent)))
        {
            if (mask && SameBits(*mask, *midpoint))
                delete midpoint;
            else
            {
                midpoint->SetSymbol(static_cast<wchar_t>(character.GetValue()));
                masks.Add(midpoint);
            }
        }
        pen.x += extent.GetWidth();
    }
    if (spaceWidth)
        *spaceWidth = dc.GetTextExtent(" ").GetWidth();
    return static_cast<int>(masks.GetCount());
}

} // namespace Dravnel::Core
