/*
 * Makes the two kinds of picture the demo site shows, both as encoded bytes held in a std::string.
 * Photo computes a striped colour pattern from its three numbers and encodes it with libjpeg,
 * while Phone has OcrPictures::DrawText draw the text and encodes the resulting bits with libpng.
 * Neither keeps state between calls or touches the disk: libjpeg writes into a memory buffer that
 * is copied out, and libpng writes through AppendPng into the string that is returned.
 */
#include "Pictures.h"

#include "OcrPictures.h"

#include <cstdio>
#include <jpeglib.h>
#include <png.h>
#include <vector>
#include <wx/string.h>

namespace Dravnel::DemoSite::Pictures
{

namespace
{

void AppendPng(png_structp png, png_bytep data, png_size_t length)
{
    // The io pointer is the `out` string that Phone hands to png_set_write_fn; libpng may call
    // this many times, and the pieces are appended in order.
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

// Passed explicitly because libpng puts its own flush function in place of a null one, and that
// treats the io pointer as a FILE.
void NoFlush(png_structp) {}

} // namespace

std::string Photo(uint64_t seed, size_t number, int k)
{
    // Two colours and a stripe width from the picture's identity: the same bytes every time.
    const uint64_t h = (seed * 1000003ULL + number) * 31ULL + static_cast<uint64_t>(k);
    // Each channel lies between 40 and 239. Seed 0, number 2 and k 1 give h = 63, so the first
    // channel is 63 * 37 % 200 + 40 = 171, its counterpart in b is 84, and the stripe is 8 + 15 =
    // 23 pixels.
    const unsigned char a[3] = {static_cast<unsigned char>(h * 37 % 200 + 40),
                                static_cast<unsigned char>(h * 11 % 200 + 40),
                                static_cast<unsigned char>(h * 53 % 200 + 40)};
    const unsigned char b[3] = {static_cast<unsigned char>(255 - a[0]), static_cast<unsigned char>(255 - a[1]),
                                static_cast<unsigned char>(255 - a[2])};
    const int stripe = 8 + static_cast<int>(h % 24);

    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    // Set before jpeg_create_compress, which may already report errors through it.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // With a null buffer libjpeg allocates the memory itself. The final pointer and size are there
    // after jpeg_finish_compress, and jpeg_destroy_compress leaves the buffer to the caller, hence
    // the free below.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = PhotoWidth;
    info.image_height = PhotoHeight;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that comes first; the quality comes after, or the
    // defaults would replace it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 85, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(PhotoWidth * 3);
    while (info.next_scanline < info.image_height)
    {
        const int y = static_cast<int>(info.next_scanline);
        for (int x = 0; x < PhotoWidth; ++x)
        {
            // Pixels with the same x + y share a colour, which makes the stripes diagonal; the top
            // left corner has colour b.
            const unsigned char* colour = ((x + y) / stripe) % 2 ? a : b;
            for (int c = 0; c < 3; ++c)
                row[static_cast<size_t>(x * 3 + c)] = colour[c];
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string jpeg(reinterpret_cast<const char*>(buffer), size);
    free(buffer);
    return jpeg;
}

std::string Phone(const OcrPictures::PhoneMasks& masks, const std::string& phone)
{
    const Core::SimpleOCRPicture picture = OcrPictures::DrawText(masks, wxString::FromUTF8(phone));
    const int width = picture.GetWidth();
    const int height = picture.GetHeight();
    if (width <= 0 || height <= 0)
        return std::string();
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info)
    {
        // Also reached when png itself is null, which libpng accepts here.
        png_destroy_write_struct(&png, nullptr);
        return std::string();
    }
    // Declared before setjmp, so that after a jump both objects exist and the return destroys them
    // as usual.
    std::string out;
    std::vector<png_byte> row(static_cast<size_t>(width));
    // libpng reports errors by longjmp; nothing here owns memory the jump would leak but
    // the structures, which are destroyed below.
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        return std::string();
    }
    png_set_write_fn(png, &out, AppendPng, NoFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_GRAY,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
            row[static_cast<size_t>(x)] = picture.GetBit(x, y) ? 0 : 255;
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

} // namespace Dravnel::DemoSite::Pictures
