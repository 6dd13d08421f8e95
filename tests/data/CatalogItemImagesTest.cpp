/*
 * Checks how an item's picture list is stored as text and found on disk. The text holds the index
 * of the main picture, the list picture, the folder and the comma-separated names; the handler
 * reads and writes it, and damaged text still gives a list. AddImage strips size letter and
 * extension from a file name, and a lookup puts them back for the size asked for, answering empty
 * when the file is absent. A main index past the list goes back to 0 when text is read or the main
 * picture is asked for.
 */
#include "data/CatalogItemImages.h"

#include "data/CatalogItemImagesHandler.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <wx/filename.h>

using namespace Dravnel::Core;
using namespace Dravnel::Test;

namespace
{

struct ImageListCase
{
    const char* text;
    size_t defaultIndex;
    const char* listPicture;
    const char* folder;
    std::vector<const char*> names;
    bool logged;
};

class ImageListText : public testing::TestWithParam<ImageListCase>
{
};

// Raw names are the stored ones, with no check that a file exists, so empty names show up too.
std::vector<wxString> Names(const CatalogItemImages& images)
{
    return std::vector<wxString>(images.GetRawNames().begin(), images.GetRawNames().end());
}

TEST_P(ImageListText, Reads)
{
    const ImageListCase& c = GetParam();
    LogCapture log;
    std::unique_ptr<CatalogItemImages> images(CatalogItemImagesHandler::GetImages(c.text));
    ASSERT_TRUE(images);
    EXPECT_EQ(c.defaultIndex, images->GetDefault());
    EXPECT_EQ(wxString(c.listPicture), images->GetCatalogImageName());
    EXPECT_EQ(wxString(c.folder), images->GetImageDir());
    EXPECT_EQ(std::vector<wxString>(c.names.begin(), c.names.end()), Names(*images));
    EXPECT_EQ(c.logged, !log.Texts().empty());
}

// A number with a bad tail keeps its leading digits, so "2x" gives 2, yet it is logged; "250" for
// three names and "-1" both fall back to 0 and are logged. One trailing comma is dropped: "a,"
// holds one name, while ",a" holds two.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImageListText,
    testing::Values(
        ImageListCase{"1;;F;a,b", 1, "", "F", {"a", "b"}, false}, ImageListCase{"0;;F;", 0, "", "F", {}, false},
        ImageListCase{"250;p;F;a,,b", 0, "p", "F", {"a", "", "b"}, true}, ImageListCase{";", 0, "", "", {}, false},
        ImageListCase{"", 0, "", "", {}, false}, ImageListCase{"-1;;F;a", 0, "", "F", {"a"}, true},
        ImageListCase{"2x;;F;a,b,c", 2, "", "F", {"a", "b", "c"}, true},
        ImageListCase{"0;;F;a,", 0, "", "F", {"a"}, false}, ImageListCase{"0;;F;,a", 0, "", "F", {"", "a"}, false},
        // A trailing empty name is written with a comma more than the reader drops.
        ImageListCase{"1;a;b;x.jpg,,", 1, "a", "b", {"x.jpg", ""}, false},
        // A default index past the list names the first picture.
        ImageListCase{"100;;F;a", 0, "", "F", {"a"}, true}, ImageListCase{"2;;F;a,b", 0, "", "F", {"a", "b"}, true},
        ImageListCase{"1;;F;", 0, "", "F", {}, true},
        // A folder with ";" in it is read back whole.
        ImageListCase{"1;p;/home/a;b/imgs/;x,y", 1, "p", "/home/a;b/imgs/", {"x", "y"}, false},
        // Truncated texts give what they hold.
        ImageListCase{"1;;F", 0, "", "F", {}, true}, ImageListCase{"3", 0, "", "", {}, true},
        ImageListCase{"abc;;F;a", 0, "", "F", {"a"}, true}));

TEST(CatalogItemImagesHandler, WritesTheStoredLayout)
{
    CatalogItemImages empty("F");
    EXPECT_EQ("0;;F;", CatalogItemImagesHandler::GetString(empty));

    std::unique_ptr<CatalogItemImages> images(CatalogItemImagesHandler::GetImages("1;p;/data/imgs/;a,,b"));
    EXPECT_EQ("1;p;/data/imgs/;a,,b", CatalogItemImagesHandler::GetString(*images));

    // The index keeps its low 32 bits.
    images->SetDefaultIndex((size_t(1) << 32) + 2);
    EXPECT_EQ("2;p;/data/imgs/;a,,b", CatalogItemImagesHandler::GetString(*images));
}

