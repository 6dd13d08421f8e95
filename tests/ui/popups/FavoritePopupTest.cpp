/*
 * Drives the favourites popup with simulated clicks and keys against a model that has a real
 * database, and checks the outcome in the tree, in the stored rows and in the events sent. The
 * fixture stores one offer and builds a list inside a view inside a holder panel; a test then
 * makes the popup for that list, or with no owner, usually opens it and closes it with a button or
 * a key. Folders added or renamed in the popup stay pending until "Ok" stores them or a cancel
 * drops them. A folder that has to exist beforehand must be stored before the popup is made.
 */
#include "ui/popups/FavoritePopup.h"

#include "ModelFixture.h"
#include "PopupTest.h"
#include "core/model/StorageData.h"
#include "data/ArraySizeT.h"
#include "data/CatalogItem.h"
#include "data/CatalogItems.h"
#include "data/FavoriteFolder.h"
#include "data/FavoriteHash.h"
#include "database/DataBaseProvider.h"
#include "support/LogCapture.h"
#include "ui/controls/MessageListBox.h"

#include <functional>
#include <wx/panel.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>

namespace Dravnel::Test
{

namespace
{

using UI::FavoritePopup;
using Names = std::vector<wxString>;

class FavoritePopupTest : public PopupTest
{
protected:
    // The folders must be loaded before a test body runs, since StoreFolder takes the first loaded
    // folder as the parent. Googletest's fatal assertions cannot be used in a constructor, so a
    // failed load is only reported here and the test body still runs.
    FavoritePopupTest()
    {
        m_models.Start();
        EXPECT_TRUE(Model().InitDB("dravnel.db"));
        EXPECT_TRUE(Model().LoadFavoriteFolders());
        m_offerId = m_models.StoreOffer(1, 1, 0);
        // The window that holds the offer list view, the view, and the list's body.
        m_holder = new wxPanel(GetFrame(), wxID_ANY, wxPoint(0, 0), wxSize(700, 600));
        auto* view = new wxPanel(m_holder, wxID_ANY, wxPoint(0, 0), wxSize(700, 600));
        m_list = new UI::Controls::MessageListBox(view, false);
        m_list->SetSize(700, 600);
        // The counter sits two parents above the list, so it counts the update events that climb
        // from there. It does not call Skip, so an event ends here.
        m_holder->Bind(UI::wxEVT_UPDATE_FAVORITE_SCREEN_EVENT, [this](wxCommandEvent&) { ++m_updates; });
    }
    ~FavoritePopupTest() override
    {
        // Deleted at once: the popup unregisters from the model, which goes next.
        delete m_popup;
        m_holder->Destroy();
        Pump();
        // The hash is reached through one static instance, so it is freed between tests; the
        // offers one test files must not look like favourites in the next.
        Core::FavoriteHash::Free();
        m_models.Stop();
    }

    Core::ModelApp& Model() { return m_models.Model(); }

    // Call this once per test: m_popup holds a single popup, and that is the one the destructor
    // deletes. The offer id set here is the one the tests later look for in the database.
    FavoritePopup* MakePopup(wxWindow* owner)
    {
        m_popup = new FavoritePopup(owner, Model());
        m_popup->SetFavoriteMessageId(m_offerId);
        m_popup->SetLineId(0);
        return m_popup;
    }

    /// A folder stored under "All" before the popup is made; the model owns it.
    Core::FavoriteFolder* StoreFolder(const wxString& name)
    {
        auto* folder = new Core::FavoriteFolder;
        folder->SetName(name);
        // Element 0 of the loaded folders is taken to be "All", so the new folder appears in the
        // tree as "All/name".
        folder->SetParent((*Model().GetStorageData()->GetFavoriteFolders())[0]);
        Core::ArrayFavoriteFolders one;
        one.Add(folder);
        EXPECT_TRUE(Model().AddOrEditFavoriteFolders(one)) << name;
        return folder;
    }

    // Runs a query that yields one column of ids and keeps the order of the rows. The check is not
    // fatal because a fatal one needs a function that returns nothing; a failed query is reported
    // with its text.
    std::vector<size_t> Ids(const wxString& sql)
    {
        Core::ArraySizeT ids;
        EXPECT_TRUE(Model().GetDataBaseProvider()->FillArrayCatalogIds(sql, ids)) << sql;
        return std::vector<size_t>(ids.begin(), ids.end());
    }

