/*
 * Serves the content commands, the update package and a translation path over HTTPS on the local
 * machine. Start loads the data and opens the log before it binds the port; after that each
 * request is routed by its path, and a command is answered by a fault set for it or by its
 * registered handler. Commands, translations and package downloads are recorded before their
 * answer goes out. Server threads share the service data under its own lock, while the faults, the
 * received requests and the log share m_lock.
 */
#include "ContentService.h"

#include "ServiceText.h"

#include <Poco/Exception.h>
#include <Poco/Net/Context.h>
#include <Poco/Net/HTMLForm.h>
#include <Poco/Net/HTTPRequestHandler.h>
#include <Poco/Net/HTTPServerRequest.h>
#include <Poco/Net/HTTPServerResponse.h>
#include <Poco/Net/SSLManager.h>
#include <Poco/Net/SecureServerSocket.h>
#include <Poco/URI.h>

namespace Dravnel::ContentService
{

namespace
{

const char* const ServicePath = "/api.aspx";
const char* const PackagePath = "/mac_update.zip";
// Where the program looks for the package on its download server.
const char* const StoragePackagePath = "/storage/mac_update.zip";
// The translation service's path, which the stand-in answers too.
const char* const TranslatePath = "/translate_a/t";
// OpenSSL cipher syntax: "!" removes suites for good, and "@STRENGTH" sorts the rest by key
// length.
const char* const CipherList = "ALL:!ADH:!LOW:!EXP:!MD5:@STRENGTH";
constexpr int PoolThreads = 8;

std::string FaultText(Fault fault)
{
    switch (fault)
    {
    case Fault::Busy:
        return ResponseBusy;
    case Fault::Denied:
        return ResponseDenied;
    case Fault::ErrorData:
        return ResponseInvalidData;
    // None and Failed end up here, but the request handler deals with both before it asks for a
    // text.
    default:
        return std::string();
    }
}

/// The stand-in's "translation": the text marked with its two languages, so that the demo
/// shows a translated description, written as the service answers: one quoted string with
/// backslash escapes.
std::string TranslationAnswer(const std::string& source, const std::string& target, const std::string& text)
{
    // Source "de", target "en" and the text a"b give "[de > en] a\"b", with the outer quotes as
    // part of the answer.
    const std::string translated = "[" + source + " > " + target + "] " + text;
    std::string answer = "\"";
    for (size_t i = 0; i < translated.size(); ++i)
    {
        const char c = translated[i];
        if (c == '\\' || c == '"')
            answer += std::string("\\") + c;
        else if (c == '\r' && i + 1 < translated.size() && translated[i + 1] == '\n')
        {
            // A CR LF pair becomes four visible characters, and the extra step skips the LF
            // already handled. A lone CR or LF is copied unchanged.
            answer += "\\r\\n";
            ++i;
        }
        else
            answer += c;
    }
    return answer + "\"";
}

/// The outcome written to the request log: the answer's first line (its result token).
std::string Outcome(const std::string& answer) { return answer.substr(0, answer.find('\n')); }

class CommandHandler : public Poco::Net::HTTPRequestHandler
{
public:
    explicit CommandHandler(ContentService& service) : m_service(service) {}

    void handleRequest(Poco::Net::HTTPServerRequest& request, Poco::Net::HTTPServerResponse& response) override
    {
        // The path leaves out the query, so "/api.aspx?command=login" still matches ServicePath.
        const std::string path = Poco::URI(request.getURI()).getPath();
        if (path == PackagePath || path == StoragePackagePath)
        {
            SendPackage(response);
            return;
        }
        if (path == TranslatePath)
        {
            Translate(request, response);
            return;
        }
        if (path != ServicePath)
        {
            Send(response, Poco::Net::HTTPResponse::HTTP_NOT_FOUND, "not found");
            return;
        }
        // Declared outside the try block so that a request whose form cannot be decoded is still
        // recorded, with its address and whatever was filled in by then.
        ReceivedRequest received;
        received.uri = request.getURI();
        std::string answer;
        bool compressed = false;
        try
        {
            // Decodes the query and, for a POST, the URL-encoded body: standard form encoding.
            const Poco::Net::HTMLForm form(request, request.stream());
            // A request without a command is looked up under the empty name and logged as "-".
            received.command = form.get("command", "");
            received.parameters = form;
            const CommandTable::Entry* entry = m_service.FindCommand(received.command);
            const Fault fault = m_service.FaultOf(received.command);
            // Handled first because this fault replaces the HTTP status itself; the others travel
            // as a normal answer with status 200.
            if (fault == Fault::Failed)
            {
                m_service.Record(received, "HTTP 500");
                Send(response, Poco::Net::HTTPResponse::HTTP_INTERNAL_SERVER_ERROR, "failed on purpose");
                return;
            }
            // Set before the answer is chosen, so that forced faults and exceptions thrown by the
            // handler go out in the same encoding as the command's regular answer.
            compressed = entry && entry->compressed;
            // A forced fault wins over everything else, and the handler does not run, so the
            // command leaves the service data unchanged.
            if (fault != Fault::None)
                answer = FaultText(fault);
            else if (!entry)
                answer = ResponseInvalidData;
            else
                answer = entry->handler(form, m_service.Data()).text;
        }
        catch (const Poco::Exception&)
        {
            answer = ResponseInvalidData;
        }
        // The outcome is taken from the plain text, before compression; an answer without a
        // newline is logged whole. Recording comes before sending, so a client that has its answer
        // can already find the request in Received().
        m_service.Record(received, Outcome(answer));
        Send(response, Poco::Net::HTTPResponse::HTTP_OK, compressed ? Compress(answer) : answer);
    }

private:
    void Translate(Poco::Net::HTTPServerRequest& request, Poco::Net::HTTPServerResponse& response)
    {
        ReceivedRequest received;
        // Translations have no "command" parameter, so they are recorded under this fixed name.
        // Faults are not looked up for them.
        received.command = "translate";
        received.uri = request.getURI();
        try
        {
            const Poco::Net::HTMLForm form(request, request.stream());
            received.parameters = form;
            const std::string answer = TranslationAnswer(form.get("sl", ""), form.get("tl", ""), form.get("q", ""));
            m_service.Record(received, "HTTP 200");
            Send(response, Poco::Net::HTTPResponse::HTTP_OK, answer);
        }
        catch (const Poco::Exception&)
        {
            m_service.Record(received, "HTTP 400");
            Send(response, Poco::Net::HTTPResponse::HTTP_BAD_REQUEST, "bad request");
        }
    }

