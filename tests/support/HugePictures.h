#pragma once

// Small picture files that declare a huge picture: what a hostile site may send as a photo
// or a phone picture. Each is a complete, valid file that a decoder would expand in full.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>
#include <wx/image.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>
#include <zlib.h>

namespace Dravnel::Test::HugePictures
{

inline void AppendBigEndian(std::string& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((value >> shift) & 0xFF);
}

inline void AppendChunk(std::string& out, const char* type, const std::string& data)
{
    AppendBigEndian(out, static_cast<uint32_t>(data.size()));
    const std::string body = std::string(type, 4) + data;
    out += body;
    AppendBigEndian(out, static_cast<uint32_t>(
                             crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

/// A black-and-white PNG (one bit a pixel) of width x height, all black: some 50 kB for
/// 20000 x 20000, which a decoder turns into 1.2 GB of colour pixels.
inline std::string Png(uint32_t width, uint32_t height)
{
    std::string out("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    AppendBigEndian(header, width);
    AppendBigEndian(header, height);
    header += std::string("\x01\x00\x00\x00\x00", 5); // depth 1, grey, deflate, no filter, no interlace
    AppendChunk(out, "IHDR", header);

    z_stream zip{};
    deflateInit(&zip, 9);
    std::vector<unsigned char> row(1 + (width + 7) / 8, 0); // filter byte "none", then the bits
    std::vector<unsigned char> buffer(1 << 16);
    std::string data;
    const auto drain = [&](int flush)
    {
        do
        {
            zip.next_out = buffer.data();
            zip.avail_out = static_cast<uInt>(buffer.size());
            deflate(&zip, flush);
            data.append(reinterpret_cast<const char*>(buffer.data()), buffer.size() - zip.avail_out);
        } while (zip.avail_out == 0);
    };
    for (uint32_t y = 0; y < height; ++y)
    {
        zip.next_in = row.data();
        zip.avail_in = static_cast<uInt>(row.size());
        drain(Z_NO_FLUSH);
    }
    drain(Z_FINISH);
    deflateEnd(&zip);
    AppendChunk(out, "IDAT", data);
    AppendChunk(out, "IEND", std::string());
    return out;
}

/// A JPEG whose frame header declares width x height over the data of an 8 x 8 picture;
/// the decoder fills the missing rest and hands back the whole declared picture.
inline std::string Jpeg(uint16_t width, uint16_t height)
{
    wxImage small(8, 8);
    wxMemoryOutputStream stream;
    small.SaveFile(stream, wxBITMAP_TYPE_JPEG);
    std::string out(stream.GetLength(), '\0');
    stream.CopyTo(out.data(), out.size());
    for (size_t i = 2; i + 9 < out.size(); ++i)
        if (static_cast<unsigned char>(out[i]) == 0xFF && static_cast<unsigned char>(out[i + 1]) == 0xC0)
        {
            out[i + 5] = static_cast<char>(height >> 8);
            out[i + 6] = static_cast<char>(height & 0xFF);
            out[i + 7] = static_cast<char>(width >> 8);
            out[i + 8] = static_cast<char>(width & 0xFF);
            break;
        }
    return out;
}

/// A GIF of one frame of width x height whose image data is only a clear code and the
/// end code; the decoder makes the whole frame.
inline std::string Gif(uint16_t width, uint16_t height)
{
    std::string out = "GIF89a";
    const auto little = [&out](uint16_t value)
    {
        out += static_cast<char>(value & 0xFF);
        out += static_cast<char>(value >> 8);
    };
    little(width);
    little(height);
    out += std::string("\x80\x00\x00", 3);              // a global palette of two colours
    out += std::string("\x00\x00\x00\xff\xff\xff", 6);  // black, white
    out += ',';                                         // the frame
    little(0);
    little(0);
    little(width);
    little(height);
    out += '\0';
    out += std::string("\x02\x01\x2c\x00", 4); // code size 2; one byte of codes: clear, end
    out += ';';
    return out;
}

inline bool Write(const wxString& path, const std::string& bytes)
{
    wxFileOutputStream file(path);
    return file.IsOk() && file.WriteAll(bytes.data(), bytes.size()) && file.Close();
}

} // namespace Dravnel::Test::HugePictures
