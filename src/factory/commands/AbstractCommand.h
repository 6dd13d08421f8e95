#pragma once

#include "contracts/CommandResultData.h"
#include "data/CatalogItemInformation.h"
#include "data/ValueData.h"
#include "data/ValueDataStringHashMap.h"
#include "factory/commands/ICommand.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>
#include <wx/arrstr.h>
#include <wx/string.h>

namespace Dravnel::Core
{

class CatalogItem;
class ClassValue;
class CommandThread;
class ParserScript;
class SearchCriteria;
class ThreadPool;
class WorkflowContext;

/// The base of every workflow command. A concrete command implements `OnExecuting` and
/// reads its inputs and writes its outputs through the operations here: constants and
/// variables come from its definition and from the previous command's result, the
/// workflow-wide and site-wide values from the shared stores of the run and of the engine.
///
/// Inputs taken from the previous result (its output values and offers) belong to the
/// command only once a run succeeds; a failed run gives them back to the previous result, so
/// that a repeat of the command sees the same inputs as the first try.
///
/// Threads: a command runs on one workflow thread; `Stop` comes from another thread. Its
/// pool workers write their own worker results (the `SetThread...` writers, each with its own
/// index) and read the command's values while the command waits for them; a worker that
/// writes anything else of the command holds `GetLock`.
class AbstractCommand : public ICommand
{
public:
    /// The definition is borrowed and must outlive the command.
    explicit AbstractCommand(CommandData* commandData);
    /// Deletes the values the command owns and its result.
    ~AbstractCommand() override;
    AbstractCommand(const AbstractCommand&) = delete;
    AbstractCommand& operator=(const AbstractCommand&) = delete;

    bool IsCanBeAbort() override { return m_canBeAbort; }
    bool Create(const CommandInputData& input) override;
    CommandResultData* GetResult() override { return m_result.get(); }
    ValueDataStringHashMap* GetConstants() override { return &m_constants; }
    ValueDataStringHashMap* GetVariables() override { return &m_variables; }
    /// `OnExecuting`, then `OnExecuted` with its outcome. An exception out of the command
    /// is logged and becomes the command's error.
    bool Execute() override;
    ValueDataStringHashMap* GetDefaultValues() override;
    CommandData* GetCommandData() override { return m_commandData; }
    /// Sets the stopped flag for good; commands that override it call this one.
    bool Stop() override;
    /// Whether the command's pool workers are done; true for a command without workers.
    virtual bool IsWorkFinished() { return true; }

    bool IsStopped() const { return m_stopped.load(); }
    /// Guards the command's own outputs against concurrent writes by its workers.
    std::mutex& GetLock() { return m_lock; }

    /// Worker result writers, called by the workers from their own threads, each with its
    /// own index. An index beyond the worker results changes nothing.
    void SetThreadOutputValue(size_t index, const wxString& name, ClassValue* value);
    void SetThreadResultOk(size_t index);
    void SetThreadResultError(size_t index, const wxString& text);
    void SetThreadResultError(size_t index, int userMessageType, const wxString& text);

    /// The three process-wide worker pools, created on first use with size 15.
    static ThreadPool* GetHtmlPool();
    static ThreadPool* GetFilePool();
    static ThreadPool* GetDetailPool();
    /// Waits until no worker of the pools that exist is busy.
    static void WaitPools();
    /// Deletes the pools; called at exit, once monitoring has stopped.
    static void RemovePools();

protected:
    virtual bool OnExecuting() = 0;
    virtual bool OnExecuted(bool ok) { return ok; }

    /// The run's context; null before the first `Create`.
    WorkflowContext* GetContext() const { return m_context; }
    SearchCriteria* GetSearchCriteria() const { return m_searchCriteria; }
    ParserScript* GetParserScript() const { return m_parserScript; }
    void SetParserScript(ParserScript* script) { m_parserScript = script; }

    /// Value lookups: the content of the named value in one place only, or null. A lookup
    /// never adds an entry.
    ClassValue* GetConstValue(const wxString& name) const;
    ClassValue* GetVariableValue(const wxString& name) const;
    /// The variable named by `format` with `index` (for example "DownloadFileUrl_%d").
    ClassValue* GetVariableValue(int index, const wxString& format) const;
    bool HasVariable(const wxString& name) const;
    bool HasVariable(int index, const wxString& format) const;
    /// Workflow-wide value of the run, in the map of the definition's workflow index.
    ClassValue* GlobalCmdValue(const wxString& name) const;
    /// Sets the workflow-wide value of the run to a copy of `value`, adding it when missing
    /// (nothing without the run's shared values).
    void SetGlobalCmdValue(const wxString& name, const ClassValue& value);
    /// Site-wide value of the engine, in the map of the definition's site index.
    ClassValue* GlobalWorkflowValue(const wxString& name) const;

