/*
 * Checks the toolbar's layout, hit testing and events by laying out tools of known size and
 * driving them with simulated mouse input. The usual path is MakeToolBar, Record to collect the
 * events, Settle to get the bar painted, then MoveTo, Press and Release. The painting matters:
 * FindToolByPosition finds no tool before it. Input is handled later than it is sent, so the tests
 * use WaitFor for what should come, and Pump before checking that nothing did. The expected
 * coordinates follow from slots of 61 x 52 pixels.
 */
#include "ui/controls/ToolBar.h"

#include "support/GuiTest.h"
#include "ui/controls/DefaultToolBarArt.h"
#include "ui/controls/ToolBarColours.h"
#include "ui/controls/ToolBarEvent.h"
#include "ui/controls/ToolBarShapes.h"

#include <vector>
#include <wx/aui/framemanager.h>
#include <wx/dcmemory.h>
#include <wx/panel.h>

using namespace Dravnel::UI::Controls;

namespace
{

wxBitmap Square(const wxColour& colour)
{
    wxBitmap bitmap(24, 20);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(colour));
    dc.Clear();
    return bitmap;
}

/// A toolbar with the main window's shapes: 59 x 50 tools (61 x 52 slots with the
/// border padding), no packing, an arrow first and chevrons after it.
class ToolBarTest : public Dravnel::Test::GuiTest
{
protected:
    /// A trailing space keeps the last tool inside the client width, where it is painted.
    ToolBar* MakeToolBar(const std::vector<std::pair<int, wxItemKind>>& tools, bool trailingSpace = true,
                         long style = 0)
    {
        // In a panel as large as the frame: a frame stretches its only child, and the
        // toolbar clips its width to its parent.
        auto* bar = new ToolBar(new wxPanel(GetFrame(), wxID_ANY, wxPoint(0, 0), GetFrame()->GetClientSize()), wxID_ANY,
                                wxPoint(0, 0), wxDefaultSize, style);
        // The cast relies on the bar starting with a DefaultToolBarArt. The size is set before the
        // tools are added and realized, so that their slots come out at 61 x 52.
        static_cast<DefaultToolBarArt*>(bar->GetArtProvider())->SetButtonSize(wxSize(59, 50));
        bool first = true;
        for (const auto& [id, kind] : tools)
        {
            ToolBarItem* item = bar->AddTool(id, "", Square(wxColour(40, 90, 160)), "help", kind);
            item->SetPathBuilder(first ? ArrowToolPath : ChevronToolPath);
            first = false;
        }
        if (trailingSpace)
            bar->AddSpacer(40);
        bar->Realize();
        return bar;
    }

    /// Records the press and menu events the toolbar raises, and the item states seen
    /// by the press handler.
    void Record(ToolBar* bar)
    {
        bar->Bind(wxEVT_COMMAND_DRAVNELTOOLBAR_TOOL_DROPDOWN,
                  [this, bar](ToolBarEvent& event)
                  {
                      m_presses.push_back(event.GetId());
                      // The state is read inside the handler because the release takes the pressed
                      // flag away again, so a later look would miss it.
                      m_pressedLook.push_back(
                          (bar->FindTool(event.GetToolId())->GetState() & ToolBarItemStatePressed) != 0);
                  });
        // Keeps the id with the event's integer, which the radio test reads. The event is not
        // skipped, so a command handled here goes no further up.
        bar->Bind(wxEVT_MENU, [this](wxCommandEvent& event) { m_menus.emplace_back(event.GetId(), event.GetInt()); });
    }

    // Centre of the tool's slot in client coordinates: for 9002 right after 9001 that is (61 + 30,
    // 26).
    static wxPoint Centre(ToolBar* bar, int id)
    {
        const wxRect rect = bar->GetToolRect(id);
        return wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2);
    }

    std::vector<int> m_presses;
    std::vector<bool> m_pressedLook;
    std::vector<std::pair<int, int>> m_menus;
};

