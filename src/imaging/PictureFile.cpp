#include "imaging/PictureFile.h"

#include "imaging/JpegErrors.h"
#include "imaging/PictureRows.h"

#include <algorithm>
#include <condition_variable>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <jpeglib.h>
#include <memory>
#include <mutex>
#include <png.h>
#include <wx/ffile.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/wfstream.h>

namespace Dravnel::Core
{

namespace
{

/// What a header says: the picture's type and size, and the pixels its decoder will hold
/// (for a GIF every frame is decoded; elsewhere the picture's own pixels).
struct Header
{
    wxBitmapType type = wxBITMAP_TYPE_INVALID;
    uint64_t width = 0;
    uint64_t height = 0;
    uint64_t decoded = 0;
    /// The scans of a JPEG; 0 for other types.
    unsigned scans = 0;
    /// The coefficients a JPEG of several scans keeps for the whole picture until its last
    /// scan is read, in bytes; 0 for other types.
    uint64_t coefficientBytes = 0;
    /// A PNG whose rows come in seven interlaced passes: its rows are final only at the end.
    bool interlaced = false;
    /// A JPEG in CMYK, which the toolkit turns into RGB by a rule of its own.
    bool cmyk = false;
    /// What the header declares that no decoder makes a picture of, for the log; null when
    /// nothing.
    const char* flaw = nullptr;
};

bool ReadBytes(FILE* file, unsigned char* bytes, size_t count) { return std::fread(bytes, 1, count, file) == count; }

unsigned Little16(const unsigned char* b) { return b[0] | (b[1] << 8); }

uint32_t Little32(const unsigned char* b)
{
    return uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
}

uint32_t Big32(const unsigned char* b)
{
    return (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | uint32_t(b[3]);
}

// Whether a PNG's chunks, from the first to the end chunk, lie within the file. The
// toolkit's decoder reads on past the end of a file without noticing and takes whatever its
// buffer held for the rest of a chunk: a chunk that declared gigabytes in a file of a few
// hundred bytes kept a decode busy for twenty seconds. A file cut short is no picture.
bool ChunksWithinFile(FILE* file)
{
    if (std::fseek(file, 0, SEEK_END) != 0)
        return false;
    const long size = std::ftell(file);
    if (size < 0 || std::fseek(file, 8, SEEK_SET) != 0)
        return false;
    for (;;)
    {
        unsigned char chunk[8];
        if (!ReadBytes(file, chunk, sizeof chunk))
            return false;
        const uint32_t length = Big32(chunk);
        const long at = std::ftell(file);
        // The data and the check sum that follows it.
        if (at < 0 || length > 0x7FFFFFFFu || uint64_t(at) + length + 4 > uint64_t(size))
            return false;
        if (std::memcmp(chunk + 4, "IEND", 4) == 0)
            return true;
        if (std::fseek(file, static_cast<long>(length) + 4, SEEK_CUR) != 0)
            return false;
    }
}

bool PngHeader(FILE* file, Header& header)
{
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    const bool read = png_image_begin_read_from_stdio(&png, file) != 0;
    if (read)
    {
        header.width = png.width;
        header.height = png.height;
    }
    png_image_free(&png);
    // The interlace method is the last byte of the header chunk, which comes first: after
    // the signature, the chunk's length and name, the sizes and four one-byte fields.
    constexpr size_t InterlaceAt = 8 + 4 + 4 + 8 + 4;
    unsigned char start[InterlaceAt + 1];
    std::rewind(file);
    header.interlaced = read && (!ReadBytes(file, start, sizeof start) || start[InterlaceAt] != 0);
    return read && ChunksWithinFile(file);
}

/// Bytes of an open file read in blocks, for walking a whole file byte by byte.
class ByteReader
{
public:
    explicit ByteReader(FILE* file) : m_file(file) {}

    /// The next byte, or EOF at the end.
    int Next()
    {
        if (m_at == m_end)
        {
            m_at = 0;
            m_end = std::fread(m_buffer, 1, sizeof m_buffer, m_file);
            if (m_end == 0)
                return EOF;
        }
        return m_buffer[m_at++];
    }
    /// Passes over `count` bytes; false when the file ends first.
    bool Skip(size_t count)
    {
        const size_t buffered = m_end - m_at;
        if (count <= buffered)
        {
            m_at += count;
            return true;
        }
        m_at = m_end;
        return std::fseek(m_file, static_cast<long>(count - buffered), SEEK_CUR) == 0;
    }

private:
    FILE* m_file;
    unsigned char m_buffer[1 << 16];
    size_t m_at = 0;
    size_t m_end = 0;
};

// The scans of a JPEG are counted by walking its markers, as libjpeg finds them, without
// decoding anything: segments are passed over by their length, and after a scan's header
// its entropy-coded data up to the next marker (in the data, 0xFF 0x00 stands for the byte
// 0xFF and 0xFF 0xD0 to 0xD7 are restart markers). The walk ends at the end of the picture
// or of the file.
unsigned CountJpegScans(FILE* file)
{
    std::rewind(file);
    ByteReader bytes(file);
    unsigned scans = 0;
    int byte = bytes.Next();
    for (;;)
    {
        while (byte != EOF && byte != 0xFF)
            byte = bytes.Next();
        while (byte == 0xFF) // a marker, after any fill bytes
            byte = bytes.Next();
        if (byte == EOF || byte == 0xD9)
            return scans;
        const int marker = byte;
        byte = bytes.Next();
        const bool standalone = marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8);
        if (standalone)
            continue;
        const int low = bytes.Next();
        if (byte == EOF || low == EOF)
            return scans;
        const int length = (byte << 8) | low;
        if (marker == 0xDA)
            ++scans;
        if (length < 2 || !bytes.Skip(static_cast<size_t>(length - 2)))
            return scans;
        byte = bytes.Next();
    }
}

bool JpegHeader(FILE* file, Header& header)
{
    jpeg_decompress_struct info;
    JpegErrors errors;
    errors.Attach(info);
    if (setjmp(errors.exit))
    {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    const bool read = jpeg_read_header(&info, TRUE) == JPEG_HEADER_OK;
    header.width = info.image_width;
    header.height = info.image_height;
    header.cmyk = info.out_color_space == JCS_CMYK || info.out_color_space == JCS_YCCK;
    // With several scans the decoder keeps every component's coefficients, two bytes for
    // each of its samples, until the last scan has been read, and goes over the whole
    // picture once a scan; a picture of one scan (most photos) needs no walk to count them.
    const bool multiScan = read && jpeg_has_multiple_scans(&info);
    if (multiScan && info.max_h_samp_factor > 0 && info.max_v_samp_factor > 0)
    {
        const uint64_t pixels = header.width * header.height;
        const uint64_t full = uint64_t(info.max_h_samp_factor) * info.max_v_samp_factor;
        for (int i = 0; i < info.num_components; ++i)
        {
            const jpeg_component_info& component = info.comp_info[i];
            header.coefficientBytes += 2 * pixels * uint64_t(component.h_samp_factor) * component.v_samp_factor / full;
        }
    }
    jpeg_destroy_decompress(&info);
    if (read)
        header.scans = multiScan ? CountJpegScans(file) : 1;
    return read;
}

// Each frame costs its pixels and a palette of its own besides; counted as at least this
// many pixels, so that a file of countless tiny frames is bounded too.
constexpr uint64_t GifFrameCost = 1024;

bool SkipGifBlocks(FILE* file)
{
    for (;;)
    {
        const int length = std::fgetc(file);
        if (length == EOF)
            return false;
        if (length == 0)
            return true;
        if (std::fseek(file, length, SEEK_CUR) != 0)
            return false;
    }
}

// The logical screen, then every block: the decoder reads every frame, each at the size
// its own descriptor gives. A file that ends early is taken as it stands, as the decoder
// does.
bool GifHeader(FILE* file, Header& header)
{
    unsigned char start[13];
    if (!ReadBytes(file, start, sizeof start))
        return false;
    header.width = Little16(start + 6);
    header.height = Little16(start + 8);
    header.decoded = header.width * header.height;
    if ((start[10] & 0x80) && std::fseek(file, 3L << ((start[10] & 7) + 1), SEEK_CUR) != 0)
        return true;
    for (;;)
    {
        const int block = std::fgetc(file);
        if (block == 0x2C)
        {
            unsigned char descriptor[9];
            if (!ReadBytes(file, descriptor, sizeof descriptor))
                return true;
            const uint64_t pixels = uint64_t(Little16(descriptor + 4)) * Little16(descriptor + 6);
            header.decoded += pixels > GifFrameCost ? pixels : GifFrameCost;
            if ((descriptor[8] & 0x80) && std::fseek(file, 3L << ((descriptor[8] & 7) + 1), SEEK_CUR) != 0)
                return true;
            if (std::fgetc(file) == EOF || !SkipGifBlocks(file))
                return true;
        }
        else if (block == 0x21)
        {
            if (std::fgetc(file) == EOF || !SkipGifBlocks(file))
                return true;
        }
        else
            return true; // the trailer, or something the decoder stops at as well
    }
}

bool BmpHeader(FILE* file, Header& header)
{
    unsigned char bytes[26];
    if (!ReadBytes(file, bytes, sizeof bytes))
        return false;
    const uint32_t infoSize = Little32(bytes + 14);
    if (infoSize == 12) // the old form with 16-bit sizes
    {
        header.width = Little16(bytes + 18);
        header.height = Little16(bytes + 20);
        return true;
    }
    // Both signed; a negative height stores the rows top down. A negative width means
    // nothing: the toolkit's decoder takes it for a size and stops at its own assertion.
    const auto width = static_cast<int32_t>(Little32(bytes + 18));
    const auto height = static_cast<int32_t>(Little32(bytes + 22));
    if (width < 0)
        header.flaw = "a negative width";
    header.width = width < 0 ? 0 - uint64_t(int64_t(width)) : uint64_t(width);
    header.height = height < 0 ? 0 - uint64_t(int64_t(height)) : uint64_t(height);
    return true;
}

/// The header of an open file, its type taken from the content as the decoders tell it;
/// the file is left at its start.
bool ReadHeader(wxFFile& file, Header& header)
{
    unsigned char magic[8] = {};
    const size_t got = std::fread(magic, 1, sizeof magic, file.fp());
    std::rewind(file.fp());
    bool read = false;
    if (got >= 8 && png_sig_cmp(magic, 0, 8) == 0)
    {
        header.type = wxBITMAP_TYPE_PNG;
        read = PngHeader(file.fp(), header);
    }
    else if (got >= 3 && magic[0] == 0xFF && magic[1] == 0xD8 && magic[2] == 0xFF)
    {
        header.type = wxBITMAP_TYPE_JPEG;
        read = JpegHeader(file.fp(), header);
    }
    else if (got >= 6 && (std::memcmp(magic, "GIF87a", 6) == 0 || std::memcmp(magic, "GIF89a", 6) == 0))
    {
        header.type = wxBITMAP_TYPE_GIF;
        read = GifHeader(file.fp(), header);
    }
    else if (got >= 2 && magic[0] == 'B' && magic[1] == 'M')
    {
        header.type = wxBITMAP_TYPE_BMP;
        read = BmpHeader(file.fp(), header);
    }
    if (header.type != wxBITMAP_TYPE_GIF)
        header.decoded = header.width * header.height;
    std::rewind(file.fp());
    return read;
}

/// The bytes a picture takes from the start of its decoding to the end of its scaling, on
/// the high side. wx's PNG decoder reads every row at four bytes a pixel before it makes
/// the picture's three bytes and its transparency; scaling a picture with transparency
/// copies it once more. A GIF's decoder first holds a byte for every pixel of every frame,
/// a JPEG of several scans its coefficients.
uint64_t BytesInFlight(const Header& header)
{
    constexpr uint64_t PerPixel = 8;
    uint64_t bytes = header.width * header.height * PerPixel + header.coefficientBytes;
    if (header.type == wxBITMAP_TYPE_GIF)
        bytes += header.decoded;
    return bytes;
}

/// Holds the reservations of decoded pictures within `PictureFile::MaxBytesInFlight` bytes
/// and lets `PictureFile::MaxDecodes` decodes run at once; both wait their turn.
class DecodeGate
{
public:
    ByteBudget& Bytes() { return m_bytes; }
    void EnterDecode()
    {
        std::unique_lock<std::mutex> lock(m_lock);
        m_changed.wait(lock, [this] { return m_decoding < PictureFile::MaxDecodes; });
        ++m_decoding;
    }
    void LeaveDecode()
    {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            --m_decoding;
        }
        m_changed.notify_all();
    }
    int Decoding()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_decoding;
    }

private:
    ByteBudget m_bytes{PictureFile::MaxBytesInFlight};
    std::mutex m_lock; ///< guards m_decoding
    std::condition_variable m_changed;
    int m_decoding = 0;
};

DecodeGate& Gate()
{
    static DecodeGate gate;
    return gate;
}

/// One decode's place in the gate, for as long as it lives.
struct DecodeTurn
{
    DecodeTurn() { Gate().EnterDecode(); }
    ~DecodeTurn() { Gate().LeaveDecode(); }
    DecodeTurn(const DecodeTurn&) = delete;
    DecodeTurn& operator=(const DecodeTurn&) = delete;
};

bool Open(const wxString& name, wxFFile& file)
{
    wxLogNull quiet;
    return file.Open(name, "rb");
}

/// Whether a picture of this header is decoded at all: within the pixel limit (every frame
/// of a GIF counted) and, for a JPEG, the scans' limit; a refusal is logged quoting the
/// file and the figure.
bool Admit(const wxString& name, const Header& header, uint64_t maxPixels, const char* what)
{
    if (header.flaw)
    {
        wxLogError("Refused the %s '%s': its header declares %s", what, name, header.flaw);
        return false;
    }
    if (header.width == 0 || header.height == 0 || header.width * header.height > maxPixels ||
        header.decoded > maxPixels)
    {
        wxLogError("Refused the %s '%s' of %llu x %llu pixels (%llu decoded): the limit is %llu pixels", what, name,
                   static_cast<unsigned long long>(header.width), static_cast<unsigned long long>(header.height),
                   static_cast<unsigned long long>(header.decoded), static_cast<unsigned long long>(maxPixels));
        return false;
    }
    if (header.scans > PictureFile::MaxJpegScans)
    {
        wxLogError("Refused the %s '%s' of %llu x %llu pixels in %u scans: the limit is %u scans", what, name,
                   static_cast<unsigned long long>(header.width), static_cast<unsigned long long>(header.height),
                   header.scans, PictureFile::MaxJpegScans);
        return false;
    }
    return true;
}

/// What a row decoder holds besides the rows its reader keeps, on the high side, for each
/// pixel of the picture's width: libpng's current and previous raw rows (up to eight bytes
/// a pixel each) and the row it hands out (four); libjpeg's sample rows of each component
/// for the tallest block row and their upsampled copies. A JPEG of several scans keeps its
/// coefficients besides (`Header::coefficientBytes`).
constexpr uint64_t RowDecoderBytesPerColumn = 96;
constexpr uint64_t RowDecoderFixedBytes = 256 * 1024;

/// How a row decoder's start went.
enum class Started
{
    Ready,
    Broken,     ///< the file cannot be decoded
    Unsupported ///< it is read only whole
};

/// The part of a row decoder that every type shares: the file, the decode's place in the
/// gate and its bytes, given back when the decoder is destroyed (after the type's own
/// buffers, which are destroyed first).
class HeldRows : public PictureRows
{
public:
    HeldRows(FILE* file, const Header& header)
        : PictureRows(static_cast<int>(header.width), static_cast<int>(header.height)), m_file(file)
    {
    }
    virtual Started Start() = 0;
    PictureFile::Reservation& Held() { return m_held; }
    void TakeTurn() { m_turn = std::make_unique<DecodeTurn>(); }

protected:
    FILE* File() { return m_file.fp(); }

private:
    PictureFile::Reservation m_held;
    std::unique_ptr<DecodeTurn> m_turn;
    wxFFile m_file;
};

void PngFailed(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void PngWarned(png_structp, png_const_charp) {}

// A PNG's rows with the transformations the toolkit's PNG decoder asks for: palettes and
// depths below eight bits expanded, a transparent colour made an alpha channel, sixteen bits
// cut to their high byte, grey made RGB and a missing alpha opaque; each pixel is then put
// on white as ImgConvertor puts a decoded picture on white, so the rows are the bytes of the
// toolkit's picture on white. Every jump back from libpng lands in the member that called
// it, which touches no local object after its setjmp.
class PngRows : public HeldRows
{
public:
    using HeldRows::HeldRows;
    ~PngRows() override { png_destroy_read_struct(&m_png, &m_info, nullptr); }

    Started Start() override
    {
        m_png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngFailed, PngWarned);
        m_info = m_png ? png_create_info_struct(m_png) : nullptr;
        if (!m_info)
            return Started::Broken;
        if (setjmp(png_jmpbuf(m_png)))
            return Started::Broken;
        std::rewind(File());
        png_init_io(m_png, File());
        png_read_info(m_png, m_info);
        if (png_get_interlace_type(m_png, m_info) != PNG_INTERLACE_NONE)
            return Started::Unsupported;
        png_set_expand(m_png);
        png_set_strip_16(m_png);
        png_set_gray_to_rgb(m_png);
        png_set_filler(m_png, 0xff, PNG_FILLER_AFTER);
        png_read_update_info(m_png, m_info);
        const size_t width = static_cast<size_t>(GetWidth());
        if (png_get_image_width(m_png, m_info) != width ||
            png_get_image_height(m_png, m_info) != static_cast<png_uint_32>(GetHeight()) ||
            png_get_rowbytes(m_png, m_info) != width * 4)
            return Started::Unsupported;
        m_line.resize(width * 4);
        return Started::Ready;
    }

    bool ReadRow(unsigned char* row) override
    {
        if (m_broken || m_next >= GetHeight())
            return false;
        m_row = row; // a member: nothing of this frame is used after the jump
        if (setjmp(png_jmpbuf(m_png)))
        {
            m_broken = true;
            return false;
        }
        png_read_row(m_png, m_line.data(), nullptr);
        ++m_next;
        PutOnWhite(m_line.data(), m_row);
        return true;
    }

private:
    void PutOnWhite(const unsigned char* pixel, unsigned char* row) const
    {
        for (int x = 0; x < GetWidth(); ++x, pixel += 4, row += 3)
        {
            const unsigned alpha = pixel[3];
            for (int channel = 0; channel < 3; ++channel)
                row[channel] =
                    alpha == 255
                        ? pixel[channel]
                        : static_cast<unsigned char>((pixel[channel] * alpha + 255 * (255 - alpha) + 127) / 255);
        }
    }

    png_structp m_png = nullptr;
    png_infop m_info = nullptr;
    std::vector<png_byte> m_line;
    unsigned char* m_row = nullptr; // the row being read into
    int m_next = 0;
    bool m_broken = false;
};

// A JPEG's rows as the toolkit decodes them: libjpeg's defaults, in RGB.
class JpegRows : public HeldRows
{
public:
    using HeldRows::HeldRows;
    ~JpegRows() override
    {
        if (m_created)
            jpeg_destroy_decompress(&m_info);
    }

