#pragma once

#include <cstddef>
#include <wx/string.h>

namespace Dravnel::Core
{

/// The picture decoders of the program: PNG, JPEG and GIF, the formats that sites send
/// for photos, list pictures and phone numbers. GIF goes through a handler that reads only
/// pictures keeping to the format's structure: wx's own GIF decoder reads outside its
/// tables on an LZW code size above the format's 8 bits (a one-kilobyte picture from a
/// site crashes the program), so such a picture is refused before it reaches the decoder.
class PictureHandlers
{
public:
    PictureHandlers() = delete;

    /// Registers the handlers with wxImage, each once (a handler of the type registered
    /// before stays, except wx's plain GIF handler, which is replaced). Main thread, before
    /// any picture is read.
    static void Add();
    /// Whether the bytes are a GIF picture of the format's structure: the signature, the
    /// screen descriptor and colour table, then extension and image blocks whose sub-blocks
    /// are complete, every image inside the logical screen with at least one pixel and an
    /// LZW code size from 2 to 8, up to the trailer or the end after a complete block.
    /// `reason` tells what is wrong, quoting the value.
    static bool IsWellFormedGif(const unsigned char* data, size_t size, wxString& reason);
};

} // namespace Dravnel::Core
