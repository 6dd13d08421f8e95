#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>
#include <wx/bitmap.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

class wxFile;
class wxImage;

namespace Dravnel::Core
{

class PictureRows;

/// Makes the pictures stored for offers: fits a photo into a fixed size on a white
/// canvas (or centres it unscaled), turns stored photos by quarter turns, and saves them.
///
/// One process-wide instance, used at once by the photo-download workers and the main
/// thread. It works on `wxImage` only (no bitmaps, no device contexts), so it needs no
/// display and takes no lock; its only state is the kind, set once at start. A picture
/// passed in is only read, never shared (each call works on a deep copy of its own), so
/// one picture may go to several threads at once while nobody changes it.
class ImgConvertor
{
public:
    enum Type : int32_t
    {
        ScaleToFit = 0,
        CenterUnscaled = 1
    };

    /// The single instance, made with kind 0 on first use; the application deletes it at exit.
    static ImgConvertor* GetInstance();
    ~ImgConvertor();
    ImgConvertor(const ImgConvertor&) = delete;
    ImgConvertor& operator=(const ImgConvertor&) = delete;

    void SetType(Type kind) { m_type = kind; }
    Type GetType() const { return m_type; }

    /// A new picture of the size made by the kind; null when the image is not valid
    /// (logged with name) or the kind is unknown.
    std::unique_ptr<wxImage> Convert(const wxImage& image, const wxString& name, const wxSize& size) const;
    /// The same for a picture file of any registered type; null when it cannot be loaded (logged).
    std::unique_ptr<wxImage> Convert(const wxString& file, const wxSize& size) const;
    /// Scales the picture to fit the size on white, whatever the kind; null when not valid.
    std::unique_ptr<wxImage> DoScale(const wxImage& image, const wxSize& size) const;
    /// Loads a file, turns it (1 a quarter turn clockwise, 2 a half turn, 3 a quarter turn
    /// counter-clockwise, others none) and fits it into its former width and height.
    /// Null, silently, when the file cannot be loaded.
    std::unique_ptr<wxImage> Rotate(const wxString& file, int turn) const;

    /// Converts and writes target in the given type; true only when the target was
    /// written. The picture goes to a temporary file in the target's folder that replaces
    /// target once written; only then is source deleted when removeSource is set (never
    /// when source and target are the same file). On any failure the source stays.
    bool ConvertAndSave(const wxImage& image, const wxString& source, const wxString& target, const wxSize& size,
                        bool removeSource, wxBitmapType type) const;
    bool ConvertAndSave(const wxString& source, const wxString& target, const wxSize& size, bool removeSource,
                        wxBitmapType type) const;
    bool RotateAndSave(const wxString& source, const wxString& target, int turn, bool removeSource,
                       wxBitmapType type) const;

    /// One stored picture to make of a photo: its file and its size.
    struct Target
    {
        wxString file;
        wxSize size;
    };
    /// What `SaveSizes` made.
    struct SavedSizes
    {
        /// Whether the photo could be read (not refused and not broken).
        bool read = false;
        /// How many of the targets, from the first on, were written.
        size_t written = 0;
    };
    /// Makes several stored sizes of one photo file at once, each fitted on white and
    /// written as JPEG with the bytes `ConvertAndSave` writes for it; each target is
    /// replaced only once complete, in order, up to the first that cannot be written. A
    /// PNG or JPEG photo is decoded once, a row at a time, and goes into every size as its
    /// rows come, so only the few rows that the sizes read at that moment are held, however
    /// large the photo (`PictureFile::OpenRows`); any other photo is decoded whole once
    /// (`PictureFile::Load`). The source is removed when every target was written and
    /// removeSource is set.
    SavedSizes SaveSizes(const wxString& source, const std::vector<Target>& targets, bool removeSource) const;

private:
    ImgConvertor() = default;
    std::unique_ptr<wxImage> Center(const wxImage& image, const wxSize& size) const;
    /// The sizes of a photo read as rows; the number of targets written, or nothing when
    /// the photo turned out broken.
    size_t SaveSizesFromRows(PictureRows& rows, const std::vector<Target>& targets, bool& broken) const;
    /// Has `write` fill a temporary file beside target that then replaces target; removes
    /// source afterwards when asked. False, with target and source untouched, on failure.
    bool Save(const std::function<bool(wxFile&)>& write, const wxString& source, const wxString& target,
              bool removeSource) const;

    Type m_type = ScaleToFit;
    static ImgConvertor* m_instance;
};

} // namespace Dravnel::Core
