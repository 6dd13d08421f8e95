#pragma once

#include <wx/string.h>

namespace Dravnel::Core
{

/// The user data folder holds sellers' names, phones and addresses: it is kept to its owner
/// (0700) and what the program writes into it to its owner too (0600), whatever umask the
/// program was started with.
class PrivateFiles
{
public:
    /// The umask of the whole process: new folders 0700, new files 0600. Set once at the
    /// start of `main`, before any thread exists; never changed afterwards.
    static constexpr unsigned ProcessUmask = 077;

    /// Takes the group's and others' rights off an existing folder; true when it is private
    /// afterwards. A failure is logged with the folder's name.
    static bool MakeFolderPrivate(const wxString& folder);

    /// Copies `from` over `to` (replaced when it exists). Unlike wxCopyFile it never changes
    /// the process umask, which other threads rely on while they create files: the copy gets
    /// the rights of `from`. False, with a log line naming both files, on failure.
    static bool Copy(const wxString& from, const wxString& to);
    /// Gives `to` (replaced when it exists) the content of `from`: as a second name of the
    /// same file where the file system allows one, which costs neither a new file nor a
    /// copy of its bytes, else as a `Copy`. For files that neither name ever writes into
    /// again (a new file replaces them). False, logged as `Copy` logs it, on failure.
    static bool LinkOrCopy(const wxString& from, const wxString& to);
};

} // namespace Dravnel::Core
