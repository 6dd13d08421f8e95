#pragma once

#include <wx/string.h>

namespace Poco
{
class URI;
}

namespace Poco::Net
{
class HTTPClientSession;
class HTTPRequest;
class HTTPResponse;
} // namespace Poco::Net

namespace Dravnel::Core
{

class CommandData;
class NetworkSettings;
class ParserScript;
class Session;

/// The client session settings of every request to a monitored site: keep-alive off and the
/// settings' time-out in seconds (at most 2147 s). The address is not used.
void InitSession(const Poco::URI& uri, Poco::Net::HTTPClientSession& session, const NetworkSettings* settings);

/// The headers of every request to a monitored site ("User-Agent", "Accept-Encoding",
/// "Accept", each replacing an earlier value), then the HTTP version, method and keep-alive
/// of the settings.
void InitRequest(Poco::Net::HTTPRequest& request, const wxString& userAgent, const NetworkSettings* settings);

/// Updates the session from an answer: the listed cookies, and the listed URL values from
/// the query of a 302 or 307 redirect. With `cookieCheck` a missing cookie is logged. False,
/// logged, when a listed URL value is not found; a missing "Location" header raises Poco's
/// not-found error. Takes the session's lock.
bool FillSession(const Poco::Net::HTTPResponse& response, const ParserScript* script, Session* session,
                 bool cookieCheck);

/// The network settings of a command definition's settings, or null.
NetworkSettings* CommandNetworkSettings(const CommandData* commandData);

/// The time-out of a request of the settings in seconds, as a client session takes it.
int SessionTimeoutSeconds(const NetworkSettings* settings);

/// Whether the address is the session's start address (scheme, host, port and path), where
/// a site sends a request whose session it no longer knows.
bool IsSessionStart(const Poco::URI& address, const wxString& startUrl);

/// Opens a new session at the site's start address, as the initial command does, unless
/// another worker did since `renewals` was read (`Session::GetRenewals`): true when the
/// session is a new one either way, false, logged, when the site could not be asked. Without
/// settings the request goes out as GET with a time-out of 20 s. Takes the session's locks;
/// a worker thread's call.
bool RenewSiteSession(Session& session, const NetworkSettings* settings, const wxString& userAgent,
                      const ParserScript* script, unsigned renewals);

/// An address read from a page ("../x.jpg", "/media/1.jpg", "//host/x.jpg" or absolute) as
/// an absolute address, resolved against the address of the page it was read from. An empty
/// address stays empty; one that does not resolve (no page address, or text that is no
/// address) is returned as it is, and logged.
wxString ResolveAddress(const wxString& pageUrl, const wxString& address);

/// The catalog page after page `number`, asked at `address` with the URL-encoded request
/// `parameters`, for going on past a page that cannot be read: the one query value, form
/// value or path segment that equals the page number, counted one on, in `nextAddress` and
/// `nextParameters`, and the number in `nextNumber`. False, and logged, when the number is no
/// decimal or not exactly one part of the request equals it.
bool FollowingCatalogPage(const wxString& address, const wxString& parameters, const wxString& number,
                          wxString& nextAddress, wxString& nextParameters, wxString& nextNumber);

} // namespace Dravnel::Core
