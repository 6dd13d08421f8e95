#include "data/ocr/SimpleOCRMask.h"

namespace Dravnel::Core
{

wxString SimpleOCRMask::ToString() const
{
    wxString text(wxUniChar(static_cast<wxUint32>(m_symbol)));
    text += '\n';
    text += Bit2DArray::ToString();
    return text;
}

int SimpleOCRMask::GetMeanPixels() const
{
    int count = 0;
    for (int y = 0; y < GetHeight(); ++y)
        for (int x = 0; x < GetWidth(); ++x)
            count += GetBit(x, y) ? 1 : 0;
    return count;
}

} // namespace Dravnel::Core
