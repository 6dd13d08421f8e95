#include "factory/commands/AbstractCommand.h"

#include "data/CatalogItem.h"
#include "data/CatalogItemsInformation.h"
#include "data/ClassValue.h"
#include "data/CommandData.h"
#include "data/SpeedStatistic.h"
#include "data/Statistic.h"
#include "factory/CurrentExceptionText.h"
#include "factory/WorkFlowFactory.h"
#include "factory/commands/CommandInputData.h"
#include "factory/commands/CommandThread.h"
#include "factory/commands/ThreadPool.h"
#include "factory/workflows/SharedData.h"
#include "factory/workflows/WorkflowContext.h"

#include <algorithm>
#include <chrono>
#include <wx/log.h>

namespace Dravnel::Core
{

namespace
{

/// Puts a value into an output map: an entry of that name gets the new content (its old
/// content deleted), otherwise a new entry of the kind is made.
void PutValue(ValueDataStringHashMap& values, ValueData::ValueDataType kind, const wxString& name, ClassValue* value)
{
    ValueData*& slot = values[name];
    if (slot)
    {
        delete slot->GetValue();
        slot->SetValue(value);
        return;
    }
    slot = new ValueData(nullptr, kind);
    slot->SetValue(value);
}

/// The content of a value, or null.
ClassValue* ContentOf(const ValueData* value) { return value ? value->GetValue() : nullptr; }

/// The pool of a static slot, created on first use.
ThreadPool* GetPool(ThreadPool*& pool, std::mutex& lock, const wxString& name, const char* logLine)
{
    std::lock_guard<std::mutex> guard(lock);
    if (!pool)
    {
        wxLogMessage("%s", logLine);
        pool = new ThreadPool(name);
    }
    return pool;
}

} // namespace

std::mutex AbstractCommand::m_sPoolsLock;
ThreadPool* AbstractCommand::m_sDownloadHtmlThreadPool = nullptr;
ThreadPool* AbstractCommand::m_sDownloadFilesThreadPool = nullptr;
ThreadPool* AbstractCommand::m_sExtractPageTextThreadPool = nullptr;

AbstractCommand::AbstractCommand(CommandData* commandData)
    : m_result(std::make_unique<CommandResultData>()), m_commandData(commandData)
{
}

AbstractCommand::~AbstractCommand()
{
    // A run always ends its loan in Execute; what is still recorded here was moved out of
    // the previous result and is the command's own.
    for (CatalogItem* offer : m_rescuedOffers)
        delete offer;
    ClearConstAndVariable();
}

bool AbstractCommand::Create(const CommandInputData& input)
{
    ReturnInputs();
    m_context = input.context;
    m_canBeAbort = m_commandData->GetSettings() && m_commandData->GetSettings()->IsCanBeAbort();
    m_searchCriteria = input.criteria;
    ClearConstAndVariable();
    InitValuesData(m_commandData->GetValuesHashMap());
    InitResult(input.previousResult);
    return true;
}

bool AbstractCommand::Execute()
{
    bool ok = false;
    try
    {
        ok = OnExecuting();
        OnExecuted(ok);
    }
    catch (...)
    {
        // Outside input must never end the program: whatever escapes the command is its
        // failure, which the workflow may repeat.
        SetResultError(wxString::Format("Command %d failed with an exception: %s",
                                        static_cast<int>(m_commandData->GetType()), CurrentExceptionText()));
        ok = false;
    }
    if (ok)
        KeepInputs();
    else
        ReturnInputs();
    return ok;
}

ValueDataStringHashMap* AbstractCommand::GetDefaultValues()
{
    return WorkFlowFactory::GetInstance()->GetCommandDefaultValues(m_commandData->GetType());
}

bool AbstractCommand::Stop()
{
    wxLogMessage("ICommand::Stop");
    m_stopped.store(true);
    return true;
}

void AbstractCommand::ClearConstAndVariable()
{
    for (ValueDataStringHashMap* values : {&m_constants, &m_variables})
    {
        for (auto& [name, value] : *values)
        {
            if (!value)
                wxLogWarning("ClearConstAndVariable variable '%s' is null.", name);
            else if (!value->IsStable())
                delete value;
        }
        values->clear();
    }
}

void AbstractCommand::InitValuesData(const ValueDataStringHashMap& values)
{
    for (const auto& [name, value] : values)
    {
        if (!value)
            continue;
        if (value->GetType() == ValueData::VALUE_CONSTANT)
            m_constants[name] = value;
        else if (value->GetType() == ValueData::VALUE_VARIABLE)
            m_variables[name] = value;
    }
}

void AbstractCommand::InitResult(CommandResultData* previous)
{
    // The offers of the last run went on to the next command, which emptied this list; any
    // still here were handed to nobody.
    ArrayCatalogs& own = m_result->GetOutputData();
    if (previous == m_result.get())
        return;
    for (CatalogItem* offer : own)
        delete offer;
    own.Clear();
    if (!previous)
        return;
    m_lender = previous;
    ValueDataStringHashMap& outputs = previous->GetOutputValues();
    for (auto& [name, value] : outputs)
    {
        if (value && value->GetType() == ValueData::VALUE_CONSTANT)
            m_constants[name] = value;
        else if (value && value->GetType() == ValueData::VALUE_VARIABLE)
            m_variables[name] = value;
        else
        {
            delete value;
            continue;
        }
        m_loanedValues.emplace_back(name, value);
    }
    outputs.clear();
    for (CatalogItem* offer : previous->GetOutputData())
    {
        own.Add(offer);
        m_loanedOffers.push_back(offer);
    }
    previous->GetOutputData().Clear();
}

void AbstractCommand::KeepInputs()
{
    for (CatalogItem* offer : m_rescuedOffers)
        delete offer;
    m_rescuedOffers.clear();
    m_loanedValues.clear();
    m_loanedOffers.clear();
    m_lender = nullptr;
}

void AbstractCommand::ReturnInputs()
{
    if (!m_lender)
        return;
    ValueDataStringHashMap& outputs = m_lender->GetOutputValues();
    for (const auto& [name, value] : m_loanedValues)
    {
        ValueDataStringHashMap& values = value->GetType() == ValueData::VALUE_CONSTANT ? m_constants : m_variables;
        const auto found = values.find(name);
        if (found != values.end() && found->second == value)
            values.erase(found);
        outputs[name] = value;
    }
    // The offers go back in their first order, whether still in the result or dropped from
    // it by ClearResult.
    ArrayCatalogs& own = m_result->GetOutputData();
    for (CatalogItem* offer : m_loanedOffers)
    {
        const int position = own.Index(offer);
        if (position >= 0)
            own.RemoveAt(static_cast<size_t>(position));
        else if (std::find(m_rescuedOffers.begin(), m_rescuedOffers.end(), offer) == m_rescuedOffers.end())
            continue;
        m_lender->GetOutputData().Add(offer);
    }
    m_rescuedOffers.clear();
    m_loanedValues.clear();
    m_loanedOffers.clear();
    m_lender = nullptr;
}

bool AbstractCommand::IsLoanedOffer(const CatalogItem* offer) const
{
    return std::find(m_loanedOffers.begin(), m_loanedOffers.end(), offer) != m_loanedOffers.end();
}

ClassValue* AbstractCommand::GetConstValue(const wxString& name) const
{
    const ValueData* value = m_constants.Find(name);
    if (!value)
        wxLogError("Cannot find constant %s", name);
    return ContentOf(value);
}

ClassValue* AbstractCommand::GetVariableValue(const wxString& name) const
{
    const ValueData* value = m_variables.Find(name);
    if (!value)
        wxLogError("Cannot find variable: '%s' in command.", name);
    return ContentOf(value);
}

ClassValue* AbstractCommand::GetVariableValue(int index, const wxString& format) const
{
    const wxString name = wxString::Format(format, index);
    const ValueData* value = m_variables.Find(name);
    if (!value)
        wxLogError("Cannot find variable: '%s' in command", name);
    return ContentOf(value);
}

bool AbstractCommand::HasVariable(const wxString& name) const { return ContentOf(m_variables.Find(name)) != nullptr; }

bool AbstractCommand::HasVariable(int index, const wxString& format) const
{
    return HasVariable(wxString::Format(format, index));
}

ClassValue* AbstractCommand::GlobalCmdValue(const wxString& name) const
{
    SharedData* shared = m_context ? m_context->GetCommandsSharedData() : nullptr;
    return shared ? ContentOf(shared->GetValueData(m_commandData->GetWorkflowIndex(), name)) : nullptr;
}

void AbstractCommand::SetGlobalCmdValue(const wxString& name, const ClassValue& value)
{
    if (ClassValue* existing = GlobalCmdValue(name))
    {
        existing->SetValue(&value);
        return;
    }
    SharedData* shared = m_context ? m_context->GetCommandsSharedData() : nullptr;
    if (!shared)
        return;
    auto* copy = new ClassValue(ClassValue::TYPE_NONE);
    copy->SetValue(&value);
    auto* entry = new ValueData(nullptr, ValueData::VALUE_WORKFLOW);
    entry->SetValue(copy);
    shared->SetValueData(m_commandData->GetWorkflowIndex(), name, entry);
}

ClassValue* AbstractCommand::GlobalWorkflowValue(const wxString& name) const
{
    SharedData* shared = m_context ? m_context->GetWorkflowSharedData() : nullptr;
    return shared ? ContentOf(shared->GetValueData(m_commandData->GetWebSiteIndex(), name)) : nullptr;
}

void AbstractCommand::SetOutputDataValue(ValueData::ValueDataType kind, const wxString& name, ClassValue* value)
{
    PutValue(m_result->GetOutputValues(), kind, name, value);
}

void AbstractCommand::SetOutputConst(const wxString& name, ClassValue* value)
{
    SetOutputDataValue(ValueData::VALUE_CONSTANT, name, value);
}

void AbstractCommand::SetOutputValue(const wxString& name, ClassValue* value)
{
    SetOutputDataValue(ValueData::VALUE_VARIABLE, name, value);
}

void AbstractCommand::SetThreadOutputValue(size_t index, const wxString& name, ClassValue* value)
{
    ArrayResultData& results = m_result->GetThreadResults();
    if (index >= results.GetCount())
    {
        delete value;
        return;
    }
    PutValue(results[index]->GetOutputValues(), ValueData::VALUE_VARIABLE, name, value);
}

void AbstractCommand::TransitionData(ValueData::ValueDataType kind, bool exact, const wxArrayString& names)
{
    if (kind != ValueData::VALUE_CONSTANT && kind != ValueData::VALUE_VARIABLE)
        return;
    const ValueDataStringHashMap& source = kind == ValueData::VALUE_CONSTANT ? m_constants : m_variables;
    for (const wxString& name : names)
    {
        if (exact)
        {
            if (const ClassValue* value = ContentOf(source.Find(name)))
                SetOutputDataValue(kind, name, value->Clone());
            continue;
        }
        const size_t marker = name.find("%d");
        if (marker == wxString::npos)
            continue;
        const wxString prefix = name.substr(0, marker);
        for (const auto& [sourceName, data] : source)
            if (sourceName.StartsWith(prefix) && ContentOf(data))
                SetOutputDataValue(kind, sourceName, data->GetValue()->Clone());
    }
}

void AbstractCommand::TransitionConst(const wxString& name)
{
    TransitionData(ValueData::VALUE_CONSTANT, true, wxArrayString(1, &name));
}

void AbstractCommand::TransitionVars(bool exact, const wxString& name)
{
    TransitionData(ValueData::VALUE_VARIABLE, exact, wxArrayString(1, &name));
}

void AbstractCommand::SetResultOk()
{
    const CommandTypeIds& next = m_commandData->GetNextCommandIds();
    SetResultOk(next.IsEmpty() ? CommandTypeID::GetEmpty() : next[0]);
}

void AbstractCommand::SetResultOk(const CommandTypeID& next)
{
    m_result->SetNextCommandId(next);
    m_result->SetResult(ResultData::RESULT_OK);
}

void AbstractCommand::SetResultOk(CommandType type, bool next)
{
    const CommandTypeIds& ids = next ? m_commandData->GetNextCommandIds() : m_commandData->GetPreviousCommandIds();
    SetResultOk(ids.Find(type));
}

void AbstractCommand::ClearResult()
{
    auto fresh = std::make_unique<CommandResultData>(m_result->GetNextCommandId(), ResultData::RESULT_OK);
    // Offers taken from the previous result are not the command's to delete until its run
    // succeeds: they are kept for ReturnInputs.
    ArrayCatalogs& offers = m_result->GetOutputData();
    for (size_t i = offers.GetCount(); i > 0; --i)
        if (IsLoanedOffer(offers[i - 1]))
        {
            m_rescuedOffers.push_back(offers[i - 1]);
            offers.RemoveAt(i - 1);
        }
    m_result = std::move(fresh);
}

void AbstractCommand::SetResultError(const wxString& text)
{
    ClearResult();
    m_result->SetCommandError(text);
    m_result->SetResult(ResultData::RESULT_ERROR);
    wxLogError("%s", text);
}

void AbstractCommand::SetThreadResultOk(size_t index)
{
    ArrayResultData& results = m_result->GetThreadResults();
    if (index < results.GetCount())
        results[index]->SetResult(ResultData::RESULT_OK);
}

void AbstractCommand::SetThreadResultError(size_t index, const wxString& text)
{
    ArrayResultData& results = m_result->GetThreadResults();
    if (index >= results.GetCount())
        return;
    results[index]->SetResult(ResultData::RESULT_ERROR);
    results[index]->SetCommandError(text);
}

void AbstractCommand::SetThreadResultError(size_t index, int userMessageType, const wxString& text)
{
    ArrayResultData& results = m_result->GetThreadResults();
    if (index >= results.GetCount())
        return;
    results[index]->SetResult(ResultData::RESULT_ERROR);
    results[index]->SetUserMessageType(userMessageType);
    results[index]->SetUserMessage(text);
}

bool AbstractCommand::CollectResults()
{
    ArrayResultData& results = m_result->GetThreadResults();
    ValueDataStringHashMap& merged = m_result->GetOutputValues();
    size_t failed = 0;
    for (ResultData* result : results)
    {
        if (result->GetResult() == ResultData::RESULT_ERROR)
        {
            ++failed;
            result->SetResult(ResultData::RESULT_OK);
            continue;
        }
        for (auto& [name, value] : result->GetOutputValues())
        {
            ValueData*& slot = merged[name];
            delete slot;
            slot = value;
        }
        result->GetOutputValues().clear();
    }
    return results.IsEmpty() || failed < results.GetCount();
}

void AbstractCommand::EnsureThreadResults(size_t count)
{
    ArrayResultData& results = m_result->GetThreadResults();
    while (results.GetCount() < count)
        results.Add(new ResultData());
}

bool AbstractCommand::IsEndOfShortWorkFlow() const
{
    const CommandSettings* settings = m_commandData->GetSettings();
    return m_context && m_context->IsUsedShortWorkFlows() && settings && settings->IsEndOfShortWorkFlow();
}

bool AbstractCommand::IsLastCommand() const
{
    return IsEndOfShortWorkFlow() || m_commandData->GetNextCommandIds().IsEmpty();
}

bool AbstractCommand::HasNextCommand(CommandType type) const
{
    return !m_commandData->GetNextCommandIds().Find(type).IsEmpty();
}

bool AbstractCommand::HasPreviousCommand(CommandType type) const
{
    return !m_commandData->GetPreviousCommandIds().Find(type).IsEmpty();
}

int AbstractCommand::GetNextCommandNumber(CommandType type) const
{
    const CommandTypeID id = m_commandData->GetNextCommandIds().Find(type);
    return id.IsEmpty() ? -1 : id.GetNumber();
}

void AbstractCommand::ChooseNextPage(const wxString& nextPageUrl)
{
    if (HasPreviousCommand(COMMAND_TYPE_INITIAL))
    {
        if (nextPageUrl.empty())
            SetResultOk(CommandTypeID::GetEmpty());
        else
            SetResultOk(COMMAND_TYPE_INITIAL, false);
    }
    else if (HasPreviousCommand(COMMAND_TYPE_DOWNLOAD_HTML))
        SetResultOk(COMMAND_TYPE_DOWNLOAD_HTML, false);
    else
        SetResultOk();
}

bool AbstractCommand::CanReport() const { return !IsStopped() && m_context && m_context->GetStatistic(); }

void AbstractCommand::UpdateProgressMessages(size_t count)
{
    if (CanReport())
        m_context->GetStatistic()->Raise(SpeedStatistic{0, count});
}

void AbstractCommand::UpdateProgressSpeed(int amount)
{
    if (CanReport())
        m_context->GetStatistic()->Raise(SpeedStatistic{static_cast<uint64_t>(std::max(amount, 0)), 0});
}

void AbstractCommand::UpdateItemOnFilterScreen(CatalogItemInformation info)
{
    if (CanReport())
        m_context->GetStatistic()->Raise(info);
}

void AbstractCommand::UpdateFilterScreen(int)
{
    if (!CanReport())
        return;
    auto* copies = new ArrayCatalogs();
    for (const CatalogItem* offer : m_result->GetOutputData())
        copies->Add(offer->Clone());
    if (IsStopped())
        for (CatalogItem* copy : *copies)
            copy->SetProgressStateId(copy->GetProgressStateId() & ~8);
    m_context->GetStatistic()->Raise(CatalogItemsInformation(m_searchCriteria, copies));
}

CommandThread* AbstractCommand::TakeFreeWorker(ThreadPool& pool)
{
    while (!IsStopped())
    {
        const uint64_t seen = pool.GetFreedCount();
        if (CommandThread* worker = pool.GetFree())
            return worker;
        pool.WaitForFree(seen, std::chrono::milliseconds(100));
    }
    return nullptr;
}

void AbstractCommand::WaitForWorkers(std::vector<CommandThread*>& workers)
{
    // A worker ends its work for this command only in FinishWork, which clears its command
    // and signals under m_workersLock; a worker taken but never given work never worked for
    // it. So the list shrinks only when signalled, and the wait needs no period of its own.
    std::unique_lock<std::mutex> lock(m_workersLock);
    m_workerDone.wait(lock,
                      [this, &workers]
                      {
                          workers.erase(std::remove_if(workers.begin(), workers.end(),
                                                       [this](const CommandThread* worker)
                                                       { return worker->IsFree() || worker->IsFree(this); }),
                                        workers.end());
                          return workers.empty();
                      });
}

ThreadPool* AbstractCommand::GetHtmlPool()
{
    return GetPool(m_sDownloadHtmlThreadPool, m_sPoolsLock, "DownloadHtml", "Create DownloadHtmlThreadPool");
}

ThreadPool* AbstractCommand::GetFilePool()
{
    return GetPool(m_sDownloadFilesThreadPool, m_sPoolsLock, "DownloadFile", "Create DownloadFilesThreadPool");
}

ThreadPool* AbstractCommand::GetDetailPool()
{
    return GetPool(m_sExtractPageTextThreadPool, m_sPoolsLock, "RenderPage", "Create RenderPageTextThreadPool");
}

void AbstractCommand::WaitPools()
{
    ThreadPool* pools[3];
    {
        std::lock_guard<std::mutex> guard(m_sPoolsLock);
        pools[0] = m_sExtractPageTextThreadPool;
        pools[1] = m_sDownloadHtmlThreadPool;
        pools[2] = m_sDownloadFilesThreadPool;
    }
    for (ThreadPool* pool : pools)
        if (pool)
            pool->Wait();
}

void AbstractCommand::RemovePools()
{
    // The pools are taken out under the lock and deleted (their workers joined) outside it.
    std::vector<ThreadPool*> pools;
    {
        std::lock_guard<std::mutex> guard(m_sPoolsLock);
        for (ThreadPool** pool :
             {&m_sDownloadFilesThreadPool, &m_sDownloadHtmlThreadPool, &m_sExtractPageTextThreadPool})
        {
            pools.push_back(*pool);
            *pool = nullptr;
        }
    }
    for (ThreadPool* pool : pools)
        delete pool;
}

} // namespace Dravnel::Core