    Started Start() override
    {
        m_errors.Attach(m_info);
        if (setjmp(m_errors.exit))
            return Started::Broken;
        jpeg_create_decompress(&m_info);
        m_created = true;
        std::rewind(File());
        jpeg_stdio_src(&m_info, File());
        jpeg_read_header(&m_info, TRUE);
        if (m_info.out_color_space == JCS_CMYK || m_info.out_color_space == JCS_YCCK)
            return Started::Unsupported;
        m_info.out_color_space = JCS_RGB;
        jpeg_start_decompress(&m_info);
        if (m_info.output_components != 3 || m_info.output_width != static_cast<JDIMENSION>(GetWidth()) ||
            m_info.output_height != static_cast<JDIMENSION>(GetHeight()))
            return Started::Unsupported;
        return Started::Ready;
    }

    bool ReadRow(unsigned char* row) override
    {
        if (m_broken || m_info.output_scanline >= m_info.output_height)
            return false;
        if (setjmp(m_errors.exit))
        {
            m_broken = true;
            return false;
        }
        JSAMPROW rows[1] = {row};
        return jpeg_read_scanlines(&m_info, rows, 1) == 1;
    }

private:
    jpeg_decompress_struct m_info{};
    JpegErrors m_errors;
    bool m_created = false;
    bool m_broken = false;
};

} // namespace

