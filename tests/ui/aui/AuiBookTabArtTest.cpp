/*
 * Checks the tab art that adds a maximise/restore button to a notebook's tab rows, both drawn
 * straight into bitmaps and inside a live notebook. In the live tests a click reaches BookOwner as
 * a notebook event, it flips the flag on its art object, and the clones drawing in the tab
 * controls follow because they share that flag. The helpers find buttons by hit testing, so a test
 * settles the window before it searches.
 */
#include "ui/aui/AuiBookTabArt.h"

#include "support/GuiTest.h"
#include "ui/artwork/Artwork.h"
#include "ui/aui/AuiBookNotebook.h"

#include <memory>
#include <wx/dcmemory.h>
#include <wx/sizer.h>

using namespace Dravnel::UI;

namespace
{

const long bookStyle = wxAUI_NB_TOP | AuiBookTabArt::MaximizeButtonStyle | wxBORDER_NONE;

/// The maximise/restore button of a tab control, with its rectangle; null when it has none.
const wxAuiTabContainerButton* MaximizeButton(wxAuiTabCtrl* tabs)
{
    // The buttons stand at the right end of the row: scan it for the one with id 102.
    const wxSize size = tabs->GetClientSize();
    // Walks inwards from the right edge, at most 120 pixels: in a row 700 wide x goes from 699
    // down to 580. The button found belongs to the tab control, so the caller must not delete it.
    for (int x = size.x - 1; x >= size.x - 120 && x >= 0; --x)
        for (int y = 0; y < size.y; ++y)
        {
            wxAuiTabContainerButton* button = nullptr;
            if (tabs->ButtonHitTest(x, y, &button) && button->id == AuiBookTabArt::MaximizeButtonId)
                return button;
        }
    return nullptr;
}

/// The rightmost button of a tab control: the one hit at the rightmost point.
int RightmostButton(wxAuiTabCtrl* tabs)
{
    const wxSize size = tabs->GetClientSize();
    // Accepts any button, not one id, so a close or window list button further right would be
    // returned instead. -1 means that no point of the row hit a button.
    for (int x = size.x - 1; x >= 0; --x)
        for (int y = 0; y < size.y; ++y)
        {
            wxAuiTabContainerButton* button = nullptr;
            if (tabs->ButtonHitTest(x, y, &button))
                return button->id;
        }
    return -1;
}

std::vector<wxAuiTabCtrl*> TabControls(wxAuiNotebook* book)
{
    // Pages and tab controls are both children of the notebook, so the cast picks out the
    // controls. The pointers stay owned by the notebook.
    std::vector<wxAuiTabCtrl*> controls;
    for (wxWindow* child : book->GetChildren())
        if (auto* tabs = dynamic_cast<wxAuiTabCtrl*>(child))
            if (tabs->IsShown())
                controls.push_back(tabs);
    return controls;
}

/// A screen that owns a notebook: maximises and restores on button 102 as the offer
/// screens do, and counts the presses.
class BookOwner : public wxPanel
{
public:
    BookOwner(wxWindow* parent, long style) : wxPanel(parent)
    {
        m_art = new AuiBookTabArt();
        m_book = new AuiBookNotebook(this, 4711, wxDefaultPosition, wxDefaultSize, style);
        // The notebook takes ownership of the art object, so m_art is only borrowed and must not
        // be deleted here.
        m_book->SetArtProvider(m_art);
        for (const char* title : {"List", "Details", "Photos"})
            m_book->AddPage(new wxPanel(m_book), title);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(m_book, 1, wxEXPAND);
        SetSizer(sizer);
        Bind(wxEVT_AUINOTEBOOK_BUTTON,
             [this](wxAuiNotebookEvent& event)
             {
                 ++m_presses;
                 m_lastId = event.GetId();
                 m_lastButton = event.GetInt();
                 m_art->SetAsMaximaize(!m_art->IsMaximized());
                 m_book->Refresh();
             });
    }

    AuiBookTabArt* m_art;
    AuiBookNotebook* m_book;
    int m_presses = 0;
    int m_lastId = 0;
    int m_lastButton = 0;
};

class AuiBookTabArtTest : public Dravnel::Test::GuiTest
{
protected:
    AuiBookTabArtTest() { SetFrameClientSize(wxSize(700, 300)); }

    BookOwner* MakeOwner(long style)
    {
        auto* owner = new BookOwner(GetFrame(), style);
        owner->SetSize(GetFrame()->GetClientSize());
        Pump();
        return owner;
    }

