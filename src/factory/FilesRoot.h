#pragma once

#include <mutex>
#include <utility>
#include <vector>
#include <wx/string.h>

namespace Dravnel::Core
{

/// The data-files folder of the running engine, which the user may change in the options
/// while files are being downloaded: the one place every writer of downloaded files asks
/// for the folder, at the moment it writes. Paths decided under an earlier folder of this
/// run are moved under the current one (`Relocate`), and the files being written are known
/// (`BeginWriting` / `EndWriting`), so that a move of the folder leaves them to their
/// writer, which moves them itself once they are complete.
///
/// Threads: any; every member takes the object's own lock. Shared by the engine's context
/// and every copy a run takes of it.
class FilesRoot
{
public:
    /// `root`: the folder as a full path; a trailing separator is added when missing.
    explicit FilesRoot(const wxString& root);
    FilesRoot(const FilesRoot&) = delete;
    FilesRoot& operator=(const FilesRoot&) = delete;

    /// The current folder, with a trailing separator.
    wxString Get() const;
    /// Makes `root` the current folder from now on; the one before is remembered as an
    /// earlier folder. False (nothing changed) for an empty path.
    bool Set(const wxString& root);
    /// `path` under the current folder when it lies under an earlier folder of this run;
    /// otherwise `path` itself.
    wxString Relocate(const wxString& path) const;
    /// Notes that the download file `file` and the pictures made from it (same name, in its
    /// folder and that folder's "temp") are being written.
    void BeginWriting(const wxString& file);
    /// The writing of `file` is over. When the folder changed meanwhile, the pictures made
    /// from it (`pictures`, full paths) are moved under the current folder first; answers
    /// the folder `file` lies in now (relocated or not), with a trailing separator.
    wxString EndWriting(const wxString& file, const std::vector<wxString>& pictures);
    /// True when `path` is one of the files being written or made from one.
    bool IsBeingWritten(const wxString& path) const;

private:
    wxString RelocateLocked(const wxString& path) const;

    mutable std::mutex m_lock;
    wxString m_root;
    /// Earlier folders of this run, latest last.
    std::vector<wxString> m_earlier;
    /// Download files being written: their folder, with a trailing separator, and their name
    /// without the extension.
    std::vector<std::pair<wxString, wxString>> m_writing;
};

} // namespace Dravnel::Core
