/*
 * Decides which search request runs next, hands it to a group of worker threads and records how
 * the run ended. UpdatePriorities turns enabled sites and their requests into weighted lines;
 * ProcessCriteria walks them, clones a due request and gives it to the isolated or the shared
 * group; TaskDone stores the outcome and wakes whoever drives the steps. m_stepLock keeps steps
 * and Stop apart, while m_lock guards lines, run records, failures and unfinished offers; where
 * both are held, the step lock is taken first. Create supplies the sites and the context, so
 * nothing can be scheduled before it.
 */
#include "workflowcore/Manager.h"

#include "contracts/WorkflowResultData.h"
#include "data/CatalogItem.h"
#include "data/Parameter.h"
#include "data/ParameterValue.h"
#include "data/SearchCriteria.h"
#include "data/SearchCriteriaParameter.h"
#include "data/WebPage.h"
#include "data/WebSite.h"
#include "data/WebSites.h"
#include "data/WorkflowData.h"
#include "factory/commands/AbstractCommand.h"
#include "factory/commands/ThreadPool.h"
#include "factory/workflows/SharedData.h"
#include "factory/workflows/WorkflowInputData.h"
#include "workflowcore/data/CoreContext.h"
#include "workflowcore/data/EngineClock.h"
#include "workflowcore/data/SearchCriteriaExecuteItem.h"
#include "workflowcore/threads/GroupWorkflowThreads.h"
#include "workflowcore/threads/WorkflowThreadInformation.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <queue>
#include <wx/log.h>

