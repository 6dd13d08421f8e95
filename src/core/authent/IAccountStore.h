#pragma once

#include "core/authent/AccountData.h"

#include <wx/string.h>

namespace Dravnel::Core
{

/// Keeps the account values, and the SMTP password of the user's own mail account, between
/// runs. Operations answer false when the store cannot be reached or refuses, with the reason
/// (never a stored value) in GetLastError and an error log line. Main thread.
class IAccountStore
{
public:
    virtual ~IAccountStore() = default;

    /// Fills `data` with what is stored; values never stored come back empty. False when
    /// the store cannot be read.
    virtual bool Load(AccountData& data) = 0;
    /// Replaces every stored value; an empty value removes its entry.
    virtual bool Save(const AccountData& data) = 0;
    /// Replaces the stored session token only.
    virtual bool SaveToken(const wxString& token) = 0;
    /// Forgets every account value; the mail password stays.
    virtual bool Erase() = 0;
    /// The SMTP password of the own mail account, empty when none is stored. Kept apart from
    /// the account values: Save and Erase leave it alone.
    virtual bool LoadMailPassword(wxString& password) = 0;
    /// Replaces the SMTP password; an empty text removes it.
    virtual bool SaveMailPassword(const wxString& password) = 0;
    virtual wxString GetLastError() const = 0;
};

} // namespace Dravnel::Core
