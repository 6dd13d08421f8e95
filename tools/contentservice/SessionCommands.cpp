// The session commands: "login" opens a session and hands out a new session token,
// "isDedozizirReceived" confirms that the program stored it, "logout" ends the session.
#include "CommandTable.h"
#include "ServiceData.h"
#include "ServiceText.h"

#include <Poco/Net/HTMLForm.h>

namespace Dravnel::ContentService
{

namespace
{

constexpr size_t TokenBytes = 16;
constexpr size_t SessionBytes = 16;

/// The profile elements of a login answer, in the order they are sent.
const char* const ProfileElements[] = {"adv",     "isDataCached", "companyType", "name",    "companyName", "email",
                                       "country", "city",         "zipCode",     "address", "loc",         "phone"};

/// A usage report must be Base64 of zlib data holding the report document.
bool IsUsageReport(const std::string& text)
{
    std::string compressed, xml;
    return DecodeBase64(text, compressed) && Inflate(compressed, xml) && xml.find("<info") != std::string::npos;
}

std::string UserMessage(const Account& account)
{
    const auto field = [&account](const std::string& name)
    {
        const auto found = account.fields.find("umsg." + name);
        return found == account.fields.end() ? std::string() : found->second;
    };
    if (field("msg").empty() && field("head").empty())
        return std::string();
    return Element("umsg", Element("tid", field("tid")) + Element("head", field("head")) +
                               Element("msg", field("msg")) + Element("arg", field("arg")));
}

std::string LoginAnswer(const Account& account, const std::string& sessionId, const std::string& token,
                        const ServiceData& data)
{
    const auto has = [&account](const char* quirk) { return account.quirks.count(quirk) != 0; };
    std::string answer = ResponseOk + "\n";
    if (!has("no-session"))
        answer += Element("session", sessionId);
    if (!has("no-karandash"))
        answer += "<karandash>" + (has("short-token") ? token.substr(0, 8) : token) + "</dedozizir>";
    if (!has("no-userId"))
        answer += Element("userId", account.userId);
    if (!has("no-clientId"))
        answer += Element("clientId", account.clientId);
    for (const char* name : ProfileElements)
    {
        const auto found = account.fields.find(name);
        if (found != account.fields.end())
            answer += Element(name, found->second);
    }
    answer += Element("cacheKey", has("bad-cacheKey") ? std::string("not*Base64!")
                                                      : WrapCacheKey(token, data.vector, data.cacheKey));
    if (!data.rateSources.empty())
    {
        std::string records;
        for (const std::string& record : data.rateSources)
            records += record + '\x0B';
        answer += Element("csrc", records);
    }
    return answer + UserMessage(account);
}

CommandAnswer Login(const Poco::Net::HTMLForm& form, ServiceData& data)
{
    std::lock_guard<std::mutex> guard(data.lock);
    Account* account = data.FindAccount(form.get("email", ""));
    if (!form.has("k1uch2") || !form.has("k1uch1") || !form.has("langID"))
        return {ResponseInvalidData};
    if (!account || account->firstCredential != form.get("k1uch2") || account->secondCredential != form.get("k1uch1"))
        return {ResponseDenied};
    // The token of the previous session: the confirmed one, or the one handed out last
    // when its confirmation was lost. A first login of an installation sends none.
    const std::string previous = form.get("dedozizir", "");
    if (!previous.empty() && previous != account->confirmedToken && previous != account->pendingToken)
        return {ResponseDenied};
    if (form.has("updateInfo") && !IsUsageReport(form.get("updateInfo")))
        return {ResponseInvalidData};

    const std::string sessionId = RandomHex(SessionBytes);
    account->pendingToken = RandomHex(TokenBytes);
    data.sessions[sessionId] = Session{account->email, account->clientId, account->pendingToken};
    return {LoginAnswer(*account, sessionId, account->pendingToken, data)};
}

/// The session named by the request, when its client id and token match; else null.
Session* FindSession(const Poco::Net::HTMLForm& form, ServiceData& data)
{
    return data.FindSession(form.get("session", ""), form.get("clientID", ""), form.get("dedozizir", ""));
}

CommandAnswer ConfirmToken(const Poco::Net::HTMLForm& form, ServiceData& data)
{
    std::lock_guard<std::mutex> guard(data.lock);
    const Session* session = FindSession(form, data);
    Account* account = session ? data.FindAccount(session->email) : nullptr;
    if (!account || account->pendingToken != session->token)
        return {ResponseDenied};
    account->confirmedToken = account->pendingToken;
    return {"DEDOZIZIR_REMEMBERED"};
}

CommandAnswer Logout(const Poco::Net::HTMLForm& form, ServiceData& data)
{
    std::lock_guard<std::mutex> guard(data.lock);
    if (!FindSession(form, data))
        return {ResponseDenied};
    data.sessions.erase(form.get("session"));
    return {ResponseOk};
}

} // namespace

void RegisterSessionCommands(CommandTable& table)
{
    table.Add("login", Login, false);
    table.Add("isDedozizirReceived", ConfirmToken, true);
    table.Add("logout", Logout, true);
}

} // namespace Dravnel::ContentService