namespace Dravnel::Core
{

namespace
{

/// A failed run keeps its request from starting for this many seconds.
constexpr int64_t FAILURE_PAUSE_SECONDS = 15;

/// Stride selection: ceil(total power) slots (at least one), each going to the entry with
/// the smallest pass (ties to the earlier entry), whose pass then grows by its stride, so
/// an entry of power p takes about p slots. The answer holds entry positions.
std::vector<size_t> StrideSchedule(const std::vector<double>& powers)
{
    std::vector<size_t> slots;
    if (powers.empty())
        return slots;
    double total = 0;
    for (double power : powers)
        total += power;
    using Pass = std::pair<double, size_t>;
    // std::greater puts the smallest pass on top, and equal passes compare by position. Powers {2,
    // 1} give total 3 and strides 1.5 and 3: entry 0 is taken at pass 1.5, wins the tie at 3, then
    // entry 1 follows at 3, so the slots are 0, 0, 1.
    std::priority_queue<Pass, std::vector<Pass>, std::greater<Pass>> passes;
    for (size_t k = 0; k < powers.size(); ++k)
        passes.emplace(total / powers[k], k);
    // Rounded up, so a total of 2.5 gives 3 slots.
    const size_t count = std::max<size_t>(1, static_cast<size_t>(std::ceil(total)));
    slots.reserve(count);
    for (size_t n = 0; n < count; ++n)
    {
        const auto [pass, best] = passes.top();
        passes.pop();
        slots.push_back(best);
        passes.emplace(pass + total / powers[best], best);
    }
    return slots;
}

// A missing priority counts as power 0, which keeps a site without one out of the schedule.
double PowerOf(const Priority* priority) { return priority ? priority->GetPower() : 0.0; }

// Type and action must both be search. A null workflow gives false, so its request ends up among
// the unschedulable ones that UpdatePriorities logs.
bool IsSearchWorkflow(const WorkflowData* workflow)
{
    return workflow && workflow->GetType() == WorkflowData::WORKFLOW_TYPE_SEARCH &&
           workflow->GetActionType() == WorkflowData::WORKFLOW_ACTION_SEARCH;
}

/// The page's workflow that refreshes one offer; a site definition may also give it once
/// for all its pages, among the site's own workflows.
WorkflowData* FindRefreshWorkflow(WebPage* page)
{
    const auto refresh = [](WorkflowData* workflow)
    {
        return workflow && workflow->GetType() == WorkflowData::WORKFLOW_TYPE_REFRESH_ITEM &&
               workflow->GetActionType() == WorkflowData::WORKFLOW_ACTION_REFRESH_ITEM;
    };
    // The page's own workflow wins; the site's list is searched when the page has none.
    for (WorkflowData* workflow : page->GetWorkflows())
        if (refresh(workflow))
            return workflow;
    if (WebSite* site = page->GetWebSite())
        for (WorkflowData* workflow : site->GetWorkflows())
            if (refresh(workflow))
                return workflow;
    return nullptr;
}

// The pools come from static functions of AbstractCommand rather than from a manager, so the sizes
// apply to whatever else uses those pools.
void SetPoolSizes(const ManagerSettings& settings)
{
    AbstractCommand::GetHtmlPool()->SetPoolSize(settings.htmlPoolSize);
    AbstractCommand::GetFilePool()->SetPoolSize(settings.filePoolSize);
    AbstractCommand::GetDetailPool()->SetPoolSize(settings.detailPoolSize);
}

} // namespace

Manager::Manager(const ManagerSettings& settings, Statistic* statistic)
    : m_settings(settings), m_sharedData(std::make_unique<SharedData>()),
      m_sharedGroup(std::make_unique<GroupWorkflowThreads>(settings.groupsThreads)),
      m_isolatedGroup(std::make_unique<GroupWorkflowThreads>(settings.isolatedThreads)), m_statistic(statistic)
{
    m_sharedGroup->SetParentInfo(this, &Manager::TaskDone);
    m_isolatedGroup->SetParentInfo(this, &Manager::TaskDone);
    // A freed thread is the moment when a refused request or a waiting offer can be taken, so it
    // triggers the wake hook.
    m_sharedGroup->SetFreeListener([this] { Wake(); });
    m_isolatedGroup->SetFreeListener([this] { Wake(); });
    SetPoolSizes(m_settings);
}

Manager::~Manager()
{
    // The groups go first: their threads still report to TaskDone while they end.
    m_isolatedGroup.reset();
    m_sharedGroup.reset();
}

bool Manager::Create(WebSites* sites)
{
    // The context is made once; a second call changes nothing and returns false.
    if (m_context)
        return false;
    m_context =
        std::make_unique<CoreContext>(m_settings.filesPath, m_settings.usedShortWorkFlows.load(),
                                      m_settings.disableDownloadImages.load(), sites, m_sharedData.get(), m_statistic);
    m_context->SetLessPrice(m_settings.lessPrice.load());
    m_context->SetMorePrice(m_settings.morePrice.load());
    m_context->SetPriceFilter(m_settings.priceFilter.load());
    m_sites = sites;
    return true;
}

// Thread and pool sizes take effect at once through ApplyCounts, while hideLocalSites is read
// again at the next UpdatePriorities.
void Manager::SetSettings(const ManagerSettings& settings)
{
    m_settings = settings;
    ApplyCounts();
}

void Manager::ApplyCounts()
{
    m_isolatedGroup->SetThreadCount(m_settings.isolatedThreads);
    m_sharedGroup->SetThreadCount(m_settings.groupsThreads);
    SetPoolSizes(m_settings);
}

bool Manager::Start()
{
    // Only a stopped manager starts, and of two simultaneous calls one wins. A paused manager goes
    // on through Resume instead.
    int expected = STATE_STOPPED;
    if (!m_state.compare_exchange_strong(expected, STATE_RUNNING))
        return false;
    Wake();
    return true;
}

bool Manager::Pause()
{
    if (m_state.load() != STATE_RUNNING)
        return false;
    // Each result is kept in its own variable so that both groups are always asked; a single &&
    // expression would skip the second after a refusal. The state becomes paused whatever they
    // answer.
    const bool isolated = m_isolatedGroup->Pause();
    const bool shared = m_sharedGroup->Pause();
    m_state.store(STATE_PAUSED);
    return isolated && shared;
}

bool Manager::Resume()
{
    if (m_state.load() != STATE_PAUSED)
        return false;
    const bool isolated = m_isolatedGroup->Resume();
    const bool shared = m_sharedGroup->Resume();
    // Set before Wake, because ProcessCriteria turns a step away in any state but running.
    m_state.store(STATE_RUNNING);
    Wake();
    return isolated && shared;
}

bool Manager::Stop()
{
    {
        // A step under way ends first: whatever it hands over is counted and then stopped
        // below, and no later step hands anything over.
        std::lock_guard<std::mutex> step(m_stepLock);
        if (m_state.load() == STATE_STOPPED)
            return false;
        m_state.store(STATE_STOPPED);
    }
    const bool isolated = m_isolatedGroup->Stop();
    const bool shared = m_sharedGroup->Stop();
    // Taken only after both groups were told to stop, so a thread that ends meanwhile can still
    // enter TaskDone, which needs this lock.
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // Closes every record as unsuccessful. Unlike TaskDone, this adds no failure entry, so it
    // starts no failure pause.
    for (SearchCriteriaExecuteItem* item : m_runStates)
        item->SetFinished(false);
    return isolated && shared;
}

bool Manager::Delete(const SearchCriteria* criteria)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // The record is marked rather than removed, since slots keep raw pointers to it. The answer is
    // true even for a null or unknown request.
    if (SearchCriteriaExecuteItem* item = criteria ? m_runStates.Find(criteria->GetId()) : nullptr)
        item->MarkAsDeleted();
    return true;
}

