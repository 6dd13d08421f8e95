#pragma once

#include <wx/string.h>

namespace Dravnel::Core
{

/// One source of exchange rates as the content service names it; the manual source has
/// an empty id.
class RateSource
{
public:
    RateSource(const wxString& id, const wxString& url, const wxString& label) : m_id(id), m_url(url), m_label(label) {}

    const wxString& GetId() const { return m_id; }
    const wxString& GetUrl() const { return m_url; }
    const wxString& GetLabel() const { return m_label; }

private:
    wxString m_id;
    wxString m_url;
    wxString m_label;
};

} // namespace Dravnel::Core
