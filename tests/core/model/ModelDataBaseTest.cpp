/*
 * Covers the life of the database file, from creation and failed opening to repair and optimising,
 * together with the data files beside it: resolving their paths, deleting photos and moving the
 * folders. The recording host stands in for the user interface, so tests read questions, gauge
 * steps and restarts from it in the order they came. Two derived fixtures prepare their own ground
 * after opening the database: one a file tree with an offer pointing into it, the other a site
 * with two pages. Several calls work through process-wide state instead of a model argument.
 */
#include "ModelFixture.h"
#include "commands/CommandsDataBaseProvider.h"
#include "core/ILoading.h"
#include "core/model/StorageData.h"
#include "data/CatalogItem.h"
#include "data/Priority.h"
#include "data/ShortIndexStruct.h"
#include "data/StandardPaths.h"
#include "data/WebPage.h"
#include "data/WebSite.h"
#include "database/DataBaseProvider.h"
#include "database/DataBaseSchema.h"
#include "support/LogCapture.h"
#include "workflowcore/WorkFlowCore.h"

#include <wx/filename.h>

namespace Dravnel::Test
{

namespace
{

const wxString Sep = wxFileName::GetPathSeparator();

/// Counts the schema runs; can be given a script that fails.
class SchemaModel : public Core::ModelApp
{
public:
    using ModelApp::ModelApp;
    wxString GetSchemaScript() const override
    {
        ++runs;
        // The broken script is an unfinished statement, which SQLite rejects when it parses it.
        return broken ? wxString("CREATE TABLE Broken (") : ModelApp::GetSchemaScript();
    }
    // Mutable because the overridden method that counts is const.
    mutable int runs = 0;
    bool broken = false;
};

class ModelDataBaseTest : public ModelFixture
{
protected:
    /// The default data-files folder, with its separator.
    wxString Files() const { return Home() + "files" + Sep; }

    /// Writes `count` photos into one day folder.
    void Photos(size_t count)
    {
        for (size_t i = 0; i < count; ++i)
            Touch(wxString::Format("%simgs%s2024-05-01%sF%03zu.jpg", Files(), Sep, Sep, i));
    }

    /// Stores an offer whose image text names the folder.
    size_t StoreOffer(const wxString& folder)
    {
        Core::CatalogItem offer;
        offer.SetPageID(200);
        offer.SetGlobalPageId(100);
        offer.SetLangID(1);
        offer.SetDateCreated(wxDateTime(static_cast<time_t>(1700000000)));
        offer.SetCurrencyId(801);
        offer.SetMark("mark");
        offer.SetShortIndex(new Core::ShortIndexStruct());
        offer.SetImage("Slist.jpg");
        // The parts are separated by semicolons, and the third is the full path of the day folder.
        // This is the part that moving the images has to rewrite.
        offer.SetImages("0;list;" + folder + "imgs" + Sep + "2024-05-01" + Sep + ";a");
        EXPECT_TRUE(Model().GetDataBaseProvider()->AddCatalogItem(&offer));
        return offer.GetId();
    }

