#pragma once

#include <wx/string.h>

namespace Dravnel::UI
{

/// What the contact page needs of the application core for its map: the maker's
/// seller-route page, the signed-in user's code and the static-map picture service. The
/// application object sets its implementation once at start and clears it at exit; tests
/// set a double. Main thread only.
class IContactDetailHost
{
public:
    virtual ~IContactDetailHost() = default;

    /// The implementation in use, or null before the application object set one.
    static IContactDetailHost* Get() { return m_instance; }
    /// Sets the implementation (not owned); null clears it.
    static void Set(IContactDetailHost* host) { m_instance = host; }

    /// The maker's web site for the interface language followed by the seller-route page's
    /// path.
    virtual wxString GetSellerRouteLink() const = 0;
    /// The signed-in session's user code; a secret, never logged or shown.
    virtual wxString GetUserCode() const = 0;
    /// The address of the static-map picture service, without a path.
    virtual wxString GetMapServiceUrl() const = 0;

private:
    static IContactDetailHost* m_instance;
};

} // namespace Dravnel::UI
