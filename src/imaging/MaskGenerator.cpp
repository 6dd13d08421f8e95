#include "imaging/MaskGenerator.h"

#include "data/ocr/SimpleOCRMaskArray.h"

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

bool IsWhite(const wxImage& image, int x, int y)
{
    return image.GetRed(x, y) == 255 && image.GetGreen(x, y) == 255 && image.GetBlue(x, y) == 255;
}

// The mask of the ink within one character cell of the canvas, or null when the cell is blank.
SimpleOCRMask* CutMask(const wxImage& canvas, const wxRect& cell)
{
    const wxRect inside = cell.Intersect(wxRect(0, 0, canvas.GetWidth(), canvas.GetHeight()));
    int left = inside.GetRight() + 1;
    int right = inside.GetLeft() - 1;
    int top = inside.GetBottom() + 1;
    int bottom = inside.GetTop() - 1;
    for (int y = inside.GetTop(); y <= inside.GetBottom(); ++y)
        for (int x = inside.GetLeft(); x <= inside.GetRight(); ++x)
            if (!IsWhite(canvas, x, y))
            {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < left)
        return nullptr;
    auto* mask = new SimpleOCRMask(right - left + 1, bottom - top + 1);
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            mask->SetBit(x - left, y - top, !IsWhite(canvas, x, y));
    return mask;
}

} // namespace

int MaskGenerator::Generate(const wxFont& font, const wxString& charset, SimpleOCRMaskArray& masks,
                            int* spaceWidth) const
{
    wxBitmap bitmap(canvasWidth, canvasHeight);
    wxMemoryDC dc(bitmap);
    dc.SetFont(font);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetTextForeground(*wxBLACK);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);

    wxPoint pen(0, 0);
    for (const wxUniChar character : charset)
    {
        const wxString text(character);
        const wxSize extent = dc.GetTextExtent(text);
        if (pen.x + extent.GetWidth() - 1 >= canvasWidth)
            pen = wxPoint(0, pen.y + extent.GetHeight() + 1);
        dc.DrawText(text, pen);
        // Read back right after drawing, so that later characters cannot reach into this cell.
        dc.SelectObject(wxNullBitmap);
        const wxImage canvas = bitmap.ConvertToImage();
        dc.SelectObject(bitmap);
        if (SimpleOCRMask* mask = CutMask(canvas, wxRect(pen, extent)))
        {
            mask->SetSymbol(static_cast<wchar_t>(character.GetValue()));
            masks.Add(mask);
        }
        pen.x += extent.GetWidth();
    }
    if (spaceWidth)
        *spaceWidth = dc.GetTextExtent(" ").GetWidth();
    return static_cast<int>(masks.GetCount());
}

} // namespace Dravnel::Core
