#pragma once

#include <wx/string.h>

namespace Dravnel
{

/// The user's choice to run with the main window hidden to the tray: the key
/// "HideDockIcon" of the program's small key file (`$XDG_CONFIG_HOME/dravnel/dravnel.conf`),
/// which outlives the settings file and is read at start. Main thread only.
class DockIconChoice
{
public:
    explicit DockIconChoice(const wxString& file);

    /// True when the key says so; false when it, or the file, is absent.
    bool IsHidden() const;
    /// Stores the choice, keeping the file's other keys; false, with an error line, when
    /// the file cannot be written.
    bool SetHidden(bool hidden) const;

private:
    wxString m_file;
};

} // namespace Dravnel
