#include "appextends/InstanceLock.h"

#include "support/TempDir.h"

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include <wx/filename.h>

namespace
{

using Dravnel::InstanceLock;
using Dravnel::Test::TempDir;

mode_t Rights(const wxString& path)
{
    struct stat info;
    return ::lstat(path.fn_str(), &info) == 0 ? info.st_mode & 07777 : 07777;
}

std::string Content(const wxString& path)
{
    std::ifstream in(path.fn_str(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Write(const wxString& path, const std::string& bytes, mode_t rights)
{
    std::ofstream(path.fn_str(), std::ios::binary) << bytes;
    ASSERT_EQ(0, ::chmod(path.fn_str(), rights));
}

// The toolkit's lock trusted the process id in the file and the file's mode: a number that a
// later process carried kept the program from starting, and a file of mode 0644 turned the
// check off for every start.
TEST(InstanceLock, LeftOverFilesNeitherBlockNorWeakenTheLock)
{
    TempDir folder;
    const wxString path = folder.File("lock");
    struct Case
    {
        const char* name;
        bool exists;
        std::string bytes;
        mode_t rights;
    };
    const std::string living = std::to_string(::getppid());
    const std::vector<Case> cases{
        {"no file", false, "", 0},
        {"the number of another living process", true, living, 0600},
        {"the toolkit's form of it, with its zero byte", true, living + std::string(1, '\0'), 0600},
        {"a restored file of mode 0644", true, living, 0644},
        {"a file without the owner's write right", true, living, 0444},
        {"no number", true, "garbage", 0600},
        {"an empty file", true, "", 0666},
    };
    const std::string own = std::to_string(::getpid()) + "\n";
    for (const Case& c : cases)
    {
        wxRemoveFile(path);
        if (c.exists)
            Write(path, c.bytes, c.rights);
        {
            InstanceLock lock(path);
            EXPECT_TRUE(lock.IsHeld()) << c.name << ": " << lock.GetError();
            EXPECT_FALSE(lock.IsAnotherRunning()) << c.name;
            EXPECT_EQ(0600u, Rights(path)) << c.name;
            EXPECT_EQ(own, Content(path)) << c.name;

            // A second start of any mode of the file is kept off while the first holds it.
            ASSERT_EQ(0, ::chmod(path.fn_str(), 0644));
            InstanceLock second(path);
            EXPECT_FALSE(second.IsHeld()) << c.name;
            EXPECT_TRUE(second.IsAnotherRunning()) << c.name;
            EXPECT_EQ(::getpid(), second.GetOwner()) << c.name;
        }
        EXPECT_FALSE(wxFileName::Exists(path)) << c.name << ": the holder removes the file";
    }
}

TEST(InstanceLock, TheKernelLetsGoOfTheLockOfAProcessThatIsKilled)
{
    TempDir folder;
    const wxString path = folder.File("lock");
    const std::string name(path.fn_str());
    int ready[2];
    ASSERT_EQ(0, ::pipe(ready));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        // Only calls that are safe after a fork: the lock as the program takes it.
        const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0)
            ::_exit(2);
        ::write(ready[1], "x", 1);
        ::pause();
        ::_exit(0);
    }
    ::close(ready[1]);
    char byte = 0;
    ASSERT_EQ(1, ::read(ready[0], &byte, 1));
    ::close(ready[0]);

    InstanceLock lock(path);
    EXPECT_TRUE(lock.IsAnotherRunning());
    EXPECT_FALSE(lock.TryAgain());
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(child, ::waitpid(child, &status, 0));
    // The killed holder left its file behind; it holds nothing any more.
    EXPECT_TRUE(wxFileName::Exists(path));
    EXPECT_TRUE(lock.TryAgain()) << lock.GetError();
    EXPECT_EQ(std::to_string(::getpid()) + "\n", Content(path));
}

/// A process that holds the lock file in the earlier versions' form: made only when missing,
/// a record lock of the whole file, its process id with a zero byte after it; when told to
/// end, it ends as those versions did, removing the file by its name.
class EarlierVersion
{
public:
    explicit EarlierVersion(const std::string& name)
    {
        if (::pipe(m_ready) != 0 || ::pipe(m_end) != 0)
            return;
        m_pid = ::fork();
        if (m_pid != 0)
        {
            ::close(m_ready[1]);
            ::close(m_end[0]);
            char byte = 0;
            m_holding = ::read(m_ready[0], &byte, 1) == 1 && byte == 'y';
            return;
        }
        // Only calls that are safe after a fork.
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        struct flock whole = {};
        whole.l_type = F_WRLCK;
        whole.l_whence = SEEK_SET;
        const bool locked = fd >= 0 && ::fcntl(fd, F_SETLK, &whole) == 0;
        char pid[32];
        const int length = std::snprintf(pid, sizeof pid, "%d", static_cast<int>(::getpid())) + 1;
        const bool written = locked && ::write(fd, pid, static_cast<size_t>(length)) == length;
        ::write(m_ready[1], written ? "y" : "n", 1);
        char byte = 0;
        ::read(m_end[0], &byte, 1);
        if (written)
            ::unlink(name.c_str());
        ::_exit(0);
    }
    ~EarlierVersion() { End(); }

    bool IsHolding() const { return m_holding; }
    pid_t GetPid() const { return m_pid; }
    /// Ends the process as the earlier versions end, and waits for it.
    void End()
    {
        if (m_pid <= 0)
            return;
        ::write(m_end[1], "x", 1);
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        ::close(m_ready[0]);
        ::close(m_end[1]);
        m_pid = -1;
    }

private:
    int m_ready[2] = {-1, -1};
    int m_end[2] = {-1, -1};
    pid_t m_pid = -1;
    bool m_holding = false;
};

ino_t Inode(const wxString& path)
{
    struct stat info;
    return ::lstat(path.fn_str(), &info) == 0 ? info.st_ino : 0;
}

// An earlier version holds a record lock, which flock does not see: a new version started
// beside it ran too, and once the earlier one ended and removed the file, a second new start
// ran as well, both writing one log.
TEST(InstanceLock, AnEarlierVersionsRecordLockKeepsANewStartOffAndItsFileAlone)
{
    TempDir folder;
    const wxString path = folder.File("lock");
    EarlierVersion earlier(std::string(path.fn_str()));
    ASSERT_TRUE(earlier.IsHolding());
    const std::string content = Content(path);
    const ino_t inode = Inode(path);
    {
        InstanceLock lock(path);
        EXPECT_FALSE(lock.IsHeld());
        EXPECT_TRUE(lock.IsAnotherRunning()) << lock.GetError();
        EXPECT_EQ(earlier.GetPid(), lock.GetOwner());
        EXPECT_FALSE(lock.TryAgain());
    }
    EXPECT_EQ(inode, Inode(path)) << "the refused start removed the earlier version's file";
    EXPECT_EQ(content, Content(path)) << "the refused start wrote into the earlier version's file";

    earlier.End();
    InstanceLock lock(path);
    EXPECT_TRUE(lock.IsHeld()) << lock.GetError();
}

// The other way round: a holder of the new kind must be seen by a process that looks for
// either form, the record lock the earlier versions test as well as flock.
TEST(InstanceLock, TheHolderHoldsBothForms)
{
    TempDir folder;
    const wxString path = folder.File("lock");
    InstanceLock lock(path);
    ASSERT_TRUE(lock.IsHeld()) << lock.GetError();
    const std::string name(path.fn_str());
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        const int fd = ::open(name.c_str(), O_RDWR);
        struct flock whole = {};
        whole.l_type = F_WRLCK;
        whole.l_whence = SEEK_SET;
        const bool recordRefused = fd >= 0 && ::fcntl(fd, F_SETLK, &whole) != 0;
        const bool flockRefused = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0;
        ::_exit((recordRefused ? 0 : 1) | (flockRefused ? 0 : 2));
    }
    int status = 0;
    ASSERT_EQ(child, ::waitpid(child, &status, 0));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(0, WEXITSTATUS(status) & 1) << "another process got the record lock";
    EXPECT_EQ(0, WEXITSTATUS(status) & 2) << "another process got the flock";
}

TEST(InstanceLock, AFileThatCannotBeALockIsAnErrorNotAnotherProgram)
{
    TempDir folder;
    const wxString folderLock = folder.File("folder");
    ASSERT_TRUE(wxFileName::Mkdir(folderLock, 0700));
    const wxString link = folder.File("link");
    ASSERT_EQ(0, ::symlink(folder.File("elsewhere").fn_str(), link.fn_str()));
    for (const wxString& path : {folderLock, link})
    {
        InstanceLock lock(path);
        EXPECT_FALSE(lock.IsHeld()) << path;
        EXPECT_FALSE(lock.IsAnotherRunning()) << path;
        EXPECT_NE(wxString::npos, lock.GetError().find(path)) << lock.GetError();
    }
    EXPECT_FALSE(wxFileName::Exists(folder.File("elsewhere")));
}

} // namespace