    // Reads the row back from the database and so shows what is stored, not what some object in
    // memory holds. The id must exist, as the result is used unchecked.
    wxString StoredImages(size_t id) { return Model().GetDataBaseProvider()->GetCatalogItemById(id)->GetImages(); }
};

TEST_F(ModelDataBaseTest, SchemaRunsOnceOnANewFileOnly)
{
    SchemaModel model(m_host, m_accounts, m_installation);
    // An empty file name is refused before a provider is made.
    EXPECT_FALSE(model.InitDB(""));
    EXPECT_EQ(nullptr, model.GetDataBaseProvider());

    ASSERT_TRUE(model.InitDB("dravnel.db"));
    EXPECT_EQ(1, model.runs);
    EXPECT_TRUE(wxFileExists(Home() + "dravnel.db"));
    // The commands must work on the very provider the model has opened, not on another one.
    EXPECT_EQ(model.GetDataBaseProvider(), Core::CommandsDataBaseProvider::GetInstance()->GetDataBaseProvider());
    EXPECT_TRUE(model.CheckDataBase());

    ASSERT_TRUE(model.InitDB("dravnel.db"));
    // Opening the existing file again does not ask for the schema, so the count stays at 1.
    EXPECT_EQ(1, model.runs);
    EXPECT_TRUE(model.CheckDataBase());
}

// A failing schema once left an empty file behind that passed for a database ever after.
TEST_F(ModelDataBaseTest, FailingSchemaFailsTheOpenWithItsReason)
{
    SchemaModel model(m_host, m_accounts, m_installation);
    model.broken = true;
    LogCapture log;
    EXPECT_FALSE(model.InitDB("dravnel.db"));
    EXPECT_TRUE(model.GetErrorInfo().Contains("dravnel.db"));
    EXPECT_EQ(nullptr, model.GetDataBaseProvider());
    // Both places have to be empty after a failure, or commands would go on using a provider the
    // model has given up.
    EXPECT_EQ(nullptr, Core::CommandsDataBaseProvider::GetInstance()->GetDataBaseProvider());
    EXPECT_FALSE(wxFileExists(Home() + "dravnel.db"));

    // The same model can try again. The failed file is gone, so the database counts as new and the
    // schema is asked for a second time.
    model.broken = false;
    EXPECT_TRUE(model.InitDB("dravnel.db"));
    EXPECT_EQ(2, model.runs);
}

TEST_F(ModelDataBaseTest, FullPathsResolveAgainstTheUserDataFolder)
{
    // Creates "files" but not "missing", which decides the relative cases below: an existing
    // folder gets a separator even when none is asked for, and a missing one gets none even when
    // it is.
    ASSERT_TRUE(wxFileName::Mkdir(Home() + "files"));
    struct Case
    {
        wxString path;
        bool addSeparator;
        wxString expected;
    };
    // For absolute paths the flag decides, and a separator already present is not doubled. Drive
    // and share paths count as absolute too and are not put below the user data folder.
    const Case cases[] = {
        {"files", false, Home() + "files" + Sep},
        {"files", true, Home() + "files" + Sep},
        {"missing", true, Home() + "missing"},
        {"missing", false, Home() + "missing"},
        {"/data/photos", true, "/data/photos/"},
        {"/data/photos", false, "/data/photos"},
        {"/data/photos/", true, "/data/photos/"},
        {"D:\\photos", true, "D:\\photos/"},
        {"\\\\share\\photos", false, "\\\\share\\photos"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, Core::ModelApp::GetFullPath(c.path, c.addSeparator)) << c.path << " " << c.addSeparator;
}

TEST_F(ModelDataBaseTest, ShippedFilesResolveToTheResourcesUnlessTheUserHasTheirOwn)
{
    const wxString rc = Core::StandardPaths::GetInstance()->GetResourcesDir() + Sep + "rc" + Sep;
    ASSERT_TRUE(wxFileExists(rc + "sounds" + Sep + "notify2.wav")) << "the default notification sound is shipped";
    const std::pair<wxString, wxString> shipped[] = {
        {"sounds/notify2.wav", rc + "sounds/notify2.wav"},
        // Only files: a folder of the resources never stands in for a data folder.
        {"img", Home() + "img"},
        {"sounds/missing.wav", Home() + "sounds/missing.wav"},
    };
    for (const auto& [path, expected] : shipped)
        EXPECT_EQ(expected, Core::ModelApp::GetFullPath(path, false)) << path;

    // Has to come after the loop: once the user has a file of this name it wins, and the shipped
    // one could no longer be seen to resolve.
    Touch(Home() + "sounds" + Sep + "notify2.wav");
    EXPECT_EQ(Home() + "sounds/notify2.wav", Core::ModelApp::GetFullPath("sounds/notify2.wav", false));
}

TEST_F(ModelDataBaseTest, FastRepairLeavesNoPhotos)
{
    ASSERT_TRUE(Model().InitDB("dravnel.db"));
    Photos(3);
    Touch(Files() + "maps" + Sep + "3.png");
    // With true the repair keeps the photos; with false it deletes them. The picture in "maps"
    // stays in both cases.
    ASSERT_TRUE(Model().RecoveryDataBase(true));
    EXPECT_EQ(3u, FileCount(Files() + "imgs"));
    ASSERT_TRUE(Model().RecoveryDataBase(false));
    EXPECT_EQ(0u, FileCount(Files() + "imgs"));
    EXPECT_EQ(1u, FileCount(Files() + "maps"));
    EXPECT_TRUE(Model().CheckDataBase());
}

TEST_F(ModelDataBaseTest, ManyDeletedPhotosMoveTheGaugeEveryHundredth)
{
    Photos(250);
    std::vector<size_t> filesLeft;
    // Counts the remaining photos at every gauge move, which ties the moves to real deletions
    // instead of just to their number.
    m_host.onProgressUpdate = [&](int) { filesLeft.push_back(FileCount(Files() + "imgs")); };
    Model().RemoveAllImages();
    EXPECT_EQ(0u, FileCount(Files() + "imgs"));
    ASSERT_EQ(1u, m_host.progresses.size());
    const ProgressRecord& gauge = *m_host.progresses[0];
    EXPECT_EQ(100, gauge.maximum);
    EXPECT_EQ(Core::IModelHost::PICTURE_DELETED_FILES, gauge.picture);
    EXPECT_TRUE(gauge.closed);
    // After the files at positions 0, 2, 4, ..., 198: 100 moves.
    ASSERT_EQ(100u, filesLeft.size());
    // 250 photos spread over 100 moves make one move per 2 files. The first comes after one
    // deletion and leaves 249, the last after 199 deletions and leaves 51, which then go without a
    // move.
    for (size_t k = 0; k < filesLeft.size(); ++k)
        EXPECT_EQ(250 - (2 * k + 1), filesLeft[k]) << k;
    EXPECT_EQ(100, gauge.updates.back());
}

TEST_F(ModelDataBaseTest, HundredPhotosAreDeletedWithoutADisplay)
{
    // Exactly 100 photos still count as too few for a display.
    Photos(100);
    Model().RemoveAllImages();
    EXPECT_EQ(0u, FileCount(Files() + "imgs"));
    EXPECT_TRUE(m_host.progresses.empty());
}

TEST_F(ModelDataBaseTest, TemporaryImagesOfInterruptedDownloadsGo)
{
    const wxString day = Files() + "imgs" + Sep + "2024-05-01" + Sep;
    // F1.jpg has a namesake in "temp", which marks its download as interrupted, so both go. F2.jpg
    // has none and stays, while x.tmp goes because of its extension.
    for (const char* name : {"x.tmp", "F1.jpg", "F2.jpg", "temp/F1.jpg"})
        Touch(day + name);
    Model().RemoveTempImages();
    EXPECT_FALSE(wxFileExists(day + "x.tmp"));
    EXPECT_FALSE(wxFileExists(day + "F1.jpg"));
    EXPECT_TRUE(wxFileExists(day + "F2.jpg"));
    EXPECT_FALSE(wxDirExists(day + "temp"));
}

// Adds up the steps it is given, so a test can read from `step` how far the program start has been
// moved.
class CountingLoading : public Core::ILoading
{
public:
    int GetProgressWeight() override { return 100 - step; }
    int GetStep() override { return step; }
    void DoProgress(int n) override { step += n; }
    void SetStatusText(const wxString&) override {}
    void Update() override {}
    int step = 0;
};

TEST_F(ModelDataBaseTest, DatabaseCallbacksShareOneDisplay)
{
    // Called for its side effect: the callbacks below are free functions without a model argument,
    // so a model has to exist first.
    Model();
    EXPECT_TRUE(Core::DeleteFileProgress(5, 251)) << "no display yet: ignored";
    EXPECT_TRUE(m_host.progresses.empty());

    // Step 0 opens the display with the total as its maximum, and later steps move it. The 5 above
    // came without a step 0 and opened nothing.
    EXPECT_TRUE(Core::DeleteFileProgress(0, 251));
    ASSERT_EQ(1u, m_host.progresses.size());
    EXPECT_EQ("Car photos are being deleted.", m_host.progresses[0]->title);
    EXPECT_EQ(251, m_host.progresses[0]->maximum);
    EXPECT_TRUE(Core::DeleteFileProgress(7, 251));
    EXPECT_EQ((std::vector<int>{7}), m_host.progresses[0]->updates);

    EXPECT_TRUE(Core::RepairDataBaseProgress(0, 40));
    EXPECT_TRUE(m_host.progresses[0]->closed) << "a new step 0 replaces the display";
    ASSERT_EQ(2u, m_host.progresses.size());
    EXPECT_EQ("Recovering data...", m_host.progresses[1]->title);
    EXPECT_EQ(Core::IModelHost::PICTURE_DATABASE, m_host.progresses[1]->picture);
    Core::ModelApp::DestroyProgressDlg();
    EXPECT_TRUE(m_host.progresses[1]->closed);

    CountingLoading loading;
    // One call moves the loading display by 2. Without a display the callback does nothing and
    // still returns 0.
    EXPECT_EQ(0, Core::InitAppProgressInformer(&loading));
    EXPECT_EQ(0, Core::InitAppProgressInformer(nullptr));
    EXPECT_EQ(2, loading.step);
}

class MoveImagesTest : public ModelDataBaseTest
{
protected:
    void SetUp() override
    {
        ModelDataBaseTest::SetUp();
        ASSERT_TRUE(Model().InitDB("dravnel.db"));
        for (const wxString& name : m_tree)
            Touch(Files() + name);
        // Needs the open database, and stores the full path of the old folder, which the tests
        // compare after the move.
        m_offer = StoreOffer(Files());
    }

    wxString NewFolder() const { return Home() + "moved" + Sep; }

    // Reaches into four data folders and includes a hidden file and a nested folder, so a move
    // that overlooks either leaves a file behind.
    const std::vector<wxString> m_tree = {"imgs/2024-05-01/Sa.jpg",      "imgs/2024-05-01/.hidden",
                                          "imgs/2024-05-01/temp/Sa.jpg", "maps/3.png",
                                          "archs/2024-05-01/a.zip",      "docs/2024-05-02/d.pdf"};
    size_t m_offer = 0;
};

TEST_F(MoveImagesTest, EveryFileMovesBeforeThePathsChange)
{
    // The old folder is given in its short relative form, while the stored path holds the full
    // one; it must be resolved before it can match.
    ASSERT_TRUE(Model().MoveImages("files", NewFolder()));
    for (const wxString& name : m_tree)
    {
        EXPECT_TRUE(wxFileExists(NewFolder() + name)) << name;
        EXPECT_FALSE(wxFileExists(Files() + name)) << name;
    }
    EXPECT_EQ("0;list;" + NewFolder() + "imgs/2024-05-01/;a", StoredImages(m_offer));
}

// The stored paths were once rewritten first and failed renames ignored: photos were lost.
TEST_F(MoveImagesTest, OneFileThatCannotMoveBringsEveryFileBack)
{
    // A folder where a file must go makes that rename fail.
    ASSERT_TRUE(wxFileName::Mkdir(NewFolder() + "docs/2024-05-02/d.pdf", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    LogCapture log;
    // The files that were renamed before the failure have to be renamed back, and the stored path
    // must stay as it was, since it is changed after the last file has moved.
    EXPECT_FALSE(Model().MoveImages(Files(), NewFolder()));
    EXPECT_TRUE(log.Contains("d.pdf"));
    for (const wxString& name : m_tree)
    {
        EXPECT_TRUE(wxFileExists(Files() + name)) << name;
        // Holds for d.pdf as well: a folder of that name is in the way there, and wxFileExists()
        // is false for folders.
        EXPECT_FALSE(wxFileExists(NewFolder() + name)) << name;
    }
    EXPECT_EQ("0;list;" + Files() + "imgs/2024-05-01/;a", StoredImages(m_offer));
}

TEST_F(MoveImagesTest, AFolderThatCannotBeMadeEndsTheMoveBeforeAnythingMoved)
{
    // A file where the new photo folder must go: the move was once reported done.
    Touch(NewFolder() + "imgs");
    LogCapture log;
    EXPECT_FALSE(Model().MoveImages(Files(), NewFolder()));
    // The folders are made before the first rename, so at this point there is nothing to bring
    // back.
    EXPECT_TRUE(log.Contains("cannot be made"));
    for (const wxString& name : m_tree)
        EXPECT_TRUE(wxFileExists(Files() + name)) << name;
    EXPECT_EQ("0;list;" + Files() + "imgs/2024-05-01/;a", StoredImages(m_offer));
}

TEST_F(MoveImagesTest, TheSameFolderWrittenDifferentlyMovesNothing)
{
    // Both spellings resolve to the same folder. That counts as success, with files and stored
    // path left alone.
    EXPECT_TRUE(Model().MoveImages("files", Files()));
    for (const wxString& name : m_tree)
        EXPECT_TRUE(wxFileExists(Files() + name)) << name;
    EXPECT_EQ("0;list;" + Files() + "imgs/2024-05-01/;a", StoredImages(m_offer));
}

class OptimizeTest : public ModelDataBaseTest
{
protected:
    void SetUp() override
    {
        ModelDataBaseTest::SetUp();
        ASSERT_TRUE(Model().InitDB("dravnel.db"));
        auto* site = new Core::WebSite("demo", Core::WebSite::WEB_SITE_CLASSIFIEDS, 2, false,
                                       new Core::Priority(Core::Priority::PRIORITY_TYPE_NORMAL, 1), nullptr);
        site->SetId(2);
        // The number of pages sets the length of the gauge: optimising takes three steps per page.
        for (size_t id : {200, 201})
        {
            auto* page = new Core::WebPage(wxString::Format("page %zu", id), site);
            page->SetId(id);
            site->GetWebPages().Add(page);
        }
        Model().GetStorageData()->GetSites().Add(site);
    }
};

TEST_F(OptimizeTest, IdleMonitoringIsNotAskedAndEveryStepMovesTheGauge)
{
    // No engine has been created, so nothing is running that the user would have to agree to
    // pause.
    ASSERT_TRUE(Model().Optimize());
    EXPECT_TRUE(m_host.calls.empty());
    ASSERT_EQ(1u, m_host.progresses.size());
    const ProgressRecord& gauge = *m_host.progresses[0];
    // Two general steps and three for each of the two pages make 8.
    EXPECT_EQ(2 + 3 * 2, gauge.maximum);
    EXPECT_EQ(Core::IModelHost::PICTURE_DATABASE, gauge.picture);
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}), gauge.updates);
    EXPECT_TRUE(gauge.closed);
}

TEST_F(OptimizeTest, RunningMonitoringIsPausedAndStartedAgain)
{
    ASSERT_TRUE(Model().CreateEngine());
    ASSERT_TRUE(Model().GetCore()->Start());
    // With the answer no, the call ends after the question: no display is opened, and the
    // monitoring is neither paused nor started.
    m_host.answerYes = false;
    EXPECT_FALSE(Model().Optimize());
    ASSERT_EQ(1u, m_host.calls.size());
    EXPECT_TRUE(m_host.calls[0].StartsWith("ask:"));
    EXPECT_TRUE(m_host.progresses.empty());

    m_host.answerYes = true;
    EXPECT_TRUE(Model().Optimize());
    // The record still holds the question from the refused attempt, so the same text is expected
    // twice before the pause and the restart of the monitoring.
    EXPECT_EQ((std::vector<wxString>{m_host.calls[0], m_host.calls[0], "pause", "start"}), m_host.calls);
}

TEST_F(OptimizeTest, DamagedDatabaseRestartsTheProgram)
{
    // A missing table is enough to make the database count as damaged.
    ASSERT_TRUE(Model().GetDataBaseProvider()->RunQuery("DROP TABLE Contact;"));
    LogCapture log;
    EXPECT_FALSE(Model().Optimize());
    // The message comes before the restart, so the user learns the reason first. The check runs
    // before the gauge is opened, which is why no display is recorded.
    EXPECT_EQ((std::vector<wxString>{"error:You database has been corrupted.\nIt is necessary restart program!|Error",
                                     "restart:"}),
              m_host.calls);
    EXPECT_TRUE(m_host.progresses.empty());
}

} // namespace

} // namespace Dravnel::Test
