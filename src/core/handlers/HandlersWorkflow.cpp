// Network settings, workflows, commands, named values and the proxy list.
#include "core/handlers/Handlers.h"
#include "data/CommandData.h"
#include "data/NetworkSettings.h"
#include "data/Parameter.h"
#include "data/Proxies.h"
#include "data/ProxyData.h"
#include "data/UrlFormatter.h"
#include "data/ValueData.h"
#include "data/WebSite.h"
#include "data/WorkflowData.h"
#include "factory/WorkFlowFactory.h"

#include <memory>
#include <string>
#include <wx/log.h>

namespace Dravnel::Core
{

namespace
{

/// Finds an optional element at *position and reads its content with read, or gives null.
template <typename T, typename Read> T* ReadOptional(const char* name, const char** position, Read read)
{
    int length = 0;
    const char* content = Handlers::GetTextFromTAGStepByStep(name, position, length);
    // The length is not passed on: the readers used here take a fixed run of fields from the start
    // of the content.
    return content ? read(content) : nullptr;
}

/// The parameter value a named value binds to, or null (logged) when the ids name none.
const ParameterValue* FindBoundValue(const WebSite* site, size_t parameterId, size_t valueId)
{
    bool found = false;
    if (site)
    {
        // Parameter id to position, then value id to position within that parameter; each position
        // is checked against its list before use.
        const size_t position = site->GetParametersIndexs().GetIndexByID(parameterId, found);
        if (found && position < site->GetParameters().GetCount())
        {
            const Parameter& parameter = *site->GetParameters()[position];
            const size_t valuePosition = parameter.GetValuesIndexs().GetIndexByID(valueId, found);
            if (found && valuePosition < parameter.GetValues().GetCount())
                return parameter.GetValues()[valuePosition];
        }
    }
    // Reached from every failed step, a null site included, so the caller needs no message of its
    // own.
    wxLogWarning("A named value is bound to parameter %zu value %zu that the site does not have; not bound.",
                 parameterId, valueId);
    return nullptr;
}

/// Puts a record into a map, deleting a record of the same name read before.
void Store(ValueDataStringHashMap& values, const wxString& name, ValueData* value)
{
    // The lookup creates a null entry for a new name, and deleting null does nothing. For a
    // repeated name the older record is deleted and the last one read remains.
    ValueData*& slot = values[name];
    delete slot;
    slot = value;
}

/// Checks a command's record against the factory's default of its name: a string value
/// takes the default's type where it can.
void MatchDefault(const ValueDataStringHashMap* defaults, const wxString& name, const CommandData& command,
                  ValueData& value)
{
    // Commands of a workflow are compared with the factory's defaults; this reports mismatches but
    // does not drop the record, which ReadValues stores in any case.
    const ValueData* standard = defaults ? defaults->Find(name) : nullptr;
    if (!standard)
    {
        wxLogError("Cannot find default value '%s' in WorkFlowFactory for command %d", name,
                   static_cast<int>(command.GetType()));
        return;
    }
    const ClassValue* expected = standard->GetValue();
    ClassValue* actual = value.GetValue();
    // The conversion is tried just when both sides have a value and the types differ.
    if (expected && actual && expected->GetType() != actual->GetType() && !actual->TryConvert(expected->GetType()))
        wxLogError("It was try to change type but it is failed.");
}

} // namespace

// Reads the network fields from the start of an "ns" content; used for the site, a workflow and a
// command alike. The caller owns the result.
NetworkSettings* Handlers::GetNetworkSettings(const char* text) const
{
    const char* at = text;
    const bool keepAlive = ReadFlag(&at);
    const int method = ReadNumber(&at);
    const int version = ReadNumber(&at);
    const int timeout = ReadNumber(&at);
    const wxString url = ReadText(&at);
    const wxString parameters = ReadText(&at);
    const wxString cookies = ReadText(&at);
    // Method and version are written as numbers: 0 gives GET and HTTP/1.0, any other number POST
    // and HTTP/1.1.
    auto settings = std::make_unique<NetworkSettings>(method != 0 ? "POST" : "GET",
                                                      version != 0 ? "HTTP/1.1" : "HTTP/1.0", timeout);
    settings->SetKeepAlive(keepAlive);
    settings->SetFormater(new UrlFormatter(url, parameters, cookies));
    return settings.release();
}

// Reads a command's settings, with network settings of its own if an "ns" element follows;
// otherwise they are null.
CommandSettings* Handlers::GetCommandSettings(const char* text) const
{
    const char* at = text;
    const bool canBeAbort = ReadFlag(&at);
    const bool repeated = ReadFlag(&at);
    const bool endOfShortWorkFlow = ReadFlag(&at);
    const int maxThreads = ReadNumber(&at);
    const int repeatNumbers = ReadNumber(&at);
    const int repeatPause = ReadNumber(&at);
    NetworkSettings* settings =
        ReadOptional<NetworkSettings>("ns", &at, [this](const char* content) { return GetNetworkSettings(content); });
    // The constructor takes the thread count last of the three numbers, although it is written
    // first; all are int, so a swap would compile unnoticed.
    return new CommandSettings(canBeAbort, repeated, endOfShortWorkFlow, repeatNumbers, repeatPause, maxThreads,
                               settings);
}

// Reads a workflow from the content of "wf". The "cmds" and "vs" elements may be empty but have to
// be there. Null means that a part was missing or a command unreadable, and ReadWorkflows then
// gives up as well.
WorkflowData* Handlers::GetWorkflow(const char* text)
{
    const char* at = text;
    const int type = ReadNumber(&at);
    const int actionType = ReadNumber(&at);
    const int priorityType = ReadNumber(&at);
    std::unique_ptr<NetworkSettings> settings(
        ReadOptional<NetworkSettings>("ns", &at, [this](const char* content) { return GetNetworkSettings(content); }));
    int length = 0;
    const char* commands = GetTextFromTAGStepByStep("cmds", &at, length);
    if (!commands)
    {
        wxLogError("Cannot find CommandsData array for WorkflowData!");
        return nullptr;
    }
    auto workflow = std::make_unique<WorkflowData>(
        static_cast<WorkflowData::WorkflowType>(type), static_cast<WorkflowData::WorkflowActionType>(actionType),
        static_cast<Priority::PriorityType>(priorityType), settings.release());
    const char* const commandsEnd = commands + length;
    const char* command = commands;
    while (command < commandsEnd)
    {
        int commandLength = 0;
        const char* content = GetTextFromTAGStepByStep("cmd", &command, commandLength);
        if (!content)
            break;
        CommandData* read = GetCommand(content);
        // One unreadable command drops the whole workflow; the unique_ptr frees it on return.
        if (!read)
            return nullptr;
        workflow->GetCommands().Add(read);
    }
    // Linking neighbours needs the complete list, so it comes after the loop.
    workflow->GetCommands().FillPrevAndNextCommandIDs();
    const char* values = GetTextFromTAGStepByStep("vs", &at, length);
    if (!values)
    {
        wxLogError("Cannot find values array for WorkFlow!");
        return nullptr;
    }
    // The null command tells ReadValues that there are no factory defaults to compare with.
    ReadValues(values, length, workflow->GetValuesHashMap(), nullptr);
    return workflow.release();
}

// Reads one command from the content of "cmd". The settings are optional; the "cmt" and "vs"
// elements are required, and without one of them the result is null.
CommandData* Handlers::GetCommand(const char* text)
{
    const char* at = text;
    const int type = ReadNumber(&at);
    const int number = ReadNumber(&at);
    const wxString name = ReadText(&at);
    std::unique_ptr<CommandSettings> settings(ReadOptional<CommandSettings>(
        "cmset", &at, [this](const char* content) { return GetCommandSettings(content); }));
    int length = 0;
    const char* types = GetTextFromTAGStepByStep("cmt", &at, length);
    if (!types)
    {
        wxLogError("Cannot find CompatabilityTypes array for CommandData!");
        return nullptr;
    }
    auto command = std::make_unique<CommandData>(static_cast<CommandType>(type), number, name, settings.release());
    // A copy keeps a list without its ending empty field inside the element.
    const std::string typesText(types, static_cast<size_t>(length));
    // The list ends at its empty field or, thanks to the copy, at the end of the element.
    for (const char* field = typesText.c_str(); *field;)
    {
        const std::string_view written = ReadField(&field);
        if (written.empty())
            break;
        command->GetCompatabilityTypes().Add(static_cast<CommandType>(ToNumber(written)));
    }
    const char* values = GetTextFromTAGStepByStep("vs", &at, length);
    if (!values)
    {
        wxLogError("Cannot find values array for CommandData!");
        return nullptr;
    }
    // The command is passed along because its type selects the defaults.
    ReadValues(values, length, command->GetValuesHashMap(), command.get());
    return command.release();
}

// Fills a map from a run of named records, for a command or, with a null command, for a workflow.
// It reports no failure to the caller: at a record that cannot be read it stops, and the records
// stored before it stay.
void Handlers::ReadValues(const char* text, int length, ValueDataStringHashMap& values,
                          const CommandData* command) const
{
    // The defaults depend on the command type alone, so they are fetched once for all records.
    const ValueDataStringHashMap* defaults =
        command ? WorkFlowFactory::GetInstance()->GetCommandDefaultValues(command->GetType()) : nullptr;
    // The records are read from a copy of the element's content: a list without its
    // ending empty name stops at the element's end.
    const std::string content(text, static_cast<size_t>(length));
    const char* at = content.c_str();
    while (*at)
    {
        wxString name;
        // A null comes both from the empty name that closes the list and from a bad value.
        ValueData* value = GetValueData(&at, name);
        if (!value)
            return;
        // The comparison comes first, because Store hands the record over to the map.
        if (command)
            MatchDefault(defaults, name, *command, *value);
        Store(values, name, value);
    }
}

// Reads one record: name, kind, typed value and, where present, the two ids of a parameter value.
// It works on its own pointer and moves *position just on success, so a null result leaves the
// caller's place unchanged.
ValueData* Handlers::GetValueData(const char** position, wxString& name) const
{
    const char* at = *position;
    name = ReadNarrowText(&at);
    if (name.empty())
        return nullptr;
    const int kind = ReadNumber(&at);
    int used = 0;
    // Strings keep their case here, since the last argument is false.
    std::unique_ptr<ClassValue> typed(GetValue(at, used, false));
    if (!typed)
    {
        wxLogError("Method GetValue return NULL!");
        return nullptr;
    }
    at += used;
    const ParameterValue* bound = nullptr;
    const char* peek = at;
    // The ids are optional, so the next field is looked at through peek without moving at. With
    // "12" and then "5", the record binds to value 5 of parameter 12. A field that starts with a
    // letter is left alone and read as the next record's name.
    if (*at >= '0' && *at <= '9' && ToUnsigned(ReadField(&peek)) != 0)
    {
        const size_t parameterId = ReadUnsigned(&at);
        const size_t valueId = ReadUnsigned(&at);
        // When the ids lead to no value, the record is kept without a binding.
        bound = FindBoundValue(m_currentSite, parameterId, valueId);
    }
    auto value = std::make_unique<ValueData>(bound, static_cast<ValueData::ValueDataType>(kind));
    value->SetValue(typed.release());
    value->SetStable(true);
    *position = at;
    return value.release();
}

// Adds the proxies of a server answer to the list. A null argument, an answer shorter than the
// token or a missing "wpxs" element leaves the list as it was.
void Handlers::FillProxies(const char* answer, Proxies* proxies) const
{
    // The success token and the byte after it come first.
    constexpr size_t kTokenLength = 20;
    // strnlen looks at no more than 20 bytes, and the full count proves that the pointer formed
    // below stays within the text.
    if (!answer || !proxies || strnlen(answer, kTokenLength) < kTokenLength)
        return;
    const char* at = answer + kTokenLength;
    int length = 0;
    const char* list = GetTextFromTAGStepByStep("wpxs", &at, length);
    if (!list)
        return;
    const char* const end = list + length;
    // end limits the loop to the list's content; an empty list adds nothing.
    for (const char* item = list; item < end;)
    {
        int itemLength = 0;
        const char* content = GetTextFromTAGStepByStep("wpx", &item, itemLength);
        if (!content)
            break;
        proxies->Add(GetProxyData(content));
    }
}

// Splits an address field into host and port and reads three more fields. The result is not null,
// and the caller owns it.
ProxyData* Handlers::GetProxyData(const char* text) const
{
    const char* at = text;
    std::string_view address = ReadField(&at);
    if (address.substr(0, 4) == "http")
    {
        // The scheme goes: everything through the first "/" and the byte after it.
        const size_t slash = address.find('/');
        address.remove_prefix(slash == std::string_view::npos ? address.size() : std::min(slash + 2, address.size()));
    }
    // The colon is searched after the scheme is gone; otherwise the scheme's own colon would be
    // taken for the port's.
    const size_t colon = address.find(':');
    const wxString host = ToText(address.substr(0, colon));
    // Without a colon the whole text is the host and the port is 80.
    const int port = colon == std::string_view::npos ? 80 : ToNumber(address.substr(colon + 1));
    // This field is written before login and password but passed last to the constructor.
    const wxString extra = ReadText(&at);
    const wxString login = ReadText(&at);
    const wxString password = ReadText(&at);
    return new ProxyData(host, port, login, password, extra);
}

} // namespace Dravnel::Core