    /// Whether the picture of the button shows inward arrows: probes the head of the
    /// upper-left arrow, near the centre when inward and at the corner when outward.
    bool ShowsInwardArrows(wxAuiTabCtrl* tabs, const wxRect& rect)
    {
        const Dravnel::Test::Screenshot shot(tabs);
        const wxColour arrow(74, 82, 92);
        auto dark = [&](int x, int y)
        {
            const wxColour c = shot.ColourAt(rect.x + x, rect.y + y);
            // Sums the channel differences, so slight blending still counts as the arrow colour,
            // while white is 181 + 173 + 163 = 517 away.
            return std::abs(c.Red() - arrow.Red()) + std::abs(c.Green() - arrow.Green()) +
                       std::abs(c.Blue() - arrow.Blue()) <
                   60;
        };
        // Exactly one probe must be dark; a button with no picture, or with both heads, fails the
        // check below instead of passing as one kind.
        const bool inwardHead = dark(8, 10);
        const bool outwardHead = dark(5, 7);
        EXPECT_NE(inwardHead, outwardHead) << "one kind of arrow head is drawn";
        return inwardHead;
    }
};

} // namespace

TEST(AuiBookTabArt, FixedTabWidthOfTheAvailableWidth)
{
    struct Case
    {
        int available;
        size_t tabs;
        int width;
    };
    // 863 / 3 is 287 and is held to 220, 863 / 8 is 107, and 863 / 10 is 86 and is raised to 100.
    // One tab in 150 pixels gets half of them, 75, so that cap wins over the minimum of 100. No
    // tabs must give 100 and no division by zero.
    const std::vector<Case> cases = {{863, 3, 220}, {863, 8, 107}, {863, 10, 100}, {150, 1, 75}, {863, 0, 100}};
    for (const Case& c : cases)
        EXPECT_EQ(c.width, AuiBookTabArt::FixedTabWidth(c.available, c.tabs)) << c.available << " / " << c.tabs;
}

TEST(AuiBookTabArt, SizingLeavesRoomForTheMaximizeButton)
{
    AuiBookTabArt art;
    const int indent = art.GetIndentSize();
    art.SetFlags(wxAUI_NB_TOP);
    art.SetSizingInfo(wxSize(863 + indent + 4, 30), 8);
    EXPECT_EQ(107, art.GetFixedTabWidth());
    // The row is now 28 pixels wider, the width of the button, and the tabs must stay at 863 / 8 =
    // 107. Without that room held back they would get 891 / 8 = 111.
    art.SetFlags(wxAUI_NB_TOP | AuiBookTabArt::MaximizeButtonStyle);
    art.SetSizingInfo(wxSize(863 + 28 + indent + 4, 30), 8);
    EXPECT_EQ(107, art.GetFixedTabWidth());
}

