#include "imaging/PictureHandlers.h"

#include <cstdint>
#include <cstring>
#include <vector>
#include <wx/image.h>
#include <wx/imaggif.h>
#include <wx/log.h>
#include <wx/mstream.h>

namespace Dravnel::Core
{

namespace
{

/// Reads a GIF picture only when it keeps to the format's structure (see
/// `PictureHandlers::IsWellFormedGif`); the decoding itself is wx's.
class CheckedGIFHandler : public wxGIFHandler
{
public:
    bool LoadFile(wxImage* image, wxInputStream& stream, bool verbose, int index) override
    {
        wxMemoryOutputStream copy;
        if (!Checked(stream, copy, verbose))
            return false;
        wxMemoryInputStream checked(copy);
        return wxGIFHandler::LoadFile(image, checked, verbose, index);
    }

protected:
    int DoGetImageCount(wxInputStream& stream) override
    {
        wxMemoryOutputStream copy;
        if (!Checked(stream, copy, false))
            return 0;
        wxMemoryInputStream checked(copy);
        return wxGIFHandler::DoGetImageCount(checked);
    }

private:
    /// Copies the rest of the stream into `copy` and checks it.
    static bool Checked(wxInputStream& stream, wxMemoryOutputStream& copy, bool verbose)
    {
        copy.Write(stream);
        const wxStreamBuffer* bytes = copy.GetOutputStreamBuffer();
        wxString reason;
        if (PictureHandlers::IsWellFormedGif(static_cast<const unsigned char*>(bytes->GetBufferStart()), copy.GetSize(),
                                             reason))
            return true;
        if (verbose)
            wxLogWarning("A GIF picture is refused: %s", reason);
        return false;
    }
};

/// Skips the sub-blocks that start at `at` up to and with their terminator; false when the
/// data ends first.
bool SkipSubBlocks(const unsigned char* data, size_t size, size_t& at)
{
    while (at < size)
    {
        const size_t length = data[at];
        ++at;
        if (length == 0)
            return true;
        at += length;
    }
    return false;
}

/// The bits of an image's LZW codes, read across its data sub-blocks from `at` as wx's
/// decoder reads them: a sub-block of length 0, or one cut off by the end of the data,
/// ends the codes.
class LzwCodes
{
public:
    LzwCodes(const unsigned char* data, size_t size, size_t at) : m_data(data), m_size(size), m_at(at) {}

