// The parts of the OCR reader that load picture files or render fonts (wx core).
#include "data/ocr/SimpleReader.h"
#include "imaging/MaskGenerator.h"

#include <wx/font.h>

namespace Dravnel::Core
{

int SimpleReader::Read(const wxString& file, wxString& out, double threshold, bool darkIsInk, int lightLevel)
{
    m_threshold = threshold;
    // Without masks nothing can be matched, so the picture is not even loaded; here and on a
    // failed load, out stays as the caller passed it.
    if (m_masks.IsEmpty())
        return 0;
    SimpleOCRPicture picture;
    if (!picture.LoadFromBitmap(file, darkIsInk, lightLevel))
        return 0;
    return Read(picture, out, threshold);
}

int SimpleReader::DefineLanguage(const wxFont& font, const wxString& charset)
{
    m_fontDescription = font.GetNativeFontInfoDesc();
    m_charset = charset;
    SimpleOCRMaskArray made;
    MaskGenerator().Generate(font, charset, made, &m_spaceWidth);
    // The same pointer goes into both arrays. Nothing is removed from m_masks first, so a second
    // font adds to the masks of the first.
    for (SimpleOCRMask* mask : made)
    {
        m_masks.Add(mask);
        m_ownMasks.Add(mask);
    }
    made.Clear();
    // Counts the whole set: 10 masks from before and 26 made here give 36.
    return static_cast<int>(m_masks.GetCount());
}

wxString SimpleReader::CreateMask(const wxString& file, const wxString& text, bool darkIsInk, int lightLevel)
{
    SimpleOCRPicture picture;
    if (!picture.LoadFromBitmap(file, darkIsInk, lightLevel))
        return wxEmptyString;
    SimpleOCRMaskArray masks;
    size_t position = 0;
    SimpleOCRPicture line;
    // Ends at the first index without a line; position and masks are declared outside, so all
    // lines fill one array.
    for (int index = 0; GetString(picture, index, line); ++index)
        FillMask(line, text, position, masks);
    return masks.ToString();
}

} // namespace Dravnel::Core