TEST(AuiBookTabArt, ClonesShareTheMaximizedFlagAndOutliveNothing)
{
    auto art = std::make_unique<AuiBookTabArt>();
    std::unique_ptr<wxAuiTabArt> clone(art->Clone());
    std::unique_ptr<wxAuiTabArt> cloneOfClone(clone->Clone());
    // A clone destroyed early is never reached again.
    clone.reset();
    art->SetAsMaximaize(true);
    // The flag was set on the original after the middle clone was gone, so the clone of a clone
    // has to share the state itself and not reach it through its parent.
    EXPECT_TRUE(static_cast<AuiBookTabArt*>(cloneOfClone.get())->IsMaximized());

    // What the surviving clone draws: the inward arrows, pressed one pixel further.
    wxBitmap bitmap(60, 40, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    wxRect normal;
    wxRect pressed;
    cloneOfClone->DrawButton(dc, nullptr, wxRect(0, 0, 60, 40), wxAUI_BUTTON_MAXIMIZE_RESTORE, 0, wxRIGHT, &normal);
    cloneOfClone->DrawButton(dc, nullptr, wxRect(0, 0, 60, 40), wxAUI_BUTTON_MAXIMIZE_RESTORE,
                             wxAUI_BUTTON_STATE_PRESSED, wxRIGHT, &pressed);
    // In this 60 by 40 area the button starts at (27, 3): 5 pixels from the right edge and 3 above
    // the centred place. Pressed, it moves to (28, 4).
    EXPECT_EQ(wxRect(60 - 28 - 5, 20 - 14 - 3, 28, 28), normal);
    EXPECT_EQ(normal.GetPosition() + wxPoint(1, 1), pressed.GetPosition());
    dc.SelectObject(wxNullBitmap);

    wxRect untouched(1, 2, 3, 4);
    cloneOfClone->DrawButton(dc, nullptr, wxRect(0, 0, 60, 40), 4242, 0, wxRIGHT, &untouched);
    EXPECT_EQ(wxRect(1, 2, 3, 4), untouched) << "an unknown button draws nothing";
}

TEST_F(AuiBookTabArtTest, EveryTabControlCarriesTheButtonRightmost)
{
    BookOwner* owner = MakeOwner(bookStyle | wxAUI_NB_CLOSE_ON_ACTIVE_TAB | wxAUI_NB_WINDOWLIST_BUTTON);
    owner->m_book->Split(2, wxRIGHT);
    Pump();
    // The tab controls place their buttons when they paint.
    Settle(owner);
    Shoot(owner);
    const auto controls = TabControls(owner->m_book);
    ASSERT_EQ(2u, controls.size());
    for (wxAuiTabCtrl* tabs : controls)
    {
        EXPECT_NE(nullptr, MaximizeButton(tabs));
        EXPECT_EQ(AuiBookTabArt::MaximizeButtonId, RightmostButton(tabs));
    }

    // Without the style bit no tab control has the button.
    owner->m_book->SetWindowStyleFlag(owner->m_book->GetWindowStyleFlag() & ~AuiBookTabArt::MaximizeButtonStyle);
    Settle(owner->m_book);
    for (wxAuiTabCtrl* tabs : TabControls(owner->m_book))
        EXPECT_EQ(nullptr, MaximizeButton(tabs));
}

TEST_F(AuiBookTabArtTest, NotebookWithoutTheStyleHasNoButton)
{
    BookOwner* owner = MakeOwner(wxAUI_NB_TOP);
    Settle(owner);
    for (wxAuiTabCtrl* tabs : TabControls(owner->m_book))
        EXPECT_EQ(nullptr, MaximizeButton(tabs));
}

TEST_F(AuiBookTabArtTest, PressingTheButtonTurnsTheArrowsInEveryTabControl)
{
    BookOwner* owner = MakeOwner(bookStyle);
    owner->m_book->Split(1, wxRIGHT);
    Pump();
    Settle(owner);
    const auto controls = TabControls(owner->m_book);
    ASSERT_EQ(2u, controls.size());
    for (wxAuiTabCtrl* tabs : controls)
    {
        const wxAuiTabContainerButton* button = MaximizeButton(tabs);
        ASSERT_NE(nullptr, button);
        EXPECT_FALSE(ShowsInwardArrows(tabs, button->rect));
    }
    Shoot(owner);

    const wxAuiTabContainerButton* first = MaximizeButton(controls[0]);
    // (14, 14) is the middle of the 28 by 28 button. Only the first control is clicked; the second
    // must turn its arrows too.
    Click(controls[0], first->rect.GetPosition() + wxPoint(14, 14));
    ASSERT_TRUE(WaitFor([&] { return owner->m_presses == 1; }));
    EXPECT_EQ(4711, owner->m_lastId);
    EXPECT_EQ(AuiBookTabArt::MaximizeButtonId, owner->m_lastButton);
    // Takes the pointer off the button: a pressed picture is drawn one pixel further, which would
    // shift it under the probed points.
    MoveTo(owner, wxPoint(5, 200));
    Settle(owner);
    Shoot(owner);
    for (wxAuiTabCtrl* tabs : controls)
        EXPECT_TRUE(ShowsInwardArrows(tabs, MaximizeButton(tabs)->rect));
}

TEST_F(AuiBookTabArtTest, TabTitleColoursOfActiveAndOtherPages)
{
    struct Case
    {
        bool active;
        wxColour colour;
    };
    for (const Case& c : {Case{true, wxColour(69, 90, 112)}, Case{false, wxColour(143, 149, 155)}})
    {
        AuiTabArt art;
        art.SetSizingInfo(wxSize(200, 40), 1, GetFrame());
        wxBitmap bitmap(200, 40, 24);
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        wxAuiNotebookPage page;
        // The colour is compared exactly, and smoothed glyph edges blend with the white
        // background, so the caption needs enough wide strokes to leave more than ten pixels of
        // the pure colour.
        page.caption = "WWWWWW";
        page.active = c.active;
        wxRect tab;
        wxRect button;
        int extent = 0;
        art.DrawTab(dc, GetFrame(), page, wxRect(0, 0, 200, 40), wxAUI_BUTTON_STATE_HIDDEN, &tab, &button, &extent);
        // The bitmap has to leave the DC before it is converted, as one that is still selected may
        // not be read reliably.
        dc.SelectObject(wxNullBitmap);
        const wxImage image = bitmap.ConvertToImage();
        size_t count = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 200; ++x)
                count += wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)) == c.colour;
        EXPECT_GT(count, 10u) << (c.active ? "active" : "other");
    }
}
