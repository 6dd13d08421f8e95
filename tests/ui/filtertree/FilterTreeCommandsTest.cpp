/*
 * Tests the commands of the search request tree: its context menus, creating requests through
 * wizard and editor, copying, editing, enabling, stopping and deleting. A test prepares sites and
 * requests, calls MakeTree, then sends a command or calls OnWizard, ends an opened editor with
 * EndEditor and compares the page, the database, the rows' shares and icons, and the captions. The
 * editor works on the request that already hangs on its page, so Cancel has to restore the old
 * values or remove a request that is not stored yet. The menus are checked from the table
 * MenuCases, whose setup steps run before the tree is made.
 */
#include "FilterTreeFixture.h"
#include "core/model/StorageData.h"
#include "data/ArraySortedSizeT.h"
#include "data/CombinationCriteria.h"
#include "data/CounterHash.h"
#include "data/Priority.h"
#include "data/SearchCriteria.h"
#include "data/WebPage.h"
#include "data/WebSite.h"
#include "data/WebSites.h"
#include "database/DataBaseProvider.h"
#include "support/LogCapture.h"
#include "ui/filtertree/FilterTree.h"
#include "ui/filtertree/FilterTreeItemInfoData.h"
#include "ui/screens/ScreenContainer.h"
#include "ui/screens/filterscreen/FilterScreen.h"
#include "ui/screens/messagesscreen/MessagesScreen.h"
#include "ui/screens/wizardscreen/WizardScreen.h"
#include "ui/screens/wxScreenEvent.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <wx/menu.h>
#include <wx/slider.h>

