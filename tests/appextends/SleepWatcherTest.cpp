#include "appextends/SleepWatcher.h"

#include "ExternalPeer.h"
#include "appextends/ISystemSleepHost.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gio/gio.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
#include <wx/thread.h>

namespace
{

using Dravnel::ISystemSleepHost;
using Dravnel::SleepWatcher;
using Dravnel::Test::ExternalPeer;
using Dravnel::Test::LogCapture;
using Dravnel::Test::TempDir;
using Dravnel::Test::WriteBytes;

/// A message bus of the test's own, on a socket in a temporary folder; anyone may own any
/// name on it.
class PrivateBus
{
public:
    PrivateBus()
    {
        const wxString config = m_dir.File("bus.conf");
        WriteBytes(config, "<busconfig>\n"
                           "  <type>session</type>\n"
                           "  <listen>unix:tmpdir=" +
                               std::string(m_dir.Path().utf8_str()) +
                               "</listen>\n"
                               "  <auth>EXTERNAL</auth>\n"
                               "  <policy context=\"default\">\n"
                               "    <allow send_destination=\"*\"/>\n"
                               "    <allow eavesdrop=\"true\"/>\n"
                               "    <allow own=\"*\"/>\n"
                               "  </policy>\n"
                               "</busconfig>\n");
        m_daemon = std::make_unique<ExternalPeer>(
            DRAVNEL_DBUS_DAEMON, std::vector<std::string>{"--config-file=" + std::string(config.utf8_str()), "--nofork",
                                                          "--print-address=1"});
        m_daemon->ReadLine(m_address);
    }

    wxString Address() const { return wxString::FromUTF8(m_address); }

private:
    TempDir m_dir;
    std::unique_ptr<ExternalPeer> m_daemon;
    std::string m_address;
};

/// A connection to the bus that plays the login manager, or an impostor of it.
class BusPeer
{
public:
    explicit BusPeer(const wxString& address)
    {
        m_connection = g_dbus_connection_new_for_address_sync(
            address.utf8_str(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, nullptr);
    }
    ~BusPeer()
    {
        if (m_connection)
            g_object_unref(m_connection);
    }
    BusPeer(const BusPeer&) = delete;
    BusPeer& operator=(const BusPeer&) = delete;

    bool IsConnected() const { return m_connection != nullptr; }
    /// Takes the login manager's name; true when this connection is its owner now.
    bool OwnLoginManagerName() { return Bus("RequestName", g_variant_new("(su)", "org.freedesktop.login1", 4u)) == 1; }
    /// Sends the signal and waits until the bus has handled it.
    void PrepareForSleep(bool sleeping)
    {
        g_dbus_connection_emit_signal(m_connection, nullptr, "/org/freedesktop/login1",
                                      "org.freedesktop.login1.Manager", "PrepareForSleep",
                                      g_variant_new("(b)", sleeping), nullptr);
        Bus("GetId", nullptr);
    }

private:
    /// Calls the bus itself; the first unsigned number of the answer, or 0.
    unsigned Bus(const char* method, GVariant* parameters)
    {
        GVariant* reply = g_dbus_connection_call_sync(m_connection, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                      "org.freedesktop.DBus", method, parameters, nullptr,
                                                      G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
        if (!reply)
            return 0;
        unsigned result = 0;
        if (g_variant_is_of_type(reply, G_VARIANT_TYPE("(u)")))
            g_variant_get(reply, "(u)", &result);
        g_variant_unref(reply);
        return result;
    }

    GDBusConnection* m_connection = nullptr;
};

class RecordingHost : public ISystemSleepHost
{
public:
    void SystemGoToSleep() override { Record("sleep"); }
    void SystemWakeUp() override { Record("wake"); }

    std::vector<std::string> events;
    bool allOnMainThread = true;

private:
    void Record(const char* event)
    {
        events.push_back(event);
        allOnMainThread = allOnMainThread && wxIsMainThread();
    }
};

/// Runs this thread's GLib main context, where the watcher's signals arrive, until the
/// host has heard `count` events or five seconds have passed.
bool WaitForEvents(const RecordingHost& host, size_t count)
{
    bool timedOut = false;
    const guint timer = g_timeout_add(
        5000,
        [](gpointer flag) -> gboolean
        {
            *static_cast<bool*>(flag) = true;
            return G_SOURCE_REMOVE;
        },
        &timedOut);
    while (host.events.size() < count && !timedOut)
        g_main_context_iteration(nullptr, TRUE);
    if (!timedOut)
        g_source_remove(timer);
    return host.events.size() >= count;
}

} // namespace

namespace
{

/// A watcher on a private bus where the login manager has taken its name.
class SleepWatcherTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_watcher.Start(m_bus.Address()));
        ASSERT_TRUE(m_loginManager.OwnLoginManagerName());
    }

    const PrivateBus m_bus;
    RecordingHost m_host;
    SleepWatcher m_watcher{m_host};
    BusPeer m_loginManager{m_bus.Address()};
};

} // namespace

TEST_F(SleepWatcherTest, LoginManagerSignalsReachTheHostOnTheMainThread)
{
    m_loginManager.PrepareForSleep(true);
    m_loginManager.PrepareForSleep(false);

    ASSERT_TRUE(WaitForEvents(m_host, 2));
    EXPECT_EQ((std::vector<std::string>{"sleep", "wake"}), m_host.events);
    EXPECT_TRUE(m_host.allOnMainThread);
}

TEST_F(SleepWatcherTest, SignalFromAnyoneButTheLoginManagerIsIgnored)
{
    BusPeer impostor(m_bus.Address());
    ASSERT_TRUE(impostor.IsConnected());

    // The bus has handled the impostor's signal before the login manager sends its own, so
    // had it been delivered, it would have come first.
    impostor.PrepareForSleep(true);
    m_loginManager.PrepareForSleep(false);

    ASSERT_TRUE(WaitForEvents(m_host, 1));
    EXPECT_EQ((std::vector<std::string>{"wake"}), m_host.events);
}

TEST(SleepWatcherStartTest, NoBusLeavesTheProgramWithoutNotifications)
{
    TempDir dir;
    RecordingHost host;
    SleepWatcher watcher(host);
    LogCapture log;

    EXPECT_FALSE(watcher.Start("unix:path=" + dir.File("no-bus")));

    EXPECT_FALSE(watcher.IsWatching());
    EXPECT_EQ(1u, log.Texts(wxLOG_Warning).size());
    EXPECT_TRUE(log.Contains("no-bus", wxLOG_Warning));
}