    /// The next code of `bits` bits; false when the codes have ended.
    bool Next(int bits, unsigned& code)
    {
        while (m_count < bits)
        {
            if (m_blockLeft == 0)
            {
                if (m_at >= m_size)
                    return false;
                m_blockLeft = m_data[m_at++];
                if (m_blockLeft == 0 || m_at + m_blockLeft > m_size)
                    return false;
            }
            m_bits |= uint32_t(m_data[m_at++]) << m_count;
            m_count += 8;
            --m_blockLeft;
        }
        code = m_bits & ((1u << bits) - 1);
        m_bits >>= bits;
        m_count -= bits;
        return true;
    }

private:
    const unsigned char* m_data;
    size_t m_size;
    size_t m_at;
    size_t m_blockLeft = 0;
    uint32_t m_bits = 0;
    int m_count = 0;
};

/// Whether wx's decoder reads the LZW data of an image of `pixels` pixels that starts at
/// `at` (after the code size byte) without failing. The decoder leaks the image's pixels
/// and palette when it fails, so every way it fails is refused here first: a code that is
/// neither in the table nor the one about to be added (its stack of a code's string then
/// follows undefined entries until it overflows), and a code that would add to a table that
/// is full without a clear code. Codes after the end code, or after the image's last pixel,
/// are not read by the decoder and not looked at.
bool IsDecodableLzw(const unsigned char* data, size_t size, size_t at, unsigned codeSize, uint64_t pixels,
                    wxString& reason)
{
    constexpr unsigned MaxBits = 12;
    const unsigned clear = 1u << codeSize;
    const unsigned end = clear + 1;
    std::vector<uint32_t> lengths(size_t(1) << MaxBits, 1); // of each code's string
    unsigned bits = codeSize + 1;
    unsigned next = clear + 2;
    int last = -1;
    uint64_t decoded = 0;
    LzwCodes codes(data, size, at);
    unsigned code = 0;
    while (decoded < pixels && codes.Next(static_cast<int>(bits), code) && code != end)
    {
        if (code == clear)
        {
            bits = codeSize + 1;
            next = clear + 2;
            last = -1;
            continue;
        }
        const bool known = code < clear || (code > end && code < next);
        if (!known && !(code == next && last >= 0))
        {
            reason = wxString::Format("an image's LZW code %u is not in its table of %u codes", code, next);
            return false;
        }
        const uint32_t length = known ? lengths[code] : lengths[static_cast<size_t>(last)] + 1;
        if (last >= 0)
        {
            if (next >= (1u << MaxBits))
            {
                reason = "an image's LZW table is full and not cleared";
                return false;
            }
            lengths[next] = lengths[static_cast<size_t>(last)] + 1;
            ++next;
            if (next == (1u << bits) && bits < MaxBits)
                ++bits;
        }
        decoded += length;
        last = static_cast<int>(code);
    }
    return true;
}

} // namespace

bool PictureHandlers::IsWellFormedGif(const unsigned char* data, size_t size, wxString& reason)
{
    constexpr size_t ScreenEnd = 13;
    if (size < ScreenEnd || std::memcmp(data, "GIF", 3) != 0)
    {
        reason = "no GIF signature and screen descriptor";
        return false;
    }
    const auto colourTable = [](unsigned char flags) -> size_t { return flags & 0x80 ? 3u << ((flags & 7) + 1) : 0; };
    size_t at = ScreenEnd + colourTable(data[10]);
    bool complete = true;
    while (at < size)
    {
        const unsigned char block = data[at];
        if (block == 0x3B)
            return true;
        if (block == 0x21)
        {
            // The decoder reads a graphic control extension as its fixed six bytes (size,
            // four bytes, terminator), whatever its size byte says: only the standard
            // layout keeps both readings in step.
            constexpr unsigned char GraphicControl = 0xF9;
            if (at + 1 < size && data[at + 1] == GraphicControl &&
                (at + 8 > size || data[at + 2] != 4 || data[at + 7] != 0))
            {
                reason = "a graphic control extension of other than four bytes";
                return false;
            }
            at += 2;
            complete = at <= size && SkipSubBlocks(data, size, at);
        }
        else if (block == 0x2C)
        {
            constexpr size_t DescriptorLength = 10;
            if (at + DescriptorLength > size)
            {
                complete = false;
                break;
            }
            // The decoder asserts on an image without pixels, and leaks its tables on one
            // that leaves the logical screen; neither has anything to show.
            const auto word = [data](size_t from) { return unsigned(data[from]) | unsigned(data[from + 1]) << 8; };
            const unsigned left = word(at + 1), top = word(at + 3), width = word(at + 5), height = word(at + 7);
            if (width == 0 || height == 0 || left + width > word(6) || top + height > word(8))
            {
                reason = wxString::Format("an image of %u x %u at %u, %u on a screen of %u x %u", width, height, left,
                                          top, word(6), word(8));
                return false;
            }
            at += DescriptorLength + colourTable(data[at + 9]);
            if (at >= size)
            {
                complete = false;
                break;
            }
            const unsigned codeSize = data[at];
            if (codeSize < 2 || codeSize > 8)
            {
                reason = wxString::Format("an image has the LZW code size %u (2 to 8 allowed)", codeSize);
                return false;
            }
            ++at;
            if (!IsDecodableLzw(data, size, at, codeSize, uint64_t(width) * height, reason))
                return false;
            complete = SkipSubBlocks(data, size, at);
        }
        else
        {
            reason = wxString::Format("the byte 0x%02X at %zu starts no block", block, at);
            return false;
        }
        if (!complete)
            break;
    }
    if (!complete || at > size)
    {
        reason = wxString::Format("a block is cut off by the end of the %zu bytes", size);
        return false;
    }
    return true;
}

void PictureHandlers::Add()
{
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_JPEG))
        wxImage::AddHandler(new wxJPEGHandler);
    wxImageHandler* gif = wxImage::FindHandler(wxBITMAP_TYPE_GIF);
    if (gif && dynamic_cast<CheckedGIFHandler*>(gif))
        return;
    if (gif)
        wxImage::RemoveHandler(gif->GetName());
    wxImage::AddHandler(new CheckedGIFHandler);
}

} // namespace Dravnel::Core
