#pragma once

#include <map>
#include <wx/string.h>

namespace Dravnel::Core
{
class ILoading;
}

/// Brings a newer version of the program onto the computer: downloads the update package
/// (a zip archive) over HTTPS, checks its SHA-256 digest, unpacks it into the update folder
/// "temp4update" of the user data folder and starts the update program "Updater" from
/// there. Runs on the thread of the start-up sequence.
///
/// The update program tells that it is at work by holding an exclusive `flock` on its own
/// file "Updater" for as long as it runs; `IsRunning` tests that lock.
class wxUpdater
{
public:
    /// Sets the update folder path; the user data folder is created when missing, the
    /// update folder itself is not.
    wxUpdater();
    ~wxUpdater() = default;
    wxUpdater(const wxUpdater&) = delete;
    wxUpdater& operator=(const wxUpdater&) = delete;

    /// True when the update folder holds an "Updater" that another process has locked.
    /// An unlocked "Updater" is a leftover: it is deleted and the answer is false.
    bool IsRunning();
    /// Deletes the update folder with everything in it; false when there is none or it
    /// could not be deleted.
    bool RemoveFolder();
    /// Downloads the package at the HTTPS `url` into the user data folder, refuses it unless
    /// the status is 200 and its SHA-256 digest equals `sha256` (hexadecimal, as the content
    /// service's version check delivers it), unpacks it and starts the update program with
    /// the process id and executable path of this program, and `environment` added to (or
    /// replacing in) its environment: the place for what other users must not read, as every
    /// user can read a process's command line. The package file is deleted in every case.
    /// True only when the update program was started. `progress` (not owned) may be null.
    bool DoIt(const wxString& url, const wxString& sha256, Dravnel::Core::ILoading* progress,
              const std::map<wxString, wxString>& environment = {});
    /// Unpacks the zip archive into the update folder, which must not exist yet. Entries
    /// with an absolute name or a ".." component refuse the whole archive. False, with the
    /// folder removed again, when the archive is unreadable or an entry fails.
    bool UnZip(const wxString& archivePath);

    const wxString& GetUpdateFolder() const { return m_updateFolder; }
    /// Where `DoIt` keeps the package while it runs.
    const wxString& GetPackagePath() const { return m_packagePath; }

private:
    /// Blocks of the download per progress tick: the package's blocks of 8192 bytes
    /// (5000 when the length is unknown, i.e. not positive) spread over `room` ticks; at
    /// least 1, and all blocks in one tick when there is no room.
    static long BlocksPerTick(long long contentLength, int room);
    /// Fetches the package into the package file; false, with an error log line, on any
    /// network or file failure, a status other than 200 or a digest other than `sha256`.
    bool Download(const wxString& url, const wxString& sha256, Dravnel::Core::ILoading* progress);
    /// Starts "Updater" from the update folder with `environment` added, not waiting for it.
    bool StartUpdater(const std::map<wxString, wxString>& environment);

    wxString m_updateFolder;
    wxString m_packagePath;
};
