#pragma once

#include "core/authent/IAccountStore.h"

namespace Dravnel::Core
{

/// The account values and the mail password in the desktop's Secret Service (libsecret), one
/// item per value under the schema "org.dravnel.Account" with the attribute "value" naming it. Without a
/// D-Bus session or a running keyring every operation fails with the library's reason.
class SecretServiceAccountStore : public IAccountStore
{
public:
    bool Load(AccountData& data) override;
    bool Save(const AccountData& data) override;
    bool SaveToken(const wxString& token) override;
    bool Erase() override;
    bool LoadMailPassword(wxString& password) override;
    bool SaveMailPassword(const wxString& password) override;
    wxString GetLastError() const override { return m_lastError; }

private:
    bool Lookup(const char* name, wxString& value);
    bool Store(const char* name, const wxString& value);
    bool Remove(const char* name);

    wxString m_lastError;
};

} // namespace Dravnel::Core
