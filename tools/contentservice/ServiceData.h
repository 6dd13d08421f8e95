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
    /// The password a user types, instead of the two credential values: they are made from it
    /// and the e-mail as the program makes them.
    std::string password;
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

/// One site definition the service offers, in one language.
struct SiteEntry
{
    std::string groupCaption;
    int siteId = 0;
    int langId = 0;
    std::string siteCaption;
    int listed = 1;
    /// The definition and its additional data, as the reader takes them after the answer's
    /// first 20 bytes. Without additional data the service sends an empty set.
    std::string definition;
    std::string additionalData;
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
    /// The open session of that id when client id and token match; else null.
    Session* FindSession(const std::string& sessionId, const std::string& clientId, const std::string& token);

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

    /// The site list, sent in this order (the global site first).
    std::vector<SiteEntry> sites;
    /// Proxy records "address;extra;login;password".
    std::vector<std::string> proxies;
    /// Exchange-rate records "currency;rate" (one US dollar in units of the currency).
    std::vector<std::string> rates;
    std::string mailSubject;
    /// The body template of the e-mail digest, UTF-8.
    std::string mailTemplate;
    /// Where relayed mails are kept, one file each ("mail-N.txt"); none kept when empty.
    std::string mailFolder;
    size_t mailsKept = 0;
    /// The current program version; a version check with another one is told that a newer
    /// version exists, with the update package's SHA-256 digest.
    std::string version;
    /// The update package, served at "/mac_update.zip"; none when empty.
    std::string package;
};

} // namespace Dravnel::ContentService
