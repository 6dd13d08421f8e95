/*
 * Drives a chain of commands as a state machine, one step for each ExecuteCommands call. Create
 * must come first: it takes the input over, sets the step to Begin and fills in default values.
 * The steps then choose a command and execute it, and go back to choosing with the id its result
 * names, or to repeating after a failure. The execution context carries the step, the last
 * successful result and the current failure between calls, and the end of the run turns that
 * failure, if there is one, into the run's result.
 */
#include "factory/workflows/Workflow.h"

#include "contracts/CommandResultData.h"
#include "contracts/WorkflowResultData.h"
#include "data/CommandData.h"
#include "data/SearchCriteria.h"
#include "data/ValueData.h"
#include "data/WebPage.h"
#include "data/WebSite.h"
#include "data/WorkflowData.h"
#include "factory/CurrentExceptionText.h"
#include "factory/WorkFlowFactory.h"
#include "factory/commands/CommandInputData.h"
#include "factory/commands/ICommand.h"
#include "factory/workflows/SharedData.h"
#include "factory/workflows/WorkflowContext.h"
#include "factory/workflows/WorkflowInputData.h"

#include <chrono>
#include <wx/log.h>

namespace Dravnel::Core
{

namespace
{

/// Two runs prepared at once on two threads must not add constants to one command
/// definition together; once a definition has its default constants, runs only read them.
std::mutex s_defaultValuesLock;

/// Whether the search request's site names proxy countries.
bool UsesProxies(const SearchCriteria* criteria)
{
    const WebPage* page = criteria ? criteria->GetPage() : nullptr;
    const WebSite* site = page ? page->GetWebSite() : nullptr;
    return site && !site->GetProxyCountryIDs().empty();
}

} // namespace

Workflow::Workflow() : m_commandsSharedData(std::make_unique<SharedData>()) {}

Workflow::~Workflow()
{
    // Commands go first because they were handed pointers to the context and the criteria. The
    // context goes before the shared values it borrows, and the result before the criteria it was
    // built with.
    m_commands.clear();
    m_context.reset();
    m_commandsSharedData.reset();
    m_result.reset();
    m_searchCriteria.reset();
    m_variables.DeleteContents();
}

bool Workflow::Create(const WorkflowInputData& input)
{
    // The context doubles as the mark that the run was prepared. Both refusals come before the
    // criteria and the offer are taken over, so the caller still owns them.
    if (m_context)
        return false;
    if (!input.context || !input.workflow)
    {
        wxLogError("Workflow::Create: no engine context or no workflow definition.");
        return false;
    }
    m_executionContext.Clear();
    m_context = std::make_unique<WorkflowContext>(*input.context, m_commandsSharedData.get(), input.catalog);
    m_searchCriteria.reset(input.criteria);
    m_workflowData = input.workflow;
    m_canBeAbort.store(true);
    InitDefaultValuesData();
    return true;
}

bool Workflow::Stop()
{
    {
        // The flag changes under the pause lock, so a repeat cannot test it, find it unset and
        // then miss the wake-up before it sleeps.
        std::lock_guard<std::mutex> guard(m_pauseLock);
        m_stopped.store(true);
    }
    m_pauseWake.notify_all();
    wxLogMessage("Workflow::Stop");
    ICommand* command = m_executionContext.GetCommand();
    return command ? command->Stop() : true;
}

bool Workflow::ExecuteCommands()
{
    m_idle.store(false);
    const bool goOn = Step();
    m_idle.store(true);
    return goOn;
}

bool Workflow::Step()
{
    // A stop is acted on between steps; a command already running has to react to its own Stop.
    // The run counts as failed only if a failure is recorded at that moment.
    if (m_stopped.load())
        return EndRun();
    WorkflowExecutionContext& step = m_executionContext;
    switch (step.GetStep())
    {
    case WorkflowExecutionContext::STEP_BEGIN:
        // The empty id makes the next step choose the first command. In a command's result the
        // same empty id means the end of the chain.
        step.SetCommandTypeId(CommandTypeID::GetEmpty());
        step.NextCommandStep();
        return true;
    case WorkflowExecutionContext::STEP_NEXT_COMMAND:
        if (ICommand* command = NextCommand(step.GetCommandTypeId()))
        {
            step.SetCommand(command);
            step.ExecuteCommandStep();
        }
        else
        {
            // NextCommand also gives null when the run was stopped, which is not a missing
            // command.
            if (!m_stopped.load())
                FailMissingCommand(step.GetCommandTypeId());
            step.EndStep();
        }
        return true;
    case WorkflowExecutionContext::STEP_EXECUTE_COMMAND:
        step.ClearRepeat();
        RunCurrentCommand(false);
        return true;
    case WorkflowExecutionContext::STEP_REPEAT_COMMAND:
        if (IsRepeat())
            RunCurrentCommand(true);
        else
            step.EndStep();
        return true;
    case WorkflowExecutionContext::STEP_END:
        break;
    }
    return EndRun();
}

bool Workflow::EndRun()
{
    // Each attempt clears the failure before it, so a command that failed and then succeeded on a
    // repeat leaves no error here.
    const CommandResultData* error = m_executionContext.GetErrorResult();
    m_result = std::make_unique<WorkflowResultData>(m_searchCriteria.get(),
                                                    error ? ResultData::RESULT_ERROR : ResultData::RESULT_OK);
    if (error)
        m_result->SetCommandError(error->GetCommandError());
    m_executionContext.EndStep();
    return false;
}

void Workflow::RunCurrentCommand(bool repeat)
{
    WorkflowExecutionContext& step = m_executionContext;
    step.ClearErrorResult();
    CommandResultData* result = nullptr;
    ICommand* command = step.GetCommand();
    const bool ok = repeat ? RepeatCommand(command, step.GetPreviosResult(), result)
                           : ExecuteCommand(command, step.GetPreviosResult(), result);
    if (ok)
    {
        AfterSuccess(result);
        return;
    }
    step.SetErrorResult(result);
    if (repeat)
        step.IncRepeat();
    else
        step.RepeatCommandStep();
}

void Workflow::AfterSuccess(CommandResultData* result)
{
    WorkflowExecutionContext& step = m_executionContext;
    step.SetPreviosResult(result);
    const CommandTypeID next = result ? result->GetNextCommandId() : CommandTypeID::GetEmpty();
    if (next.IsEmpty())
    {
        step.EndStep();
        return;
    }
    step.SetCommandTypeId(next);
    step.NextCommandStep();
}

ICommand* Workflow::NextCommand(const CommandTypeID& id)
{
    if (id.IsEmpty())
        return GetFirstCommand();
    // A command reached a second time is found here by type and number, and the same object is
    // created and executed again.
    for (const std::unique_ptr<ICommand>& command : m_commands)
    {
        if (m_stopped.load())
        {
            wxLogMessage("During Workflow::NextCommand we press stop");
            return nullptr;
        }
        const CommandData* data = command ? command->GetCommandData() : nullptr;
        if (data && data->GetType() == id.GetType() && data->GetNumber() == id.GetNumber())
            return command.get();
    }
    return GetInstanceCommand(id);
}

void Workflow::FailMissingCommand(const CommandTypeID& id)
{
    // A next id that names no command of the definition ends the chain as planned; only a
    // command the definition holds but the program cannot make is a failure.
    const CommandsData& definitions = m_workflowData->GetCommands();
    // An empty id stands for the first command, as in GetFirstCommand. With an empty definition
    // this gives null, and the run ends without a failure.
    const CommandData* data =
        id.IsEmpty() ? (definitions.IsEmpty() ? nullptr : definitions[0]) : definitions.FindByTypeId(id);
    if (!data)
        return;
    const wxString text = wxString::Format("Criteria id:%zu cannot run its command %d: no command of type %d is known.",
                                           m_searchCriteria ? m_searchCriteria->GetId() : 0, data->GetNumber(),
                                           static_cast<int>(data->GetType()));
    wxLogError("%s", text);
    // The execution context owns nothing, so this member keeps the failure alive until EndRun
    // reads its text.
    m_missingCommand = std::make_unique<CommandResultData>(CommandTypeID::GetEmpty(), ResultData::RESULT_ERROR);
    m_missingCommand->SetCommandError(text);
    m_executionContext.SetErrorResult(m_missingCommand.get());
}

ICommand* Workflow::GetFirstCommand()
{
    for (const std::unique_ptr<ICommand>& command : m_commands)
    {
        if (m_stopped.load())
            return nullptr;
        if (command)
            return command.get();
    }
    const CommandsData& definitions = m_workflowData->GetCommands();
    if (definitions.IsEmpty() || !definitions[0])
        return nullptr;
    m_commands.emplace_back(WorkFlowFactory::GetInstance()->GetCommand(definitions[0]));
    return m_commands.back().get();
}

ICommand* Workflow::GetInstanceCommand(const CommandTypeID& id)
{
    CommandData* data = m_workflowData->GetCommands().FindByTypeId(id);
    m_commands.emplace_back(data ? WorkFlowFactory::GetInstance()->GetCommand(data) : nullptr);
    return m_commands.back().get();
}

bool Workflow::CreateCommand(ICommand* command, CommandResultData* previous)
{
    // The input object is a temporary that is gone when Create returns, so a command must copy
    // what it needs later.
    return command->Create(
        CommandInputData(m_searchCriteria.get(), m_context.get(), command->GetCommandData(), previous));
}

bool Workflow::ExecuteCommand(ICommand* command, CommandResultData* previous, CommandResultData*& result)
{
    const CommandData* data = command->GetCommandData();
    wxLogMessage("Command %d: start.", static_cast<int>(data->GetType()));
    result = nullptr;
    m_canBeAbort.store(data->GetSettings() && data->GetSettings()->IsCanBeAbort());
    // A command that lets an exception escape fails like any other, so that outside input
    // never ends the program.
    try
    {
        if (!CreateCommand(command, previous))
            return false;
        const bool ok = command->Execute();
        result = command->GetResult();
        return ok;
    }
    catch (...)
    {
        const wxString text = wxString::Format("Command %d failed with an exception: %s",
                                               static_cast<int>(data->GetType()), CurrentExceptionText());
        wxLogError("%s", text);
        result = command->GetResult();
        if (result)
        {
            result->SetResult(ResultData::RESULT_ERROR);
            result->SetCommandError(text);
        }
        return false;
    }
}

bool Workflow::RepeatCommand(ICommand* command, CommandResultData* previous, CommandResultData*& result)
{
    const CommandSettings* settings = command->GetCommandData()->GetSettings();
    const int pause = settings ? settings->GetRepeatTimeoutSleep() : 0;
    if (pause > 0)
    {
        // The pause ends early when the run is stopped; the stopped run then ends with the
        // failure that was waiting for this repeat.
        std::unique_lock<std::mutex> lock(m_pauseLock);
        // The predicate makes wait_for return true for a stop and false once the time is up. With
        // a pause of 30 seconds, a stop after 5 ends the wait at 5.
        if (m_pauseWake.wait_for(lock, std::chrono::seconds(pause), [this] { return m_stopped.load(); }))
        {
            result = m_executionContext.GetErrorResult() ? m_executionContext.GetErrorResult() : command->GetResult();
            return false;
        }
    }
    // The pause lock is released by now, so Stop can take it while the command runs.
    return ExecuteCommand(command, previous, result);
}

bool Workflow::IsRepeat()
{
    ICommand* command = m_executionContext.GetCommand();
    const CommandSettings* settings = command ? command->GetCommandData()->GetSettings() : nullptr;
    // The test for zero or less also guards the cast below: -1 would become 4294967295 and allow
    // that many repeats.
    if (!settings || !settings->IsRepeated() || settings->GetRepeatNumbers() <= 0)
        return false;
    // The count starts at 0 and grows with each failed repeat. With 2 repeats allowed, a command
    // that keeps failing is repeated at 0 and at 1 and ends the run at 2, three executions in all.
    return m_executionContext.GetRepeat() < static_cast<uint32_t>(settings->GetRepeatNumbers());
}

void Workflow::InitDefaultValuesData()
{
    // Finding a value missing and setting it are two calls that lock the store separately. Held
    // across both, this lock keeps two runs from each adding the same site value, where the second
    // would replace the first without deleting it.
    std::lock_guard<std::mutex> guard(s_defaultValuesLock);
    WorkFlowFactory* factory = WorkFlowFactory::GetInstance();
    SharedData* siteValues = m_context->GetWorkflowSharedData();
    const bool usesProxies = UsesProxies(m_searchCriteria.get());
    for (CommandData* command : m_workflowData->GetCommands())
    {
        const ValueDataStringHashMap* defaults =
            command ? factory->GetCommandDefaultValues(command->GetType()) : nullptr;
        if (!defaults)
            continue;
        for (const auto& [name, value] : *defaults)
        {
            // Create still answers true after this return; the first step then sees the flag and
            // ends the run.
            if (m_stopped.load())
                return;
            if (!value)
            {
                wxLogError("Value data (Name:'%s') is null in default values hash of command: %d", name,
                           static_cast<int>(command->GetType()));
                continue;
            }
            switch (value->GetType())
            {
            case ValueData::VALUE_WORKFLOW:
                // Commands with the same workflow index share one value, added by the first that
                // names it. The store deletes its values, so it gets a clone and not the factory's
                // default.
                if (!m_commandsSharedData->GetValueData(command->GetWorkflowIndex(), name))
                    m_commandsSharedData->SetValueData(command->GetWorkflowIndex(), name, value->Clone());
                break;
            case ValueData::VALUE_SITE:
                // An entry without a value still counts as missing here, so a later run with
                // proxies for the same site index can put a value in.
                if (siteValues && !siteValues->GetValueData(command->GetWebSiteIndex(), name))
                {
                    // A site without proxies never gets a banned-proxy list.
                    const bool withoutValue = name == "BannedProxies" && !usesProxies;
                    siteValues->SetValueData(command->GetWebSiteIndex(), name, withoutValue ? nullptr : value->Clone());
                }
                break;
            case ValueData::VALUE_CONSTANT:
                // Constants go into the command definition, which the workflow does not own, so
                // they outlast this run and later runs find them already set.
                if (!command->GetValuesHashMap().Find(name))
                {
                    ValueData* copy = value->Clone();
                    copy->SetStable(true);
                    command->GetValuesHashMap()[name] = copy;
                }
                break;
            case ValueData::VALUE_VARIABLE:
                break;
            }
        }
    }
}

} // namespace Dravnel::Core
