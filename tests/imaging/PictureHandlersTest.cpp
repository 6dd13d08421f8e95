#include "imaging/PictureHandlers.h"

#include "support/LogCapture.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <wx/image.h>
#include <wx/mstream.h>

using Dravnel::Core::PictureHandlers;

namespace
{

// A 1 × 1 GIF: signature, screen of 1 × 1 with a two-colour table, one image with the LZW
// code size 2 and its data, the trailer.
const std::string Head("GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff", 19);
const std::string GraphicControl("\x21\xf9\x04\x01\x00\x00\x00\x00", 8);
const std::string Comment("\x21\xfe\x03own\x00", 7);
const std::string Descriptor("\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00", 10);
const std::string Data("\x02\x02\x44\x01\x00", 5);
const std::string Trailer("\x3b", 1);

std::string WithCodeSize(unsigned char size)
{
    std::string data = Data;
    data[0] = static_cast<char>(size);
    return Head + Descriptor + data + Trailer;
}

/// The image data of a 64 × 64 image with the LZW code size 2 (clear code 4, end code 5):
/// the code size, then the codes in sub-blocks, each code as wide as a decoder reads it
/// there (every code but the first after a clear adds to the table, which widens the codes
/// when it reaches a power of two, up to 12 bits).
std::string LzwData(const std::vector<unsigned>& codes)
{
    constexpr unsigned Clear = 4;
    unsigned bits = 3, next = Clear + 2;
    bool first = true;
    std::string bytes;
    uint32_t pending = 0;
    unsigned count = 0;
    for (const unsigned code : codes)
    {
        pending |= code << count;
        for (count += bits; count >= 8; count -= 8, pending >>= 8)
            bytes += static_cast<char>(pending & 0xFF);
        if (code == Clear)
        {
            bits = 3;
            next = Clear + 2;
            first = true;
            continue;
        }
        if (!first && ++next == (1u << bits) && bits < 12)
            ++bits;
        first = false;
    }
    if (count > 0)
        bytes += static_cast<char>(pending & 0xFF);
    std::string data(1, '\x02');
    for (size_t at = 0; at < bytes.size(); at += 255)
    {
        const std::string block = bytes.substr(at, 255);
        data += static_cast<char>(block.size());
        data += block;
    }
    return data + std::string(1, '\0');
}

/// A 64 × 64 GIF of the LZW codes.
std::string Gif64(const std::vector<unsigned>& codes)
{
    return std::string("GIF89a\x40\x00\x40\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff", 19) +
           std::string("\x2c\x00\x00\x00\x00\x40\x00\x40\x00\x00", 10) + LzwData(codes) + Trailer;
}

/// Clear, then `count` literal black pixels, each adding to the table.
std::vector<unsigned> Literals(size_t count)
{
    std::vector<unsigned> codes{4};
    codes.insert(codes.end(), count, 0);
    return codes;
}

/// Clear, a black pixel, then codes each of the entry being made: strings of 2, 3, ...
/// pixels, `count` of them.
std::vector<unsigned> GrowingStrings(unsigned count)
{
    std::vector<unsigned> codes{4, 0};
    for (unsigned code = 6; code < 6 + count; ++code)
        codes.push_back(code);
    return codes;
}

std::vector<unsigned> operator+(std::vector<unsigned> codes, const std::vector<unsigned>& more)
{
    codes.insert(codes.end(), more.begin(), more.end());
    return codes;
}

bool Load(const std::string& bytes, wxBitmapType type, wxImage& image)
{
    wxMemoryInputStream stream(bytes.data(), bytes.size());
    return image.LoadFile(stream, type);
}

} // namespace

