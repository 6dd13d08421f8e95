#pragma once

#include <Poco/Timespan.h>
#include <chrono>

/// The overall deadline of one HTTP request: connecting, the TLS handshake, sending and the
/// whole answer must be done within the time-out, however the server paces its bytes. Also
/// the program-wide switch that cancels every running request when the program closes.
///
/// Poco bounds each socket operation only, which a server sending a byte now and then
/// never runs into. So a connected socket is handed to `Watch`: a process-wide watchdog
/// thread shuts its receiving side down when the deadline passes or on `CancelAll`, which
/// ends a read blocked anywhere inside Poco; the session then reports the failure through
/// `Left`. An object is used by the one thread that runs its request; the statics from
/// any thread.
class RequestDeadline
{
public:
    /// Time-out of a request unless its client sets another: 30 s until `SetDefaultTimeout`.
    static constexpr int DefaultTimeoutSeconds = 30;

    /// Starts with the default time-out, not running: `Left` throws until `Start`.
    RequestDeadline();
    /// Stops watching.
    ~RequestDeadline();
    RequestDeadline(const RequestDeadline&) = delete;
    RequestDeadline& operator=(const RequestDeadline&) = delete;

    void SetTimeout(const Poco::Timespan& timeout) { m_timeout = timeout; }
    const Poco::Timespan& GetTimeout() const { return m_timeout; }
    /// The deadline becomes now plus the time-out (also for the socket being watched).
    void Start();
    /// The time left before the deadline; throws `Poco::TimeoutException` when it has
    /// passed and `Poco::Net::NetException` when requests were cancelled.
    Poco::Timespan Left() const;
    /// True once a started deadline passed or requests were cancelled.
    bool IsOver() const;

    /// Watches the connected socket `fd` (a duplicate of it, so that a closed and reused
    /// number is never touched) until `Unwatch` or another `Watch`.
    void Watch(int fd);
    void Unwatch();

    /// Time-out for the requests started from now on (the settings' "RequestTimeout").
    static void SetDefaultTimeout(const Poco::Timespan& timeout);
    static Poco::Timespan GetDefaultTimeout();
    /// Makes every running request fail at once, and every new one: the program is
    /// closing.
    static void CancelAll();
    /// Lets requests run again after `CancelAll`.
    static void AllowAll();
    static bool IsCancelled();

private:
    Poco::Timespan m_timeout;
    std::chrono::steady_clock::time_point m_deadline;
    /// The watchdog's key for the watched socket; 0 when none.
    unsigned long m_watch = 0;
};
