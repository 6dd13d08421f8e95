#pragma once

#include "data/ocr/SimpleOCRMaskArray.h"
#include "data/ocr/SimpleOCRPicture.h"

#include <wx/gdicmn.h>
#include <wx/string.h>

class wxFont;

namespace Dravnel::Core
{

/// Turns a picture of printed text (a seller's phone number shown as an image) into
/// characters: binarises it, cuts it into lines and symbols by runs of ink and names each
/// symbol by comparing it with masks.
///
/// A reader belongs to one thread. It only reads the masks given to it, which stay with
/// their owner (a site's mask set); masks made by `DefineLanguage` belong to the reader.
/// The operations that load files or render fonts are defined in the imaging library.
class SimpleReader
{
public:
    SimpleReader() = default;
    ~SimpleReader();
    SimpleReader(const SimpleReader&) = delete;
    SimpleReader& operator=(const SimpleReader&) = delete;

    /// Replaces the reader's list with pointers to the given masks, in their order.
    void SetMask(const SimpleOCRMaskArray& masks);

    /// Reads a picture file and appends its text to out, each line followed by CR LF.
    /// Returns the characters appended (spaces included, line ends not); 0 without masks
    /// (the file is then not loaded) or when the file cannot be loaded. Imaging library.
    int Read(const wxString& file, wxString& out, double threshold, bool darkIsInk, int lightLevel);
    /// The same on a picture binarised already.
    int Read(const SimpleOCRPicture& picture, wxString& out, double threshold);

    /// Cuts text line number index (from 0, top down) out of the picture; false when the
    /// picture has fewer lines. Bands of ink rows lower than the minimum line height are noise.
    bool GetString(const SimpleOCRPicture& picture, int index, SimpleOCRPicture& line) const;
    /// Appends the characters and spaces of one line and returns their number.
    int ReadString(const SimpleOCRPicture& line, wxString& out) const;
    /// The box of the next run of ink columns at or right of fromColumn.
    bool LocaliseSymbol(const SimpleOCRPicture& line, int fromColumn, wxRect& box) const;
    /// Names one symbol by the best mask of its size, when that scores above the threshold.
    bool RecognizeSymbol(const SimpleOCRPicture& symbol, wchar_t& character) const;
    /// Names a box of touching symbols from left to right, appending to text.
    bool RecognizeGluedSymbols(const SimpleOCRPicture& symbol, wxString& text) const;
    /// Counts agreeing positions over the mask's size, for its ink and its background bits
    /// apart; returns the mask's number of ink bits. Outside the picture is background.
    int CalcMatches(const SimpleOCRPicture& picture, const SimpleOCRMask& mask, int& inkMatches,
                    int& backgroundMatches) const;
    /// Sets the box's top and height to the extent of the ink in columns [fromColumn, toColumn);
    /// the height is 0 when those columns hold no ink.
    void DefineColumnsHeight(const SimpleOCRPicture& picture, int fromColumn, int toColumn, wxRect& box) const;

    /// Makes masks for the charset from the font and takes the font's blank as the space
    /// width; returns the number of masks the reader has afterwards. Imaging library.
    int DefineLanguage(const wxFont& font, const wxString& charset);
    /// Captures masks from a sample picture whose text is known and returns them in the
    /// written form of a masks part; empty when the picture cannot be loaded or holds no
    /// symbols. Imaging library.
    wxString CreateMask(const wxString& file, const wxString& text, bool darkIsInk, int lightLevel);
    /// Captures the masks of one line, taking their symbols from text at position (blanks
    /// skipped, "-" once the text has run out) and moving position on.
    void FillMask(const SimpleOCRPicture& line, const wxString& text, size_t& position,
                  SimpleOCRMaskArray& masks) const;

    int GetSpaceWidth() const { return m_spaceWidth; }
    double GetThreshold() const { return m_threshold; }
    const SimpleOCRMaskArray& GetMask() const { return m_masks; }

private:
    /// Score in percent of the agreeing positions, or -1 when the mask may not be scored.
    double Score(const SimpleOCRPicture& picture, const SimpleOCRMask& mask, bool needBackground) const;

    SimpleOCRMaskArray m_masks;    // not owned
    SimpleOCRMaskArray m_ownMasks; // made by DefineLanguage, owned
    int m_minLineHeight = 4;
    int m_spaceWidth = 4;
    double m_threshold = 25.0;
    wxString m_fontDescription; // the font of DefineLanguage, as its native description
    wxString m_charset;
};

} // namespace Dravnel::Core
