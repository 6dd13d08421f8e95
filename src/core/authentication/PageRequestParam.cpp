#include "core/authentication/PageRequestParam.h"

#include "core/authentication/ProtocolConstants.h"
#include "stringencoders/modp_numtoa.h"

#include <Poco/URI.h>
#include <string>

namespace Dravnel::Core
{

PageRequestParam::PageRequestParam(const wxString& page, const wxString& params, const wxString& okToken,
                                   const wxString& postedData)
    : m_page(page), m_params(params), m_okToken(okToken), m_postedData(postedData)
{
}

wxString PageRequestParam::EncodeFormField(const wxString& text)
{
    // Poco's encoder leaves the sub-delimiters alone unless they are named: naming them
    // leaves only the unreserved characters unencoded, which every form decoder reads back.
    std::string encoded;
    Poco::URI::encode(std::string(text.utf8_str()), "!#$&'()*+,/:;=?@[]", encoded);
    return wxString::FromAscii(encoded.c_str());
}

void PageRequestParam::AddParam(const wxString& name, const wxString& value)
{
    if (!m_params.empty())
        m_params += "&";
    m_params += EncodeFormField(name) + "=" + EncodeFormField(value);
}

void PageRequestParam::AddParam(const wxString& name, int value)
{
    char digits[16];
    modp_itoa10(value, digits);
    AddParam(name, wxString::FromAscii(digits));
}

wxString PageRequestParam::GetURL() const { return m_params.empty() ? m_page : m_page + "?" + m_params; }

wxString PageRequestParam::GetBusyToken() const { return tcsResponseBusy; }

} // namespace Dravnel::Core
