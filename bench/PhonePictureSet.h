#pragma once

#include "data/ocr/SimpleOCRMaskArray.h"

#include <memory>
#include <vector>
#include <wx/string.h>

namespace Dravnel::Bench
{

/// One picture of the set and the text it shows.
struct PhonePicture
{
    wxString file;
    wxString text;
};

/// Phone-number pictures as classifieds sites show them: one font size, drawn with grey
/// anti-aliasing or in two colours only, black on white with a small margin.
struct PhonePictureSet
{
    int pixelSize = 0;
    bool antiAliased = false;
    std::vector<PhonePicture> pictures;
    /// Masks made by the mask generator from the same font at the same size.
    std::shared_ptr<Core::SimpleOCRMaskArray> masks;
    /// Masks captured from a sample picture of the charset drawn like the set's pictures.
    std::shared_ptr<Core::SimpleOCRMaskArray> capturedMasks;
};

/// The characters the pictures use.
extern const wxString phoneCharset;

/// The characters of the charset whose anti-aliased glyph at the set's size has a pixel of
/// lightness exactly 127: the two-colour pictures make it ink (they cut at the midpoint,
/// below 128) while the reader, at its light level of 127, and so a generated mask, see
/// background. A mask made from the font cannot match both.
wxString CharactersCutDifferently(int pixelSize);

/// Draws `count` numbers in each variant into folder (needs a display for the fonts).
std::vector<PhonePictureSet> MakePhonePictureSets(const wxString& folder, int count);

/// Characters of expected that the read text got right, blanks and line ends ignored:
/// the expected length less the edit distance.
int CorrectCharacters(const wxString& expected, const wxString& read);
/// The expected text without blanks: what is scored.
size_t ScoredLength(const wxString& expected);

} // namespace Dravnel::Bench
