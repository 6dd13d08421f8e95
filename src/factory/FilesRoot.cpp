#include "factory/FilesRoot.h"

#include <algorithm>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

namespace Dravnel::Core
{

namespace
{

wxString WithSeparator(const wxString& folder)
{
    if (folder.empty() || wxFileName::IsPathSeparator(folder.Last()))
        return folder;
    return folder + wxFileName::GetPathSeparator();
}

/// The folder of a file with a trailing separator, and its name without the extension.
void SplitFile(const wxString& path, wxString& folder, wxString& name)
{
    const wxFileName file(path);
    folder = file.GetPathWithSep();
    name = file.GetName();
}

} // namespace

FilesRoot::FilesRoot(const wxString& root) : m_root(WithSeparator(root)) {}

wxString FilesRoot::Get() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_root;
}

bool FilesRoot::Set(const wxString& root)
{
    if (root.empty())
        return false;
    std::lock_guard<std::mutex> guard(m_lock);
    const wxString folder = WithSeparator(root);
    if (folder == m_root)
        return true;
    if (!m_root.empty())
        m_earlier.push_back(m_root);
    m_root = folder;
    return true;
}

wxString FilesRoot::Relocate(const wxString& path) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return RelocateLocked(path);
}

wxString FilesRoot::RelocateLocked(const wxString& path) const
{
    // A path under the current folder stays, even when an earlier folder holds the current
    // one; of the earlier folders the longest that holds the path decides.
    if (m_root.empty() || path.StartsWith(m_root))
        return path;
    const wxString* from = nullptr;
    for (const wxString& earlier : m_earlier)
        if (path.StartsWith(earlier) && (!from || earlier.length() > from->length()))
            from = &earlier;
    return from ? m_root + path.Mid(from->length()) : path;
}

void FilesRoot::BeginWriting(const wxString& file)
{
    wxString folder, name;
    SplitFile(file, folder, name);
    std::lock_guard<std::mutex> guard(m_lock);
    m_writing.emplace_back(folder, name);
}

wxString FilesRoot::EndWriting(const wxString& file, const std::vector<wxString>& pictures)
{
    wxString folder, name;
    SplitFile(file, folder, name);
    std::lock_guard<std::mutex> guard(m_lock);
    const auto entry = std::find(m_writing.begin(), m_writing.end(), std::make_pair(folder, name));
    if (entry != m_writing.end())
        m_writing.erase(entry);
    const wxString target = RelocateLocked(folder);
    if (target == folder)
        return folder;
    // The folder changed while the file was written: its move left this file's pictures to
    // this writer. Under the lock, so that no move of the folder runs meanwhile.
    for (const wxString& picture : pictures)
    {
        if (!wxFileExists(picture))
            continue;
        const wxString moved = RelocateLocked(picture);
        const wxString movedFolder = wxFileName(moved).GetPath();
        if (!wxDirExists(movedFolder) && !wxFileName::Mkdir(movedFolder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL))
            wxLogError("The folder \"%s\" cannot be made for the picture \"%s\".", movedFolder, picture);
        else if (!wxRenameFile(picture, moved, true))
            wxLogError("The picture \"%s\" cannot be moved to \"%s\".", picture, moved);
    }
    return target;
}

bool FilesRoot::IsBeingWritten(const wxString& path) const
{
    wxString folder, name;
    SplitFile(path, folder, name);
    std::lock_guard<std::mutex> guard(m_lock);
    // The pictures made of a download file carry its name after a prefix of their size, in
    // its folder or that folder's "temp".
    const wxString temp = wxString("temp") + wxFileName::GetPathSeparator();
    const wxString owner =
        folder.EndsWith(wxFileName::GetPathSeparator() + temp) ? folder.Left(folder.length() - temp.length()) : folder;
    for (const auto& [writingFolder, writingName] : m_writing)
        if ((writingFolder == folder || writingFolder == owner) && name.EndsWith(writingName))
            return true;
    return false;
}

} // namespace Dravnel::Core
