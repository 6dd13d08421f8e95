#pragma once

#include "data/ocr/SimpleOCRMaskArray.h"

#include <wx/gdicmn.h>
#include <wx/string.h>

namespace Dravnel::Core
{

/// One block of an OCR script: which mask set to read with, which characters may occur
/// and the least score, in percent, at which a single symbol is accepted.
class OCRBlock
{
public:
    OCRBlock() = default;
    /// Leaves the masks to the mask set they belong to.
    ~OCRBlock() { m_masks.Clear(); }
    OCRBlock(const OCRBlock&) = delete;
    OCRBlock& operator=(const OCRBlock&) = delete;

    const wxRect& GetArea() const { return m_area; }
    void SetArea(const wxRect& area) { m_area = area; }
    const wxString& GetMaskName() const { return m_maskName; }
    void SetMaskName(const wxString& name) { m_maskName = name; }
    const wxString& GetCharSet() const { return m_charSet; }
    void SetCharSet(const wxString& charSet) { m_charSet = charSet; }
    double GetTreshold() const { return m_treshold; }
    void SetTreshold(double treshold) { m_treshold = treshold; }

    /// The masks kept by `InitMask`; they belong to the site's mask set (not owned).
    SimpleOCRMaskArray& GetMask() { return m_masks; }
    const SimpleOCRMaskArray& GetMask() const { return m_masks; }

    /// Keeps pointers to the masks of the set whose symbols occur in the charset, in the
    /// set's order; earlier masks are forgotten. The set must outlive the block's use.
    void InitMask(const SimpleOCRMaskArray& set);

private:
    wxRect m_area{0, 0, 0, 0};
    wxString m_maskName;
    wxString m_charSet;
    double m_treshold = 25.0;
    SimpleOCRMaskArray m_masks;
};

} // namespace Dravnel::Core
