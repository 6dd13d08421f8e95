#pragma once

#include <vector>
#include <wx/gdicmn.h>
#include <wx/string.h>

namespace Dravnel::Core
{

/// A rectangular matrix of bits, row after row from the top; a set bit is ink.
/// Reading outside the matrix gives background, so the OCR code may probe one
/// row or column beyond a picture.
class Bit2DArray
{
public:
    Bit2DArray() = default;
    /// A matrix of the given size with every bit clear.
    Bit2DArray(int width, int height);
    Bit2DArray(const Bit2DArray&) = default;
    Bit2DArray& operator=(const Bit2DArray&) = default;
    virtual ~Bit2DArray() = default;

    /// Discards the bits and makes width × height clear bits; negative sizes count as 0.
    bool ReInit(int width, int height);
    bool ReInit(const wxSize& size) { return ReInit(size.GetWidth(), size.GetHeight()); }

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }

    /// A position outside the matrix is ignored.
    void SetBit(int x, int y, bool value);
    /// False for a position outside the matrix or after `Clear`.
    bool GetBit(int x, int y) const;
    /// Discards the bits and keeps the size; the matrix reads as background until sized again.
    void Clear();

    /// Each row as "." for ink and a blank for background, followed by LF.
    virtual wxString ToString() const;

protected:
    bool IsInside(int x, int y) const;

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<unsigned char> m_bits;
};

} // namespace Dravnel::Core