bool PictureFile::ReadSize(const wxString& name, wxSize& size)
{
    wxFFile file;
    Header header;
    if (!Open(name, file) || !ReadHeader(file, header) || header.flaw || header.width > INT32_MAX ||
        header.height > INT32_MAX)
        return false;
    size = wxSize(static_cast<int>(header.width), static_cast<int>(header.height));
    return true;
}

bool PictureFile::Load(const wxString& name, wxImage& image, Reservation& held, uint64_t maxPixels, const char* what,
                       wxBitmapType type)
{
    image = wxImage();
    held.Release();
    wxFFile file;
    Header header;
    if (!Open(name, file) || !ReadHeader(file, header) || (type != wxBITMAP_TYPE_ANY && header.type != type) ||
        !Admit(name, header, maxPixels, what))
        return false;
    const uint64_t bytes = BytesInFlight(header);
    Gate().Bytes().Reserve(bytes, held);
    bool loaded = false;
    {
        const DecodeTurn turn;
        wxLogNull quiet; // one message of our own instead of the decoder's
        wxFFileInputStream stream(file);
        loaded = stream.IsOk() && image.LoadFile(stream, header.type);
    }
    if (!loaded || !image.IsOk())
    {
        image = wxImage();
        held.Release();
        return false;
    }
    return true;
}

