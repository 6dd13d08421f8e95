#pragma once

#include <memory>
#include <wx/string.h>

class wxFileConfig;

namespace Dravnel::Configuration
{

/// The installation file ("installation.ini"): values the installation supplies beside the
/// program, which are never settings fields nor compiled in. Read only, never written back.
class InstallationFile
{
public:
    /// The file's contents, with environment variables left unexpanded; null when the file
    /// is missing or cannot be read.
    static std::unique_ptr<wxFileConfig> Open(const wxString& path);
};

} // namespace Dravnel::Configuration
