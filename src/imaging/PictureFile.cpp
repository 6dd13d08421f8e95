#include "imaging/PictureFile.h"

#include <wx/ffile.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/wfstream.h>

#include <condition_variable>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <jpeglib.h>
#include <mutex>
#include <png.h>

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
};

bool ReadBytes(FILE* file, unsigned char* bytes, size_t count) { return std::fread(bytes, 1, count, file) == count; }

unsigned Little16(const unsigned char* b) { return b[0] | (b[1] << 8); }

uint32_t Little32(const unsigned char* b)
{
    return uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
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
    return read;
}

// libjpeg ends the process on an error unless its error handler leaves by longjmp.
struct JpegErrors
{
    jpeg_error_mgr manager;
    std::jmp_buf exit;
};

void JpegFailed(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->exit, 1); }

void JpegQuiet(j_common_ptr, int) {}

bool JpegHeader(FILE* file, Header& header)
{
    jpeg_decompress_struct info;
    JpegErrors errors;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = JpegFailed;
    errors.manager.emit_message = JpegQuiet;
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
    jpeg_destroy_decompress(&info);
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
    // Both signed; a negative height stores the rows top down.
    const auto width = static_cast<int32_t>(Little32(bytes + 18));
    const auto height = static_cast<int32_t>(Little32(bytes + 22));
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

/// Lets `PictureFile::MaxDecodes` decodes run at once; the others wait their turn.
class DecodeGate
{
public:
    void Enter()
    {
        std::unique_lock<std::mutex> lock(m_lock);
        m_free.wait(lock, [this] { return m_running < PictureFile::MaxDecodes; });
        ++m_running;
    }
    void Leave()
    {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            --m_running;
        }
        m_free.notify_one();
    }

private:
    std::mutex m_lock;
    std::condition_variable m_free;
    int m_running = 0;
};

DecodeGate& Gate()
{
    static DecodeGate gate;
    return gate;
}

/// One decode's place in the gate, for as long as it lives.
struct DecodeTurn
{
    DecodeTurn() { Gate().Enter(); }
    ~DecodeTurn() { Gate().Leave(); }
    DecodeTurn(const DecodeTurn&) = delete;
    DecodeTurn& operator=(const DecodeTurn&) = delete;
};

bool Open(const wxString& name, wxFFile& file)
{
    wxLogNull quiet;
    return file.Open(name, "rb");
}

} // namespace

bool PictureFile::ReadSize(const wxString& name, wxSize& size)
{
    wxFFile file;
    Header header;
    if (!Open(name, file) || !ReadHeader(file, header) || header.width > INT32_MAX || header.height > INT32_MAX)
        return false;
    size = wxSize(static_cast<int>(header.width), static_cast<int>(header.height));
    return true;
}

bool PictureFile::Load(const wxString& name, wxImage& image, uint64_t maxPixels, const char* what, wxBitmapType type)
{
    image = wxImage();
    wxFFile file;
    Header header;
    if (!Open(name, file) || !ReadHeader(file, header) || (type != wxBITMAP_TYPE_ANY && header.type != type))
        return false;
    if (header.width == 0 || header.height == 0 || header.width * header.height > maxPixels ||
        header.decoded > maxPixels)
    {
        wxLogError("Refused the %s '%s' of %llu x %llu pixels (%llu decoded): the limit is %llu pixels", what, name,
                   static_cast<unsigned long long>(header.width), static_cast<unsigned long long>(header.height),
                   static_cast<unsigned long long>(header.decoded), static_cast<unsigned long long>(maxPixels));
        return false;
    }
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
        return false;
    }
    return true;
}

} // namespace Dravnel::Core
