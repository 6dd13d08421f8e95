#include "data/PrivateFiles.h"

#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wx/filefn.h>
#include <wx/filename.h>

using namespace Dravnel::Core;
using namespace Dravnel::Test;

namespace
{

struct stat Status(const wxString& path)
{
    struct stat status = {};
    ::stat(path.fn_str(), &status);
    return status;
}

} // namespace

// The second name of a stored picture: the same file where the file system allows it, a
// copy with the picture's rights on another file system; an older file under that name is
// replaced either way.
TEST(PrivateFilesTest, LinkOrCopyGivesTheNameThePicturesBytes)
{
    TempDir dir;
    const wxString source = dir.File("F1.jpg");
    ASSERT_TRUE(WriteBytes(source, "picture"));
    ASSERT_EQ(0, ::chmod(source.fn_str(), 0600));
    ASSERT_TRUE(wxMkdir(dir.File("temp")));
    ASSERT_TRUE(WriteBytes(dir.File("temp/F2.jpg"), "an older picture"));
    // A memory file system, where the machine has one apart from the temporary folder's.
    const wxString other = wxString::Format("/dev/shm/dravnel-link-%d.jpg", static_cast<int>(::getpid()));
    const bool otherExists = wxDirExists("/dev/shm") && Status("/dev/shm").st_dev != Status(dir.Path()).st_dev;
    const struct
    {
        wxString target;
        bool sameFile;
    } cases[] = {{dir.File("temp/F1.jpg"), true}, {dir.File("temp/F2.jpg"), true}, {other, false}};
    for (const auto& c : cases)
    {
        if (!c.sameFile && !otherExists)
            continue;
        SCOPED_TRACE(c.target);
        ASSERT_TRUE(PrivateFiles::LinkOrCopy(source, c.target));
        EXPECT_EQ("picture", ReadBytes(c.target));
        const struct stat made = Status(c.target);
        EXPECT_EQ(c.sameFile, made.st_ino == Status(source).st_ino && made.st_dev == Status(source).st_dev);
        EXPECT_EQ(0600u, made.st_mode & 0777);
    }
    wxRemoveFile(other);

    LogCapture log;
    EXPECT_FALSE(PrivateFiles::LinkOrCopy(dir.File("missing.jpg"), dir.File("temp/F3.jpg")));
    EXPECT_TRUE(log.Contains("missing.jpg"));
    EXPECT_FALSE(wxFileExists(dir.File("temp/F3.jpg")));
}