    /// Every item of the tree as its path of labels, with "#" and the folder's id for a
    /// folder that is not stored.
    Names TreePaths() const
    {
        Names paths;
        // A lambda cannot call itself by name, hence the std::function. A parent is listed before
        // its children, and the hidden root gives the start but no entry of its own.
        const std::function<void(const wxTreeItemId&, const wxString&)> walk =
            [&](const wxTreeItemId& parent, const wxString& prefix)
        {
            wxTreeCtrl* tree = m_popup->GetTree();
            // Each level of the recursion has its own cookie, so walking the children does not
            // disturb the loop over their parent's siblings.
            wxTreeItemIdValue cookie;
            for (wxTreeItemId item = tree->GetFirstChild(parent, cookie); item.IsOk();
                 item = tree->GetNextChild(parent, cookie))
            {
                const Core::FavoriteFolder* folder =
                    m_popup->GetFolderByItemId(Core::FavoriteItem::FromTreeItem(item.GetID()));
                // The mark is added before the walk goes down, so it also shows in the paths
                // below: an unsaved "Outer" with an unsaved "Inner" gives "All/Outer#0" and
                // "All/Outer#0/Inner#0". An item for which no folder is found gets no mark.
                wxString path = prefix + tree->GetItemText(item);
                if (folder && folder->GetId() == 0)
                    path += "#0";
                paths.push_back(path);
                walk(item, path + "/");
            }
        };
        walk(m_popup->GetTree()->GetRootItem(), wxString());
        return paths;
    }

    /// "Add new folder", then the name typed into the label editor and Enter.
    void AddFolder(const wxString& name)
    {
        // A fatal check that fails in this helper leaves only the helper; the calling test goes
        // on.
        PressButton(m_popup, FavoritePopup::ID_ADD_FOLDER);
        ASSERT_TRUE(WaitFor([this] { return m_popup->GetTree()->GetEditControl() != nullptr; }));
        wxTextCtrl* editor = m_popup->GetTree()->GetEditControl();
        ASSERT_TRUE(WaitFor([editor] { return editor->HasFocus(); })) << "the label editor has no keyboard";
        // With the whole label selected, the typed name replaces the default "New folder" instead
        // of being added to it.
        editor->SelectAll();
        Type(name);
        // Simulated keys arrive through the event queue. Enter sent before the text is complete
        // would end the edit with part of the name.
        ASSERT_TRUE(WaitFor([editor, name] { return editor->GetValue() == name; }))
            << "typing did not reach the label editor: " << editor->GetValue();
        m_simulator.Char(WXK_RETURN);
        ASSERT_TRUE(WaitFor([this] { return m_popup->GetTree()->GetEditControl() == nullptr; }));
    }

    // Closing only hides the popup. The object stays alive, so a test can still read its tree and
    // pending folders, or open it again.
    void CloseWith(int id)
    {
        PressButton(m_popup, id);
        ASSERT_TRUE(WaitFor([this] { return !m_popup->IsShown(); }));
    }

