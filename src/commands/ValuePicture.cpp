#include "commands/ValuePicture.h"

#include "commands/SiteRequest.h"
#include "data/Session.h"
#include "data/ocr/OCRBlock.h"
#include "data/ocr/SimpleReader.h"
#include "wxpoco/wxHTTPClient.h"

#include <Poco/Exception.h>
#include <Poco/Net/HTTPResponse.h>
#include <Poco/URI.h>
#include <wx/arrstr.h>
#include <wx/filefn.h>
#include <wx/log.h>

namespace Dravnel::Core
{

namespace
{

/// Whether a picture's answer speaks of the session: refused (401, 403), or sent to the
/// site's start page, in a session the site opened.
bool RefusedForSession(const wxString& address, int status, const std::string& location, const wxString& startUrl)
{
    if (startUrl.empty())
        return false;
    if (status == Poco::Net::HTTPResponse::HTTP_UNAUTHORIZED || status == Poco::Net::HTTPResponse::HTTP_FORBIDDEN)
        return true;
    if (status != Poco::Net::HTTPResponse::HTTP_FOUND && status != Poco::Net::HTTPResponse::HTTP_MOVED_PERMANENTLY &&
        status != Poco::Net::HTTPResponse::HTTP_TEMPORARY_REDIRECT)
        return false;
    try
    {
        Poco::URI next(std::string(address.utf8_str()));
        next.resolve(location);
        return IsSessionStart(next, startUrl);
    }
    catch (const Poco::Exception&)
    {
        return false;
    }
}

/// The lines the reader recognised (each ends with CR LF), without blanks at their ends and
/// joined by ",", the separator of an offer's numbers.
wxString JoinLines(const wxString& text)
{
    wxString joined;
    for (wxString line : wxSplit(text, '\n', '\0'))
    {
        line.Trim(true).Trim(false);
        if (line.empty())
            continue;
        if (!joined.empty())
            joined << ",";
        joined << line;
    }
    return joined;
}

} // namespace

ValuePicture::ValuePicture(Session* session, const wxString& page, const wxString& proxyHost, unsigned short proxyPort,
                           const ParserScript* script)
    : m_session(session), m_script(script), m_proxyHost(proxyHost), m_proxyPort(proxyPort), m_referer(page)
{
    TakeSession();
    if (m_referer.empty() && m_session)
    {
        wxCriticalSectionLocker locker(m_session->GetLock());
        m_referer = m_session->GetLastUrl();
    }
}

void ValuePicture::TakeSession()
{
    m_cookies.clear();
    if (!m_session)
        return;
    wxCriticalSectionLocker locker(m_session->GetLock());
    m_userAgent = m_session->GetUserAgent();
    m_startUrl = m_session->GetStartUrl();
    m_renewals = m_session->GetRenewals();
    for (const auto& [name, value] : m_session->GetCookies())
        if (!value.empty())
            m_cookies.set(name, value);
}

wxString ValuePicture::Fetch(const wxString& address, int& status, std::string& location)
{
    wxHTTPClient client;
    client.SetHeader("Accept", "*/*");
    client.SetHeader("User-Agent", m_userAgent);
    client.SetHeader("Referer", m_referer);
    if (!m_proxyHost.empty())
        client.SetProxy(m_proxyHost, m_proxyPort);
    const wxString downloaded = wxHTTPClient::GetFile(address, client, &m_cookies, wxString());
    status = client.GetLastStatus();
    location = client.GetLastLocation();
    return downloaded;
}

ValuePicture::Outcome ValuePicture::Read(const wxString& value, const OCRBlock& block, const wxString& parameterName,
                                         wxString& text, wxString& address)
{
    text.clear();
    // The picture's address is read from the page and may be relative to it.
    address = ResolveAddress(m_referer, value);
    int status = 0;
    std::string location;
    wxString file = Fetch(address, status, location);
    // A site that forgot the session refuses its pictures, or sends them to its start page,
    // as it does pages: the session is renewed and the picture asked once more.
    if (file.empty() && m_session && RefusedForSession(address, status, location, m_startUrl))
    {
        wxLogWarning("The picture '%s' of parameter '%s' was refused (status %d) as in an expired session: the "
                     "session is renewed and the picture asked again",
                     address, parameterName, status);
        RenewSiteSession(*m_session, nullptr, m_userAgent, m_script, m_renewals);
        TakeSession();
        file = Fetch(address, status, location);
    }
    if (file.empty())
    {
        wxLogError("The picture '%s' of parameter '%s' could not be downloaded; its value stays empty.", address,
                   parameterName);
        return NOT_FETCHED;
    }
    SimpleReader reader;
    reader.SetMask(block.GetMask());
    wxString lines;
    const bool read = ReadFile(reader, file, lines, block.GetTreshold()) > 0;
    wxRemoveFile(file);
    if (!read)
    {
        wxLogError("No symbol could be read from the picture '%s' of parameter '%s'; its value stays empty.", address,
                   parameterName);
        return NOTHING_READ;
    }
    text = JoinLines(lines);
    return READ;
}

} // namespace Dravnel::Core
