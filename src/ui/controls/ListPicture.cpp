/*
 * Builds a path below the resources folder and loads the image there, warning on failure.
 */
#include "ui/controls/ListPicture.h"

#include "data/StandardPaths.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

namespace Dravnel::UI::Controls
{

wxImage LoadListPicture(const wxString& relative)
{
    const wxString path = Core::StandardPaths::GetInstance()->GetResourcesDir() + wxFILE_SEP_PATH + relative;
    wxImage image;
    // A missing file skips LoadFile; both failures share this warning.
    if (!wxFileExists(path) || !image.LoadFile(path, wxBITMAP_TYPE_ANY, -1))
        wxLogWarning("Cannot load the list picture '%s'.", path);
    return image;
}

} // namespace Dravnel::UI::Controls
