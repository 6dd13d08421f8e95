/*
 * Holds the account values and the mail password in members; each operation first passes one check
 * that a set failure closes, and then neither the stored values nor the caller's output change.
 */
#include "core/authent/MemoryAccountStore.h"

#include <wx/log.h>

namespace Dravnel::Core
{

bool MemoryAccountStore::Reachable()
{
    // The failure lasts until an empty reason is set; m_lastError keeps its text even after later
    // operations succeed.
    if (m_failure.empty())
        return true;
    m_lastError = m_failure;
    wxLogError("Account store: %s", m_failure);
    return false;
}

bool MemoryAccountStore::Load(AccountData& data)
{
    if (!Reachable())
        return false;
    data = m_data;
    return true;
}

bool MemoryAccountStore::Save(const AccountData& data)
{
    if (!Reachable())
        return false;
    m_data = data;
    return true;
}

bool MemoryAccountStore::SaveToken(const wxString& token)
{
    if (!Reachable())
        return false;
    m_data.token = token;
    return true;
}

bool MemoryAccountStore::Erase()
{
    if (!Reachable())
        return false;
    m_data = AccountData();
    return true;
}

bool MemoryAccountStore::LoadMailPassword(wxString& password)
{
    if (!Reachable())
        return false;
    password = m_mailPassword;
    return true;
}

bool MemoryAccountStore::SaveMailPassword(const wxString& password)
{
    if (!Reachable())
        return false;
    m_mailPassword = password;
    return true;
}

} // namespace Dravnel::Core
