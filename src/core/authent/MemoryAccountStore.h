#pragma once

#include "core/authent/IAccountStore.h"

namespace Dravnel::Core
{

/// An account store that lives as long as the object: for tests and for runs that must
/// not touch the desktop's keyring. Can be made to fail, to test the callers.
class MemoryAccountStore : public IAccountStore
{
public:
    bool Load(AccountData& data) override;
    bool Save(const AccountData& data) override;
    bool SaveToken(const wxString& token) override;
    bool Erase() override;
    bool LoadMailPassword(wxString& password) override;
    bool SaveMailPassword(const wxString& password) override;
    wxString GetLastError() const override { return m_lastError; }

    /// Every following operation fails with `reason` while it is not empty.
    void SetFailure(const wxString& reason) { m_failure = reason; }

private:
    bool Reachable();

    AccountData m_data;
    wxString m_mailPassword;
    wxString m_failure;
    wxString m_lastError;
};

} // namespace Dravnel::Core
