#pragma once

#include <functional>
#include <map>
#include <string>

namespace Poco::Net
{
class HTMLForm;
}

namespace Dravnel::ContentService
{

struct ServiceData;

/// What a command handler answers: the text, zlib-compressed on the way out when the
/// command's entry says so.
struct CommandAnswer
{
    std::string text;
};

/// Answers one command: `form` holds the decoded parameters of the query (and of a
/// posted form body). Runs on a server thread; takes `data.lock` while it uses the data.
using CommandHandler = std::function<CommandAnswer(const Poco::Net::HTMLForm& form, ServiceData& data)>;

/// The commands the stand-in answers, by the value of the "command" parameter. Each
/// group of commands registers itself from its own file (RegisterSessionCommands, ...).
class CommandTable
{
public:
    struct Entry
    {
        CommandHandler handler;
        /// The answer goes out zlib-compressed (as do forced faults of the command).
        bool compressed = false;
    };

    void Add(const std::string& command, CommandHandler handler, bool compressed);
    /// Null for a command nobody registered.
    const Entry* Find(const std::string& command) const;

private:
    std::map<std::string, Entry> m_entries;
};

/// "login", "isDedozizirReceived", "logout".
void RegisterSessionCommands(CommandTable& table);
/// "getVersion": the site-cache vector, the usage-report switch and a newer version.
void RegisterVersionCommand(CommandTable& table);
/// "getAllSites", "getSite", "getSiteAdditionalData".
void RegisterSiteCommands(CommandTable& table);
/// "getWebProxies", "getCurrencyRates", "getMailTemplate", "sendMail".
void RegisterInfoCommands(CommandTable& table);

} // namespace Dravnel::ContentService
