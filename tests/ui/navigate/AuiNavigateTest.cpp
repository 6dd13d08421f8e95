/*
 * Drives a five-page navigator with simulated mouse input, direct calls and resizes, then compares
 * window rectangles, shown pages and recorded fill events with values computed from fixed caption
 * heights. The fixture builds the pages and leaves page index 1 open, which the tests take as
 * their starting state. Its geometry helpers assume a navigator 600 pixels high, so tests that
 * shrink it restore that height before checking rectangles. A separate test paints a hover
 * background into a bitmap and reads back pixels.
 */
#include "ui/navigate/AuiNavigate.h"

#include "support/GuiTest.h"
#include "ui/navigate/NavigateEvents.h"
#include "ui/navigate/OptionsAuiDocArt.h"
#include "ui/navigate/wxNavigateTreeCtrl.h"

#include <vector>
#include <wx/dcmemory.h>

namespace Dravnel::Test
{
namespace
{

using UI::Controls::AuiNavigate;
using UI::Controls::wxNavigateTreeCtrl;

constexpr int Caption = 28;
// Two pixels more than the caption: OpenRect counts one above the caption and one at the pane's
// bottom edge.
constexpr int Closed = 30;

/// Icons of one page: a square of the page's colour.
class PageIcons : public UI::ITreeBitmap
{
public:
    explicit PageIcons(const wxColour& colour) : m_icon(16, 16, 24)
    {
        // The DC lives only for the constructor, so the bitmap is deselected again before anyone
        // asks for it.
        wxMemoryDC dc(m_icon);
        dc.SetBackground(wxBrush(colour));
        dc.Clear();
    }
    // Both getters hand out the same member, so the pointer is valid only as long as this object
    // lives.
    wxBitmap* GetActiveIcon() override { return &m_icon; }
    wxBitmap* GetIcon() override { return &m_icon; }

private:
    wxBitmap m_icon;
};

class AuiNavigateTest : public GuiTest
{
protected:
    AuiNavigateTest() : icons(wxColour(220, 40, 40))
    {
        // With a height of 600, four closed panes take 4 * 30 = 120 pixels and leave the 480 used
        // by the helpers below.
        SetFrameClientSize(wxSize(400, 600));
        navigate = new AuiNavigate(GetFrame(), wxID_ANY, wxPoint(0, 0), wxSize(200, 600));
        for (int i = 0; i < 5; ++i)
        {
            auto* page = new wxNavigateTreeCtrl(navigate, 2000 + i);
            page->AppendItem(wxDataViewItem(), wxString::Format("node %d", i));
            page->Bind(UI::Controls::wxEVT_FILL_STATISTIC_EVENT,
                       [this, page](wxCommandEvent& event) {
                           // The open window is sampled while the event is being handled, so the
                           // record shows whether the fill came before or after the switch.
                           fills.push_back({event.GetId(), event.GetEventObject() == page,
                                            navigate->GetManager().GetOpenWindow() == page});
                       });
            navigate->AddPage(page, wxString::Format("Page %d with a long title", i + 1), &icons, i == 0);
            pages.push_back(page);
        }
        navigate->UpdateNavigate();
        navigate->ActivatePane(pages[1]);
        Settle(navigate);
    }
    // Every caption points at the icons, which go before the base class's destructor runs.
    ~AuiNavigateTest() override { DestroyFrame(); }

    /// The page's window rectangle when the open pane is 480 pixels high at the index.
    wxRect OpenRect(int index) const
    {
        // Index 1 gives y = 30 + 1 + 28 = 59 and height 480 - 28 - 2 = 450. The width is read
        // live, so it follows a resize.
        return wxRect(1, index * Closed + 1 + Caption, navigate->GetClientSize().x - 2, 480 - Caption - 2);
    }
    /// The client point in the middle of the page's caption.
    wxPoint CaptionPoint(int index) const
    {
        // Needs an open pane, as the -1 of OpenIndex would shift the result. With page 1 open,
        // index 3 lies at 30 + 480 + 30 = 540, and its middle at 555.
        const int open = OpenIndex();
        const int top = index <= open ? index * Closed : open * Closed + 480 + (index - open - 1) * Closed;
        return wxPoint(100, top + Closed / 2);
    }
    int OpenIndex() const
    {
        for (size_t i = 0; i < pages.size(); ++i)
            if (navigate->GetManager().GetOpenWindow() == pages[i])
                return static_cast<int>(i);
        return -1;
    }
    // Collects pages in index order by their own shown flag, so comparing with a one-element
    // vector also proves that the others are hidden.
    std::vector<wxWindow*> Shown() const
    {
        std::vector<wxWindow*> shown;
        for (wxWindow* page : pages)
            if (page->IsShown())
                shown.push_back(page);
        return shown;
    }

    struct Fill
    {
        int id;
        bool fromPage;
        // False when the event arrived while another page, or none, was still open.
        bool alreadyOpen;
    };

