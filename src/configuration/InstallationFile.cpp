#include "configuration/InstallationFile.h"

#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/wfstream.h>

namespace Dravnel::Configuration
{

std::unique_ptr<wxFileConfig> InstallationFile::Open(const wxString& path)
{
    if (path.empty() || !wxFileName::FileExists(path))
        return nullptr;
    wxFileInputStream stream(path);
    if (!stream.IsOk())
        return nullptr;
    // Read from a stream, so nothing is ever written back to the installation's file.
    auto config = std::make_unique<wxFileConfig>(stream, wxConvUTF8);
    config->SetExpandEnvVars(false);
    return config;
}

} // namespace Dravnel::Configuration