void Manager::GetCriteriasLineRun(WebSite* site, Line& line, std::vector<const SearchCriteria*>& unschedulable) const
{
    const bool hideLocal = m_settings.hideLocalSites.load();
    std::vector<SearchCriteria*> added;
    std::vector<double> powers;
    // Fills both vectors in step, so that a position returned by StrideSchedule for the powers
    // names the matching request.
    const auto add = [&](SearchCriteria* criteria)
    {
        if (!IsSearchWorkflow(criteria->GetWorkflowData()))
        {
            unschedulable.push_back(criteria);
            return;
        }
        added.push_back(criteria);
        powers.push_back(PowerOf(criteria->GetPriority()));
    };
    for (WebPage* page : site->GetWebPages())
        for (SearchCriteria* criteria : page->GetCriterias())
        {
            // Checked before the children are looked at, so a disabled or powerless global request
            // keeps its children out too.
            if (!criteria->IsEnabled() || PowerOf(criteria->GetPriority()) <= 0)
                continue;
            if (criteria->GetType() == SearchCriteria::SEARCH_CRITERIA_GLOBAL)
            {
                // A global request gets no slot itself; its children run in its place. The
                // hideLocalSites setting affects only the requests that are not global.
                for (SearchCriteria* child : criteria->GetChildren())
                    add(child);
            }
            else if (!hideLocal)
                add(criteria);
        }
    // A request may fill several slots of the line. The record pointer starts null and is looked
    // up when the slot is first visited.
    for (size_t slot : StrideSchedule(powers))
        line.push_back({added[slot], added[slot]->GetId(), nullptr});
}

void Manager::UpdatePriorities()
{
    // The new schedule is built in local variables without m_lock and swapped in at the end, so a
    // step sees either the old schedule or the new one, never a mixture.
    std::vector<Line> lines;
    std::vector<double> powers;
    std::vector<const SearchCriteria*> unschedulable;
    size_t totalSlots = 0;
    if (m_sites)
        for (WebSite* site : *m_sites)
        {
            const double power = PowerOf(site->GetPriority());
            if (!site->IsEnabled() || power <= 0)
                continue;
            Line line;
            GetCriteriasLineRun(site, line, unschedulable);
            // An empty line must not enter the schedule: NextSlot takes an element of the chosen
            // line without checking its size.
            if (line.empty())
                continue;
            totalSlots += line.size();
            lines.push_back(std::move(line));
            // Added together with the line, so that the positions in the site schedule are also
            // positions in m_lines.
            powers.push_back(power);
        }
    for (const SearchCriteria* criteria : unschedulable)
        wxLogWarning("Criteria id:%zu \"%s\" has no search workflow and is not scheduled.", criteria->GetId(),
                     criteria->GetName());
    std::vector<size_t> schedule = StrideSchedule(powers);

    {
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        m_lines.swap(lines);
        m_siteSchedule.swap(schedule);
        // One position per line, all back at the start; old positions could lie beyond the end of
        // the new lines.
        m_linePositions.assign(m_lines.size(), 0);
        m_schedulePosition = 0;
        m_totalSlots = totalSlots;
        // The schedule is rebuilt after a request was edited: a changed period counts from
        // the end of the request's last run, not from the period it had then.
        for (Line& line : m_lines)
            for (Slot& slot : line)
                if (SearchCriteriaExecuteItem* record = m_runStates.Find(slot.id))
                    record->Reschedule(SearchCriteriaExecuteItem::GetWaitAfterRun(slot.criteria));
    }
    Wake();
}

