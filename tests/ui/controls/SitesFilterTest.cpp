/*
 * Drives a SitesFilter through its value, its two move buttons and the page's OK button, then
 * checks both trees, the value written back and the dialogs shown. The filter is itself the tree
 * of available sites, and GetAnotherTree() gives the tree of those to download. Tests pass
 * SetValue a flat list from MakeValue and compare the trees as text through Describe. Button
 * presses are sent as direct events, so their effects can be checked on the next line.
 */
#include "ui/controls/SitesFilter.h"

#include "ControlsHostDouble.h"
#include "addinctrl/BackGroundPanel.h"
#include "support/GuiTest.h"
#include "ui/controls/DownloadingSiteTreeItemData.h"

#include <wx/button.h>
#include <wx/sizer.h>

using namespace Dravnel::UI::Controls;

namespace
{

// One site's fields for MakeValue: listed 0 keeps the site out of both trees, and download picks
// the tree for a listed one.
struct Site
{
    const char* group;
    long id;
    const char* caption;
    long listed;
    bool download;
};

// Lays the sites out as one flat list of six entries each, so entry f of site n is at 6 * n + f:
// the second site's caption is at 6 + 3 = 9 and its download flag at 6 + 5 = 11. The tests index
// the result by this rule.
wxVariant MakeValue(std::initializer_list<Site> sites)
{
    wxVariant value(wxVariantList(), "DownloadingSites");
    for (const Site& site : sites)
    {
        value.Append(wxVariant(site.group));
        value.Append(wxVariant(site.id));
        value.Append(wxVariant(1L));
        value.Append(wxVariant(site.caption));
        value.Append(wxVariant(site.listed));
        value.Append(wxVariant(site.download));
    }
    return value;
}

/// The tree as "group: site site | group: site" in item order, below the root.
wxString Describe(wxTreeCtrl* tree)
{
    wxString text;
    wxTreeItemIdValue groups;
    for (wxTreeItemId group = tree->GetFirstChild(tree->GetRootItem(), groups); group.IsOk();
         group = tree->GetNextChild(tree->GetRootItem(), groups))
    {
        if (!text.empty())
            text += " | ";
        text += tree->GetItemText(group) + ":";
        wxTreeItemIdValue sites;
        for (wxTreeItemId site = tree->GetFirstChild(group, sites); site.IsOk();
             site = tree->GetNextChild(group, sites))
            text += " " + tree->GetItemText(site);
    }
    return text;
}

// Searches depth first, the starting item included, and returns the first match or an invalid
// item. An invalid start means the root, so the root's own label can be found too.
wxTreeItemId FindItem(wxTreeCtrl* tree, const wxString& text, wxTreeItemId from = wxTreeItemId())
{
    if (!from.IsOk())
        from = tree->GetRootItem();
    if (tree->GetItemText(from) == text)
        return from;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree->GetFirstChild(from, cookie); child.IsOk(); child = tree->GetNextChild(from, cookie))
        if (wxTreeItemId found = FindItem(tree, text, child); found.IsOk())
            return found;
    return wxTreeItemId();
}

class SitesFilterTest : public Dravnel::Test::GuiTest
{
protected:
    SitesFilterTest()
    {
        SetFrameClientSize(wxSize(700, 400));
        m_page = new BackGroundPanel(GetFrame(), wxID_ANY, wxPoint(0, 0), wxSize(700, 400));
        m_sites = new SitesFilter;
        m_sites->Create(m_page, wxID_ANY, wxDefaultPosition, wxSize(200, 250), wxTR_DEFAULT_STYLE | wxTR_MULTIPLE);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(m_sites->GetSizer(), 1, wxEXPAND);
        m_ok = new wxButton(m_page, wxID_OK, "OK");
        sizer->Add(m_ok);
        m_page->SetSizer(sizer);
        m_page->Layout();
        // The page's own OK handling sits above the panel.
        GetFrame()->Bind(
            wxEVT_BUTTON, [this](wxCommandEvent&) { ++m_pageOks; }, wxID_OK);
        m_host = static_cast<Dravnel::Test::ControlsHostDouble*>(IControlsHost::Get());
        m_host->m_restarts.clear();
    }

    // Hands the click straight to the button's handler, which runs before this returns, even for a
    // disabled button. As a command event it climbs to the parents if nobody takes it.
    static void PressButton(wxButton* button)
    {
        wxCommandEvent click(wxEVT_BUTTON, button->GetId());
        click.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(click);
    }
    void PressOk() { PressButton(m_ok); }

    // A missing item makes the ASSERT leave only this helper; the test goes on. The old selection
    // is cleared first because the tree allows several. Tests that look at the buttons' enabled
    // state call UpdateButtons() afterwards.
    void Select(wxTreeCtrl* tree, const wxString& text)
    {
        const wxTreeItemId item = FindItem(tree, text);
        ASSERT_TRUE(item.IsOk()) << text;
        tree->UnselectAll();
        tree->SelectItem(item);
    }

    BackGroundPanel* m_page;
    SitesFilter* m_sites;
    wxButton* m_ok;
    int m_pageOks = 0;
    Dravnel::Test::ControlsHostDouble* m_host;
};

} // namespace

