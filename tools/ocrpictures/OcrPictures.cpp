/*
 * Reads symbol masks from a text file and draws text with them by copying pixels. PhoneMasks
 * parses the file and finds the mask for a character; DrawText asks it for each character, first
 * working out positions and the total size and then setting the bits, because the picture needs
 * its size when it is created.
 */
#include "OcrPictures.h"

#include "data/ocr/SimpleOCRMask.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>
#include <wx/arrstr.h>

namespace Dravnel::OcrPictures
{

PhoneMasks::PhoneMasks(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    m_sets.Parse(wxString::FromUTF8(bytes.data(), bytes.size()));
    // m_phone only points at an array that m_sets holds, so it stays valid until the destructor.
    const auto found = m_sets.find("phone");
    if (found != m_sets.end())
        m_phone = found->second;
}

PhoneMasks::~PhoneMasks()
{
    // The map holds plain pointers and this class frees them, which is why it can't be copied.
    for (auto& entry : m_sets)
        delete entry.second;
}

std::string PhoneMasks::DefaultFile() { return DRAVNEL_PHONE_MASKS; }

const Core::SimpleOCRMask* PhoneMasks::Find(wxUniChar symbol) const
{
    for (const Core::SimpleOCRMask* mask : Masks())
        if (mask->GetSymbol() == static_cast<wchar_t>(symbol.GetValue()))
            return mask;
    return nullptr;
}

Core::SimpleOCRPicture DrawText(const PhoneMasks& masks, const wxString& text, const Spacing& spacing)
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
    // The '\0' switches off wxSplit's default escape character, so a backslash before a line break
    // has no effect.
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
                // The gap is taken off because the next symbol adds it again: with the defaults 5
                // + 1 gives the 6 blank columns.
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
        // One 5 × 7 digit gives a picture of 3 + 5 + 3 by 2 + 7 + 2 pixels.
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

} // namespace Dravnel::OcrPictures
