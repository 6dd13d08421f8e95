#pragma once

#include "core/authent/AccountData.h"

#include <wx/string.h>

namespace Dravnel::Core
{

/// Turns what the user types, the account's e-mail and password, into the account values the
/// content service checks at each login: the two credential values are the halves of a
/// PBKDF2-HMAC-SHA256 key (10000 rounds, 32 bytes, lower-case hexadecimal) of the password,
/// salted with "dravnel-account:" and the e-mail in lower case. The keyring then keeps the
/// derived values, never the password itself, which people use elsewhere too. No token.
class AccountKeys
{
public:
    static constexpr int Rounds = 10000;

    /// The account for the e-mail (blanks around it dropped) and the password (as typed);
    /// empty credentials when either is empty.
    static AccountData Derive(const wxString& email, const wxString& password);
};

} // namespace Dravnel::Core
