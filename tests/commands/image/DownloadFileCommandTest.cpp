// The download file command against the demo site's photos and a small server of the test
// for the faults: file names, day folders, the three picture sizes, the offers' progress
// and the one image batch.

#include "commands/DownloadFileCommand.h"

#include "../../database/StorageFixture.h"
#include "../CommandFixture.h"
#include "../PageServer.h"
#include "DemoCatalog.h"
#include "DemoSite.h"
#include "Pictures.h"
#include "commands/CommandsDataBaseProvider.h"
#include "commands/FileHelper.h"
#include "data/CatalogItemImages.h"
#include "factory/FilesRoot.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "wxpoco/wxDecompress.h"

#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/wfstream.h>

namespace
{

using namespace Dravnel::Test;
using Dravnel::DemoSite::DemoSite;
namespace Pictures = Dravnel::DemoSite::Pictures;

// Progress states are bits joined with |. A finished offer drops the in-process bit and keeps the
// rest, so 4 with that bit ends as 4.
constexpr int ProgressAllPhotos = 4;
// Added to the offer's earlier state when a file fails: 1 becomes 16 | 1, which is 17.
constexpr int ProgressUnfinished = 16;

/// The single-offer refreshes raised by a run.
struct Refreshes
{
    // Batches are not checked here; the offers that came with one are only deleted.
    void OnItems(CatalogItemsInformation batch) { batch.DeleteOffers(); }
    void OnItem(CatalogItemInformation update)
    {
        // The lock is shared with Kinds(), because refreshes may come from another thread than the
        // one that reads them.
        std::lock_guard<std::mutex> guard(lock);
        kinds.push_back(update.kind);
    }
    std::vector<int> Kinds()
    {
        std::lock_guard<std::mutex> guard(lock);
        // Returns a copy made under the lock, so the caller can go through it while more refreshes
        // arrive.
        return kinds;
    }

    std::mutex lock;
    std::vector<int> kinds;
};

/// Every file below the folder, relative to it, sorted.
std::vector<wxString> FilesBelow(const wxString& folder)
{
    // GetAllFiles also goes into subfolders but lists files only; an empty folder leaves no trace
    // in the result.
    wxArrayString files;
    wxDir::GetAllFiles(folder, &files);
    std::vector<wxString> relative;
    for (const wxString& file : files)
    {
        wxFileName name(file);
        name.MakeRelativeTo(folder);
        relative.push_back(name.GetFullPath());
    }
    // The order in which a folder is read is not fixed, so the list is sorted to give the same
    // result each time.
    std::sort(relative.begin(), relative.end());
    return relative;
}

// Runs the download command in the test's own process, with a files folder inside the temporary
// folder and the storage fixture's database behind the provider. A test sets constants in
// m_harness, calls Run with offers and addresses, then reads the results through Offer and Slots.
// Both look into the current command's result, so they hold only until that command is replaced or
// reset.
class DownloadFiles : public StorageFixture
{
protected:
    static void TearDownTestSuite() { s_definition.reset(); }

    void SetUp() override
    {
        // Must come first: the temporary folder and the database provider used below belong to the
        // base fixture.
        StorageFixture::SetUp();
        std::string error;
        ASSERT_TRUE(m_site.Start(DemoSite::Options(), error)) << error;
        // Ends with a separator because folder names such as "imgs" are appended to it directly.
        m_root = m_dir.File("files") + wxFileName::GetPathSeparator();
        ASSERT_TRUE(wxMkdir(m_root));
        // The engine context points into m_harness, and the workflow context is built on the
        // engine context, so they have to be made in this order.
        m_engine = std::make_unique<AbstractContext>(m_root, false, false, nullptr, &m_harness.siteValues,
                                                     &m_harness.statistic);
        m_context = std::make_unique<WorkflowContext>(*m_engine, &m_harness.runValues, nullptr);
        m_harness.statistic.Init(&m_refreshes, &Refreshes::OnItems, &Refreshes::OnItem);
        // Kind 1 puts files under "imgs"; the archive test sets 3 and gets "archs". TypeFileName
        // is set to 0 by the test that wants names taken from the addresses.
        m_harness.SetConst("TypeFile", new ClassValue(1));
        m_harness.SetConst("TypeFileName", new ClassValue(1));
        CommandsDataBaseProvider::GetInstance()->SetDataBaseProvider(&m_provider);
    }
    void TearDown() override
    {
        // The command goes first, while the provider and the site it worked with still exist.
        m_harness.command.reset();
        delete CommandsDataBaseProvider::GetInstance();
        m_site.Stop();
    }

