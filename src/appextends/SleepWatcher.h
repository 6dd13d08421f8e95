#pragma once

#include <wx/string.h>

// GLib's own declarations, so that users of this header need not include GIO.
typedef struct _GDBusConnection GDBusConnection;
typedef struct _GVariant GVariant;

namespace Dravnel
{

class ISystemSleepHost;

/// Watches the login manager's "PrepareForSleep" signal on the system bus (or on the bus at
/// a given address) and tells the host: true is the computer going to sleep, false its
/// waking up. Signals from any other sender than the owner of "org.freedesktop.login1" are
/// not delivered. The signal is delivered through the GLib main context of the thread that
/// called Start (the main thread, whose loop the toolkit runs), so the host is called on it.
class SleepWatcher
{
public:
    /// `host` is not owned and must outlive the watcher.
    explicit SleepWatcher(ISystemSleepHost& host);
    ~SleepWatcher();
    SleepWatcher(const SleepWatcher&) = delete;
    SleepWatcher& operator=(const SleepWatcher&) = delete;

    /// Connects to the system bus, or to the bus at `busAddress` when it is given, and
    /// subscribes. False, with a warning quoting the reason, when no bus answers; the
    /// program then simply goes on without the notifications.
    bool Start(const wxString& busAddress = wxString());
    /// Unsubscribes and closes the connection; no host call follows.
    void Stop();
    bool IsWatching() const { return m_subscription != 0; }

private:
    static void OnSignal(GDBusConnection* connection, const char* sender, const char* path, const char* interface,
                         const char* signal, GVariant* parameters, void* self);

    ISystemSleepHost& m_host;
    GDBusConnection* m_connection = nullptr; // owned reference
    unsigned m_subscription = 0;
};

} // namespace Dravnel