std::unique_ptr<PictureRows> PictureFile::OpenRows(const wxString& name, uint64_t maxPixels, const char* what,
                                                   const std::function<uint64_t(const wxSize&)>& keptRows,
                                                   RowsOpened& opened)
{
    opened = RowsOpened::Refused;
    wxFFile file;
    Header header;
    if (!Open(name, file) || !ReadHeader(file, header) || !Admit(name, header, maxPixels, what))
        return nullptr;
    std::unique_ptr<HeldRows> rows;
    if (header.type == wxBITMAP_TYPE_PNG && !header.interlaced)
        rows = std::make_unique<PngRows>(file.fp(), header);
    else if (header.type == wxBITMAP_TYPE_JPEG && !header.cmyk)
        rows = std::make_unique<JpegRows>(file.fp(), header);
    if (!rows)
    {
        opened = RowsOpened::Whole;
        return nullptr;
    }
    file.Detach(); // the rows close it
    const wxSize size(static_cast<int>(header.width), static_cast<int>(header.height));
    const uint64_t bytes = RowDecoderFixedBytes + header.width * RowDecoderBytesPerColumn + header.coefficientBytes +
                           std::min<uint64_t>(keptRows(size), header.height) * header.width * 3;
    Gate().Bytes().Reserve(bytes, rows->Held());
    rows->TakeTurn();
    switch (rows->Start())
    {
    case Started::Ready:
        opened = RowsOpened::Open;
        return rows;
    case Started::Unsupported:
        opened = RowsOpened::Whole;
        return nullptr;
    case Started::Broken:
        break;
    }
    return nullptr;
}

PictureFile::Accounting PictureFile::GetAccounting()
{
    Accounting accounting;
    static_cast<ByteBudget::Accounting&>(accounting) = Gate().Bytes().GetAccounting();
    accounting.decoding = Gate().Decoding();
    return accounting;
}

void PictureFile::ResetPeak() { Gate().Bytes().ResetPeak(); }

} // namespace Dravnel::Core
