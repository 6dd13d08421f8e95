#pragma once

// PNG files of every kind written with libpng a row at a time, for the tests and benchmarks
// of the picture decoders: colour types and bit depths, interlacing and transparent colours
// that the toolkit does not write.

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <png.h>
#include <vector>
#include <wx/string.h>

namespace Dravnel::Test
{

/// What `WritePng` writes.
struct PngLayout
{
    int width = 0;
    int height = 0;
    /// libpng's colour type and bit depth.
    int colourType = PNG_COLOR_TYPE_RGB_ALPHA;
    int depth = 8;
    bool interlaced = false;
    /// A transparent colour (tRNS): for grey and RGB pictures the colour of the pixel at
    /// (3, 4), for palette pictures every third palette entry fully transparent and the
    /// others partly.
    bool transparentColour = false;
    /// zlib's level, -1 for libpng's default.
    int compression = -1;
};

/// Writes a PNG of the layout whose samples (palette indexes for a palette picture) are
/// sample(x, y, channel), each within the bit depth; a palette picture has as many entries
/// as its depth allows. False when the file cannot be written.
inline bool WritePng(const wxString& path, const PngLayout& layout,
                     const std::function<unsigned(int, int, int)>& sample)
{
    FILE* file = std::fopen(path.utf8_str(), "wb");
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    if (layout.compression >= 0)
        png_set_compression_level(png, layout.compression);
    png_set_IHDR(png, info, static_cast<png_uint_32>(layout.width), static_cast<png_uint_32>(layout.height),
                 layout.depth, layout.colourType, layout.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    const unsigned entries = 1u << std::min(layout.depth, 8);
    std::vector<png_color> palette;
    std::vector<png_byte> paletteAlpha;
    png_color_16 colour{};
    if (layout.colourType == PNG_COLOR_TYPE_PALETTE)
    {
        for (unsigned i = 0; i < entries; ++i)
        {
            palette.push_back(
                {static_cast<png_byte>(i * 37), static_cast<png_byte>(255 - i * 11), static_cast<png_byte>(i * 91)});
            paletteAlpha.push_back(static_cast<png_byte>(i % 3 == 0 ? 0 : i * 53));
        }
        png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
        if (layout.transparentColour)
            png_set_tRNS(png, info, paletteAlpha.data(), static_cast<int>(paletteAlpha.size()), nullptr);
    }
    else if (layout.transparentColour)
    {
        colour.gray = static_cast<png_uint_16>(sample(3, 4, 0));
        colour.red = static_cast<png_uint_16>(sample(3, 4, 0));
        colour.green = static_cast<png_uint_16>(sample(3, 4, 1));
        colour.blue = static_cast<png_uint_16>(sample(3, 4, 2));
        png_set_tRNS(png, info, nullptr, 0, &colour);
    }
    png_write_info(png, info);
    png_set_packing(png);
    const int passes = png_set_interlace_handling(png);
    const int channels = png_get_channels(png, info);
    const size_t bytes = layout.depth == 16 ? 2 : 1;
    std::vector<png_byte> row(static_cast<size_t>(layout.width) * static_cast<size_t>(channels) * bytes);
    for (int pass = 0; pass < passes; ++pass)
        for (int y = 0; y < layout.height; ++y)
        {
            png_byte* at = row.data();
            for (int x = 0; x < layout.width; ++x)
                for (int c = 0; c < channels; ++c)
                {
                    const unsigned value = sample(x, y, c);
                    if (bytes == 2)
                        *at++ = static_cast<png_byte>(value >> 8);
                    *at++ = static_cast<png_byte>(value);
                }
            png_write_row(png, row.data());
        }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
}

} // namespace Dravnel::Test