TEST_F(SitesFilterTest, UnlistedSitesAreHiddenAndWrittenBackUnchanged)
{
    wxVariant value = MakeValue({{"Germany", 1, "autos.de", 1, false},
                                 {"Germany", 2, "hidden.de", 0, true},
                                 {"Russia", 3, "cars.ru", 1, true},
                                 {"Germany", 4, "wagen.de", 1, false}});
    m_sites->SetValue(value);
    EXPECT_EQ(Describe(m_sites), "Germany: autos.de wagen.de");
    EXPECT_EQ(Describe(m_sites->GetAnotherTree()), "Russia: cars.ru");
    Shoot(m_page);

    Select(m_sites, "Germany");
    m_sites->UpdateButtons();
    EXPECT_TRUE(m_sites->GetDownloadButton()->IsEnabled());
    PressButton(m_sites->GetDownloadButton());
    // A group split by another one shows twice.
    EXPECT_EQ(Describe(m_sites->GetAnotherTree()), "Germany: autos.de | Russia: cars.ru | Germany: wagen.de");
    EXPECT_EQ(Describe(m_sites), "");

    const wxVariant& result = m_sites->GetValue();
    // Four sites of six entries: 5 and 23 are the flags the move has set, 11 is the flag of
    // hidden.de, which was in neither tree.
    ASSERT_EQ(result.GetCount(), 24u);
    EXPECT_TRUE(result[5].GetBool());
    EXPECT_TRUE(result[11].GetBool()) << "the unlisted site keeps its flag";
    EXPECT_EQ(result[9].GetString(), "hidden.de");
    EXPECT_TRUE(result[23].GetBool());
}

TEST_F(SitesFilterTest, MoveButtonsShowArrowsNotTypedSigns)
{
    EXPECT_EQ(wxString::FromUTF8("\u2192"), m_sites->GetDownloadButton()->GetLabel());
    EXPECT_EQ(wxString::FromUTF8("\u2190"), m_sites->GetSkipButton()->GetLabel());
}

TEST_F(SitesFilterTest, RootMovesNothingAndSkipMovesBack)
{
    wxVariant value = MakeValue({{"Germany", 1, "autos.de", 1, false}, {"Russia", 3, "cars.ru", 1, true}});
    m_sites->SetValue(value);
    EXPECT_FALSE(m_sites->GetDownloadButton()->IsEnabled());
    EXPECT_FALSE(m_sites->GetSkipButton()->IsEnabled());
    Select(m_sites, "Available sites");
    // The press is sent whatever the button's state, so this checks the move itself and not just
    // the greying: a selected root must not take its groups along.
    PressButton(m_sites->GetDownloadButton());
    EXPECT_EQ(Describe(m_sites), "Germany: autos.de");

    Select(m_sites->GetAnotherTree(), "cars.ru");
    m_sites->UpdateButtons();
    EXPECT_TRUE(m_sites->GetSkipButton()->IsEnabled());
    PressButton(m_sites->GetSkipButton());
    EXPECT_EQ(Describe(m_sites), "Germany: autos.de | Russia: cars.ru");
    EXPECT_EQ(Describe(m_sites->GetAnotherTree()), "");
    EXPECT_FALSE(m_sites->GetValue()[11].GetBool());
}

TEST_F(SitesFilterTest, OkNeedsOneDownloadedSiteAndOffersRestart)
{
    // hidden.de has its flag set but is unlisted, so it does not count as a downloaded site and
    // the message appears.
    wxVariant none = MakeValue({{"Germany", 1, "autos.de", 1, false}, {"Germany", 2, "hidden.de", 0, true}});
    m_sites->SetValue(none);
    // The answer must be in place before the press, because the dialog runs inside PressOk().
    m_modal.Answer(wxID_OK);
    PressOk();
    ASSERT_EQ(m_modal.GetShown().size(), 1u);
    EXPECT_EQ(m_modal.GetShown()[0].message, "At least one site must be downloaded!");
    EXPECT_EQ(m_pageOks, 0) << "the page is not confirmed";

    wxVariant one = MakeValue({{"Germany", 1, "autos.de", 1, true}});
    m_sites->SetValue(one);
    // The restarts are running totals, as the host's list is not emptied between the answers: none
    // after No, one after Yes.
    const struct
    {
        int answer;
        size_t restarts;
    } answers[] = {{wxID_NO, 0}, {wxID_YES, 1}};
    for (const auto& test : answers)
    {
        m_modal.Answer(test.answer);
        PressOk();
        EXPECT_EQ(m_modal.GetShown().back().message, "To apply new settings, restart program! Restart now?");
        EXPECT_EQ(m_host->m_restarts.size(), test.restarts);
    }
    EXPECT_EQ(m_pageOks, 2) << "the page's OK runs after either answer";
    ASSERT_EQ(m_host->m_restarts.size(), 1u);
    EXPECT_EQ(m_host->m_restarts[0], "");
}

// An empty value has no downloaded site either, yet under a plain wxPanel no dialog appears and
// the OK climbs to the frame.
TEST_F(SitesFilterTest, WithoutBackgroundPanelThereIsNoCheck)
{
    auto* plain = new wxPanel(GetFrame(), wxID_ANY, wxPoint(0, 0), wxSize(300, 300));
    auto* sites = new SitesFilter;
    sites->Create(plain, wxID_ANY);
    plain->SetSizer(sites->GetSizer());
    wxVariant none = MakeValue({});
    sites->SetValue(none);
    EXPECT_EQ(Describe(sites), "");
    EXPECT_EQ(sites->GetItemText(sites->GetRootItem()), "Available sites");
    auto* ok = new wxButton(plain, wxID_OK, "OK");
    wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
    ok->GetEventHandler()->ProcessEvent(click);
    EXPECT_TRUE(m_modal.GetShown().empty());
    EXPECT_EQ(m_pageOks, 1);
}
