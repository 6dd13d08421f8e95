/*
 * Checks a collapsible section bar against a small page: clicks and SetValue show or hide the
 * panel it manages, and its picture follows. The fixture builds page, bar and section once per
 * test and links bar to section by name alone, so the tests also cover when that name is resolved
 * and what happens if it isn't. The last test leaves toggling aside and compares the background
 * bitmaps that the page and the section hand to their children.
 */
#include "ui/controls/BarPanel.h"

#include "addinctrl/BackGroundEvent.h"
#include "addinctrl/BackGroundPanel.h"
#include "support/GuiTest.h"

#include <wx/sizer.h>
#include <wx/stattext.h>

using namespace Dravnel::UI::Controls;

namespace
{

/// A page as the layouts build it: a background panel holding a section bar and, after
/// it, the section's content named "section".
class BarPanelTest : public Dravnel::Test::GuiTest
{
protected:
    BarPanelTest()
    {
        SetFrameClientSize(wxSize(400, 300));
        m_page = new BackGroundPanel(GetFrame(), wxID_ANY, wxPoint(0, 0), wxSize(400, 300));
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        m_bar = new BarPanel(m_page, "Engine and gearbox", wxBitmap());
        sizer->Add(m_bar, 0, wxEXPAND);
        m_section = new wxPanel(m_page, wxID_ANY, wxDefaultPosition, wxSize(400, 120), wxTAB_TRAVERSAL, "section");
        m_child = new wxPanel(m_section, wxID_ANY, wxPoint(30, 20), wxSize(50, 40));
        // Proportion 0 keeps the section 120 high while wxEXPAND stretches it to the page's 400,
        // which gives the 400 x 120 area whose corner pixel (399, 119) is sampled in the last
        // test.
        sizer->Add(m_section, 0, wxEXPAND);
        m_page->SetSizer(sizer);
        m_bar->SetNameManagedPanel("section");
        m_page->Layout();
    }

    // "staticText" is the default window name wxWidgets gives a wxStaticText; the search starts at
    // the bar, so labels elsewhere can't match.
    wxWindow* Title() const { return wxWindow::FindWindowByName("staticText", m_bar); }

    // Plain pointers without ownership: each window is destroyed by its wx parent.
    BackGroundPanel* m_page;
    BarPanel* m_bar;
    wxPanel* m_section;
    wxPanel* m_child;
};

} // namespace

TEST_F(BarPanelTest, ClickOnTheTitleTogglesTheNamedSection)
{
    Shoot(m_page);
    ASSERT_NE(Title(), nullptr);
    EXPECT_TRUE(m_bar->IsShowingOpenBitmap());
    Click(Title(), wxPoint(3, 3));
    ASSERT_TRUE(WaitFor([&] { return !m_section->IsShown(); }));
    EXPECT_FALSE(m_bar->IsShowingOpenBitmap());
    EXPECT_EQ(m_bar->GetManagedPanel(), m_section);
    Shoot(m_page);
    // Aimed at the bar window itself, halfway along, where the first click went to the title
    // child.
    Click(m_bar, wxPoint(m_bar->GetClientSize().x / 2, 3));
    ASSERT_TRUE(WaitFor([&] { return m_section->IsShown(); }));
    EXPECT_TRUE(m_bar->IsShowingOpenBitmap());
}

// The picture, the title and the indicator carry the fixed id 5105, which their clicks are
// bound under (the toolkit's wxID_STATIC has that value in this wxWidgets too).
TEST_F(BarPanelTest, ChildrenCarryTheFixedId5105)
{
    const wxWindowList& children = m_bar->GetChildren();
    // Three even though the bar was given an empty bitmap.
    ASSERT_EQ(3u, children.size());
    for (const wxWindow* child : children)
        EXPECT_EQ(5105, child->GetId()) << child->GetName();
}

TEST_F(BarPanelTest, ValueIsWhetherTheSectionIsOpen)
{
    wxVariant closed(false);
    m_bar->SetValue(closed);
    EXPECT_FALSE(m_section->IsShown());
    EXPECT_FALSE(m_bar->IsShowingOpenBitmap());
    EXPECT_FALSE(m_bar->GetValue().GetBool());
    wxVariant open(true);
    m_bar->SetValue(open);
    EXPECT_TRUE(m_bar->GetValue().GetBool());
    m_bar->SetShowBitmap(false);
    EXPECT_TRUE(m_section->IsShown()) << "SetShowBitmap changes only the picture";
    EXPECT_FALSE(m_bar->IsShowingOpenBitmap());
}

TEST_F(BarPanelTest, UnknownNameLeavesTheBarInert)
{
    // A child of the frame, not of the page that holds the bar, so the name exists but not among
    // the bar's siblings.
    auto* elsewhere = new wxPanel(GetFrame(), wxID_ANY, wxPoint(0, 0), wxSize(10, 10), wxTAB_TRAVERSAL, "outside");
    auto* bar = new BarPanel(m_page, "Other", wxBitmap());
    bar->SetNameManagedPanel("outside");
    EXPECT_FALSE(bar->GetValue().GetBool()) << "no managed panel known yet";
    wxMouseEvent up(wxEVT_LEFT_UP);
    // ProcessEvent runs the handlers before it returns, so the checks below need no WaitFor.
    bar->GetEventHandler()->ProcessEvent(up);
    EXPECT_EQ(bar->GetManagedPanel(), nullptr);
    EXPECT_FALSE(bar->IsShowingOpenBitmap());
    EXPECT_TRUE(elsewhere->IsShown());

    // A bar with no grandparent toggles without laying anything out.
    auto* loose = new BarPanel(GetFrame(), "Loose", wxBitmap());
    // Handing over the pointer skips the lookup by name.
    loose->SetManagedPanel(elsewhere);
    loose->HideShowManagedPanel(false);
    EXPECT_FALSE(elsewhere->IsShown());
}

TEST_F(BarPanelTest, NamedSectionAnswersItsChildrenWithThePieceUnderIt)
{
    m_page->RecreateBitmap();
    // Resolves the name without a click or SetValue.
    m_bar->TryInitManagedPanel();
    wxBitmap* pageBitmap = RequestBackground(m_bar);
    wxBitmap* sectionBitmap = RequestBackground(m_child);
    ASSERT_NE(pageBitmap, nullptr);
    ASSERT_NE(sectionBitmap, nullptr);
    EXPECT_EQ(sectionBitmap->GetSize(), m_section->GetClientSize());
    const wxImage page = pageBitmap->ConvertToImage();
    const wxImage section = sectionBitmap->ConvertToImage();
    // The section's bitmap starts at its own corner, the page's at the page's, so section pixel
    // (200, 60) must match page pixel (origin.x + 200, origin.y + 60).
    const wxPoint origin = m_section->GetPosition();
    for (const wxPoint& p : {wxPoint(0, 0), wxPoint(399, 119), wxPoint(200, 60)})
        EXPECT_EQ(wxColour(section.GetRed(p.x, p.y), section.GetGreen(p.x, p.y), section.GetBlue(p.x, p.y)),
                  wxColour(page.GetRed(origin.x + p.x, origin.y + p.y), page.GetGreen(origin.x + p.x, origin.y + p.y),
                           page.GetBlue(origin.x + p.x, origin.y + p.y)));
}