/// A plain rectangle over the tool's slot, for layouts where the arrow shapes do not apply.
wxGraphicsPath SlotPath(ToolBarItem& item, wxGraphicsContext* gc)
{
    const wxRect slot = item.GetSizerItem()->GetRect();
    wxGraphicsPath path = gc->CreatePath();
    path.AddRectangle(slot.x, slot.y, slot.width, slot.height);
    item.SetPath(path, slot);
    return path;
}

} // namespace

TEST(ToolBarArtValues, ColourFunctionsGiveTheWorkedValues)
{
    // Steps above 100 blend towards white and steps below it towards black, with fractions
    // dropped: 140 takes 167 up by 0.4 * 88 = 35.2 to 202, and 80 takes 252 down to 201.6, so 201.
    EXPECT_EQ(wxColour(202, 202, 202), wxAuiStepColour(wxColour(167, 167, 167), 140));
    EXPECT_EQ(wxColour(228, 228, 228), wxAuiStepColour(wxColour(167, 167, 167), 170));
    EXPECT_EQ(wxColour(200, 201, 204), wxAuiStepColour(wxColour(250, 252, 255), 80));
    EXPECT_EQ(wxColour(100, 100, 102), wxAuiStepColour(wxColour(250, 252, 255), 40));
    EXPECT_EQ(wxColour(250, 252, 255), wxAuiStepColour(wxColour(250, 252, 255), 100));
    // A step far out of range stops at white instead of overflowing.
    EXPECT_EQ(wxColour(255, 255, 255), wxAuiStepColour(wxColour(10, 20, 30), 900));
    EXPECT_EQ(wxColour(153, 153, 153), DisabledTextColour());
}

TEST_F(ToolBarTest, DisabledBitmapGreysPixelsAndKeepsMaskedOnes)
{
    // One black pixel to be greyed and one in the mask colour, which must come out transparent
    // rather than grey.
    wxImage image(2, 1);
    image.SetRGB(0, 0, 0, 0, 0);
    image.SetRGB(1, 0, 255, 0, 255);
    image.SetMaskColour(255, 0, 255);
    const wxImage result = MakeDisabledBitmap(wxBitmap(image)).ConvertToImage();
    EXPECT_EQ(153, result.GetRed(0, 0));
    EXPECT_EQ(153, result.GetBlue(0, 0));
    EXPECT_TRUE(result.IsTransparent(1, 0));

    DefaultToolBarArt art;
    art.SetButtonSize(wxSize(59, 50));
    EXPECT_EQ(0, art.GetElementSize(3));
    art.SetElementSize(3, 40);
    // The gripper and overflow layouts further down build on these sizes: tools start at 7 behind
    // a gripper, and the overflow button takes 16.
    EXPECT_EQ(7, art.GetElementSize(0));
    EXPECT_EQ(16, art.GetElementSize(2));
    std::unique_ptr<ToolBarArt> clone(art.Clone());
    wxMemoryDC dc;
    ToolBarItem item;
    // An item with nothing in it measures 0 x 0, although the art was given a button size; neither
    // a window nor a selected bitmap is needed for that.
    EXPECT_EQ(wxSize(0, 0), clone->GetToolSize(dc, nullptr, item));
}

