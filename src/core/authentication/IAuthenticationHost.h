#pragma once

#include <cstddef>
#include <wx/string.h>

namespace Dravnel::Core
{

/// What the content-service client needs of the application object and the central model:
/// implemented by the application core, by a test double in the tests. Main thread.
class IAuthenticationHost
{
public:
    virtual ~IAuthenticationHost() = default;

    /// The content-service language id of the interface language: 2 English, 3 German,
    /// 0 Russian.
    virtual int GetServerLanguge() const = 0;
    /// The maker's account page for the interface language (site root, language folder and
    /// account path), without a query.
    virtual wxString GetAccountUrl() const = 0;
    /// Scheme, host and port of the static map picture service, without a path.
    virtual wxString GetMapServiceUrl() const = 0;
    /// Downloads the picture at `url` and saves it as a PNG file at `path`; true when the
    /// file was written.
    virtual bool GetLocationPicture(const wxString& url, const wxString& path) = 0;
    /// The number of saved search requests, for the usage report.
    virtual size_t GetCriteriaCount() = 0;
    /// The client id and session token of the last good login, which the model keeps for
    /// later requests and the user code.
    virtual void SetClientId(const wxString& clientId) = 0;
    virtual void SetToken(const wxString& token) = 0;
};

} // namespace Dravnel::Core
