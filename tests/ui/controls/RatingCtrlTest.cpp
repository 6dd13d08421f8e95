/*
 * Tests the star rating and the custom controls around it: class names, painting over the panel's
 * picture, mouse and key input, and the size after a star picture is replaced. Controls are
 * created as children of the frame or of a panel, which then owns them, so the tests delete
 * nothing. Screen checks compare pixels of a screenshot with pixels of the source pictures, so the
 * positions and sizes chosen in a test are part of its expected results.
 */
#include "ui/controls/RatingCtrl.h"

#include "addinctrl/BackGroundEvent.h"
#include "addinctrl/BackGroundPanel.h"
#include "addinctrl/CheckBox.h"
#include "addinctrl/CheckComboBox.h"
#include "addinctrl/ComboBox.h"
#include "addinctrl/Gauge.h"
#include "addinctrl/RadioBox.h"
#include "addinctrl/SpinButton.h"
#include "addinctrl/StaticText.h"
#include "support/GuiTest.h"
#include "support/Pixel.h"
#include "ui/artwork/Artwork.h"
#include "ui/controls/BarPanel.h"
#include "ui/controls/SitesFilter.h"

#include <wx/dcmemory.h>

using namespace Dravnel::UI::Controls;

namespace
{

/// Counts the tooltips the control sets.
class CountingRating : public RatingCtrl
{
public:
    int m_tooltips = 0;

protected:
    // Passes the tip on after counting it, so GetToolTipText still returns the control's real
    // text.
    void DoSetToolTip(wxToolTip* tip) override
    {
        ++m_tooltips;
        RatingCtrl::DoSetToolTip(tip);
    }
};

using Dravnel::Test::Pixel;

class RatingCtrlTest : public Dravnel::Test::GuiTest
{
protected:
    // Create runs on the finished object, so a tooltip set during it already reaches the counting
    // override. The range is fixed at 0 to 5.
    CountingRating* MakeRating(wxWindow* parent, const wxPoint& pos, int value = 3)
    {
        auto* rating = new CountingRating;
        EXPECT_TRUE(rating->Create(parent, wxID_ANY, value, 0, 5, pos));
        return rating;
    }
};

} // namespace

TEST_F(RatingCtrlTest, RunTimeClassNamesAreTheLayoutNames)
{
    auto* page = new BackGroundPanel(GetFrame(), wxID_ANY, wxPoint(0, 0), wxSize(400, 300));
    auto* sites = new SitesFilter;
    sites->Create(page, wxID_ANY);
    page->SetSizer(sites->GetSizer());
    auto* rating = new RatingCtrl;
    rating->Create(page, wxID_ANY, 0, 0, 5);
    const wxString choices[] = {"a"};
    // Paired by position with the names below. The static_assert catches a differing length but
    // not a swapped order, so a new control must go into the same place in both lists.
    const wxWindow* windows[] = {
        page,
        new CheckBox(page, wxID_ANY, "c"),
        new RadioBox(page, wxID_ANY, "r", wxDefaultPosition, wxDefaultSize, 1, choices, nullptr),
        new ComboBox(page, wxID_ANY),
        new StaticText(page, wxID_ANY, "s"),
        new CheckComboBox(page, wxID_ANY, wxDefaultPosition, wxDefaultSize, 1, choices),
        new Gauge(page, wxID_ANY, 10),
        new SpinButton(page, wxID_ANY),
        new BarPanel(page, "bar", wxBitmap()),
        sites,
        rating,
    };
    const char* const names[] = {"BackGroundPanel", "CheckBox",      "RadioBox",  "ComboBox",
                                 "StaticText",      "CheckComboBox", "Gauge",     "SpinButton",
                                 "BarPanel",        "SitesFilter",   "RatingCtrl"};
    static_assert(std::size(windows) == std::size(names));
    for (size_t i = 0; i < std::size(names); ++i)
    {
        // The name comes from the wxWidgets class information, so a class that does not declare
        // its own would report its base class here.
        EXPECT_EQ(windows[i]->GetClassInfo()->GetClassName(), wxString(names[i]));
        EXPECT_NE(wxClassInfo::FindClass(names[i]), nullptr) << names[i] << " is not creatable by name";
    }
}

TEST_F(RatingCtrlTest, PaintedPanelShowsThroughGaugesAndStars)
{
    // The sample points are computed from this size: the car is probed at 800 - 310 + 150 = 640
    // across and 600 - 135 + 70 = 535 down.
    SetFrameClientSize(wxSize(800, 600));
    auto* panel = new BackGroundPanel(GetFrame(), wxID_ANY, wxPoint(0, 0), wxSize(800, 600),
                                      wxBORDER_NONE | wxTAB_TRAVERSAL | wxFULL_REPAINT_ON_RESIZE, "backgroundpanel");
    panel->SetSize(0, 0, 800, 600);
    auto* stepped = new Gauge(panel, wxID_ANY, 100, wxPoint(40, 420), wxSize(300, 26));
    // White is set on purpose: a gauge that filled its own background would show white at its
    // corners instead of the panel's picture.
    stepped->SetBackgroundColour(*wxWHITE);
    stepped->SetForegroundColour(wxColour(60, 103, 155));
    stepped->SetValue(60);
    auto* smooth = new Gauge(panel, wxID_ANY, 100, wxPoint(40, 470), wxSize(195, 20), wxGA_SMOOTH);
    smooth->SetBackgroundColour(*wxWHITE);
    smooth->SetForegroundColour(wxColour(60, 103, 155));
    smooth->SetValue(45);
    CountingRating* rating = MakeRating(panel, wxPoint(40, 520));
    const Dravnel::Test::Screenshot shot = Shoot(panel);

    wxBitmap* background = RequestBackground(stepped);
    ASSERT_NE(background, nullptr);
    const wxImage art = background->ConvertToImage();
    // The car stands in the bottom-right corner: its body differs from the bare gradient
    // of the same row at the left edge.
    EXPECT_NE(shot.ColourAt(800 - 310 + 150, 600 - 135 + 70), shot.ColourAt(5, 600 - 135 + 70));
    for (wxWindow* control :
         {static_cast<wxWindow*>(stepped), static_cast<wxWindow*>(smooth), static_cast<wxWindow*>(rating)})
    {
        // The rectangle is relative to the panel, and so are the screenshot and the background, so
        // one point serves for both. The bottom-right corner is the last pixel inside: (339, 445)
        // for the stepped gauge.
        const wxRect rect = control->GetRect();
        for (const wxPoint& corner : {rect.GetTopLeft(), rect.GetBottomRight()})
            EXPECT_EQ(shot.ColourAt(corner), Pixel(art, corner.x, corner.y))
                << control->GetClassInfo()->GetClassName() << " at " << corner.x << "," << corner.y;
    }
}