// The pointer leads into m_lines, so it must not be kept across a call of UpdatePriorities, which
// replaces them.
Manager::Slot* Manager::GetNextCriteria()
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return NextSlot();
}

// The caller holds m_lock. The site schedule picks a line, and each line goes on where it last
// stopped: schedule {0, 0, 1} with lines {a, b, c} and {x} gives a, b, x, c, a, x. Both positions
// wrap to 0 at their end.
Manager::Slot* Manager::NextSlot()
{
    if (m_lines.empty())
        return nullptr;
    const size_t line = m_siteSchedule[m_schedulePosition];
    if (++m_schedulePosition >= m_siteSchedule.size())
        m_schedulePosition = 0;
    size_t& position = m_linePositions[line];
    Slot* slot = &m_lines[line][position];
    if (++position >= m_lines[line].size())
        position = 0;
    return slot;
}

SearchCriteria* Manager::GetNextCriteriaAcordingExecuteList()
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    const int64_t now = EngineClock::Now();
    // Looks at m_totalSlots slots at most, so the search ends with null when nothing is due. The
    // positions stay where it stopped, and the next search continues from there.
    for (size_t looked = 0; looked < m_totalSlots; ++looked)
    {
        // The lock is held for the whole search, so the slots are walked without taking it
        // again for each one.
        Slot* slot = NextSlot();
        if (!slot)
            return nullptr;
        SearchCriteria* candidate = slot->criteria;
        const size_t id = slot->id;
        if (m_failures.GetCount() > 0)
        {
            const int failure = m_failures.GetIndexByCriteriaId(id);
            if (failure >= 0)
            {
                // A request that failed at second 100 is passed over up to second 114. At 115 the
                // entry is dropped, and the run record alone decides.
                if (now - m_failures[static_cast<size_t>(failure)].failedAt < FAILURE_PAUSE_SECONDS)
                    continue;
                m_failures.RemoveAt(static_cast<size_t>(failure));
            }
        }
        // Kept in the slot, which saves the lookup on later visits.
        if (!slot->record)
            slot->record = m_runStates.Find(id);
        if (!slot->record)
        {
            // m_ownedRunStates owns the record; m_runStates and the slots only point to it. A
            // request without a record has not been chosen before, so it is due at once.
            m_ownedRunStates.push_back(std::make_unique<SearchCriteriaExecuteItem>(candidate));
            slot->record = m_ownedRunStates.back().get();
            m_runStates.Add(slot->record);
            return candidate;
        }
        if (slot->record->IsAllowUse(now))
            return candidate;
    }
    return nullptr;
}

// One step: at most one unfinished offer, then at most one request. False means that the manager
// is not running or that no request could be tried; the offer does not affect the answer.
bool Manager::ProcessCriteria()
{
    std::lock_guard<std::mutex> step(m_stepLock);
    if (m_state.load() != STATE_RUNNING)
        return false;
    ++m_steps;
    ResumeNextOffer();
    // A request that found no free place in an earlier step goes before any newly due one.
    std::unique_ptr<SearchCriteria> copy = std::move(m_pending);
    m_hasPending.store(false);
    if (!copy)
    {
        copy = CloneNextDueCriteria();
        if (!copy)
            return false;
    }
    WorkflowData* workflow = copy->GetWorkflowData();
    if (!workflow)
        return false;
    // Requests with a search workflow go to the isolated group, all others to the shared one.
    const bool isolated = workflow->GetType() == WorkflowData::WORKFLOW_TYPE_SEARCH;
    GroupWorkflowThreads& group = isolated ? *m_isolatedGroup : *m_sharedGroup;
    // Read before the hand-over, because the copy may already be gone once the group has accepted
    // it.
    const size_t id = copy->GetId();
    if (group.AddTask(WorkflowInputData(m_context.get(), workflow, copy.get(), nullptr)))
    {
        // Ownership passes to the task only on acceptance; after a refusal the copy is still held
        // here.
        copy.release();
        ++m_startedRuns;
        if (isolated)
            wxLogMessage("Criteria id:%zu started.", id);
    }
    else
    {
        // The run did not begin, so its record is closed while the copy waits in m_pending. No
        // failure entry is made, so the failure pause does not apply.
        FinishRecord(id, false);
        m_pending = std::move(copy);
        m_hasPending.store(true);
    }
    return true;
}

