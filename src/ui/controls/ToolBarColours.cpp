/*
 * Derives colours and small bitmaps for painting controls. Disabled text, stepped colours and
 * faded bitmaps all go through one per-channel blend, while glyphs made from bits are recoloured
 * by exact colour replacement. The functions keep no state between calls.
 */
#include "ui/controls/ToolBarColours.h"

#include <algorithm>
#include <wx/image.h>

namespace Dravnel::UI::Controls
{

wxColour DisabledTextColour()
{
    // 255 + 0.4 * (0 - 255) gives 153, the value black pixels get in MakeDisabledBitmap.
    const unsigned char grey = wxAuiBlendColour(0, 255, 0.4);
    return wxColour(grey, grey, grey);
}

unsigned char wxAuiBlendColour(unsigned char fg, unsigned char bg, double alpha)
{
    // Alpha is the weight of fg: 1 yields fg, 0 yields bg.
    const double result = bg + alpha * (fg - bg);
    return static_cast<unsigned char>(std::clamp(result, 0.0, 255.0));
}

wxColour wxAuiStepColour(const wxColour& colour, int percent)
{
    if (percent == 100)
        return colour;
    // 0 gives black and 200 white; at 150 a channel of 100 becomes 177, the fraction being cut
    // off.
    percent = std::clamp(percent, 0, 200);
    unsigned char bg = 0;
    double alpha = percent / 100.0;
    if (percent > 100)
    {
        bg = 255;
        alpha = 1.0 - (percent - 100) / 100.0;
    }
    return wxColour(wxAuiBlendColour(colour.Red(), bg, alpha), wxAuiBlendColour(colour.Green(), bg, alpha),
                    wxAuiBlendColour(colour.Blue(), bg, alpha));
}

wxBitmap wxAuiBitmapFromBits(const unsigned char bits[], int width, int height, const wxColour& colour)
{
    wxImage image = wxBitmap(reinterpret_cast<const char*>(bits), width, height).ConvertToImage();
    // A 1-bit bitmap comes back black where a bit is set; those pixels are transparent.
    image.Replace(0, 0, 0, 123, 123, 123);
    // Must follow the black replacement: if colour is black, the reverse order would turn the
    // glyph transparent too.
    image.Replace(255, 255, 255, colour.Red(), colour.Green(), colour.Blue());
    image.SetMaskColour(123, 123, 123);
    return wxBitmap(image);
}

wxBitmap MakeDisabledBitmap(const wxBitmap& bitmap)
{
    wxImage image = bitmap.ConvertToImage();
    const bool masked = image.HasMask();
    const unsigned char maskRed = masked ? image.GetMaskRed() : 0;
    const unsigned char maskGreen = masked ? image.GetMaskGreen() : 0;
    const unsigned char maskBlue = masked ? image.GetMaskBlue() : 0;
    unsigned char* pixel = image.GetData();
    const size_t count = static_cast<size_t>(image.GetWidth()) * static_cast<size_t>(image.GetHeight());
    for (size_t i = 0; i < count; ++i, pixel += 3)
    {
        // Fading a mask pixel would change its key colour and make it visible.
        if (masked && pixel[0] == maskRed && pixel[1] == maskGreen && pixel[2] == maskBlue)
            continue;
        for (int c = 0; c < 3; ++c)
            pixel[c] = wxAuiBlendColour(pixel[c], 255, 0.4);
    }
    return wxBitmap(image);
}

} // namespace Dravnel::UI::Controls
