/*
 * Sets up HTTP requests to a site, carries the session data of the answers back into the
 * `Session`, and works out further addresses to ask. InitSession and InitRequest prepare a client
 * and a request from the same NetworkSettings; after the exchange FillSession copies cookies and
 * redirect values into the session. RenewSiteSession runs that whole chain against the start
 * address, holding the renewal lock throughout but the session's data lock only for short
 * stretches. ResolveAddress and FollowingCatalogPage touch no session: they compute addresses from
 * their arguments and log what they cannot work out.
 */
#include "commands/SiteRequest.h"

#include "data/CommandData.h"
#include "data/NetworkSettings.h"
#include "data/ProxyData.h"
#include "data/Session.h"
#include "data/parserscript/ParserScript.h"
#include "wxpoco/DeadlineSession.h"
#include "wxpoco/LocaleText.h"
#include "wxpoco/RequestDeadline.h"

#include <Poco/Exception.h>
#include <Poco/Net/HTTPClientSession.h>
#include <Poco/Net/HTTPCookie.h>
#include <Poco/Net/HTTPRequest.h>
#include <Poco/Net/HTTPResponse.h>
#include <Poco/String.h>
#include <Poco/Timespan.h>
#include <Poco/URI.h>
#include <algorithm>
#include <memory>
#include <vector>
#include <wx/log.h>