    /// Output writers: the value is taken over; an output of that name keeps its entry (and
    /// kind) and gets the new content.
    void SetOutputDataValue(ValueData::ValueDataType kind, const wxString& name, ClassValue* value);
    void SetOutputConst(const wxString& name, ClassValue* value);
    void SetOutputValue(const wxString& name, ClassValue* value);
    /// Copies own constants (kind 0) or variables (kind 1) into the outputs. Exact: the
    /// listed names. Not exact: a name with "%d" selects every value whose name starts with
    /// the part before it; a name without "%d" selects nothing.
    void TransitionData(ValueData::ValueDataType kind, bool exact, const wxArrayString& names);
    void TransitionConst(const wxString& name);
    void TransitionVars(bool exact, const wxString& name);

    /// Success; the next command is the definition's first follower (none ends the run).
    void SetResultOk();
    void SetResultOk(const CommandTypeID& next);
    /// Success; the next command is the first follower (`next`) or predecessor of the type.
    void SetResultOk(CommandType type, bool next);
    /// A fresh result that keeps only the next command id.
    void ClearResult();
    /// `ClearResult`, then the error with its text, which is logged.
    void SetResultError(const wxString& text);
    /// Merges the successful worker results' outputs into the result and resets failed ones;
    /// false only when there are worker results and all of them failed.
    bool CollectResults();
    /// Grows the worker results to at least `count`; call it before handing out work.
    void EnsureThreadResults(size_t count);

    bool IsEndOfShortWorkFlow() const;
    bool IsLastCommand() const;
    bool HasNextCommand(CommandType type) const;
    bool HasPreviousCommand(CommandType type) const;
    /// The number of the first follower of the type, -1 when there is none.
    int GetNextCommandNumber(CommandType type) const;
    /// The next command after the last command of a run's page: the session command again
    /// for the next catalog page (the end when `nextPageUrl` is empty), else the page
    /// download before it, else the first follower.
    void ChooseNextPage(const wxString& nextPageUrl);

    /// Progress reports through the context's relay; nothing once the command is stopped.
    void UpdateProgressMessages(size_t count);
    void UpdateProgressSpeed(int amount);
    void UpdateItemOnFilterScreen(CatalogItemInformation info);
    /// Raises copies of the result's offers as a found-offer batch of the run's request.
    void UpdateFilterScreen(int unused);

    /// A free worker of the pool, marked busy; while every worker is busy it waits for one
    /// to come free (at most 100 ms between tries). Null only once the command is stopped.
    CommandThread* TakeFreeWorker(ThreadPool& pool);
    /// Returns once none of the workers works for this command any more; empties the list.
    void WaitForWorkers(std::vector<CommandThread*>& workers);

private:
    friend class CommandThread;

    void ClearConstAndVariable();
    void InitValuesData(const ValueDataStringHashMap& values);
    void InitResult(CommandResultData* previous);
    /// After a successful run: the inputs taken from the previous result are the command's.
    void KeepInputs();
    /// After a failed run: the inputs go back to the previous result.
    void ReturnInputs();
    /// Whether the offer was taken from the previous result in this run.
    bool IsLoanedOffer(const CatalogItem* offer) const;
    bool CanReport() const;

    WorkflowContext* m_context = nullptr; // not owned
    std::unique_ptr<CommandResultData> m_result;
    ParserScript* m_parserScript = nullptr;     // not owned
    SearchCriteria* m_searchCriteria = nullptr; // not owned
    CommandData* m_commandData;                 // not owned
    ValueDataStringHashMap m_constants;
    ValueDataStringHashMap m_variables;
    bool m_canBeAbort = false;
    std::atomic<bool> m_stopped{false};
    std::mutex m_lock;

    /// The previous result of the current run and what was taken from it, in order: values
    /// with the map they went into, and offers (those dropped by `ClearResult` are rescued).
    CommandResultData* m_lender = nullptr; // not owned
    std::vector<std::pair<wxString, ValueData*>> m_loanedValues;
    std::vector<CatalogItem*> m_loanedOffers;
    std::vector<CatalogItem*> m_rescuedOffers;

    /// Signalled by a worker that ends work for this command.
    std::mutex m_workersLock;
    std::condition_variable m_workerDone;

    static std::mutex m_sPoolsLock;
    static ThreadPool* m_sDownloadHtmlThreadPool;
    static ThreadPool* m_sDownloadFilesThreadPool;
    static ThreadPool* m_sExtractPageTextThreadPool;
};

} // namespace Dravnel::Core