namespace Dravnel::Test
{
namespace
{

using UI::FilterTree;

// The setup functions in MenuCases are lambdas outside the class, so the steps they call are
// public while the other helpers stay protected.
class FilterTreeCommandsTest : public FilterTreeFixture
{
protected:
    Core::CombinationCriteria* NodeOf(const wxDataViewItem& item) const
    {
        auto* data = dynamic_cast<UI::FilterTreeItemInfoData*>(m_tree->GetItemData(item));
        return data ? data->GetCombination() : nullptr;
    }
    /// Selects the row as the context menu does and sends the command to the tree.
    void Command(const wxDataViewItem& item, int id)
    {
        // The command event carries no row, so the row has to be selected before the command is
        // sent.
        m_tree->Select(item);
        wxCommandEvent event(wxEVT_MENU, id);
        m_tree->GetEventHandler()->ProcessEvent(event);
    }
    /// Activates the row at once, as a user's click does after its delay.
    void Activate(const wxDataViewItem& item) { OpenRow(item); }
    /// Presses the button of the editor (wxID_OK or wxID_CANCEL) and waits for it to go.
    void EndEditor(int button)
    {
        UI::FilterScreen* editor = m_tree->GetFilterScreen();
        ASSERT_NE(nullptr, editor);
        wxCommandEvent press(wxEVT_BUTTON, button);
        press.SetEventObject(editor);
        editor->GetEventHandler()->ProcessEvent(press);
        // Returns once the tree has let go of the editor. It cannot be used where the editor is
        // meant to stay open, as after a refused store, because the wait would fail.
        ASSERT_TRUE(WaitFor([this] { return m_tree->GetFilterScreen() == nullptr; }));
    }
    // Keeps the page's order, so comparing with a list also checks the order of the requests.
    std::vector<wxString> PageRequestNames(const Core::WebPage* page) const
    {
        std::vector<wxString> names;
        for (const Core::SearchCriteria* criteria : page->GetCriterias())
            names.push_back(criteria->GetName());
        return names;
    }
    // Counts the requests of all pages in the database; tests compare the number before and after
    // a step. It cannot be called after BreakRequestStore, which drops the table it reads.
    size_t StoredRequests()
    {
        size_t count = 0;
        EXPECT_TRUE(Model().GetDataBaseProvider()->GetCount("SELECT COUNT(*) FROM SearchCriteria", count));
        return count;
    }
    /// Makes every later store of a request fail.
    void BreakRequestStore() { ASSERT_TRUE(Model().GetDataBaseProvider()->RunQuery("DROP TABLE SearchCriteria;")); }
    /// Whether two rows show the same icon: the tree hands out copies of its image list's
    /// entries, and copies share their data.
    bool SameIcon(const wxDataViewItem& a, const wxDataViewItem& b) const
    {
        // A row without a valid icon counts as different, so two rows that both lack one do not
        // pass as alike.
        const wxBitmap first = m_tree->GetStore()->GetItemBitmap(a);
        return first.IsOk() && first.IsSameAs(m_tree->GetStore()->GetItemBitmap(b));
    }

public:
    // Steps of the menu cases, run before the tree is made.
    void KeepOnlySites(const std::vector<wxString>& names)
    {
        Core::WebSites& sites = Model().GetStorageData()->GetSites();
        // Goes from the end to the start, so a removal does not shift the sites still to be looked
        // at. The counter is one above the index, which lets the unsigned loop stop at 0 without
        // wrapping round.
        for (size_t i = sites.GetCount(); i > 0; --i)
            if (std::find(names.begin(), names.end(), sites[i - 1]->GetName()) == names.end())
            {
                // The test takes over the site before it leaves the list, so pointers to the site
                // and its pages stay usable until the test ends.
                m_removedSites.emplace_back(sites[i - 1]);
                sites.RemoveAt(i - 1);
            }
    }
    void CountOffers(Core::WebPage* page, std::initializer_list<size_t> ids)
    {
        // The ids go into the last set and the first one stays empty. With {5, 6} the page has two
        // counted offers, enough to enable the command that deletes offers.
        Core::ArraySortedSizeT all(Core::CompareIds);
        for (size_t id : ids)
            all.Add(id);
        Core::CounterHash::GetInstance()->InitCounts(page, Core::ArraySortedSizeT(Core::CompareIds), std::move(all));
    }
    void DisableRequest(Core::SearchCriteria* criteria) { criteria->SetEnabled(false); }
    void MakeReadOnly() { Model().SetLoadState(Core::ModelApp::LOAD_VERSION_OUTDATED); }
    Core::WebPage* Used() const { return m_used; }
    Core::SearchCriteria* Vw() const { return m_vw; }

protected:
    // Owns the sites taken out by KeepOnlySites, which the storage no longer holds.
    std::vector<std::unique_ptr<Core::WebSite>> m_removedSites;
};

/// The ids of a menu's items in order, 0 for a separator.
std::vector<int> MenuIds(const wxMenu* menu)
{
    // Separators are kept as 0, so a missing or extra one fails the comparison just as a wrong
    // command does.
    std::vector<int> ids;
    for (const wxMenuItem* item : menu->GetMenuItems())
        ids.push_back(item->IsSeparator() ? 0 : item->GetId());
    return ids;
}

// One entry of the menu table: the row to click, what to prepare, and the menu that must come up.
struct MenuCase
{
    // Becomes part of the test's name, so it has to be unique in the table and made of letters and
    // digits.
    const char* name;
    // One to three names: site, page, request. The number of names decides which kind of row is
    // clicked.
    std::vector<wxString> row;
    // May be empty. It runs before the tree is made, so the tree is built from the changed data.
    std::function<void(FilterTreeCommandsTest&)> setup;
    std::vector<int> ids;
    /// -1 when the menu has no check item.
    int checkedId;
    // Looked at just when checkedId names an item.
    bool checked;
    // The item that deletes offers is in the menu of each case; this tells whether it can be
    // chosen.
    bool deleteOffersEnabled;
};

// The parameter interface is added on its own and not through TestWithParam, because the fixture
// already derives from testing::Test and a second one would clash.
class FilterTreeMenuTest : public FilterTreeCommandsTest, public testing::WithParamInterface<MenuCase>
{
};

// The ids stand in menu order. Neighbouring cases mostly differ in one condition, so a failure
// points at the rule behind it: a running against a stopped site, or an enabled request on the
// page, which offers the stop command, against none, which offers the run command.
const std::vector<MenuCase> MenuCases = {
    {"ClassifiedsSiteWithFiveSitesLoaded",
     {"autoland"},
     {},
     {FilterTree::ID_SITES_PRIORITY, FilterTree::ID_STOP_SITE, 0, FilterTree::ID_DELETE_MESSAGES},
     FilterTree::ID_STOP_SITE,
     false,
     false},
    {"StoppedSiteIsTicked",
     {"closed"},
     {},
     {FilterTree::ID_SITES_PRIORITY, FilterTree::ID_STOP_SITE, 0, FilterTree::ID_DELETE_MESSAGES},
     FilterTree::ID_STOP_SITE,
     true,
     false},
    {"ClassifiedsSiteWithTwoSitesLoaded",
     {"autoland"},
     [](FilterTreeCommandsTest& test) {
         // Leaves "autoland" as the one site beside "global", and then the priority command is
         // missing from the menu.
         test.KeepOnlySites({"autoland", "global"});
     },
     {FilterTree::ID_STOP_SITE, 0, FilterTree::ID_DELETE_MESSAGES},
     FilterTree::ID_STOP_SITE,
     false,
     false},
    {"GlobalSite", {"global"}, {}, {FilterTree::ID_DELETE_MESSAGES}, -1, false, false},
    {"PageWithAnEnabledRequest",
     {"autoland", "Used"},
     {},
     {FilterTree::ID_NEW_CRITERIA, FilterTree::ID_STOP_PAGE, 0, FilterTree::ID_DELETE_MESSAGES},
     -1,
     false,
     false},
    {"PageWithOnlyDisabledRequests",
     {"carmarket", "Cars"},
     [](FilterTreeCommandsTest& test) { test.DisableRequest(test.Vw()); },
     {FilterTree::ID_NEW_CRITERIA, FilterTree::ID_RUN_PAGE, 0, FilterTree::ID_DELETE_MESSAGES},
     -1,
     false,
     false},
    {"PageWithoutRequests",
     {"autoland", "Parts"},
     {},
     {FilterTree::ID_NEW_CRITERIA, FilterTree::ID_RUN_PAGE, 0, FilterTree::ID_DELETE_MESSAGES},
     -1,
     false,
     false},
    {"PageOfTheGlobalSite", {"global", "Cars"}, {}, {FilterTree::ID_DELETE_MESSAGES}, -1, false, false},
    {"PageWhileReadOnly",
     {"autoland", "Used"},
     [](FilterTreeCommandsTest& test) { test.MakeReadOnly(); },
     {FilterTree::ID_DELETE_MESSAGES},
     -1,
     false,
     false},
    {"PageWithOffersCounted",
     {"autoland", "Used"},
     [](FilterTreeCommandsTest& test) {
         // The two counted offers are all that differs from PageWithAnEnabledRequest, and they
         // enable the last item.
         test.CountOffers(test.Used(), {5, 6});
     },
     {FilterTree::ID_NEW_CRITERIA, FilterTree::ID_STOP_PAGE, 0, FilterTree::ID_DELETE_MESSAGES},
     -1,
     false,
     true},
    {"EnabledRequest",
     {"autoland", "Used", "audi"},
     {},
     {FilterTree::ID_COPY_CRITERIA, 0, FilterTree::ID_EDIT_CRITERIA, FilterTree::ID_DELETE_CRITERIA,
      FilterTree::ID_DISABLE_CRITERIA, 0, FilterTree::ID_DELETE_MESSAGES},
     FilterTree::ID_DISABLE_CRITERIA,
     false,
     false},
    {"DisabledRequest",
     {"autoland", "Used", "ford"},
     {},
     {FilterTree::ID_COPY_CRITERIA, 0, FilterTree::ID_EDIT_CRITERIA, FilterTree::ID_DELETE_CRITERIA,
      FilterTree::ID_DISABLE_CRITERIA, 0, FilterTree::ID_DELETE_MESSAGES},
     FilterTree::ID_DISABLE_CRITERIA,
     true,
     false},
};

TEST_P(FilterTreeMenuTest, OffersTheCommandsOfTheRowKind)
{
    const MenuCase& c = GetParam();
    // The counters are reached through one shared instance, so they are set up for "autoland" at
    // the start of each case. This comes before the setup, which may count offers on one of its
    // pages.
    Core::CounterHash::GetInstance()->InitCounts(m_autoland);
    // Calling an empty std::function would throw, and several cases have no setup.
    if (c.setup)
        c.setup(*this);
    MakeTree();
    const std::vector<wxString>& row = c.row;
    const wxDataViewItem item = Row(row[0], row.size() > 1 ? row[1] : wxString(), row.size() > 2 ? row[2] : wxString());
    ASSERT_TRUE(item.IsOk());
    // The totals are filled before the menu is built, as the command that deletes offers depends
    // on them.
    m_tree->FillStatistic(wxDataViewItem());

    wxMenu* menu = m_tree->BuildContextMenu(item);
    ASSERT_NE(nullptr, menu);
    EXPECT_EQ(c.ids, MenuIds(menu));
    // Building the menu also selects the clicked row, and the commands then act on that selection.
    EXPECT_EQ(item, m_tree->GetSelection());
    EXPECT_EQ(c.deleteOffersEnabled, menu->IsEnabled(FilterTree::ID_DELETE_MESSAGES));
    if (c.checkedId >= 0)
    {
        // Asserted first because the checked state has a meaning just for a check item.
        ASSERT_TRUE(menu->FindItem(c.checkedId)->IsCheckable());
        EXPECT_EQ(c.checked, menu->IsChecked(c.checkedId));
    }
    // The label can be read just where the item exists; the menus of sites, requests and the
    // read-only page do not have it.
    if (menu->FindItem(FilterTree::ID_NEW_CRITERIA))
    {
        EXPECT_EQ("New search request\tCtrl+N", menu->GetLabel(FilterTree::ID_NEW_CRITERIA));
    }
}

TEST_F(FilterTreeCommandsTest, ANewRequestThroughTheWizardIsStoredAndSelected)
{
    // Group type 1 puts "Used" behind the wizard button ButtonIdBase + 1, which is pressed below.
    m_used->SetGroupType(1);
    MakeTree();
    Activate(Row("carmarket"));
    const wxString before = m_tree->GetCaptionText();
    m_tree->Select(Row("autoland"));
    m_tree->OnWizard();
    UI::WizardScreen* wizard = m_tree->GetWizardScreen();
    ASSERT_NE(nullptr, wizard);
    EXPECT_EQ(wizard, m_container->GetCurrentScreen());
    EXPECT_EQ("Create new search request", m_navigator->captions.back());
    // The caption from before the wizard waits on the stack. It is off again once the editor has
    // taken the wizard's place.
    EXPECT_EQ(1u, m_tree->GetCaptionStack().GetDepth());
    EXPECT_FALSE(m_tree->IsEnabled());
    Settle(GetFrame());
    Shoot(GetFrame());

    // The category button of "Used" (icon type 1).
    wxCommandEvent choose(wxEVT_BUTTON, UI::WizardScreen::ButtonIdBase + 1);
    choose.SetEventObject(wizard);
    wizard->GetEventHandler()->ProcessEvent(choose);
    // The wizard hands over to the editor later than its button event, so the editor is awaited.
    ASSERT_TRUE(WaitFor([this] { return m_tree->GetFilterScreen() != nullptr; }));
    EXPECT_EQ(m_tree->GetFilterScreen(), m_container->GetCurrentScreen());
    EXPECT_EQ("New search request", m_navigator->captions.back());
    EXPECT_TRUE(m_tree->GetCaptionStack().IsEmpty());
    // Three requests and the new one behind them at index 3. It is on the page before it is
    // stored, which is why its id is still 0.
    ASSERT_EQ(4u, m_used->GetCriterias().GetCount());
    Core::SearchCriteria* created = m_used->GetCriterias()[3];
    EXPECT_EQ(0u, created->GetId());
    EXPECT_EQ(Row("autoland", "Used", "New search request"), m_tree->GetEditedItem());
    // The navigator is told 0 while the editor is open and 1 after it has closed.
    EXPECT_EQ(0, m_navigator->toolStates.back());
    // Every row looks disabled while the editor is open, the page expanded for it included.
    const wxDataViewItem newRow = Row("autoland", "Used", "New search request");
    EXPECT_TRUE(SameIcon(Row("autoland", "Used", "audi"), newRow));
    EXPECT_FALSE(m_tree->GetStore()->IsEnable(Row("autoland", "Used", "audi")));
    Settle(GetFrame());
    Shoot(GetFrame());

    // Counted with the editor still open, so the one row more comes from Ok and not from opening
    // the editor.
    const size_t stored = StoredRequests();
    EndEditor(wxID_OK);
    EXPECT_EQ(stored + 1, StoredRequests());
    EXPECT_NE(0u, created->GetId());
    // Looked up by its present name, since the request may be called something else than "New
    // search request" once it is stored.
    const wxDataViewItem row = Row("autoland", "Used", created->GetName());
    ASSERT_TRUE(row.IsOk());
    EXPECT_EQ(row, m_tree->GetSelection());
    EXPECT_TRUE(SameIcon(row, Row("autoland", "Used", "audi")));
    EXPECT_TRUE(m_tree->GetStore()->IsEnable(row));
    EXPECT_TRUE(m_tree->IsEnabled());
    EXPECT_EQ(1, m_navigator->toolStates.back());
    EXPECT_EQ(m_tree->GetMessageScreen(), m_container->GetCurrentScreen());
    // The selection's activation follows and names the new request.
    EXPECT_TRUE(WaitFor([&] { return m_tree->GetActiveTreeItem() == row; }));
    EXPECT_EQ(created->GetName(), m_tree->GetCaptionText());
    EXPECT_NE(before, m_tree->GetCaptionText());
    EXPECT_TRUE(m_tree->GetCaptionStack().IsEmpty());
}

TEST_F(FilterTreeCommandsTest, CancellingTheWizardOrTheNewRequestLeavesTheTreeAndCaptionAsBefore)
{
    m_used->SetGroupType(1);
    MakeTree();
    Activate(Row("carmarket"));
    const wxString before = m_tree->GetCaptionText();

    // The wizard cancelled.
    m_tree->Select(Row("autoland"));
    // Called right after the selection and before its delayed activation, so "carmarket" is still
    // the active row and its caption is the one to come back.
    m_tree->OnWizard();
    ASSERT_NE(nullptr, m_tree->GetWizardScreen());
    wxCommandEvent cancel(wxEVT_BUTTON, wxID_CANCEL);
    m_tree->GetWizardScreen()->GetEventHandler()->ProcessEvent(cancel);
    ASSERT_TRUE(WaitFor([this] { return m_tree->IsEnabled(); }));
    EXPECT_EQ(before, m_tree->GetCaptionText());
    EXPECT_EQ(before, m_navigator->captions.back());
    EXPECT_TRUE(m_tree->GetCaptionStack().IsEmpty());
    EXPECT_EQ(m_tree->GetMessageScreen(), m_container->GetCurrentScreen());

    // The editor of a new request cancelled: the node and the request go.
    m_tree->Select(Row("autoland"));
    m_tree->OnWizard();
    wxCommandEvent choose(wxEVT_BUTTON, UI::WizardScreen::ButtonIdBase + 1);
    m_tree->GetWizardScreen()->GetEventHandler()->ProcessEvent(choose);
    ASSERT_TRUE(WaitFor([this] { return m_tree->GetFilterScreen() != nullptr; }));
    const size_t stored = StoredRequests();
    EndEditor(wxID_CANCEL);
    // Page, tree and database are checked one by one, because the unfinished request was already
    // on the page and in the tree but not in the database.
    EXPECT_EQ(3u, m_used->GetCriterias().GetCount());
    EXPECT_EQ(3u, m_tree->GetStore()->GetChildrenCount(Row("autoland", "Used")));
    EXPECT_EQ(stored, StoredRequests());
    EXPECT_TRUE(m_tree->IsEnabled());
    EXPECT_TRUE(WaitFor([&] { return m_tree->GetCaptionText() == before; }));
    EXPECT_EQ(Row("carmarket"), m_tree->GetActiveTreeItem());
    EXPECT_TRUE(m_tree->GetCaptionStack().IsEmpty());
    // With the new request out of the sum, "audi" has 2 of 2 + 1 within 75% again, which is 50%.
    EXPECT_DOUBLE_EQ(50.0, Share(Row("autoland", "Used", "audi")));
}

TEST_F(FilterTreeCommandsTest, ARefusedNewRequestIsRemovedAndReported)
{
    MakeTree();
    Activate(Row("carmarket"));
    m_tree->Expand(Row("autoland"));
    Command(Row("autoland", "Used"), FilterTree::ID_NEW_CRITERIA);
    ASSERT_NE(nullptr, m_tree->GetFilterScreen());
    // Broken after the editor has opened, so just the store itself can fail.
    BreakRequestStore();
    // The editor says why and stays open with the user's input.
    m_modal.Answer(wxID_OK);
    // EndEditor is no help here, as it waits for the editor to go and this one has to stay.
    wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
    m_tree->GetFilterScreen()->GetEventHandler()->ProcessEvent(ok);
    Pump();
    ASSERT_EQ(1u, m_modal.GetShown().size());
    EXPECT_TRUE(m_modal.GetShown()[0].message.StartsWith("The search request could not be saved."));
    ASSERT_NE(nullptr, m_tree->GetFilterScreen());
    // The refused request stays on the page as the fourth one while the editor is open; Cancel
    // then removes it.
    EXPECT_EQ(4u, m_used->GetCriterias().GetCount());

    EndEditor(wxID_CANCEL);
    EXPECT_EQ(3u, m_used->GetCriterias().GetCount());
    EXPECT_EQ(3u, m_tree->GetStore()->GetChildrenCount(Row("autoland", "Used")));
}

TEST_F(FilterTreeCommandsTest, ACopyIsANewAutoNamedRequestUntilCancelled)
{
    MakeTree();
    m_tree->Expand(Row("autoland"));
    m_tree->Expand(Row("autoland", "Used"));
    Pump();
    Command(Row("autoland", "Used", "audi"), FilterTree::ID_COPY_CRITERIA);
    ASSERT_NE(nullptr, m_tree->GetFilterScreen());
    const wxDataViewItem copyRow = Row("autoland", "Used", "audi - Copy");
    ASSERT_TRUE(copyRow.IsOk());
    EXPECT_EQ(copyRow, m_tree->GetEditedItem());
    Core::SearchCriteria* copy = m_tree->GetEditedCriteria();
    ASSERT_NE(nullptr, copy);
    EXPECT_NE(m_audi, copy);
    // The copy does not take over the id of "audi" and starts with 0 like any request that is not
    // stored.
    EXPECT_EQ(0u, copy->GetId());
    EXPECT_TRUE(copy->IsAutoName());
    EXPECT_EQ(m_used, copy->GetPage());
    EXPECT_EQ(4u, m_used->GetCriterias().GetCount());
    EXPECT_EQ("audi - Copy", m_tree->GetCaptionText());
    // The copy's power counts at once: 2 of 2 + 1 + 2 within autoland's 75%.
    EXPECT_DOUBLE_EQ(30.0, Share(copyRow));
    // The original shrinks as well: 75 * 2 / 5 = 30, down from 50 without the copy.
    EXPECT_DOUBLE_EQ(30.0, Share(Row("autoland", "Used", "audi")));
    Shoot(GetFrame());

    EndEditor(wxID_CANCEL);
    EXPECT_EQ(3u, m_used->GetCriterias().GetCount());
    EXPECT_FALSE(Row("autoland", "Used", "audi - Copy").IsOk());
    EXPECT_DOUBLE_EQ(50.0, Share(Row("autoland", "Used", "audi")));
}

TEST_F(FilterTreeCommandsTest, TheEditorsSliderMovesTheSharesAndCancelPutsThemBack)
{
    MakeTree();
    m_tree->Expand(Row("autoland"));
    m_tree->Expand(Row("autoland", "Used"));
    Pump();
    const size_t period = 3;
    m_audi->SetRefreshTimePeriod(period);
    Command(Row("autoland", "Used", "audi"), FilterTree::ID_EDIT_CRITERIA);
    UI::FilterScreen* editor = m_tree->GetFilterScreen();
    ASSERT_NE(nullptr, editor);
    wxSlider* slider = editor->GetPrioritySlider();
    ASSERT_NE(nullptr, slider);
    EXPECT_EQ(2, slider->GetValue());
    // The label shows the share of all searches and not the power: 2 of 2 + 1 within 75% is 50%.
    EXPECT_EQ("50.0%", editor->GetPriorityText()->GetLabel());
    EXPECT_EQ(0, m_navigator->toolStates.back());

    slider->SetValue(7);
    // SetValue sends no event by itself, so the drag of the thumb is reported by hand with the
    // same value.
    wxScrollEvent scroll(wxEVT_SCROLL_THUMBTRACK, slider->GetId(), 7);
    scroll.SetEventObject(slider);
    slider->GetEventHandler()->ProcessEvent(scroll);
    EXPECT_DOUBLE_EQ(7.0, m_audi->GetPriority()->GetPower());
    // Power 7 against 1 within 75% gives 65.625 for "audi" and 9.375 for "bmw", rounded to one
    // decimal as 65.6 and 9.4.
    EXPECT_DOUBLE_EQ(65.6, Share(Row("autoland", "Used", "audi")));
    EXPECT_DOUBLE_EQ(9.4, Share(Row("autoland", "Used", "bmw")));
    EXPECT_EQ("65.6%", editor->GetPriorityText()->GetLabel());
    Shoot(GetFrame());

    // Changed on the request itself while the editor is open: Cancel has to bring back the flag
    // and the period too, not just the power the slider moved.
    m_audi->SetEnabled(false);
    m_audi->SetRefreshTimePeriod(9);
    EndEditor(wxID_CANCEL);
    EXPECT_DOUBLE_EQ(2.0, m_audi->GetPriority()->GetPower());
    EXPECT_TRUE(m_audi->IsEnabled());
    EXPECT_EQ(static_cast<int>(period), m_audi->GetRefreshTimePeriod());
    EXPECT_DOUBLE_EQ(50.0, Share(Row("autoland", "Used", "audi")));
    EXPECT_DOUBLE_EQ(25.0, Share(Row("autoland", "Used", "bmw")));
    EXPECT_EQ(1, m_navigator->toolStates.back());
    // The slider is no longer followed.
    EXPECT_EQ(nullptr, m_tree->GetEditedCriteria());
}

TEST_F(FilterTreeCommandsTest, EnablingAndDisablingStoreTheFlagOrPutItBackWithTheError)
{
    MakeTree();
    m_tree->Expand(Row("autoland"));
    m_tree->Expand(Row("autoland", "Used"));
    Pump();
    const wxDataViewItem audi = Row("autoland", "Used", "audi");
    const wxDataViewItem ford = Row("autoland", "Used", "ford");

    Command(audi, FilterTree::ID_DISABLE_CRITERIA);
    EXPECT_FALSE(m_audi->IsEnabled());
    // "ford" is disabled from the start and serves as the sample of the disabled icon.
    EXPECT_TRUE(SameIcon(audi, ford));
    EXPECT_DOUBLE_EQ(0.0, Share(audi));
    // With "audi" off, the power of "bmw" is the whole sum on the page, so it takes all of the
    // 75%.
    EXPECT_DOUBLE_EQ(75.0, Share(Row("autoland", "Used", "bmw")));

    // A refused store: the flag, the icon and the shares stay, and the user is told.
    BreakRequestStore();
    m_modal.Answer(wxID_OK);
    // The same command switches both ways. Here it would enable "audi" again, and the refused
    // store has to leave it disabled.
    Command(audi, FilterTree::ID_DISABLE_CRITERIA);
    ASSERT_EQ(1u, m_modal.GetShown().size());
    EXPECT_EQ("Error", m_modal.GetShown()[0].title);
    EXPECT_TRUE(m_modal.GetShown()[0].message.StartsWith("audi: "));
    EXPECT_FALSE(m_audi->IsEnabled());
    EXPECT_TRUE(SameIcon(audi, ford));
    EXPECT_DOUBLE_EQ(75.0, Share(Row("autoland", "Used", "bmw")));
}

TEST_F(FilterTreeCommandsTest, ARequestWithErrorsIsNotEnabledButOpenedInTheEditor)
{
    m_ford->SetHasErrors(true);
    MakeTree();
    m_tree->Expand(Row("autoland"));
    m_tree->Expand(Row("autoland", "Used"));
    Pump();
    m_modal.Answer(wxID_OK);
    // On a disabled request this command asks to enable it. The error flag turns that into a
    // message and then the open editor.
    Command(Row("autoland", "Used", "ford"), FilterTree::ID_DISABLE_CRITERIA);
    ASSERT_EQ(1u, m_modal.GetShown().size());
    EXPECT_EQ("Information", m_modal.GetShown()[0].title);
    EXPECT_FALSE(m_ford->IsEnabled());
    ASSERT_NE(nullptr, m_tree->GetFilterScreen());
    EXPECT_EQ(m_ford, m_tree->GetEditedCriteria());
    EndEditor(wxID_CANCEL);
}

TEST_F(FilterTreeCommandsTest, RunningAPageSkipsRequestsWithErrorsAndStoppingDisablesAll)
{
    // All three requests start disabled: "ford" is so already, and "bmw" is given an error as
    // well, so the run command must pass over it.
    m_audi->SetEnabled(false);
    m_bmw->SetEnabled(false);
    m_bmw->SetHasErrors(true);
    MakeTree();
    m_tree->Expand(Row("autoland"));
    m_tree->Expand(Row("autoland", "Used"));
    Pump();
    const wxDataViewItem ford = Row("autoland", "Used", "ford");

    Command(Row("autoland", "Used"), FilterTree::ID_RUN_PAGE);
    EXPECT_TRUE(m_audi->IsEnabled());
    EXPECT_FALSE(m_bmw->IsEnabled());
    EXPECT_TRUE(m_ford->IsEnabled());
    EXPECT_TRUE(SameIcon(Row("autoland", "Used", "audi"), ford));
    EXPECT_FALSE(SameIcon(Row("autoland", "Used", "bmw"), ford));
    // Powers 2 and 5 of the enabled ones share autoland's 75%.
    EXPECT_DOUBLE_EQ(53.6, Share(ford));
    // The disabled "bmw" adds nothing to the sum of powers, which is 2 + 5 = 7, so "ford" gets 75
    // * 5 / 7, about 53.6.
    EXPECT_DOUBLE_EQ(0.0, Share(Row("autoland", "Used", "bmw")));

    Command(Row("autoland", "Used"), FilterTree::ID_STOP_PAGE);
    for (const Core::SearchCriteria* criteria : m_used->GetCriterias())
        EXPECT_FALSE(criteria->IsEnabled()) << criteria->GetName();
    // With each request off there is no power left to share out, and the page has to show a plain
    // 0.
    EXPECT_DOUBLE_EQ(0.0, Share(Row("autoland", "Used")));
}

TEST_F(FilterTreeCommandsTest, StoppingASiteZeroesItsSharesUntilItRunsAgain)
{
    MakeTree();
    Command(Row("autoland"), FilterTree::ID_STOP_SITE);
    EXPECT_FALSE(m_autoland->IsEnabled());
    // "closed" is a stopped site and serves as the sample of the icon.
    EXPECT_TRUE(SameIcon(Row("autoland"), Row("closed")));
    EXPECT_DOUBLE_EQ(0.0, Share(Row("autoland")));
    EXPECT_DOUBLE_EQ(0.0, Share(Row("autoland", "Used", "audi")));
    // The shares are spread over the running sites, so "carmarket" takes the full 100% while
    // "autoland" is stopped.
    EXPECT_DOUBLE_EQ(100.0, Share(Row("carmarket")));

    // The command is a switch: sent a second time it starts the site, and the former 75% is back.
    Command(Row("autoland"), FilterTree::ID_STOP_SITE);
    EXPECT_TRUE(m_autoland->IsEnabled());
    EXPECT_TRUE(SameIcon(Row("autoland"), Row("carmarket")));
    EXPECT_DOUBLE_EQ(75.0, Share(Row("autoland")));
}

TEST_F(FilterTreeCommandsTest, DeletingARequestAsksAndRemovesItFromThePageTheCountersAndTheTree)
{
    Core::CounterHash* counters = Core::CounterHash::GetInstance();
    // Gives "bmw" an entry in the counters beforehand, so its absence at the end shows that the
    // deletion removed it.
    counters->InitCounts(m_bmw, Core::ArraySortedSizeT(Core::CompareIds), Core::ArraySortedSizeT(Core::CompareIds));
    MakeTree();
    m_tree->Expand(Row("autoland"));
    m_tree->Expand(Row("autoland", "Used"));
    Pump();
    // The order matters: "audi" becomes the active row and the page "Used" the previous one, to
    // which the tree returns after the deletion.
    Activate(Row("autoland", "Used"));
    Activate(Row("autoland", "Used", "audi"));

    m_modal.Answer(wxID_NO);
    Command(Row("autoland", "Used", "bmw"), FilterTree::ID_DELETE_CRITERIA);
    ASSERT_EQ(1u, m_modal.GetShown().size());
    EXPECT_EQ("Do you want to delete search request [bmw] ?", m_modal.GetShown()[0].message);
    EXPECT_EQ(3u, m_used->GetCriterias().GetCount());

    m_modal.Answer(wxID_YES);
    Command(Row("autoland", "Used", "bmw"), FilterTree::ID_DELETE_CRITERIA);
    EXPECT_EQ((std::vector<wxString>{"audi", "ford"}), PageRequestNames(m_used));
    EXPECT_FALSE(Row("autoland", "Used", "bmw").IsOk());
    // The request was destroyed with its row, so the fixture's pointer is cleared and cannot be
    // used by mistake.
    m_bmw = nullptr;
    // Looked up by id: the request itself is gone.
    Core::SearchCriteria sameId(22, "bmw", Core::SearchCriteria::SEARCH_CRITERIA_LOCAL, m_used, 0);
    // No entry at all is expected, which is different from an entry with zero counts.
    EXPECT_FALSE(counters->GetMessageCounts(&sameId).has_value());
    // "ford" is disabled and "bmw" gone, so "audi" alone holds the 75%.
    EXPECT_DOUBLE_EQ(75.0, Share(Row("autoland", "Used", "audi")));
    // The previous node comes back after the selection's delay.
    EXPECT_TRUE(WaitFor([this] { return m_tree->GetActiveTreeItem() == Row("autoland", "Used"); }));
}

TEST_F(FilterTreeCommandsTest, CtrlNStartsARequestOnTheActivePageUnlessReadOnly)
{
    MakeTree();
    m_tree->Expand(Row("autoland"));
    Pump();
    Activate(Row("autoland", "Used"));
    // Captures this and reads m_tree when it is called, so it also works on the second tree made
    // further down.
    const auto ctrlN = [this]
    {
        // A character event for Ctrl+N carries the control code together with the control flag, so
        // both are set.
        wxKeyEvent key(wxEVT_CHAR);
        key.m_keyCode = WXK_CONTROL_N;
        key.m_controlDown = true;
        key.SetEventObject(m_tree);
        m_tree->GetEventHandler()->ProcessEvent(key);
    };
    ctrlN();
    ASSERT_NE(nullptr, m_tree->GetFilterScreen());
    EXPECT_EQ(m_used, m_tree->GetEditedCriteria()->GetPage());
    EndEditor(wxID_CANCEL);

    // Elsewhere the main window's new-request tool is pressed instead.
    Activate(Row("autoland"));
    ctrlN();
    EXPECT_EQ(nullptr, m_tree->GetFilterScreen());
    EXPECT_EQ(1, m_navigator->toolPresses);

    Model().SetLoadState(Core::ModelApp::LOAD_VERSION_OUTDATED);
    // Made anew, so that the tree is built in the read-only state and not switched over while it
    // is open.
    DestroyTree();
    MakeTree();
    m_tree->Expand(Row("autoland"));
    Pump();
    Activate(Row("autoland", "Used"));
    ctrlN();
    EXPECT_EQ(nullptr, m_tree->GetFilterScreen());
    // Still 1 from the press before: when read-only, the key neither opens the editor nor presses
    // the tool.
    EXPECT_EQ(1, m_navigator->toolPresses);
}

TEST_F(FilterTreeCommandsTest, TheWizardCommandOnAPageOrARequestOpensTheEditorAtOnce)
{
    MakeTree();
    m_tree->Expand(Row("autoland"));
    m_tree->Expand(Row("carmarket"));
    Pump();
    struct Case
    {
        wxDataViewItem row;
        // Null where no editor may open and a message asks the user to choose a site.
        Core::WebPage* editedPage;
    };
    // A page row leads to its own page and a request row to the page it belongs to; the two rows
    // of "global" lead to none.
    for (const Case& c : {Case{Row("autoland", "Used"), m_used}, Case{Row("carmarket", "Cars", "vw"), m_marketCars},
                          Case{Row("global", "Cars"), nullptr}, Case{Row("global"), nullptr}})
    {
        m_tree->Select(c.row);
        // "All sites" with several sites: the user is told to choose one.
        if (!c.editedPage)
            m_modal.Answer(wxID_OK);
        // Boxes of earlier rounds stay in the list, so each round compares with the number at its
        // start.
        const size_t shown = m_modal.GetShown().size();
        m_tree->OnWizard();
        EXPECT_EQ(nullptr, m_tree->GetWizardScreen());
        if (c.editedPage)
        {
            ASSERT_NE(nullptr, m_tree->GetEditedCriteria());
            EXPECT_EQ(c.editedPage, m_tree->GetEditedCriteria()->GetPage());
            EndEditor(wxID_CANCEL);
        }
        else
        {
            EXPECT_EQ(nullptr, m_tree->GetFilterScreen());
            ASSERT_EQ(shown + 1, m_modal.GetShown().size()) << "nothing happened without a word";
            EXPECT_EQ("Information", m_modal.GetShown().back().title);
            EXPECT_TRUE(m_modal.GetShown().back().message.Contains("select the web site"));
        }
        EXPECT_TRUE(m_tree->IsEnabled());
    }
}

TEST_F(FilterTreeCommandsTest, WithAllSitesChosenTheOneSiteWithPagesGetsTheNewRequest)
{
    // "closed" and "carmarket" gone: "autoland" is the one site with pages ("empty" has none).
    KeepOnlySites({"global", "autoland", "empty"});
    m_used->SetGroupType(1);
    MakeTree();
    // The invalid item stands for no selection. Either way no single site is chosen, and both must
    // lead to "autoland".
    for (const wxDataViewItem& row : {Row("global"), wxDataViewItem()})
    {
        if (row.IsOk())
            m_tree->Select(row);
        else
            m_tree->UnselectAll();
        m_tree->OnWizard();
        UI::WizardScreen* wizard = m_tree->GetWizardScreen();
        ASSERT_NE(nullptr, wizard) << "autoland has three pages: its wizard opens";
        EXPECT_EQ(wizard, m_container->GetCurrentScreen());
        wxCommandEvent choose(wxEVT_BUTTON, UI::WizardScreen::ButtonIdBase + 1);
        choose.SetEventObject(wizard);
        wizard->GetEventHandler()->ProcessEvent(choose);
        ASSERT_TRUE(WaitFor([this] { return m_tree->GetFilterScreen() != nullptr; }));
        ASSERT_NE(nullptr, m_tree->GetEditedCriteria());
        EXPECT_EQ(m_used, m_tree->GetEditedCriteria()->GetPage());
        EndEditor(wxID_CANCEL);
        EXPECT_TRUE(m_tree->IsEnabled());
    }
    // With one site possible there is nothing to choose, so the message asking for a site must not
    // appear.
    EXPECT_TRUE(m_modal.GetShown().empty());
}

// Makes each table entry a test of its own, named by the entry's name and not by its index.
INSTANTIATE_TEST_SUITE_P(Rows, FilterTreeMenuTest, testing::ValuesIn(MenuCases),
                         [](const testing::TestParamInfo<MenuCase>& param) { return std::string(param.param.name); });

} // namespace
} // namespace Dravnel::Test
