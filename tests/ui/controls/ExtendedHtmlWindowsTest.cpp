/*
 * Drives an HTML window holding custom button cells with a simulated mouse and checks looks,
 * actions and events. The fixture loads a page with six buttons and a price, and the tests find
 * these cells by walking the cell tree. A recording subclass notes the actions the window runs,
 * while the parent panel's handlers note the events that result. Presses and releases happen
 * wherever the pointer is, so a test moves it first.
 */
#include "ui/controls/ExtendedHtmlWindows.h"

#include "support/GuiTest.h"
#include "support/LogCapture.h"
#include "support/TextFit.h"
#include "ui/controls/CallPopUpStruct.h"
#include "ui/controls/FavoritePopUpStruct.h"
#include "ui/controls/HtmlButtonBitmaps.h"
#include "ui/controls/HtmlButtonImageCell.h"
#include "ui/controls/HtmlButtonLabelCell.h"
#include "ui/controls/ItemEvents.h"

#include <vector>
#include <wx/panel.h>

using namespace Dravnel::UI::Controls;

namespace
{

/// The window with its actions recorded.
class RecordingWindow : public ExtendedHtmlWindows
{
public:
    explicit RecordingWindow(wxWindow* parent)
        : ExtendedHtmlWindows(parent, wxID_ANY, wxDefaultPosition, wxSize(500, 300))
    {
    }

    // Records first and then runs the real action, so that the item events still reach the parent
    // panel.
    void DoButtonAction(HtmlButtonAction action, wxMouseEvent& event) override
    {
        m_actions.push_back(action);
        m_positions.push_back(event.GetPosition());
        ExtendedHtmlWindows::DoButtonAction(action, event);
    }
    // Text buttons arrive here with their id in the event. The base version is not called, so the
    // click ends with this record.
    void DoButtonAction(wxMouseEvent& event) override
    {
        m_textIds.push_back(event.GetId());
        m_positions.push_back(event.GetPosition());
    }

    std::vector<HtmlButtonAction> m_actions;
    std::vector<int> m_textIds;
    // Both overloads append here in call order, so an index matches m_actions only as long as no
    // text button was clicked.
    std::vector<wxPoint> m_positions;
};

// The fields of one event, copied while its handler runs. The point stays at wxDefaultPosition for
// events that bring no popup data.
struct SentEvent
{
    wxEventType type;
    int id;
    int value;
    wxObject* object;
    wxPoint point;
};

class ExtendedHtmlWindowsTest : public Dravnel::Test::GuiTest
{
protected:
    void SetUp() override
    {
        SetFrameClientSize(wxSize(500, 300));
        m_parent = new wxPanel(GetFrame(), 4711);
        m_parent->SetSize(GetFrame()->GetClientSize());
        m_window = new RecordingWindow(m_parent);
        // The delete event is bound although no test expects it: if the window sent one, the count
        // of recorded events would show it.
        for (const auto& type : {wxEVT_MESSAGE_FAVORITE_CLICK_EVENT, wxEVT_MESSAGE_CALL_CLICK_EVENT,
                                 wxEVT_MESSAGE_PRINT_CLICK_EVENT, wxEVT_MESSAGE_DELETE_CLICK_EVENT})
            m_parent->Bind(type, [this](wxCommandEvent& event) { Record(event); });
        // The order of the tags fixes the indices the tests use: 0 print, 1 favorite, 2 call, 3
        // delete, 4 internet, 5 the text button. INDEX=1 comes back as the print event's integer
        // value, and ID=77 as the text button's event id.
        m_window->SetPage("<html><body><p><PRINT INDEX=1> <FAVORITE> <CALL> <DELETE> <INTERNET> "
                          "<BUTTON LABEL='Go' ID=77></p><p><PRICE LABEL='100'></p></body></html>");
        Settle(m_window);
    }