// Regression: a list whose last name was empty lost that name at every write ("x.jpg,,"
// read back as "x.jpg," and then as "x.jpg"), its main index then pointing past the list.
TEST(CatalogItemImagesHandler, WrittenTextsReadBackToTheSameList)
{
    // Reading text and writing it back must give written. A lone "," stands for one empty name and
    // stays, which keeps it apart from an empty list; "x," loses its comma and, as a single name
    // leaves index 1 past the end, its index becomes 0.
    const struct
    {
        const char* text;
        const char* written;
    } cases[] = {
        {"1;a;b;x.jpg,,", "1;a;b;x.jpg,,"}, {"0;;F;,", "0;;F;,"},      {"2;;F;,,,", "2;;F;,,,"},
        {"1;;F;a,,b", "1;;F;a,,b"},         {"0;;F;a,", "0;;F;a"},     {"0;;F;", "0;;F;"},
        {"1;p;/a;b/;x,", "0;p;/a;b/;x"},    {"5;;F;a,b,", "0;;F;a,b"},
    };
    for (const auto& c : cases)
    {
        LogCapture log;
        const std::unique_ptr<CatalogItemImages> images(CatalogItemImagesHandler::GetImages(c.text));
        const wxString written = CatalogItemImagesHandler::GetString(*images);
        EXPECT_EQ(wxString(c.written), written) << c.text;
        // Reading the written text once more must give the same names, index and text, so saving a
        // list again and again does not wear it down.
        const std::unique_ptr<CatalogItemImages> again(CatalogItemImagesHandler::GetImages(written));
        EXPECT_EQ(Names(*images), Names(*again)) << c.text;
        EXPECT_EQ(images->GetDefault(), again->GetDefault()) << c.text;
        EXPECT_EQ(written, CatalogItemImagesHandler::GetString(*again)) << c.text;
    }
}

TEST(CatalogItemImagesHandler, MalformedTextsNeverFail)
{
    // A fixed seed gives the same 2000 texts on each run, so a failure can be repeated.
    std::mt19937 random(5);
    // Each separator is listed twice, so on average half of the characters drawn are ";" or ",";
    // the draw below leaves out the terminating zero.
    const char alphabet[] = ";;,,09a-";
    for (int i = 0; i < 2000; ++i)
    {
        std::string text(random() % 12, ' ');
        for (char& c : text)
            c = alphabet[random() % (sizeof(alphabet) - 1)];
        LogCapture log;
        std::unique_ptr<CatalogItemImages> images(CatalogItemImagesHandler::GetImages(text));
        ASSERT_TRUE(images);
        EXPECT_LE(images->GetDefault(), 100u);
        EXPECT_TRUE(images->GetDefault() == 0 || images->GetDefault() < images->GetRawNames().GetCount()) << text;
        // The first write may tidy the text, so stability is checked from that written form onward
        // and not against the random input.
        const wxString written = CatalogItemImagesHandler::GetString(*images);
        const std::unique_ptr<CatalogItemImages> again(CatalogItemImagesHandler::GetImages(written));
        EXPECT_EQ(written, CatalogItemImagesHandler::GetString(*again)) << text;
        images->GetDefaultImage(CatalogItemImages::IMAGE_FULL, false);
        EXPECT_TRUE(!images->IsExistImages() || images->GetDefault() < images->GetRawNames().GetCount());
    }
}

TEST(CatalogItemImages, StaticTables)
{
    EXPECT_EQ("S", CatalogItemImages::GetFilePreffix(CatalogItemImages::IMAGE_SMALL));
    EXPECT_EQ("M", CatalogItemImages::GetFilePreffix(CatalogItemImages::IMAGE_MEDIUM));
    EXPECT_EQ("F", CatalogItemImages::GetFilePreffix(CatalogItemImages::IMAGE_FULL));
    EXPECT_EQ(wxSize(98, 76), CatalogItemImages::GetImageSize(CatalogItemImages::IMAGE_SMALL));
    EXPECT_EQ(wxSize(256, 182), CatalogItemImages::GetImageSize(CatalogItemImages::IMAGE_MEDIUM));
    EXPECT_EQ(wxSize(680, 505), CatalogItemImages::GetImageSize(CatalogItemImages::IMAGE_FULL));
    // Folder, size letter and extension are cut: "Fabc123.jpg" leaves "abc123".
    EXPECT_EQ("abc123", CatalogItemImages::ExtractUniqueImageFileName("/data/imgs/Fabc123.jpg"));
    EXPECT_EQ("x", CatalogItemImages::ExtractUniqueImageFileName("Sx.jpg"));
}

/// A picture folder with the gallery pictures n0, n1, n2 and the list picture "list" on
/// disk at the sizes the test creates.
class PictureFolder : public testing::Test
{
protected:
    void SetUp() override
    {
        // The separator at the end is needed, since the tests join folder and file name directly.
        folder = dir.Path() + wxFileName::GetPathSeparator();
        ASSERT_TRUE(wxFileName::Mkdir(folder + "temp"));
        // n2 gets no full-size file although Fn2.jpg is added to the list below, which gives the
        // tests a name whose file is missing.
        for (const char* file : {"Sn0", "Fn0", "Sn1", "Fn1", "Sn2", "Slist"})
            ASSERT_TRUE(WriteBytes(folder + file + ".jpg", "jpg"));
        ASSERT_TRUE(WriteBytes(folder + "temp/Mn1.jpg", "jpg"));
        images = std::make_unique<CatalogItemImages>(folder);
        for (const char* file : {"Fn0.jpg", "Fn1.jpg", "Fn2.jpg"})
            images->AddImage(folder + file);
    }

