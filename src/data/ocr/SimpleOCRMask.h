#pragma once

#include "data/ocr/Bit2DArray.h"

namespace Dravnel::Core
{

/// A bit matrix labelled with the character it stands for.
class SimpleOCRMask : public Bit2DArray
{
public:
    SimpleOCRMask() : Bit2DArray(8, 8) {}
    SimpleOCRMask(int width, int height) : Bit2DArray(width, height) {}
    SimpleOCRMask(const SimpleOCRMask&) = default;
    SimpleOCRMask& operator=(const SimpleOCRMask&) = default;
    ~SimpleOCRMask() override = default;

    wchar_t GetSymbol() const { return m_symbol; }
    void SetSymbol(const wchar_t& symbol) { m_symbol = symbol; }

    /// The symbol, LF, then the rows as the matrix writes them.
    wxString ToString() const override;

    /// Loads a BMP file: pure white pixels become ink. False when the file cannot be read.
    /// Defined in the imaging library (it needs the picture decoders of wx core).
    bool LoadFromBitmap(const wxString& file);

    /// The number of ink bits.
    int GetMeanPixels() const;

private:
    wchar_t m_symbol = 0;
};

} // namespace Dravnel::Core