    // The client data's type depends on the event type, so each cast must stay behind its own
    // check.
    void Record(wxCommandEvent& event)
    {
        SentEvent sent{event.GetEventType(), event.GetId(), event.GetInt(), event.GetEventObject(), wxDefaultPosition};
        if (event.GetEventType() == wxEVT_MESSAGE_FAVORITE_CLICK_EVENT)
            sent.point = static_cast<FavoritePopUpStruct*>(event.GetClientData())->point;
        if (event.GetEventType() == wxEVT_MESSAGE_CALL_CLICK_EVENT)
            sent.point = static_cast<Dravnel::Core::CallPopUpStruct*>(event.GetClientData())->point;
        m_events.push_back(sent);
    }

    /// The buttons of the page in document order.
    std::vector<HtmlButtonCell*> Buttons() const
    {
        std::vector<HtmlButtonCell*> found;
        // The walk goes from sibling to sibling; at the end of a container NextTerminal finds
        // where to go on. The pointers found belong to the current page and are invalid after the
        // next SetPage.
        for (wxHtmlCell* cell = m_window->GetInternalRepresentation()->GetFirstTerminal(); cell;
             cell = cell->GetNext() ? cell->GetNext() : NextTerminal(cell))
            if (auto* button = dynamic_cast<HtmlButtonCell*>(cell))
                found.push_back(button);
        return found;
    }
    // Climbs until an ancestor has a following sibling and returns the first terminal cell inside
    // that one. For the second paragraph this is the way out of the first; after the last cell the
    // result is null, which ends the walk.
    static wxHtmlCell* NextTerminal(wxHtmlCell* cell)
    {
        for (wxHtmlCell* parent = cell->GetParent(); parent; parent = parent->GetParent())
            if (wxHtmlCell* next = parent->GetNext())
                return next->GetFirstTerminal();
        return nullptr;
    }
    wxHtmlCell* PriceCell() const
    {
        // The cell is recognised by its wxWidgets class name, so its C++ type need not be known
        // here.
        for (wxHtmlCell* cell = m_window->GetInternalRepresentation()->GetFirstTerminal(); cell;
             cell = cell->GetNext() ? cell->GetNext() : NextTerminal(cell))
            if (cell->GetClassInfo()->GetClassName() == wxString("HtmlPriceCell"))
                return cell;
        return nullptr;
    }

    // GetAbsPos counts from the page's origin, while the mouse needs client coordinates, so the
    // scroll offset is applied before half the cell's size is added.
    wxPoint Centre(const wxHtmlCell* cell) const
    {
        return m_window->CalcScrolledPosition(cell->GetAbsPos()) + wxPoint(cell->GetWidth() / 2, cell->GetHeight() / 2);
    }

    /// Moves onto the cell and waits until the window took it as hover cell.
    void HoverOn(wxHtmlCell* cell)
    {
        // The HTML window reports a cell once the pointer moved within it; GDK may merge
        // motions, so wiggle until the report came.
        for (int step = 0; step < 20 && m_window->GetHoverCell() != cell; ++step)
        {
            // Even steps aim at the centre and odd ones a pixel to its left, so each retry is a
            // real motion. The loop stops as soon as the window reports the cell, and after 20
            // tries the check below fails.
            MoveTo(m_window, Centre(cell) - wxPoint(step % 2, 0));
            WaitFor([&] { return m_window->GetHoverCell() == cell; }, 200);
        }
        EXPECT_EQ(m_window->GetHoverCell(), cell) << "no hover";
    }
    void MoveAway()
    {
        // The point is inside the 500 x 300 window but far from the cells at the top, so the
        // pointer leaves the cell without leaving the window.
        MoveTo(m_window, wxPoint(480, 280));
        WaitFor([&] { return m_window->GetHoverCell() == nullptr; });
    }

