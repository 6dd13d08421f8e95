/*
 * Runs update packages through download, digest check, unpacking and program start, against a
 * local HTTPS server and a temporary data folder. One server lasts for the whole suite, while each
 * test gets its own folder and has the StandardPaths singleton dropped before and after it. Some
 * tests drive the whole chain through DoIt; others call UnZip, RemoveFolder or IsRunning alone on
 * files they prepare by hand. Captured log texts and the files left on disk show at which step a
 * package was refused.
 */
#include "wxpoco/wxUpdater.h"

#include "TestHttpServer.h"
#include "UpdatePackage.h"
#include "core/ILoading.h"
#include "data/StandardPaths.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/utils.h>

namespace
{

using Dravnel::Test::LogCapture;
using Dravnel::Test::MakeZip;
using Dravnel::Test::ReadBytes;
using Dravnel::Test::Sha256;
using Dravnel::Test::TempDir;
using Dravnel::Test::TestHttpServer;
using Dravnel::Test::WriteBytes;

/// Renames an entry in place (both of its headers), for names a zip writer refuses to store.
std::string Rename(std::string archive, const std::string& from, const std::string& to)
{
    // The search goes on behind the replacement, so a new name that contains the old one is not
    // matched again. Both names must have the same length, because the zip headers' length fields
    // and offsets stay as they are: "xx_evil.txt" and "../evil.txt" have 11 characters each. An
    // entry's checksum covers its data, not its name, so the renamed entry still passes it.
    for (size_t at = archive.find(from); at != std::string::npos; at = archive.find(from, at + to.size()))
        archive.replace(at, from.size(), to);
    return archive;
}

/// A splash stand-in that records what the downloader tells it.
class RecordingLoading : public Dravnel::Core::ILoading
{
public:
    // Weight and step stay as given here: DoProgress only records its argument, so GetStep returns
    // the same value for a whole run and the tick counts can be computed beforehand.
    RecordingLoading(int weight, int step) : m_weight(weight), m_step(step) {}

    int GetProgressWeight() override { return m_weight; }
    int GetStep() override { return m_step; }
    void DoProgress(int n) override { m_progress.push_back(n); }
    void SetStatusText(const wxString& text) override { m_statusTexts.push_back(text); }
    void Update() override {}