    PageIcons icons;
    AuiNavigate* navigate;
    std::vector<wxWindow*> pages;
    std::vector<Fill> fills;
};

TEST_F(AuiNavigateTest, ClosedPanesKeepTheirCaptionAndTheOpenOneTakesTheRest)
{
    EXPECT_EQ(OpenRect(1), pages[1]->GetRect());
    EXPECT_EQ(std::vector<wxWindow*>{pages[1]}, Shown());
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(wxString::Format("Item_%d", i + 1), navigate->GetManager().GetPane(pages[i]).name);

    navigate->ActivatePane(pages[4]);
    Settle(navigate);

    EXPECT_EQ(OpenRect(4), pages[4]->GetRect());
    EXPECT_EQ(std::vector<wxWindow*>{pages[4]}, Shown());
    Shoot(navigate);
}

TEST_F(AuiNavigateTest, CaptionClickRefreshesThePageBeforeOpeningIt)
{
    Click(navigate, CaptionPoint(3));
    ASSERT_TRUE(WaitFor([this] { return OpenIndex() == 3; }));
    // Exactly one event also means that the fixture's own ActivatePane call recorded none.
    ASSERT_EQ(1u, fills.size());
    EXPECT_EQ(2003, fills[0].id);
    EXPECT_TRUE(fills[0].fromPage);
    EXPECT_FALSE(fills[0].alreadyOpen);
    Settle(navigate);
    EXPECT_EQ(OpenRect(3), pages[3]->GetRect());
    EXPECT_FALSE(GetFrame()->IsFrozen());
}

TEST_F(AuiNavigateTest, ReleaseOutsideEveryPaneLeavesTheFrameThawedAndThePageOpen)
{
    MoveTo(navigate, CaptionPoint(3));
    Press();
    // The press must have been handled before the release is sent, and the capture is the visible
    // sign of that.
    ASSERT_TRUE(WaitFor([this] { return navigate->HasCapture(); }));
    // The release arrives where no pane is: outside the navigator, under its capture.
    wxMouseEvent release(wxEVT_LEFT_UP);
    // y = 700 lies below the navigator's 600 pixels. ProcessEvent runs the handlers synchronously,
    // so the checks can follow without waiting.
    release.SetPosition(wxPoint(100, 700));
    release.SetEventObject(navigate);
    navigate->GetEventHandler()->ProcessEvent(release);

    EXPECT_FALSE(GetFrame()->IsFrozen());
    EXPECT_EQ(1, OpenIndex());
    EXPECT_TRUE(fills.empty());
    EXPECT_FALSE(navigate->HasCapture());
    // Pairs with Press, but only after the checks, so that they judge the hand-made release alone.
    Release();
    Pump();
}

TEST_F(AuiNavigateTest, APanelTooShortForAllCaptionsKeepsItsProportions)
{
    std::vector<int> before;
    for (wxWindow* page : pages)
        before.push_back(navigate->GetManager().GetPane(page).dock_proportion);
    // Five captions need 5 * 30 = 150 pixels, more than the 120 given here.
    navigate->SetSize(200, 120);
    Pump();
    for (size_t i = 0; i < pages.size(); ++i)
        EXPECT_EQ(before[i], navigate->GetManager().GetPane(pages[i]).dock_proportion) << i;
    // The proportions mirror the pixel heights: 250 / 4000 equals 30 / 480.
    EXPECT_EQ(4000, before[1]);
    EXPECT_EQ(250, before[0]);

    // Back to full height the open page takes its share again, the others stay hidden.
    navigate->SetSize(navigate->GetParent()->GetClientSize());
    Settle(navigate);
    EXPECT_EQ(OpenRect(1), pages[1]->GetRect());
    EXPECT_EQ(std::vector<wxWindow*>{pages[1]}, Shown());
}

// The toolkit's layout showed every page and sized the closed ones a pixel high before they
// were hidden again: GTK's scrolled window of each closed tree then printed warnings and
// criticals about negative sizes, and pixman "Invalid rectangle passed", at every resize.
TEST_F(AuiNavigateTest, ClosedPagesAreNeverLaidOutWhileShown)
{
    struct Sized
    {
        int page;
        wxSize size;
    };
    std::vector<Sized> squeezed;
    for (size_t i = 0; i < pages.size(); ++i)
        pages[i]->Bind(wxEVT_SIZE,
                       [&squeezed, i, page = pages[i]](wxSizeEvent& event)
                       {
                           // Small sizes are recorded only for shown pages; a hidden page may be
                           // given any size.
                           if (page->IsShown() && event.GetSize().y <= Closed)
                               squeezed.push_back({static_cast<int>(i), event.GetSize()});
                           // Lets the page's other size handlers run, so that watching doesn't
                           // alter the layout under test.
                           event.Skip();
                       });
    navigate->ActivatePane(pages[3]);
    Settle(navigate);
    navigate->SetSize(200, 400);
    Settle(navigate);
    // OpenRect at the end relies on the full height; at 400 the open pane would get only 280
    // pixels.
    navigate->SetSize(navigate->GetParent()->GetClientSize());
    Settle(navigate);
    Click(navigate, CaptionPoint(0));
    ASSERT_TRUE(WaitFor([this] { return OpenIndex() == 0; }));
    Settle(navigate);

    for (const Sized& sized : squeezed)
        ADD_FAILURE() << "page " << sized.page << " shown at " << sized.size.x << " x " << sized.size.y;
    EXPECT_EQ(OpenRect(0), pages[0]->GetRect());
    EXPECT_EQ(std::vector<wxWindow*>{pages[0]}, Shown());
}

TEST(OptionsAuiDocArtTest, HoverBackgroundEndsLighterThanTheClosedCaption)
{
    wxBitmap bitmap(100, 28, 24);
    wxMemoryDC dc(bitmap);
    UI::Controls::OptionsAuiDocArt art;
    art.DrawCaptionHoverBackground(dc, wxRect(0, 0, 100, 28), false);
    // The bitmap has to leave the DC before its pixels are converted.
    dc.SelectObject(wxNullBitmap);
    const wxImage image = bitmap.ConvertToImage();
    EXPECT_EQ(231, image.GetRed(50, 0));
    // Row 27 is the last of the 28. The top row must match exactly, while the bottom one only has
    // to reach a minimum.
    EXPECT_GE(image.GetRed(50, 27), 241);
}

} // namespace
} // namespace Dravnel::Test
