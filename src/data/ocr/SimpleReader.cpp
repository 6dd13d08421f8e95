#include "data/ocr/SimpleReader.h"

#include <algorithm>

namespace Dravnel::Core
{

namespace
{

bool RowHasInk(const Bit2DArray& picture, int y, int fromColumn, int toColumn)
{
    for (int x = fromColumn; x < toColumn; ++x)
        if (picture.GetBit(x, y))
            return true;
    return false;
}

bool ColumnHasInk(const Bit2DArray& picture, int x)
{
    for (int y = 0; y < picture.GetHeight(); ++y)
        if (picture.GetBit(x, y))
            return true;
    return false;
}

} // namespace

SimpleReader::~SimpleReader() { m_masks.Clear(); }

void SimpleReader::SetMask(const SimpleOCRMaskArray& masks)
{
    m_masks.Clear();
    for (SimpleOCRMask* mask : masks)
        m_masks.Add(mask);
}

int SimpleReader::Read(const SimpleOCRPicture& picture, wxString& out, double threshold)
{
    m_threshold = threshold;
    if (m_masks.IsEmpty())
        return 0;
    int count = 0;
    SimpleOCRPicture line;
    for (int index = 0; GetString(picture, index, line); ++index)
    {
        count += ReadString(line, out);
        out += "\r\n";
    }
    return count;
}

bool SimpleReader::GetString(const SimpleOCRPicture& picture, int index, SimpleOCRPicture& line) const
{
    const int width = picture.GetWidth();
    const int height = picture.GetHeight();
    int found = 0;
    for (int top = 0; top < height;)
    {
        if (!RowHasInk(picture, top, 0, width))
        {
            ++top;
            continue;
        }
        int bottom = top;
        while (bottom + 1 < height && RowHasInk(picture, bottom + 1, 0, width))
            ++bottom;
        const int rows = bottom - top + 1;
        if (rows >= m_minLineHeight && found++ == index)
            return picture.Copy(line, wxRect(0, top, width, rows));
        top = bottom + 1;
    }
    return false;
}

bool SimpleReader::LocaliseSymbol(const SimpleOCRPicture& line, int fromColumn, wxRect& box) const
{
    const int width = line.GetWidth();
    int left = std::max(fromColumn, 0);
    while (left < width && !ColumnHasInk(line, left))
        ++left;
    if (left >= width)
        return false;
    int right = left;
    while (right + 1 < width && ColumnHasInk(line, right + 1))
        ++right;
    box.x = left;
    box.width = right - left + 1;
    DefineColumnsHeight(line, left, right + 1, box);
    return true;
}

void SimpleReader::DefineColumnsHeight(const SimpleOCRPicture& picture, int fromColumn, int toColumn, wxRect& box) const
{
    int top = 0;
    while (top < picture.GetHeight() && !RowHasInk(picture, top, fromColumn, toColumn))
        ++top;
    int bottom = picture.GetHeight() - 1;
    while (bottom >= top && !RowHasInk(picture, bottom, fromColumn, toColumn))
        --bottom;
    box.y = top;
    box.height = bottom - top + 1;
}

int SimpleReader::ReadString(const SimpleOCRPicture& line, wxString& out) const
{
    int count = 0;
    int start = 0;
    wxRect box;
    SimpleOCRPicture symbol;
    while (LocaliseSymbol(line, start, box))
    {
        // A width of blank columns stands for one space; a partial width is dropped.
        const int spaces = m_spaceWidth > 0 ? (box.x - start) / m_spaceWidth : 0;
        out.append(spaces, ' ');
        count += spaces;
        line.Copy(symbol, box);
        wchar_t character = 0;
        wxString glued;
        if (RecognizeSymbol(symbol, character))
        {
            out += wxUniChar(static_cast<wxUint32>(character));
            ++count;
        }
        else if (RecognizeGluedSymbols(symbol, glued))
        {
            out += glued;
            count += static_cast<int>(glued.length());
        }
        start = box.x + box.width + 1;
    }
    return count;
}

int SimpleReader::CalcMatches(const SimpleOCRPicture& picture, const SimpleOCRMask& mask, int& inkMatches,
                              int& backgroundMatches) const
{
    inkMatches = 0;
    backgroundMatches = 0;
    int ink = 0;
    for (int y = 0; y < mask.GetHeight(); ++y)
        for (int x = 0; x < mask.GetWidth(); ++x)
        {
            const bool maskInk = mask.GetBit(x, y);
            const bool pictureInk = picture.GetBit(x, y);
            ink += maskInk ? 1 : 0;
            inkMatches += maskInk && pictureInk ? 1 : 0;
            backgroundMatches += !maskInk && !pictureInk ? 1 : 0;
        }
    return ink;
}

double SimpleReader::Score(const SimpleOCRPicture& picture, const SimpleOCRMask& mask, bool needBackground) const
{
    int inkMatches = 0;
    int backgroundMatches = 0;
    const int ink = CalcMatches(picture, mask, inkMatches, backgroundMatches);
    const int area = mask.GetWidth() * mask.GetHeight();
    if (ink == 0 || (needBackground && ink == area))
        return -1;
    return 100.0 * (inkMatches + backgroundMatches) / area;
}

bool SimpleReader::RecognizeSymbol(const SimpleOCRPicture& symbol, wchar_t& character) const
{
    double best = 0;
    const SimpleOCRMask* bestMask = nullptr;
    for (const SimpleOCRMask* mask : m_masks)
    {
        if (mask->GetWidth() != symbol.GetWidth() || mask->GetHeight() != symbol.GetHeight())
            continue;
        const double score = Score(symbol, *mask, false);
        if (score > best)
        {
            best = score;
            bestMask = mask;
            if (best > 99)
                break;
        }
    }
    if (!bestMask || !(best > m_threshold))
        return false;
    character = bestMask->GetSymbol();
    return true;
}

bool SimpleReader::RecognizeGluedSymbols(const SimpleOCRPicture& symbol, wxString& text) const
{
    bool result = false;
    SimpleOCRPicture part;
    wxRect box;
    for (int column = 0; column < symbol.GetWidth();)
    {
        double best = 0;
        const SimpleOCRMask* bestMask = nullptr;
        for (const SimpleOCRMask* mask : m_masks)
        {
            const int width = mask->GetWidth();
            const int height = mask->GetHeight();
            if (width > symbol.GetWidth() - column)
                continue;
            DefineColumnsHeight(symbol, column, column + width, box);
            if (box.height <= 0 || box.height != height)
                continue;
            symbol.Copy(part, wxRect(column, box.y, width, height));
            // A mask of one row or one column may be all ink; others must also have background.
            const double score = Score(part, *mask, height != 1 && width != 1);
            if (score > best)
            {
                best = score;
                bestMask = mask;
                if (best > 99)
                    break;
            }
        }
        // A fixed bar, not the reader's threshold: a guess at a split must be good.
        if (!bestMask || !(best > 90))
            break;
        text += wxUniChar(static_cast<wxUint32>(bestMask->GetSymbol()));
        result = true;
        column += bestMask->GetWidth();
    }
    return result;
}

void SimpleReader::FillMask(const SimpleOCRPicture& line, const wxString& text, size_t& position,
                            SimpleOCRMaskArray& masks) const
{
    wxRect box;
    for (int start = 0; LocaliseSymbol(line, start, box); start = box.x + box.width + 1)
    {
        while (position < text.length() && text[position] == ' ')
            ++position;
        auto* mask = new SimpleOCRMask(box.width, box.height);
        line.Copy(*mask, box);
        mask->SetSymbol(position < text.length() ? static_cast<wchar_t>(text[position].GetValue()) : L'-');
        masks.Add(mask);
        ++position;
    }
}

} // namespace Dravnel::Core
