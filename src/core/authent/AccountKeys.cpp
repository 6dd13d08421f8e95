/*
 * Stretches a password into one 32-byte key with OpenSSL and cuts it into two credentials. Nothing
 * random enters, so the same e-mail and password give the same pair on every run.
 */
#include "core/authent/AccountKeys.h"

#include <openssl/evp.h>
#include <string>
#include <wx/log.h>

namespace Dravnel::Core
{

namespace
{

constexpr int KeyBytes = 32;
const char* const SaltPrefix = "dravnel-account:";

wxString Hex(const unsigned char* bytes, size_t count)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (size_t i = 0; i < count; ++i)
    {
        // The high four bits come first: 0x3A becomes "3a".
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 0x0F];
    }
    return wxString::FromAscii(text.c_str());
}

} // namespace

AccountData AccountKeys::Derive(const wxString& email, const wxString& password)
{
    AccountData account;
    account.email = wxString(email).Trim(true).Trim(false);
    // The trimmed e-mail is returned even here, so empty credentials, not an empty e-mail, tell
    // the caller that no key was made.
    if (account.email.empty() || password.empty())
        return account;
    const std::string secret(password.utf8_str());
    const std::string salt = SaltPrefix + std::string(account.email.Lower().utf8_str());
    unsigned char key[KeyBytes];
    if (PKCS5_PBKDF2_HMAC(secret.data(), static_cast<int>(secret.size()),
                          reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()), Rounds,
                          EVP_sha256(), KeyBytes, key) != 1)
    {
        wxLogError("The account key for \"%s\" cannot be made.", account.email);
        return account;
    }
    // Bytes 0 to 15 give the first value, 16 to 31 the second: 32 digits each.
    account.firstCredential = Hex(key, KeyBytes / 2);
    account.secondCredential = Hex(key + KeyBytes / 2, KeyBytes / 2);
    return account;
}

} // namespace Dravnel::Core
