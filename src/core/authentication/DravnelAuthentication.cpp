/*
 * Confirms the session token to the content service, logs out, and unpacks the compressed answers
 * to both. Each of the two requests carries the token, the session id and the client id held by
 * the object, so these must be set before the call. The answer is inflated into a C buffer,
 * decoded into text and then searched for the result token.
 */
#include "core/authentication/DravnelAuthentication.h"

#include "core/authentication/IAuthenticationHost.h"
#include "core/authentication/ProtocolConstants.h"
#include "wxpoco/wxDecompress.h"
#include "wxpoco/wxHTTPClient.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <wx/log.h>

namespace Dravnel::Core
{

namespace
{

constexpr int EnglishServerLanguage = 2;

} // namespace

DravnelAuthentication::DravnelAuthentication(const wxString& firstCredential, const wxString& secondCredential,
                                             const wxString& url, const wxString& email)
    : m_firstCredential(firstCredential), m_secondCredential(secondCredential), m_email(email),
      m_client(std::make_unique<wxHTTPClient>()), m_tokenTags{"<karandash>", "</dedozizir>"}, m_url(url)
{
    SetHeaderClient("DRAVNEL-PRO-MAC");
    SetAuthenticateParam(PageRequestParam(url, wxString(), tcsResponseOk, wxString()));
}

// Defined here, where wxHTTPClient is a complete type; the header only declares it, and the
// unique_ptr could not delete it there.
DravnelAuthentication::~DravnelAuthentication() = default;

int DravnelAuthentication::ServerLanguage() const
{
    return m_host ? m_host->GetServerLanguge() : EnglishServerLanguage;
}

bool DravnelAuthentication::FetchBeyondSessionKey(const wxString& answer)
{
    return FetchSignValue(answer, m_tokenTags, m_token);
}

bool DravnelAuthentication::UncompressPage(const wxMemoryBuffer& data, char** out, size_t& length)
{
    length = 0;
    UpdateNotify();
    std::string inflated;
    if (!wxDecompress::Inflate(data.GetData(), data.GetDataLen(), inflated) || inflated.empty())
        return false;
    // Comes from malloc because the caller releases it with free. The extra byte is for the NUL
    // and is not counted: 5 inflated bytes take 6, with length 5.
    char* buffer = static_cast<char*>(std::malloc(inflated.size() + 1));
    if (!buffer)
        return false;
    std::memcpy(buffer, inflated.data(), inflated.size());
    buffer[inflated.size()] = '\0';
    *out = buffer;
    length = inflated.size();
    return true;
}

bool DravnelAuthentication::DecodeCompressed(const wxMemoryBuffer& data, wxString& text)
{
    char* inflated = nullptr;
    size_t length = 0;
    if (!UncompressPage(data, &inflated, length))
        return false;
    // Invalid UTF-8 gives an empty text here and the result is still true, so callers notice it
    // only when their search for a token fails.
    text = wxString::FromUTF8(inflated, length);
    std::free(inflated);
    return true;
}

bool DravnelAuthentication::ConfirmBeyondSessionKey()
{
    PageRequestParam request(m_url, wxString(), "DEDOZIZIR_REMEMBERED", wxString());
    request.AddParam(tcsParamCmd, tcsCMDConfirmDedozizir);
    request.AddParam(tcsParamDedozizir, m_token);
    request.AddParam(tcsParamSession, GetSessionId());
    request.AddParam("clientID", m_clientId);

    wxMemoryBuffer data;
    if (!GetPageFromInet(request, data))
    {
        wxLogError("Can't download karandash-comfirmation page\n");
        return false;
    }
    wxString answer;
    if (!DecodeCompressed(data, answer))
    {
        wxLogError("Can't uncompress received karandash-comfirmation page\n");
        return false;
    }
    if (answer.Contains(request.GetOkToken()))
        return true;
    // A denial is returned without a log entry; any other unexpected answer is logged.
    if (!answer.Contains(tcsResponseDenied))
        wxLogError("Dedozizir-comfirmation error.\n");
    return false;
}

bool DravnelAuthentication::CloseSession()
{
    PageRequestParam request(m_url, wxString(), tcsResponseOk, wxString());
    request.AddParam(tcsParamCmd, tcsCMDLogout);
    request.AddParam("clientID", m_clientId);
    request.AddParam(tcsParamDedozizir, m_token);
    request.AddParam(tcsParamSession, GetSessionId());

    wxMemoryBuffer data;
    wxString answer;
    // Each step runs only if the one before it succeeded, and the caller gets the same false
    // whichever step failed.
    return GetPageFromInet(request, data) && DecodeCompressed(data, answer) && answer.Contains(tcsResponseOk);
}

} // namespace Dravnel::Core
