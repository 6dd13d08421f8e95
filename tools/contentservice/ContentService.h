#pragma once

#include "CommandTable.h"
#include "LocalServer.h"
#include "ServiceData.h"

#include <Poco/Net/NameValueCollection.h>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Dravnel::ContentService
{

/// A forced answer for every following request of one command, for the tests.
enum class Fault
{
    None,
    Busy,      ///< "SERVER_BUSY"
    Denied,    ///< "ACCESS_DENIED"
    ErrorData, ///< "ERROR_DATA"
    Failed     ///< HTTP status 500: no answer at all
};

/// One request as the service decoded it, for the tests (never written to the log).
struct ReceivedRequest
{
    std::string command;
    /// The raw request target, as it came over the wire.
    std::string uri;
    Poco::Net::NameValueCollection parameters;
};

/// The local stand-in of the maker's content service: HTTPS on 127.0.0.1 at "/api.aspx"
/// (and the update package at "/mac_update.zip"),
/// accounts from a file, commands from a CommandTable. Every answered request adds a line
/// "<command> <outcome>" to the request log, in the order the requests were answered.
class ContentService
{
public:
    struct Options
    {
        std::string accountsFile;
        std::string certificateFile;
        std::string keyFile;
        /// Request log; none when empty.
        std::string requestLog;
        /// Folder of the relayed mails; none kept when empty.
        std::string mailFolder;
        /// 0 picks a free port.
        unsigned short port = 0;
    };

    ContentService();
    ~ContentService();
    ContentService(const ContentService&) = delete;
    ContentService& operator=(const ContentService&) = delete;

    /// Reads the accounts and starts serving; false with `error` set on failure.
    bool Start(const Options& options, std::string& error);
    void Stop();

    unsigned short Port() const { return m_port; }
    /// "https://127.0.0.1:<port>/api.aspx".
    std::string Url() const;

    /// The commands answered; add a group with its Register function before Start.
    CommandTable& Commands() { return m_commands; }
    ServiceData& Data() { return m_data; }

    void SetFault(const std::string& command, Fault fault);
    std::vector<ReceivedRequest> Received() const;

    // Used by the request handler on the server's threads.
    const CommandTable::Entry* FindCommand(const std::string& command) const { return m_commands.Find(command); }
    Fault FaultOf(const std::string& command) const;
    void Record(ReceivedRequest request, const std::string& outcome);

private:
    CommandTable m_commands;
    ServiceData m_data;
    StandIn::LocalServer m_server;
    unsigned short m_port = 0;
    mutable std::mutex m_lock;
    std::map<std::string, Fault> m_faults;
    std::vector<ReceivedRequest> m_received;
    std::ofstream m_log;
};

} // namespace Dravnel::ContentService
