/*
 * Builds a proxy record that starts out usable, storing host, port and credentials without
 * checking them.
 */
#include "data/ProxyData.h"

namespace Dravnel::Core
{

ProxyData::ProxyData(const wxString& host, int port, const wxString& login, const wxString& password,
                     const wxString& extra)
    : m_usable(true), m_host(host), m_port(port), m_login(login), m_password(password), m_extra(extra)
{
}

} // namespace Dravnel::Core
