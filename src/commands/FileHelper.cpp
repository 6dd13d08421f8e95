#include "commands/FileHelper.h"

#include <Poco/Exception.h>
#include <Poco/URI.h>
#include <atomic>
#include <string>
#include <vector>
#include <wx/datetime.h>
#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

namespace Dravnel::Core
{

namespace
{

constexpr size_t MaxBaseNameLength = 64;
/// Tries of numbered names before a download file is given up.
constexpr int MaxNameTries = 1000;

/// Numbers the names of files whose base name is taken; shared by every worker so that two
/// of them rarely try the same numbered name.
std::atomic<unsigned> g_nameCounter{0};

wxString KindFolder(CommandEnums::CmdDownloadFileType kind)
{
    switch (kind)
    {
    case CommandEnums::DOWNLOAD_FILE_DOCUMENT:
        return "docs";
    case CommandEnums::DOWNLOAD_FILE_ARCHIVE:
        return "archs";
    default:
        return "imgs";
    }
}

/// Makes one folder level when missing.
bool MakeOne(const wxString& folder)
{
    if (wxDirExists(folder) || wxMkdir(folder, wxS_DIR_DEFAULT) || wxDirExists(folder))
        return true;
    wxLogError("Cannot make the folder '%s'", folder);
    return false;
}

bool IsSafeCharacter(wxUniChar c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
           c == '_';
}

/// `base` with "-n" before its last extension.
wxString Numbered(const wxString& base, unsigned n)
{
    const int dot = base.Find('.', true);
    const wxString suffix = wxString::Format("-%u", n);
    if (dot <= 0)
        return base + suffix;
    return base.Left(static_cast<size_t>(dot)) + suffix + base.Mid(static_cast<size_t>(dot));
}

/// Whether a picture of the download file exists already, in the folder or its "temp".
bool PicturesExist(const wxString& file)
{
    wxFileName temp(file);
    temp.AppendDir("temp");
    for (const auto size :
         {CatalogItemImages::IMAGE_SMALL, CatalogItemImages::IMAGE_MEDIUM, CatalogItemImages::IMAGE_FULL})
        if (wxFileExists(FileHelper::GetImageFileName(size, file)) ||
            wxFileExists(FileHelper::GetImageFileName(size, temp.GetFullPath())))
            return true;
    return false;
}

} // namespace

wxString FileHelper::GetFilesPath(CommandEnums::CmdDownloadFileType kind, const wxString& root)
{
    wxFileName folder = wxFileName::DirName(root);
    // The kind folder may be missing on a fresh data folder; the root must exist.
    folder.AppendDir(KindFolder(kind));
    if (!MakeOne(folder.GetPath()))
        return wxString();
    folder.AppendDir(wxDateTime::Now().FormatISODate());
    const wxString path = folder.GetPath(wxPATH_GET_VOLUME | wxPATH_GET_SEPARATOR);
    return MakeFolder(path) ? path : wxString();
}

bool FileHelper::MakeFolder(const wxString& folder) { return MakeOne(folder) && MakeOne(folder + "temp"); }

int FileHelper::GetFileImageType(CommandEnums::CmdDownloadFileType kind)
{
    switch (kind)
    {
    case CommandEnums::DOWNLOAD_FILE_CATALOG_IMAGE:
        return CatalogItemImages::IMAGE_SMALL;
    case CommandEnums::DOWNLOAD_FILE_IMAGE:
    case CommandEnums::DOWNLOAD_FILE_BIG_IMAGE:
        return CatalogItemImages::IMAGE_FULL;
    default:
        return -1;
    }
}

wxString FileHelper::GetImageFileName(CatalogItemImages::ImageType size, const wxString& path)
{
    wxFileName name(path);
    name.SetExt("jpg");
    name.SetName(CatalogItemImages::GetFilePreffix(size) + name.GetName());
    return name.GetFullPath();
}

wxString FileHelper::SafeBaseName(const wxString& address)
{
    std::vector<std::string> segments;
    try
    {
        Poco::URI(std::string(address.utf8_str())).getPathSegments(segments);
    }
    catch (const Poco::Exception& e)
    {
        wxLogMessage("No file name in the address '%s': %s", address, wxString::FromUTF8(e.displayText()));
        return wxString();
    }
    if (segments.empty())
        return wxString();
    const wxString name = wxString::FromUTF8(segments.back());
    if (name.empty() || name.length() > MaxBaseNameLength || name == "." || name == "..")
        return wxString();
    for (const wxUniChar c : name)
        if (!IsSafeCharacter(c))
            return wxString();
    return name;
}

wxString FileHelper::CreateDownloadFile(const wxString& folder, const wxString& base)
{
    wxString name = base;
    for (int attempt = 0; attempt < MaxNameTries; ++attempt)
    {
        const wxString path = folder + name + ".tmp";
        // Only the thread that creates the file owns the name; its pictures are looked for
        // afterwards, since a finished download keeps its pictures but not its file.
        wxFile file;
        {
            wxLogNull quiet;
            if (file.Create(path, false))
            {
                file.Close();
                if (!PicturesExist(path))
                    return path;
                wxRemoveFile(path);
            }
        }
        if (!wxDirExists(folder))
            break;
        name = Numbered(base, ++g_nameCounter);
    }
    wxLogError("Cannot create a download file for '%s' in '%s'", base, folder);
    return wxString();
}

} // namespace Dravnel::Core
