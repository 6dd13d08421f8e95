/*
 * Keeps one byte per bit in a single vector, row after row. `SetBit` and `GetBit` check `IsInside`
 * before computing an index, and `ToString` reads through `GetBit`, so a cleared matrix still
 * prints its full size in blanks.
 */
#include "data/ocr/Bit2DArray.h"

#include <algorithm>

namespace Dravnel::Core
{

Bit2DArray::Bit2DArray(int width, int height) { ReInit(width, height); }

bool Bit2DArray::ReInit(int width, int height)
{
    m_width = std::max(width, 0);
    m_height = std::max(height, 0);
    // Both factors are widened first, so a large picture's product does not overflow int.
    m_bits.assign(static_cast<size_t>(m_width) * static_cast<size_t>(m_height), 0);
    return true;
}

bool Bit2DArray::IsInside(int x, int y) const
{
    // After Clear the size is kept but the bits are gone: nothing is inside then.
    return x >= 0 && y >= 0 && x < m_width && y < m_height && !m_bits.empty();
}

void Bit2DArray::SetBit(int x, int y, bool value)
{
    // In a matrix 5 wide, (2, 3) is byte 17.
    if (IsInside(x, y))
        m_bits[static_cast<size_t>(y) * m_width + x] = value ? 1 : 0;
}

bool Bit2DArray::GetBit(int x, int y) const
{
    return IsInside(x, y) && (m_bits[static_cast<size_t>(y) * m_width + x] & 1) != 0;
}

void Bit2DArray::Clear()
{
    m_bits.clear();
    m_bits.shrink_to_fit();
}

wxString Bit2DArray::ToString() const
{
    wxString text;
    text.reserve(static_cast<size_t>(m_width + 1) * m_height);
    for (int y = 0; y < m_height; ++y)
    {
        for (int x = 0; x < m_width; ++x)
            text += GetBit(x, y) ? '.' : ' ';
        text += '\n';
    }
    return text;
}

} // namespace Dravnel::Core
