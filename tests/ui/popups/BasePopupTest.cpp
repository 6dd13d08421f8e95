/*
 * Checks what the popups have in common: where one is placed around its anchor, how it closes,
 * when its owner is frozen, and where its pointer is drawn. The placement test works on plain
 * numbers and opens no window, while the others show real popups over the test frame. A table of
 * popup kinds pairs a way to make each popup with a way to find a control in it, so one Escape
 * test covers three classes. Dismissal only hides a popup, so the window tests still query it
 * afterwards and end by calling Destroy.
 */
#include "PopupTest.h"
#include "ui/popups/CallPopup.h"
#include "ui/popups/CritariaPopup.h"
#include "ui/popups/PrintSettingsPopup.h"

#include <functional>
#include <wx/panel.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>

namespace Dravnel::Test
{

namespace
{

using UI::BasePopup;

struct PlacementCase
{
    const char* name;
    wxPoint anchor;
    wxSize anchorSize;
    wxRect display;
    bool rightToLeft;
    // PLACING_AUTO lets the popup choose by the room around the anchor. A fixed side is kept even
    // where the popup then leaves the display, as in the case that expects x = -174.
    BasePopup::Placing defaultPlacing;
    // Top left corner of the popup, in the same coordinates as the anchor, so on the second
    // display x counts on from 1440.
    wxPoint expected;
    BasePopup::Placing placing;
};

/// The pointer tip's column inside a popup `width` wide, as the window shape draws it.
int TipColumn(int width, BasePopup::Placing placing)
{
    // A popup 300 wide has its tip at column 26, 274 or 150. The side placings keep a fixed
    // distance from their edge, and only the middle one moves in proportion to the width.
    switch (placing)
    {
    case BasePopup::PLACING_LEFT:
        return 26;
    case BasePopup::PLACING_RIGHT:
        return width - 26;
    default:
        return width / 2;
    }
}

TEST(PopupPlacement, BelowTheAnchorWithThePointerOnIt)
{
    constexpr int width = 300;
    const wxRect first(0, 0, 1440, 900);
    const wxRect second(1440, 0, 1440, 900);
    // Left to right, x is the anchor's right end minus the tip column: 700 - 150 = 550. At 1390 a
    // centred popup would reach 1540, past the display's 1440, so the tip moves to column 274 and
    // x becomes 1116. At 100 it would start at -50, so column 26 gives 74. At 1540 on the second
    // display it starts 50 px before that display and still stays centred.
    const PlacementCase cases[] = {
        {"room on both sides",
         {700, 100},
         {0, 0},
         first,
         false,
         BasePopup::PLACING_AUTO,
         {550, 100},
         BasePopup::PLACING_MIDDLE},
        {"50 px from the right edge",
         {1390, 100},
         {0, 0},
         first,
         false,
         BasePopup::PLACING_AUTO,
         {1116, 100},
         BasePopup::PLACING_RIGHT},
        {"near the left edge",
         {100, 100},
         {0, 0},
         first,
         false,
         BasePopup::PLACING_AUTO,
         {74, 100},
         BasePopup::PLACING_LEFT},
        {"second display reaching onto the first",
         {1540, 100},
         {0, 0},
         second,
         false,
         BasePopup::PLACING_AUTO,
         {1390, 100},
         BasePopup::PLACING_MIDDLE},
        {"right edge of the second display",
         {2830, 100},
         {0, 0},
         second,
         false,
         BasePopup::PLACING_AUTO,
         {2556, 100},
         BasePopup::PLACING_RIGHT},
        {"default right holds at the left edge",
         {100, 100},
         {0, 0},
         first,
         false,
         BasePopup::PLACING_RIGHT,
         {-174, 100},
         BasePopup::PLACING_RIGHT},
        {"default left holds at the right edge",
         {1390, 100},
         {0, 0},
         first,
         false,
         BasePopup::PLACING_LEFT,
         {1364, 100},
         BasePopup::PLACING_LEFT},
        {"no room below still opens below",
         {700, 895},
         {0, 0},
         first,
         false,
         BasePopup::PLACING_AUTO,
         {550, 895},
         BasePopup::PLACING_MIDDLE},
        {"below an anchor with a size, at its right end",
         {600, 100},
         {40, 20},
         first,
         false,
         BasePopup::PLACING_AUTO,
         {490, 120},
         BasePopup::PLACING_MIDDLE},
        {"right to left opens to the left of the anchor",
         {700, 100},
         {40, 20},
         first,
         true,
         BasePopup::PLACING_AUTO,
         {210, 120},
         BasePopup::PLACING_MIDDLE},
    };
    for (const PlacementCase& c : cases)
    {
        const BasePopup::Placement placement =
            BasePopup::ComputePlacement(c.anchor, c.anchorSize, width, c.display, c.rightToLeft, c.defaultPlacing);
        EXPECT_EQ(c.expected, placement.position) << c.name;
        EXPECT_EQ(c.placing, placement.placing) << c.name;
        // The right-to-left popup covers 210 to 510, wholly left of its anchor at 700. Its tip
        // column would be 360, so this equation does not hold for it.
        if (!c.rightToLeft)
        {
            EXPECT_EQ(c.anchor.x + c.anchorSize.x, placement.position.x + TipColumn(width, placement.placing))
                << c.name << ": the pointer's tip is on the anchor";
        }
    }
}

/// A popup kind and the child control that takes the keyboard in it.
struct PopupKind
{
    const char* name;
    // Makes a new popup on the heap, which the caller must Destroy.
    std::function<BasePopup*(wxWindow* owner)> make;
    std::function<wxWindow*(BasePopup* popup)> child;
};

// Searches depth first, testing a child before its own descendants, so a control nested in panels
// is found too. Gives null when there is no T below the window; the window itself is not tested.
template <class T> T* FirstChild(wxWindow* window)
{
    for (wxWindow* child : window->GetChildren())
    {
        if (auto* found = dynamic_cast<T*>(child))
            return found;
        if (T* inner = FirstChild<T>(child))
            return inner;
    }
    return nullptr;
}

std::vector<PopupKind> Kinds()
{
    return {
        {"search-request settings", [](wxWindow* owner) { return new UI::CritariaPopup(owner); },
         [](BasePopup* popup) -> wxWindow* { return FirstChild<wxSlider>(popup); }},
        {"print settings", [](wxWindow* owner) { return new UI::PrintSettingsPopup(owner); },
         [](BasePopup* popup) -> wxWindow* { return FirstChild<wxSpinCtrlDouble>(popup); }},
        {"call",
         [](wxWindow* owner)
         {
             auto* popup = new UI::CallPopup;
             // The numbers must be set before Create, which builds the buttons from them. Two are
             // needed here, because SetPhones dials a single number at once and returns false.
             popup->SetPhones("030 1234,0171 5555", "DE");
             popup->Create(owner);
             return popup;
         },
         [](BasePopup* popup) -> wxWindow* { return popup->FindWindow(UI::CallPopup::FIRST_BUTTON_ID); }},
    };
}

class BasePopupTest : public PopupTest
{
protected:
    /// Gives the child the keyboard and presses Escape in it.
    void EscapeIn(wxWindow* child)
    {
        child->SetFocus();
        // HasFocus also accepts a composite control whose inner window holds the keyboard, where
        // FindFocus would report that inner window instead.
        ASSERT_TRUE(WaitFor([child] { return wxWindow::FindFocus() == child || child->HasFocus(); }))
            << "the child never got the keyboard";
        // The key press names no target window, so it is sent only once the child is known to have
        // the keyboard. A failed assertion above leaves this helper, not the calling test.
        m_simulator.Char(WXK_ESCAPE);
    }
};

TEST_F(BasePopupTest, EscapeInAChildControlDismissesAndThawsTheOwner)
{
    for (const PopupKind& kind : Kinds())
    {
        SCOPED_TRACE(kind.name);
        auto* owner = new wxPanel(GetFrame(), wxID_ANY, wxPoint(0, 0), wxSize(700, 600));
        BasePopup* popup = kind.make(owner);
        EXPECT_EQ(owner, popup->GetOwnerWindow());
        Open(popup);
        EXPECT_TRUE(IsModalActive());
        EXPECT_TRUE(owner->IsFrozen());

        EscapeIn(kind.child(popup));
        EXPECT_TRUE(WaitFor([popup] { return !popup->IsShown(); })) << "Escape did not close the popup";
        EXPECT_FALSE(owner->IsFrozen());
        EXPECT_FALSE(IsModalActive());
        popup->Destroy();
        owner->Destroy();
        Pump();
    }
}

TEST_F(BasePopupTest, OwnerFrozenBeforeIsThawedOneLevel)
{
    auto* owner = new wxPanel(GetFrame(), wxID_ANY, wxPoint(0, 0), wxSize(700, 600));
    auto* popup = new UI::CritariaPopup(owner);
    // Freezes are counted in wxWidgets. The count is 1 here, so it can be 0 after the dismissal
    // only if showing and dismissing together take off exactly one level.
    owner->Freeze();
    Open(popup);
    popup->DismissAndNotify();
    EXPECT_FALSE(owner->IsFrozen()) << "the one freeze was taken back by the dismissal";
    EXPECT_FALSE(IsModalActive());
    popup->Destroy();
}

TEST_F(BasePopupTest, PopupWithoutOwnerFreezesNothing)
{
    auto* popup = new UI::PrintSettingsPopup(nullptr);
    EXPECT_EQ(nullptr, popup->GetOwnerWindow());
    Open(popup);
    // With no owner given, the popup must not fall back on freezing the frame, yet it still counts
    // as modal.
    EXPECT_FALSE(GetFrame()->IsFrozen());
    EXPECT_TRUE(IsModalActive());
    wxWindow* field = FirstChild<wxSpinCtrlDouble>(popup);
    EscapeIn(field);
    EXPECT_TRUE(WaitFor([popup] { return !popup->IsShown(); }));
    EXPECT_FALSE(GetFrame()->IsFrozen());
    EXPECT_FALSE(IsModalActive());
    popup->Destroy();
}

TEST_F(BasePopupTest, BalloonHasItsPointerWhereThePlacingSays)
{
    // Before any Position the pointer is in the middle.
    auto* popup = new UI::CritariaPopup(GetFrame());
    EXPECT_EQ(BasePopup::PLACING_MIDDLE, popup->GetPlacing());
    // Tells the balloon's fill from what lies around it by its tint: blue must exceed red by at
    // least 5, whatever the brightness.
    const auto bluish = [](const wxColour& colour) { return colour.Blue() - colour.Red() >= 5; };
    for (const BasePopup::Placing placing :
         {BasePopup::PLACING_MIDDLE, BasePopup::PLACING_LEFT, BasePopup::PLACING_RIGHT})
    {
        SCOPED_TRACE(placing);
        popup->SetDefaultPlacing(placing);
        Open(popup);
        EXPECT_EQ(placing, popup->GetPlacing());
        const Screenshot shot = Shoot(popup);
        const int width = popup->GetClientSize().x;
        const int tip = TipColumn(width, placing);
        EXPECT_TRUE(bluish(shot.ColourAt(tip, 9))) << "inside the pointer: " << shot.ColourAt(tip, 9);
        // Row 3 is above the balloon's body, so only the pointer may be coloured there. With the
        // tip at column 26 the samples beside it are columns 6 and 46; columns 3 and width - 4
        // test the two corners.
        for (const int x : {3, tip - 20, tip + 20, width - 4})
            EXPECT_FALSE(bluish(shot.ColourAt(x, 3)))
                << "beside the pointer, column " << x << ": " << shot.ColourAt(x, 3);
        EXPECT_TRUE(bluish(shot.ColourAt(width / 2, 30))) << "the balloon's body";
        popup->DismissAndNotify();
        // The owner was frozen while the balloon was shown: it repaints what lay under the
        // pointer before the next showing, whose shape leaves that place to it.
        Settle(GetFrame());
    }
    popup->Destroy();
}

} // namespace

} // namespace Dravnel::Test
