#pragma once

// Pictures drawn pixel-exact from OCR masks, for tests of the reader and for the phone
// pictures of the local demo classifieds site.
#include "data/ocr/MainMasksHash.h"
#include "data/ocr/SimpleOCRMaskArray.h"
#include "data/ocr/SimpleOCRPicture.h"

#include <string>

namespace Dravnel::OcrPictures
{

/// The mask set "phone" of tests/data/ocr/phone_masks.txt: 5 × 7 digits, "+", "-", "(" and ")".
/// Read-only after construction, so several threads may draw with one object.
class PhoneMasks
{
public:
    /// Reads the masks file (UTF-8); the default is the repository's phone_masks.txt.
    /// With an unreadable file the set is empty and Masks() is empty.
    explicit PhoneMasks(const std::string& file = DefaultFile());
    ~PhoneMasks();
    PhoneMasks(const PhoneMasks&) = delete;
    PhoneMasks& operator=(const PhoneMasks&) = delete;

    static std::string DefaultFile();

    const Core::SimpleOCRMaskArray& Masks() const { return m_phone ? *m_phone : m_none; }
    /// Null for a symbol the set lacks.
    const Core::SimpleOCRMask* Find(wxUniChar symbol) const;

private:
    Core::MainMasksHash m_sets;
    /// The set "phone" of m_sets, or null.
    const Core::SimpleOCRMaskArray* m_phone = nullptr;
    const Core::SimpleOCRMaskArray m_none;
};

/// Layout of a drawn line: blank columns before the first symbol, between two symbols,
/// and for each blank of the text; blank rows above and below.
struct Spacing
{
    int left = 3;
    int gap = 1;
    int blank = 6;
    int margin = 2;
};

/// Draws each line of text (lines split at LF) from the masks, symbols centred on the
/// line's tallest mask, lines one below the other with the margin between them. Symbols
/// the set lacks are left out.
Core::SimpleOCRPicture DrawText(const PhoneMasks& masks, const wxString& text, const Spacing& spacing = {});

} // namespace Dravnel::OcrPictures