TEST_F(ToolBarTest, ChevronsInterlockAndTheCutOffToolIsNotFound)
{
    // Without the trailing space the client is exactly three slots wide, 3 * 61 = 183, which is
    // what cuts off the third tool.
    ToolBar* bar = MakeToolBar({{9001, wxITEM_NORMAL}, {9002, wxITEM_NORMAL}, {9003, wxITEM_NORMAL}}, false);
    EXPECT_EQ(wxSize(183, 52), bar->GetClientSize());
    EXPECT_EQ(wxRect(61, 0, 61, 52), bar->GetToolRect(9002));
    EXPECT_EQ(nullptr, bar->FindToolByPosition(90, 26)) << "found before the first paint";

    Settle(bar);
    Shoot(bar);
    ASSERT_NE(nullptr, bar->FindToolByPosition(90, 26));
    EXPECT_EQ(9002, bar->FindToolByPosition(90, 26)->GetId());
    // The arrow's tip reaches into the second slot; the chevron's tip into the third,
    // whose notch it fills.
    EXPECT_EQ(9001, bar->FindToolByPosition(66, 26)->GetId());
    EXPECT_EQ(9002, bar->FindToolByPosition(126, 26)->GetId());
    // Near the top the arrow's tip does not reach this far, so one pixel into the second slot
    // already belongs to the chevron.
    EXPECT_EQ(9002, bar->FindToolByPosition(62, 10)->GetId());
    // The third slot ends at the client width: neither painted nor found.
    EXPECT_FALSE(bar->GetToolFits(9003));
    EXPECT_EQ(nullptr, bar->FindToolByPosition(150, 26));
}

TEST_F(ToolBarTest, PressRaisesThePressEventWithThePressedLookAndReleaseTheCommand)
{
    ToolBar* bar = MakeToolBar({{9001, wxITEM_NORMAL}, {9002, wxITEM_NORMAL}, {9003, wxITEM_NORMAL}});
    Record(bar);
    Settle(bar);

    MoveTo(bar, Centre(bar, 9002));
    Press();
    ASSERT_TRUE(WaitFor([this] { return !m_presses.empty(); }));
    EXPECT_EQ(9002, m_presses.front());
    EXPECT_TRUE(m_pressedLook.front());
    // Gives an early command time to arrive, so that the empty list shows it waits for the
    // release.
    Pump();
    EXPECT_TRUE(m_menus.empty());
    Shoot(bar);
    Release();
    ASSERT_TRUE(WaitFor([this] { return !m_menus.empty(); }));
    EXPECT_EQ(9002, m_menus.front().first);
    EXPECT_FALSE((bar->FindTool(9002)->GetState() & ToolBarItemStatePressed) != 0);

    // Pressed on one tool and released over another: no command; the other is hovered.
    m_menus.clear();
    MoveTo(bar, Centre(bar, 9001));
    Press();
    MoveTo(bar, Centre(bar, 9003));
    Release();
    ASSERT_TRUE(WaitFor([bar] { return (bar->FindTool(9003)->GetState() & ToolBarItemStateHover) != 0; }));
    Pump();
    EXPECT_TRUE(m_menus.empty());
    // m_presses was not emptied: one press on 9002, then one on 9001.
    EXPECT_EQ(2u, m_presses.size());
}

TEST_F(ToolBarTest, DoubleClickGivesTwoPressesAndTwoCommands)
{
    ToolBar* bar = MakeToolBar({{9001, wxITEM_NORMAL}, {9002, wxITEM_NORMAL}});
    Record(bar);
    Settle(bar);
    MoveTo(bar, Centre(bar, 9002));
    // The second press of a double click comes as a double-click event and not as another
    // button-down, so the bar has to treat both alike.
    m_simulator.MouseDblClick();
    ASSERT_TRUE(WaitFor([this] { return m_menus.size() >= 2; }));
    Pump();
    EXPECT_EQ((std::vector<int>{9002, 9002}), m_presses);
    EXPECT_EQ(2u, m_menus.size());
}

TEST_F(ToolBarTest, RadioClickKeepsTheCheckedOneAndClearsTheRun)
{
    ToolBar* bar =
        MakeToolBar({{9001, wxITEM_NORMAL}, {9010, wxITEM_RADIO}, {9011, wxITEM_RADIO}, {9012, wxITEM_RADIO}});
    bar->ToggleTool(9011, false);
    EXPECT_TRUE(bar->GetToolToggled(9011)) << "a radio tool toggled with false still ends checked";
    Record(bar);
    Settle(bar);

    Click(bar, Centre(bar, 9011));
    ASSERT_TRUE(WaitFor([this] { return m_menus.size() == 1; }));
    // A click on the checked tool reports 0 although it stays checked, so the event's integer does
    // not give the tool's state here.
    EXPECT_EQ(std::make_pair(9011, 0), m_menus[0]);
    EXPECT_TRUE(bar->GetToolToggled(9011));

    Click(bar, Centre(bar, 9010));
    ASSERT_TRUE(WaitFor([this] { return m_menus.size() == 2; }));
    EXPECT_EQ(std::make_pair(9010, 1), m_menus[1]);
    EXPECT_TRUE(bar->GetToolToggled(9010));
    EXPECT_FALSE(bar->GetToolToggled(9011));
    EXPECT_FALSE(bar->GetToolToggled(9012));
    Settle(bar);
    Shoot(bar);
}

