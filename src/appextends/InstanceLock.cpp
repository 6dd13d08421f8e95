#include "appextends/InstanceLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Dravnel
{

namespace
{

/// Attempts at a lock file that its holder keeps removing between our open and our lock.
constexpr int MaxAttempts = 20;

/// The process id at the start of the file, or 0.
long ReadOwner(int fd)
{
    char buffer[32] = {};
    const ssize_t got = ::pread(fd, buffer, sizeof buffer - 1, 0);
    long owner = 0;
    for (ssize_t i = 0; i < got && buffer[i] >= '0' && buffer[i] <= '9' && owner < 100000000; ++i)
        owner = owner * 10 + (buffer[i] - '0');
    return owner;
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

/// Takes, without waiting, the write lock on the whole file as a record lock, the form the
/// earlier versions of the program held (they know nothing of `flock`, and `flock` knows
/// nothing of theirs). The lock belongs to the open file description rather than to the
/// process, so that no other descriptor of the file that the process closes lets go of it;
/// it still conflicts with the earlier versions' per-process lock. 0, or the error.
int LockRecords(int fd)
{
    struct flock whole = {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    whole.l_start = 0;
    whole.l_len = 0;
    return ::fcntl(fd, F_OFD_SETLK, &whole) == 0 ? 0 : errno;
}

} // namespace

InstanceLock::InstanceLock(const wxString& path) : m_path(path) { Take(); }

InstanceLock::~InstanceLock()
{
    if (m_fd < 0)
        return;
    // Removed while both locks are still held, so that no other program holds this file: a
    // start that opens the old file now finds, once it has the lock, that the name no longer
    // leads to it, and makes the file anew.
    struct stat own, named;
    const wxCharBuffer name = m_path.fn_str();
    if (::fstat(m_fd, &own) == 0 && ::lstat(name, &named) == 0 && SameFile(own, named))
        ::unlink(name);
    ::close(m_fd);
    m_fd = -1;
}

bool InstanceLock::TryAgain()
{
    if (m_fd < 0)
        Take();
    return m_fd >= 0;
}

void InstanceLock::Take()
{
    m_owner = 0;
    m_error.clear();
    const wxCharBuffer name = m_path.fn_str();
    const auto fail = [this](const char* what, int error)
    { m_error = wxString::Format("the lock file \"%s\" %s (%s)", m_path, what, std::strerror(error)); };
    bool rightsGiven = false;
    for (int attempt = 0; attempt < MaxAttempts; ++attempt)
    {
        // Never through a link: the file is the program's own, in its own folder.
        const int fd = ::open(name, O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0)
        {
            const int error = errno;
            struct stat info;
            // A file of this user that a restore left without the owner's write right: its
            // rights are the program's to set.
            if (error == EACCES && !rightsGiven && ::lstat(name, &info) == 0 && S_ISREG(info.st_mode) &&
                info.st_uid == ::geteuid() && ::chmod(name, 0600) == 0)
            {
                rightsGiven = true;
                continue;
            }
            fail("cannot be opened", error);
            return;
        }
        struct stat own;
        const bool stated = ::fstat(fd, &own) == 0;
        if (!stated || !S_ISREG(own.st_mode))
        {
            fail("is not a file", stated ? EINVAL : errno);
            ::close(fd);
            return;
        }
        // Both forms: a version of either kind that runs holds the one it knows.
        int error = ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : errno;
        if (error == 0)
            error = LockRecords(fd);
        if (error != 0)
        {
            // The record lock's refusal differs between systems.
            const bool held = error == EWOULDBLOCK || error == EACCES;
            if (held)
                m_owner = ReadOwner(fd);
            // Closed without removing anything: the file is the holder's.
            ::close(fd);
            if (error == EINTR)
                continue;
            if (!held)
                fail("cannot be locked", error);
            return;
        }
        // The holder before us removed the file between our open and our lock.
        struct stat named;
        if (::lstat(name, &named) != 0 || !SameFile(own, named))
        {
            ::close(fd);
            continue;
        }
        // Kept to its owner like every file of the data folder, whatever mode a restore gave it.
        if ((own.st_mode & 07777) != 0600)
            ::fchmod(fd, 0600);
        // The number only serves the log and a restart that waits: the lock holds without it.
        const std::string pid = std::to_string(static_cast<long>(::getpid())) + "\n";
        if (::ftruncate(fd, 0) == 0)
        {
            [[maybe_unused]] const ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
        }
        m_fd = fd;
        return;
    }
    m_error = wxString::Format("the lock file \"%s\" was removed again and again while it was being locked", m_path);
}

} // namespace Dravnel
