#pragma once

#include "commands/CommandEnums.h"
#include "data/CatalogItemImages.h"

#include <mutex>
#include <wx/string.h>

namespace Dravnel::Core
{

class CatalogItem;

/// The folders and file names of downloaded files: one folder per kind under the data-files
/// folder ("imgs", "archs", "docs"), in it one folder per day named by its ISO date with a
/// "temp" sub-folder, and the three pictures ("S", "M", "F" before the file's stem, ".jpg")
/// made from each downloaded photo.
///
/// Threads: any; folder and file creation is safe against other threads and processes
/// making the same names (a name is taken by creating its file exclusively).
class FileHelper
{
public:
    FileHelper() = delete;

    /// The dated folder of the kind under `root` (which ends with the path separator), with
    /// a trailing separator. The kind folder, the dated folder and its "temp" folder are
    /// made when missing; empty, logged, when a folder cannot be made.
    static wxString GetFilesPath(CommandEnums::CmdDownloadFileType kind, const wxString& root);
    /// Makes `folder` (ending with the separator) and its "temp" folder when missing;
    /// false, logged, when that fails.
    static bool MakeFolder(const wxString& folder);

    /// Makes the pictures of a downloaded file and registers them with the offer: the small
    /// one as the list picture for kind 0; full, medium and small from one decoded image as
    /// one more photo for kinds 1 and 2, each copied under the "temp" folder as `tempFile`
    /// names it. False for other kinds and when a picture cannot be made. The offer's
    /// picture fields are changed under `offerLock` when given (several files of one offer
    /// at once); the pictures are made without it. Needs wx's image handlers; defined with
    /// the pictures' code.
    static bool ImageFileResize(CatalogItem* offer, CommandEnums::CmdDownloadFileType kind, const wxString& file,
                                const wxString& tempFile, std::mutex* offerLock = nullptr);
    /// The picture size made for a kind: small for 0, full for 1 and 2, -1 for others.
    static int GetFileImageType(CommandEnums::CmdDownloadFileType kind);
    /// `path` with its last extension replaced by "jpg" and the size's letter before the
    /// name: "/d/1234.tmp" gives "/d/F1234.jpg" for the full size.
    static wxString GetImageFileName(CatalogItemImages::ImageType size, const wxString& path);

    /// The download file name taken from the last path segment of `address`: letters,
    /// digits, ".", "-" and "_" only, at most 64 characters, not "." or ".."; empty when the
    /// segment is none of that.
    static wxString SafeBaseName(const wxString& address);
    /// Creates, exclusively, a new download file in `folder` for the base name: `base` +
    /// ".tmp" when neither that file nor its pictures (in the folder or its "temp" folder)
    /// exist, else the base with a "-N" counter before its extension. Returns the file's
    /// full path, empty (logged) when no file could be created.
    static wxString CreateDownloadFile(const wxString& folder, const wxString& base);
};

} // namespace Dravnel::Core