    TempDir dir;
    wxString folder;
    std::unique_ptr<CatalogItemImages> images;
};

TEST_F(PictureFolder, NamesOnlyPicturesThatExist)
{
    EXPECT_EQ(std::vector<wxString>({"n0", "n1", "n2"}), Names(*images));
    const wxArrayString full = images->GetImages(CatalogItemImages::IMAGE_FULL, false);
    EXPECT_EQ(std::vector<wxString>({folder + "Fn0.jpg", folder + "Fn1.jpg"}),
              std::vector<wxString>(full.begin(), full.end()));
    EXPECT_TRUE(images->GetImages(CatalogItemImages::IMAGE_MEDIUM, false).IsEmpty());
    const wxArrayString temp = images->GetImages(CatalogItemImages::IMAGE_MEDIUM, true);
    // n1 has index 1 in the list but comes first here, because pictures without a medium temporary
    // file are left out; positions in this result are not list indexes.
    ASSERT_EQ(1u, temp.GetCount());
    EXPECT_EQ(folder + "temp" + wxFileName::GetPathSeparator() + "Mn1.jpg", temp[0]);
    EXPECT_EQ(folder + "Sn2.jpg", images->GetFullNameByIndex(2, CatalogItemImages::IMAGE_SMALL));
    // Two ways to an empty answer: n2 is in the list but has no full-size file, and index 3 is
    // past the three names.
    EXPECT_EQ("", images->GetFullNameByIndex(2, CatalogItemImages::IMAGE_FULL));
    EXPECT_EQ("", images->GetFullNameByIndex(3, CatalogItemImages::IMAGE_SMALL));
    EXPECT_EQ("", CatalogItemImages::GetFullImageFileName(CatalogItemImages::IMAGE_SMALL, folder, "", false));
}

TEST_F(PictureFolder, LargestFileOfEachPictureThatHasOne)
{
    // n0 and n1 have their full size, n2 only its medium and small ones; a picture without
    // any file is left out, and temporary files do not count.
    ASSERT_TRUE(WriteBytes(folder + "Mn2.jpg", "jpg"));
    images->AddImage(folder + "Fgone.jpg");
    wxArrayString largest;
    images->FillArrayOfLargestImages(largest);
    EXPECT_EQ(std::vector<wxString>({folder + "Fn0.jpg", folder + "Fn1.jpg", folder + "Mn2.jpg"}),
              std::vector<wxString>(largest.begin(), largest.end()));
    // With the medium file gone, n2 falls back to its small one.
    ASSERT_TRUE(wxRemoveFile(folder + "Mn2.jpg"));
    largest.Clear();
    images->FillArrayOfLargestImages(largest);
    EXPECT_EQ(folder + "Sn2.jpg", largest.Last());
}

TEST_F(PictureFolder, LeavesOutTheDefault)
{
    images->SetDefault(1);
    wxArrayString others;
    images->FillArrayOfImagesExeptDefault(others, CatalogItemImages::IMAGE_SMALL, false);
    EXPECT_EQ(std::vector<wxString>({folder + "Sn0.jpg", folder + "Sn2.jpg"}),
              std::vector<wxString>(others.begin(), others.end()));
    EXPECT_EQ(folder + "Sn1.jpg", images->GetDefaultImage(CatalogItemImages::IMAGE_SMALL, false));
}

TEST_F(PictureFolder, RepairsADefaultPastTheList)
{
    // SetDefaultIndex takes 5 as given for a list of three; GetDefaultImage finds it out of range,
    // logs it, resets the index to 0 and goes on with n0.
    images->SetDefaultIndex(5);
    LogCapture log;
    EXPECT_EQ(folder + "Fn0.jpg", images->GetDefaultImage(CatalogItemImages::IMAGE_FULL, false));
    EXPECT_EQ(0u, images->GetDefault());
    EXPECT_EQ(std::vector<wxString>({"Invalid default index: 5 in CatalogItemImages"}), log.Texts());

    CatalogItemImages none(folder);
    // With no names there is no picture to fall back on, so the answer is empty.
    none.SetDefaultIndex(3);
    EXPECT_EQ("", none.GetDefaultImage(CatalogItemImages::IMAGE_FULL, false));
}

TEST_F(PictureFolder, ChoosingTheMainPictureDeletesTheListPicture)
{
    images->SetCatalogImage(folder + "Slist.jpg");
    EXPECT_EQ(folder + "Slist.jpg", images->GetCatalogImage(false));
    // Choosing a main picture through SetDefault removes the separate list picture from disk and
    // clears its name, while the gallery's own small file Sn2.jpg is kept. A caller that still
    // needs the list picture must copy it first.
    images->SetDefault(2);
    EXPECT_FALSE(wxFileName::FileExists(folder + "Slist.jpg"));
    EXPECT_EQ("", images->GetCatalogImageName());
    EXPECT_EQ("", images->GetCatalogImage(false));
    EXPECT_EQ(2u, images->GetDefault());
    EXPECT_TRUE(wxFileName::FileExists(folder + "Sn2.jpg"));
}

} // namespace
