/*
 * Exercises the model's favourite folders against a real database: storing, renaming, filing
 * offers, counting, clearing, deleting and showing the folders in views. Each change is checked
 * where it should land, namely in the table rows read by SQL, the loaded folder list, the index of
 * favourite offers and the calls recorded by view doubles. These do not always move together:
 * clearing or deleting a folder leaves the index as it was, and storing a folder leaves the views
 * to a separate synchronising call. SQLite triggers that raise an error stand in for a failing
 * database. SetUp must have loaded the root folder before a test can add others below it.
 */
#include "FolderViewDouble.h"
#include "ModelFixture.h"
#include "core/ILoading.h"
#include "core/model/StorageData.h"
#include "data/ArrayFavoriteFolders.h"
#include "data/ArraySizeT.h"
#include "data/FavoriteFolder.h"
#include "data/FavoriteHash.h"
#include "database/DataBaseProvider.h"
#include "support/LogCapture.h"
#include "support/MessageCatalogue.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>
#include <wx/translation.h>

namespace Dravnel::Test
{

namespace
{

using Core::ArrayFavoriteFolders;
using Core::FavoriteFolder;
using Core::FavoriteHash;
using Names = std::vector<wxString>;

// The list holds bare pointers and does not own them: tests pass temporary lists, even with
// folders from the stack, and go on using the folders afterwards.
ArrayFavoriteFolders ListOf(std::initializer_list<FavoriteFolder*> folders)
{
    ArrayFavoriteFolders list;
    for (FavoriteFolder* folder : folders)
        list.Add(folder);
    return list;
}

/// A folder not stored yet, with a parent that may not be stored either.
FavoriteFolder* NewFolder(const wxString& name, FavoriteFolder* parent)
{
    // A folder the model has stored is left to the model. One that was refused stays with the
    // caller, who has to delete it.
    auto* folder = new FavoriteFolder;
    folder->SetName(name);
    folder->SetParent(parent);
    return folder;
}

class ModelFavoritesTest : public ModelFixture
{
protected:
    void SetUp() override
    {
        ModelFixture::SetUp();
        // The database has to be open before the folders can be loaded from it. A fresh one yields
        // exactly one folder, the root, and the tests count on that when they compare whole lists
        // of names.
        ASSERT_TRUE(Model().InitDB("dravnel.db"));
        ASSERT_TRUE(Model().LoadFavoriteFolders());
        ASSERT_EQ(1u, Folders().GetCount());
        m_root = Folders()[0];
    }
    void TearDown() override
    {
        // The index is shared by the whole process, so it is freed here to keep one test's
        // favourites from showing up in the next.
        FavoriteHash::Free();
        ModelFixture::TearDown();
    }

    ArrayFavoriteFolders& Folders() { return *Model().GetStorageData()->GetFavoriteFolders(); }
    Core::DataBaseProvider& Provider() { return *Model().GetDataBaseProvider(); }

    /// Stores a new folder under the parent.
    FavoriteFolder* Add(const wxString& name, FavoriteFolder* parent)
    {
        // Stores a single folder, so the parent must already have an id. A failure is reported
        // under the folder's name but does not stop the test.
        FavoriteFolder* folder = NewFolder(name, parent);
        EXPECT_TRUE(Model().AddOrEditFavoriteFolders(ListOf({folder}))) << name;
        return folder;
    }
    /// Files the offer in the folder through the model.
    void File(size_t offerId, FavoriteFolder* folder)
    {
        // The empty list means that there is nothing to store first, so the folder must already
        // have an id.
        EXPECT_TRUE(Model().AddNewFavorite(ArrayFavoriteFolders(), folder, offerId));
    }

    std::vector<size_t> Ids(const wxString& sql)
    {
        // The provider's reader for offer ids serves here for any query with a single column of
        // ids, folder ROWIDs and parent ids included. Tests that compare several rows add ORDER BY
        // to fix their order.
        Core::ArraySizeT ids;
        EXPECT_TRUE(Provider().FillArrayCatalogIds(sql, ids)) << sql;
        return std::vector<size_t>(ids.begin(), ids.end());
    }
    Names ListNames()
    {
        Names names;
        for (const FavoriteFolder* folder : Folders())
            names.push_back(folder->GetName());
        return names;
    }
    /// Every loaded folder stands where the list's order puts it.
    void ExpectSortedPositions()
    {
        // A removal moves the folders behind it forward, so a lookup still relying on old
        // positions or a broken order would disagree with the loop index here.
        for (size_t position = 0; position < Folders().GetCount(); ++position)
            EXPECT_EQ(position, FavoriteFolder::IndexOf(Folders(), Folders()[position], 0))
                << Folders()[position]->GetName();
    }

