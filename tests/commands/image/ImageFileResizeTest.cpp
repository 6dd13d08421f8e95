// The pictures made of a downloaded photo or thumbnail: sizes kept or fitted, and
// pictures that declare a huge size refused before they are decoded.
#include "commands/FileHelper.h"
#include "data/CatalogItem.h"
#include "data/CatalogItemImages.h"
#include "imaging/ImgConvertor.h"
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

TEST_F(ImageFileResize, APhotoThatFitsTheFullSizeIsKeptAsItIsAndLargerOnesAreFitted)
{
    struct Case
    {
        wxSize photo;
        wxSize full;
    };
    const Case cases[] = {
        {{320, 240}, {320, 240}}, // a usual site photo: not enlarged
        {{680, 505}, {680, 505}},
        {{680, 506}, {680, 505}},
        {{800, 600}, {680, 505}},
        {{200, 400}, {200, 400}}, // taller than the medium size, smaller than the full one
    };
    int n = 0;
    for (const Case& c : cases)
    {
        const wxString file = Download(c.photo, wxString::Format("%d.tmp", ++n));
        ASSERT_TRUE(FileHelper::ImageFileResize(&m_offer, CommandEnums::DOWNLOAD_FILE_IMAGE, file, TempName(file)))
            << c.photo.x << "x" << c.photo.y;
        const wxSize expected[] = {c.full, CatalogItemImages::GetImageSize(CatalogItemImages::IMAGE_MEDIUM),
                                   CatalogItemImages::GetImageSize(CatalogItemImages::IMAGE_SMALL)};
        const CatalogItemImages::ImageType sizes[] = {CatalogItemImages::IMAGE_FULL, CatalogItemImages::IMAGE_MEDIUM,
                                                      CatalogItemImages::IMAGE_SMALL};
        for (size_t i = 0; i < 3; ++i)
        {
            const wxImage picture(FileHelper::GetImageFileName(sizes[i], file));
            EXPECT_EQ(expected[i], picture.GetSize()) << c.photo.x << "x" << c.photo.y << " size " << i;
            EXPECT_TRUE(wxFileExists(FileHelper::GetImageFileName(sizes[i], TempName(file))));
        }
        EXPECT_FALSE(wxFileExists(file));
    }
    EXPECT_EQ(std::size(cases), m_offer.GetImageList()->GetRawNames().GetCount());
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