// Regression: wx's GIF decoder read outside its tables on an LZW code size above 8: a
// one-kilobyte picture from a site crashed the program. And it leaked two kilobytes of a
// 40 × 30 picture whose LZW codes it failed on.
TEST(PictureHandlersTest, GifsOutsideTheFormatsStructureAreRefusedBeforeTheDecoder)
{
    PictureHandlers::Add();
    struct Case
    {
        const char* name;
        std::string bytes;
        bool read;
        const char* reason;
        wxSize size = wxSize(1, 1);
    };
    // 4091 codes fill the table of 4096 (6 to 4095): the next one must come after a clear.
    const std::vector<unsigned> full = Literals(4091);
    const Case cases[] = {
        {"plain", Head + Descriptor + Data + Trailer, true, ""},
        {"with extensions", Head + GraphicControl + Comment + Descriptor + Data + Trailer, true, ""},
        {"without trailer", Head + Descriptor + Data, true, ""},
        {"code size 149", WithCodeSize(149), false, "the LZW code size 149 (2 to 8 allowed)"},
        {"code size 12", WithCodeSize(12), false, "the LZW code size 12"},
        {"code size 9", WithCodeSize(9), false, "the LZW code size 9"},
        {"code size 1", WithCodeSize(1), false, "the LZW code size 1"},
        {"no pixels", Head + std::string("\x2c\x00\x00\x00\x00\x00\x00\x01\x00\x00", 10) + Data + Trailer, false,
         "an image of 0 x 1 at 0, 0 on a screen of 1 x 1"},
        {"beyond the screen", Head + std::string("\x2c\x00\x00\x01\x00\x01\x00\x01\x00\x00", 10) + Data + Trailer,
         false, "an image of 1 x 1 at 0, 1 on a screen of 1 x 1"},
        {"image cut off", Head + Descriptor + Data.substr(0, 3), false, "cut off by the end of the 32 bytes"},
        {"descriptor cut off", Head + Descriptor.substr(0, 6), false, "cut off"},
        {"colour table cut off", Head.substr(0, 16), false, "cut off"},
        {"graphic control of five bytes",
         Head + std::string("\x21\xf9\x05\x01\x00\x00\x00\x00\x00", 9) + Descriptor + Data + Trailer, false,
         "graphic control extension"},
        {"stray byte", Head + std::string(1, '\0') + Descriptor + WithCodeSize(149).substr(29), false,
         "the byte 0x00 at 19 starts no block"},
        // wx's decoder fails on these, and leaks the image's pixels and palette when it does.
        {"LZW table full", Gif64(full + std::vector<unsigned>{0, 5}), false,
         "an image's LZW table is full and not cleared"},
        {"LZW code past the table", Gif64({4, 0, 1, 2, 12, 5}), false,
         "an image's LZW code 12 is not in its table of 8 codes"},
        {"LZW code of the entry not yet made", Gif64({4, 6, 5}), false,
         "an image's LZW code 6 is not in its table of 6 codes"},
        {"LZW table full and cleared", Gif64(full + Literals(4) + std::vector<unsigned>{5}), true, "", {64, 64}},
        {"LZW code of the entry being made", Gif64({4, 0, 6, 7, 5}), true, "", {64, 64}},
        {"LZW codes after the last pixel",
         Gif64(GrowingStrings(90) + std::vector<unsigned>{4095, 5}),
         true,
         "",
         {64, 64}},
    };
    for (const Case& c : cases)
    {
        Dravnel::Test::LogCapture log;
        for (const wxBitmapType type : {wxBITMAP_TYPE_GIF, wxBITMAP_TYPE_ANY})
        {
            wxImage image;
            EXPECT_EQ(c.read, Load(c.bytes, type, image)) << c.name;
            if (c.read)
            {
                EXPECT_EQ(c.size, image.GetSize()) << c.name;
            }
        }
        wxString reason;
        EXPECT_EQ(c.read, PictureHandlers::IsWellFormedGif(reinterpret_cast<const unsigned char*>(c.bytes.data()),
                                                           c.bytes.size(), reason))
            << c.name;
        EXPECT_TRUE(reason.Contains(c.reason)) << c.name << ": " << reason;
        if (!c.read)
        {
            EXPECT_TRUE(log.Contains(wxString("A GIF picture is refused: ") + reason, wxLOG_Warning)) << c.name;
        }
    }
}

TEST(PictureHandlersTest, AddingTwiceKeepsOneHandlerPerFormat)
{
    PictureHandlers::Add();
    const size_t count = wxImage::GetHandlers().GetCount();
    PictureHandlers::Add();
    EXPECT_EQ(count, wxImage::GetHandlers().GetCount());
    for (const wxBitmapType type : {wxBITMAP_TYPE_PNG, wxBITMAP_TYPE_JPEG, wxBITMAP_TYPE_GIF})
        EXPECT_NE(nullptr, wxImage::FindHandler(type)) << type;
}
