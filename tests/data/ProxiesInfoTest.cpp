/*
 * Checks how ProxiesInfo hands out proxies from its white list in turn, using a BannedProxy record
 * that carries the next index and the banned hosts. Proxies are first added to the list and then
 * to the white list, from which the choices are made. Because the position lives in the record,
 * callers sharing one record share one rotation. Two tests run this from several threads, and the
 * last ones cover the single instance and the record itself.
 */
#include "data/ProxiesInfo.h"

#include "data/BannedProxy.h"
#include "data/ProxyData.h"
#include "support/LogCapture.h"

#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

using namespace Dravnel::Core;
using Dravnel::Test::LogCapture;

namespace
{

/// A proxy list with the white list [A, B, C].
class ProxiesFixture : public testing::Test
{
protected:
    ProxiesFixture()
    {
        // D is added to the list but not to the white list, so it must not turn up among the
        // choices.
        for (const char* host : {"A", "B", "C", "D"})
            m_proxies.Add(new ProxyData(host, 3128, "", "", ""));
        for (size_t i = 0; i < 3; ++i)
            m_proxies.AddToWhiteList(m_proxies[i]);
    }

    /// The host chosen and the index reported, "-" for none.
    std::pair<wxString, int> Next()
    {
        // The start value of 99 is no valid index here, so a call that failed to write the index
        // would show.
        int index = 99;
        ProxyData* proxy = m_proxies.GetNextProxy(&m_banned, &index);
        return {proxy != nullptr ? proxy->GetHost() : wxString("-"), index};
    }

    ProxiesInfo m_proxies;
    BannedProxy m_banned;
};

using Choice = std::pair<wxString, int>;

} // namespace

TEST_F(ProxiesFixture, CyclesThroughTheWhiteList)
{
    EXPECT_EQ(Choice("A", 0), Next());
    EXPECT_EQ(Choice("B", 1), Next());
    EXPECT_EQ(Choice("C", 2), Next());
    EXPECT_EQ(Choice("A", 0), Next());
    // The record must not stay held once a choice has been made.
    EXPECT_FALSE(m_banned.IsBusy());
}

TEST_F(ProxiesFixture, SkipsBannedHostsAndWraps)
{
    m_banned.GetBannedHosts().Add("B");
    // The search starts at B, which is banned, and moves on to C at index 2. The next one wraps
    // round to A at index 0.
    m_banned.SetNextIndex(1);
    EXPECT_EQ(Choice("C", 2), Next());
    EXPECT_EQ(Choice("A", 0), Next());
    // Host comparison is exact.
    m_banned.GetBannedHosts().Add("c");
    // After A the turn comes to B, still banned, and then to C, which the lower-case "c" does not
    // ban.
    EXPECT_EQ(Choice("C", 2), Next());
}

TEST_F(ProxiesFixture, AllBannedGivesNoneAndOneLogLine)
{
    for (const char* host : {"C", "A", "B"})
        m_banned.GetBannedHosts().Add(host);
    LogCapture log;
    EXPECT_EQ(Choice("-", -1), Next());
    const std::vector<wxString> expected{"Proxy not found - all in ban"};
    EXPECT_EQ(expected, log.Texts(wxLOG_Message));
    // The record must be released on the failing path too.
    EXPECT_FALSE(m_banned.IsBusy());
}

TEST(ProxiesInfo, EmptyWhiteListGivesNone)
{
    ProxiesInfo proxies;
    BannedProxy banned;
    LogCapture log;
    int index = 5;
    EXPECT_EQ(nullptr, proxies.GetNextProxy(&banned, &index));
    EXPECT_EQ(-1, index);
    EXPECT_TRUE(log.Contains("Proxy not found - all in ban", wxLOG_Message));
}

