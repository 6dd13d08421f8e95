/*
 * Writes a temporary file beside the target and renames it over the target once its contents are
 * complete.
 */
#include "data/ReplaceFile.h"

#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/filename.h>

namespace Dravnel::Core
{

bool ReplaceFile(const wxString& path, const char* data, size_t size)
{
    wxFileName::Mkdir(wxFileName(path).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    wxFile file;
    // A fresh name from mkstemp, which creates the file with mode 0600.
    const wxString temporary = wxFileName::CreateTempFileName(path, &file);
    if (temporary.empty())
        return false;
    const bool replaced =
        file.Write(data, size) == size && file.Flush() && file.Close() && wxRenameFile(temporary, path, true);
    if (!replaced)
    {
        // A failed write or flush leaves the file open, so it is closed before being removed.
        file.Close();
        wxRemoveFile(temporary);
    }
    return replaced;
}

} // namespace Dravnel::Core
