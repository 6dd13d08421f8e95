#pragma once

#include "core/authent/AccountData.h"

#include <wx/string.h>

namespace Dravnel::Core
{

/// Keeps the account values between runs. Operations answer false when the store cannot be
/// reached or refuses, with the reason (never a stored value) in GetLastError and an error
/// log line. Main thread.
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
    /// Forgets every stored value.
    virtual bool Erase() = 0;
    virtual wxString GetLastError() const = 0;
};

} // namespace Dravnel::Core
