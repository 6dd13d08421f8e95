#pragma once

#include <wx/string.h>
#include <wx/utils.h>

namespace Dravnel::Test
{

/// Sets an environment variable (or removes it, given no value) while it lives, and puts
/// back what was there before, whichever way the test leaves.
class ScopedEnv
{
public:
    ScopedEnv(const wxString& name, const wxString& value) : ScopedEnv(name, &value) {}
    ScopedEnv(const wxString& name, const wxString* value) : m_name(name), m_had(wxGetEnv(name, &m_previous))
    {
        if (value)
            wxSetEnv(name, *value);
        else
            wxUnsetEnv(name);
    }
    ~ScopedEnv()
    {
        if (m_had)
            wxSetEnv(m_name, m_previous);
        else
            wxUnsetEnv(m_name);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    wxString m_name;
    wxString m_previous;
    bool m_had;
};

} // namespace Dravnel::Test
