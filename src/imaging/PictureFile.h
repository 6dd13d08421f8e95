#pragma once

#include "data/memory/ByteBudget.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <wx/bitmap.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

class wxImage;

namespace Dravnel::Core
{

class PictureRows;

/// Decodes picture files that come from the monitored sites (photos, thumbnails, phone
/// pictures) only after their header has told how large they are.
///
/// A few hundred kilobytes of compressed data may declare a picture of gigabytes; decoding
/// it would take that memory and seconds of processor time for a picture nobody needs.
/// The size is read first through the format's own library (PNG, JPEG) or from the format's
/// fixed header fields (GIF, every frame included, and BMP); a picture above the caller's
/// pixel limit is refused and logged with its size, and one of another type is not read.
/// A JPEG is refused too when it holds more than `MaxJpegScans` scans: the decoder goes over
/// the whole picture once a scan, so a file of thousands of scans keeps a decode busy for
/// seconds.
///
/// Decodes of any caller pass through one gate that lets `MaxDecodes` run at once and
/// bounds the memory of decoded pictures: each picture reserves, before it is decoded, the
/// bytes its decoding and scaling take at most, and holds them until its caller lets the
/// picture go, through one `ByteBudget` of `MaxBytesInFlight` bytes served in the order
/// asked. So many download workers together stay within a known amount of memory, however
/// large the pictures a site sends.
///
/// A PNG or JPEG photo can also be read a row at a time (`OpenRows`): it then holds only
/// its decoder's buffers and the rows its reader keeps, however large the picture, so that
/// the pictures made of it are written as its rows come.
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
    /// Bytes that the decoded pictures of the whole process hold at once, their decoders'
    /// buffers and the copies made while they are scaled included.
    static constexpr uint64_t MaxBytesInFlight = uint64_t(256) << 20;
    /// Most scans read of a JPEG; encoders write one for a baseline picture and about ten
    /// for a progressive one.
    static constexpr unsigned MaxJpegScans = 100;

    /// A decoded picture's share of the bytes in flight: taken by `Load` before it decodes,
    /// given back when the reservation is destroyed or released. The caller keeps it for
    /// as long as it holds the picture, or a full-size copy of it (declared before the
    /// picture, it outlives it). A thread holds one reservation at a time: asking for a
    /// second while holding one may wait for itself.
    using Reservation = ByteBudget::Reservation;

    /// The state of the gate at one moment, for tests and figures.
    struct Accounting : ByteBudget::Accounting
    {
        int decoding = 0; ///< decodes running
    };

    PictureFile() = delete;

    /// The width and height that the file's header declares; false when the file cannot
    /// be read or is not a PNG, JPEG, GIF or BMP picture.
    static bool ReadSize(const wxString& file, wxSize& size);

    /// Decodes the file into image when its header declares at most maxPixels pixels
    /// (for a GIF: the pixels of all its frames together) and, for a JPEG, at most
    /// `MaxJpegScans` scans; image is left invalid otherwise. `held` is given the picture's
    /// reservation (whatever it held before is released first) and keeps it while the
    /// picture is decoded; it is empty again when no picture was made. A picture refused
    /// for its size or its scans is logged quoting the file and the figure, `what` naming
    /// it ("photo", "phone picture"). A file that cannot be opened, is of no type read (a
    /// type other than wxBITMAP_TYPE_ANY admits that type only) or cannot be decoded gives
    /// false without a message: the caller says what failed, as for any picture that
    /// cannot be loaded.
    static bool Load(const wxString& file, wxImage& image, Reservation& held, uint64_t maxPixels, const char* what,
                     wxBitmapType type = wxBITMAP_TYPE_ANY);

    /// How `OpenRows` went.
    enum class RowsOpened
    {
        Open,   ///< the rows are there to be read
        Whole,  ///< the picture is read only whole, by `Load` (a GIF, a BMP, an interlaced
                ///< PNG, a CMYK JPEG)
        Refused ///< refused for its size or scans (logged as by `Load`), or no picture read
    };

    /// Opens a picture file to be read a row at a time, on white (`PictureRows`), when it
    /// is a PNG or a JPEG that `Load` would decode. The rows take their share of the bytes
    /// in flight before they are made: their decoder's buffers and `keptRows` rows of the
    /// picture's width at three bytes a pixel (the most rows the caller holds at once,
    /// given the picture's size from its header); they hold it, and one of the
    /// `MaxDecodes` decodes, until they are destroyed. Null otherwise, `opened` telling
    /// why. The calling thread holds no reservation of its own meanwhile.
    static std::unique_ptr<PictureRows> OpenRows(const wxString& file, uint64_t maxPixels, const char* what,
                                                 const std::function<uint64_t(const wxSize&)>& keptRows,
                                                 RowsOpened& opened);

    static Accounting GetAccounting();
    /// Starts the peak of `GetAccounting` again from the bytes held now.
    static void ResetPeak();
};

} // namespace Dravnel::Core
