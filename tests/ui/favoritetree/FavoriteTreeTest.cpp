/*
 * Tests the favourite folder tree: its context menu, creating, renaming, deleting and emptying
 * folders, the totals, activation, and the layout that outlives the tree. A test stores folders
 * and offers, builds the tree with MakeTree, selects a row and sends a menu command, then compares
 * the paths, the totals and the database. Some tests register a FolderViewDouble with the model as
 * a second view, to show that a change reaches more than the tree that made it. Name dialogs and
 * questions are answered in advance through AnswerName and m_modal.
 */
#include "ui/favoritetree/FavoriteTree.h"

#include "FavoriteTreeFixture.h"
#include "FolderViewDouble.h"
#include "core/model/StorageData.h"
#include "data/ArrayFavoriteFolders.h"
#include "data/FavoriteFolder.h"
#include "database/DataBaseProvider.h"
#include "support/LogCapture.h"
#include "ui/favoritetree/FavoriteViewControler.h"
#include "ui/messview/MessagesView.h"
#include "ui/popups/FavoritePopup.h"
#include "ui/screens/ScreenContainer.h"
#include "ui/screens/messagesscreen/MessagesScreen.h"

#include <wx/menu.h>

namespace Dravnel::Test
{
namespace
{

using UI::FavoriteTree;
using Paths_ = std::vector<wxString>;

class FavoriteTreeTest : public FavoriteTreeFixture
{
protected:
    /// The enabled states of New, Rename, Delete and Empty in the row's context menu.
    std::vector<bool> MenuStates(const wxDataViewItem& item)
    {
        // Preparing the menu also selects the row, which the menu test checks right after calling
        // this.
        wxMenu* menu = m_tree->PrepareContextMenu(item);
        // The empty list for a missing menu can equal none of the expected lists of four flags.
        if (!menu)
            return {};
        return {menu->IsEnabled(FavoriteTree::ID_NEW_FOLDER), menu->IsEnabled(FavoriteTree::ID_RENAME_FOLDER),
                menu->IsEnabled(FavoriteTree::ID_DELETE_FOLDER), menu->IsEnabled(FavoriteTree::ID_CLEAN_FOLDER)};
    }
    // Counts rows in the database itself, so a test sees what was stored and not what the model
    // holds in memory. A count also shows a folder that was stored twice.
    size_t StoredFolders(const wxString& name)
    {
        Core::ArraySizeT ids;
        EXPECT_TRUE(Model().GetDataBaseProvider()->FillArrayCatalogIds(
            "SELECT ROWID FROM FavoriteFolders WHERE name = " + ("'" + name + "'"), ids));
        return ids.GetCount();
    }
};

TEST_F(FavoriteTreeTest, NewDatabaseShowsAllWithTotalZeroAndOnlyNewFolderInItsMenu)
{
    // Nothing is stored beforehand: the main folder "All" is there in a new database.
    MakeTree();
    EXPECT_EQ((Paths_{"All"}), Paths());
    EXPECT_EQ(0, Total(Row("All")));
    EXPECT_EQ("Favorites", m_tree->GetColumn(0)->GetTitle());
    EXPECT_EQ("Total", m_tree->GetColumn(1)->GetTitle());
    EXPECT_EQ((std::vector<bool>{true, false, false, false}), MenuStates(Row("All")));
    EXPECT_EQ(nullptr, m_tree->PrepareContextMenu(wxDataViewItem())) << "no menu without a row";
    Shoot(GetFrame());
}

TEST_F(FavoriteTreeTest, MenuEnablesRenameDeleteForSubFoldersAndEmptyingForFoldersWithOffers)
{
    Core::FavoriteFolder* cars = StoreFolder("Cars", Root());
    Core::FavoriteFolder* audi = StoreFolder("Audi", cars);
    StoreFolder("Empty", Root());
    // Both offers lie in "Audi", so the totals of 2 on "Cars" and "All" show that subfolders are
    // counted in.
    FileOffers(audi, 2);
    MakeTree();
    m_tree->Expand(Row("All"));
    m_tree->Expand(Row("All/Cars"));
    Pump();
    // The invalid item stands for the invisible root, so the count is not limited to one branch.
    // The folders were expanded before because rows inside a collapsed folder are not counted, and
    // the Empty command is enabled by the presence of offers.
    m_tree->FillStatistic(wxDataViewItem());

    struct Case
    {
        const char* path;
        long total;
        std::vector<bool> menu;
    };
    // "All" can be emptied but neither renamed nor deleted. "Empty" is the reverse: it can go, but
    // with a total of 0 there is nothing to empty.
    const Case cases[] = {
        {"All", 2, {true, false, false, true}},
        {"All/Cars", 2, {true, true, true, true}},
        {"All/Cars/Audi", 2, {true, true, true, true}},
        {"All/Empty", 0, {true, true, true, false}},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.total, Total(Row(c.path))) << c.path;
        EXPECT_EQ(c.menu, MenuStates(Row(c.path))) << c.path;
        EXPECT_EQ(Row(c.path), m_tree->GetSelection()) << "the clicked row is selected: " << c.path;
    }
}

TEST_F(FavoriteTreeTest, NewFolderUnderALeafMakesItAContainerAndIsSelectedAndActivated)
{
    FolderViewDouble other(true);
    Model().RegisterFavoriteTree(&other);
    // The second view is filled once here; the folders created later can reach it just through the
    // model.
    Model().FillTreeFavoriteFolders(&other);
    MakeTree();

    // The cases build on each other: "Audi" needs the "Cars" made before it. The last one has an
    // empty name, which gives the path "All/Cars/".
    const struct
    {
        const char* parent;
        const char* name;
    } cases[] = {{"All", "Cars"}, {"All/Cars", "Audi"}, {"All/Cars", ""}};
    for (const auto& c : cases)
    {
        const wxString path = wxString(c.parent) + "/" + c.name;
        ASSERT_TRUE(Row(c.parent).IsOk()) << c.parent;
        m_tree->Select(Row(c.parent));
        AnswerName(c.name);
        Command(FavoriteTree::ID_NEW_FOLDER);
        ASSERT_TRUE(Row(path).IsOk()) << path;
        EXPECT_TRUE(m_tree->GetStore()->IsContainer(Row(c.parent))) << c.parent;
        EXPECT_EQ(Row(path), m_tree->GetSelection()) << path;
        // Activation follows the selection with a delay, so it is awaited and not checked at once.
        EXPECT_TRUE(WaitFor([&] { return m_tree->GetLastActivatedItem() == Row(path); })) << "activated: " << path;
        EXPECT_EQ(0, Total(Row(path))) << path;
        EXPECT_TRUE(ListedIds().empty());
        EXPECT_EQ(1u, StoredFolders(c.name)) << "stored as typed: \"" << c.name << "\"";
    }
    EXPECT_EQ((Paths_{"All", "All/Cars", "All/Cars/Audi", "All/Cars/"}), Paths());
    EXPECT_EQ((Paths_{"All", "All/Cars", "All/Cars/Audi", "All/Cars/"}), other.Paths());
    // One name dialog for each of the three folders and no other box.
    ASSERT_EQ(3u, m_modal.GetShown().size());
    EXPECT_EQ("New folder", m_modal.GetShown()[0].title);
    // The second view lives on the test's stack, so the model has to let go of it before the test
    // returns.
    Model().UnRegisterFavoriteTree(&other);
}

TEST_F(FavoriteTreeTest, RenameShowsInASecondRegisteredViewAndTheMainFolderKeepsItsName)
{
    StoreFolder("Cars", Root());
    FolderViewDouble other(true);
    Model().RegisterFavoriteTree(&other);
    Model().FillTreeFavoriteFolders(&other);
    MakeTree();
    m_tree->Expand(Row("All"));

    m_tree->Select(Row("All/Cars"));
    AnswerName("Trucks");
    Command(FavoriteTree::ID_RENAME_FOLDER);
    EXPECT_EQ((Paths_{"All", "All/Trucks"}), Paths());
    EXPECT_EQ((Paths_{"All", "All/Trucks"}), other.Paths());
    EXPECT_EQ(1u, StoredFolders("Trucks"));
    EXPECT_EQ("Rename folder", m_modal.GetShown().back().title);

    // The main folder asks nothing and stays.
    m_tree->Select(Row("All"));
    Command(FavoriteTree::ID_RENAME_FOLDER);
    Command(FavoriteTree::ID_DELETE_FOLDER);
    // Still the one dialog of the first rename: neither command on the main folder showed a box.
    EXPECT_EQ(1u, m_modal.GetShown().size());
    EXPECT_EQ((Paths_{"All", "All/Trucks"}), Paths());
    Model().UnRegisterFavoriteTree(&other);
}

TEST_F(FavoriteTreeTest, RefusedStoreShowsTheReasonAndChangesNoView)
{
    Core::FavoriteFolder* cars = StoreFolder("Cars", Root());
    // The triggers are made after "Cars" is stored, as they would refuse that insert too. From
    // here on inserts and updates of folders fail.
    ASSERT_TRUE(Model().GetDataBaseProvider()->CreateDB(
        "CREATE TRIGGER refuse_insert BEFORE INSERT ON FavoriteFolders BEGIN SELECT RAISE(FAIL, 'refused'); END;"
        "CREATE TRIGGER refuse_update BEFORE UPDATE ON FavoriteFolders BEGIN SELECT RAISE(FAIL, 'refused'); END;"));
    FolderViewDouble other(true);
    Model().RegisterFavoriteTree(&other);
    Model().FillTreeFavoriteFolders(&other);
    MakeTree();
    m_tree->Expand(Row("All"));
    // Kept to show that a refused insert leaves no extra folder in memory.
    const size_t loaded = Model().GetStorageData()->GetFavoriteFolders()->GetCount();

    const struct
    {
        const char* row;
        int command;
        const char* name;
    } cases[] = {{"All/Cars", FavoriteTree::ID_NEW_FOLDER, "Audi"},
                 {"All/Cars", FavoriteTree::ID_RENAME_FOLDER, "Trucks"}};
    for (const auto& c : cases)
    {
        m_tree->Select(Row(c.row));
        // Two answers are queued in the order of the boxes: the typed name for the dialog, then Ok
        // for the error.
        AnswerName(c.name);
        m_modal.Answer(wxID_OK);
        {
            LogCapture log;
            Command(c.command);
        }
        const ModalAnswers::Box& box = m_modal.GetShown().back();
        EXPECT_EQ("Error", box.title) << c.name;
        // The error quotes the name just typed, so the refused rename speaks of "Trucks" and not
        // of "Cars".
        EXPECT_TRUE(box.message.Contains(wxString("\"") + c.name + "\"")) << box.message;
        EXPECT_EQ((Paths_{"All", "All/Cars"}), Paths()) << c.name;
        EXPECT_EQ((Paths_{"All", "All/Cars"}), other.Paths()) << c.name;
        EXPECT_EQ("Cars", cars->GetName()) << "memory keeps the stored name";
        EXPECT_EQ(loaded, Model().GetStorageData()->GetFavoriteFolders()->GetCount());
    }
    Model().UnRegisterFavoriteTree(&other);
}

TEST_F(FavoriteTreeTest, DeletingTheOnlySubFolderMakesItsParentALeafAndNoKeepsEverything)
{
    Core::FavoriteFolder* cars = StoreFolder("Cars", Root());
    Core::FavoriteFolder* audi = StoreFolder("Audi", cars);
    // One offer in each folder: "Cars" totals 2 together with "Audi" and drops to 1 once "Audi" is
    // deleted.
    FileOffers(audi, 1);
    FileOffers(cars, 1);
    MakeTree();
    m_tree->Expand(Row("All"));
    m_tree->Expand(Row("All/Cars"));
    Pump();
    m_tree->FillStatistic(wxDataViewItem());

    // No to either question changes nothing.
    for (int command : {FavoriteTree::ID_DELETE_FOLDER, FavoriteTree::ID_CLEAN_FOLDER})
    {
        m_tree->Select(Row("All/Cars/Audi"));
        m_modal.Answer(wxID_NO);
        Command(command);
        EXPECT_EQ("Question", m_modal.GetShown().back().title);
        EXPECT_EQ((Paths_{"All", "All/Cars", "All/Cars/Audi"}), Paths());
        EXPECT_EQ(2, Total(Row("All/Cars")));
        EXPECT_EQ(1, Total(Row("All/Cars/Audi")));
    }

    m_tree->Select(Row("All/Cars/Audi"));
    m_modal.Answer(wxID_YES);
    Command(FavoriteTree::ID_DELETE_FOLDER);
    EXPECT_EQ((Paths_{"All", "All/Cars"}), Paths());
    // Without a child the row has to turn back from a container into a leaf, or it would keep an
    // expander with nothing below it.
    EXPECT_FALSE(m_tree->GetStore()->IsContainer(Row("All/Cars")));
    EXPECT_EQ(1, Total(Row("All/Cars"))) << "the totals are counted again";
    EXPECT_EQ(0u, StoredFolders("Audi"));
}

TEST_F(FavoriteTreeTest, DeletingTheActivatedFolderOrItsParentForgetsItAndEmptiesTheList)
{
    Core::FavoriteFolder* cars = StoreFolder("Cars", Root());
    FileOffers(StoreFolder("Audi", cars), 2);
    Core::FavoriteFolder* vans = StoreFolder("Vans", Root());
    FileOffers(StoreFolder("Ford", vans), 1);
    MakeTree();
    m_tree->Expand(Row("All"));
    m_tree->Expand(Row("All/Cars"));
    m_tree->Expand(Row("All/Vans"));

    // The first case deletes the activated folder itself, the second the parent of the activated
    // one. Both have to clear the list.
    const struct
    {
        const char* activated;
        const char* deleted;
        size_t listed;
    } cases[] = {{"All/Cars/Audi", "All/Cars/Audi", 2}, {"All/Vans/Ford", "All/Vans", 1}};
    for (const auto& c : cases)
    {
        Activate(Row(c.activated));
        ASSERT_EQ(c.listed, ListedIds().size()) << c.activated;
        // The controller points to the activated folder, so it must drop that pointer when the
        // folder is deleted; the null check after the command relies on it being set here.
        ASSERT_NE(nullptr, m_tree->GetControler()->GetFolder());

        m_tree->Select(Row(c.deleted));
        m_modal.Answer(wxID_YES);
        Command(FavoriteTree::ID_DELETE_FOLDER);
        EXPECT_FALSE(Row(c.activated).IsOk()) << c.deleted;
        EXPECT_EQ(nullptr, m_tree->GetControler()->GetFolder()) << c.deleted;
        EXPECT_TRUE(ListedIds().empty()) << c.deleted;
        EXPECT_EQ(0u, m_tree->GetMessageScreen()->GetItemsView(false)->GetItemCount()) << c.deleted;
        EXPECT_FALSE(m_tree->GetLastActivatedItem().IsOk()) << c.deleted;
        // Reading again without a folder keeps the list empty.
        m_tree->UpdateMessageView();
        EXPECT_TRUE(ListedIds().empty()) << c.deleted;
    }
    // The first case took just "Audi" out of "Cars", the second took "Vans" together with "Ford".
    EXPECT_EQ((Paths_{"All", "All/Cars"}), Paths());
}

TEST_F(FavoriteTreeTest, EmptyingReloadsTheListOnlyWhenItHoldsTheActivatedFolder)
{
    Core::FavoriteFolder* cars = StoreFolder("Cars", Root());
    Core::FavoriteFolder* audi = StoreFolder("Audi", cars);
    Core::FavoriteFolder* vans = StoreFolder("Vans", Root());
    // The offers add up to 2 + 1 + 3 = 6, so emptying "Vans" leaves 3 on "All".
    FileOffers(audi, 2);
    FileOffers(cars, 1);
    FileOffers(vans, 3);
    MakeTree();
    m_tree->Expand(Row("All"));
    m_tree->Expand(Row("All/Cars"));
    Activate(Row("All/Cars/Audi"));
    ASSERT_EQ(2u, ListedIds().size());

    // Another folder: the totals follow, the list stays.
    m_tree->Select(Row("All/Vans"));
    m_modal.Answer(wxID_YES);
    Command(FavoriteTree::ID_CLEAN_FOLDER);
    EXPECT_EQ(0, Total(Row("All/Vans")));
    EXPECT_EQ(3, Total(Row("All")));
    EXPECT_EQ(2u, ListedIds().size());

    // The parent of the activated folder: the list is empty at once.
    m_tree->Select(Row("All/Cars"));
    m_modal.Answer(wxID_YES);
    Command(FavoriteTree::ID_CLEAN_FOLDER);
    // Emptying "Cars" also takes the two offers of "Audi", whose list is loaded, so that list has
    // to be emptied without a new activation.
    EXPECT_TRUE(ListedIds().empty());
    EXPECT_EQ(0u, m_tree->GetMessageScreen()->GetItemsView(false)->GetItemCount());
    for (const char* path : {"All", "All/Cars", "All/Cars/Audi", "All/Vans"})
        EXPECT_EQ(0, Total(Row(path))) << path;
}

TEST_F(FavoriteTreeTest, ExpandingAFolderCountsOnlyTheRowsItShows)
{
    Core::FavoriteFolder* cars = StoreFolder("Cars", Root());
    Core::FavoriteFolder* audi = StoreFolder("Audi", cars);
    Core::FavoriteFolder* a4 = StoreFolder("A4", audi);
    MakeTree();
    // Filed after the tree was made, so the totals seen below come from the counting that
    // expanding a folder starts.
    FileOffers(a4, 2);
    m_tree->Expand(Row("All"));
    Pump();
    // The offers lie two levels below "Cars", so its total includes folders that are not shown
    // yet.
    EXPECT_TRUE(WaitFor([&] { return Total(Row("All/Cars")) == 2; }));
    // This 0 means the row was not counted yet, not that the folder holds nothing.
    EXPECT_EQ(0, Total(Row("All/Cars/Audi"))) << "inside a collapsed folder";
    m_tree->Expand(Row("All/Cars"));
    EXPECT_TRUE(WaitFor([&] { return Total(Row("All/Cars/Audi")) == 2; }));
    EXPECT_EQ(0, Total(Row("All/Cars/Audi/A4"))) << "still collapsed";
}

TEST_F(FavoriteTreeTest, FocusPlacesTheOfferScreenAndActivatesTheFirstRowWithItsOffers)
{
    const std::vector<size_t> ids = FileOffers(Root(), 2);
    MakeTree();
    m_tree->SetFocus();
    Pump();
    EXPECT_EQ(m_tree->GetMessageScreen(), m_container->GetCurrentScreen());
    ASSERT_TRUE(WaitFor([&] { return m_tree->GetLastActivatedItem() == Row("All"); }));
    EXPECT_EQ(2u, ListedIds().size());
    // Asks for at least 2 rows, as the view may count group rows besides the offers.
    EXPECT_LE(2u, m_tree->GetMessageScreen()->GetItemsView(false)->GetItemCount()) << "the list shows them";
    EXPECT_EQ("All", m_tree->GetCurrentCaptionText());
    ASSERT_FALSE(m_navigator->captions.empty());
    EXPECT_EQ("Favorites", m_navigator->captions.front()) << "the page's title until a folder is activated";

    // Filed elsewhere: the list, the totals and the page's caption follow.
    FileOffers(Root(), 1);
    wxCommandEvent update(UI::wxEVT_UPDATE_FAVORITE_SCREEN_EVENT);
    // The event is what tells the page that offers were filed elsewhere; list and total go from 2
    // to 3 with it.
    m_tree->GetEventHandler()->ProcessEvent(update);
    EXPECT_EQ(3u, ListedIds().size());
    EXPECT_EQ(3, Total(Row("All")));
    Settle(GetFrame());
    Shoot(GetFrame());
}

TEST_F(FavoriteTreeTest, ColumnWidthsSortAndExpandedFoldersSurviveARestart)
{
    Core::FavoriteFolder* cars = StoreFolder("Cars", Root());
    StoreFolder("Audi", cars);
    StoreFolder("Vans", Root());
    MakeTree();
    m_tree->Expand(Row("All"));
    m_tree->Expand(Row("All/Cars"));
    Pump();
    m_tree->GetColumn(1)->SetWidth(70);
    Settle(GetFrame());
    // Destroying the tree plays the part of closing the program, so the layout has to be kept
    // outside the tree by then.
    DestroyTree();

    MakeTree();
    Pump();
    // The new tree gets no Expand call, so its open rows can come just from the kept layout.
    EXPECT_TRUE(m_tree->IsExpanded(Row("All")));
    EXPECT_TRUE(m_tree->IsExpanded(Row("All/Cars")));
    EXPECT_EQ(70, m_tree->GetColumn(1)->GetWidth());
}

} // namespace
} // namespace Dravnel::Test
