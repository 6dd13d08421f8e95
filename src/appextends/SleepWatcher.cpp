#include "appextends/SleepWatcher.h"

#include "appextends/GLibError.h"
#include "appextends/ISystemSleepHost.h"

#include <gio/gio.h>
#include <memory>
#include <wx/log.h>

namespace Dravnel
{

namespace
{

const char* const LoginManager = "org.freedesktop.login1";
const char* const ManagerInterface = "org.freedesktop.login1.Manager";
const char* const ManagerPath = "/org/freedesktop/login1";
const char* const SleepSignal = "PrepareForSleep";

} // namespace

SleepWatcher::SleepWatcher(ISystemSleepHost& host) : m_host(host) {}

SleepWatcher::~SleepWatcher() { Stop(); }

bool SleepWatcher::Start(const wxString& busAddress)
{
    Stop();
    GError* error = nullptr;
    // A connection of our own rather than GLib's shared system bus connection, which ends
    // the process when the bus goes away.
    wxString address = busAddress;
    if (address.empty())
    {
        std::unique_ptr<gchar, decltype(&g_free)> system(
            g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SYSTEM, nullptr, &error), g_free);
        if (!system)
        {
            wxLogWarning("Sleep and wake are not watched: %s", TakeMessage(error));
            return false;
        }
        address = wxString::FromUTF8(system.get());
    }
    m_connection = g_dbus_connection_new_for_address_sync(
        address.utf8_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &error);
    if (!m_connection)
    {
        wxLogWarning("Sleep and wake are not watched: the bus \"%s\" does not answer: %s", address, TakeMessage(error));
        return false;
    }
    // The callback runs in this thread's main context; GLib drops signals still queued
    // there once the subscription is gone, so none reaches a destroyed watcher.
    m_subscription =
        g_dbus_connection_signal_subscribe(m_connection, LoginManager, ManagerInterface, SleepSignal, ManagerPath,
                                           nullptr, G_DBUS_SIGNAL_FLAGS_NONE, &OnSignal, this, nullptr);
    // One round trip: once the bus has answered, it has the subscription too (a
    // connection's messages are handled in order), so no signal sent after Start
    // returns is missed.
    GVariant* reply = g_dbus_connection_call_sync(m_connection, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                  "org.freedesktop.DBus", "GetId", nullptr, nullptr,
                                                  G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &error);
    if (!reply)
    {
        wxLogWarning("Sleep and wake are not watched: the bus \"%s\" does not answer: %s", address, TakeMessage(error));
        Stop();
        return false;
    }
    g_variant_unref(reply);
    return true;
}

void SleepWatcher::Stop()
{
    if (m_subscription != 0)
        g_dbus_connection_signal_unsubscribe(m_connection, m_subscription);
    m_subscription = 0;
    if (m_connection)
    {
        g_dbus_connection_close_sync(m_connection, nullptr, nullptr);
        g_object_unref(m_connection);
    }
    m_connection = nullptr;
}

void SleepWatcher::OnSignal(GDBusConnection*, const char*, const char*, const char*, const char*, GVariant* parameters,
                            void* self)
{
    if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(b)")))
    {
        std::unique_ptr<gchar, decltype(&g_free)> text(g_variant_print(parameters, TRUE), g_free);
        wxLogWarning("The login manager's sleep signal carries \"%s\" instead of one flag; ignored.",
                     wxString::FromUTF8(text.get()));
        return;
    }
    gboolean sleeping = FALSE;
    g_variant_get(parameters, "(b)", &sleeping);
    ISystemSleepHost& host = static_cast<SleepWatcher*>(self)->m_host;
    if (sleeping)
    {
        wxLogMessage("The computer goes to sleep.");
        host.SystemGoToSleep();
    }
    else
    {
        wxLogMessage("The computer woke up.");
        host.SystemWakeUp();
    }
}

} // namespace Dravnel
