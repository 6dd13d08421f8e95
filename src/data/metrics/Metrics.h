#pragma once

#include <atomic>
#include <cstddef>
#include <wx/datetime.h>
#include <wx/string.h>

/// The usage report for the maker: a description of the computer and four counters,
/// collected over a period of at least a day. One process-wide instance, deleted by the
/// application object at exit. Texts and the period start are changed on the main thread;
/// the counters are raised from worker threads as single atomic additions.
class Metrics
{
public:
    enum StatisticMetricType
    {
        OSName = 1,
        OSVersion = 2,
        CPU = 3,
        TotalRam = 4,
        ScreenResolution = 5,
        InstalledPath = 7,
        DiskSpace = 8,
        Locale = 9,
        TimeZone = 10,
        NumberOfSearchCriterias = 11,
        NumberOfUnparsedMessages = 19,
        NumberOfParsedMessages = 20,
        NumberOfAppCrash = 29
    };

    /// The ids that carry a metric, as bits 1 to 29: the report's elements.
    static constexpr unsigned long UsedMetricsMask = 0x20180FBF;
    static constexpr int LastMetricId = 29;

    Metrics();
    ~Metrics();
    Metrics(const Metrics&) = delete;
    Metrics& operator=(const Metrics&) = delete;

    /// Created on first use, by whichever thread asks first (under a lock).
    static Metrics* GetInstance();
    /// Installs `metrics` (owned by whoever deletes the instance) when none exists yet.
    static void SetInstance(Metrics* metrics);

    /// Refills the description from SystemInformation, starts a new period now and zeroes
    /// the counters; the enabled flag stays.
    void Clear();

    /// The text of a metric as written into the report; "No emun" for an id without one.
    wxString GetValue(int id) const;
    /// Stores a description text as given; a counter takes the decimal number `text` begins
    /// with (0 when none). Other ids are ignored.
    void SetValue(int id, const wxString& text);

    void SetNumberOfSearchCriterias(size_t count) { m_searchCriterias = count; }
    void IncNumberOfUnparsedMessages(size_t n) { m_unparsedMessages += n; }
    void IncNumberOfParsedMessages(size_t n) { m_parsedMessages += n; }
    void IncNumberOfAppCrash() { ++m_appCrashes; }

    /// Start of the current collection period (local time).
    const wxDateTime& GetTime() const { return m_time; }
    void SetTime(const wxDateTime& time) { m_time = time; }

    /// Whether the content service wants the report; off until its version check says so.
    bool IsEnabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }

private:
    /// The member that holds the text of a description id; null for other ids.
    static wxString Metrics::*TextField(int id);

    std::atomic<bool> m_enabled{false};
    wxDateTime m_time;
    wxString m_osName;
    wxString m_osVersion;
    wxString m_cpu;
    wxString m_ram;
    wxString m_screenResolution;
    wxString m_installedPath;
    wxString m_diskSpace;
    wxString m_locale;
    wxString m_timeZone;
    std::atomic<size_t> m_searchCriterias{0};
    std::atomic<size_t> m_unparsedMessages{0};
    std::atomic<size_t> m_parsedMessages{0};
    std::atomic<size_t> m_appCrashes{0};

    static Metrics* m_instance;
};
