/*
 * Drives the wizard screen inside a real frame with simulated clicks and keys, and checks which
 * buttons it lays out and which close event it sends. The fixture builds a site page by page,
 * hands it to the screen, then fills, sizes and shows the screen so that a test can read or click
 * its buttons. The handler bound on the caller window appends each close event to one list, and
 * tests compare the length of that list to tell a new close from an earlier one. The sites stay
 * alive in the fixture until the screen is destroyed, because pages are passed around as raw
 * pointers.
 */
#include "ui/screens/wizardscreen/WizardScreen.h"

#include "addinctrl/BackGroundPanel.h"
#include "addinctrl/ScrolledPanel.h"
#include "data/SiteBuilder.h"
#include "support/GuiTest.h"
#include "ui/controls/BarPanel.h"
#include "ui/screens/wxScreenEvent.h"

#include <map>
#include <wx/button.h>
#include <wx/weakref.h>

using namespace Dravnel;
using Dravnel::UI::WizardScreen;

namespace
{

/// One page of a fixture site.
struct PageShape
{
    // Also the key in m_pages, so ids must differ across all sites of one test: a repeated id
    // would overwrite the earlier page pointer.
    size_t id;
    const char* name;
    // Values 0 to 11 have a picture, and pages may share one; the tests use -1, 12 and 15 for
    // pages without a picture.
    int iconType;
    // Pages of group type 1 get a button; the tests use 2 for a page that must be left out.
    int groupType = 1;
    // Area 1 goes to the category panel; the tests use 2 and 3 for pages under the additional bar.
    int area = 1;
};

// What one close event carried, copied because the event object does not outlive its handler.
struct CloseRecord
{
    int result;
    // The chosen page after wxID_OK, null after wxID_CANCEL; compared by address and not owned.
    void* data;
};

class WizardScreenTest : public Dravnel::Test::GuiTest
{
protected:
    WizardScreenTest()
    {
        // Two buttons of 300 and a spacer of 14 need a width of 614, so a full row fits into 1000.
        SetFrameClientSize(wxSize(1000, 560));
        m_caller = new wxPanel(GetFrame(), wxID_ANY, wxPoint(0, 0), wxSize(1, 1));
        m_caller->Bind(UI::wxEVT_SCREEN_CLOSE,
                       [this](UI::wxScreenEvent& event)
                       {
                           // Must match the id given to the WizardScreen constructor below.
                           EXPECT_EQ(32307, event.GetId());
                           m_closes.push_back({event.GetResult(), event.GetClientData()});
                       });
        // Made as the search tree makes it: hidden, 1 x 1, kept for later sites.
        m_wizard = new WizardScreen(GetFrame(), 32307, wxPoint(0, 0), wxSize(1, 1), 0, "WizardScreen");
        m_wizard->Hide();
        m_wizard->SetCaller(m_caller);
    }
    // The order matters: the wizard goes first, while the site it was given still exists, then the
    // sites with their pages.
    ~WizardScreenTest() override
    {
        m_wizard->Destroy();
        m_sites.clear();
        delete Core::SitePageDetector::GetInstance();
    }

    // The returned pointer stays valid for the whole test, because m_sites keeps the builder and
    // moving a unique_ptr does not move the object it owns. Pages are added in the order given,
    // which is also the order the tests expect of the buttons.
    Core::WebSite* MakeSite(const std::vector<PageShape>& pages, size_t siteId = 2)
    {
        auto site =
            std::make_unique<Dravnel::Test::SiteBuilder>("autoland", Core::WebSite::WEB_SITE_CLASSIFIEDS, siteId);
        for (const PageShape& shape : pages)
        {
            Core::WebPage* page = site->AddPage(shape.id, shape.name);
            page->SetIconType(shape.iconType);
            page->SetGroupType(shape.groupType);
            page->SetArea(shape.area);
            m_pages[shape.id] = page;
        }
        m_sites.push_back(std::move(site));
        return m_sites.back()->Site();
    }

    /// Places the wizard for the site and shows it over the frame.
    void Show(Core::WebSite* site)
    {
        m_wizard->SetWebSite(site);
        // The site has to be set by now, since filling without one succeeds but places nothing. A
        // failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(m_wizard->FillScreen());
        m_wizard->SetSize(GetFrame()->GetClientSize());
        m_wizard->Show();
        Settle(m_wizard);
    }

    /// The category buttons under a panel, in child order.
    static std::vector<wxButton*> ButtonsOf(wxWindow* panel)
    {
        std::vector<wxButton*> buttons;
        // Looks at direct children only and skips other controls, so an index counts buttons, not
        // children. Fetch the list again after FillScreen, which can destroy the earlier buttons.
        for (wxWindow* child : panel->GetChildren())
            if (auto* button = dynamic_cast<wxButton*>(child))
                buttons.push_back(button);
        return buttons;
    }

