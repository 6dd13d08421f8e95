#pragma once

#include <wx/string.h>

namespace Dravnel::Core
{
class CatalogItem;
class DataBaseProvider;
} // namespace Dravnel::Core

namespace Dravnel::UI::Controls
{

class SellerPopup;

/// What the controls of this folder need of the application core: the database, the
/// engine, the interface language, paths, the seller-popup registry and restarting.
/// The application object sets its implementation once at start and clears it at exit;
/// tests set a double. Main thread only.
class IControlsHost
{
public:
    virtual ~IControlsHost() = default;

    /// The implementation in use, or null before the application object set one.
    static IControlsHost* Get() { return m_instance; }
    /// Sets the implementation (not owned); null clears it.
    static void Set(IControlsHost* host) { m_instance = host; }

    /// The database of the loaded model, or null before it is open; not owned.
    virtual Core::DataBaseProvider* GetDataBaseProvider() = 0;
    /// Hands the offer to the monitoring engine for a fresh download of its data; false when
    /// monitoring is stopped or paused (the user has been told) or the engine refused it.
    virtual bool Process(Core::CatalogItem* item) = 0;
    /// The two-letter code of the interface language: "de", "ru" or "en".
    virtual wxString GetISOLang() const = 0;
    /// The path unchanged when absolute, otherwise below the resources folder; with
    /// `addSeparator` ending in a path separator.
    virtual wxString GetFullPath(const wxString& path, bool addSeparator) const = 0;
    /// Fills a seller popup with the known contacts and keeps it up to date until it is
    /// unregistered; not owned.
    virtual void RegisterContact(SellerPopup* popup) = 0;
    /// Stops updating the popup; an unknown popup is ignored.
    virtual void UnRegisterContact(SellerPopup* popup) = 0;
    /// Ends the program and runs the command afterwards (empty: the program itself again).
    virtual void Restart(const wxString& command) = 0;

private:
    static IControlsHost* m_instance;
};

} // namespace Dravnel::UI::Controls