namespace Dravnel::Core
{

namespace
{

/// A time-out counted in 32-bit microseconds, as the sites' settings were made for.
constexpr int MaxTimeoutSeconds = 2147;
/// The time-out of a session renewal without network settings of its own.
constexpr int DefaultTimeoutSeconds = 20;

/// The raw value of the query parameter `name` (up to the next "&"), or false.
bool FindQueryValue(const std::string& query, const std::string& name, std::string& value)
{
    // The bound is inclusive, so an empty query or a trailing "&" still gives one last empty pair.
    // The last pair sets `end` to the size, which puts `start` past it and ends the loop:
    // "a=1&sid=7" has pairs at 0 and 4, then stops at 10.
    size_t start = 0;
    while (start <= query.size())
    {
        size_t end = query.find('&', start);
        if (end == std::string::npos)
            end = query.size();
        const std::string pair = query.substr(start, end - start);
        const size_t equals = pair.find('=');
        // Without a "=" the whole pair is the name, so a bare "sid" is found with an empty value.
        // Case is ignored and the first match wins.
        if (Poco::icompare(pair.substr(0, equals), name) == 0)
        {
            value = equals == std::string::npos ? std::string() : pair.substr(equals + 1);
            return true;
        }
        start = end + 1;
    }
    return false;
}

} // namespace

NetworkSettings* CommandNetworkSettings(const CommandData* commandData)
{
    // Null is a normal result here: InitRequest, SessionTimeoutSeconds and RenewSiteSession each
    // accept missing settings.
    const CommandSettings* settings = commandData ? commandData->GetSettings() : nullptr;
    return settings ? settings->GetNetworkSettings() : nullptr;
}

int SessionTimeoutSeconds(const NetworkSettings* settings)
{
    // 2147 s are 2,147,000,000 microseconds, just below the signed 32-bit limit of 2,147,483,647;
    // one second more would pass it. A setting of 5000 becomes 2147, a negative one 0, and missing
    // settings also give 0.
    return settings ? std::clamp(settings->GetTimeout(), 0, MaxTimeoutSeconds) : 0;
}

void InitSession(const Poco::URI&, Poco::Net::HTTPClientSession& session, const NetworkSettings* settings)
{
    session.setKeepAlive(false);
    session.setTimeout(Poco::Timespan(SessionTimeoutSeconds(settings), 0));
}

void InitRequest(Poco::Net::HTTPRequest& request, const wxString& userAgent, const NetworkSettings* settings)
{
    // The texts are shared by every worker of a command, and a wxString keeps its last
    // narrow conversion inside itself: each conversion works on a copy of its own.
    request.set("User-Agent", ToLocaleBytes(wxString(userAgent)));
    // The answer may arrive compressed in either form, so whoever reads its body has to unpack it.
    request.set("Accept-Encoding", "gzip,deflate");
    request.set("Accept", "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8");
    // Without settings the request keeps the version, method and keep-alive it came with.
    if (!settings)
        return;
    request.setVersion(wxString(settings->GetHttpVersion()).utf8_string());
    request.setMethod(wxString(settings->GetHttpMethod()).utf8_string());
    request.setKeepAlive(settings->GetKeepAlive());
}

// Only names the session already lists are updated; an answer cannot add new ones. Cookies come
// first, so they are stored even when a URL value is then missing and the result is false.
bool FillSession(const Poco::Net::HTTPResponse& response, const ParserScript* script, Session* session,
                 bool cookieCheck)
{
    wxCriticalSectionLocker locker(session->GetLock());
    Poco::Net::NameValueCollection& cookies = session->GetCookies();
    if (!cookies.empty())
    {
        std::vector<Poco::Net::HTTPCookie> received;
        response.getCookies(received);
        size_t found = 0;
        for (const Poco::Net::HTTPCookie& cookie : received)
            if (cookies.has(cookie.getName()))
            {
                cookies.set(cookie.getName(), cookie.getValue());
                ++found;
            }
        // With two listed cookies and one of them received, 1 differs from 2 and the line is
        // logged. The result of the method does not depend on it.
        if (cookieCheck && found != cookies.size())
            wxLogError("Can't detect session in Cookies!");
    }

    Poco::Net::NameValueCollection& urlValues = session->GetUrlParameters();
    if (urlValues.empty())
        return true;
    const auto status = response.getStatus();
    if (status == Poco::Net::HTTPResponse::HTTP_FOUND || status == Poco::Net::HTTPResponse::HTTP_TEMPORARY_REDIRECT)
    {
        // `get` throws when the header is absent, so the test below only meets a header that is
        // present but empty. RenewSiteSession catches that exception and returns false.
        const std::string& location = response.get("Location");
        if (location.empty())
        {
            wxLogError("Can't find location!");
            return false;
        }
        // The query stays encoded because FindQueryValue splits at "&". In "sid=a%26b" the value
        // is "a%26b"; decoding first would cut it after "a".
        const std::string query = Poco::URI(location).getRawQuery();
        std::vector<std::string> names;
        // The names are copied out first, so that the loop below does not walk the collection
        // while `set` changes it.
        for (const auto& entry : urlValues)
            names.push_back(entry.first);
        for (const std::string& name : names)
        {
            std::string found;
            if (!FindQueryValue(query, name, found))
            {
                wxLogError("Can't detect session [name:'%s'] in URL!", wxString::FromUTF8(name));
                return false;
            }
            urlValues.set(name, found);
        }
        return true;
    }
    if (!script || !script->GetProcedure("PS_SESSION_ID"))
        wxLogError("Can't find procedure %s in RenderScript", "PS_SESSION_ID");
    return false;
}

bool IsSessionStart(const Poco::URI& address, const wxString& startUrl)
{
    if (startUrl.empty())
        return false;
    try
    {
        const Poco::URI start(std::string(startUrl.utf8_str()));
        // An address without a path asks for the root, so an empty path has to equal "/".
        const auto path = [](const Poco::URI& uri) { return uri.getPath().empty() ? std::string("/") : uri.getPath(); };
        return Poco::icompare(address.getScheme(), start.getScheme()) == 0 &&
               Poco::icompare(address.getHost(), start.getHost()) == 0 && address.getPort() == start.getPort() &&
               path(address) == path(start);
    }
    catch (const Poco::Exception&)
    {
        // A start address that cannot be parsed matches nothing, and no error is logged.
        return false;
    }
}

bool RenewSiteSession(Session& session, const NetworkSettings* settings, const wxString& userAgent,
                      const ParserScript* script, unsigned renewals)
{
    // Held until the method returns, so one worker at a time asks the site. If two workers both
    // read the same `renewals` and find the session gone, the second waits here, then sees a
    // changed count and returns without a request of its own.
    wxMutexLocker renewing(session.GetRenewalLock());
    wxString address;
    ProxyData* proxy = nullptr;
    {
        wxCriticalSectionLocker locker(session.GetLock());
        // Another worker renewed it while this one waited: its session is the new one.
        if (session.GetRenewals() != renewals)
            return true;
        address = session.GetStartUrl();
        proxy = session.GetProxy();
    }
    // Declared at function level because `settings` may point to it until the request is done.
    const NetworkSettings fallback("GET", "HTTP/1.1", DefaultTimeoutSeconds);
    if (!settings)
        settings = &fallback;
    try
    {
        const Poco::URI uri(std::string(address.utf8_str()));
        // The deadline is declared before the client that is created with it, so it is destroyed
        // after it.
        RequestDeadline deadline;
        deadline.SetTimeout(Poco::Timespan(SessionTimeoutSeconds(settings), 0));
        const std::unique_ptr<Poco::Net::HTTPClientSession> client = CreateDeadlineSession(uri, deadline);
        if (!client)
        {
            wxLogError("Can't open the session's start address '%s'", address);
            return false;
        }
        InitSession(uri, *client, settings);
        if (proxy)
        {
            client->setProxy(ToLocaleBytes(proxy->GetHost()), static_cast<Poco::UInt16>(proxy->GetPort()));
            client->setProxyCredentials(ToLocaleBytes(proxy->GetLogin()), ToLocaleBytes(proxy->GetPassword()));
        }
        Poco::Net::HTTPRequest request;
        InitRequest(request, userAgent, settings);
        // Must follow InitRequest, which sets the method from the settings; the start address is
        // asked with GET whatever they say.
        request.setMethod(Poco::Net::HTTPRequest::HTTP_GET);
        const std::string target = uri.getPathAndQuery();
        request.setURI(target.empty() ? std::string("/") : target);
        // Started after the setup, directly before the request goes out.
        deadline.Start();
        client->sendRequest(request);
        Poco::Net::HTTPResponse response;
        client->receiveResponse(response);
        // The headers are enough here, so the body is not read. The client does not follow
        // redirects itself, which lets FillSession see the 302 or 307. It takes the session's
        // lock, so none is held at this point.
        FillSession(response, script, &session, true);
    }
    catch (const Poco::Exception& e)
    {
        wxLogError("Can't renew the session at '%s': %s", address, wxString::FromUTF8(e.displayText()));
        return false;
    }
    // The renewal is counted only after the new cookies and URL values are stored. A request that
    // throws never gets here, so the count stays the same and the next waiting worker tries again.
    wxCriticalSectionLocker locker(session.GetLock());
    session.CountRenewal();
    session.SetExpired(false);
    session.SetStartTime(wxDateTime::Now());
    return true;
}

wxString ResolveAddress(const wxString& pageUrl, const wxString& address)
{
    if (address.empty())
        return address;
    try
    {
        Poco::URI resolved(std::string(pageUrl.utf8_str()));
        // Poco takes a network-path reference ("//host/path") for a path: it gets the
        // page's scheme and stands on its own.
        if (address.StartsWith("//") && !resolved.getScheme().empty())
            resolved = Poco::URI(resolved.getScheme() + ":" + std::string(address.utf8_str()));
        else
            resolved.resolve(std::string(address.utf8_str()));
        if (!resolved.isRelative())
            return wxString::FromUTF8(resolved.toString());
    }
    catch (const Poco::Exception& e)
    {
        wxLogError("Can't resolve the address '%s' against the page '%s': %s", address, pageUrl,
                   wxString::FromUTF8(e.displayText()));
        return address;
    }
    wxLogError("Can't resolve the address '%s' against the page '%s'", address, pageUrl);
    return address;
}

namespace
{

/// Replaces each value of the "name=value" pairs of `pairs` (joined by "&") that equals
/// `from` by `to`; returns how many did.
size_t ReplacePairValues(std::string& pairs, const std::string& from, const std::string& to)
{
    size_t count = 0;
    std::string out;
    size_t start = 0;
    while (start <= pairs.size())
    {
        size_t end = pairs.find('&', start);
        if (end == std::string::npos)
            end = pairs.size();
        std::string pair = pairs.substr(start, end - start);
        const size_t equals = pair.find('=');
        // The whole value has to be equal: for `from` "2", "page=2" matches but "page=12" does
        // not. A pair without "=" is copied unchanged.
        if (equals != std::string::npos && pair.compare(equals + 1, std::string::npos, from) == 0)
        {
            pair.replace(equals + 1, std::string::npos, to);
            ++count;
        }
        out += pair;
        // A separator is written only where one was read, so "a=1&" comes out as it went in.
        if (end < pairs.size())
            out += '&';
        start = end + 1;
    }
    pairs.swap(out);
    return count;
}

} // namespace

// All work is done on local copies and the three results are assigned last, so they keep their old
// contents when the answer is false.
bool FollowingCatalogPage(const wxString& address, const wxString& parameters, const wxString& number,
                          wxString& nextAddress, wxString& nextParameters, wxString& nextNumber)
{
    unsigned long page = 0;
    if (number.empty() || !number.IsNumber() || !number.ToULong(&page) || page == 0 || page >= 1000000)
    {
        wxLogError("The catalog page after '%s' is not known: its page number '%s' is no number", address, number);
        return false;
    }
    const std::string from = number.utf8_string();
    const std::string to = std::to_string(page + 1);
    try
    {
        Poco::URI uri(address.utf8_string());
        std::string query = uri.getRawQuery();
        std::string form = parameters.utf8_string();
        std::vector<std::string> segments;
        uri.getPathSegments(segments);
        // Exactly one match is required, as otherwise it is unclear which part is the page. For
        // page 2, "page=2&size=20" has one match and becomes "page=3&size=20"; "page=2&sort=2" has
        // two and is refused.
        const size_t inRequest = ReplacePairValues(query, from, to) + ReplacePairValues(form, from, to);
        const size_t inPath = static_cast<size_t>(std::count(segments.begin(), segments.end(), from));
        if (inRequest + inPath != 1)
        {
            wxLogError("The catalog page after '%s' is not known: %zu parts of its request are its page number %s",
                       address, inRequest + inPath, number);
            return false;
        }
        if (inPath == 1)
        {
            // The path is rebuilt only when the match lies in it. Poco's segments carry no
            // slashes, so a closing one is put back: "/list/2/" gives "list" and "2", then
            // "/list/3", then "/list/3/".
            std::string path;
            for (const std::string& segment : segments)
                path += "/" + (segment == from ? to : segment);
            if (uri.getPath().back() == '/')
                path += '/';
            uri.setPath(path);
        }
        // The text is still URL-encoded, so it is set raw; setQuery would encode its percent signs
        // again.
        uri.setRawQuery(query);
        nextAddress = wxString::FromUTF8(uri.toString());
        nextParameters = wxString::FromUTF8(form);
        nextNumber = wxString::FromUTF8(to);
        return true;
    }
    catch (const Poco::Exception& e)
    {
        wxLogError("The catalog page after '%s' is not known: %s", address, wxString::FromUTF8(e.displayText()));
        return false;
    }
}

} // namespace Dravnel::Core