    // Aims at the middle, (150, 18) for a 300 x 36 button, so the window must have its final size
    // before the call.
    void ClickOn(wxWindow* window) { Click(window, wxPoint(window->GetSize().x / 2, window->GetSize().y / 2)); }

    // The count is the total since the fixture was made, not the number of new closes: after two
    // closes the next check passes 3. The last record is read only once the wait has succeeded, so
    // the list is not empty then.
    bool ClosedWith(int result, size_t count = 1)
    {
        return WaitFor([this, count] { return m_closes.size() == count; }) && m_closes.back().result == result;
    }

    // Both windows are children of the frame; the destructor destroys the wizard itself and leaves
    // the caller to its parent.
    wxPanel* m_caller;
    WizardScreen* m_wizard;
    // Owns the pages that m_pages and the close records point to.
    std::vector<std::unique_ptr<Dravnel::Test::SiteBuilder>> m_sites;
    std::map<size_t, Core::WebPage*> m_pages;
    std::vector<CloseRecord> m_closes;
};

// The page of group type 2 stands in the middle of the list to show that a skipped page leaves no
// gap: Vans is the fifth page but the button with index 3.
TEST_F(WizardScreenTest, FiveMainCategoriesFillRowsOfTwoTwoAndOne)
{
    Show(MakeSite({{201, "Cars", 0},
                   {202, "Off-road vehicles", 1},
                   {203, "Motorbikes", 2},
                   {209, "Spare parts", 9, 2},
                   {204, "Vans", 3},
                   {205, "Trucks", 4}}));
    Shoot(m_wizard);

    EXPECT_EQ(1u, m_wizard->GetNotebook()->GetPageCount());
    EXPECT_EQ(_("Used"), m_wizard->GetNotebook()->GetPageText(0));
    EXPECT_EQ(m_wizard->GetMainPanel(), m_wizard->GetNotebook()->GetPage(0));

    const std::vector<wxButton*> buttons = ButtonsOf(m_wizard->GetCategoryPanel());
    ASSERT_EQ(5u, buttons.size()) << "the page of group type 2 gets no button";
    const char* names[] = {"Cars", "Off-road vehicles", "Motorbikes", "Vans", "Trucks"};
    const int icons[] = {0, 1, 2, 3, 4};
    // Keyed by the y position; a map is sorted by key, so its entries run from the top row down.
    std::map<int, int> perRow;
    for (size_t i = 0; i < buttons.size(); ++i)
    {
        EXPECT_EQ(wxString("  ") + names[i], buttons[i]->GetLabel());
        EXPECT_EQ(WizardScreen::ButtonIdBase + icons[i], buttons[i]->GetId());
        EXPECT_EQ(wxSize(300, 36), buttons[i]->GetSize());
        EXPECT_TRUE(buttons[i]->GetBitmap().IsOk()) << names[i];
        EXPECT_TRUE(buttons[i]->IsShownOnScreen());
        ++perRow[buttons[i]->GetPosition().y];
    }
    ASSERT_EQ(3u, perRow.size());
    auto row = perRow.begin();
    EXPECT_EQ(2, (row++)->second);
    EXPECT_EQ(2, (row++)->second);
    EXPECT_EQ(1, row->second);
    EXPECT_LT(buttons[0]->GetPosition().x, buttons[1]->GetPosition().x);

    // Every row: a button, a 14 x 14 spacer, a button.
    wxFlexGridSizer* grid = m_wizard->GetCategoryGrid();
    ASSERT_NE(nullptr, grid);
    EXPECT_EQ(3, grid->GetCols());
    // Two full rows of three items and a last row of button and spacer give 3 + 3 + 2 = 8: the
    // spacer is there even when no second button follows.
    ASSERT_EQ(8u, grid->GetItemCount());
    // Items are numbered row by row, so the middle column of three holds 1, 4 and 7.
    for (size_t i : {1u, 4u, 7u})
    {
        ASSERT_TRUE(grid->GetItem(i)->IsSpacer()) << i;
        EXPECT_EQ(wxSize(14, 14), grid->GetItem(i)->GetSpacer());
    }

    EXPECT_FALSE(m_wizard->GetAdditionalBar()->IsShown()) << "no page of another area";
    EXPECT_TRUE(ButtonsOf(m_wizard->GetAdditionalPanel()).empty());
}

TEST_F(WizardScreenTest, PagesOfOtherAreasSitUnderTheAdditionalBar)
{
    Show(MakeSite({{201, "Cars", 0}, {206, "Trailers", 6, 1, 2}, {207, "Motorhomes & caravans", 7, 1, 3}}));
    Shoot(m_wizard);
    ASSERT_EQ(1u, ButtonsOf(m_wizard->GetCategoryPanel()).size());
    const std::vector<wxButton*> additional = ButtonsOf(m_wizard->GetAdditionalPanel());
    ASSERT_EQ(2u, additional.size());
    EXPECT_EQ("  Trailers", additional[0]->GetLabel());
    // GetLabelText drops mnemonic markers and turns a doubled ampersand into one, so the name
    // comes back whole only if its ampersand was escaped.
    EXPECT_EQ("  Motorhomes & caravans", additional[1]->GetLabelText()) << "a page name is shown as it is";

    UI::Controls::BarPanel* bar = m_wizard->GetAdditionalBar();
    ASSERT_TRUE(bar->IsShown());
    // A wxStaticText is named "staticText" by default, which finds the title without an accessor
    // for it.
    wxWindow* title = wxWindow::FindWindowByName("staticText", bar);
    ASSERT_NE(nullptr, title);
    EXPECT_EQ(_("Additional description"), title->GetLabel());
    EXPECT_GE(title->GetSize().x, title->GetTextExtent(title->GetLabel()).x) << "the title is shown whole";
    EXPECT_EQ(m_wizard->GetAdditionalPanel(), bar->GetManagedPanel());
    // Screen coordinates are used because the bar and the buttons have different parents, so their
    // own positions do not compare.
    const int barBottom = bar->GetScreenRect().GetBottom();
    for (wxButton* button : additional)
    {
        EXPECT_TRUE(button->IsShownOnScreen());
        EXPECT_GT(button->GetScreenPosition().y, barBottom);
    }
    EXPECT_LT(ButtonsOf(m_wizard->GetCategoryPanel())[0]->GetScreenPosition().y, bar->GetScreenPosition().y);

    // The bar folds the additional categories away and back.
    ClickOn(bar);
    ASSERT_TRUE(WaitFor([this] { return !m_wizard->GetAdditionalPanel()->IsShown(); }));
    ClickOn(bar);
    ASSERT_TRUE(WaitFor([this] { return m_wizard->GetAdditionalPanel()->IsShown(); }));
}

// A click is resolved by icon type, not by the button itself. Vans, Minibuses and the additional
// button all have type 3, so each closes with page 203, the first of them that is offered. Page
// 210 has the same type and comes earlier, but its group type 2 keeps it out.
TEST_F(WizardScreenTest, AClickChoosesTheFirstOfferedPageOfItsIconType)
{
    Show(MakeSite({{210, "Spare parts", 3, 2},
                   {201, "Cars", 0},
                   {203, "Vans", 3},
                   {204, "Minibuses", 3},
                   {205, "Vans and pick-ups", 3, 1, 2}}));
    std::vector<wxButton*> buttons = ButtonsOf(m_wizard->GetCategoryPanel());
    const std::vector<wxButton*> additional = ButtonsOf(m_wizard->GetAdditionalPanel());
    ASSERT_EQ(3u, buttons.size());
    ASSERT_EQ(1u, additional.size());
    // The additional button becomes index 3, after the three category buttons.
    buttons.push_back(additional[0]);

    struct Case
    {
        size_t button;
        size_t page;
    };
    const Case cases[] = {{0, 201}, {1, 203}, {2, 203}, {3, 203}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(buttons[c.button]->GetLabel().utf8_string());
        // The close in the previous round left the screen inactive, so it is filled again and the
        // buttons are fetched anew.
        m_wizard->FillScreen();
        buttons = ButtonsOf(m_wizard->GetCategoryPanel());
        buttons.push_back(ButtonsOf(m_wizard->GetAdditionalPanel())[0]);
        Settle(m_wizard);
        const size_t before = m_closes.size();
        ClickOn(buttons[c.button]);
        ASSERT_TRUE(ClosedWith(wxID_OK, before + 1));
        EXPECT_EQ(m_pages[c.page], m_closes.back().data) << "never the page of group type 2";
        EXPECT_FALSE(m_wizard->IsActivate());
    }
}

TEST_F(WizardScreenTest, PageWithoutCategoryPictureStillChoosesItsPage)
{
    Show(MakeSite({{201, "Cars", 0}, {220, "Quads", 15}, {221, "Other", -1}, {222, "Karts", 12}}));
    const std::vector<wxButton*> buttons = ButtonsOf(m_wizard->GetCategoryPanel());
    ASSERT_EQ(4u, buttons.size());
    EXPECT_TRUE(buttons[0]->GetBitmap().IsOk());
    struct Case
    {
        size_t button;
        size_t page;
    };
    for (const Case& c : {Case{1, 220}, Case{2, 221}, Case{3, 222}})
    {
        SCOPED_TRACE(buttons[c.button]->GetLabel().utf8_string());
        EXPECT_FALSE(buttons[c.button]->GetBitmap().IsOk()) << "no picture past the twelve";
        const int id = buttons[c.button]->GetId();
        // The picture buttons use ButtonIdBase + 0 to + 11; an id in that range would make this
        // button pass for one of them.
        EXPECT_TRUE(id < WizardScreen::ButtonIdBase || id >= WizardScreen::ButtonIdBase + 12)
            << "its id stands for no category picture";
    }
    Shoot(m_wizard);

    // Clicking needs its own loop: each click closes the screen, and the refill would invalidate
    // the buttons that the first loop reads.
    for (const Case& c : {Case{1, 220}, Case{2, 221}, Case{3, 222}})
    {
        m_wizard->FillScreen();
        Settle(m_wizard);
        wxButton* button = ButtonsOf(m_wizard->GetCategoryPanel())[c.button];
        const size_t before = m_closes.size();
        ClickOn(button);
        ASSERT_TRUE(ClosedWith(wxID_OK, before + 1));
        EXPECT_EQ(m_pages[c.page], m_closes.back().data);
    }
}

TEST_F(WizardScreenTest, FillingForAnotherSiteLeavesNoneOfTheEarlierButtons)
{
    Show(MakeSite({{201, "Cars", 0}, {202, "Vans", 3}, {203, "Trailers", 6, 1, 2}}));
    // A weak reference turns null when its window is destroyed, so the old buttons can be checked
    // after the refill without touching freed memory.
    std::vector<wxWeakRef<wxButton>> earlier;
    for (wxButton* button : ButtonsOf(m_wizard->GetCategoryPanel()))
        earlier.emplace_back(button);
    for (wxButton* button : ButtonsOf(m_wizard->GetAdditionalPanel()))
        earlier.emplace_back(button);
    ASSERT_EQ(3u, earlier.size());

    Show(MakeSite({{301, "Motorbikes", 2}}, 3));
    Shoot(m_wizard);
    for (const auto& button : earlier)
        EXPECT_FALSE(button) << "an earlier button is left";
    const std::vector<wxButton*> buttons = ButtonsOf(m_wizard->GetCategoryPanel());
    ASSERT_EQ(1u, buttons.size());
    EXPECT_EQ("  Motorbikes", buttons[0]->GetLabel());
    // One button and the spacer after it; the two buttons of the earlier site would have made 3.
    EXPECT_EQ(2u, m_wizard->GetCategoryGrid()->GetItemCount());
    EXPECT_EQ(0u, m_wizard->GetAdditionalGrid()->GetItemCount());
    EXPECT_FALSE(m_wizard->GetAdditionalBar()->IsShown());

    ClickOn(buttons[0]);
    ASSERT_TRUE(ClosedWith(wxID_OK));
    EXPECT_EQ(m_pages[301], m_closes.back().data);
}

TEST_F(WizardScreenTest, EscapeOnTheNotebookTheBarOrTheAdditionalPanelAndCloseCancel)
{
    Show(MakeSite({{201, "Cars", 0}, {206, "Trailers", 6, 1, 2}}));
    // Without a window manager the frame gets the keyboard only from a first click (on an
    // empty part of the page).
    Click(m_wizard, wxPoint(500, 450));
    wxWindow* targets[] = {m_wizard->GetNotebook(), m_wizard->GetAdditionalBar(), m_wizard->GetAdditionalPanel()};
    for (wxWindow* target : targets)
    {
        SCOPED_TRACE(target->GetName().utf8_string());
        m_wizard->FillScreen();
        target->SetFocus();
        ASSERT_TRUE(WaitFor(
            [target] {
                // The focus may be nowhere yet, hence the null check first, and a container may
                // pass it on to a child, so a descendant counts too.
                return wxWindow::FindFocus() &&
                       (wxWindow::FindFocus() == target || target->IsDescendant(wxWindow::FindFocus()));
            }));
        const size_t before = m_closes.size();
        m_simulator.Char(WXK_ESCAPE);
        ASSERT_TRUE(ClosedWith(wxID_CANCEL, before + 1));
        EXPECT_EQ(nullptr, m_closes.back().data);
    }

    m_wizard->FillScreen();
    ClickOn(m_wizard->FindWindow(wxID_CANCEL));
    // Three closes by Escape came before, which makes this the fourth.
    ASSERT_TRUE(ClosedWith(wxID_CANCEL, 4));
    EXPECT_EQ(_("Close"), m_wizard->FindWindow(wxID_CANCEL)->GetLabel());
}

// Filling still succeeds and activates the screen, but no grid is created, so callers of
// GetCategoryGrid must expect null.
TEST_F(WizardScreenTest, WithoutASiteFillingPlacesNothing)
{
    ASSERT_TRUE(m_wizard->FillScreen());
    EXPECT_TRUE(m_wizard->IsActivate());
    EXPECT_EQ(nullptr, m_wizard->GetCategoryGrid());
    EXPECT_TRUE(ButtonsOf(m_wizard->GetCategoryPanel()).empty());
}

} // namespace
