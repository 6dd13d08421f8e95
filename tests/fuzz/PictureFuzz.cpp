// Drives the readers of downloaded pictures with arbitrary bytes, written to a download
// file as the engine writes them: an offer's list picture (the small size only), a photo
// (the three sizes from one decoding) and a phone-number picture read with the phone masks,
// with the picture decoders that the program registers. The first byte chooses the reader.
#include "FuzzSupport.h"
#include "OcrPictures.h"
#include "commands/FileHelper.h"
#include "commands/ValuePicture.h"
#include "data/CatalogItem.h"
#include "data/CatalogItemImages.h"
#include "data/ocr/SimpleReader.h"
#include "imaging/PictureHandlers.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

using namespace Dravnel::Core;

namespace
{

std::filesystem::path g_folder;
Dravnel::OcrPictures::PhoneMasks* g_masks = nullptr; // for the whole run

void SetUp()
{
    Dravnel::Test::UseTemporaryHome();
    PictureHandlers::Add();
    g_folder = std::filesystem::path(std::getenv("DRAVNEL_HOME")) / "imgs";
    std::filesystem::create_directories(g_folder / "temp");
    g_masks = new Dravnel::OcrPictures::PhoneMasks();
    if (g_masks->Masks().IsEmpty())
    {
        std::fprintf(stderr, "picture fuzz set-up: no phone masks\n");
        std::abort();
    }
}

/// The input in a new download file; every file of the folder is removed afterwards.
class DownloadFile
{
public:
    explicit DownloadFile(const std::string& bytes) { std::ofstream(m_path, std::ios::binary) << bytes; }
    ~DownloadFile()
    {
        for (const std::filesystem::path& folder : {g_folder, g_folder / "temp"})
            for (const auto& entry : std::filesystem::directory_iterator(folder))
                if (entry.is_regular_file())
                    std::filesystem::remove(entry.path());
    }
    DownloadFile(const DownloadFile&) = delete;
    DownloadFile& operator=(const DownloadFile&) = delete;

    wxString Path() const { return wxString::FromUTF8(m_path.string()); }
    wxString TempPath() const { return wxString::FromUTF8((g_folder / "temp" / "1234.tmp").string()); }

private:
    std::filesystem::path m_path = g_folder / "1234.tmp";
};

void Resize(const Dravnel::Test::FuzzInput& input, CommandEnums::CmdDownloadFileType kind)
{
    const DownloadFile file(input.text);
    CatalogItem offer;
    offer.SetImageList(new CatalogItemImages(wxString::FromUTF8((g_folder / "").string())));
    FileHelper::ImageFileResize(&offer, kind, file.Path(), file.TempPath());
}

void ListPicture(const Dravnel::Test::FuzzInput& input) { Resize(input, CommandEnums::DOWNLOAD_FILE_CATALOG_IMAGE); }

void Photo(const Dravnel::Test::FuzzInput& input) { Resize(input, CommandEnums::DOWNLOAD_FILE_IMAGE); }

void PhonePicture(const Dravnel::Test::FuzzInput& input)
{
    const DownloadFile file(input.text);
    SimpleReader reader;
    reader.SetMask(g_masks->Masks());
    wxString text;
    ValuePicture::ReadFile(reader, file.Path(), text, 80);
}

} // namespace

const Dravnel::Test::FuzzTarget& Dravnel::Test::GetFuzzTarget()
{
    static const FuzzTarget target{SetUp, {ListPicture, Photo, PhonePicture}};
    return target;
}
