#pragma once

#include "data/UrlTemplateItems.h"

#include <wx/string.h>

namespace Poco::Net
{
class NameValueCollection;
}

namespace Dravnel::Core
{

/// The address, request-parameter and cookie templates of a network settings object.
///
/// Template parts are bracket groups: `["name"]` stands for a name, `[v:"name"]` for its
/// value, and a part written `[( ... )]` is repeated once per value. Parts whose name gets
/// no value vanish; other text stays as written. Formatting keeps its working texts per
/// call and never changes the formatter, so one formatter serves many threads at once.
class UrlFormatter
{
public:
    /// Parses the three templates; errors are logged and the items parsed before them stay.
    UrlFormatter(const wxString& url, const wxString& params, const wxString& cookies);
    UrlFormatter(const UrlFormatter&) = delete;
    UrlFormatter& operator=(const UrlFormatter&) = delete;

    /// Parses a template into items; stops at the first error, after logging it.
    static void FillTemplateItems(const wxString& templateText, UrlTemplateItems& items);

    /// The address filled from the values; removes from the collection every name the
    /// address template uses. Names and values are percent-encoded (UTF-8) where they enter
    /// the address, so no value can add a query field, a fragment or an escape of its own.
    wxString FormatUrl(Poco::Net::NameValueCollection& values) const;
    /// Joins the values of each repeated parameter part into one pair of the collection.
    /// Values stay as they are: the request form encodes them when it writes the body or
    /// the query.
    void FormatGetPost(Poco::Net::NameValueCollection& values) const;
    /// The same for the cookie template.
    void FormatCookies(Poco::Net::NameValueCollection& cookies) const;
    /// The common step of the two: only repeated value parts take part; other pairs pass.
    static void FormatParams(const UrlTemplateItems& items, Poco::Net::NameValueCollection& values);

    const wxString& GetUrl() const { return m_url; }
    const wxString& GetParams() const { return m_params; }
    const wxString& GetCookies() const { return m_cookies; }
    const UrlTemplateItems& GetUrlItems() const { return m_urlItems; }
    const UrlTemplateItems& GetParamsItems() const { return m_paramsItems; }
    const UrlTemplateItems& GetCookiesItems() const { return m_cookiesItems; }

private:
    wxString m_params;
    wxString m_cookies;
    wxString m_url;
    UrlTemplateItems m_urlItems;
    UrlTemplateItems m_paramsItems;
    UrlTemplateItems m_cookiesItems;
};

} // namespace Dravnel::Core
