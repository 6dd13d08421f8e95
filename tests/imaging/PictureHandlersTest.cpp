#include "imaging/PictureHandlers.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>
#include <string>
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

bool Load(const std::string& bytes, wxBitmapType type, wxImage& image)
{
    wxMemoryInputStream stream(bytes.data(), bytes.size());
    return image.LoadFile(stream, type);
}

} // namespace

// Regression: wx's GIF decoder read outside its tables on an LZW code size above 8: a
// one-kilobyte picture from a site crashed the program.
TEST(PictureHandlersTest, GifsOutsideTheFormatsStructureAreRefusedBeforeTheDecoder)
{
    PictureHandlers::Add();
    struct Case
    {
        const char* name;
        std::string bytes;
        bool read;
        const char* reason;
    };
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
                EXPECT_EQ(wxSize(1, 1), image.GetSize()) << c.name;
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
