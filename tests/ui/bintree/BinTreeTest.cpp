/*
 * Runs the recycle-bin page against a real test database and checks that the tree, the offer list,
 * the counters, the files and the page's screens agree after each action. A typical test stores
 * offers, calls LoadCounts, makes the pages, sends a command or activates a node, and then
 * compares what is shown with what is stored. Answers to message boxes are queued before the
 * action, because the box opens while the action is still running. Emptying the bin or deleting
 * from its list can bring up a screen for favourites, which has to be closed before the page is
 * usable again. Several tests loop over cases that build on the state left by the one before, so
 * the order of their tables matters.
 */
#include "ui/bintree/BinTree.h"

#include "BinTreeFixture.h"
#include "configuration/FieldInfo.h"
#include "configuration/Settings.h"
#include "core/model/StorageData.h"
#include "data/ArraySizeT.h"
#include "data/CatalogItems.h"
#include "data/CounterHash.h"
#include "data/WebSite.h"
#include "database/DataBaseProvider.h"
#include "ui/artwork/Artwork.h"
#include "ui/bintree/BinItemsViewControler.h"
#include "ui/filtertree/FilterCriteriaControler.h"
#include "ui/filtertree/FilterTree.h"
#include "ui/messview/MessagesView.h"
#include "ui/navigate/NavigateEvents.h"
#include "ui/screens/ScreenContainer.h"
#include "ui/screens/binfavoritescreen/BinFavoriteScreen.h"
#include "ui/screens/binfavoritescreen/BinListCtrl.h"
#include "ui/screens/messagesscreen/MessagesScreen.h"

#include <algorithm>
#include <wx/button.h>
#include <wx/menu.h>
#include <wx/statbmp.h>

namespace Dravnel::Test
{
namespace
{

// Compared with the whole text of the message box, so a changed wording in the page has to be
// repeated here.
const wxString EmptyQuestion = "Do you want to empty the recycle bin?";
const wxString RestoreQuestion = "Do you want to restore all car offers from Recycle Bin?";
const wxString FavoriteQuestion = "This car is in the Favorites. Do you want delete it?";

class BinTreeTest : public BinTreeFixture
{
protected:
    Configuration::FieldInfo* HideField() const
    {
        return Configuration::Settings::GetInstance()->GetField("FilterTree", "HideLocalSites");
    }
    std::vector<size_t> BinList() const { return Ids(m_bin->GetControler()->GetItemsView()); }
    std::vector<size_t> SearchList() const { return Ids(m_tree->GetControler()->GetItemsView()); }
    static bool Has(const std::vector<size_t>& ids, size_t id)
    {
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    }
    // The messages in the order in which the boxes appeared, for tests that check the full
    // sequence.
    std::vector<wxString> Questions() const
    {
        std::vector<wxString> shown;
        for (const ModalAnswers::Box& box : m_modal.GetShown())
            shown.push_back(box.message);
        return shown;
    }
    /// Clicks a button of the bin-favourites screen.
    void ClickOnFavoriteScreen(int id)
    {
        // A missing window and a window of another type both give null and end at the assertion
        // below.
        auto* button = dynamic_cast<wxButton*>(m_bin->GetBinFavoriteScreen()->FindWindow(id));
        ASSERT_NE(nullptr, button) << id;
        // The click is aimed at the middle of the button, so the layout must have given it its
        // final size first.
        Settle(GetFrame());
        Click(button, wxPoint(button->GetSize().x / 2, button->GetSize().y / 2));
        // The screen may go away only after the click has been handled, hence the wait. A pointer
        // to the screen taken earlier must not be used after this.
        ASSERT_TRUE(WaitFor([this] { return m_bin->GetBinFavoriteScreen() == nullptr; }));
    }
    /// The entries' enabled states of the context menu opened on the node, or nothing when
    /// no menu opened; the menu is closed with Escape.
    std::vector<bool> MenuStates(const wxDataViewItem& item)
    {
        // The handler only appends, so old states have to go first; if no menu opens, the result
        // stays empty.
        m_menuStates.clear();
        // Bound once per test: a second handler would run as well and add each entry twice.
        if (!m_menuBound)
        {
            m_menuBound = true;
            // The states are read while the menu is being opened, the moment at which the user
            // would see them.
            m_bin->Bind(wxEVT_MENU_OPEN,
                        [this](wxMenuEvent& event)
                        {
                            for (const wxMenuItem* entry : event.GetMenu()->GetMenuItems())
                                m_menuStates.push_back(entry->IsEnabled());
                            // The menu holds the keyboard once it is up.
                            m_bin->CallAfter([this] { m_simulator.Char(WXK_ESCAPE); });
                        });
        }
        wxDataViewEvent event(wxEVT_DATAVIEW_ITEM_CONTEXT_MENU, m_bin, item);
        m_bin->GetEventHandler()->ProcessEvent(event);
        Pump();
        return m_menuStates;
    }