    Dravnel::Test::LogCapture m_log;
    wxPanel* m_parent = nullptr;
    RecordingWindow* m_window = nullptr;
    std::vector<SentEvent> m_events;
};

TEST_F(ExtendedHtmlWindowsTest, HoverShowsTheHoverLookAndLeavingRestoresIt)
{
    const auto buttons = Buttons();
    ASSERT_EQ(buttons.size(), 6u);
    HtmlButtonCell* print = buttons[0];
    // The pointer may still rest on a button, so it is moved off before the normal colour is
    // sampled. That sample is the baseline both for the hover colour and for the restored look at
    // the end.
    MoveAway();
    const wxColour normal = Shoot(m_window).ColourAt(Centre(print) + wxPoint(-14, 0));
    HoverOn(print);
    EXPECT_EQ(print->GetLook(), HtmlButtonCell::LOOK_HOVER);
    const wxColour hover = Shoot(m_window).ColourAt(Centre(print) + wxPoint(-14, 0));
    EXPECT_NE(hover, normal) << "the hover look is on the screen";
    MoveAway();
    EXPECT_EQ(m_window->GetHoverCell(), nullptr);
    EXPECT_EQ(print->GetLook(), HtmlButtonCell::LOOK_NORMAL);
    EXPECT_EQ(Shoot(m_window).ColourAt(Centre(print) + wxPoint(-14, 0)), normal);
}

TEST_F(ExtendedHtmlWindowsTest, PressMoveOffAndReleaseRunsNothing)
{
    HtmlButtonCell* print = Buttons()[0];
    HoverOn(print);
    Press();
    // The pressed look proves that the button took the press, so the empty action list afterwards
    // is due to the release outside.
    EXPECT_EQ(print->GetLook(), HtmlButtonCell::LOOK_PRESSED);
    MoveAway();
    Release();
    EXPECT_TRUE(m_window->m_actions.empty());
    EXPECT_EQ(print->GetLook(), HtmlButtonCell::LOOK_NORMAL);
}

TEST_F(ExtendedHtmlWindowsTest, ReleaseInsideAfterPressOutsideRunsTheAction)
{
    HtmlButtonCell* print = Buttons()[0];
    // The press lands on an empty part of the page. The action depends on where the button is
    // released, so the later release over the cell must run it.
    MoveTo(m_window, wxPoint(300, 250));
    Press();
    HoverOn(print);
    Release();
    ASSERT_EQ(m_window->m_actions.size(), 1u);
    EXPECT_EQ(m_window->m_actions[0], Print);
    // The pointer has not moved since the first action, so the button must still react without a
    // new hover.
    Press();
    Release();
    EXPECT_EQ(m_window->m_actions.size(), 2u);
}

TEST_F(ExtendedHtmlWindowsTest, DoubleClickRunsTheActionThreeTimes)
{
    HoverOn(Buttons()[0]);
    m_simulator.MouseDblClick();
    // Waiting for at least three and then pumping lets a late fourth action arrive before the
    // exact count is checked.
    EXPECT_TRUE(WaitFor([&] { return m_window->m_actions.size() >= 3; }));
    Pump();
    EXPECT_EQ(m_window->m_actions.size(), 3u);
}

TEST_F(ExtendedHtmlWindowsTest, ButtonsSendTheirItemEvents)
{
    const auto buttons = Buttons();
    // The text button at index 5 is left out because it reports through the other overload and
    // would shift the recorded positions.
    for (size_t i = 0; i < 5; ++i)
        Click(m_window, Centre(buttons[i]));
    ASSERT_EQ(m_window->m_actions.size(), 5u);
    EXPECT_EQ(m_window->m_actions, (std::vector<HtmlButtonAction>{Print, Favorite, Call, Delete, Internet}));
    ASSERT_EQ(m_events.size(), 3u) << "delete and internet send nothing";
    EXPECT_EQ(m_events[0].type, wxEVT_MESSAGE_PRINT_CLICK_EVENT);
    EXPECT_EQ(m_events[0].value, 1);
    EXPECT_EQ(m_events[0].id, 4711);
    EXPECT_EQ(m_events[0].object, m_parent);
    const wxHtmlCell* favorite = buttons[1];
    const wxPoint bottomCentre = m_window->CalcScrolledPosition(favorite->GetAbsPos()) +
                                 wxPoint(favorite->GetWidth() / 2, favorite->GetHeight());
    EXPECT_EQ(m_events[1].type, wxEVT_MESSAGE_FAVORITE_CLICK_EVENT);
    EXPECT_EQ(m_events[1].point, m_window->ClientToScreen(bottomCentre));
    // The click went to the cell's centre, yet the action receives the middle of its lower edge in
    // client coordinates. The popup data holds the same point in screen coordinates.
    EXPECT_EQ(m_window->m_positions[1], bottomCentre);
    EXPECT_EQ(m_events[2].type, wxEVT_MESSAGE_CALL_CLICK_EVENT);
}

TEST_F(ExtendedHtmlWindowsTest, TextButtonReportsItsIdAndRightClickActs)
{
    const auto buttons = Buttons();
    Click(m_window, Centre(buttons[5]));
    Click(m_window, Centre(buttons[5]), wxMOUSE_BTN_RIGHT);
    Click(m_window, Centre(buttons[2]), wxMOUSE_BTN_RIGHT);
    // The left and the right click on the text button each report 77. The right click on the call
    // button appears only among the actions, so the two kinds do not mix.
    EXPECT_EQ(m_window->m_textIds, (std::vector<int>{77, 77}));
    EXPECT_EQ(m_window->m_actions, (std::vector<HtmlButtonAction>{Call}));
}

TEST_F(ExtendedHtmlWindowsTest, PriceCellIsNeverAButton)
{
    wxHtmlCell* price = PriceCell();
    ASSERT_NE(price, nullptr);
    MoveTo(m_window, Centre(price));
    // No hover is expected, so there is no state to wait for; pumping gives a wrong one the chance
    // to appear.
    Pump();
    Click(m_window, Centre(price));
    EXPECT_EQ(m_window->GetHoverCell(), nullptr);
    EXPECT_TRUE(m_window->m_actions.empty());
}

TEST_F(ExtendedHtmlWindowsTest, ClickAfterNewPageWithStillPointerRuns)
{
    HoverOn(Buttons()[0]);
    m_window->ClearButton();
    // The new page replaces the cells, so the button hovered before no longer exists. Print is
    // again the first tag and lies under the resting pointer, and a press without any motion must
    // find the new cell.
    m_window->SetPage("<html><body><p><PRINT INDEX=1> <FAVORITE></p></body></html>");
    Settle(m_window);
    Press();
    Release();
    EXPECT_EQ(m_window->m_actions, (std::vector<HtmlButtonAction>{Print}));
}

} // namespace

// The page sets a title in size 4 above a row in size 3, with the marker directly before the
// title's end tags. If the change back to the smaller font were lost there, the second row would
// be drawn larger than the space laid out for it.
TEST_F(ExtendedHtmlWindowsTest, MarkerBeforeAnEndTagDoesNotCarryTheBoldTitleIntoTheNextRow)
{
    // The offer pages keep their fillers' markers; an empty value leaves one right before the
    // title's end tags. The words of the next row must be drawn in the font they were
    // measured in, not in the title's.
    m_window->SetPage("<html><body><font size=3><table width=100%><tr><td><b><font size=4>BMW X5 <!--3--></font></b>"
                      "</td><td>&nbsp;</td></tr><tr><td colspan=2>Demo classifieds</td></tr></table></body></html>");
    Settle(m_window);
    Dravnel::Test::TextFitCheck check;
    // The words are taken from the window after it has settled, so their places are those of the
    // final layout. On failure the report lists what did not fit.
    check.CheckPlaced("page", m_window, Dravnel::Test::TextFitCheck::HtmlWords(*m_window));
    EXPECT_TRUE(check.GetFaults().empty()) << check.Report();
}
