// The pictures made of a downloaded photo or thumbnail: the stored sizes, and
// pictures that declare a huge size refused before they are decoded.
#include "commands/FileHelper.h"
#include "data/CatalogItem.h"
#include "data/CatalogItemImages.h"
#include "imaging/ImgConvertor.h"
#include "imaging/PictureFile.h"
#include "support/HugePictures.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/image.h>

using namespace Dravnel::Core;
using namespace Dravnel::Test;

namespace
{

class ImageFileResize : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (!wxImage::FindHandler(wxBITMAP_TYPE_JPEG))
            wxInitAllImageHandlers();
    }
    void SetUp() override
    {
        m_folder = m_dir.File("day") + wxFileName::GetPathSeparator();
        ASSERT_TRUE(FileHelper::MakeFolder(m_folder));
        m_offer.SetImageList(new CatalogItemImages(m_folder));
    }
    void TearDown() override { delete ImgConvertor::GetInstance(); }

    /// A downloaded photo of that size, as the download leaves it.
    wxString Download(const wxSize& size, const wxString& name = "1.tmp")
    {
        wxImage photo(size.GetWidth(), size.GetHeight());
        photo.SetRGB(wxRect(size), 30, 90, 160);
        const wxString file = m_folder + name;
        EXPECT_TRUE(photo.SaveFile(file, wxBITMAP_TYPE_JPEG));
        return file;
    }
    wxString TempName(const wxString& file) const
    {
        return m_folder + "temp" + wxFileName::GetPathSeparator() + wxFileName(file).GetFullName();
    }
    size_t FilesIn(const wxString& folder) const
    {
        wxArrayString files;
        return wxDir::GetAllFiles(folder, &files, wxEmptyString, wxDIR_FILES);
    }

    TempDir m_dir;
    wxString m_folder;
    CatalogItem m_offer;
};

} // namespace

// Regression: photos that fit the full size were kept at their own size, so views laid out
// for the full size showed them small. Every photo is fitted into each stored size, smaller
// ones enlarged, and fills the full size from its top to its bottom.
TEST_F(ImageFileResize, EveryPhotoIsFittedIntoTheThreeStoredSizesSmallerOnesEnlarged)
{
    const wxSize photos[] = {
        {320, 240}, // a usual site photo
        {400, 300}, {680, 505}, {680, 506},
        {800, 600}, {200, 400}, // taller than the medium size, smaller than the full one
    };
    const CatalogItemImages::ImageType sizes[] = {CatalogItemImages::IMAGE_FULL, CatalogItemImages::IMAGE_MEDIUM,
                                                  CatalogItemImages::IMAGE_SMALL};
    int n = 0;
    for (const wxSize& photo : photos)
    {
        const wxString file = Download(photo, wxString::Format("%d.tmp", ++n));
        ASSERT_TRUE(FileHelper::ImageFileResize(&m_offer, CommandEnums::DOWNLOAD_FILE_IMAGE, file, TempName(file)))
            << photo.x << "x" << photo.y;
        for (const CatalogItemImages::ImageType size : sizes)
        {
            const wxImage picture(FileHelper::GetImageFileName(size, file));
            EXPECT_EQ(CatalogItemImages::GetImageSize(size), picture.GetSize())
                << photo.x << "x" << photo.y << " size " << size;
            EXPECT_TRUE(wxFileExists(FileHelper::GetImageFileName(size, TempName(file))));
        }
        // Each of these photos fits the full size by its height: the photo's blue reaches
        // from the first row to the last in the middle column.
        const wxImage full(FileHelper::GetImageFileName(CatalogItemImages::IMAGE_FULL, file));
        for (const int y : {1, 250, 503})
            EXPECT_TRUE(full.IsOk() && full.GetBlue(340, y) > 120 && full.GetRed(340, y) < 80)
                << photo.x << "x" << photo.y << " at row " << y;
        EXPECT_FALSE(wxFileExists(file));
    }
    EXPECT_EQ(std::size(photos), m_offer.GetImageList()->GetRawNames().GetCount());
}

// A hostile site's photo or thumbnail: some 50 kB that declare 20000 x 20000 pixels. It
// makes no picture, its download file is removed, and the refusal quotes its size.
TEST_F(ImageFileResize, PicturesDeclaringHugeSizesMakeNoPictures)
{
    const std::string png = HugePictures::Png(20000, 20000);
    const std::string jpeg = HugePictures::Jpeg(20000, 20000);
    for (const auto kind : {CommandEnums::DOWNLOAD_FILE_IMAGE, CommandEnums::DOWNLOAD_FILE_CATALOG_IMAGE})
        for (const std::string* bytes : {&png, &jpeg})
        {
            const wxString file = m_folder + "huge.tmp";
            ASSERT_TRUE(HugePictures::Write(file, *bytes));
            LogCapture log;
            EXPECT_FALSE(FileHelper::ImageFileResize(&m_offer, kind, file, TempName(file))) << kind;
            EXPECT_TRUE(log.Contains("20000 x 20000")) << kind;
            wxRemoveFile(file); // a thumbnail's file stays, as with any picture not made
            EXPECT_EQ(0u, FilesIn(m_folder)) << kind;
            EXPECT_EQ(0u, FilesIn(m_folder + "temp")) << kind;
        }
    EXPECT_EQ(0u, m_offer.GetImageList()->GetRawNames().GetCount());
    EXPECT_TRUE(m_offer.GetImage().empty());
}

// Regression: a photo's three sizes were made of the whole decoded picture, which took eight
// bytes a pixel of the bytes in flight while it was decoded and scaled: a photo of 12
// megapixels held 96 MB, so a page of large photos was made one photo after another. Its
// rows go into the three sizes as they are decoded now, and only a few of them are held.
TEST_F(ImageFileResize, ALargePhotosSizesAreMadeHoldingAFewOfItsRows)
{
    const wxString file = m_folder + "large.tmp";
    ASSERT_TRUE(HugePictures::Write(file, HugePictures::Png(4000, 3000)));
    PictureFile::ResetPeak();
    ASSERT_TRUE(FileHelper::ImageFileResize(&m_offer, CommandEnums::DOWNLOAD_FILE_IMAGE, file, TempName(file)));
    EXPECT_LT(PictureFile::GetAccounting().peak, uint64_t(4) << 20);
    EXPECT_EQ(0u, PictureFile::GetAccounting().held);
    // The black photo fills the full size by its height, framed by white columns.
    const wxImage full(FileHelper::GetImageFileName(CatalogItemImages::IMAGE_FULL, file));
    ASSERT_EQ(wxSize(680, 505), full.GetSize());
    EXPECT_LT(full.GetRed(340, 250), 10);
    EXPECT_GT(full.GetRed(2, 250), 245);
    EXPECT_EQ(1u, m_offer.GetImageList()->GetRawNames().GetCount());
    EXPECT_FALSE(wxFileExists(file));
}