TEST(ProxiesInfo, WorkersAppendWhileOthersChoose)
{
    // The proxy check appends from several threads while download threads choose.
    ProxiesInfo proxies;
    const int perThread = 200;
    // All 400 proxies are added before a thread starts, so the threads only read this list while
    // the white list grows.
    for (int i = 0; i < 2 * perThread; ++i)
        proxies.Add(new ProxyData(wxString::Format("h%d", i), 80, "", "", ""));
    BannedProxy banned;
    std::atomic<int> appendersDone{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 2; ++t)
        threads.emplace_back(
            [&proxies, &appendersDone, t]
            {
                // Thread 0 appends proxies 0 to 199 and thread 1 appends 200 to 399, so no proxy
                // is added twice.
                for (int i = 0; i < perThread; ++i)
                    proxies.AddToWhiteList(proxies[size_t(t * perThread + i)]);
                ++appendersDone;
            });
    // A plain int is enough: one thread changes it, and it is read only after the join.
    int chosen = 0;
    threads.emplace_back(
        [&]
        {
            // Choose while the list grows, however the threads are scheduled, and once
            // more after it is complete.
            for (int attempts = 0; attempts < 300 || appendersDone.load() < 2; ++attempts)
            {
                int index = -1;
                if (proxies.GetNextProxy(&banned, &index) != nullptr)
                    ++chosen;
            }
            // Both appenders have finished by now and no host is banned, so this call must find a
            // proxy. That makes the check for more than zero choices independent of timing.
            int index = -1;
            if (proxies.GetNextProxy(&banned, &index) != nullptr)
                ++chosen;
        });
    for (std::thread& thread : threads)
        thread.join();
    // An append lost between the two threads would leave fewer than 400 entries.
    EXPECT_EQ(size_t(2 * perThread), proxies.GetWhiteList()->GetCount());
    EXPECT_GT(chosen, 0);
}

TEST(ProxiesInfo, SharedRecordHandsEachProxyToOneThread)
{
    ProxiesInfo proxies;
    for (int i = 0; i < 4; ++i)
    {
        proxies.Add(new ProxyData(wxString::Format("h%d", i), 80, "", "", ""));
        proxies.AddToWhiteList(proxies[size_t(i)]);
    }
    BannedProxy banned;
    std::vector<int> counts(4, 0);
    std::vector<std::thread> threads;
    // Each thread writes only to its own inner vector, and the outer one is sized beforehand, so
    // the results need no lock. They are counted after the join.
    std::vector<std::vector<int>> picked(4);
    for (int t = 0; t < 4; ++t)
        threads.emplace_back(
            [&, t]
            {
                for (int i = 0; i < 10; ++i)
                {
                    int index = -1;
                    proxies.GetNextProxy(&banned, &index);
                    picked[size_t(t)].push_back(index);
                }
            });
    for (std::thread& thread : threads)
        thread.join();
    for (const std::vector<int>& list : picked)
        for (int index : list)
            ++counts[size_t(index)];
    // Forty choices from one record go round the four proxies exactly ten times.
    EXPECT_EQ(std::vector<int>(4, 10), counts);
}

TEST(ProxiesInfo, InstanceIsCreatedOnceAndForgottenWhenDeleted)
{
    ProxiesInfo* instance = ProxiesInfo::GetInstance();
    EXPECT_EQ(instance, ProxiesInfo::GetInstance());
    EXPECT_EQ(instance, instance->GetList());
    // Deleting the instance must also make GetInstance forget it; the next call then creates a
    // new, empty one. The unique_ptr deletes that one as well, so nothing is left for later tests.
    delete instance;
    std::unique_ptr<ProxiesInfo> fresh(ProxiesInfo::GetInstance());
    EXPECT_EQ(0u, fresh->GetCount());
}

TEST(BannedProxy, CloneAndClear)
{
    BannedProxy banned;
    banned.SetNextIndex(3);
    std::unique_ptr<Clonable> clone(banned.Clone());
    ASSERT_NE(nullptr, clone);
    // The clone starts from index 0 and does not take over the 3.
    EXPECT_EQ(0u, static_cast<BannedProxy*>(clone.get())->GetNextIndex());

    banned.GetBannedHosts().Add("x");
    banned.GetBannedHosts().Add("x");
    // With banned hosts in the record Clone gives nullptr instead of a copy.
    EXPECT_EQ(nullptr, banned.Clone());
    // Clear is called while the record is held: it resets the index and the hosts but must leave
    // the hold in place for Release to end.
    banned.Hold();
    banned.Clear();
    EXPECT_TRUE(banned.IsBusy());
    EXPECT_EQ(0u, banned.GetNextIndex());
    EXPECT_TRUE(banned.GetBannedHosts().IsEmpty());
    banned.Release();
}
