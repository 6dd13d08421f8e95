/*
 * Keeps each value as its own secret in the desktop's keyring through libsecret's blocking calls.
 * The entries share one schema and are told apart by the attribute "value", which holds the
 * entry's name, not the secret. Lookup, Store and Remove each handle one entry and turn a library
 * error into the last error and a log line; the public operations chain them and stop at the first
 * failure.
 */
#include "core/authent/SecretServiceAccountStore.h"

#include <libsecret/secret.h>
#include <wx/log.h>

namespace Dravnel::Core
{

namespace
{

// These names are the search keys in the keyring: after a change, values stored under the old name
// are no longer found.
const char* const EmailEntry = "email";
const char* const FirstCredentialEntry = "k1uch2";
const char* const SecondCredentialEntry = "k1uch1";
const char* const TokenEntry = "dedozizir";
const char* const MailPasswordEntry = "smtp-password";

const SecretSchema* AccountSchema()
{
    static const SecretSchema schema = {
        "org.dravnel.Account",
        SECRET_SCHEMA_NONE,
        {{"value", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
        0,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr};
    return &schema;
}

/// Takes the library's error: its message becomes the reason; the error is freed.
wxString TakeError(GError* error)
{
    // The message belongs to the error, so it is copied before the error is freed.
    const wxString reason = wxString::FromUTF8(error->message);
    g_error_free(error);
    return reason;
}

} // namespace

bool SecretServiceAccountStore::Lookup(const char* name, wxString& value)
{
    GError* error = nullptr;
    gchar* secret = secret_password_lookup_sync(AccountSchema(), nullptr, &error, "value", name, nullptr);
    if (error)
    {
        m_lastError = TakeError(error);
        wxLogError("Can't read the account from the keyring: %s", m_lastError);
        return false;
    }
    // No secret and no error means that no such entry exists: the value becomes empty and the call
    // succeeds.
    value = secret ? wxString::FromUTF8(secret) : wxString();
    if (secret)
        secret_password_free(secret);
    return true;
}

bool SecretServiceAccountStore::Store(const char* name, const wxString& value)
{
    // An empty value needs no entry, since Lookup reads a missing one back as empty.
    if (value.empty())
        return Remove(name);
    GError* error = nullptr;
    const wxString label = wxString::Format("Dravnel account (%s)", name);
    secret_password_store_sync(AccountSchema(), SECRET_COLLECTION_DEFAULT, label.utf8_str(), value.utf8_str(), nullptr,
                               &error, "value", name, nullptr);
    if (error)
    {
        m_lastError = TakeError(error);
        wxLogError("Can't store the account in the keyring: %s", m_lastError);
        return false;
    }
    return true;
}

bool SecretServiceAccountStore::Remove(const char* name)
{
    GError* error = nullptr;
    // The call also returns false when nothing matched, so only the error counts as failure;
    // removing a missing entry succeeds.
    secret_password_clear_sync(AccountSchema(), nullptr, &error, "value", name, nullptr);
    if (error)
    {
        m_lastError = TakeError(error);
        wxLogError("Can't remove the account from the keyring: %s", m_lastError);
        return false;
    }
    return true;
}

bool SecretServiceAccountStore::Load(AccountData& data)
{
    // Filled aside first, so that a failure at a later entry leaves the caller's data unchanged.
    AccountData loaded;
    if (!Lookup(EmailEntry, loaded.email) || !Lookup(FirstCredentialEntry, loaded.firstCredential) ||
        !Lookup(SecondCredentialEntry, loaded.secondCredential) || !Lookup(TokenEntry, loaded.token))
        return false;
    data = loaded;
    return true;
}

bool SecretServiceAccountStore::Save(const AccountData& data)
{
    // Entries are written one after another; those before a failing one keep their new values.
    return Store(EmailEntry, data.email) && Store(FirstCredentialEntry, data.firstCredential) &&
           Store(SecondCredentialEntry, data.secondCredential) && Store(TokenEntry, data.token);
}

bool SecretServiceAccountStore::SaveToken(const wxString& token) { return Store(TokenEntry, token); }

bool SecretServiceAccountStore::Erase()
{
    return Remove(EmailEntry) && Remove(FirstCredentialEntry) && Remove(SecondCredentialEntry) && Remove(TokenEntry);
}

bool SecretServiceAccountStore::LoadMailPassword(wxString& password)
{
    wxString stored;
    if (!Lookup(MailPasswordEntry, stored))
        return false;
    password = stored;
    return true;
}

bool SecretServiceAccountStore::SaveMailPassword(const wxString& password)
{
    return Store(MailPasswordEntry, password);
}

} // namespace Dravnel::Core
