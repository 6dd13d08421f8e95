#pragma once

#include <wx/string.h>

namespace Dravnel
{

/// Keeps a second program off a data folder while one runs on it: an exclusive advisory lock
/// on an open descriptor of the lock file, held in both forms at once, `flock` and a record
/// lock of the whole file (`fcntl`), since the earlier versions of the program hold and look
/// for the record lock only and neither form sees the other. The kernel lets go of the lock when the
/// descriptor closes, however the process ends (a crash, a kill, an out-of-memory end, a
/// power cut), so the lock never outlives its program: neither the process id written in the
/// file, which a later process may carry, nor the file's mode, which a restore may change,
/// decides whether another program runs. The holder writes its process id into the file, for
/// the log and for a restart that waits for it.
///
/// The holder removes the file when it lets go, while it still holds both forms, so never a
/// file another program holds; a start that finds the lock held closes its descriptor and
/// leaves the file alone. A start that opened the file just before
/// then holds a lock on a file that no longer has a name: each start checks, after locking,
/// that the name still leads to the file it locked, and otherwise tries again, so that two
/// programs never hold two different files.
///
/// One thread (the main thread in the program); the descriptor is not inherited by programs
/// this one starts.
class InstanceLock
{
public:
    /// Tries to take the lock on the file `path` (made 0600 when missing; an existing file of
    /// this user gets 0600 again).
    explicit InstanceLock(const wxString& path);
    /// Lets go of the lock (and removes the file) when held.
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    /// Tries again to take the lock when it is not held (another program may have ended);
    /// true when it is held afterwards.
    bool TryAgain();
    /// True while this process holds the lock.
    bool IsHeld() const { return m_fd >= 0; }
    /// True when another process holds the lock; false when this one does, or when the lock
    /// file could not be used at all (`GetError`).
    bool IsAnotherRunning() const { return m_fd < 0 && m_error.empty(); }
    /// The process id the holder wrote into the file, when another process holds it and
    /// wrote one; 0 otherwise.
    long GetOwner() const { return m_owner; }
    /// Why the lock file could not be used (it cannot be opened or locked), quoting the file
    /// and the system's reason; empty otherwise.
    const wxString& GetError() const { return m_error; }
    const wxString& GetPath() const { return m_path; }

private:
    /// One attempt; sets the descriptor, the owner or the error.
    void Take();

    wxString m_path;
    int m_fd = -1;
    long m_owner = 0;
    wxString m_error;
};

} // namespace Dravnel
