#pragma once

// Fake commands and workers built on the engine's bases, and a small engine around them: the
// test sites of SiteBuilder.h with a workflow whose commands a test lays out, an engine
// context with its site-wide values and relay, and fake command creators registered with
// the command factory for the test's lifetime.

#include "../data/SiteBuilder.h"
#include "contracts/CommandResultData.h"
#include "contracts/WorkflowResultData.h"
#include "data/CatalogItem.h"
#include "data/ClassValue.h"
#include "data/Statistic.h"
#include "factory/AbstractContext.h"
#include "factory/WorkFlowFactory.h"
#include "factory/commands/AbstractCommand.h"
#include "factory/commands/CommandInputData.h"
#include "factory/commands/CommandThread.h"
#include "factory/commands/ThreadPool.h"
#include "factory/workflows/SharedData.h"
#include "factory/workflows/Workflow.h"
#include "factory/workflows/WorkflowContext.h"
#include "factory/workflows/WorkflowInputData.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>
#include <wx/log.h>

namespace Dravnel::Test
{

using namespace Dravnel::Core;

/// A command whose run is the test's function; it opens the base's protected operations to
/// the tests and counts its runs and the offers each run was given.
class FakeCommand : public AbstractCommand
{
public:
    using Behaviour = std::function<bool(FakeCommand&)>;

    FakeCommand(CommandData* data, Behaviour behaviour) : AbstractCommand(data), m_behaviour(std::move(behaviour)) {}
    ~FakeCommand() override
    {
        if (onDeleted)
            onDeleted(this);
    }

    using AbstractCommand::ClearResult;
    using AbstractCommand::CollectResults;
    using AbstractCommand::EnsureThreadResults;
    using AbstractCommand::GetConstValue;
    using AbstractCommand::GetContext;
    using AbstractCommand::GetNextCommandNumber;
    using AbstractCommand::GetVariableValue;
    using AbstractCommand::GlobalCmdValue;
    using AbstractCommand::GlobalWorkflowValue;
    using AbstractCommand::HasNextCommand;
    using AbstractCommand::HasPreviousCommand;
    using AbstractCommand::HasVariable;
    using AbstractCommand::IsLastCommand;
    using AbstractCommand::SetOutputConst;
    using AbstractCommand::SetOutputValue;
    using AbstractCommand::SetResultError;
    using AbstractCommand::SetResultOk;
    using AbstractCommand::TakeFreeWorker;
    using AbstractCommand::TransitionConst;
    using AbstractCommand::TransitionData;
    using AbstractCommand::TransitionVars;
    using AbstractCommand::UpdateFilterScreen;
    using AbstractCommand::UpdateProgressMessages;
    using AbstractCommand::UpdateProgressSpeed;
    using AbstractCommand::WaitForWorkers;

    /// Called when the workflow that owns the command deletes it.
    std::function<void(FakeCommand*)> onDeleted;
    int runs = 0;
    /// The number of offers in the result when each run began.
    std::vector<size_t> offersSeen;

protected:
    bool OnExecuting() override
    {
        ++runs;
        offersSeen.push_back(GetResult()->GetOutputData().GetCount());
        return m_behaviour ? m_behaviour(*this) : true;
    }

private:
    Behaviour m_behaviour;
};

/// A pooled worker that runs the function it is given.
class FakeWorker : public CommandThread
{
public:
    void Init(AbstractCommand* command, size_t index, std::function<void()> work)
    {
        m_work = std::move(work);
        SetWork(command, index);
    }

protected:
    void Execute() override
    {
        if (m_work)
            m_work();
    }

private:
    std::function<void()> m_work;
};

/// A command definition with repeat settings.
inline CommandData* MakeCommandData(CommandType type, int number, std::initializer_list<CommandType> compatible,
                                    bool repeated = false, int repeatNumbers = 0, int repeatPause = 0)
{
    auto* data = new CommandData(type, number, wxString::Format("command %d", number),
                                 new CommandSettings(true, repeated, false, repeatNumbers, repeatPause, 4, nullptr));
    for (CommandType other : compatible)
        data->GetCompatabilityTypes().Add(other);
    return data;
}

/// An offer with an id, as a command would hand it on.
inline CatalogItem* MakeOffer(size_t id)
{
    auto* offer = new CatalogItem();
    offer->SetId(id);
    return offer;
}

/// wx sets up its per-thread bookkeeping lazily: the first thread that asks creates a lock
/// inside the uninstrumented library, which the thread sanitizer cannot see, so it reports a
/// race within wx between the first two pool workers. A short thread that asks first, joined
/// before any worker starts, makes that order visible to it.
inline void PrepareWxThreadInfo()
{
    std::thread([] { wxLog::IsEnabled(); }).join();
}

/// The test sites with one search workflow, an engine context and fake creators for every
/// command type the test gives a behaviour. The creators are removed again at the end.
class EngineFixture
{
public:
    EngineFixture()
        : engineContext("/tmp/files", false, false, nullptr, &siteValues, &statistic),
          criteria(SiteBuilder::MakeCriteria(sites.page, 7, "request"))
    {
        PrepareWxThreadInfo();
    }
    ~EngineFixture()
    {
        for (const auto& entry : behaviours)
            WorkFlowFactory::RegisterCommand(static_cast<CommandType>(entry.first), nullptr);
        delete WorkFlowFactory::GetInstance();
    }
    EngineFixture(const EngineFixture&) = delete;
    EngineFixture& operator=(const EngineFixture&) = delete;

