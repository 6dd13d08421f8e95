#pragma once

#include <wx/string.h>

class wxWindow;

namespace Dravnel::Core
{
class ModelApp;
}

namespace Dravnel::UI
{

/// What the exchange-rate dialog and the program settings screen need of the application
/// and the main window: the model, starting and stopping monitoring, writing the settings
/// file, restarting, the account page's address, the login item, and the file and folder
/// choices (a seam that tests answer with a path). The application object sets its
/// implementation once the main window exists and clears it at exit; tests set a double.
/// Main thread only.
class ISettingsHost
{
public:
    virtual ~ISettingsHost() = default;

    /// The implementation in use, or null before one was set.
    static ISettingsHost* Get() { return m_instance; }
    /// Sets the implementation (not owned); null clears it.
    static void Set(ISettingsHost* host) { m_instance = host; }

    /// The loaded model, or null; not owned.
    virtual Core::ModelApp* GetModel() = 0;
    /// Whether monitoring runs now (not paused, not stopped).
    virtual bool IsMonitoringRunning() = 0;
    /// Whether monitoring is paused.
    virtual bool IsMonitoringPaused() = 0;
    /// Starts monitoring unless it runs; the main window's controls follow.
    virtual void StartMonitoring() = 0;
    /// Stops monitoring; the main window's controls follow.
    virtual void StopMonitoring() = 0;
    /// Writes the whole settings store to the settings file, the crash flag unchanged.
    virtual void SaveSettings() = 0;
    /// Ends the program and starts the command afterwards (empty: the program again).
    virtual void Restart(const wxString& command) = 0;
    /// The maker's site and account page in the interface language, without the query.
    virtual wxString GetAccountPageUrl() = 0;
    /// Whether the program is among the items started at the user's login.
    virtual bool IsStartAtLogin() = 0;
    /// A file chosen by the user (empty when cancelled).
    virtual wxString ChooseFile(wxWindow* parent, const wxString& message, const wxString& folder,
                                const wxString& wildcard) = 0;
    /// A folder chosen by the user, starting at `path` (empty when cancelled).
    virtual wxString ChooseFolder(wxWindow* parent, const wxString& message, const wxString& path) = 0;

private:
    static ISettingsHost* m_instance;
};

} // namespace Dravnel::UI
