/*
 * Holds the values of the usage report behind numeric ids. `GetValue` and `SetValue` handle the
 * four counters in their own switch cases and leave the description texts to `TextField`, which
 * maps an id to the member that stores it. `Clear` fills those texts from SystemInformation and
 * starts a new period. One lock guards the instance pointer in lookup, installation and
 * destruction; it does not cover the values, of which the counters are atomic.
 */
#include "data/metrics/Metrics.h"

#include "data/metrics/SystemInformation.h"

#include <cctype>
#include <mutex>

Metrics* Metrics::m_instance = nullptr;

namespace
{

/// Guards `m_instance`: the engine's workers count into the instance and may be the first
/// to ask for it.
std::mutex& InstanceLock()
{
    // Built on the first call, so the lock is ready even if another file's static initialisation
    // asks for the instance.
    static std::mutex lock;
    return lock;
}

/// The decimal number a text begins with; 0 when it begins with none.
size_t LeadingNumber(const wxString& text)
{
    size_t value = 0;
    for (const wxUniChar c : text)
    {
        // The ASCII test comes first because the cast keeps only the low byte: U+0131 would become
        // 0x31 and pass as the digit 1.
        if (!c.IsAscii() || !std::isdigit(static_cast<unsigned char>(c.GetValue())))
            break;
        // "12abc" goes 1, then 12, and stops at "a"; "-5" stops at once and gives 0.
        value = value * 10 + static_cast<size_t>(c.GetValue() - '0');
    }
    return value;
}

} // namespace

Metrics::Metrics() : m_time(wxDateTime::Now()) {}

Metrics::~Metrics()
{
    const std::lock_guard<std::mutex> guard(InstanceLock());
    // Only the installed object clears the pointer, so destroying a separate Metrics leaves the
    // shared one in place.
    if (m_instance == this)
        m_instance = nullptr;
}

Metrics* Metrics::GetInstance()
{
    const std::lock_guard<std::mutex> guard(InstanceLock());
    if (!m_instance)
        m_instance = new Metrics();
    return m_instance;
}

void Metrics::SetInstance(Metrics* metrics)
{
    const std::lock_guard<std::mutex> guard(InstanceLock());
    // An existing instance stays, and `metrics` then remains with the caller.
    if (!m_instance)
        m_instance = metrics;
}

void Metrics::Clear()
{
    SystemInformation* system = SystemInformation::GetInstance();
    m_osName = system->GetOSName();
    m_osVersion = system->GetOSVersion();
    m_cpu = system->GetCPU();
    m_ram = system->GetToatalRam();
    m_screenResolution = system->GetScreenResolution();
    m_installedPath = system->GetInstalledPath();
    m_diskSpace = system->GetDisckSpace();
    m_locale = system->GetLocale();
    m_timeZone = system->GetTimeZone();
    m_time = wxDateTime::Now();
    m_searchCriterias = 0;
    m_unparsedMessages = 0;
    m_parsedMessages = 0;
    m_appCrashes = 0;
}

// A pointer to member lets one lookup serve both reading and writing. Counter ids give null too,
// so callers must deal with them first.
wxString Metrics::*Metrics::TextField(int id)
{
    switch (id)
    {
    case OSName:
        return &Metrics::m_osName;
    case OSVersion:
        return &Metrics::m_osVersion;
    case CPU:
        return &Metrics::m_cpu;
    case TotalRam:
        return &Metrics::m_ram;
    case ScreenResolution:
        return &Metrics::m_screenResolution;
    case InstalledPath:
        return &Metrics::m_installedPath;
    case DiskSpace:
        return &Metrics::m_diskSpace;
    case Locale:
        return &Metrics::m_locale;
    case TimeZone:
        return &Metrics::m_timeZone;
    default:
        return nullptr;
    }
}

wxString Metrics::GetValue(int id) const
{
    switch (id)
    {
    case NumberOfSearchCriterias:
        return wxString::Format("%zu", m_searchCriterias.load());
    case NumberOfUnparsedMessages:
        return wxString::Format("%zu", m_unparsedMessages.load());
    case NumberOfParsedMessages:
        return wxString::Format("%zu", m_parsedMessages.load());
    case NumberOfAppCrash:
        return wxString::Format("%zu", m_appCrashes.load());
    default:
        break;
    }
    const auto field = TextField(id);
    // Id 6, for example, lies in the gap between 5 and 7 and ends here without a field.
    return field ? this->*field : wxString("No emun");
}

void Metrics::SetValue(int id, const wxString& text)
{
    switch (id)
    {
    case NumberOfSearchCriterias:
        m_searchCriterias = LeadingNumber(text);
        return;
    case NumberOfUnparsedMessages:
        m_unparsedMessages = LeadingNumber(text);
        return;
    case NumberOfParsedMessages:
        m_parsedMessages = LeadingNumber(text);
        return;
    case NumberOfAppCrash:
        m_appCrashes = LeadingNumber(text);
        return;
    default:
        break;
    }
    if (const auto field = TextField(id))
        this->*field = text;
}
