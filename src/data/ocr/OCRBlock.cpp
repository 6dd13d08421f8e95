#include "data/ocr/OCRBlock.h"

namespace Dravnel::Core
{

void OCRBlock::InitMask(const SimpleOCRMaskArray& set)
{
    m_masks.Clear();
    for (SimpleOCRMask* mask : set)
        if (m_charSet.find(wxUniChar(static_cast<wxUint32>(mask->GetSymbol()))) != wxString::npos)
            m_masks.Add(mask);
}

} // namespace Dravnel::Core