TEST_F(ToolBarTest, DisabledToolRaisesNothingUntilItsUpdateHandlerEnablesIt)
{
    ToolBar* bar = MakeToolBar({{9001, wxITEM_NORMAL}, {9002, wxITEM_NORMAL}});
    bool enabled = false;
    // The flag is captured by reference, so setting it later takes effect at the next update
    // event, with no call to the bar.
    bar->Bind(
        wxEVT_UPDATE_UI, [&enabled](wxUpdateUIEvent& event) { event.Enable(enabled); }, 9002);
    Record(bar);
    Settle(bar);
    ASSERT_TRUE(WaitFor([bar] { return !bar->GetToolEnabled(9002); }));
    Click(bar, Centre(bar, 9002));
    Pump();
    EXPECT_TRUE(m_presses.empty());
    EXPECT_TRUE(m_menus.empty());

    enabled = true;
    ASSERT_TRUE(WaitFor([bar] { return bar->GetToolEnabled(9002); }));
    bar->Bind(wxEVT_COMMAND_DRAVNELTOOLBAR_RIGHT_CLICK,
              [this](ToolBarEvent& event) { m_presses.push_back(event.GetId()); });
    // Three pixels in from the right edge lies the 40-pixel spacer, not a tool.
    Click(bar, wxPoint(bar->GetClientSize().x - 3, 3), wxMOUSE_BTN_RIGHT);
    ASSERT_TRUE(WaitFor([this] { return !m_presses.empty(); }));
    EXPECT_EQ(-1, m_presses.front()) << "a right click on empty space";
}

TEST_F(ToolBarTest, OverflowMenuListsTheCutOffToolsAndSendsTheChoiceToTheParent)
{
    // 220 pixels less the 16 of the overflow button hold three of the five 61-pixel slots.
    SetFrameClientSize(wxSize(220, 80));
    ToolBar* bar = MakeToolBar({{9001, wxITEM_NORMAL},
                                {9002, wxITEM_NORMAL},
                                {9003, wxITEM_NORMAL},
                                {9004, wxITEM_NORMAL},
                                {9005, wxITEM_NORMAL}},
                               false, ToolBarStyleOverflow);
    // The button takes the last 16 pixels: 220 - 16 = 204. The third slot ends at 183 and still
    // fits; the fourth would end at 244.
    EXPECT_EQ(wxRect(204, 0, 16, 52), bar->GetOverflowRect());
    EXPECT_TRUE(bar->GetToolFits(9003));
    EXPECT_FALSE(bar->GetToolFits(9004));
    Record(bar);
    std::vector<int> overflowClicks;
    // While true, the handler takes the click; when false, it skips the event and the bar goes on
    // to open its menu.
    bool handleClick = true;
    bar->Bind(wxEVT_COMMAND_DRAVNELTOOLBAR_OVERFLOW_CLICK,
              [&](ToolBarEvent& event)
              {
                  overflowClicks.push_back(event.GetToolId());
                  event.Skip(!handleClick);
              });
    std::vector<int> parentCommands;
    bar->GetParent()->Bind(wxEVT_MENU, [&](wxCommandEvent& event) { parentCommands.push_back(event.GetId()); });
    std::vector<int> listed;
    // Notes the menu's entries as it opens and queues the keys, because the menu then runs its own
    // loop until a choice is made.
    bar->Bind(wxEVT_MENU_OPEN,
              [&](wxMenuEvent& event)
              {
                  for (const wxMenuItem* item : event.GetMenu()->GetMenuItems())
                      listed.push_back(item->GetId());
                  // The menu holds the keyboard once it is up: take the second entry.
                  bar->CallAfter(
                      [this]
                      {
                          // The first Down highlights 9004, the second 9005.
                          m_simulator.Char(WXK_DOWN);
                          m_simulator.Char(WXK_DOWN);
                          m_simulator.Char(WXK_RETURN);
                      });
              });
    Settle(bar);
    // Middle of the overflow button: 204 + 8, and half of 52.
    const wxPoint button(212, 26);

    // A handler that takes the click leaves the menu closed.
    Click(bar, button);
    ASSERT_TRUE(WaitFor([&] { return overflowClicks.size() == 1; }));
    Pump();
    EXPECT_EQ(-1, overflowClicks[0]);
    EXPECT_TRUE(listed.empty());

    handleClick = false;
    Click(bar, button);
    ASSERT_TRUE(WaitFor([&] { return !parentCommands.empty(); }));
    EXPECT_EQ((std::vector<int>{9004, 9005}), listed);
    EXPECT_EQ((std::vector<int>{9005}), parentCommands);
    EXPECT_TRUE(m_presses.empty());
    EXPECT_TRUE(m_menus.empty()) << "the choice goes to the parent, not to the toolbar's own handlers";
}

