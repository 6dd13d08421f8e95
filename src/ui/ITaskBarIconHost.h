#pragma once

class wxFrame;

namespace Dravnel::Core
{
class WorkFlowCore;
}

namespace Dravnel::UI
{

/// What the tray icon's menu needs of the main window and the application: the frame it
/// shows and hides, the engine whose state the menu shows, and the commands it starts. The
/// main window implements it and hands itself to the icon; tests set a double. Main
/// thread only.
class ITaskBarIconHost
{
public:
    virtual ~ITaskBarIconHost() = default;

    /// The main window, or null while there is none; not owned.
    virtual wxFrame* GetMainFrame() = 0;
    /// The monitoring engine, or null before the model has one; not owned.
    virtual Core::WorkFlowCore* GetEngine() = 0;
    /// The content service reported a newer program version.
    virtual bool IsProgramVersionOutdated() = 0;
    /// The site data is fully loaded.
    virtual bool IsDBFullyUpdated() = 0;
    /// Ends the model's information dialog with result 0 when it is open.
    virtual void EndInfoDialog() = 0;
    /// Shows or hides the program as a whole (on Linux: the main window's place on the
    /// desktop); true also makes it the active program.
    virtual void ShowDockIcon(bool show) = 0;
    /// Tells the main window that its next close ends the program.
    virtual void SetClose() = 0;
    /// Makes the contacts page the active navigator page.
    virtual void ActivateContact() = 0;
    /// Makes the search-request page the active navigator page.
    virtual void ActivateFilter() = 0;
};

} // namespace Dravnel::UI