    // The root belongs to the model loaded in SetUp. The test that replaces this model reads
    // Folders()[0] again instead of using this pointer.
    FavoriteFolder* m_root = nullptr;
};

TEST_F(ModelFavoritesTest, NewFolderUnderNewFolderIsStoredOuterFirstAndFiledWithTheOffer)
{
    FavoriteFolder* outer = NewFolder("Outer", m_root);
    FavoriteFolder* inner = NewFolder("Inner", outer);
    // The inner folder comes first: it waits until its parent has an id.
    ASSERT_TRUE(Model().AddNewFavorite(ListOf({inner, outer}), inner, 42));

    // Ids are ROWIDs handed out on insert, so the smaller id shows that the outer folder was
    // written first although it came second in the list.
    EXPECT_LT(outer->GetId(), inner->GetId());
    EXPECT_EQ((std::vector<size_t>{outer->GetId()}),
              Ids(wxString::Format("SELECT parentID FROM FavoriteFolders WHERE ROWID = %zu", inner->GetId())));
    EXPECT_EQ((Names{"All", "Outer", "Inner"}), ListNames());
    EXPECT_EQ(
        (std::vector<size_t>{42}),
        Ids(wxString::Format("SELECT catalogItemID FROM FavoriteCatalogItem WHERE folderID = %zu", inner->GetId())));
    EXPECT_TRUE(FavoriteHash::GetInstance()->IsFavotite(42));

    // A stored folder is only renamed.
    outer->SetName("Renamed");
    // The folder already has an id, so this updates its row: the renamed row keeps the same ROWID
    // and the list stays at three folders instead of growing to four.
    EXPECT_TRUE(Model().AddOrEditFavoriteFolders(ListOf({outer})));
    EXPECT_EQ((std::vector<size_t>{outer->GetId()}), Ids("SELECT ROWID FROM FavoriteFolders WHERE name = 'Renamed'"));
    EXPECT_EQ(3u, Folders().GetCount());
}

TEST_F(ModelFavoritesTest, FailedFolderInsertFilesNothing)
{
    FavoriteFolder* kept = NewFolder("Kept", m_root);
    FavoriteFolder* refused = NewFolder("Refused", kept);
    // CreateDB also serves to run arbitrary SQL. The trigger refuses just the row named 'Refused',
    // so "Kept" is stored first and the failure falls in the middle of the list. RAISE(FAIL) ends
    // the statement without undoing earlier ones.
    ASSERT_TRUE(Provider().CreateDB("CREATE TRIGGER refuse BEFORE INSERT ON FavoriteFolders WHEN NEW.name = "
                                    "'Refused' BEGIN SELECT RAISE(FAIL, 'refused'); END;"));
    {
        LogCapture log;
        EXPECT_FALSE(Model().AddNewFavorite(ListOf({kept, refused}), refused, 7));
    }
    EXPECT_TRUE(Model().GetErrorInfo().Contains("\"Refused\"")) << "the reason names the folder";
    EXPECT_EQ((Names{"All", "Kept"}), ListNames()) << "what was stored before the failure stays";
    // Id 0 marks a folder as not stored. The model did not take this one into its list, so the
    // test frees it.
    EXPECT_EQ(0u, refused->GetId());
    delete refused;
    EXPECT_TRUE(Ids("SELECT catalogItemID FROM FavoriteCatalogItem").empty());
    EXPECT_FALSE(FavoriteHash::GetInstance()->IsFavotite(7));

    // A folder whose parent is never stored cannot be stored.
    FavoriteFolder orphanParent;
    FavoriteFolder orphan;
    orphan.SetParent(&orphanParent);
    // The parent has id 0 and is not in the list, so no pass over the list could ever give it an
    // id. The call has to give up and return false instead of waiting for it.
    EXPECT_FALSE(Model().AddOrEditFavoriteFolders(ListOf({&orphan})));
}

TEST_F(ModelFavoritesTest, FailedFolderUpdateIsReported)
{
    FavoriteFolder* folder = Add("Cars", m_root);
    ASSERT_TRUE(Provider().CreateDB("CREATE TRIGGER refuse BEFORE UPDATE ON FavoriteFolders BEGIN "
                                    "SELECT RAISE(FAIL, 'refused'); END;"));
    // The name is changed in memory before the database is asked, so the error speaks of "Trucks"
    // while the row still says 'Cars'.
    folder->SetName("Trucks");
    {
        LogCapture log;
        EXPECT_FALSE(Model().AddOrEditFavoriteFolders(ListOf({folder})));
    }
    EXPECT_TRUE(Model().GetErrorInfo().Contains("\"Trucks\"")) << "the reason names the folder";
    EXPECT_EQ((std::vector<size_t>{folder->GetId()}), Ids("SELECT ROWID FROM FavoriteFolders WHERE name = 'Cars'"));
}

TEST_F(ModelFavoritesTest, OfferIsNeverFiledInAFolderWithoutId)
{
    // A folder that was never stored, and is not among those to store, has id 0.
    FavoriteFolder loose;
    loose.SetName("Loose");
    loose.SetParent(m_root);
    {
        LogCapture log;
        // Nothing in the list could give this folder an id, so the offer would be linked to folder
        // 0, which is no stored folder. The refusal has to come before either the table or the
        // index is touched.
        EXPECT_FALSE(Model().AddNewFavorite(ArrayFavoriteFolders(), &loose, 9));
        EXPECT_TRUE(log.Contains("\"Loose\""));
    }
    EXPECT_TRUE(Model().GetErrorInfo().Contains("\"Loose\""));
    EXPECT_TRUE(Ids("SELECT catalogItemID FROM FavoriteCatalogItem").empty());
    EXPECT_FALSE(FavoriteHash::GetInstance()->IsFavotite(9));
}

TEST_F(ModelFavoritesTest, FillShowsTheTreeInEitherKindOfView)
{
    FavoriteFolder* cars = Add("Cars", m_root);
    Add("Vans", m_root);
    FavoriteFolder* audi = Add("Audi", cars);
    // A4 is added before BMW but lies one level deeper. The expected paths run level by level, so
    // BMW comes ahead of it.
    Add("A4", audi);
    Add("BMW", cars);

    // The same tree must come out of both kinds of view, and the root has to be the first item
    // made because the others hang below it.
    for (bool dataView : {false, true})
    {
        FolderViewDouble view(dataView);
        Model().FillTreeFavoriteFolders(&view);
        EXPECT_EQ((Names{"All", "All/Cars", "All/Vans", "All/Cars/Audi", "All/Cars/BMW", "All/Cars/Audi/A4"}),
                  view.Paths());
        EXPECT_EQ("root", view.calls.front());
    }
}

TEST_F(ModelFavoritesTest, DeletingAFolderThreeLevelsDeepRemovesItEverywhere)
{
    FavoriteFolder* keep = Add("Keep", m_root);
    FavoriteFolder* doomed = Add("Doomed", m_root);
    Add("Other", m_root);
    // The doomed branch holds five folders: Doomed, Level1, Sibling, Level2 and Level3. Of the
    // nine loaded, root included, four remain. Offer 1 sits at the deepest level, so its link goes
    // only if the deletion reaches all the way down.
    FavoriteFolder* level1 = Add("Level1", doomed);
    Add("Sibling", doomed);
    FavoriteFolder* level2 = Add("Level2", level1);
    FavoriteFolder* level3 = Add("Level3", level2);
    FavoriteFolder* kept = Add("Kept", keep);
    File(1, level3);
    File(2, kept);

    FolderViewDouble tree;
    FolderViewDouble dataView(true);
    for (FolderViewDouble* view : {&tree, &dataView})
    {
        Model().RegisterFavoriteTree(view);
        Model().FillTreeFavoriteFolders(view);
    }
    // This view is registered but not filled, so it has no item for the folder and must receive no
    // call.
    FolderViewDouble empty;
    Model().RegisterFavoriteTree(&empty);
    ASSERT_TRUE(Model().DeleteFavoriteFolder(doomed));
    EXPECT_TRUE(empty.calls.empty()) << "a view that does not show the folder is left alone";
    Model().UnRegisterFavoriteTree(&empty);

    // "Other" is left out of the query because its pointer was not kept. The three remaining ids
    // ascend in the order in which the folders were added.
    EXPECT_EQ((std::vector<size_t>{m_root->GetId(), keep->GetId(), kept->GetId()}),
              Ids("SELECT ROWID FROM FavoriteFolders WHERE name != 'Other' ORDER BY ROWID"));
    EXPECT_EQ((std::vector<size_t>{2}), Ids("SELECT catalogItemID FROM FavoriteCatalogItem"));
    EXPECT_EQ((Names{"All", "Keep", "Other", "Kept"}), ListNames());
    ExpectSortedPositions();
    for (FolderViewDouble* view : {&tree, &dataView})
    {
        EXPECT_EQ((Names{"All", "All/Keep", "All/Other", "All/Keep/Kept"}), view->Paths());
        // The last call names the top of the branch, after which none of its sub-folders may be
        // left among the paths.
        EXPECT_EQ("delete:Doomed", view->calls.back());
        // The model outlives these local views, so each one is unregistered before it goes out of
        // scope.
        Model().UnRegisterFavoriteTree(view);
    }
    EXPECT_TRUE(FavoriteHash::GetInstance()->IsFavotite(1)) << "the favourite index is left as it was";

    // Another folder after the positions moved.
    ASSERT_TRUE(Model().DeleteFavoriteFolder(keep));
    EXPECT_EQ((Names{"All", "Other"}), ListNames());
    EXPECT_EQ("delete:Doomed", tree.calls.back()) << "an unregistered view is left alone";
}

TEST_F(ModelFavoritesTest, FailedFolderDeleteChangesNothing)
{
    FavoriteFolder* folder = Add("Folder", m_root);
    FolderViewDouble view;
    Model().RegisterFavoriteTree(&view);
    Model().FillTreeFavoriteFolders(&view);
    // Folders are refused at the database, so the list and the view may change only after the rows
    // are really gone.
    ASSERT_TRUE(Provider().CreateDB(
        "CREATE TRIGGER refuse BEFORE DELETE ON FavoriteFolders BEGIN SELECT RAISE(FAIL, 'refused'); END;"));
    {
        LogCapture log;
        EXPECT_FALSE(Model().DeleteFavoriteFolder(folder));
    }
    EXPECT_EQ((Names{"All", "Folder"}), ListNames());
    EXPECT_EQ((Names{"All", "All/Folder"}), view.Paths());

    FavoriteFolder stranger;
    // A loaded parent is not enough: the folder itself has to be in the model's list to be
    // deleted.
    stranger.SetParent(m_root);
    LogCapture log;
    EXPECT_FALSE(Model().DeleteFavoriteFolder(&stranger)) << "a folder that is not loaded";
    Model().UnRegisterFavoriteTree(&view);
}

TEST_F(ModelFavoritesTest, SynchronisingRenamesShownFoldersAndAddsNewOnes)
{
    FavoriteFolder* cars = Add("Cars", m_root);
    FolderViewDouble first;
    FolderViewDouble second(true);
    for (FolderViewDouble* view : {&first, &second})
    {
        Model().RegisterFavoriteTree(view);
        Model().FillTreeFavoriteFolders(view);
        // Dropping the calls made while filling lets the checks below compare the complete record.
        // As they expect nothing from AddOrEditFavoriteFolders, they also show that storing alone
        // does not touch a view.
        view->calls.clear();
    }
    cars->SetName("Autos");
    FavoriteFolder* audi = NewFolder("Audi", cars);
    ASSERT_TRUE(Model().AddOrEditFavoriteFolders(ListOf({cars, audi})));

    // The first argument names a view to skip, and null skips none. "Cars" is already shown and is
    // updated in place, while "Audi" has no item yet, so it is appended below its parent and
    // selected.
    Model().SynchonizeAddFolders(nullptr, ListOf({cars, audi}));
    for (FolderViewDouble* view : {&first, &second})
    {
        EXPECT_EQ((Names{"update:Autos", "append:Audi", "select:Audi"}), view->calls);
        EXPECT_EQ((Names{"All", "All/Autos", "All/Autos/Audi"}), view->Paths());
        view->calls.clear();
    }

    // The view the change came from already shows it.
    audi->SetName("Audi AG");
    Model().SynchonizeAddFolders(&first, ListOf({audi}));
    EXPECT_TRUE(first.calls.empty());
    EXPECT_EQ((Names{"update:Audi AG"}), second.calls);
    for (FolderViewDouble* view : {&first, &second})
        Model().UnRegisterFavoriteTree(view);
}

TEST_F(ModelFavoritesTest, CountClearAndRemovalOfFiledOffers)
{
    FavoriteFolder* folder = Add("Folder", m_root);
    FavoriteFolder* sub = Add("Sub", folder);
    FavoriteFolder* other = Add("Other", m_root);
    // Offer 1 is filed in three folders, two of them in the same branch, so counting links and
    // counting offers give different results.
    File(1, folder);
    File(1, sub);
    File(2, sub);
    File(3, other);
    File(1, other);

    size_t count = 0;
    ASSERT_TRUE(Model().ShowCountFavorite(folder, count));
    EXPECT_EQ(2u, count) << "an offer filed in a folder and its sub-folder counts once";
    // The count is overwritten, not added to: the 2 left from the previous call does not turn this
    // result into 4.
    ASSERT_TRUE(Model().ShowCountFavorite(sub, count));
    EXPECT_EQ(2u, count);

    // Clearing reaches the sub-folder too. The links of offers 1 and 2 in "Folder" and "Sub" go,
    // and the two in "Other" stay, offer 3 first because it was filed first.
    ASSERT_TRUE(Model().ClearFavoriteFolder(folder));
    EXPECT_EQ((std::vector<size_t>{3, 1}), Ids("SELECT catalogItemID FROM FavoriteCatalogItem ORDER BY ROWID"));
    for (size_t id : {1, 2, 3})
        EXPECT_TRUE(FavoriteHash::GetInstance()->IsFavotite(id)) << id << ": the index still lists cleared offers";

    // Offer 1 has two links in the index (one cleared from the database, one in "Other"):
    // leaving every folder, it is no favourite any more.
    Core::ArraySizeT ids;
    ids.Add(1);
    // Works by offer and not by folder, so the link of offer 1 in "Other" goes as well and only
    // offer 3 is left in the table.
    ASSERT_TRUE(Model().DeleteFavoriteItems(&ids));
    EXPECT_FALSE(FavoriteHash::GetInstance()->IsFavotite(1));
    EXPECT_TRUE(FavoriteHash::GetInstance()->IsFavotite(3));
    EXPECT_EQ((std::vector<size_t>{3}), Ids("SELECT catalogItemID FROM FavoriteCatalogItem"));

    ASSERT_TRUE(Provider().CreateDB(
        "CREATE TRIGGER refuse BEFORE DELETE ON FavoriteCatalogItem BEGIN SELECT RAISE(FAIL, 'refused'); END;"));
    // Offer 1 is already gone, so the list is emptied to make offer 3 the only one whose deletion
    // the trigger can refuse.
    ids.Clear();
    ids.Add(3);
    LogCapture log;
    EXPECT_FALSE(Model().DeleteFavoriteItems(&ids));
    EXPECT_TRUE(FavoriteHash::GetInstance()->IsFavotite(3)) << "the index follows the database only";
}

TEST_F(ModelFavoritesTest, RootOnlyDatabaseShowsOneItemInTheInterfaceLanguage)
{
    // SetUp loaded its folders without these translations, so that model is dropped and the
    // loading is repeated once the German catalogue is in place.
    m_model.reset();
    auto* translations = new wxTranslations;
    wxTranslations::Set(translations);
    // The language and the loader have to be set before AddCatalog, which uses both to find the
    // catalogue. wxTranslations owns the loader and is itself owned by the global set above.
    translations->SetLanguage("de_DE");
    translations->SetLoader(new CatalogueLoader(MessageCatalogue(
        {{"All", "Alle"}, {"All folders", "Alle Ordner"}, {"Loading Favorites...", "Favoriten laden..."}})));
    ASSERT_TRUE(translations->AddCatalog("dravnel"));

    ASSERT_TRUE(Model().InitDB("dravnel.db"));
    RecordingLoading loading;
    Model().SetLoading(&loading);
    ASSERT_TRUE(Model().LoadFavoriteFolders());
    // The recorder is a local object, so the model must let go of it before the test ends.
    Model().SetLoading(nullptr);
    // Deletes the translations before the texts are checked. "Alle" and "Alle Ordner" still appear
    // below, so they were put into the folder while it was loaded and are not translated when
    // shown.
    wxTranslations::Set(nullptr);

    EXPECT_EQ((Names{"Favoriten laden..."}), loading.texts);
    EXPECT_EQ(1, loading.progress);
    ASSERT_EQ(1u, Folders().GetCount());
    EXPECT_EQ("Alle Ordner", Folders()[0]->GetNotes());
    FolderViewDouble view;
    Model().FillTreeFavoriteFolders(&view);
    EXPECT_EQ((Names{"Alle"}), view.Paths());
}

} // namespace

} // namespace Dravnel::Test
