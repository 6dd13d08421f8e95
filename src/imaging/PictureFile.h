#pragma once

#include <cstdint>
#include <wx/bitmap.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

class wxImage;

namespace Dravnel::Core
{

/// Decodes picture files that come from the monitored sites (photos, thumbnails, phone
/// pictures) only after their header has told how large they are.
///
/// A few hundred kilobytes of compressed data may declare a picture of gigabytes; decoding
/// it would take that memory and seconds of processor time for a picture nobody needs.
/// The size is read first through the format's own library (PNG, JPEG) or from the format's
/// fixed header fields (GIF, every frame included, and BMP); a picture above the caller's
/// pixel limit is refused and logged with its size, and one of another type is not read. Decodes of any
/// caller pass through one gate that lets `MaxDecodes` run at once, so that many download
/// workers together stay within a known amount of memory.
///
/// Static operations only; any thread may call them.
class PictureFile
{
public:
    /// Largest photo or thumbnail decoded, in pixels (a 24-megapixel camera picture fits).
    static constexpr uint64_t MaxPhotoPixels = 25000000;
    /// Largest phone-number picture decoded, in pixels; such pictures are some 100 x 20.
    static constexpr uint64_t MaxPhonePixels = 250000;
    /// Pictures decoded at the same moment in the whole process.
    static constexpr int MaxDecodes = 4;

    PictureFile() = delete;

    /// The width and height that the file's header declares; false when the file cannot
    /// be read or is not a PNG, JPEG, GIF or BMP picture.
    static bool ReadSize(const wxString& file, wxSize& size);

    /// Decodes the file into image when its header declares at most maxPixels pixels
    /// (for a GIF: the pixels of all its frames together); image is left invalid otherwise.
    /// A picture refused for its size is logged quoting the file and the size, `what`
    /// naming it ("photo", "phone picture"). A file that cannot be opened, is of no type
    /// read (a type other than wxBITMAP_TYPE_ANY admits that type only) or cannot be
    /// decoded gives false without a message: the caller says what failed, as for any
    /// picture that cannot be loaded.
    static bool Load(const wxString& file, wxImage& image, uint64_t maxPixels, const char* what,
                     wxBitmapType type = wxBITMAP_TYPE_ANY);
};

} // namespace Dravnel::Core