    ModelHolder m_models;
    size_t m_offerId = 0;
    wxPanel* m_holder = nullptr;
    UI::Controls::MessageListBox* m_list = nullptr;
    FavoritePopup* m_popup = nullptr;
    int m_updates = 0;
};

// The fixed order lets two snapshots be compared as whole vectors, which notices a row added,
// removed or replaced.
const char* const FOLDERS = "SELECT ROWID FROM FavoriteFolders ORDER BY ROWID";
// Has no folder condition, so an empty result means that the offer was not filed anywhere.
const char* const LINKS = "SELECT catalogItemID FROM FavoriteCatalogItem";

// The second folder is asked for while the first one's label is still being edited, and both keep
// the default name. They exist only in the tree and the pending list until "Cancel" takes them out
// of both, so the row ids must equal the snapshot taken before opening.
TEST_F(FavoritePopupTest, TwoNewFoldersThenCancelLeaveNoTrace)
{
    MakePopup(m_list);
    const std::vector<size_t> folders = Ids(FOLDERS);
    EXPECT_EQ((Names{"All"}), TreePaths());
    Open(m_popup);

    PressButton(m_popup, FavoritePopup::ID_ADD_FOLDER);
    ASSERT_TRUE(WaitFor([this] { return m_popup->GetTree()->GetEditControl() != nullptr; }));
    PressButton(m_popup, FavoritePopup::ID_ADD_FOLDER);
    ASSERT_TRUE(WaitFor([this] { return m_popup->GetTree()->GetEditControl() != nullptr; }));
    EXPECT_EQ((Names{"All", "All/New folder#0", "All/New folder#0/New folder#0"}), TreePaths())
        << "the second folder goes into the first, which was selected";
    EXPECT_EQ(2u, m_popup->GetPendingFolders().GetCount());

    CloseWith(wxID_CANCEL);
    EXPECT_EQ(folders, Ids(FOLDERS));
    EXPECT_EQ((Names{"All"}), TreePaths());
    EXPECT_TRUE(m_popup->GetPendingFolders().IsEmpty());
    EXPECT_TRUE(Ids(LINKS).empty());
    EXPECT_EQ(0, m_updates);
    EXPECT_FALSE(IsModalActive());
    // The popup keeps the list frozen while it is open, so each way of closing has to release it.
    EXPECT_FALSE(m_list->IsFrozen());
}

// The inner folder's row needs the row id of the outer one as its parentID, so the outer folder
// must be stored first. Two stored folders and one filed offer still send a single update event.
TEST_F(FavoritePopupTest, OkStoresOuterThenInnerFolderAndFilesTheOffer)
{
    MakePopup(m_list);
    Open(m_popup);
    AddFolder("Outer");
    AddFolder("Inner");
    EXPECT_EQ((Names{"All", "All/Outer#0", "All/Outer#0/Inner#0"}), TreePaths());
    Shoot(m_popup);

    CloseWith(wxID_OK);
    const std::vector<size_t> all = Ids("SELECT ROWID FROM FavoriteFolders WHERE name = 'All'");
    const std::vector<size_t> outer = Ids("SELECT ROWID FROM FavoriteFolders WHERE name = 'Outer'");
    const std::vector<size_t> inner = Ids("SELECT ROWID FROM FavoriteFolders WHERE name = 'Inner'");
    ASSERT_EQ(1u, outer.size());
    ASSERT_EQ(1u, inner.size());
    EXPECT_LT(outer[0], inner[0]) << "the outer folder is stored first";
    // Comparing whole vectors also proves that the query found exactly one parent.
    EXPECT_EQ(all, Ids(wxString::Format("SELECT parentID FROM FavoriteFolders WHERE ROWID = %zu", outer[0])));
    EXPECT_EQ(outer, Ids(wxString::Format("SELECT parentID FROM FavoriteFolders WHERE ROWID = %zu", inner[0])));
    EXPECT_EQ((std::vector<size_t>{m_offerId}),
              Ids(wxString::Format("SELECT catalogItemID FROM FavoriteCatalogItem WHERE folderID = %zu", inner[0])))
        << "filed in the selected folder";
    EXPECT_TRUE(Core::FavoriteHash::GetInstance()->IsFavotite(m_offerId));
    EXPECT_EQ(1, m_updates);
    // The "#0" marks are gone because storing gave both folders an id; the tree items themselves
    // stay where they were.
    EXPECT_EQ((Names{"All", "All/Outer", "All/Outer/Inner"}), TreePaths());
    EXPECT_FALSE(IsModalActive());
    EXPECT_FALSE(m_list->IsFrozen());
}

// The label editor does open for "All"; the refusal comes when the edit ends. Both the item's
// label and the name in the folder object must be unchanged.
TEST_F(FavoritePopupTest, RenamingAllIsVetoed)
{
    MakePopup(m_list);
    Open(m_popup);
    wxTreeCtrl* tree = m_popup->GetTree();
    const wxTreeItemId all = m_popup->GetItemIdAll();
    // Must exist before the edit starts, or the status message would be missed.
    LogCapture log;
    tree->EditLabel(all);
    ASSERT_TRUE(WaitFor([tree] { return tree->GetEditControl() && tree->GetEditControl()->HasFocus(); }));
    tree->GetEditControl()->SelectAll();
    Type("Everything");
    m_simulator.Char(WXK_RETURN);
    ASSERT_TRUE(WaitFor([tree] { return tree->GetEditControl() == nullptr; }));
    EXPECT_EQ("All", tree->GetItemText(all));
    EXPECT_EQ("All", m_popup->GetFolderByItemId(Core::FavoriteItem::FromTreeItem(all.GetID()))->GetName());
    EXPECT_TRUE(log.Contains("This main folder it can't be renamed.", wxLOG_Status));
    EXPECT_TRUE(m_popup->GetPendingFolders().IsEmpty());
}

// "Refused" is a child of "Kept", so "Kept" is inserted first and gets its id, and then the
// trigger stops the second insert. The stored folder remains, the other leaves the tree, and the
// offer is neither filed nor announced.
TEST_F(FavoritePopupTest, RefusedStoreIsShownAndLeavesNoFolderWithoutId)
{
    ASSERT_TRUE(Model().GetDataBaseProvider()->CreateDB(
        "CREATE TRIGGER refuse BEFORE INSERT ON FavoriteFolders WHEN NEW.name = 'Refused' BEGIN "
        "SELECT RAISE(FAIL, 'refused'); END;"));
    MakePopup(m_list);
    Open(m_popup);
    AddFolder("Kept");
    AddFolder("Refused");
    // The answer is prepared before "Ok" is pressed, because the message box is modal and the test
    // could not go on to answer it.
    m_modal.Answer(wxID_OK);
    {
        LogCapture log;
        CloseWith(wxID_OK);
        ASSERT_TRUE(WaitFor([this] { return !m_modal.GetShown().empty(); })) << "no message box";
    }
    EXPECT_TRUE(m_modal.GetShown()[0].message.Contains("\"Refused\"")) << m_modal.GetShown()[0].message;
    // The folder stored before the failure stays, the other one is gone with its item.
    EXPECT_EQ((Names{"All", "All/Kept"}), TreePaths());
    EXPECT_EQ(1u, Ids("SELECT ROWID FROM FavoriteFolders WHERE name = 'Kept'").size());
    EXPECT_TRUE(Ids(LINKS).empty());
    EXPECT_EQ(0, m_updates);

    // A later "Ok" with the stored folder as target files the offer there.
    Open(m_popup);
    // "Kept" is the only child left under "All", so the last child is that folder.
    m_popup->GetTree()->SelectItem(m_popup->GetTree()->GetLastChild(m_popup->GetItemIdAll()));
    CloseWith(wxID_OK);
    EXPECT_EQ((std::vector<size_t>{m_offerId}), Ids(LINKS));
    EXPECT_EQ(1, m_updates);
}

// Each rename reaches the folder object at once, while storage still has "Cars". After "Trucks"
// and "Vans" the cancel must bring back "Cars", not the name before the last edit, and the folder
// may be pending only once.
TEST_F(FavoritePopupTest, RenamedStoredFolderGetsItsStoredNameBackOnEscape)
{
    Core::FavoriteFolder* cars = StoreFolder("Cars");
    MakePopup(m_list);
    Open(m_popup);
    wxTreeCtrl* tree = m_popup->GetTree();
    const wxTreeItemId item = tree->GetLastChild(m_popup->GetItemIdAll());
    ASSERT_EQ("Cars", tree->GetItemText(item));
    for (const wxString name : {"Trucks", "Vans"})
    {
        tree->SelectItem(item);
        tree->EditLabel(item);
        ASSERT_TRUE(WaitFor([tree] { return tree->GetEditControl() && tree->GetEditControl()->HasFocus(); }));
        tree->GetEditControl()->SelectAll();
        Type(name);
        m_simulator.Char(WXK_RETURN);
        ASSERT_TRUE(WaitFor([tree] { return tree->GetEditControl() == nullptr; }));
        EXPECT_EQ(name, cars->GetName());
    }
    EXPECT_EQ(1u, m_popup->GetPendingFolders().GetCount()) << "renamed twice, pending once";

    // The label editor is closed by now. Escape is sent only when the tree has the focus, so that
    // the key goes to the popup.
    tree->SetFocus();
    ASSERT_TRUE(WaitFor([tree] { return tree->HasFocus(); }));
    m_simulator.Char(WXK_ESCAPE);
    ASSERT_TRUE(WaitFor([this] { return !m_popup->IsShown(); }));
    EXPECT_EQ("Cars", cars->GetName());
    EXPECT_EQ("Cars", tree->GetItemText(item));
    EXPECT_EQ(0, m_updates);
}

// The list's selection event has to come before the update event and carry the very offer object
// that the list was given.
TEST_F(FavoritePopupTest, FilingTheSelectedOfferReselectsItInTheView)
{
    // The list shows the offer and has it selected.
    Core::CatalogItems offers;
    auto* offer = new Core::CatalogItem;
    offer->SetId(m_offerId);
    offer->SetMark("Skoda");
    offer->SetDateCreated(wxDateTime::Now());
    offers.Add(offer);
    m_list->SetItems(&offers, true);
    m_list->SetItemCount(offers.GetGroupCount());
    m_list->SetSelection(0);
    m_list->SaveSelected();
    ASSERT_EQ(offer, m_list->GetSelectedCatalog());
    std::vector<void*> selected;
    std::vector<wxString> order;
    m_holder->Bind(wxEVT_LISTBOX,
                   [&](wxCommandEvent& event)
                   {
                       selected.push_back(event.GetClientData());
                       order.push_back("select");
                   });
    m_holder->Bind(UI::wxEVT_UPDATE_FAVORITE_SCREEN_EVENT,
                   [&](wxCommandEvent& event)
                   {
                       order.push_back("update");
                       // A handler bound later runs first in wxWidgets. Without Skip the fixture's
                       // handler would not see the event and m_updates would stay 0.
                       event.Skip();
                   });

    MakePopup(m_list);
    Open(m_popup);
    CloseWith(wxID_OK);
    EXPECT_EQ((std::vector<void*>{offer}), selected);
    EXPECT_EQ((std::vector<wxString>{"select", "update"}), order);
    EXPECT_EQ(1, m_updates);
    // The items are a local of this test while the list lives until the fixture's destructor, so
    // the list is emptied before they go out of scope.
    m_list->SetItems(nullptr, true);
    m_list->SetItemCount(0);
}

// The popup is not opened here, and no events are pumped after the deletion: the tree has to
// follow the model directly, even while hidden.
TEST_F(FavoritePopupTest, FolderDeletedElsewhereLeavesTheTree)
{
    Core::FavoriteFolder* old = StoreFolder("Old");
    MakePopup(m_list);
    EXPECT_EQ((Names{"All", "All/Old"}), TreePaths());
    ASSERT_TRUE(Model().DeleteFavoriteFolder(old));
    EXPECT_EQ((Names{"All"}), TreePaths());
}

// With no owner there is no list from which an event could climb to the holder, so m_updates stays
// 0 and the handler that was set gets the only event.
TEST_F(FavoritePopupTest, WithoutOwnerOkFilesInAllAndTellsOnlyTheGivenHandler)
{
    MakePopup(nullptr);
    int handled = 0;
    wxEvtHandler handler;
    handler.Bind(UI::wxEVT_UPDATE_FAVORITE_SCREEN_EVENT, [&](wxCommandEvent&) { ++handled; });
    m_popup->SetEventHandler(&handler);
    Open(m_popup);
    // Leaves the popup without a chosen folder, which makes "Ok" fall back to "All".
    m_popup->GetTree()->UnselectAll();
    CloseWith(wxID_OK);
    EXPECT_EQ(1, handled);
    EXPECT_EQ(0, m_updates);
    EXPECT_EQ(Ids("SELECT ROWID FROM FavoriteFolders WHERE name = 'All'"),
              Ids(wxString::Format("SELECT folderID FROM FavoriteCatalogItem WHERE catalogItemID = %zu", m_offerId)))
        << "nothing selected files the offer in \"All\"";
}

} // namespace

TEST_F(FavoritePopupTest, ListBehindStaysPaintedAndTheChosenFolderIsBold)
{
    // The popup holds the list back while it is open; on this toolkit a frozen window paints
    // nothing, and the whole offer list behind the balloon went blank.
    Settle(m_list);
    const Screenshot before(m_list);
    MakePopup(m_list);
    Open(m_popup);
    // Forces a repaint while the list is held back; without it, old pixels on the screen could
    // hide a list that paints nothing.
    m_list->Refresh();
    Settle(m_list);
    const Screenshot during(m_list);
    size_t changed = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) // left of the balloon
            if (before.ColourAt(x, y) != during.ColourAt(x, y))
                ++changed;
    EXPECT_EQ(0u, changed);
    EXPECT_TRUE(m_list->IsFrozen()) << "the list is still held back";
    // The chosen folder reads in bold white on the selection colour, as the lists' rows do.
    wxTreeCtrl* tree = m_popup->GetTree();
    EXPECT_TRUE(tree->IsBold(tree->GetSelection()));
    AddFolder("Outer");
    EXPECT_TRUE(tree->IsBold(tree->GetSelection()));
    size_t bold = 0;
    // Walks the whole tree from the root and adds 1 for each bold item. After "Outer" is added and
    // selected, a total of 1 shows that "All" has lost its bold face.
    std::function<void(const wxTreeItemId&)> count = [&](const wxTreeItemId& item)
    {
        bold += tree->IsBold(item) ? 1 : 0;
        wxTreeItemIdValue cookie;
        for (wxTreeItemId child = tree->GetFirstChild(item, cookie); child.IsOk();
             child = tree->GetNextChild(item, cookie))
            count(child);
    };
    count(tree->GetRootItem());
    EXPECT_EQ(1u, bold) << "only the chosen folder";

    CloseWith(wxID_CANCEL);
    EXPECT_FALSE(m_list->IsFrozen());
}

} // namespace Dravnel::Test