    /// Adds a command to the workflow definition; call Link after the last one.
    CommandData* AddCommand(CommandType type, int number, std::initializer_list<CommandType> compatible,
                            FakeCommand::Behaviour behaviour, bool repeated = false, int repeatNumbers = 0)
    {
        CommandData* data = MakeCommandData(type, number, compatible, repeated, repeatNumbers);
        sites.searchWorkflow->GetCommands().Add(data);
        SetBehaviour(type, std::move(behaviour));
        return data;
    }

    void SetBehaviour(CommandType type, FakeCommand::Behaviour behaviour)
    {
        {
            std::lock_guard<std::mutex> guard(lock);
            behaviours[type] = std::move(behaviour);
        }
        WorkFlowFactory::RegisterCommand(type,
                                         [this](CommandData* data) -> ICommand*
                                         {
                                             std::lock_guard<std::mutex> guard(lock);
                                             auto* command = new FakeCommand(data, behaviours.at(data->GetType()));
                                             command->onDeleted = [this](FakeCommand* gone) { Forget(gone); };
                                             created.push_back(command);
                                             return command;
                                         });
    }

    void Link() { sites.searchWorkflow->GetCommands().FillPrevAndNextCommandIDs(); }

    /// A prepared workflow for a copy of the request.
    std::unique_ptr<Workflow> NewWorkflow(CatalogItem* catalog = nullptr)
    {
        auto workflow = std::make_unique<Workflow>();
        workflow->Create(WorkflowInputData(&engineContext, sites.searchWorkflow, criteria->Clone(), catalog));
        return workflow;
    }

    /// Steps the workflow to its end; the number of calls that answered true.
    static int RunToEnd(Workflow& workflow)
    {
        int steps = 0;
        while (workflow.ExecuteCommands())
            ++steps;
        return steps;
    }

    /// The commands created for definitions of the type, in order.
    std::vector<FakeCommand*> Created(CommandType type)
    {
        std::lock_guard<std::mutex> guard(lock);
        std::vector<FakeCommand*> found;
        for (FakeCommand* command : created)
            if (command->GetCommandData()->GetType() == type)
                found.push_back(command);
        return found;
    }

    /// Drops a command its workflow deleted, so that no later case reads it.
    void Forget(FakeCommand* command)
    {
        std::lock_guard<std::mutex> guard(lock);
        created.erase(std::remove(created.begin(), created.end(), command), created.end());
    }

    TestSites sites;
    SharedData siteValues;
    Statistic statistic;
    AbstractContext engineContext;
    std::unique_ptr<SearchCriteria> criteria;
    std::map<int32_t, FakeCommand::Behaviour> behaviours;
    std::mutex lock;
    /// The live commands, in order; not owned: the workflows delete their commands.
    std::vector<FakeCommand*> created;
};

} // namespace Dravnel::Test
