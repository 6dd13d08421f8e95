#pragma once

#include <wx/string.h>

namespace Dravnel::Core
{

/// One request to the content service: the service address, the parameter string, the
/// token that signals a good answer and the form body of a POST (empty for a GET).
/// The parameter string is form-encoded (UTF-8, as an HTML form sends it), so that "&",
/// "=", "+", "#" and "%" in a name or value cannot split or change the fields; the HTTP
/// client sends it as it is.
class PageRequestParam
{
public:
    PageRequestParam() = default;
    PageRequestParam(const wxString& page, const wxString& params, const wxString& okToken, const wxString& postedData);

    /// Appends "&" (unless the string is empty), then the encoded name, "=" and value.
    void AddParam(const wxString& name, const wxString& value);
    /// The same with the value in decimal.
    void AddParam(const wxString& name, int value);
    void ResetParams() { m_params.clear(); }
    void SetPost(const wxString& postedData) { m_postedData = postedData; }

    /// The page, followed by "?" and the parameter string when there is one.
    wxString GetURL() const;
    const wxString& GetPage() const { return m_page; }
    const wxString& GetParams() const { return m_params; }
    const wxString& GetOkToken() const { return m_okToken; }
    const wxString& GetPostedData() const { return m_postedData; }
    wxString GetBusyToken() const;

    /// A text as one field of a URL-encoded form: UTF-8, every byte but letters, digits
    /// and "-", "_", ".", "~" percent-encoded.
    static wxString EncodeFormField(const wxString& text);

private:
    wxString m_page;
    wxString m_params;
    wxString m_okToken;
    wxString m_postedData;
};

} // namespace Dravnel::Core