    /// The dated folder of photos of today.
    wxString DayFolder() const
    {
        return m_root + "imgs" + wxFileName::GetPathSeparator() + wxDateTime::Now().FormatISODate() +
               wxFileName::GetPathSeparator();
    }

    /// An offer with an id and an empty picture list in `folder` (none: the command's).
    static CatalogItem* NewOffer(size_t id, int progress, const wxString& folder = wxString())
    {
        // The offer is handed over as a bare pointer; Run puts it into the previous command's
        // output, and the tests then read it back through Offer.
        auto* offer = new CatalogItem();
        offer->SetId(id);
        offer->SetProgressStateId(progress);
        offer->SetImageList(new CatalogItemImages(folder));
        return offer;
    }

    /// Runs the command on the offers with the file addresses ("PageNumbers" of them); with
    /// a definition, the factory's command of that definition instead.
    bool Run(const std::vector<CatalogItem*>& offers, const std::vector<wxString>& urls,
             CommandData* definition = nullptr)
    {
        // Must match the number of addresses, because the command is given one "DownloadFileUrl_"
        // value for each, counted from 0.
        m_harness.SetConst("PageNumbers", new ClassValue(static_cast<int>(urls.size())));
        // Kept in a member, not in a local, so that the result handed to the command is still
        // there while a test looks at what the run left.
        m_previous = std::make_unique<CommandResultData>();
        for (CatalogItem* offer : offers)
            m_previous->GetOutputData().Add(offer);
        for (size_t i = 0; i < urls.size(); ++i)
        {
            auto* value = new ValueData(nullptr, ValueData::VALUE_VARIABLE);
            value->SetValue(new ClassValue(urls[i]));
            m_previous->GetOutputValues()[wxString::Format("DownloadFileUrl_%d", static_cast<int>(i))] = value;
        }
        // The factory path tests that a command can be made from a site definition; the other path
        // uses the harness's own definition, filled by SetConst.
        if (definition)
            m_harness.command.reset(
                static_cast<AbstractCommand*>(WorkFlowFactory::GetInstance()->GetCommand(definition)));
        else
            m_harness.command = std::make_unique<DownloadFileCommand>(&m_harness.data);
        // The input must carry the same definition the command was made from, or its constants
        // would come from the wrong one.
        CommandData* data = definition ? definition : &m_harness.data;
        m_harness.command->Create(CommandInputData(nullptr, m_context.get(), data, m_previous.get()));
        return m_harness.command->Execute();
    }

    CatalogItem* Offer(size_t i) const { return m_harness.command->GetResult()->GetOutputData()[i]; }
    // One result per file, at the position of its address; a file's error is found here even when
    // the whole command succeeds.
    ArrayResultData& Slots() const { return m_harness.command->GetResult()->GetThreadResults(); }

    /// The demo site's photo k of the first offer with five photos.
    wxString DemoPhoto(int k)
    {
        size_t number = 0;
        // The count is tested before Get, so the search stops at the end of the list. The photo
        // number k must be 0 to 4, as the offer found has five photos.
        while (number < m_site.OfferCount() && m_site.Generator().Get(number).photos != 5)
            ++number;
        return wxString::Format("%s/photo/%zu/%d.jpg", m_site.Address(), number, k);
    }

