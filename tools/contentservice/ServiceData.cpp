#include "ServiceData.h"

#include <Poco/HexBinaryDecoder.h>
#include <Poco/String.h>
#include <Poco/StringTokenizer.h>
#include <fstream>
#include <sstream>

namespace Dravnel::ContentService
{

namespace
{

bool DecodeHex(const std::string& text, std::vector<unsigned char>& bytes)
{
    std::istringstream source(text);
    Poco::HexBinaryDecoder decoder(source);
    std::string decoded;
    char c;
    while (decoder.get(c))
        decoded += c;
    if (decoder.bad() || decoded.size() != 16)
        return false;
    bytes.assign(decoded.begin(), decoded.end());
    return true;
}

bool SetServiceValue(ServiceData& data, const std::string& key, const std::string& value, std::string& error)
{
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
        data.wantsUsageReport = value != "0";
        return true;
    }
    error = "unknown service setting '" + key + "'";
    return false;
}

void SetAccountValue(Account& account, const std::string& key, const std::string& value)
{
    if (key == "login")
        account.email = value;
    else if (key == "k1uch2")
        account.firstCredential = value;
    else if (key == "k1uch1")
        account.secondCredential = value;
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
        if (line.empty() || line[0] == '#')
            continue;
        if (line == "[service]")
            section = Section::Service;
        else if (line == "[account]")
        {
            section = Section::Account;
            accounts.emplace_back();
        }
        else
        {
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
            else if (!SetServiceValue(*this, key, value, error))
            {
                error = path + ":" + std::to_string(number) + ": " + error;
                return false;
            }
        }
    }
    for (const Account& account : accounts)
        if (account.email.empty() || account.firstCredential.empty() || account.secondCredential.empty())
        {
            error = path + ": every account needs login, k1uch2 and k1uch1";
            return false;
        }
    if (vector.empty() || cacheKey.empty())
    {
        error = path + ": the service needs a vector and a cacheKey";
        return false;
    }
    return true;
}

Account* ServiceData::FindAccount(const std::string& email)
{
    for (Account& account : accounts)
        if (account.email == email)
            return &account;
    return nullptr;
}

} // namespace Dravnel::ContentService