int64_t Manager::GetNextDueTime() const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    const int64_t now = EngineClock::Now();
    // Remains the answer when there are no slots or all their requests are deleted.
    int64_t next = NEVER_DUE;
    // The same rules as the search for the next due request, each turned into the second
    // from which it lets the request start.
    for (const Line& line : m_lines)
        for (const Slot& slot : line)
        {
            // Falls back to a lookup without storing it in the slot, as this method is const.
            const SearchCriteriaExecuteItem* record = slot.record ? slot.record : m_runStates.Find(slot.id);
            int64_t due = now;
            if (record)
            {
                if (record->IsDeleted())
                    continue;
                // The stored limit is the last second that still blocks, so 500 gives 501. A
                // running request counts too, from the end of its stuck deadline.
                due = record->IsRunning() ? record->GetStuckDeadline() + 1 : record->GetNextAllowed() + 1;
            }
            const int failure = m_failures.GetCount() > 0 ? m_failures.GetIndexByCriteriaId(slot.id) : -1;
            // The later of the two limits holds: a request due at 105 that failed at 100 becomes
            // due at 115.
            if (failure >= 0)
                due = std::max(due, m_failures[static_cast<size_t>(failure)].failedAt + FAILURE_PAUSE_SECONDS);
            next = std::min(next, due);
        }
    return next;
}

void Manager::SetWakeHook(std::function<void()> hook)
{
    std::lock_guard<std::mutex> guard(m_wakeHookLock);
    m_wakeHook = std::move(hook);
}

void Manager::Wake() const
{
    // Held while the hook runs, and this mutex is not recursive: the hook must not call
    // SetWakeHook or anything that ends in Wake, such as Start or UpdatePriorities.
    std::lock_guard<std::mutex> guard(m_wakeHookLock);
    if (m_wakeHook)
        m_wakeHook();
}

std::unique_ptr<SearchCriteria> Manager::CloneNextDueCriteria()
{
    // Spans the choice and the cloning, so UpdatePriorities cannot replace the lines in between.
    // The search locks again inside, which the recursive mutex allows.
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    SearchCriteria* next = GetNextCriteriaAcordingExecuteList();
    if (!next)
        return nullptr;
    if (m_chosenHook)
        m_chosenHook();
    return std::unique_ptr<SearchCriteria>(next->Clone());
}

void Manager::FinishRecord(size_t criteriaId, bool success)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (SearchCriteriaExecuteItem* item = m_runStates.Find(criteriaId))
        item->SetFinished(success);
}

void Manager::TaskDone(const WorkflowResultData* result)
{
    // A result without a request updates no record but still counts as a finished run.
    const SearchCriteria* criteria = result ? result->GetSearchCriteria() : nullptr;
    if (criteria)
    {
        const size_t id = criteria->GetId();
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        if (SearchCriteriaExecuteItem* item = m_runStates.Find(id))
        {
            const bool success = result->GetResult() == ResultData::RESULT_OK;
            item->SetFinished(success);
            // The entry starts the pause that the search for the next due request and
            // GetNextDueTime both respect.
            if (!success)
                m_failures.Add({id, EngineClock::Now()});
        }
    }
    // Counted once the outcome is recorded, so that whoever sees the count sees the record.
    ++m_finishedRuns;
    Wake();
}

