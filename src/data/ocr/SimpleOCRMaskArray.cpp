#include "data/ocr/SimpleOCRMaskArray.h"

#include <algorithm>
#include <wx/tokenzr.h>

namespace Dravnel::Core
{

namespace
{

const wxString maskSeparator = "\n--------\n";

// One mask from its symbol line and pixel rows. The width is the last row's length;
// rows of another length are cut or filled with background so that no row can reach
// past the mask's bits.
SimpleOCRMask* MakeMask(const wxArrayString& lines)
{
    const int height = static_cast<int>(lines.GetCount()) - 1;
    const int width = height > 0 ? static_cast<int>(lines.Last().length()) : 0;
    auto* mask = new SimpleOCRMask(width, height);
    mask->SetSymbol(static_cast<wchar_t>(lines[0][0].GetValue()));
    for (int y = 0; y < height; ++y)
    {
        const wxString& row = lines[y + 1];
        const int length = std::min(width, static_cast<int>(row.length()));
        for (int x = 0; x < length; ++x)
            mask->SetBit(x, y, row[x] == '.');
    }
    return mask;
}

} // namespace

SimpleOCRMaskArray::~SimpleOCRMaskArray() { DeleteAll(); }

void SimpleOCRMaskArray::DeleteAll()
{
    for (SimpleOCRMask* mask : m_items)
        delete mask;
    m_items.clear();
}

void SimpleOCRMaskArray::Parse(const wxString& text)
{
    wxString masks(text);
    masks.Replace("\r", wxEmptyString);
    size_t start = 0;
    while (start <= masks.length())
    {
        size_t end = masks.find(maskSeparator, start);
        if (end == wxString::npos)
            end = masks.length();
        const wxArrayString lines = wxStringTokenize(masks.substr(start, end - start), "\n", wxTOKEN_STRTOK);
        if (!lines.IsEmpty())
            Add(MakeMask(lines));
        start = end + maskSeparator.length();
    }
}

wxString SimpleOCRMaskArray::ToString() const
{
    wxString text;
    for (const SimpleOCRMask* mask : m_items)
    {
        if (!text.empty())
            text += "--------\n";
        text += mask->ToString();
    }
    return text;
}

} // namespace Dravnel::Core
