#pragma once

#include <wx/arrstr.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

namespace Dravnel::Core
{

/// An offer's pictures: the folder they are in, the separate list (result-page) picture,
/// the gallery pictures in download order and which of them is the main one. A picture
/// named N exists on disk once per size as folder + prefix + N + ".jpg". Used by one
/// thread at a time, the one that holds the offer.
class CatalogItemImages
{
public:
    enum ImageType
    {
        IMAGE_SMALL = 0,
        IMAGE_MEDIUM = 1,
        IMAGE_FULL = 2
    };

    /// An empty list in `imageDir`, which ends with the path separator.
    explicit CatalogItemImages(const wxString& imageDir);

    void SetImageDir(const wxString& imageDir) { m_imageDir = imageDir; }
    const wxString& GetImageDir() const { return m_imageDir; }
    size_t GetDefault() const { return m_default; }
    const wxArrayString& GetRawNames() const { return m_names; }
    /// The list picture's unique name; empty when there is none.
    const wxString& GetCatalogImageName() const { return m_catalogImage; }

    /// Appends the unique name of the downloaded gallery file `file`.
    void AddImage(const wxString& file);
    /// Keeps the unique name of the downloaded list picture `file`.
    void SetCatalogImage(const wxString& file);
    /// The list picture's small file; empty when there is none or it is missing.
    wxString GetCatalogImage(bool temp) const;
    /// The main picture's file at the size; empty when there are no pictures or it is
    /// missing. A default index past the list is logged and reset to 0 first.
    wxString GetDefaultImage(ImageType type, bool temp);
    bool IsExistImages() const { return !m_names.IsEmpty(); }
    /// The files of the gallery pictures that exist at the size, in list order.
    wxArrayString GetImages(ImageType type, bool temp) const;
    void FillArrayOfImages(wxArrayString& out, ImageType type, bool temp) const;
    /// For each gallery picture its largest file on disk (full, else medium, else small), in
    /// list order; a picture with no file at all is left out. What the photo viewer shows:
    /// a picture whose full size never arrived is still one of the offer's photos.
    void FillArrayOfLargestImages(wxArrayString& out) const;
    /// As FillArrayOfImages, without the main picture.
    void FillArrayOfImagesExeptDefault(wxArrayString& out, ImageType type, bool temp) const;
    /// The file (not temporary) of picture n; empty when it is missing or n is past the list.
    wxString GetFullNameByIndex(size_t n, ImageType type) const;
    /// Makes picture n the main one; a separate list picture is deleted from disk and
    /// forgotten, since the main picture now stands for the offer.
    void SetDefault(size_t n);
    /// Replaces the gallery names and the main index (reading the stored text).
    void SetRawNames(const wxArrayString& names) { m_names = names; }
    void SetDefaultIndex(size_t n) { m_default = n; }
    void SetCatalogImageName(const wxString& name) { m_catalogImage = name; }

    /// The file of `name` at the size, returned only when it exists; empty for an empty name.
    static wxString GetFullImageFileName(ImageType type, const wxString& folder, const wxString& name, bool temp);
    /// The one-letter file prefix of a size: "S", "M" or "F".
    static wxString GetFilePreffix(ImageType type);
    static wxSize GetImageSize(ImageType type);
    /// The unique name in a downloaded file's path: its name without folder and extension,
    /// less the prefix letter.
    static wxString ExtractUniqueImageFileName(const wxString& file);

private:
    static const char* const m_filePrefixs[3];
    static const wxSize m_imageSizes[3];

    size_t m_default = 0;
    wxString m_imageDir;
    wxString m_catalogImage;
    wxArrayString m_names;
};

} // namespace Dravnel::Core
