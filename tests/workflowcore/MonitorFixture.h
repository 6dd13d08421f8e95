#pragma once

// Sites with search requests for the scheduler, a fake search command whose runs the test
// holds open, lets succeed or lets fail, and a fixed engine clock.

#include "../factory/EngineFixture.h"
#include "data/WebSites.h"
#include "workflowcore/Manager.h"
#include "workflowcore/data/EngineClock.h"

#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>

namespace Dravnel::Test
{

/// 12:00:30 on the engine clock.
constexpr int64_t NOON_30 = 12 * 3600 + 30;

/// Holds the fake command's runs until opened; each run then succeeds or fails.
class RunGate
{
public:
    bool Run(FakeCommand& command)
    {
        // Stands in for the initial command, which takes over a refresh's offer copy.
        command.GetContext()->TakeCatalog();
        std::unique_lock<std::mutex> lock(m_lock);
        ++m_entered;
        m_changed.notify_all();
        // Stop reaches the command through its flag, which has no wake-up of its own.
        while (!m_open && !command.IsStopped())
            m_changed.wait_for(lock, std::chrono::milliseconds(5));
        if (m_fail || command.IsStopped())
        {
            command.SetResultError("run failed");
            return false;
        }
        command.SetResultOk();
        return true;
    }
    void Open(bool fail = false)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_open = true;
        m_fail = fail;
        m_changed.notify_all();
    }
    void Close()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_open = false;
    }
    /// Waits until `count` runs have entered the command in all.
    bool WaitEntered(int count)
    {
        std::unique_lock<std::mutex> lock(m_lock);
        return m_changed.wait_for(lock, std::chrono::seconds(20), [&] { return m_entered >= count; });
    }
    int Entered()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_entered;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    int m_entered = 0;
    bool m_open = false;
    bool m_fail = false;
};

/// Waits until the condition holds, polling the engine's state; false after 20 s.
template <typename Condition> bool WaitFor(Condition condition)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

/// The engine fixture's classifieds site (with the global site) as the loaded sites, one
/// fake search command run through the gate, and the engine clock fixed at 12:00:30.
class MonitorFixture : public EngineFixture
{
public:
    MonitorFixture()
    {
        loaded.Add(sites.global.Site());
        loaded.Add(sites.site.Site());
        AddCommand(COMMAND_TYPE_DOWNLOAD_HTML, 1, {}, [this](FakeCommand& command) { return gate.Run(command); });
        Link();
        EngineClock::SetFixedTime(NOON_30);
    }
    ~MonitorFixture() { EngineClock::UseSystemTime(); }

    /// A request of the site's page with the search workflow, owned by the page.
    SearchCriteria* AddRequest(size_t id, double power = 1, int refreshIndex = 0)
    {
        SearchCriteria* request = SiteBuilder::MakeCriteria(sites.page, id, wxString::Format("request %zu", id));
        request->GetPriority()->SetPower(power);
        request->SetRefreshTimePeriod(refreshIndex);
        request->SetWorkflowData(sites.searchWorkflow);
        sites.page->GetCriterias().Add(request);
        return request;
    }

    /// A created scheduler with the given thread counts and small pools.
    std::unique_ptr<Manager> NewManager(int isolated, int shared)
    {
        ManagerSettings settings;
        settings.isolatedThreads = isolated;
        settings.groupsThreads = shared;
        settings.htmlPoolSize = settings.filePoolSize = settings.detailPoolSize = 1;
        auto manager = std::make_unique<Manager>(settings, &statistic);
        manager->Create(&loaded);
        return manager;
    }

    WebSites loaded;
    RunGate gate;
};

} // namespace Dravnel::Test