// Builds a one-off request for refreshing a single offer. The caller owns the result, which is
// null when the offer's site, page or refresh workflow cannot be found.
SearchCriteria* Manager::CreateCriteria(const CatalogItem* item) const
{
    WebSite* site = m_sites ? m_sites->FindSiteByPageId(item->GetPageID()) : nullptr;
    WebPage* page = site ? site->FindPageByPageId(item->GetPageID()) : nullptr;
    WorkflowData* workflow = page ? FindRefreshWorkflow(page) : nullptr;
    if (!workflow)
        return nullptr;
    auto* criteria = new SearchCriteria(0, "Runtime", SearchCriteria::SEARCH_CRITERIA_RUNTIME, page, 0);
    criteria->SetWorkflowData(workflow);
    criteria->SetMaxMessagesCount(0);
    const ArrayValueOfParamItems& entries = page->GetParameterIndexes();
    for (size_t i = 0; i < entries.GetCount(); ++i)
    {
        const Parameter* parameter = site->GetParameters()[entries[i]->GetParameterIndex()];
        size_t index = 0;
        // The default among the values this page allows is preferred; any other allowed value is
        // looked for only when there is none.
        const ParameterValue* value = parameter->FindDefaultValue(entries[i]->GetValuesIndexes(), index);
        if (!value)
            value = parameter->FindAnyValue(entries[i]->GetValuesIndexes(), index);
        criteria->GetParameters().Add(new SearchCriteriaParameter(parameter, value, value, i, true));
    }
    return criteria;
}

bool Manager::ProcessCatalog(const CatalogItem* item)
{
    if (!item)
        return false;
    std::unique_ptr<SearchCriteria> criteria(CreateCriteria(item));
    if (!criteria)
        return false;
    // The task gets its own copy, so the caller keeps its item. If the group refuses, both copies
    // are freed on return.
    std::unique_ptr<CatalogItem> offer(item->Clone());
    if (!m_sharedGroup->AddTask(
            WorkflowInputData(m_context.get(), criteria->GetWorkflowData(), criteria.get(), offer.get())))
        return false;
    criteria.release();
    offer.release();
    ++m_startedRuns;
    return true;
}

void Manager::ResumeOffers(std::vector<std::unique_ptr<CatalogItem>> offers)
{
    {
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        for (std::unique_ptr<CatalogItem>& offer : offers)
            if (offer)
                m_unfinished.push_back(std::move(offer));
    }
    // Called after the lock is released, so the hook does not run under m_lock here.
    Wake();
}

size_t Manager::GetUnfinishedCount() const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return m_unfinished.size();
}

void Manager::ResumeNextOffer()
{
    std::unique_ptr<CatalogItem> offer;
    {
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        if (m_unfinished.empty())
            return;
    }
    // One thread of the shared group stays free for the user's own refresh.
    const WorkflowThreadInformation& threads = m_sharedGroup->GetInformation();
    // With three threads, two must be free before an offer is taken. A group of one thread needs
    // just that one, or offers would never get a turn.
    if (threads.GetFreeCount() < (threads.GetCount() > 1 ? 2u : 1u))
        return;
    {
        // The queue cannot have emptied since the first check: offers are taken out only here, and
        // ProcessCriteria calls this under m_stepLock.
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        offer = std::move(m_unfinished.front());
        m_unfinished.pop_front();
    }
    wxLogMessage("The unfinished offer %zu is completed.", offer->GetId());
    if (!ProcessCatalog(offer.get()))
    {
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        m_unfinished.push_front(std::move(offer));
    }
}

std::vector<size_t> Manager::GetSchedule() const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return m_siteSchedule;
}

// Returns copies of the lines, with a request repeated for each of its slots. The requests
// themselves are not copied.
std::vector<std::vector<SearchCriteria*>> Manager::GetLines() const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    std::vector<std::vector<SearchCriteria*>> lines;
    for (const Line& line : m_lines)
    {
        lines.emplace_back();
        for (const Slot& slot : line)
            lines.back().push_back(slot.criteria);
    }
    return lines;
}

int Manager::GetRunningState(size_t criteriaId) const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    const SearchCriteriaExecuteItem* item = m_runStates.Find(criteriaId);
    // 1 while running, 0 when idle, -1 when the request has no run record.
    return item ? (item->IsRunning() ? 1 : 0) : -1;
}

bool Manager::IsDeleted(size_t criteriaId) const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    const SearchCriteriaExecuteItem* item = m_runStates.Find(criteriaId);
    return item && item->IsDeleted();
}

wxDateTime Manager::GetLastSearch(size_t criteriaId) const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    const SearchCriteriaExecuteItem* item = m_runStates.Find(criteriaId);
    // Without a record the answer is a default wxDateTime, which is not valid; callers should test
    // it before use.
    return item ? item->GetLastSearch() : wxDateTime();
}

} // namespace Dravnel::Core
