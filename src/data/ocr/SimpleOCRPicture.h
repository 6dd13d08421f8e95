#pragma once

#include "data/ocr/Bit2DArray.h"

class wxColour;
class wxDC;
class wxImage;

namespace Dravnel::Core
{

/// A picture turned into ink and background, or a piece cut out of one.
///
/// The operations that read picture files or draw need wx core and are defined in the
/// imaging library; everything else works on the bits alone and needs no display.
class SimpleOCRPicture : public Bit2DArray
{
public:
    using Bit2DArray::Bit2DArray;

    /// Binarises a picture file of any registered type: a pixel whose lightness (largest of
    /// red, green, blue) is below lightLevel is ink when darkIsInk, background otherwise.
    /// False, with no bits left, when the file cannot be loaded. Imaging library.
    bool LoadFromBitmap(const wxString& file, bool darkIsInk, int lightLevel);
    /// Binarises a picture in memory by the same rule. Imaging library.
    void LoadFromImage(const wxImage& image, bool darkIsInk, int lightLevel);
    /// Loads a BMP file: pixels exactly of the ink colour become ink. Imaging library.
    bool LoadFromBitmap(const wxString& file, const wxColour& inkColour);
    /// Paints the bits in two colours onto target at (x, y). Imaging library.
    bool Draw(wxDC* target, int x, int y, const wxColour& ink, const wxColour& background) const;

    /// Cuts the rectangle into target; false, target unchanged, unless it lies wholly inside.
    bool Copy(Bit2DArray& target, wxRect rect) const;
    /// Clears every ink bit that has no ink among its six side neighbours.
    void FilterSinglePoints();
};

} // namespace Dravnel::Core