TEST_F(RatingCtrlTest, StarsSizeAndClicks)
{
    auto* panel = new BackGroundPanel(GetFrame(), wxID_ANY, wxPoint(0, 0), wxSize(300, 200));
    CountingRating* rating = MakeRating(panel, wxPoint(20, 20));
    // Five stars, each 14 pixels wide, make 70.
    EXPECT_EQ(rating->GetBestSize(), wxSize(70, 14));
    rating->SetSize(rating->GetBestSize());
    const Dravnel::Test::Screenshot shot = Shoot(panel);
    // The rating stands at (20, 20), so the middle of a star is 20 + x + 7 across and 20 + 7 = 27
    // down.
    const wxImage full = Dravnel::UI::Artwork::GetImage("RatingCtrl", "star_full");
    // The star centres: full at 0, 14, 28, empty at 42, 56.
    for (int x : {0, 14, 28})
        EXPECT_EQ(shot.ColourAt(20 + x + 7, 27), Pixel(full, 7, 7)) << "full star at " << x;
    for (int x : {42, 56})
        EXPECT_NE(shot.ColourAt(20 + x + 7, 27), Pixel(full, 7, 7)) << "empty star at " << x;

    // The order matters. The left part of the first star gives 0, its right part 1, and x = 15 is
    // already in the second star. The click at 72 is past the 70 pixels of stars and must leave
    // the 5 set by the click before it.
    const struct
    {
        int x;
        int value;
    } clicks[] = {{5, 0}, {10, 1}, {15, 2}, {69, 5}, {72, 5}};
    for (const auto& click : clicks)
    {
        Click(rating, wxPoint(click.x, 7));
        EXPECT_TRUE(WaitFor([&] { return rating->GetValue() == click.value; }))
            << "click at " << click.x << " gave " << rating->GetValue();
    }
    // ValueAt does not limit its result to the range, so the click at 72 is dropped later, when
    // the value is applied.
    EXPECT_EQ(rating->ValueAt(72), 6) << "a value past the maximum is ignored";
}

TEST_F(RatingCtrlTest, ArrowsStopAtTheRangeAndTooltipIsSetOncePerValue)
{
    CountingRating* rating = MakeRating(GetFrame(), wxPoint(20, 20), 5);
    rating->SetSize(70, 14);
    const struct
    {
        int key;
        int before;
        int after;
    } keys[] = {{WXK_RIGHT, 5, 5}, {WXK_LEFT, 5, 4}, {WXK_LEFT, 0, 0}};
    // An arrow moves the value by one and stops at either end. The last case leaves the rating at
    // 0, which the SetValue check after the loop relies on.
    for (const auto& test : keys)
    {
        rating->SetValue(test.before);
        // The event is handed straight to the handler, so the control needs no keyboard focus and
        // the new value can be read at once.
        wxKeyEvent key(wxEVT_CHAR);
        key.m_keyCode = test.key;
        rating->GetEventHandler()->ProcessEvent(key);
        EXPECT_EQ(rating->GetValue(), test.after);
    }
    rating->SetValue(9);
    EXPECT_EQ(rating->GetValue(), 0) << "SetValue outside the range changes nothing";

    // Settled first, so that tooltips still on their way are part of the starting count.
    Settle(GetFrame());
    const int before = rating->m_tooltips;
    // These points all lie in the second star, which covers 14 to 27, so the value under the mouse
    // stays 2 and one new tooltip is enough. The tip names that value and not the 0 the rating
    // holds.
    for (int x : {16, 18, 20, 24, 27})
        MoveTo(rating, wxPoint(x, 7));
    Pump();
    EXPECT_EQ(rating->m_tooltips, before + 1);
    EXPECT_EQ(rating->GetToolTipText(), "!!!Change it - 2");
}

TEST_F(RatingCtrlTest, StarImageIndexIsTakenModuloThree)
{
    CountingRating* rating = MakeRating(GetFrame(), wxPoint(0, 0));
    // Wider than the usual 14 pixels but equally high, so a picture that counts for the size shows
    // up in the width alone.
    wxBitmap wide(20, 14);
    rating->SetStarImage(wide, 2);
    EXPECT_EQ(rating->GetBestSize(), wxSize(70, 14));
    // 4 % 3 = 1 is the full star, whose width leaves the best size alone. Below, 3 % 3 = 0 is the
    // empty star, which sets it: 5 * 20 = 100.
    rating->SetStarImage(wide, 4);
    EXPECT_EQ(rating->GetBestSize(), wxSize(70, 14)) << "index 4 is the full star";
    rating->SetStarImage(wide, 3);
    EXPECT_EQ(rating->GetBestSize(), wxSize(100, 14)) << "index 3 is the empty star";
}
