#pragma once

#include <wx/string.h>

namespace Dravnel
{

/// The user's choice to run with the main window hidden to the tray: the settings field
/// "MainFrame"/"HideDockIcon", kept in the data folder's settings file with the other
/// settings, so that each data folder has its own. Older releases kept it in a key file of
/// the user's config folder, shared by every data folder: `TakeOverLegacy` moves it from
/// there once. Main thread only.
class DockIconChoice
{
public:
    /// `legacyFile`: the key file of older releases (`$XDG_CONFIG_HOME/dravnel/dravnel.conf`).
    explicit DockIconChoice(const wxString& legacyFile);

    /// True when the setting says so; false when it is absent.
    bool IsHidden() const;
    /// Stores the choice in the settings (written with them); false when the settings have
    /// no such field.
    bool SetHidden(bool hidden) const;
    /// When the legacy file holds the choice: takes it into the settings and removes it from
    /// the file (the file goes when nothing else is left in it), so that it is read once.
    /// True when a choice was taken over.
    bool TakeOverLegacy() const;

private:
    wxString m_legacyFile;
};

} // namespace Dravnel
