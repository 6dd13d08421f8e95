#pragma once

// Text drawn with a real font, as a site draws a phone number, for the OCR tests and the
// OCR benchmark. Needs a display for the font.
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/font.h>
#include <wx/image.h>

namespace Dravnel::Test
{

/// The text in black on white, anti-aliased as the toolkit draws it, with a margin of
/// 4 columns and 3 rows around its extent.
inline wxImage DrawTextWithFont(const wxFont& font, const wxString& text)
{
    wxMemoryDC measure;
    measure.SetFont(font);
    const wxSize extent = measure.GetTextExtent(text);
    wxBitmap bitmap(extent.GetWidth() + 8, extent.GetHeight() + 6);
    {
        wxMemoryDC dc(bitmap);
        dc.SetFont(font);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetTextForeground(*wxBLACK);
        dc.DrawText(text, 4, 3);
    }
    return bitmap.ConvertToImage();
}

} // namespace Dravnel::Test