    std::vector<bool> m_menuStates;
    bool m_menuBound = false;
};

TEST_F(BinTreeTest, NodesFollowTheLoadedSitesAndTheHideSwitchThroughTheSearchPage)
{
    MakeBin();
    const wxDataViewItem all = m_bin->GetAllCarsItem();
    ASSERT_TRUE(all.IsOk());
    EXPECT_EQ("All cars", m_bin->GetStore()->GetItemText(all));
    EXPECT_TRUE(m_bin->GetStore()->IsContainer(all));
    EXPECT_EQ((std::vector<wxString>{"autoland", "carmarket", "closed", "empty"}), BinChildren())
        << "the global site gets no node";

    struct Case
    {
        wxVariant value;
        bool accepted;
        bool container;
        size_t children;
    };
    // The order counts: the string is refused and must leave the four children that the second
    // case brought back.
    const Case cases[] = {
        {wxVariant(true), true, false, 0},
        {wxVariant(false), true, true, 4},
        {wxVariant("yes"), false, true, 4},
    };
    for (const Case& c : cases)
    {
        // The search page is the switch's one listener and passes it on to the bin first.
        if (c.accepted)
            ASSERT_TRUE(HideField()->SetValue(c.value)) << c.value.MakeString();
        else
            EXPECT_FALSE(m_bin->HideLocalSites(c.value));
        // Fetched again in each pass, because a change of the switch may replace the nodes and the
        // item taken before the loop need not be valid any more.
        const wxDataViewItem top = m_bin->GetAllCarsItem();
        wxDataViewItemArray tops;
        // An invalid item stands for the invisible root, so this lists the top level, where
        // exactly one node is allowed.
        m_bin->GetStore()->GetChildren(wxDataViewItem(), tops);
        ASSERT_EQ(1u, tops.GetCount()) << c.value.MakeString();
        EXPECT_EQ(top, tops[0]);
        EXPECT_EQ("All cars", m_bin->GetStore()->GetItemText(top));
        EXPECT_EQ(c.container, m_bin->GetStore()->IsContainer(top)) << c.value.MakeString();
        EXPECT_EQ(c.children, BinChildren().size()) << c.value.MakeString();
    }
}

TEST_F(BinTreeTest, ASingleLoadedSiteLeavesAllCarsAPlainNode)
{
    Core::WebSites& sites = Model().GetStorageData()->GetSites();
    // The pointers are copied so that the full list can be put back at the end. The checks in
    // between are EXPECTs, which do not leave the test early and skip that step.
    const std::vector<Core::WebSite*> all(sites.begin(), sites.end());
    sites.Clear();
    sites.Add(m_autoland);
    // The pages are made after the list was cut down, since the bin takes its nodes from the sites
    // loaded at that time.
    MakeBin();
    EXPECT_FALSE(m_bin->GetStore()->IsContainer(m_bin->GetAllCarsItem()));
    EXPECT_TRUE(BinChildren().empty());
    sites.Clear();
    for (Core::WebSite* site : all)
        sites.Add(site);
}

TEST_F(BinTreeTest, CountsOfEachSiteAndOfTheWholeBinSwitchThePageIcon)
{
    // State 0 is not binned, so the bin must count as empty although the page has an offer.
    Store(200, 0);
    MakeBin();
    m_bin->Expand(m_bin->GetAllCarsItem());
    EXPECT_FALSE(m_bin->IsBinFull());
    EXPECT_EQ(UI::Artwork::GetSize("BinTree", "bin_empty_png"), m_bin->GetIcon()->GetSize());
    EXPECT_TRUE(m_bin->GetIcon()->IsSameAs(*m_bin->GetActiveIcon())) << "one picture for both states";
    EXPECT_EQ(wxSize(18, 19), m_bin->GetIcon()->GetSize());
    // A copy of the pixels, taken now because the page's icon is replaced once the bin has offers.
    const wxImage empty = m_bin->GetIcon()->ConvertToImage();

    Store(200, 2);
    Store(200, 2);
    Store(200, 3);
    Store(300, 3);
    // The counters change here, but the nodes show them only after the statistic event sent below.
    LoadCounts();
    // The navigator asks a page for its counts before it opens it.
    wxCommandEvent fill(UI::Controls::wxEVT_FILL_STATISTIC_EVENT, UI::BinTree::ID_PAGE);
    fill.SetEventObject(m_bin);
    m_bin->GetEventHandler()->ProcessEvent(fill);

    struct Row
    {
        wxString site;
        long fresh;
        long total;
    };
    // Autoland has two unread and one read offer in the bin, so 2 and 3; carmarket has a single
    // read one, so 0 and 1. The first row is their sum, 2 and 4, without the visible offer in
    // state 0.
    const Row rows[] = {{"", 2, 4}, {"autoland", 2, 3}, {"carmarket", 0, 1}, {"closed", 0, 0}, {"empty", 0, 0}};
    for (const Row& row : rows)
    {
        const wxDataViewItem item = BinRow(row.site);
        ASSERT_TRUE(item.IsOk()) << row.site;
        EXPECT_EQ(row.fresh, BinNew(item)) << row.site;
        EXPECT_EQ(row.total, BinTotal(item)) << row.site;
        // A node is bold for unread offers only: carmarket has one offer in the bin and still
        // stays plain.
        EXPECT_EQ(row.fresh > 0, m_bin->GetStore()->GetBold(item)) << row.site;
    }
    EXPECT_TRUE(m_bin->IsBinFull());
    EXPECT_EQ(wxSize(18, 22), m_bin->GetIcon()->GetSize());
    // Both page pictures, four times enlarged, beside the trees for the screenshot.
    const wxImage full = m_bin->GetIcon()->ConvertToImage();
    // The frame is the parent and deletes both pictures. 18 x 19 and 18 x 22 become 72 x 76 and 72
    // x 88.
    new wxStaticBitmap(GetFrame(), wxID_ANY, wxBitmap(empty.Scale(72, 76)), wxPoint(500, 40));
    new wxStaticBitmap(GetFrame(), wxID_ANY, wxBitmap(full.Scale(72, 88)), wxPoint(600, 28));
    EXPECT_TRUE(m_bin->GetIcon()->IsSameAs(*m_bin->GetActiveIcon())) << "one picture for both states";
    Settle(GetFrame());
    Shoot(GetFrame());

    // Queued first, because the command asks its question before it returns.
    m_modal.Answer(wxID_YES);
    Command(BinRow(), UI::BinTree::ID_CLEAN_BIN);
    EXPECT_FALSE(m_bin->IsBinFull());
    EXPECT_EQ(wxSize(18, 19), m_bin->GetIcon()->GetSize());
    EXPECT_EQ(0, BinTotal(BinRow("autoland")));
}

TEST_F(BinTreeTest, ActivatingANodeShowsItsBinnedOffersAndNamesItInTheCaption)
{
    const size_t used = Store(200, 2);
    const size_t usedRead = Store(200, 3);
    const size_t market = Store(300, 2);
    const size_t visible = Store(200, 0);
    MakeBin();
    m_bin->SetFocus();
    Pump();
    EXPECT_EQ(m_bin->GetMessageScreen(), m_container->GetCurrentScreen());
    EXPECT_EQ("BinMessagesScreen", m_bin->GetMessageScreen()->GetName());

    m_bin->Expand(m_bin->GetAllCarsItem());
    Activate(BinRow("autoland"));
    std::vector<size_t> shown = BinList();
    // The order of the rows is not what is tested, so both sides are compared sorted.
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ((std::vector<size_t>{used, usedRead}), shown);
    // Both counts include group lines, so they can be compared directly, unlike the ids from
    // BinList.
    EXPECT_EQ(m_bin->GetMessageScreen()->GetItemsView(false)->GetItemCount(),
              m_bin->GetControler()->GetItemsView()->GetCount());
    EXPECT_EQ("autoland", m_bin->GetCaptionText());
    EXPECT_EQ("autoland", m_navigator->captions.back());
    EXPECT_EQ(BinRow("autoland"), m_bin->GetActiveTreeItem());
    EXPECT_EQ(m_autoland, m_bin->GetSelectedSite());
    EXPECT_FALSE(m_bin->IsMainBinSelected());

    // The same node again reads again.
    const size_t later = Store(200, 2);
    Activate(BinRow("autoland"));
    EXPECT_TRUE(Has(BinList(), later));

    Activate(BinRow());
    shown = BinList();
    // The three binned offers of autoland and the one of carmarket; the offer in state 0 stays
    // out.
    EXPECT_EQ(4u, shown.size());
    EXPECT_TRUE(Has(shown, market));
    EXPECT_FALSE(Has(shown, visible));
    EXPECT_EQ("All cars", m_navigator->captions.back());
    EXPECT_TRUE(m_bin->IsMainBinSelected());
    EXPECT_EQ(nullptr, m_bin->GetSelectedSite());
    Settle(GetFrame());
    Shoot(GetFrame());
}

TEST_F(BinTreeTest, TheFocusPlacesTheOfferScreenAndActivatesTheFirstNode)
{
    Store(200, 2);
    MakeBin();
    m_bin->SetFocus();
    // Holds right after the focus, while the first node is activated later and has to be waited
    // for. Until then the caption is still the page's own.
    EXPECT_EQ(m_bin->GetMessageScreen(), m_container->GetCurrentScreen());
    EXPECT_EQ("Recycle Bin", m_navigator->captions.back());
    ASSERT_TRUE(WaitFor([this] { return m_bin->GetActiveTreeItem().IsOk(); }));
    EXPECT_EQ(m_bin->GetAllCarsItem(), m_bin->GetActiveTreeItem());
    EXPECT_EQ(1u, BinList().size());
}

TEST_F(BinTreeTest, TheContextMenuIsEnabledOnlyForANodeWithBinnedOffers)
{
    Store(200, 2);
    LoadCounts();
    MakeBin();
    m_bin->Expand(m_bin->GetAllCarsItem());
    m_bin->FillStatistic(wxDataViewItem());
    Settle(GetFrame());

    struct Case
    {
        wxString site;
        bool enabled;
    };
    for (const Case& c : {Case{"", true}, Case{"autoland", true}, Case{"carmarket", false}})
    {
        // For carmarket the menu still opens, with both entries disabled; an empty result would
        // mean that no menu came up.
        const std::vector<bool> states = MenuStates(BinRow(c.site));
        EXPECT_EQ((std::vector<bool>{c.enabled, c.enabled}), states) << c.site;
        // Opening the menu also selects its node, so a command from it applies to the node that
        // was clicked.
        EXPECT_EQ(BinRow(c.site), m_bin->GetSelection()) << c.site;
    }
    // The menu outlives its closing, which allows its entries to be read here.
    ASSERT_NE(nullptr, m_bin->GetContextMenu());
    const wxMenuItemList& entries = m_bin->GetContextMenu()->GetMenuItems();
    ASSERT_EQ(2u, entries.GetCount());
    EXPECT_EQ(UI::BinTree::ID_CLEAN_BIN, entries[0]->GetId());
    EXPECT_EQ("Delete all", entries[0]->GetItemLabelText());
    EXPECT_EQ(UI::BinTree::ID_RESTORE_BIN, entries[1]->GetId());
    EXPECT_EQ("Restore", entries[1]->GetItemLabelText());
}

TEST_F(BinTreeTest, EmptyingAsksOnlyForTheWholeBinAndNoChangesNothing)
{
    struct Case
    {
        wxString site;
        int answer; // wxID_NONE: no question expected
        bool autolandDeleted;
        bool marketDeleted;
    };
    // The cases share one bin: "No" leaves both offers, emptying carmarket takes its offer without
    // a question, and "Yes" then removes the one that is left. That is why marketDeleted stays
    // true in the last row.
    const Case cases[] = {
        {"", wxID_NO, false, false},
        {"carmarket", wxID_NONE, false, true},
        {"", wxID_YES, true, true},
    };
    const size_t autoland = Store(200, 2);
    const size_t market = Store(300, 3);
    LoadCounts();
    MakeBin();
    m_bin->Expand(m_bin->GetAllCarsItem());
    for (const Case& c : cases)
    {
        const size_t asked = m_modal.GetShown().size();
        if (c.answer != wxID_NONE)
            m_modal.Answer(c.answer);
        Command(BinRow(c.site), UI::BinTree::ID_CLEAN_BIN);
        // Also catches a question that should not appear, since the number of boxes must then stay
        // the same.
        EXPECT_EQ(asked + (c.answer != wxID_NONE ? 1 : 0), m_modal.GetShown().size()) << c.site;
        if (c.answer != wxID_NONE)
        {
            EXPECT_EQ(EmptyQuestion, m_modal.GetShown().back().message);
            EXPECT_EQ("Question", m_modal.GetShown().back().title);
        }
        EXPECT_EQ(c.autolandDeleted, Gone(autoland)) << c.site;
        // Checked besides Gone, so that a refused or unrelated emptying is known to have left the
        // rows and files complete.
        EXPECT_EQ(!c.autolandDeleted, Kept(autoland)) << c.site;
        EXPECT_EQ(c.marketDeleted, Gone(market)) << c.site;
        EXPECT_EQ(c.marketDeleted ? 0 : 1, BinTotal(BinRow("carmarket"))) << c.site;
        EXPECT_EQ(c.autolandDeleted, !InDuplicateIndex(autoland)) << c.site;
        EXPECT_EQ(c.marketDeleted, !InDuplicateIndex(market)) << c.site;
        EXPECT_EQ(nullptr, m_bin->GetBinFavoriteScreen()) << "no favourites, no screen";
    }
}

TEST_F(BinTreeTest, EmptyingKeepsTwoFavouritesForTheirScreenWhereCancelKeepsBothAndOkDeletesTheTicked)
{
    const size_t plain = Store(200, 2);
    const size_t other = Store(300, 3);
    const size_t first = Store(200, 2);
    const size_t second = Store(300, 2);
    // A favourite outside the bin: emptying must leave it alone and the screen must not offer it.
    const size_t outside = Store(200, 0);
    MakeFavorite(first);
    MakeFavorite(second);
    MakeFavorite(outside);
    LoadCounts();
    MakeBin();
    m_bin->SetFocus();
    Activate(BinRow());
    m_bin->Expand(m_bin->GetAllCarsItem());
    // Compared after Cancel, to show that the caption was set again and is not merely an old
    // entry.
    const size_t captions = m_navigator->captions.size();

    m_modal.Answer(wxID_YES);
    Command(BinRow(), UI::BinTree::ID_CLEAN_BIN);
    EXPECT_TRUE(Gone(plain));
    EXPECT_TRUE(Gone(other));
    EXPECT_TRUE(Kept(first));
    EXPECT_TRUE(Kept(second));
    EXPECT_TRUE(Kept(outside));
    EXPECT_FALSE(InDuplicateIndex(plain));
    EXPECT_TRUE(InDuplicateIndex(first));
    std::vector<size_t> listed = BinList();
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ((std::vector<size_t>{first, second}), listed) << "the offer list follows the emptying";
    // The favourites held back are still in the bin and are counted there until the user decides.
    EXPECT_EQ(2, BinTotal(BinRow()));

    UI::BinFavoriteScreen* screen = m_bin->GetBinFavoriteScreen();
    ASSERT_NE(nullptr, screen);
    EXPECT_EQ("binFavoriteScreen", screen->GetName());
    EXPECT_EQ(UI::BinTree::ID_BIN_FAVORITE_SCREEN, screen->GetId());
    EXPECT_EQ(screen, m_container->GetCurrentScreen());
    std::vector<size_t> offered(screen->GetDeletedMessageIds().begin(), screen->GetDeletedMessageIds().end());
    std::sort(offered.begin(), offered.end());
    EXPECT_EQ((std::vector<size_t>{first, second}), offered);
    EXPECT_EQ("Delete favorite car offers", m_navigator->captions.back());
    // While the screen is open the page is disabled, so no second emptying can start beneath it.
    EXPECT_FALSE(m_bin->IsEnabled());
    EXPECT_FALSE(m_bin->GetStore()->IsEnable(BinRow("autoland")));
    // The page's focus keeps the screen in front, and no context menu opens meanwhile.
    m_bin->SetFocus();
    Pump();
    EXPECT_EQ(screen, m_container->GetCurrentScreen());
    EXPECT_TRUE(MenuStates(BinRow()).empty());
    Settle(GetFrame());
    Shoot(GetFrame());

    ClickOnFavoriteScreen(wxID_CANCEL);
    EXPECT_TRUE(Kept(first));
    EXPECT_TRUE(Kept(second));
    EXPECT_TRUE(IsFavorite(first));
    EXPECT_EQ(m_bin->GetMessageScreen(), m_container->GetCurrentScreen());
    EXPECT_TRUE(m_bin->IsEnabled());
    EXPECT_TRUE(m_bin->GetStore()->IsEnable(BinRow("autoland")));
    EXPECT_EQ("All cars", m_navigator->captions.back());
    EXPECT_GT(m_navigator->captions.size(), captions);

    // Again, with the second listed ticked.
    m_modal.Answer(wxID_YES);
    // Cancel left both favourites in the bin, so emptying it again offers the same two.
    Command(BinRow(), UI::BinTree::ID_CLEAN_BIN);
    screen = m_bin->GetBinFavoriteScreen();
    ASSERT_NE(nullptr, screen);
    // Taken before the click, because OK destroys the screen. The check on row 1 relies on the
    // list showing the offers in the order of these ids.
    const size_t ticked = screen->GetDeletedMessageIds()[1];
    const size_t unticked = screen->GetDeletedMessageIds()[0];
    screen->GetList()->Check(1, true);
    ClickOnFavoriteScreen(wxID_OK);
    EXPECT_TRUE(Gone(ticked));
    EXPECT_FALSE(IsFavorite(ticked));
    EXPECT_FALSE(InDuplicateIndex(ticked));
    EXPECT_TRUE(Kept(unticked));
    EXPECT_TRUE(IsFavorite(unticked));
    // The list is refreshed without another activation and holds just the favourite that was not
    // ticked.
    EXPECT_EQ((std::vector<size_t>{unticked}), BinList());
    EXPECT_EQ(1, BinTotal(BinRow()));
    EXPECT_EQ(m_bin->GetMessageScreen(), m_container->GetCurrentScreen());
}

TEST_F(BinTreeTest, DeletingFromTheListKeepsFavouritesForADecision)
{
    struct Case
    {
        const char* name;
        /// Offers binned, and which of them are favourites, all selected.
        std::vector<bool> favorites;
        int answer; // wxID_NONE: no question expected
        /// Which offers are gone afterwards.
        std::vector<bool> gone;
        bool screen;
    };
    // A single favourite is settled by a question, and "No" opens no screen. With two or more
    // offers there is no question: the plain ones go at once and the favourites are left to the
    // screen.
    const Case cases[] = {
        {"one favourite, kept", {true}, wxID_NO, {false}, false},
        {"one favourite, deleted", {true}, wxID_YES, {true}, false},
        {"two plain", {false, false}, wxID_NONE, {true, true}, false},
        {"three with two favourites", {true, false, true}, wxID_NONE, {false, true, false}, true},
        {"only favourites", {true, true}, wxID_NONE, {false, false}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<size_t> ids;
        for (bool favorite : c.favorites)
        {
            ids.push_back(Store(200, 2));
            if (favorite)
                MakeFavorite(ids.back());
        }
        LoadCounts();
        // Made in the first case only; the later ones reuse the page, and Activate makes it read
        // the newly stored offers.
        if (!m_bin)
            MakeBin();
        Activate(BinRow());
        const size_t asked = m_modal.GetShown().size();
        if (c.answer != wxID_NONE)
            m_modal.Answer(c.answer);
        // SelectInBinList takes an initializer_list, which cannot be filled from a vector, so
        // there is one call per size. The default branch serves the cases with three offers.
        switch (ids.size())
        {
        case 1:
            SelectInBinList({ids[0]});
            break;
        case 2:
            SelectInBinList({ids[0], ids[1]});
            break;
        default:
            SelectInBinList({ids[0], ids[1], ids[2]});
        }
        m_bin->GetMessageScreen()->GetItemsView(false)->DeleteSelectedMessages();

        ASSERT_EQ(asked + (c.answer != wxID_NONE ? 1 : 0), m_modal.GetShown().size());
        if (c.answer != wxID_NONE)
        {
            EXPECT_EQ(FavoriteQuestion, m_modal.GetShown().back().message);
        }
        size_t favoritesLeft = 0;
        for (size_t i = 0; i < ids.size(); ++i)
        {
            EXPECT_EQ(c.gone[i], Gone(ids[i])) << i;
            EXPECT_EQ(!c.gone[i], Kept(ids[i])) << i;
            EXPECT_EQ(c.gone[i], BinListRow(ids[i]) < 0) << i << ": the row follows the offer";
            EXPECT_EQ(c.gone[i], !InDuplicateIndex(ids[i])) << i;
            if (c.favorites[i])
            {
                EXPECT_EQ(!c.gone[i], IsFavorite(ids[i])) << i;
            }
            // Counts what the screen must offer: in the fourth case offers 0 and 2, so 2. A
            // favourite kept by answering "No" is left out, since that answer already decided it.
            if (c.favorites[i] && !c.gone[i] && c.answer == wxID_NONE)
                ++favoritesLeft;
        }
        // The bin still counts what was not deleted: with gone as false, true, false the total is
        // 2.
        EXPECT_EQ(static_cast<long>(std::count(c.gone.begin(), c.gone.end(), false)), BinTotal(BinRow()));
        UI::BinFavoriteScreen* screen = m_bin->GetBinFavoriteScreen();
        ASSERT_EQ(c.screen, screen != nullptr);
        if (screen)
        {
            EXPECT_EQ(favoritesLeft, screen->GetDeletedMessageIds().GetCount());
            EXPECT_EQ(screen, m_container->GetCurrentScreen());
            ClickOnFavoriteScreen(wxID_CANCEL);
        }
        // The next case starts from an empty bin.
        m_modal.Answer(wxID_YES);
        // Emptying alone does not clear the bin when favourites are in it; they come up on the
        // screen and are deleted by ticking them all and pressing OK.
        Command(BinRow(), UI::BinTree::ID_CLEAN_BIN);
        if (m_bin->GetBinFavoriteScreen())
        {
            m_bin->GetBinFavoriteScreen()->GetList()->CheckedAll();
            ClickOnFavoriteScreen(wxID_OK);
        }
        // An assertion that ends the test, because a leftover offer would falsify the totals of
        // the next case.
        ASSERT_EQ(0, BinTotal(BinRow()));
    }
}

TEST_F(BinTreeTest, RestoringRefillsTheSearchListAndCountsAndEmptiesTheBinsOwn)
{
    const size_t first = Store(200, 2);
    const size_t second = Store(200, 3);
    const size_t market = Store(300, 2);
    LoadCounts();
    MakeBin();
    m_tree->Expand(Row("autoland"));
    // Opened before the restore, so that there is a search list on display which has to take the
    // offers back by itself.
    OpenRow(Row("autoland", "Used"));
    EXPECT_TRUE(SearchList().empty());
    // Binned offers do not count on the search page, so autoland starts at 0 and rises to 1 and
    // then 2.
    EXPECT_EQ(0, Total(Row("autoland")));
    m_bin->Expand(m_bin->GetAllCarsItem());
    Activate(BinRow());
    EXPECT_EQ(3u, BinList().size());

    // One offer through the list's restore action.
    SelectInBinList({first});
    m_bin->GetMessageScreen()->GetItemsView(false)->RestoreSelectedMessages();
    // The search list is refilled with a delay, so it can be compared only after this wait.
    WaitForRows();
    EXPECT_FALSE(IsBinned(first));
    EXPECT_EQ((std::vector<size_t>{first}), SearchList());
    EXPECT_EQ(1, Total(Row("autoland")));
    EXPECT_EQ(2, BinTotal(BinRow()));
    EXPECT_EQ(-1, BinListRow(first));

    // The rest through the menu of "All cars", which asks first.
    m_modal.Answer(wxID_NO);
    Command(BinRow(), UI::BinTree::ID_RESTORE_BIN);
    EXPECT_TRUE(IsBinned(second));
    m_modal.Answer(wxID_YES);
    Command(BinRow(), UI::BinTree::ID_RESTORE_BIN);
    WaitForRows();
    // Exactly two questions, both from the menu: restoring through the list asked nothing.
    EXPECT_EQ((std::vector<wxString>{RestoreQuestion, RestoreQuestion}), Questions());
    EXPECT_FALSE(IsBinned(second));
    EXPECT_FALSE(IsBinned(market));
    std::vector<size_t> search = SearchList();
    std::sort(search.begin(), search.end());
    // The open search row belongs to autoland, so the carmarket offer is missing here and shows
    // only in the count of its own site.
    EXPECT_EQ((std::vector<size_t>{first, second}), search);
    EXPECT_EQ(2, Total(Row("autoland")));
    EXPECT_EQ(1, Total(Row("carmarket")));
    EXPECT_EQ(0, BinTotal(BinRow()));
    EXPECT_EQ(0, BinTotal(BinRow("carmarket")));
    EXPECT_TRUE(BinList().empty());
    EXPECT_FALSE(m_bin->IsBinFull());
}

// A database that refuses the write leaves every offer where it was, and the user is told;
// an emptying still offers the binned favourites, which it never touches.
TEST_F(BinTreeTest, ARefusedEmptyingOrRestoringTellsTheUserAndChangesNothing)
{
    const size_t plain = Store(200, 2);
    const size_t favourite = Store(300, 2);
    MakeFavorite(favourite);
    LoadCounts();
    MakeBin();
    m_bin->SetFocus();
    Activate(BinRow());
    struct Case
    {
        int command;
        const char* refusal;
        wxString question;
        wxString error;
    };
    const Case cases[] = {
        {UI::BinTree::ID_CLEAN_BIN, "BEFORE DELETE", EmptyQuestion, "The recycle bin could not be emptied."},
        {UI::BinTree::ID_RESTORE_BIN, "BEFORE UPDATE", RestoreQuestion,
         "The car offers could not be restored from the recycle bin."},
    };
    for (const Case& entry : cases)
    {
        SCOPED_TRACE(entry.error);
        // SQLite keeps a temporary trigger to the connection that made it, so this refuses the
        // program's writes and leaves the fixture's own queries alone. ABORT undoes the changes of
        // the failed statement.
        ASSERT_TRUE(Model().GetDataBaseProvider()->RunQuery(wxString::Format(
            "CREATE TEMP TRIGGER refuse %s ON CatalogItem BEGIN SELECT RAISE(ABORT, 'refused'); END;", entry.refusal)));
        const size_t shown = m_modal.GetShown().size();
        // Two boxes follow each other, the question and then the error message, and the answers
        // are used in the order in which they were queued.
        m_modal.Answer(wxID_YES);
        m_modal.Answer(wxID_OK);
        Command(BinRow(), entry.command);
        ASSERT_EQ(shown + 2, m_modal.GetShown().size());
        EXPECT_EQ(entry.question, m_modal.GetShown()[shown].message);
        EXPECT_EQ(entry.error, m_modal.GetShown()[shown + 1].message);
        EXPECT_EQ("Error", m_modal.GetShown()[shown + 1].title);
        for (size_t id : {plain, favourite})
        {
            EXPECT_TRUE(Kept(id)) << id;
            EXPECT_TRUE(IsBinned(id)) << id;
            EXPECT_TRUE(InDuplicateIndex(id)) << id;
        }
        EXPECT_EQ(2, BinTotal(BinRow()));
        EXPECT_EQ(2u, BinList().size());
        // Only emptying goes on to offer the favourite. Its screen has to be closed here, or the
        // page would still be disabled when the restore command is sent.
        if (entry.command == UI::BinTree::ID_CLEAN_BIN)
        {
            ASSERT_NE(nullptr, m_bin->GetBinFavoriteScreen());
            EXPECT_EQ((std::vector<size_t>{favourite}),
                      std::vector<size_t>(m_bin->GetBinFavoriteScreen()->GetDeletedMessageIds().begin(),
                                          m_bin->GetBinFavoriteScreen()->GetDeletedMessageIds().end()));
            Settle(GetFrame());
            Shoot(GetFrame());
            ClickOnFavoriteScreen(wxID_CANCEL);
        }
        else
        {
            EXPECT_EQ(nullptr, m_bin->GetBinFavoriteScreen());
        }
        // The next case creates a trigger of the same name, which would fail while this one
        // exists.
        ASSERT_TRUE(Model().GetDataBaseProvider()->RunQuery("DROP TRIGGER refuse;"));
    }
}

TEST_F(BinTreeTest, BinningOffersFromTheSearchPageRaisesTheBinsCountsAndList)
{
    const size_t first = Store(200, 0);
    const size_t second = Store(200, 1);
    LoadCounts();
    MakeBin();
    m_bin->Expand(m_bin->GetAllCarsItem());
    // The bin's node is active and its list empty before anything is deleted, so the offers found
    // later got there without another activation.
    Activate(BinRow());
    EXPECT_TRUE(BinList().empty());
    m_tree->Expand(Row("autoland"));
    OpenRow(Row("autoland", "Used"));

    Core::ArraySizeT ids;
    ids.Add(first);
    ids.Add(second);
    Core::ArraySizeT rows;
    // Positions in the search list, which shows exactly the two offers stored above.
    rows.Add(0);
    rows.Add(1);
    ASSERT_TRUE(m_tree->GetControler()->DeleteItems(ids, rows));
    // One offer was unread and one read, and binning keeps that difference: 1 new out of 2.
    EXPECT_EQ(1, BinNew(BinRow()));
    EXPECT_EQ(2, BinTotal(BinRow()));
    EXPECT_EQ(2, BinTotal(BinRow("autoland")));
    EXPECT_TRUE(m_bin->IsBinFull());
    std::vector<size_t> listed = BinList();
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ((std::vector<size_t>{first, second}), listed);
}

TEST_F(BinTreeTest, ColumnWidthsAndExpandedNodesSurviveTheNextPage)
{
    MakeBin();
    Settle(GetFrame());
    EXPECT_EQ(194, m_bin->GetColumn(0)->GetWidth()) << "the built-in width";
    // Differs from the built-in 194, so finding 230 on the next page proves that the width was
    // stored and read back.
    m_bin->GetColumn(0)->SetWidth(230);
    m_bin->Expand(m_bin->GetAllCarsItem());
    Settle(GetFrame());
    // Same order as in the fixture's destructor: the search page lets go of the bin before it is
    // deleted.
    m_tree->SetBinTree(nullptr);
    delete m_bin;

    // Stored in m_bin so that the fixture deletes the new page in place of the old one. It uses
    // the same page id as the first.
    m_bin = new UI::BinTree(m_navigator, UI::BinTree::ID_PAGE);
    m_navigator->GetSizer()->Add(m_bin, 1, wxEXPAND);
    m_bin->SetFilterTree(m_tree);
    m_bin->SetContainer(m_container);
    m_bin->Fill();
    Settle(GetFrame());
    EXPECT_EQ(230, m_bin->GetColumn(0)->GetWidth());
    // Nothing expands the node on the new page in this test, so the state can only come from what
    // the deleted page left behind.
    EXPECT_TRUE(m_bin->IsExpanded(m_bin->GetAllCarsItem()));
}

} // namespace
} // namespace Dravnel::Test