    const std::vector<int>& Progress() const { return m_progress; }
    const std::vector<wxString>& StatusTexts() const { return m_statusTexts; }

private:
    int m_weight;
    int m_step;
    std::vector<int> m_progress;
    std::vector<wxString> m_statusTexts;
};

// Only lines ended by a newline count: "a\nb" gives just "a", and an empty file gives an empty
// list.
std::vector<std::string> ReadLines(const wxString& path)
{
    std::vector<std::string> lines;
    std::string text = ReadBytes(path);
    for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

// Polls every 20 ms for about 10 seconds, for effects of another process that give no signal here.
// The condition is tested before the deadline, so one that already holds returns at once, and the
// steady clock keeps changes of the system time out of the wait.
bool WaitFor(const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// The mask drops the file type and keeps the permission bits with setuid, setgid and sticky. A
// path that cannot be read gives -1, which equals no real mode.
int Permissions(const wxString& path)
{
    struct stat info = {};
    return ::stat(path.fn_str(), &info) == 0 ? static_cast<int>(info.st_mode & 07777) : -1;
}

class UpdaterTest : public testing::Test
{
public:
    static void SetUpTestSuite()
    {
        Dravnel::Test::TrustTestAuthority();
        s_server = new TestHttpServer("server");
    }
    static void TearDownTestSuite()
    {
        delete s_server;
        s_server = nullptr;
    }

protected:
    // The paths are read once per process: read them again under this test's data folder.
    UpdaterTest() { delete Dravnel::Core::StandardPaths::GetInstance(); }
    ~UpdaterTest() override { delete Dravnel::Core::StandardPaths::GetInstance(); }

    /// Serves `bytes` at `path` and returns its HTTPS address.
    static wxString Serve(const std::string& path, const std::string& bytes, bool withLength = true)
    {
        // Without a length the downloader cannot know the number of blocks beforehand, which the
        // progress test relies on. The server is shared by the suite, so tests that serve
        // different bytes use different paths.
        s_server->AddStatic(path, "application/zip", bytes, withLength);
        return wxString::FromUTF8(s_server->Url(path));
    }

    /// The names left in the data folder.
    wxArrayString Leftovers() const
    {
        wxArrayString names;
        // The default flags of wxDir take in files, folders and hidden entries but not "." and
        // "..", so an empty list means that nothing at all is left.
        wxDir dir(m_home.Path());
        wxString name;
        for (bool more = dir.GetFirst(&name); more; more = dir.GetNext(&name))
            names.push_back(name);
        return names;
    }

    // Made before the first test of the suite and deleted after the last; the tests only borrow
    // it.
    static TestHttpServer* s_server;
    // As a member it is built before the fixture's constructor body runs and destroyed after the
    // destructor body, so both deletions of the StandardPaths instance happen while this folder
    // object is alive.
    TempDir m_home{true};
};

TestHttpServer* UpdaterTest::s_server = nullptr;

TEST_F(UpdaterTest, GoodPackageIsUnpackedAndUpdaterStartedWithPidAndExecutable)
{
    // A real executable is packed, because the test later examines the process that DoIt starts
    // from it. "docs/" has an entry of its own here; packages without folder entries have a
    // separate test.
    const std::string package =
        MakeZip({{"Updater", ReadBytes(DRAVNEL_UPDATER_PROGRAM)}, {"docs/", ""}, {"docs/readme.txt", "new version"}});
    wxUpdater updater;
    RecordingLoading loading(1000, 0);
    LogCapture log;

    // What other users must not read goes in the environment, which only this user reads.
    const std::map<wxString, wxString> environment{{"DRAVNEL_UPDATE_KEY", "k3y-of-this-run"}, {"HOME", "/elsewhere"}};
    ASSERT_TRUE(updater.DoIt(Serve("/good/mac_update.zip", package), Sha256(package), &loading, environment));

    EXPECT_TRUE(log.Texts().empty());
    EXPECT_FALSE(wxFileName::FileExists(updater.GetPackagePath()));
    const wxString folder = updater.GetUpdateFolder();
    EXPECT_EQ(m_home.File("temp4update"), folder);
    EXPECT_EQ("new version", ReadBytes(folder + "/docs/readme.txt"));
    EXPECT_EQ(0755, Permissions(folder + "/Updater"));
    // No execute bit may be set for anyone. A missing file fails this check too, since -1 & 0111
    // is 0111.
    EXPECT_EQ(0, Permissions(folder + "/docs/readme.txt") & 0111);
    EXPECT_EQ(std::vector<wxString>{"Extracting updates"}, loading.StatusTexts());

    // DoIt returns without waiting for the program to end, so the test waits for the record that
    // the program writes: its process id, the path it was started by and its two arguments, one
    // per line.
    const wxString record = folder + "/Updater.args";
    ASSERT_TRUE(WaitFor([&] { return wxFileName::FileExists(record); }));
    const std::vector<std::string> lines = ReadLines(record);
    ASSERT_EQ(4u, lines.size());
    EXPECT_EQ(folder + "/Updater", wxString::FromUTF8(lines[1]));
    EXPECT_EQ("-pid=" + std::to_string(::getpid()), lines[2]);
    EXPECT_EQ("-exe=" + Dravnel::Core::StandardPaths::GetInstance()->GetExecutablePath(), wxString::FromUTF8(lines[3]));
    // The variables given are added to (or replace) this program's own.
    const pid_t program = static_cast<pid_t>(std::stol(lines[0]));
    std::vector<std::string> variables;
    // Linux separates the variables in this file with NUL characters, hence the '\0' delimiter.
    // The process must still be running for it to be read.
    std::istringstream environ(std::string(ReadBytes(wxString::Format("/proc/%d/environ", program))));
    for (std::string variable; std::getline(environ, variable, '\0');)
        variables.push_back(variable);
    const auto has = [&variables](const std::string& variable)
    { return std::find(variables.begin(), variables.end(), variable) != variables.end(); };
    EXPECT_TRUE(has("DRAVNEL_UPDATE_KEY=k3y-of-this-run"));
    EXPECT_TRUE(has("HOME=/elsewhere"));
    // DRAVNEL_HOME was not in the map given to DoIt, so finding it in the new process proves that
    // the variables were merged with the inherited ones rather than put in their place.
    wxString home;
    ASSERT_TRUE(wxGetEnv("DRAVNEL_HOME", &home));
    EXPECT_TRUE(has("DRAVNEL_HOME=" + std::string(home.utf8_str())));
    // Other users can normally read a process's command line, so the key must not show up there.
    EXPECT_EQ(std::string::npos, ReadBytes(wxString::Format("/proc/%d/cmdline", program)).find("k3y"));

    // While the update program works, a new start must not touch it; once it has ended,
    // its file is a leftover.
    EXPECT_TRUE(updater.IsRunning());
    EXPECT_TRUE(wxFileName::FileExists(folder + "/Updater"));
    ASSERT_EQ(0, ::kill(program, SIGTERM));
    // The signal takes effect some time after kill returns, so the state is polled. IsRunning also
    // has a side effect: the call that finds the program ended deletes its file, which the next
    // check relies on.
    EXPECT_TRUE(WaitFor([&] { return !updater.IsRunning(); }));
    EXPECT_FALSE(wxFileName::FileExists(folder + "/Updater"));
    EXPECT_TRUE(updater.RemoveFolder());
    EXPECT_FALSE(wxFileName::Exists(folder));
}

TEST_F(UpdaterTest, RefusedPackageLeavesNothingBehind)
{
    const std::string package = MakeZip({{"Updater", "#!/bin/sh\ntouch started\n"}});
    const std::string errorPage = "<html>Server Error</html>";
    const std::string withoutProgram = MakeZip({{"readme.txt", "no program"}});
    TestHttpServer untrusted("untrusted");
    untrusted.AddStatic("/mac_update.zip", "application/zip", package);
    struct Case
    {
        const char* name;
        wxString url;
        wxString digest;
        const char* logged;
    };
    // Each row breaks one thing and keeps the rest right, so the logged text names the step that
    // refused it. The error page has a matching digest and therefore gets as far as unpacking. The
    // archive without a program is unpacked and fails only at the start, so its folder has to be
    // removed again. The untrusted server sends the right package for the right digest, which
    // leaves the connection as the only reason to refuse.
    const std::vector<Case> cases = {
        {"tampered", Serve("/tampered/mac_update.zip", package), Sha256(package + " "), "SHA-256"},
        {"no digest", Serve("/nodigest/mac_update.zip", package), "", "SHA-256"},
        {"status 404", wxString::FromUTF8(s_server->Url("/status/404")), Sha256("status"), "404"},
        {"error page", Serve("/error/mac_update.zip", errorPage), Sha256(errorPage), "no zip archive"},
        {"no update program", Serve("/noprogram/mac_update.zip", withoutProgram), Sha256(withoutProgram),
         "Cannot start the update program"},
        {"plain HTTP", "http://127.0.0.1:" + std::to_string(s_server->Port()) + "/tampered/mac_update.zip",
         Sha256(package), "HTTPS"},
        {"untrusted server", wxString::FromUTF8(untrusted.Url("/mac_update.zip")), Sha256(package),
         "Problem with download updates"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        wxUpdater updater;
        LogCapture log;
        // The null argument also covers a run without a progress display.
        EXPECT_FALSE(updater.DoIt(c.url, c.digest, nullptr));
        EXPECT_TRUE(log.Contains(c.logged));
        // The streamed text is evaluated only when the check fails, so front() is never called on
        // an empty list.
        EXPECT_TRUE(Leftovers().empty()) << Leftovers().front();
    }
}

TEST_F(UpdaterTest, ProgressPlanSpreadsBlocksOverTheRoomLeft)
{
    // Twenty full blocks; the body is no archive, so only the download's ticks count.
    const std::string body(20 * 8192, 'a');
    struct Case
    {
        const char* name;
        bool withLength;
        int weight;
        int step;
        size_t ticks; // including the one after the download
    };
    // The counts fit a room of weight - step - 10 ticks: 2600 - 90 - 10 = 2500 and 15 - 0 - 10 =
    // 5. With more room than blocks, each of the 20 blocks ticks. An unknown length is planned as
    // 5000 blocks, so 2500 ticks mean one per 2 blocks, or 10 for this body. A room of 5 gives one
    // per 4 blocks, or 5 ticks. Without room, one tick is due after all planned blocks, which 20
    // blocks never reach when 5000 are planned.
    const std::vector<Case> cases = {
        {"known length, more room than blocks", true, 2600, 90, 20 + 1},
        {"unknown length plans 5000 blocks", false, 2600, 90, 20 / (5000 / 2500) + 1},
        {"known length, little room", true, 15, 0, 20 / (20 / 5) + 1},
        {"no room: one tick for everything", true, 10, 0, 1 + 1},
        {"no room and unknown length", false, 5, 3, 0 + 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = std::string("/plan/") + (c.withLength ? "length" : "nolength");
        wxUpdater updater;
        RecordingLoading loading(c.weight, c.step);
        LogCapture log;
        // The digest matches the body, so the download is accepted and the run fails only at
        // unpacking; the status text checked below shows that it got there.
        EXPECT_FALSE(updater.DoIt(Serve(path, body, c.withLength), Sha256(body), &loading));
        EXPECT_EQ(c.ticks, loading.Progress().size());
        EXPECT_EQ(std::vector<wxString>{"Extracting updates"}, loading.StatusTexts());
    }
}

TEST_F(UpdaterTest, FolderLeftFromAnEarlierRunFailsUnZipUntilRemoved)
{
    wxUpdater updater;
    // With no folder to remove, the answer is false; the same call gives true below, once the
    // folder exists.
    EXPECT_FALSE(updater.RemoveFolder());
    const wxString archive = m_home.File("package.zip");
    ASSERT_TRUE(WriteBytes(archive, MakeZip({{"Updater", "new"}})));
    ASSERT_TRUE(wxFileName::Mkdir(updater.GetUpdateFolder()));
    ASSERT_TRUE(WriteBytes(updater.GetUpdateFolder() + "/Updater", "old"));
    LogCapture log;

    // A folder that already exists makes UnZip fail without touching its contents, so an old file
    // is never mixed with new ones. The caller has to call RemoveFolder first.
    EXPECT_FALSE(updater.UnZip(archive));
    EXPECT_EQ("old", ReadBytes(updater.GetUpdateFolder() + "/Updater"));
    EXPECT_TRUE(updater.RemoveFolder());
    EXPECT_TRUE(updater.UnZip(archive));
    EXPECT_EQ("new", ReadBytes(updater.GetUpdateFolder() + "/Updater"));
}

TEST_F(UpdaterTest, ArchiveWithAnEntryThatCannotBeUnpackedIsRefusedWhole)
{
    std::string corrupt = MakeZip({{"Updater", "program bytes"}});
    // Finding the text works because the archive holds these bytes uncompressed; the assertion
    // stops the test if that changes. Altering one byte keeps all sizes valid and breaks only the
    // entry's checksum.
    const size_t stored = corrupt.find("program bytes");
    ASSERT_NE(std::string::npos, stored);
    corrupt[stored] = 'P';
    struct Case
    {
        const char* name;
        std::string archive;
    };
    // The first three archives start with a good "Updater" entry, so they also show that files
    // unpacked before the bad entry do not stay. From the update folder, "a/../../evil1" goes into
    // "a", back out, and up once more, which would put "evil1" in the data folder. The "b" variant
    // does the same without an entry for the folder itself.
    const std::vector<Case> cases = {
        {"parent folder",
         Rename(MakeZip({{"Updater", "program"}, {"xx_evil.txt", "x"}}), "xx_evil.txt", "../evil.txt")},
        {"parent folder inside", Rename(MakeZip({{"Updater", "program"}, {"a/", ""}, {"a/xx_evil.txt", "x"}}),
                                        "a/xx_evil.txt", "a/../../evil1")},
        {"parent folder inside a folder without entry",
         Rename(MakeZip({{"Updater", "program"}, {"b/xx_evil.txt", "x"}}), "b/xx_evil.txt", "b/../../evil1")},
        {"damaged bytes", corrupt},
        {"not an archive", "<html>Server Error</html>"},
        {"empty file", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        wxUpdater updater;
        const wxString archive = m_home.File("package.zip");
        ASSERT_TRUE(WriteBytes(archive, c.archive));
        LogCapture log;
        EXPECT_FALSE(updater.UnZip(archive));
        // This also prepares the next case: a folder left here would make its UnZip fail for the
        // wrong reason.
        EXPECT_FALSE(wxFileName::Exists(updater.GetUpdateFolder()));
        EXPECT_FALSE(wxFileName::Exists(m_home.File("evil.txt")));
        EXPECT_FALSE(wxFileName::Exists(m_home.File("evil1")));
    }
}

// Regression: a package that lists only its files (as many zip tools write them) was
// refused, because the folders of "lib/..." were never made.
TEST_F(UpdaterTest, PackageWithoutFolderEntriesIsUnpackedWithItsFolders)
{
    wxUpdater updater;
    const wxString archive = m_home.File("package.zip");
    // "lib/fonts/deep/face.ttf" needs two more folder levels below "lib" at once, and
    // "lib/fonts/list.txt" then needs a folder that exists by that time, which must not count as
    // an error.
    ASSERT_TRUE(WriteBytes(archive, MakeZip({{"Updater", "program"},
                                             {"lib/data.bin", "x"},
                                             {"lib/fonts/deep/face.ttf", "y"},
                                             {"lib/fonts/list.txt", "z"}})));
    LogCapture log;

    EXPECT_TRUE(updater.UnZip(archive));
    EXPECT_TRUE(log.Texts().empty());
    const wxString folder = updater.GetUpdateFolder();
    EXPECT_EQ("program", ReadBytes(folder + "/Updater"));
    EXPECT_EQ("x", ReadBytes(folder + "/lib/data.bin"));
    EXPECT_EQ("y", ReadBytes(folder + "/lib/fonts/deep/face.ttf"));
    EXPECT_EQ("z", ReadBytes(folder + "/lib/fonts/list.txt"));
}

TEST_F(UpdaterTest, AbsoluteEntryNameStaysInsideTheUpdateFolder)
{
    // The zip reader drops the leading "/", so such an entry lands in the update folder.
    const wxString outside = "/dravnel-abs.txt";
    // A file already there would make the check after unpacking meaningless.
    ASSERT_FALSE(wxFileName::Exists(outside));
    wxUpdater updater;
    const wxString archive = m_home.File("package.zip");
    ASSERT_TRUE(WriteBytes(archive, Rename(MakeZip({{"Updater", "program"}, {"Xdravnel-abs.txt", "x"}}),
                                           "Xdravnel-abs.txt", "/dravnel-abs.txt")));

    EXPECT_TRUE(updater.UnZip(archive));
    EXPECT_FALSE(wxFileName::Exists(outside));
    EXPECT_EQ("x", ReadBytes(updater.GetUpdateFolder() + "/dravnel-abs.txt"));
}

TEST_F(UpdaterTest, IsRunningOnlyWhileAnotherProcessHoldsTheUpdaterLock)
{
    wxUpdater updater;
    const wxString folder = updater.GetUpdateFolder();
    const wxString program = folder + "/Updater";
    EXPECT_FALSE(updater.IsRunning()); // no folder

    ASSERT_TRUE(wxFileName::Mkdir(folder));
    EXPECT_FALSE(updater.IsRunning()); // no program

    // The content does not matter, as this file is never started; only its existence and the lock
    // on it count.
    ASSERT_TRUE(WriteBytes(program, "program"));
    {
        // A lock on another open file description conflicts as one of another process would.
        const int fd = ::open(program.fn_str(), O_RDONLY);
        // flock grants an exclusive lock on a descriptor opened for reading too. Closing the
        // descriptor at the end of the block releases it, which turns the file into a leftover for
        // the next call.
        ASSERT_LE(0, fd);
        ASSERT_EQ(0, ::flock(fd, LOCK_EX));
        EXPECT_TRUE(updater.IsRunning());
        EXPECT_TRUE(wxFileName::FileExists(program));
        ::close(fd);
    }
    EXPECT_FALSE(updater.IsRunning()); // a leftover, deleted
    EXPECT_FALSE(wxFileName::FileExists(program));
}

} // namespace