    LogCapture m_log;
    DemoSite m_site;
    wxString m_root;
    // Declared before the two contexts, which refer to its values: members are destroyed in
    // reverse order, so the contexts go first.
    CommandHarness m_harness{COMMAND_TYPE_DOWNLOAD_FILE, "http://127.0.0.1:9/"};
    std::unique_ptr<AbstractContext> m_engine;
    std::unique_ptr<WorkflowContext> m_context;
    std::unique_ptr<CommandResultData> m_previous;
    Refreshes m_refreshes;
    /// The demo site's definition, for the test that runs its command.
    static std::unique_ptr<DemoDefinition> s_definition;
};

std::unique_ptr<DemoDefinition> DownloadFiles::s_definition;

TEST(FileNames, PicturesAndSafeBaseNames)
{
    const wxString sep = wxFileName::GetPathSeparator();
    // The size is a letter put before the name, F for full and S for small, and only the last
    // extension is exchanged. That is why "car.jpg.tmp" becomes "Scar.jpg.jpg", with the extension
    // doubled.
    EXPECT_EQ(sep + "d" + sep + "F1234567.jpg",
              FileHelper::GetImageFileName(CatalogItemImages::IMAGE_FULL, sep + "d" + sep + "1234567.tmp"));
    EXPECT_EQ("Scar.jpg.jpg", FileHelper::GetImageFileName(CatalogItemImages::IMAGE_SMALL, "car.jpg.tmp"));

    // The address is decoded before its last part is taken, so an encoded slash cannot hide a
    // folder: "..%2F..%2Fx.jpg" gives "x.jpg". Names with a space, a semicolon or a letter outside
    // ASCII give an empty name, as does one that is too long. A null name marks the longest
    // accepted one, where only the length is checked.
    const struct
    {
        const char* address;
        const char* name;
    } cases[] = {
        {"http://h/photo/1/photo.jpg", "photo.jpg"},
        {"http://h/photo/1/../../x.jpg", "x.jpg"},
        {"http://h/photo/..%2F..%2Fx.jpg", "x.jpg"},
        {"http://h/photo/%2E%2E", ""},
        {"http://h/", ""},
        {"http://h/photo/a%20b.jpg", ""},
        {"http://h/photo/a;b.jpg", ""},
        {"http://h/photo/%D1%84.jpg", ""},
        {"http://h/photo/aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa.jpg", ""},
        {"http://h/photo/aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa.jpg", nullptr},
    };
    for (const auto& c : cases)
    {
        const wxString name = FileHelper::SafeBaseName(c.address);
        if (c.name)
            EXPECT_EQ(c.name, name) << c.address;
        else
            EXPECT_EQ(64u, name.length()) << c.address;
    }
}

TEST(FileNames, DownloadFilesTakeNamesThatNoFileOrPictureHolds)
{
    LogCapture log;
    TempDir dir;
    const wxString folder = dir.Path() + wxFileName::GetPathSeparator();
    // The folder has to exist first, since CreateDownloadFile does not make it; the last check
    // below shows that it then returns an empty path.
    ASSERT_TRUE(FileHelper::MakeFolder(folder));
    const wxString first = FileHelper::CreateDownloadFile(folder, "photo.jpg");
    // The same name is asked for again while the first file is still in place, so another path
    // must come back.
    const wxString second = FileHelper::CreateDownloadFile(folder, "photo.jpg");
    EXPECT_EQ(folder + "photo.jpg.tmp", first);
    EXPECT_FALSE(second.empty());
    EXPECT_NE(first, second);
    // A finished download leaves its pictures, not its file: the name stays taken.
    wxRemoveFile(first);
    // A picture of one size, here an empty medium one, is enough to keep the name taken.
    wxFFileOutputStream(folder + "Mphoto.jpg.jpg").Close();
    const wxString third = FileHelper::CreateDownloadFile(folder, "photo.jpg");
    // Only the ending is fixed, not the changed name; ".jpg.tmp" has to stay so that the picture
    // names are built as usual.
    EXPECT_TRUE(third.EndsWith(".jpg.tmp") && third != first && third != second) << third;
    EXPECT_TRUE(FileHelper::CreateDownloadFile(folder + "missing" + wxFileName::GetPathSeparator(), "a").empty());
}

TEST_F(DownloadFiles, FivePhotosOfOneOfferTakeSlotsZeroToFourAndEndAtProgressFour)
{
    std::vector<wxString> urls;
    for (int k = 0; k < 5; ++k)
        urls.push_back(DemoPhoto(k));
    ASSERT_TRUE(Run({NewOffer(1, ProgressAllPhotos | CatalogItem::PROGRESS_IN_PROCESS)}, urls))
        << m_harness.command->GetResult()->GetCommandError();

    // A failed file can hide behind a successful run, so each slot is checked for its own error.
    ASSERT_EQ(5u, Slots().GetCount());
    for (size_t i = 0; i < 5; ++i)
        EXPECT_TRUE(Slots()[i]->GetCommandError().empty()) << i << ": " << Slots()[i]->GetCommandError();
    const CatalogItemImages& images = *Offer(0)->GetImageList();
    EXPECT_EQ(5u, images.GetRawNames().GetCount());
    EXPECT_EQ(DayFolder(), images.GetImageDir());
    // The offer began with 4 and the in-process bit; the end of its last file must clear that bit
    // and leave 4.
    EXPECT_EQ(ProgressAllPhotos, Offer(0)->GetProgressStateId());
    // One refresh for the offer as a whole, not one for each of its five photos.
    EXPECT_EQ(std::vector<int>{CatalogItemInformation::CHANGE_PHOTOS}, m_refreshes.Kinds());

    // Three sizes of each photo, made from one decoded image; no download file and, the
    // image batch stored, no copy under "temp".
    const std::vector<wxString> files = FilesBelow(DayFolder());
    // Five photos in three sizes make 15 files; a download file left behind or a lost size changes
    // the count.
    EXPECT_EQ(15u, files.size());
    for (const wxString& file : files)
        EXPECT_FALSE(file.EndsWith(".tmp") || file.StartsWith("temp")) << file;
    for (const auto size :
         {CatalogItemImages::IMAGE_FULL, CatalogItemImages::IMAGE_MEDIUM, CatalogItemImages::IMAGE_SMALL})
        for (const wxString& file : images.GetImages(size, false))
        {
            // The file is loaded again, so the size compared is that of the stored picture and not
            // one the command reported.
            wxImage picture(file);
            EXPECT_EQ(CatalogItemImages::GetImageSize(size), picture.GetSize()) << file;
        }
    // Without this count the loop above would also pass on an empty list.
    EXPECT_EQ(5u, images.GetImages(CatalogItemImages::IMAGE_FULL, false).GetCount());
}

TEST_F(DownloadFiles, TheDemoSitesPhotoCommandMakesTheThreeSizes)
{
    // Kept to the end of the suite: the command made of it outlives the test's body.
    s_definition = std::make_unique<DemoDefinition>();
    const DemoDefinition& definition = *s_definition;
    ASSERT_TRUE(definition.demo);
    CommandsData& commands = definition.Page()->GetWorkflows()[0]->GetCommands();
    // The photo command is taken by its place at the end of the workflow; the assert on its type
    // catches a definition whose order has changed.
    CommandData* photos = commands[commands.GetCount() - 1];
    ASSERT_EQ(COMMAND_TYPE_DOWNLOAD_FILE, photos->GetType());
    // The factory's default counts and naming, as a workflow fills them in before its first step.
    const ValueDataStringHashMap& defaults =
        *WorkFlowFactory::GetInstance()->GetCommandDefaultValues(COMMAND_TYPE_DOWNLOAD_FILE);
    // Only missing values are filled in, so whatever the definition sets itself stays in force.
    for (const char* name : {"TypeFileName", "PageNumbers", "FileNumbers"})
        if (!photos->GetValuesHashMap().Find(name))
        {
            // Cloned because the defaults belong to the factory and serve other commands too.
            ValueData* copy = defaults.Find(name)->Clone();
            copy->SetStable(true);
            photos->GetValuesHashMap()[name] = copy;
        }
    // The run's site session, under the definition's workflow.
    auto* session = new ClassValue(ClassValue::TYPE_OBJECT);
    session->SetObject(new Session());
    auto* shared = new ValueData(nullptr, ValueData::VALUE_WORKFLOW);
    shared->SetValue(session);
    // Stored under the command's own workflow index, not under 0, since the command comes from a
    // real definition with its own index.
    m_harness.SetRunValue(photos->GetWorkflowIndex(), "SessionCredantial", shared);
    ASSERT_TRUE(Run({NewOffer(1, 1)}, {DemoPhoto(0)}, photos));

    // Run casts the factory's result without a check, so the actual type is tested here.
    EXPECT_NE(nullptr, dynamic_cast<DownloadFileCommand*>(m_harness.command.get()));
    const CatalogItemImages& images = *Offer(0)->GetImageList();
    // The log lines are gathered only to explain a failure of the assert below, which also guards
    // the reads at index 0.
    wxString errors;
    for (const wxString& line : m_log.Texts())
        errors << line << "\n";
    ASSERT_EQ(1u, images.GetRawNames().GetCount()) << errors;
    for (const auto size :
         {CatalogItemImages::IMAGE_FULL, CatalogItemImages::IMAGE_MEDIUM, CatalogItemImages::IMAGE_SMALL})
        EXPECT_EQ(CatalogItemImages::GetImageSize(size), wxImage(images.GetFullNameByIndex(0, size)).GetSize());
    EXPECT_EQ(3u, FilesBelow(DayFolder()).size());
}

TEST_F(DownloadFiles, AddressNamesStayInTheDayFolderAndNeverOverwriteEachOther)
{
    PageServer server;
    // Two different photos are served under the same file name, so an overwritten file shows in
    // the pixels and not only in the count.
    const std::string photo = Pictures::Photo(3, 1, 0);
    const std::string other = Pictures::Photo(3, 2, 0);
    server.Route("/a/", [&](auto&, auto& response, int) { PageServer::Send(response, 200, "image/jpeg", photo); });
    server.Route("/b/", [&](auto&, auto& response, int) { PageServer::Send(response, 200, "image/jpeg", other); });
    m_harness.SetConst("TypeFileName", new ClassValue(0));
    // Decoded, this path climbs three folders up; the file must still end as "Fx.jpg.jpg" in the
    // day folder.
    const wxString escaping = wxString::FromUTF8(server.Url("/a/..%2F..%2F..%2Fx.jpg"));
    // The catalog gives its offers the day folder; written without its final separator it
    // still names the folder, which is made when missing.
    const wxString folder = DayFolder().BeforeLast(wxFileName::GetPathSeparator());
    ASSERT_TRUE(Run(
        {NewOffer(1, 1, folder), NewOffer(2, 1, folder), NewOffer(3, 1, folder)},
        {wxString::FromUTF8(server.Url("/a/photo.jpg")), wxString::FromUTF8(server.Url("/b/photo.jpg")), escaping}));

    const std::vector<wxString> files = FilesBelow(m_root);
    // Three offers with one photo each, in three sizes, make 9 files. If the second "photo.jpg"
    // had replaced the first, there would be only 6.
    EXPECT_EQ(9u, files.size());
    for (const wxString& file : files)
        EXPECT_TRUE(
            file.StartsWith("imgs" + wxString(wxFileName::GetPathSeparator()) + wxDateTime::Now().FormatISODate()))
            << file;
    // Each offer keeps its own photo: whichever came first has the address's name, the
    // other a numbered one.
    const wxString first = Offer(0)->GetImageList()->GetFullNameByIndex(0, CatalogItemImages::IMAGE_FULL);
    const wxString second = Offer(1)->GetImageList()->GetFullNameByIndex(0, CatalogItemImages::IMAGE_FULL);
    ASSERT_FALSE(first.empty() || second.empty());
    EXPECT_NE(first, second);
    // The downloads may finish in either order, so either offer may hold the plain name.
    EXPECT_TRUE(first == DayFolder() + "Fphoto.jpg.jpg" || second == DayFolder() + "Fphoto.jpg.jpg")
        << first << " " << second;
    const wxImage one(first);
    const wxImage two(second);
    // A picture that did not load has no pixel data, so this must hold before the comparison.
    ASSERT_TRUE(one.IsOk() && two.IsOk());
    // wxImage keeps three bytes per pixel. The size of the first picture is used for both, which
    // works because full pictures share one size.
    const size_t bytes = static_cast<size_t>(one.GetWidth() * one.GetHeight() * 3);
    EXPECT_FALSE(std::equal(one.GetData(), one.GetData() + bytes, two.GetData()));
    EXPECT_EQ(DayFolder() + "Fx.jpg.jpg",
              Offer(2)->GetImageList()->GetFullNameByIndex(0, CatalogItemImages::IMAGE_FULL));
}

// The run took the data-files folder when it began: after the user chose another folder in
// the options, photos downloaded later in the same run went on into the old one, while the
// setting named the new one.
TEST_F(DownloadFiles, APhotoDownloadedAfterTheFolderChangedLandsInTheNewFolder)
{
    const std::string photo = Pictures::Photo(3, 1, 0);
    const wxString sep = wxFileName::GetPathSeparator();
    struct Case
    {
        const char* name;
        /// Whether the folder changes once part of the photo was written, rather than before
        /// its answer comes.
        bool midBody;
    };
    const std::vector<Case> cases{{"changed before the answer", false}, {"changed while the file is written", true}};
    // Gives each pass a folder of its own, "moved1" and then "moved2", so files from the first
    // pass cannot satisfy the second.
    int number = 0;
    for (const Case& c : cases)
    {
        // The pass before left the context on its new folder, so each case starts again from the
        // fixture's.
        m_engine->GetFilesRoot().Set(m_root);
        // Worked out before the run, because the handler watches this folder for the download file
        // and the root changes under it.
        const wxString oldDay = m_engine->GetFilesRootPath() + "imgs" + sep + wxDateTime::Now().FormatISODate() + sep;
        const wxString newRoot = m_dir.File(wxString::Format("moved%d", ++number)) + sep;
        // Declared after the values its handler refers to, so the server is gone before they are.
        PageServer server;
        server.Route("/photo/",
                     [&](auto&, Poco::Net::HTTPServerResponse& response, int)
                     {
                         // The request is already under way here, but no byte of the answer has
                         // been sent, so the folder changes before there is anything to write.
                         if (!c.midBody)
                         {
                             m_engine->GetFilesRoot().Set(newRoot);
                             PageServer::Send(response, 200, "image/jpeg", photo);
                             return;
                         }
                         response.setStatus(Poco::Net::HTTPResponse::HTTP_OK);
                         response.setContentType("image/jpeg");
                         // The full length is announced first, so the client knows after the first
                         // half that more is coming and keeps the file open.
                         response.setContentLength(static_cast<std::streamsize>(photo.size()));
                         std::ostream& out = response.send();
                         const size_t half = photo.size() / 2;
                         out.write(photo.data(), static_cast<std::streamsize>(half));
                         // Pushes the first half out to the client; left in the buffer, it might
                         // not lead to a download file, and the wait below would run out.
                         out.flush();
                         // The rest once the download file is there, in the folder taken before.
                         const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
                         while (wxDir::FindFirst(oldDay, "*.tmp", wxDIR_FILES).empty() &&
                                std::chrono::steady_clock::now() < deadline)
                             std::this_thread::sleep_for(std::chrono::milliseconds(1));
                         m_engine->GetFilesRoot().Set(newRoot);
                         // Subtracting the half covers odd lengths too: 5 bytes go out as 2 and
                         // then 3.
                         out.write(photo.data() + half, static_cast<std::streamsize>(photo.size() - half));
                     });
        // Read before Run, because the handler moves the root during the run.
        const wxString oldRoot = m_engine->GetFilesRootPath();
        ASSERT_TRUE(Run({NewOffer(static_cast<size_t>(number), 1)}, {wxString::FromUTF8(server.Url("/photo/a.jpg"))}))
            << c.name;
        // Makes sure the handler really changed the folder; otherwise the checks below would say
        // nothing about the move.
        ASSERT_EQ(newRoot, m_engine->GetFilesRootPath()) << c.name;

        const wxString newDay = newRoot + "imgs" + sep + wxDateTime::Now().FormatISODate() + sep;
        // Looks at the whole old root, so a forgotten download file counts as well as a finished
        // picture.
        EXPECT_EQ(std::vector<wxString>{}, FilesBelow(oldRoot)) << c.name << ": left in the old folder";
        EXPECT_EQ(3u, FilesBelow(newDay).size()) << c.name;
        const CatalogItem& offer = *Offer(0);
        EXPECT_EQ(newDay, offer.GetImageList()->GetImageDir()) << c.name;
        const wxString full = offer.GetImageList()->GetFullNameByIndex(0, CatalogItemImages::IMAGE_FULL);
        EXPECT_TRUE(full.StartsWith(newDay) && wxFileExists(full)) << c.name << ": " << full;
        // The offer's own picture path is kept apart from its picture list, so it has to follow
        // the move separately.
        EXPECT_TRUE(offer.GetImage().StartsWith(newDay) && wxFileExists(offer.GetImage()))
            << c.name << ": " << offer.GetImage();
        // Run will replace the previous result this command was created with, so the command is
        // dropped before the next pass.
        m_harness.command.reset();
    }
}

TEST_F(DownloadFiles, FaultsFailTheirFileAndLeaveNoDownloadFile)
{
    PageServer server;
    const std::string photo = Pictures::Photo(3, 1, 0);
    server.Route("/photo.jpg",
                 [&](auto&, auto& response, int) { PageServer::Send(response, 200, "image/jpeg", photo); });
    server.Route("/moved", [&](auto&, auto& response, int) { PageServer::Redirect(response, 302, "/photo.jpg"); });
    server.Route("/broken",
                 [&](auto&, auto& response, int) { PageServer::Send(response, 200, "image/jpeg", "no jpeg"); });
    server.Route("/huge", [&](auto&, auto& response, int)
                 { PageServer::Send(response, 200, "image/jpeg", std::string(64 * 1024, 'x')); });
    // The limit is shared by the whole process, so the old value is kept to be put back after the
    // run.
    const size_t limit = wxDecompress::GetMaxInflatedSize();
    // Half the size of the 64 KB body that "/huge" sends, and so enough to make that file fail.
    wxDecompress::SetMaxInflatedSize(32 * 1024);
    // The position of a path is also that of its offer and its slot. "/missing" has no route on
    // the server, which is how it comes to be a page that is not found.
    const std::vector<std::string> paths = {"/moved", "/missing", "/broken", "/huge"};
    std::vector<CatalogItem*> offers;
    std::vector<wxString> urls;
    for (size_t i = 0; i < paths.size(); ++i)
    {
        offers.push_back(NewOffer(i + 1, 1 | CatalogItem::PROGRESS_IN_PROCESS));
        urls.push_back(wxString::FromUTF8(server.Url(paths[i])));
    }
    // The result is held back so that the limit is restored first: a failed assert leaves the test
    // at once and would leave the small limit to later tests.
    const bool ok = Run(offers, urls);
    wxDecompress::SetMaxInflatedSize(limit);
    // Three of the four files fail and the run still succeeds; each fault is reported in its own
    // slot.
    ASSERT_TRUE(ok);

    // A path-only redirect is followed on the same server.
    EXPECT_TRUE(Slots()[0]->GetCommandError().empty()) << Slots()[0]->GetCommandError();
    EXPECT_EQ(1u, Offer(0)->GetImageList()->GetRawNames().GetCount());
    EXPECT_EQ(CommandEnums::USER_MESSAGE_PAGE_NOT_FOUND, Slots()[1]->GetUserMessageType());
    // The body of "/broken" arrives complete and with status 200, so the fault shows only when the
    // picture is to be decoded and resized.
    EXPECT_EQ("Can't resize file!", Slots()[2]->GetCommandError());
    EXPECT_EQ("The file exceeds the size limit!", Slots()[3]->GetCommandError());
    // The offers began with 1 and the in-process bit; that bit must be gone and 16 added, which
    // gives 17.
    for (size_t i = 1; i < paths.size(); ++i)
        EXPECT_EQ(ProgressUnfinished | 1, Offer(i)->GetProgressStateId()) << paths[i];
    for (const wxString& file : FilesBelow(m_root))
        EXPECT_FALSE(file.EndsWith(".tmp")) << file;
    EXPECT_TRUE(m_log.Contains("exceeds the limit"));
}

TEST_F(DownloadFiles, ArchivesAreDownloadedButEndAsFailedFiles)
{
    m_harness.SetConst("TypeFile", new ClassValue(3));
    // The only file of the run fails, and with no file that worked the command itself fails,
    // unlike in the test of the faults above.
    ASSERT_FALSE(Run({NewOffer(1, 1)}, {DemoPhoto(0)}));

    // The message comes from the resizing step, so the file was fetched and failed only
    // afterwards.
    EXPECT_TRUE(m_log.Contains("DownloadFileItemThread Can't resize file!"));
    EXPECT_EQ("Too many errors in download threads!", m_harness.command->GetResult()->GetCommandError());
    // The kind's own dated folder was made, and nothing is left in it.
    const wxString archives = m_root + "archs" + wxFileName::GetPathSeparator() + wxDateTime::Now().FormatISODate();
    EXPECT_TRUE(wxDirExists(archives));
    // Only files are listed, so the empty dated folder checked above does not count against this.
    EXPECT_TRUE(FilesBelow(m_root).empty());
}

} // namespace
