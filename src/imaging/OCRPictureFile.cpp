// The parts of the OCR matrices that read picture files or draw. They need wx core's
// picture decoders; wxImage needs no display, so binarising also works on the worker
// threads of the detail-page command. Drawing (`Draw`) belongs to the main thread.
#include "data/ocr/SimpleOCRMask.h"
#include "data/ocr/SimpleOCRPicture.h"
#include "imaging/Lighting.h"
#include "imaging/PictureFile.h"

#include <algorithm>
#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

namespace Dravnel::Core
{

namespace
{

// Sizes the matrix to the image and sets each bit from the pixel's red, green, blue.
template <typename Predicate> void FillFromImage(Bit2DArray& bits, const wxImage& image, Predicate isInk)
{
    const int width = image.GetWidth();
    const int height = image.GetHeight();
    bits.ReInit(width, height);
    const unsigned char* rgb = image.GetData();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x, rgb += 3)
            bits.SetBit(x, y, isInk(rgb[0], rgb[1], rgb[2]));
}

} // namespace

unsigned char GetLightingValue(const wxColour& colour)
{
    return std::max({colour.Red(), colour.Green(), colour.Blue()});
}

bool SimpleOCRPicture::LoadFromBitmap(const wxString& file, bool darkIsInk, int lightLevel)
{
    Clear();
    PictureFile::Reservation held; // outlives the picture
    wxImage image;
    if (!PictureFile::Load(file, image, held, PictureFile::MaxPhonePixels, "phone picture"))
        return false;
    LoadFromImage(image, darkIsInk, lightLevel);
    return true;
}

void SimpleOCRPicture::LoadFromImage(const wxImage& image, bool darkIsInk, int lightLevel)
{
    FillFromImage(*this, image,
                  [darkIsInk, lightLevel](unsigned char r, unsigned char g, unsigned char b)
                  {
                      const bool dark = std::max({r, g, b}) < lightLevel;
                      return dark == darkIsInk;
                  });
}

bool SimpleOCRPicture::LoadFromBitmap(const wxString& file, const wxColour& inkColour)
{
    Clear();
    PictureFile::Reservation held; // outlives the picture
    wxImage image;
    if (!PictureFile::Load(file, image, held, PictureFile::MaxPhonePixels, "phone picture", wxBITMAP_TYPE_BMP))
        return false;
    FillFromImage(*this, image,
                  [&inkColour](unsigned char r, unsigned char g, unsigned char b)
                  { return r == inkColour.Red() && g == inkColour.Green() && b == inkColour.Blue(); });
    return true;
}

bool SimpleOCRPicture::Draw(wxDC* target, int x, int y, const wxColour& ink, const wxColour& background) const
{
    if (!target || GetWidth() <= 0 || GetHeight() <= 0)
        return false;
    wxBitmap bitmap(GetWidth(), GetHeight());
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(background));
    dc.Clear();
    dc.SetPen(wxPen(ink));
    for (int row = 0; row < GetHeight(); ++row)
        for (int column = 0; column < GetWidth(); ++column)
            if (GetBit(column, row))
                dc.DrawPoint(column, row);
    return target->Blit(x, y, GetWidth(), GetHeight(), &dc, 0, 0);
}

bool SimpleOCRMask::LoadFromBitmap(const wxString& file)
{
    Clear();
    PictureFile::Reservation held; // outlives the picture
    wxImage image;
    if (!PictureFile::Load(file, image, held, PictureFile::MaxPhonePixels, "mask picture", wxBITMAP_TYPE_BMP))
        return false;
    FillFromImage(*this, image,
                  [](unsigned char r, unsigned char g, unsigned char b) { return r == 255 && g == 255 && b == 255; });
    return true;
}

} // namespace Dravnel::Core
