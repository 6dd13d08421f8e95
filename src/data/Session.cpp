/*
 * Creates, fills and resets the state of a site session. Init empties the session through Clear,
 * draws a new user agent and turns the three name lists into collection entries, converting the
 * text to UTF-8 for Poco on the way. Cookies may bring a value along, while URL parameters and
 * headers start with names only.
 */
#include "data/Session.h"

#include <cstdlib>
#include <ctime>
#include <wx/tokenzr.h>

namespace Dravnel::Core
{

namespace
{

const char* const userAgents[] = {
    "Mozilla/5.0 (Windows NT 6.3; rv:27.0) Gecko/20100101 Firefox/27.0",
    "Mozilla/5.0 (Windows NT 6.2; rv:27.0) Gecko/20100101 Firefox/27.0",
    "Mozilla/5.0 (Windows NT 6.1; rv:27.0) Gecko/20100101 Firefox/27.0",
    "Mozilla/5.0 (Windows NT 6.0; rv:27.0) Gecko/20100101 Firefox/27.0",
    "Mozilla/5.0 (Windows NT 5.2; rv:27.0) Gecko/20100101 Firefox/27.0",
    "Mozilla/5.0 (Windows NT 5.1; rv:27.0) Gecko/20100101 Firefox/27.0",
    "Mozilla/5.0 (Windows NT 6.3; rv:28.0) Gecko/20100101 Firefox/28.0",
    "Mozilla/5.0 (Windows NT 6.2; rv:28.0) Gecko/20100101 Firefox/28.0",
    "Mozilla/5.0 (Windows NT 6.1; rv:28.0) Gecko/20100101 Firefox/28.0",
    "Mozilla/5.0 (Windows NT 6.0; rv:28.0) Gecko/20100101 Firefox/28.0",
    "Mozilla/5.0 (Windows NT 5.2; rv:28.0) Gecko/20100101 Firefox/28.0",
    "Mozilla/5.0 (Windows NT 5.1; rv:28.0) Gecko/20100101 Firefox/28.0",
    "Mozilla/5.0 (Windows NT 6.3; rv:29.0) Gecko/20100101 Firefox/29.0",
    "Mozilla/5.0 (Windows NT 6.2; rv:29.0) Gecko/20100101 Firefox/29.0",
    "Mozilla/5.0 (Windows NT 6.1; rv:29.0) Gecko/20100101 Firefox/29.0",
    "Mozilla/5.0 (Windows NT 6.0; rv:29.0) Gecko/20100101 Firefox/29.0",
    "Mozilla/5.0 (Windows NT 5.2; rv:29.0) Gecko/20100101 Firefox/29.0",
    "Mozilla/5.0 (Windows NT 5.1; rv:29.0) Gecko/20100101 Firefox/29.0",
    "Mozilla/5.0 (Windows NT 6.3; rv:32.0) Gecko/20100101 Firefox/32.0",
    "Mozilla/5.0 (Windows NT 6.2; rv:32.0) Gecko/20100101 Firefox/32.0",
    "Mozilla/5.0 (Windows NT 6.1; rv:32.0) Gecko/20100101 Firefox/32.0",
    "Mozilla/5.0 (Windows NT 6.0; rv:32.0) Gecko/20100101 Firefox/32.0",
    "Mozilla/5.0 (Windows NT 5.2; rv:32.0) Gecko/20100101 Firefox/32.0",
    "Mozilla/5.0 (Windows NT 5.1; rv:32.0) Gecko/20100101 Firefox/32.0",
};

std::string ToUtf8(const wxString& text)
{
    // The length is passed explicitly so that a zero character inside the text does not cut the
    // string short.
    const wxScopedCharBuffer bytes = text.utf8_str();
    return std::string(bytes.data(), bytes.length());
}

/// Splits at ";": empty pieces at the start and between separators count, a separator at
/// the end adds none, and an empty text gives nothing.
wxArrayString SplitNames(const wxString& names)
{
    if (names.empty())
        return wxArrayString();
    return wxStringTokenize(names, ";", wxTOKEN_RET_EMPTY);
}

void AddNames(Poco::Net::NameValueCollection& collection, const wxString& names)
{
    // No "::" is looked for here: in a URL parameter or header entry it stays part of the name.
    for (const wxString& name : SplitNames(names))
        collection.add(ToUtf8(name), std::string());
}

} // namespace

wxString GetRandomUserAgent()
{
    // This seeds the generator of the C library, so a call also restarts the sequence for other
    // users of rand.
    std::srand(unsigned(std::time(nullptr)));
    // 24 is the number of rows in userAgents and must change with the table: a larger figure would
    // read past its end, a smaller one would leave the last rows undrawn.
    return wxString::FromAscii(userAgents[std::rand() % 24]);
}

Session::Session() : m_startTime(wxDateTime::Now()), m_userAgent(GetRandomUserAgent()) {}

Session::~Session() { Clear(); }

void Session::Clear()
{
    m_cookies.clear();
    m_urlParameters.clear();
    m_headers.clear();
    // Init passes through here and does not reset this flag, so a freshly filled session still
    // counts as expired until SetExpired(false) is called.
    m_expired = true;
    m_initialised = false;
    m_proxy = nullptr;
}

void Session::Init(const wxString& urlParamNames, const wxString& cookieNames, const wxString& headerNames)
{
    // Has to come first, because it resets m_initialised and empties the collections filled below.
    // It also drops the proxy, so a proxy set before Init is lost and must be set afterwards.
    Clear();
    m_initialised = true;
    m_userAgent = GetRandomUserAgent();
    m_startTime = wxDateTime::Now();
    for (const wxString& piece : SplitNames(cookieNames))
    {
        // The first "::" separates name and value: "lang::de" gives lang with the value de, and
        // "a::b::c" gives a with the value "b::c". The + 2 below skips the separator itself.
        const int separator = piece.Find("::");
        if (separator == wxNOT_FOUND)
            m_cookies.add(ToUtf8(piece), std::string());
        else
            m_cookies.add(ToUtf8(piece.Left(separator)), ToUtf8(piece.Mid(separator + 2)));
    }
    AddNames(m_urlParameters, urlParamNames);
    AddNames(m_headers, headerNames);
}

void Session::SetEpmtyValueToCookies()
{
    // The collection offers no writable iteration; rebuilding keeps order and duplicates.
    Poco::Net::NameValueCollection emptied;
    for (const auto& cookie : m_cookies)
        emptied.add(cookie.first, std::string());
    m_cookies.swap(emptied);
}

Clonable* Session::Clone()
{
    // A session that holds cookies is not duplicated, even if their values are empty; callers must
    // be ready for null.
    if (!m_cookies.empty())
        return nullptr;
    // Nothing is carried over: URL parameters, headers, start and last URL and proxy have to be
    // set again on the new session.
    return new Session();
}

} // namespace Dravnel::Core
