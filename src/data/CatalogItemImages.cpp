/*
 * Keeps an offer's pictures as bare names and turns them into paths on request. Names taken from
 * downloaded files lose folder, prefix letter and extension; GetFullImageFileName puts these back
 * and checks the disk. The lookups rely on its empty result for a missing file, so a picture can
 * be in the list and still yield no path.
 */
#include "data/CatalogItemImages.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

namespace Dravnel::Core
{

// Both tables are indexed by ImageType, so their order must follow the enum values 0 to 2.
const char* const CatalogItemImages::m_filePrefixs[3] = {"S", "M", "F"};
const wxSize CatalogItemImages::m_imageSizes[3] = {wxSize(98, 76), wxSize(256, 182), wxSize(680, 505)};

namespace
{

/// Unknown sizes are taken as the small one rather than indexing out of the tables.
size_t TypeIndex(CatalogItemImages::ImageType type)
{
    const auto index = static_cast<size_t>(type);
    return index < 3 ? index : 0;
}

} // namespace

CatalogItemImages::CatalogItemImages(const wxString& imageDir) : m_imageDir(imageDir) {}

void CatalogItemImages::AddImage(const wxString& file) { m_names.Add(ExtractUniqueImageFileName(file)); }

void CatalogItemImages::SetCatalogImage(const wxString& file) { m_catalogImage = ExtractUniqueImageFileName(file); }

wxString CatalogItemImages::GetCatalogImage(bool temp) const
{
    return GetFullImageFileName(IMAGE_SMALL, m_imageDir, m_catalogImage, temp);
}

wxString CatalogItemImages::GetDefaultImage(ImageType type, bool temp)
{
    if (m_names.IsEmpty())
        return wxString();
    // The setters store the index unchecked, so it is checked here. With 3 names and an index of
    // 5, the 5 is logged and picture 0 is used; storing the 0 keeps later calls from logging
    // again.
    if (m_default >= m_names.GetCount())
    {
        wxLogError("Invalid default index: %ld in CatalogItemImages", static_cast<long>(m_default));
        m_default = 0;
    }
    return GetFullImageFileName(type, m_imageDir, m_names[m_default], temp);
}

wxArrayString CatalogItemImages::GetImages(ImageType type, bool temp) const
{
    wxArrayString images;
    FillArrayOfImages(images, type, temp);
    return images;
}

void CatalogItemImages::FillArrayOfImages(wxArrayString& out, ImageType type, bool temp) const
{
    for (const wxString& name : m_names)
    {
        const wxString file = GetFullImageFileName(type, m_imageDir, name, temp);
        // Missing files are skipped, so positions in `out` need not match indexes in m_names.
        // `out` is appended to, not cleared.
        if (!file.empty())
            out.Add(file);
    }
}

void CatalogItemImages::FillArrayOfLargestImages(wxArrayString& out) const
{
    for (const wxString& name : m_names)
        for (ImageType type : {IMAGE_FULL, IMAGE_MEDIUM, IMAGE_SMALL})
        {
            const wxString file = GetFullImageFileName(type, m_imageDir, name, false);
            if (!file.empty())
            {
                out.Add(file);
                // Leaves only the loop over sizes: with M and S on disk, M is added and the next
                // name follows.
                break;
            }
        }
}

void CatalogItemImages::FillArrayOfImagesExeptDefault(wxArrayString& out, ImageType type, bool temp) const
{
    for (size_t i = 0; i < m_names.GetCount(); ++i)
    {
        // Compares positions, not names, so a duplicate of the main picture's name stays in.
        if (i == m_default)
            continue;
        const wxString file = GetFullImageFileName(type, m_imageDir, m_names[i], temp);
        if (!file.empty())
            out.Add(file);
    }
}

wxString CatalogItemImages::GetFullNameByIndex(size_t n, ImageType type) const
{
    if (n >= m_names.GetCount())
        return wxString();
    return GetFullImageFileName(type, m_imageDir, m_names[n], false);
}

void CatalogItemImages::SetDefault(size_t n)
{
    if (!m_catalogImage.empty())
    {
        const wxString file = GetFullImageFileName(IMAGE_SMALL, m_imageDir, m_catalogImage, false);
        if (!file.empty() && !wxRemoveFile(file))
            wxLogWarning("Cannot delete the list picture '%s'", file);
        // The name is dropped even when the deletion failed, which only logs a warning.
        m_catalogImage.clear();
    }
    m_default = n;
}

wxString CatalogItemImages::GetFullImageFileName(ImageType type, const wxString& folder, const wxString& name,
                                                 bool temp)
{
    if (name.empty())
        return wxString();
    wxString file = folder;
    if (temp)
        file << "temp" << wxFileName::GetPathSeparator();
    // Folder "pics/", medium size, name "12" and temp give "pics/temp/M12.jpg" where the separator
    // is "/".
    file << GetFilePreffix(type) << name << ".jpg";
    return wxFileExists(file) ? file : wxString();
}

wxString CatalogItemImages::GetFilePreffix(ImageType type) { return m_filePrefixs[TypeIndex(type)]; }

wxSize CatalogItemImages::GetImageSize(ImageType type) { return m_imageSizes[TypeIndex(type)]; }

wxString CatalogItemImages::ExtractUniqueImageFileName(const wxString& file)
{
    // "pics/S123.jpg" gives "S123", then "123". The first character goes whatever it is, so a
    // one-letter name becomes empty and counts as no picture.
    return wxFileName(file).GetName().Mid(1);
}

} // namespace Dravnel::Core
