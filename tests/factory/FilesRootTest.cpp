/*
 * Checks how FilesRoot rewrites picture paths when the folder changes, and how it marks a
 * download's files as in use until the download ends. Set remembers the folder being left, and
 * Relocate swaps such a folder for the current one. BeginWriting claims the names that belong to
 * one temporary file; EndWriting drops the claim, moves the listed pictures if the folder has
 * changed, and returns the folder they belong in. The first two tests work on path text alone, the
 * third on real files.
 */
#include "factory/FilesRoot.h"

#include "support/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <vector>
#include <wx/filefn.h>
#include <wx/filename.h>

namespace
{

using Dravnel::Core::FilesRoot;
using Dravnel::Test::TempDir;

TEST(FilesRoot, PathsUnderAFolderLeftInThisRunMoveUnderTheCurrentOne)
{
    FilesRoot root("/data/files");
    EXPECT_EQ("/data/files/", root.Get());
    ASSERT_TRUE(root.Set("/data/files/inner/"));
    ASSERT_TRUE(root.Set("/other/"));
    // A refused Set leaves the current folder as it was.
    EXPECT_FALSE(root.Set("")) << "an empty folder is no folder";
    EXPECT_EQ("/other/", root.Get());
    struct Case
    {
        const char* path;
        const char* expected;
    };
    // The second path lies under both folders left, and the deeper one is replaced: taking
    // /data/files/ instead would give /other/inner/imgs/Fa.jpg. /data/filesX/ shares only leading
    // letters with a left folder, so it stays.
    const std::vector<Case> cases{
        {"/data/files/imgs/2026-12-18/", "/other/imgs/2026-12-18/"},
        {"/data/files/inner/imgs/Fa.jpg", "/other/imgs/Fa.jpg"},
        {"/other/imgs/Fa.jpg", "/other/imgs/Fa.jpg"},
        {"/data/filesX/imgs/Fa.jpg", "/data/filesX/imgs/Fa.jpg"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, root.Relocate(c.path)) << c.path;

    // Back to a folder left before: what lies under it stays, the others follow.
    ASSERT_TRUE(root.Set("/data/files/"));
    EXPECT_EQ("/data/files/imgs/Fa.jpg", root.Relocate("/data/files/imgs/Fa.jpg"));
    EXPECT_EQ("/data/files/imgs/Fa.jpg", root.Relocate("/other/imgs/Fa.jpg"));
}

TEST(FilesRoot, TheFilesOfADownloadAreItsOwnUntilItEnds)
{
    FilesRoot root("/data/");
    root.BeginWriting("/data/imgs/day/photo.tmp");
    struct Case
    {
        const char* path;
        bool writing;
    };
    // The claim on photo.tmp covers Fphoto.jpg beside it and Sphoto.jpg in the temp folder below;
    // another picture name or another day folder is not covered.
    const std::vector<Case> cases{
        {"/data/imgs/day/photo.tmp", true},       {"/data/imgs/day/Fphoto.jpg", true},
        {"/data/imgs/day/temp/Sphoto.jpg", true}, {"/data/imgs/day/Fother.jpg", false},
        {"/data/imgs/other/Fphoto.jpg", false},   {"/data/imgs/day/temp/other.jpg", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.writing, root.IsBeingWritten(c.path)) << c.path;
    EXPECT_EQ("/data/imgs/day/", root.EndWriting("/data/imgs/day/photo.tmp", {}));
    EXPECT_FALSE(root.IsBeingWritten("/data/imgs/day/Fphoto.jpg"));
}

// A download that began before the user chose another folder ends with its pictures in the
// new folder: the move of the folder left them to it.
TEST(FilesRoot, APictureCompletedAfterAFolderChangeFollowsTheFolder)
{
    TempDir dir;
    const wxString sep = wxFileName::GetPathSeparator();
    const wxString oldRoot = dir.File("old") + sep;
    const wxString newRoot = dir.File("new") + sep;
    const wxString day = oldRoot + "imgs" + sep + "day" + sep;
    ASSERT_TRUE(wxFileName::Mkdir(day + "temp", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    FilesRoot root(oldRoot);
    root.BeginWriting(day + "photo.tmp");
    ASSERT_TRUE(root.Set(newRoot));
    // Written to the old folder after Set, as a download still running would do. Each stream is a
    // temporary that closes at the end of its statement, so the files are complete before the
    // move.
    for (const wxString& picture : {day + "Fphoto.jpg", day + "temp" + sep + "Fphoto.jpg"})
        std::ofstream(picture.fn_str().data()) << "jpeg";
    const std::vector<wxString> pictures{day + "Fphoto.jpg", day + "temp" + sep + "Fphoto.jpg", day + "Mphoto.jpg"};
    const wxString newDay = newRoot + "imgs" + sep + "day" + sep;
    // The test makes no folders under the new root, so day and temp have to be created there for
    // the pictures to arrive.
    EXPECT_EQ(newDay, root.EndWriting(day + "photo.tmp", pictures));
    EXPECT_TRUE(wxFileExists(newDay + "Fphoto.jpg"));
    EXPECT_TRUE(wxFileExists(newDay + "temp" + sep + "Fphoto.jpg"));
    EXPECT_FALSE(wxFileExists(day + "Fphoto.jpg"));
    EXPECT_FALSE(wxFileExists(newDay + "Mphoto.jpg")) << "a picture never made is not made by the move";
}

} // namespace
