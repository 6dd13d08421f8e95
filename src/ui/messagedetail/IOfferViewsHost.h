#pragma once

class wxCriticalSection;

namespace Dravnel::Core
{
class ModelApp;
} // namespace Dravnel::Core

namespace Dravnel::UI
{

class DravnelTaskBarIcon;

/// What the offer views need of the application object: the central model, the
/// application's lock and the main window's dock icon. The application object sets its
/// implementation once at start and clears it at exit; tests set one over a model of their
/// own. Main thread only.
class IOfferViewsHost
{
public:
    virtual ~IOfferViewsHost() = default;

    /// The implementation in use, or null before the application object set one.
    static IOfferViewsHost* Get() { return m_instance; }
    /// Sets the implementation (not owned); null clears it.
    static void Set(IOfferViewsHost* host) { m_instance = host; }

    /// The loaded central model, or null before it exists; not owned.
    virtual Core::ModelApp* GetModel() = 0;
    /// The application's critical section, which serialises the offer list's deleting and
    /// restoring with the navigator's timed reload of the list.
    virtual wxCriticalSection& GetAppLock() = 0;
    /// The main window's dock icon, or null when there is no main window; not owned.
    virtual DravnelTaskBarIcon* GetTaskBarIcon() = 0;

private:
    static IOfferViewsHost* m_instance;
};

} // namespace Dravnel::UI
