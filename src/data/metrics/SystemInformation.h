#pragma once

#include <wx/string.h>

class wxLocale;

/// Describes the computer for the usage report. One process-wide instance, created on
/// first use; main thread only. The probes read Linux sources: /etc/os-release and uname,
/// /proc/cpuinfo, sysinfo, statvfs of the current folder, and the TZ variable or the
/// /etc/localtime link. This code has no display: the screen size is what the application
/// object hands in (empty until then).
class SystemInformation
{
public:
    SystemInformation() = default;
    ~SystemInformation();
    SystemInformation(const SystemInformation&) = delete;
    SystemInformation& operator=(const SystemInformation&) = delete;

    static SystemInformation* GetInstance();

    void InitInstalledPath(const wxString& path) { m_installedPath = path; }
    /// The application's locale, not owned; must come before the first Metrics::Clear.
    void InitLocale(wxLocale* locale) { m_locale = locale; }
    /// The main display's size in pixels, taken by the window code.
    void InitScreenResolution(long width, long height);

    wxString GetOSName() const;
    wxString GetOSVersion() const;
    /// The processor's model name; empty when the system does not name it.
    wxString GetCPU() const;
    /// "%ld MB" of physical memory.
    wxString GetToatalRam() const;
    /// "%ld x %ld" (width first), or empty when no size was handed in.
    wxString GetScreenResolution() const { return m_screenResolution; }
    wxString GetInstalledPath() const { return m_installedPath; }
    /// "Total : %llu MB, Free: %llu MB" of the current folder's file system.
    wxString GetDisckSpace() const;
    wxString GetLocale() const;
    /// The system time zone's name, for example Europe/Berlin.
    wxString GetTimeZone() const;

    /// The zone name of a /etc/localtime link target ("/usr/share/zoneinfo/Europe/Berlin"
    /// gives "Europe/Berlin"); empty when the target is not under a zoneinfo folder.
    static wxString ZoneFromLink(const wxString& target);

private:
    wxString m_installedPath;
    wxLocale* m_locale = nullptr;
    wxString m_screenResolution;

    static SystemInformation* m_instance;
};
