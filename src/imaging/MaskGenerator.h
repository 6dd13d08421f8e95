#pragma once

#include <wx/string.h>

class wxFont;

namespace Dravnel::Core
{

class SimpleOCRMaskArray;

/// Renders OCR masks from a font. Draws with a memory device context, so it runs on the
/// main thread of a program that has a display.
class MaskGenerator
{
public:
    /// The light level at which the masks are cut, the one at which phone pictures are
    /// read (dark is ink): a pixel is ink when its largest colour value is below it.
    static constexpr int kReaderLightLevel = 127;
    /// The level at which two-colour pictures are commonly cut from anti-aliased text: a
    /// pixel of lightness 127 is ink there.
    static constexpr int kMidpointLightLevel = 128;

    /// Appends the masks of each inked character of the charset, in charset order: the
    /// character's ink pixels, as the reader binarises them at kReaderLightLevel, within
    /// the bounding box of its ink; right after it, when the ink cut at kMidpointLightLevel
    /// differs, that one too. Characters that leave no ink (a blank) give no mask. When
    /// spaceWidth is given, stores there the width of one blank in the font. Returns the
    /// number of masks in the list afterwards. The list owns the new masks.
    int Generate(const wxFont& font, const wxString& charset, SimpleOCRMaskArray& masks, int* spaceWidth) const;
};

} // namespace Dravnel::Core
