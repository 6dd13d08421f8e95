#include "data/ocr/SimpleOCRPicture.h"

namespace Dravnel::Core
{

bool SimpleOCRPicture::Copy(Bit2DArray& target, wxRect rect) const
{
    const int left = rect.GetX();
    const int top = rect.GetY();
    const int width = rect.GetWidth();
    const int height = rect.GetHeight();
    // Compared as differences so that huge rectangles cannot overflow.
    if (left < 0 || top < 0 || width < 0 || height < 0 || width > GetWidth() - left || height > GetHeight() - top)
        return false;
    target.ReInit(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            target.SetBit(x, y, GetBit(left + x, top + y));
    return true;
}

void SimpleOCRPicture::FilterSinglePoints()
{
    // One pass in reading order: a bit cleared earlier counts as background later.
    for (int y = 0; y < GetHeight(); ++y)
        for (int x = 0; x < GetWidth(); ++x)
        {
            if (!GetBit(x, y))
                continue;
            const bool neighbour = GetBit(x - 1, y - 1) || GetBit(x - 1, y) || GetBit(x - 1, y + 1) ||
                                   GetBit(x + 1, y - 1) || GetBit(x + 1, y) || GetBit(x + 1, y + 1);
            if (!neighbour)
                SetBit(x, y, false);
        }
}

} // namespace Dravnel::Core
