#pragma once

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace Dravnel::ContentService
{

/// One account of the stand-in service, as its accounts file gives it.
struct Account
{
    std::string email;
    std::string firstCredential;  // "k1uch2"
    std::string secondCredential; // "k1uch1"
    std::string userId;
    std::string clientId;
    /// Answer elements sent as they are: adv, isDataCached, companyType, name, companyName,
    /// email, country, city, zipCode, address, phone, loc; and umsg.tid, umsg.head,
    /// umsg.msg, umsg.arg for a message to the user.
    std::map<std::string, std::string> fields;
    /// Faulty login answers on purpose, for the tests: "no-karandash", "no-session",
    /// "no-userId", "no-clientId", "short-token", "bad-cacheKey".
    std::set<std::string> quirks;

    /// The token the program confirmed last, and the one the last login handed out.
    std::string confirmedToken;
    std::string pendingToken;
};

/// A session opened by a login.
struct Session
{
    std::string email;
    std::string clientId;
    std::string token;
};

/// Everything the commands share: the service settings, the accounts and the open
/// sessions. Handlers run on the server's threads and take `lock` while they use it.
struct ServiceData
{
    /// Reads an accounts file: "#" comments, "[service]" and "[account]" sections of
    /// "key = value" lines. False with `error` set when the file cannot be read or an
    /// account lacks its e-mail or credentials.
    bool Load(const std::string& path, std::string& error);

    Account* FindAccount(const std::string& email);

    std::mutex lock;
    /// The site-cache vector handed out by the version check, and the site-cache key handed
    /// out wrapped by the login (16 bytes each).
    std::vector<unsigned char> vector;
    std::vector<unsigned char> cacheKey;
    /// Exchange-rate sources sent with every login ("id;label;address" records).
    std::vector<std::string> rateSources;
    /// Whether the version check asks for the usage report.
    bool wantsUsageReport = true;
    std::vector<Account> accounts;
    std::map<std::string, Session> sessions;
};

} // namespace Dravnel::ContentService