    void SendPackage(Poco::Net::HTTPServerResponse& response)
    {
        // The package is copied under the data lock and sent after the lock is released, so a slow
        // client does not block other threads that need the data.
        std::string package;
        {
            std::lock_guard<std::mutex> guard(m_service.Data().lock);
            package = m_service.Data().package;
        }
        ReceivedRequest received;
        received.command = "package";
        // Requests for either package path are recorded under this one.
        received.uri = PackagePath;
        m_service.Record(received, package.empty() ? "HTTP 404" : "HTTP 200");
        if (package.empty())
            Send(response, Poco::Net::HTTPResponse::HTTP_NOT_FOUND, "no package");
        else
            Send(response, Poco::Net::HTTPResponse::HTTP_OK, package, "application/zip");
    }

    static void Send(Poco::Net::HTTPServerResponse& response, Poco::Net::HTTPResponse::HTTPStatus status,
                     const std::string& body, const std::string& contentType = "text/plain; charset=utf-8")
    {
        response.setStatusAndReason(status);
        response.setContentType(contentType);
        // The length counts bytes, not characters, and has to be set before send(), which writes
        // the headers.
        response.setContentLength(static_cast<std::streamsize>(body.size()));
        response.send().write(body.data(), static_cast<std::streamsize>(body.size()));
    }

    // Borrowed: the service has to outlive the handlers that its server runs.
    ContentService& m_service;
};

/// Inside this namespace CommandHandler names the request handler, not the command table's
/// handler type.
Poco::Net::HTTPRequestHandlerFactory* NewHandlerFactory(ContentService& service)
{
    return new StandIn::HandlerFactoryFor<CommandHandler, ContentService>(service);
}

} // namespace

// All commands are registered here, before Start can create a server thread, so the table is
// complete when requests begin to read it.
ContentService::ContentService()
{
    RegisterSessionCommands(m_commands);
    RegisterVersionCommand(m_commands);
    RegisterSiteCommands(m_commands);
    RegisterInfoCommands(m_commands);
}

// Handlers refer to this object, so the server is stopped before the members they use are
// destroyed.
ContentService::~ContentService() { Stop(); }

bool ContentService::Start(const Options& options, std::string& error)
{
    // The steps run in this order so that bad data or an unusable log is reported before a port is
    // taken. Each failure returns false with the reason in `error`.
    if (!m_data.Load(options.accountsFile, error))
        return false;
    m_data.mailFolder = options.mailFolder;
    if (!StandIn::OpenRequestLog(m_log, options.requestLog, error))
        return false;
    try
    {
        Poco::Net::initializeSSL();
        // VERIFY_NONE on the server side means that clients are not asked for a certificate.
        Poco::Net::Context::Ptr context =
            new Poco::Net::Context(Poco::Net::Context::SERVER_USE, options.keyFile, options.certificateFile, "",
                                   Poco::Net::Context::VERIFY_NONE, 9, false, CipherList);
        Poco::Net::SecureServerSocket socket(Poco::Net::SocketAddress("127.0.0.1", options.port), 64, context);
        // For port 0 the system picks a free one, so the real number is read back from the bound
        // socket; Url() depends on it.
        m_port = socket.address().port();
        m_server.Start(NewHandlerFactory(*this), socket, PoolThreads);
        return true;
    }
    catch (const Poco::Exception& e)
    {
        error = e.displayText();
    }
    return false;
}

void ContentService::Stop() { m_server.Stop(); }

std::string ContentService::Url() const { return "https://127.0.0.1:" + std::to_string(m_port) + ServicePath; }

// A later call for the same command replaces the earlier fault, and Fault::None switches it off.
void ContentService::SetFault(const std::string& command, Fault fault)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_faults[command] = fault;
}

Fault ContentService::FaultOf(const std::string& command) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    const auto found = m_faults.find(command);
    return found == m_faults.end() ? Fault::None : found->second;
}

// Returns a copy, since server threads may append to the list as soon as the lock is released.
std::vector<ReceivedRequest> ContentService::Received() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_received;
}

void ContentService::Record(ReceivedRequest request, const std::string& outcome)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // The log line and the list entry are written under one lock, so both keep the same order.
    // std::endl flushes each line, which makes it readable while the server is still running.
    if (m_log.is_open())
        m_log << (request.command.empty() ? std::string("-") : request.command) << ' ' << outcome << std::endl;
    m_received.push_back(std::move(request));
}

} // namespace Dravnel::ContentService
