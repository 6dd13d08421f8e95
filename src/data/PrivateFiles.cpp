/*
 * Restricts folder rights and duplicates files through std::filesystem, using the overloads that
 * report failure in an error code instead of throwing. Failures are logged and returned as false,
 * and LinkOrCopy falls back on Copy for both.
 */
#include "data/PrivateFiles.h"

#include <filesystem>
#include <system_error>
#include <wx/log.h>

namespace Dravnel::Core
{

bool PrivateFiles::MakeFolderPrivate(const wxString& folder)
{
    namespace fs = std::filesystem;
    const fs::path path(folder.fn_str().data());
    std::error_code error;
    const fs::perms shared = fs::perms::group_all | fs::perms::others_all;
    const fs::perms rights = fs::status(path, error).permissions();
    // Acts only if a group or other bit is set: 0750 becomes 0700, while a folder already at 0700
    // is left alone and nothing is logged.
    if (!error && (rights & shared) != fs::perms::none)
    {
        fs::permissions(path, shared, fs::perm_options::remove, error);
        if (!error)
            wxLogMessage("The data folder \"%s\" was open to other users: it is now its owner's alone.", folder);
    }
    // Handles a failure to read the rights as well as a failure to change them.
    if (error)
    {
        wxLogError("The data folder \"%s\" cannot be made private: %s", folder, wxString::FromUTF8(error.message()));
        return false;
    }
    return true;
}

bool PrivateFiles::Copy(const wxString& from, const wxString& to)
{
    namespace fs = std::filesystem;
    std::error_code error;
    fs::copy_file(fs::path(from.fn_str().data()), fs::path(to.fn_str().data()), fs::copy_options::overwrite_existing,
                  error);
    if (error)
    {
        wxLogError("Cannot copy \"%s\" to \"%s\": %s", from, to, wxString::FromUTF8(error.message()));
        return false;
    }
    return true;
}

bool PrivateFiles::LinkOrCopy(const wxString& from, const wxString& to)
{
    namespace fs = std::filesystem;
    const fs::path target(to.fn_str().data());
    std::error_code error;
    // A hard link cannot be created over an existing name, so the old target goes first. The
    // result of this step is not checked: the link call sets the error code anew.
    fs::remove(target, error);
    fs::create_hard_link(fs::path(from.fn_str().data()), target, error);
    return !error || Copy(from, to);
}

} // namespace Dravnel::Core
