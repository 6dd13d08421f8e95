// The pictures of a downloaded photo, on wx's image handlers (wx core, no window).
#include "commands/FileHelper.h"
#include "data/CatalogItem.h"
#include "data/CatalogItemImages.h"
#include "data/PrivateFiles.h"
#include "imaging/ImgConvertor.h"

#include <mutex>
#include <vector>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>

namespace Dravnel::Core
{

namespace
{

/// Copies a new picture to the "temp" folder, where the offer's pictures wait until its
/// image data is stored. The picture is never written again (a rotation makes a new file),
/// so the copy may be a second name of the same file.
void CopyToTemp(CatalogItemImages::ImageType size, const wxString& picture, const wxString& tempFile)
{
    const wxString copy = FileHelper::GetImageFileName(size, tempFile);
    PrivateFiles::LinkOrCopy(picture, copy);
}

/// Holds the lock when there is one.
std::unique_lock<std::mutex> Lock(std::mutex* lock)
{
    return lock ? std::unique_lock<std::mutex>(*lock) : std::unique_lock<std::mutex>();
}

} // namespace

bool FileHelper::ImageFileResize(CatalogItem* offer, CommandEnums::CmdDownloadFileType kind, const wxString& file,
                                 const wxString& tempFile, std::mutex* offerLock)
{
    const int type = GetFileImageType(kind);
    if (type < 0)
        return false;
    const ImgConvertor& convertor = *ImgConvertor::GetInstance();
    CatalogItemImages* images = offer->GetImageList();
    if (type == CatalogItemImages::IMAGE_SMALL)
    {
        const wxString small = GetImageFileName(CatalogItemImages::IMAGE_SMALL, file);
        if (!convertor.ConvertAndSave(file, small, CatalogItemImages::GetImageSize(CatalogItemImages::IMAGE_SMALL),
                                      true, wxBITMAP_TYPE_JPEG))
            return false;
        {
            std::unique_lock<std::mutex> guard = Lock(offerLock);
            if (images)
                images->SetCatalogImage(small);
            offer->SetImage(small);
        }
        CopyToTemp(CatalogItemImages::IMAGE_SMALL, small, tempFile);
        return true;
    }

    // The three sizes are made of one decoding of the photo, together, as its rows come.
    // Every size is the stored size: a photo smaller than it is enlarged, so that every
    // view of the offer finds its pictures at the size it lays out.
    const CatalogItemImages::ImageType sizes[] = {CatalogItemImages::IMAGE_FULL, CatalogItemImages::IMAGE_MEDIUM,
                                                  CatalogItemImages::IMAGE_SMALL};
    std::vector<ImgConvertor::Target> targets;
    for (const CatalogItemImages::ImageType size : sizes)
        targets.push_back({GetImageFileName(size, file), CatalogItemImages::GetImageSize(size)});
    const ImgConvertor::SavedSizes saved = convertor.SaveSizes(file, targets, true);
    if (!saved.read)
    {
        wxLogError("Cannot read the picture '%s'", file);
        wxRemoveFile(file);
        return false;
    }
    for (size_t i = 0; i < saved.written; ++i)
        CopyToTemp(sizes[i], targets[i].file, tempFile);
    if (saved.written == 0)
        wxRemoveFile(file); // not even the full size
    if (saved.written < targets.size())
        return false;
    const wxString& picture = targets.back().file;
    std::unique_lock<std::mutex> guard = Lock(offerLock);
    if (images)
        images->AddImage(picture);
    if (offer->GetImage().empty())
        offer->SetImage(picture);
    return true;
}

} // namespace Dravnel::Core
