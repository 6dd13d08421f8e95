#include "appextends/DockIconChoice.h"

#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/log.h>

namespace Dravnel
{

namespace
{

const char* const HideKey = "HideDockIcon";

} // namespace

DockIconChoice::DockIconChoice(const wxString& file) : m_file(file) {}

bool DockIconChoice::IsHidden() const
{
    if (!wxFileName::FileExists(m_file))
        return false;
    const wxFileConfig config(wxString(), wxString(), m_file, wxString(), wxCONFIG_USE_LOCAL_FILE, wxConvUTF8);
    return config.ReadBool(HideKey, false);
}

bool DockIconChoice::SetHidden(bool hidden) const
{
    const wxFileName file(m_file);
    if (!file.Mkdir(wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL))
    {
        wxLogError("The folder of \"%s\" cannot be created.", m_file);
        return false;
    }
    wxFileConfig config(wxString(), wxString(), m_file, wxString(), wxCONFIG_USE_LOCAL_FILE, wxConvUTF8);
    if (!config.Write(HideKey, hidden) || !config.Flush())
    {
        wxLogError("The choice \"%s\" cannot be written to \"%s\".", HideKey, m_file);
        return false;
    }
    return true;
}

} // namespace Dravnel