TEST_F(ToolBarTest, GripperDragMovesTheToolbarPaneAlongItsDock)
{
    SetFrameClientSize(wxSize(600, 300));
    // The bar is a direct child of the frame here, because the manager lays out windows inside the
    // frame it manages.
    auto* bar = new ToolBar(GetFrame(), wxID_ANY, wxDefaultPosition, wxDefaultSize, ToolBarStyleGripper);
    static_cast<DefaultToolBarArt*>(bar->GetArtProvider())->SetButtonSize(wxSize(59, 50));
    for (int id : {9001, 9002})
        bar->AddTool(id, "", Square(wxColour(40, 90, 160)), "help")->SetPathBuilder(SlotPath);
    bar->AddSpacer(8);
    bar->Realize();
    EXPECT_EQ(wxRect(7, 0, 61, 52), bar->GetToolRect(9001)) << "the gripper comes first";

    wxAuiManager manager(GetFrame());
    manager.AddPane(new wxPanel(GetFrame()), wxAuiPaneInfo().Name("centre").CenterPane());
    // Gripper(false) has to follow ToolbarPane(), which switches the manager's own gripper on; the
    // drag is to start from the bar's gripper.
    manager.AddPane(bar, wxAuiPaneInfo().Name("bar").ToolbarPane().Top().Gripper(false));
    manager.Update();
    Settle(GetFrame());
    const wxPoint start = bar->GetPosition();
    std::vector<int> presses;
    bar->Bind(wxEVT_COMMAND_DRAVNELTOOLBAR_TOOL_DROPDOWN,
              [&](ToolBarEvent& event) { presses.push_back(event.GetId()); });

    // Pressed on the gripper, the pointer takes the pane 150 pixels to the right.
    MoveTo(bar, wxPoint(3, 26));
    // Screen points: the bar moves under the pointer while it is dragged.
    const wxPoint from = bar->ClientToScreen(wxPoint(3, 26));
    const wxPoint target = from + wxPoint(150, 0);
    Press();
    // Five steps of 30 pixels, each handled before the next, so that the bar sees a continuous
    // drag that ends 150 pixels to the right.
    for (int step = 1; step <= 5; ++step)
    {
        m_simulator.MouseMove(from + wxPoint(step * 30, 0));
        Pump();
    }
    ASSERT_TRUE(WaitFor([&] { return wxGetMousePosition() == target; }));
    Release();
    // The bar need not land at exactly 150; more than 100 shows that it followed the pointer.
    ASSERT_TRUE(WaitFor([&] { return bar->GetPosition().x > start.x + 100; }));
    EXPECT_EQ(start.y, bar->GetPosition().y);
    EXPECT_FALSE(manager.GetPane("bar").IsFloating());
    EXPECT_TRUE(presses.empty()) << "a press on the gripper is no tool's press";
    Settle(GetFrame());
    Shoot(GetFrame());
    // The manager hooks into the frame's event handling and must let go before this local variable
    // dies.
    manager.UnInit();
}

