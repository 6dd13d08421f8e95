/*
 * Reads facts about the computer afresh on each call and returns them as display texts. Only the
 * installed path, the locale pointer and the screen size are stored, handed in beforehand through
 * the Init methods. Where a fact has several possible sources, they are tried in order until one
 * gives a non-empty text; a failed system call otherwise gives an empty text. The instance pointer
 * has no lock, which relies on use from a single thread.
 */
#include "data/metrics/SystemInformation.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/statvfs.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <unistd.h>
#include <wx/datetime.h>
#include <wx/intl.h>
#include <wx/utils.h>

SystemInformation* SystemInformation::m_instance = nullptr;

namespace
{

/// The value of the first "key : value" line of /proc/cpuinfo whose key is `key`.
std::string CpuInfoValue(const std::string& key)
{
    // If the file cannot be opened, the first `getline` fails and the result is empty.
    std::ifstream file("/proc/cpuinfo");
    std::string line;
    while (std::getline(file, line))
    {
        const size_t colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        std::string name = line.substr(0, colon);
        // Removes the padding before the colon. For an all-blank name the search gives npos, and
        // npos + 1 is 0, so everything is erased.
        name.erase(name.find_last_not_of(" \t") + 1);
        if (name != key)
            continue;
        const size_t start = line.find_first_not_of(" \t", colon + 1);
        // A key without a value gives an empty text, which makes `GetCPU` try its next key.
        return start == std::string::npos ? std::string() : line.substr(start);
    }
    return std::string();
}

/// A value of /etc/os-release ("KEY=value", the value possibly quoted).
wxString OsReleaseValue(const std::string& key)
{
    std::ifstream file("/etc/os-release");
    std::string line;
    while (std::getline(file, line))
    {
        // Including the "=" keeps a key from matching a longer one: "VERSION" does not match
        // "VERSION_ID=".
        if (line.compare(0, key.size() + 1, key + "=") != 0)
            continue;
        std::string value = line.substr(key.size() + 1);
        // The size test comes first, so `front` and `back` are not called on an empty value and a
        // lone quote is not taken for a pair.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        return wxString::FromUTF8(value);
    }
    return wxString();
}

wxString ReadTrimmedFile(const char* path)
{
    std::ifstream file(path);
    std::string text;
    // Only the first line counts; a missing file leaves the text empty.
    std::getline(file, text);
    return wxString::FromUTF8(text).Trim().Trim(false);
}

} // namespace

SystemInformation::~SystemInformation()
{
    if (m_instance == this)
        m_instance = nullptr;
}

SystemInformation* SystemInformation::GetInstance()
{
    if (!m_instance)
        m_instance = new SystemInformation();
    return m_instance;
}

void SystemInformation::InitScreenResolution(long width, long height)
{
    m_screenResolution = wxString::Format("%ld x %ld", width, height);
}

wxString SystemInformation::GetOSName() const
{
    // Read directly: wx's distribution query starts lsb_release, which takes a second.
    const wxString distribution = OsReleaseValue("PRETTY_NAME");
    if (!distribution.empty())
        return distribution;
    utsname names{};
    return uname(&names) == 0 ? wxString::FromUTF8(names.sysname) : wxString();
}

wxString SystemInformation::GetOSVersion() const
{
    utsname names{};
    // This is the kernel's release, not the distribution's version.
    return uname(&names) == 0 ? wxString::FromUTF8(names.release) : wxString();
}

wxString SystemInformation::GetCPU() const
{
    // x86 names the model; ARM kernels often give only "Hardware" or "Processor".
    for (const char* key : {"model name", "Hardware", "Processor", "cpu model"})
    {
        const std::string value = CpuInfoValue(key);
        if (!value.empty())
            return wxString::FromUTF8(value);
    }
    return wxString();
}

wxString SystemInformation::GetToatalRam() const
{
    struct sysinfo info
    {
    };
    if (sysinfo(&info) != 0)
        return wxString();
    // `totalram` counts units of `mem_unit` bytes, widened before multiplying so that the product
    // fits. 2097152 units of 4096 bytes are 8589934592 bytes, shown as 8192 MB.
    const unsigned long long bytes = static_cast<unsigned long long>(info.totalram) * info.mem_unit;
    return wxString::Format("%ld MB", static_cast<long>(bytes >> 20));
}

wxString SystemInformation::GetDisckSpace() const
{
    struct statvfs volume
    {
    };
    if (statvfs(".", &volume) != 0)
        return wxString();
    // Shifted before the multiplication, so the figures move in steps of the block size.
    const unsigned long long total = (static_cast<unsigned long long>(volume.f_blocks) >> 20) * volume.f_frsize;
    // With 4096-byte blocks, 25000000 free blocks shift down to 23 and show as 94208 MB. `f_bfree`
    // includes blocks reserved for the superuser.
    const unsigned long long free = (static_cast<unsigned long long>(volume.f_bfree) >> 20) * volume.f_frsize;
    return wxString::Format("Total : %llu MB, Free: %llu MB", total, free);
}

wxString SystemInformation::GetLocale() const
{
    // Without a locale handed in, the application's language stays empty between its quotes.
    const wxString appLanguage = m_locale ? wxLocale::GetLanguageName(m_locale->GetLanguage()) : wxString();
    const wxString osLanguage = wxLocale::GetLanguageName(wxLocale::GetSystemLanguage());
    return wxString::Format("App lang name: '%s', OS lang name: '%s', ", appLanguage, osLanguage) +
           wxString::Format("Thousands sep: '%s', Decimal point: '%s', Long date format: '%s'",
                            wxLocale::GetInfo(wxLOCALE_THOUSANDS_SEP), wxLocale::GetInfo(wxLOCALE_DECIMAL_POINT),
                            wxLocale::GetInfo(wxLOCALE_LONG_DATE_FMT));
}

wxString SystemInformation::ZoneFromLink(const wxString& target)
{
    const wxString marker = "zoneinfo/";
    // The marker may stand anywhere, so a relative target such as
    // "../usr/share/zoneinfo/Europe/Berlin" works too.
    const int position = target.Find(marker);
    return position == wxNOT_FOUND ? wxString() : target.Mid(static_cast<size_t>(position) + marker.length());
}

wxString SystemInformation::GetTimeZone() const
{
    // TZ may carry a leading ":" (a file name relative to the zone folder).
    wxString zone;
    if (wxGetEnv("TZ", &zone))
    {
        // Changes `zone` only when the colon is there. A TZ that is then empty falls through to
        // the link.
        zone.StartsWith(":", &zone);
        if (!zone.empty())
            return zone;
    }
    char target[4096];
    // `readlink` adds no terminating null, so its returned length bounds the text. It fails when
    // /etc/localtime is a plain file, and /etc/timezone is tried next.
    const ssize_t length = readlink("/etc/localtime", target, sizeof target - 1);
    if (length > 0)
    {
        zone = ZoneFromLink(wxString::FromUTF8(target, static_cast<size_t>(length)));
        if (!zone.empty())
            return zone;
    }
    zone = ReadTrimmedFile("/etc/timezone");
    if (!zone.empty())
        return zone;
    // No zone configured: the C library then runs on UTC.
    return wxDateTime::Now().Format("%Z");
}
