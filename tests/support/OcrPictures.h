#pragma once

// Pictures drawn pixel-exact from OCR masks, for tests of the reader.
#include "data/ocr/MainMasksHash.h"
#include "data/ocr/SimpleOCRMaskArray.h"
#include "data/ocr/SimpleOCRPicture.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

#include <algorithm>
#include <memory>

namespace Dravnel::Test
{

/// The mask set "phone" of tests/data/ocr/phone_masks.txt: 5 × 7 digits, "+", "-", "(" and ")".
class PhoneMasks
{
public:
    PhoneMasks() { m_sets.Parse(wxString::FromUTF8(ReadBytes(DRAVNEL_TEST_DATA_DIR "/ocr/phone_masks.txt"))); }
    ~PhoneMasks()
    {
        for (auto& entry : m_sets)
            delete entry.second;
    }
    PhoneMasks(const PhoneMasks&) = delete;
    PhoneMasks& operator=(const PhoneMasks&) = delete;

    const Core::SimpleOCRMaskArray& Masks() const { return *m_sets["phone"]; }
    const Core::SimpleOCRMask* Find(wxUniChar symbol) const
    {
        for (const Core::SimpleOCRMask* mask : Masks())
            if (mask->GetSymbol() == static_cast<wchar_t>(symbol.GetValue()))
                return mask;
        return nullptr;
    }

private:
    mutable Core::MainMasksHash m_sets;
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
/// line's tallest mask, lines one below the other with the margin between them.
inline Core::SimpleOCRPicture DrawText(const PhoneMasks& masks, const wxString& text, const Spacing& spacing = {})
{
    struct Placed
    {
        const Core::SimpleOCRMask* mask;
        int x;
        int y;
    };
    std::vector<Placed> placed;
    int width = 0;
    int top = spacing.margin;
    for (const wxString& line : wxSplit(text, '\n', '\0'))
    {
        int lineHeight = 0;
        for (const wxUniChar c : line)
            if (const Core::SimpleOCRMask* mask = masks.Find(c))
                lineHeight = std::max(lineHeight, mask->GetHeight());
        int x = spacing.left;
        bool first = true;
        for (const wxUniChar c : line)
        {
            if (c == ' ')
            {
                x += spacing.blank - spacing.gap;
                continue;
            }
            const Core::SimpleOCRMask* mask = masks.Find(c);
            if (!mask)
                continue;
            if (!first)
                x += spacing.gap;
            first = false;
            placed.push_back({mask, x, top + (lineHeight - mask->GetHeight()) / 2});
            x += mask->GetWidth();
        }
        width = std::max(width, x + spacing.left);
        top += lineHeight + spacing.margin;
    }
    Core::SimpleOCRPicture picture(width, top);
    for (const Placed& p : placed)
        for (int y = 0; y < p.mask->GetHeight(); ++y)
            for (int x = 0; x < p.mask->GetWidth(); ++x)
                if (p.mask->GetBit(x, y))
                    picture.SetBit(p.x + x, p.y + y, true);
    return picture;
}

} // namespace Dravnel::Test