TEST_F(ToolBarTest, VerticalLayoutStacksToolsBetweenGripperAndOverflowButton)
{
    // 200 pixels high: the gripper (7), three 52-pixel slots and the overflow button (16)
    // leave the fourth slot cut off.
    SetFrameClientSize(wxSize(200, 200));
    auto* bar =
        new ToolBar(new wxPanel(GetFrame(), wxID_ANY, wxPoint(0, 0), GetFrame()->GetClientSize()), wxID_ANY,
                    wxPoint(0, 0), wxDefaultSize, ToolBarStyleVertical | ToolBarStyleGripper | ToolBarStyleOverflow);
    static_cast<DefaultToolBarArt*>(bar->GetArtProvider())->SetButtonSize(wxSize(59, 50));
    for (int id : {9001, 9002, 9003, 9004})
        bar->AddTool(id, "", Square(wxColour(40, 90, 160)), "help")->SetPathBuilder(SlotPath);
    bar->Realize();
    Record(bar);

    EXPECT_EQ(wxSize(61, 200), bar->GetClientSize());
    EXPECT_EQ(wxRect(0, 7, 61, 52), bar->GetToolRect(9001));
    EXPECT_EQ(wxRect(0, 59, 61, 52), bar->GetToolRect(9002));
    EXPECT_EQ(wxRect(0, 184, 61, 16), bar->GetOverflowRect());
    EXPECT_TRUE(bar->GetToolFits(9003));
    // The fourth slot would run from 7 + 3 * 52 = 163 to 215, past the overflow button's top at
    // 184.
    EXPECT_FALSE(bar->GetToolFits(9004));
    EXPECT_FALSE(bar->GetToolBarFits());

    Settle(bar);
    Shoot(bar);
    ASSERT_NE(nullptr, bar->FindToolByPosition(30, 80));
    EXPECT_EQ(9002, bar->FindToolByPosition(30, 80)->GetId());
    // Between the third slot's end at 163 and the button at 184 lies a strip where no tool is
    // found.
    EXPECT_EQ(nullptr, bar->FindToolByPosition(30, 170)) << "the cut-off tool";
    EXPECT_EQ(nullptr, bar->FindToolByPosition(30, 3)) << "the gripper";

    // y = 140 is inside the third slot, which runs from 111 to 163.
    Click(bar, wxPoint(30, 140));
    ASSERT_TRUE(WaitFor([this] { return !m_menus.empty(); }));
    EXPECT_EQ((std::vector<int>{9003}), m_presses);
    EXPECT_EQ(9003, m_menus.front().first);

    // Regression: the right-hand strip of a vertical bar, where a horizontal bar has its
    // overflow button, is still the tools'.
    std::vector<int> rightClicks;
    bar->Bind(wxEVT_COMMAND_DRAVNELTOOLBAR_RIGHT_CLICK,
              [&](ToolBarEvent& event) { rightClicks.push_back(event.GetToolId()); });
    // x = 55 is within the last 16 pixels of the 61-pixel width, and y = 80 is in the second slot,
    // hence 9002.
    Click(bar, wxPoint(55, 80), wxMOUSE_BTN_RIGHT);
    // y = 190 is on the overflow button, which runs from 184 to 200, hence -1.
    Click(bar, wxPoint(30, 190), wxMOUSE_BTN_RIGHT);
    ASSERT_TRUE(WaitFor([&] { return rightClicks.size() == 2; }));
    EXPECT_EQ((std::vector<int>{9002, -1}), rightClicks) << "the overflow button is no tool";
}
