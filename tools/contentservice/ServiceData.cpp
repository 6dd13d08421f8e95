/*
 * Fills the shared service data from the accounts file and looks up accounts and sessions in it.
 * Loading goes line by line, remembers the current section and passes each key and value to the
 * setter for that section; credentials are derived and completeness is checked only after the last
 * line. Files named by settings are resolved against the folder of the accounts file. Nothing here
 * takes the lock: the lookups return pointers into the containers, so a caller on a server thread
 * must hold it for as long as it uses the result.
 */
#include "ServiceData.h"

#include "core/authent/AccountKeys.h"

#include <Poco/HexBinaryDecoder.h>
#include <Poco/Path.h>
#include <Poco/String.h>
#include <Poco/StringTokenizer.h>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace Dravnel::ContentService
{

namespace
{

// Accepts exactly 16 decoded bytes, which is 32 digits, and leaves `bytes` untouched on failure.
bool DecodeHex(const std::string& text, std::vector<unsigned char>& bytes)
{
    std::istringstream source(text);
    Poco::HexBinaryDecoder decoder(source);
    std::string decoded;
    char c;
    while (decoder.get(c))
        decoded += c;
    // An invalid digit makes the decoder throw inside its stream buffer, which the stream turns
    // into the bad bit. A normal end sets only the eof and fail bits, so bad() tells the two
    // apart.
    if (decoder.bad() || decoded.size() != 16)
        return false;
    bytes.assign(decoded.begin(), decoded.end());
    return true;
}

// Each character of `separators` splits on its own. Empty parts are kept, so "a;;b" gives three
// parts and fields can be addressed by index.
std::vector<std::string> Split(const std::string& text, const char* separators)
{
    std::vector<std::string> parts;
    for (const std::string& part : Poco::StringTokenizer(text, separators, Poco::StringTokenizer::TOK_TRIM))
        parts.push_back(part);
    return parts;
}

bool ReadFile(const std::string& folder, const std::string& name, std::string& bytes, std::string& error)
{
    // A relative name is appended to the folder, while an absolute one replaces it.
    const std::string path = Poco::Path(folder).makeDirectory().resolve(Poco::Path(name)).toString();
    std::ifstream file(path, std::ios::binary);
    if (!file)
    {
        error = "can't read '" + path + "'";
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return true;
}

/// "group;siteId;langId;caption;listed;definitionFile[;additionalFile]".
bool AddSite(ServiceData& data, const std::string& value, const std::string& folder, std::string& error)
{
    const std::vector<std::string> fields = Split(value, ";");
    if (fields.size() < 6)
    {
        error = "a site needs group;siteId;langId;caption;listed;definitionFile[;additionalFile]";
        return false;
    }
    SiteEntry site;
    site.groupCaption = fields[0];
    // atoi gives 0 for text that is not a number, so a mistyped id is stored as 0 without an
    // error.
    site.siteId = std::atoi(fields[1].c_str());
    site.langId = std::atoi(fields[2].c_str());
    site.siteCaption = fields[3];
    site.listed = std::atoi(fields[4].c_str());
    // Without a seventh field additionalData stays empty. The site is added only after its files
    // were read, so a failure leaves the list as it was.
    if (!ReadFile(folder, fields[5], site.definition, error) ||
        (fields.size() > 6 && !ReadFile(folder, fields[6], site.additionalData, error)))
        return false;
    data.sites.push_back(std::move(site));
    return true;
}

// Repeated "site" and "rateSources" lines add to their lists, while the other settings replace the
// earlier value. Errors are set here without a position; Load puts the path and line number in
// front.
bool SetServiceValue(ServiceData& data, const std::string& key, const std::string& value, const std::string& folder,
                     std::string& error)
{
    if (key == "site")
        return AddSite(data, value, folder, error);
    if (key == "proxies" || key == "rates")
    {
        (key == "proxies" ? data.proxies : data.rates) = Split(value, "|");
        return true;
    }
    // "mailTemplate" is the fallback of the chain below, so a further key in this condition also
    // needs its own branch there, or its value would overwrite the template.
    if (key == "mailSubject" || key == "mailTemplate" || key == "version")
    {
        (key == "mailSubject" ? data.mailSubject : key == "version" ? data.version : data.mailTemplate) = value;
        return true;
    }
    if (key == "package")
        return ReadFile(folder, value, data.package, error);
    if (key == "vector" || key == "cacheKey")
    {
        if (DecodeHex(value, key == "vector" ? data.vector : data.cacheKey))
            return true;
        error = key + " must be 32 hexadecimal digits";
        return false;
    }
    if (key == "rateSources")
    {
        for (const std::string& record : Poco::StringTokenizer(value, "|", Poco::StringTokenizer::TOK_TRIM))
            data.rateSources.push_back(record);
        return true;
    }
    if (key == "usageReport")
    {
        // Anything but "0" turns the report on, even an empty value.
        data.wantsUsageReport = value != "0";
        return true;
    }
    error = "unknown service setting '" + key + "'";
    return false;
}

// Unknown keys are not rejected but go into `fields`, where the login answer finds its profile and
// "umsg." entries. Hence "login" sets the address used for lookup, while "email" is only a profile
// element. Repeated "quirks" lines add up.
void SetAccountValue(Account& account, const std::string& key, const std::string& value)
{
    if (key == "login")
        account.email = value;
    else if (key == "k1uch2")
        account.firstCredential = value;
    else if (key == "k1uch1")
        account.secondCredential = value;
    else if (key == "password")
        account.password = value;
    else if (key == "userId")
        account.userId = value;
    else if (key == "clientId")
        account.clientId = value;
    else if (key == "quirks")
        for (const std::string& quirk : Poco::StringTokenizer(
                 value, " ,", Poco::StringTokenizer::TOK_TRIM | Poco::StringTokenizer::TOK_IGNORE_EMPTY))
            account.quirks.insert(quirk);
    else
        account.fields[key] = value;
}

} // namespace

// Existing content is not cleared first, and entries read before an error remain stored.
bool ServiceData::Load(const std::string& path, std::string& error)
{
    std::ifstream file(path);
    if (!file)
    {
        error = "can't read '" + path + "'";
        return false;
    }
    enum class Section
    {
        None,
        Service,
        Account
    } section = Section::None;
    std::string line;
    int number = 0;
    while (std::getline(file, line))
    {
        ++number;
        line = Poco::trim(line);
        // '#' starts a comment only at the beginning of a line; later in a line it belongs to the
        // value.
        if (line.empty() || line[0] == '#')
            continue;
        if (line == "[service]")
            section = Section::Service;
        else if (line == "[account]")
        {
            section = Section::Account;
            // Each header opens a new account, and the following keys go to accounts.back() until
            // another header comes.
            accounts.emplace_back();
        }
        else
        {
            // Only the first '=' divides the line, so "mailSubject = a=b" gives the value "a=b".
            const size_t equals = line.find('=');
            if (equals == std::string::npos || section == Section::None)
            {
                error = path + ":" + std::to_string(number) + ": expected 'key = value' inside a section";
                return false;
            }
            const std::string key = Poco::trim(line.substr(0, equals));
            const std::string value = Poco::trim(line.substr(equals + 1));
            if (section == Section::Account)
                SetAccountValue(accounts.back(), key, value);
            else if (!SetServiceValue(*this, key, value, Poco::Path(path).parent().toString(), error))
            {
                error = path + ":" + std::to_string(number) + ": " + error;
                return false;
            }
        }
    }
    // Waits for the end of the file because keys may come in any order: a password may stand
    // before the login it is combined with.
    for (Account& account : accounts)
    {
        // Explicit credentials win over the password. If just one of the two is given, nothing is
        // derived and the check below rejects the account.
        if (!account.password.empty() && account.firstCredential.empty() && account.secondCredential.empty())
        {
            const Core::AccountData keys =
                Core::AccountKeys::Derive(wxString::FromUTF8(account.email), wxString::FromUTF8(account.password));
            account.firstCredential = keys.firstCredential.utf8_string();
            account.secondCredential = keys.secondCredential.utf8_string();
        }
        if (account.email.empty() || account.firstCredential.empty() || account.secondCredential.empty())
        {
            error = path + ": every account needs login, and password or k1uch2 and k1uch1";
            return false;
        }
    }
    // DecodeHex stores nothing but 16-byte values, so for settings from the file a non-empty check
    // also proves the length that WrapCacheKey needs.
    if (vector.empty() || cacheKey.empty())
    {
        error = path + ": the service needs a vector and a cacheKey";
        return false;
    }
    return true;
}

// The match is exact, including case, and the first of several equal addresses wins. Adding
// accounts may move the vector's storage and invalidate the pointer.
Account* ServiceData::FindAccount(const std::string& email)
{
    for (Account& account : accounts)
        if (account.email == email)
            return &account;
    return nullptr;
}

// Client id and token are compared with the copies stored at login, so a later login of the same
// account leaves this session valid. The pointer holds until the session is erased.
Session* ServiceData::FindSession(const std::string& sessionId, const std::string& clientId, const std::string& token)
{
    const auto found = sessions.find(sessionId);
    if (found == sessions.end() || found->second.clientId != clientId || found->second.token != token)
        return nullptr;
    return &found->second;
}

} // namespace Dravnel::ContentService
