#include "addinctrl/BackGroundEvent.h"
#include "addinctrl/BackGroundPanel.h"
#include "support/GuiTest.h"
#include "support/Pixel.h"
#include "ui/aui/AuiMainDocArt.h"
#include "ui/aui/AuiMainManager.h"
#include "ui/screens/ScreenContainer.h"
#include "ui/screens/wxScreen.h"
#include "ui/screens/wxScreenEvent.h"

#include <memory>
#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/textctrl.h>

using namespace Dravnel::UI;

namespace
{

/// A form-like screen whose caption buttons are given, with OK and Cancel buttons; it
/// records the caption-button events that reach it.
class TestScreen : public wxScreen
{
public:
    TestScreen(wxWindow* parent, int id, ExtendedButtonStateHash states, bool withHeader = false,
               bool withButtons = true)
        : m_states(std::move(states)), m_withButtons(withButtons)
    {
        Create(parent, id);
        if (withHeader)
        {
            m_header = new wxPanel(parent, wxID_ANY, wxDefaultPosition, wxSize(-1, 40));
            m_header->Hide();
            // Off the parent's child list, the header is no longer destroyed along with the
            // parent, so the destructor of this class has to do it.
            parent->RemoveChild(m_header);
        }
        Bind(wxEVT_AUI_PANE_BUTTON, [this](wxAuiManagerEvent& event) { m_clicked.push_back(event.GetButton()); });
        // The two results differ in their data too: OK passes the address of m_result, Cancel
        // passes null. The tests tell by that pointer whether the data arrived unchanged.
        Bind(
            wxEVT_BUTTON, [this](wxCommandEvent&) { SendMessage(wxID_OK, &m_result); }, wxID_OK);
        Bind(
            wxEVT_BUTTON, [this](wxCommandEvent&) { SendMessage(wxID_CANCEL, nullptr); }, wxID_CANCEL);
    }
    ~TestScreen() override
    {
        if (m_header)
            m_header->Destroy();
    }

    void CreateControls() override
    {
        if (!m_withButtons)
            return;
        m_ok = new wxButton(GetMainPanel(), wxID_OK, "OK", wxPoint(20, 20));
        m_cancel = new wxButton(GetMainPanel(), wxID_CANCEL, "Cancel", wxPoint(120, 20));
    }
    void FillButtonsState(ExtendedButtonStateHash& states) override
    {
        // An empty hash selects the base class's own set of buttons, which the tests see as a
        // single Close button with id 212.
        if (m_states.empty())
            wxScreen::FillButtonsState(states);
        else
            states = m_states;
    }
    wxWindow* GetHeader() override { return m_header; }
    // The container asks for this when it places the screen, so a test changes m_headerVisible
    // before placing it again.
    bool IsHeaderVisible() override { return m_headerVisible; }

    ExtendedButtonStateHash m_states;
    bool m_withButtons;
    std::vector<int> m_clicked;
    wxButton* m_ok = nullptr;
    wxButton* m_cancel = nullptr;
    wxPanel* m_header = nullptr;
    bool m_headerVisible = false;
    int m_result = 42;
};

/// What a screen's caller sees of the close events.
struct CloseRecord
{
    // Tells a close from a modifying event, as both go through the same recorder.
    int type;
    int result;
    int id;
    void* data;
};

/// The part of the main frame that the screens meet: the docking manager with the central
/// pane holding the screen container, button states passed to the manager, and clicks on
/// enabled caption buttons handed to the shown screen.
class ScreenFrameworkTest : public Dravnel::Test::GuiTest
{
protected:
    ScreenFrameworkTest()
    {
        SetFrameClientSize(wxSize(700, 420));
        m_host = new wxPanel(GetFrame(), wxID_ANY, wxPoint(0, 0), GetFrame()->GetClientSize());
        m_manager = std::make_unique<AuiMainManager>(m_host);
        m_container = new ScreenContainer(m_host, wxID_ANY);
        m_manager->AddMainPane(m_container,
                               wxAuiPaneInfo().Name("CentralPane").CenterPane().CaptionVisible().Caption("Requests"));
        m_caller = new wxTextCtrl(m_host, wxID_ANY, "caller");
        m_manager->AddPane(m_caller,
                           wxAuiPaneInfo().Name("LeftRightPane").Left().CaptionVisible(false).BestSize(150, -1));
        m_manager->Update();
        m_host->Bind(wxEVT_AUI_EXTENTED_BUTTONS_UPDATE_EVENT,
                     [this](wxCommandEvent& event)
                     {
                         ++m_updates;
                         // The states arrive as a pointer in the client data and are used while
                         // the event is being handled. The integer is inverted on the way: 0
                         // passes true as the second argument.
                         m_manager->UpdateExtendedButtonsState(
                             static_cast<ExtendedButtonStateHash*>(event.GetClientData()), !event.GetInt());
                     });
        m_manager->Bind(wxEVT_AUI_PANE_BUTTON,
                        [this](wxAuiManagerEvent& event)
                        {
                            // Counts every pane-button event, including those not handed on, so a
                            // test can show that a click produced no event at all.
                            ++m_paneButtons;
                            if (event.GetPane()->HasFlag(wxAuiPaneInfo::buttonCustom1) &&
                                m_container->GetCurrentScreen())
                                m_container->GetCurrentScreen()->OnAuiEvent(event);
                        });
        auto record = [this](wxScreenEvent& event) {
            m_closes.push_back({event.GetEventType(), event.GetResult(), event.GetId(), event.GetClientData()});
        };
        m_caller->Bind(wxEVT_SCREEN_CLOSE, record);
        m_caller->Bind(wxEVT_SCREEN_MODIFYING, record);
    }
    // A wxAuiManager has to be detached from its window before that window is destroyed. This body
    // runs before the members and the base class are torn down.
    ~ScreenFrameworkTest() override { m_manager->UnInit(); }

    /// A screen made as the navigator pages make them: a hidden child of the container,
    /// taken off its child list until placed.
    TestScreen* MakeScreen(int id, ExtendedButtonStateHash states, bool withHeader = false, bool withButtons = true)
    {
        auto* screen = new TestScreen(m_container, id, std::move(states), withHeader, withButtons);
        screen->Hide();
        m_container->RemoveChild(screen);
        // The caller receives the close events and gets the focus back after a cancel. A test that
        // wants none clears it before placing the screen.
        screen->SetCaller(m_caller);
        screen->FillScreen();
        return screen;
    }

    // Gives an empty rectangle for a button that is not in the caption; CentreOf then yields the
    // point (0, 0).
    wxRect SlotOf(int id) const
    {
        for (const auto& [button, rect] : m_manager->GetExtendedButtonRects())
            if (button == id)
                return rect;
        return wxRect();
    }
    wxPoint CentreOf(int id) const
    {
        const wxRect rect = SlotOf(id);
        return wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2);
    }

    wxPanel* m_host;
    std::unique_ptr<AuiMainManager> m_manager;
    ScreenContainer* m_container;
    wxTextCtrl* m_caller;
    int m_updates = 0;
    int m_paneButtons = 0;
    std::vector<CloseRecord> m_closes;
};

// Maps button ids to their states. In these tests 0 is a plain button, 8 a disabled one, 32 the
// pressed look and 64 the red tick; 206 and 209 are the separators.
const ExtendedButtonStateHash listStates = {{204, 0}, {205, 8},  {206, 8},  {207, 0}, {208, 0},
                                            {209, 8}, {210, 64}, {211, 32}, {212, 0}};

// Adds up the differences of the three colour channels and counts a pixel when the sum is below
// the tolerance. With 40, a pixel that is off by 10 in each channel (30) counts; with 4, white off
// by 1 in each channel (3) counts, but a sum of 4 does not.
size_t CountNear(const Dravnel::Test::Screenshot& shot, const wxRect& rect, const wxColour& colour, int tolerance = 40)
{
    size_t count = 0;
    for (int y = rect.y; y < rect.GetBottom(); ++y)
        for (int x = rect.x; x < rect.GetRight(); ++x)
        {
            const wxColour c = shot.ColourAt(x, y);
            count += std::abs(c.Red() - colour.Red()) + std::abs(c.Green() - colour.Green()) +
                         std::abs(c.Blue() - colour.Blue()) <
                     tolerance;
        }
    return count;
}

} // namespace

TEST_F(ScreenFrameworkTest, CaptionShowsTheReportedButtonsInIdOrder)
{
    TestScreen* screen = MakeScreen(32301, listStates);
    m_container->PlaceScreen(screen);
    EXPECT_EQ(1, m_updates);
    Settle(m_host);
    const Dravnel::Test::Screenshot shot = Shoot(m_host);

    const auto rects = m_manager->GetExtendedButtonRects();
    ASSERT_EQ(9u, rects.size());
    const wxRect caption = m_container->GetRect();
    // Each slot must start where the previous one ended. Seven buttons of 30 pixels and two
    // separators of 4 take up 218 pixels in all.
    int x = rects.front().second.x;
    for (size_t i = 0; i < rects.size(); ++i)
    {
        EXPECT_EQ(204 + static_cast<int>(i), rects[i].first);
        EXPECT_EQ(x, rects[i].second.x);
        EXPECT_EQ(IsExtendedSeparator(rects[i].first) ? 4 : 30, rects[i].second.width);
        EXPECT_EQ(33, rects[i].second.height);
        x += rects[i].second.width;
    }
    // A 3-pixel gap after the last button closes the caption.
    EXPECT_EQ(caption.GetRight() + 1 - 3, x);

    // Dotted separators; Filter with its red tick; Search on its white pressed square.
    for (const int separator : {206, 209})
    {
        // The upper limit tells dots from a solid line, which would give more than 24 matching
        // pixels over the height of the slot.
        const size_t dots = CountNear(shot, SlotOf(separator), wxColour(29, 58, 95));
        EXPECT_GE(dots, 10u) << separator;
        EXPECT_LE(dots, 24u) << separator;
    }
    EXPECT_GE(CountNear(shot, SlotOf(210), wxColour(226, 55, 43)), 10u);
    EXPECT_EQ(0u, CountNear(shot, SlotOf(211), wxColour(226, 55, 43)));
    // The near-white glyphs are not the white of the pressed look.
    EXPECT_GE(CountNear(shot, SlotOf(211), *wxWHITE, 4), 200u);
    EXPECT_LT(CountNear(shot, SlotOf(210), *wxWHITE, 4), 10u);
}

TEST_F(ScreenFrameworkTest, OnlyClicksOnEnabledButtonsReachTheScreen)
{
    TestScreen* screen = MakeScreen(32301, listStates);
    m_container->PlaceScreen(screen);
    Settle(m_host);

    Click(m_host, CentreOf(204));
    // The click passes through the event queue and the manager before it reaches the screen, so
    // the result is waited for.
    ASSERT_TRUE(WaitFor([&] { return screen->m_clicked.size() == 1; }));
    EXPECT_EQ(204, screen->m_clicked[0]);

    // Restore is disabled (8), the separator is never clickable.
    Click(m_host, CentreOf(205));
    Click(m_host, CentreOf(206));
    // Moving on to another button and pumping gives a late event from the two clicks the chance to
    // arrive before the counts are checked.
    MoveTo(m_host, CentreOf(207));
    Pump();
    EXPECT_EQ(1u, screen->m_clicked.size());
    EXPECT_EQ(1, m_paneButtons) << "no pane-button event for a disabled button or a separator";

    Click(m_host, CentreOf(212));
    // The close event is counted instead of m_clicked, because this button ends the screen and is
    // not recorded like an ordinary caption button.
    ASSERT_TRUE(WaitFor([&] { return m_closes.size() == 1; }));
    EXPECT_EQ(wxID_CANCEL, m_closes[0].result);
    EXPECT_EQ(32301, m_closes[0].id);
    EXPECT_EQ(1u, screen->m_clicked.size()) << "Close arrives as the Cancel command";
}

TEST_F(ScreenFrameworkTest, HoverShowsTheBoxAndTheToolTip)
{
    TestScreen* screen = MakeScreen(32301, listStates);
    m_container->PlaceScreen(screen);
    Settle(m_host);
    MoveTo(m_host, CentreOf(208));
    Settle(m_host);
    // The caption is painted on the host window, so the tool tip belongs to the host and has to
    // change with the button under the mouse.
    ASSERT_NE(nullptr, m_host->GetToolTip());
    EXPECT_EQ("Print", m_host->GetToolTipText());
    const Dravnel::Test::Screenshot shot = Shoot(m_host);
    EXPECT_GE(CountNear(shot, SlotOf(208), wxColour(47, 62, 81)), 20u) << "the box's outline";

    // A disabled button shows neither; leaving the buttons removes the tool tip.
    MoveTo(m_host, CentreOf(205));
    Settle(m_host);
    EXPECT_EQ(nullptr, m_host->GetToolTip());
    EXPECT_LT(CountNear(Shoot(m_host), SlotOf(205), wxColour(47, 62, 81)), 5u);
}

// The empty hash makes the screen use the base class's states. The lone button must keep the same
// 3-pixel gap to the right end as the last button of a full caption.
TEST_F(ScreenFrameworkTest, ScreenReportingOnlyCloseGetsOneButtonAtTheRightEnd)
{
    TestScreen* screen = MakeScreen(32303, {});
    m_container->PlaceScreen(screen);
    Settle(m_host);
    Shoot(m_host);
    const auto rects = m_manager->GetExtendedButtonRects();
    ASSERT_EQ(1u, rects.size());
    EXPECT_EQ(212, rects[0].first);
    EXPECT_EQ(m_container->GetRect().GetRight() + 1 - 3, rects[0].second.GetRight() + 1);
}

TEST_F(ScreenFrameworkTest, EscCancelAndCloseEndTheScreenWithCancel)
{
    enum Way
    {
        Esc,
        CancelButton,
        CloseButton
    };
    // Each way of closing gets a fresh screen, and all three must give the same single event:
    // result Cancel, the screen's id and no data.
    for (const Way way : {Esc, CancelButton, CloseButton})
    {
        m_closes.clear();
        // Without buttons on it the main panel itself takes the focus, and its keys.
        TestScreen* screen = MakeScreen(32304, listStates, false, way != Esc);
        m_container->PlaceScreen(screen);
        Settle(m_host);
        switch (way)
        {
        case Esc:
            // The first click gives the frame the keyboard; the screen hands the focus on to
            // its main panel, which passes its keys up to the screen.
            Click(screen->GetMainPanel(), wxPoint(300, 150));
            screen->SetFocus();
            ASSERT_TRUE(WaitFor([&] { return wxWindow::FindFocus() == screen->GetMainPanel(); }));
            m_simulator.Char(WXK_ESCAPE);
            break;
        case CancelButton:
            Click(screen->m_cancel, wxPoint(10, 10));
            break;
        case CloseButton:
            Click(m_host, CentreOf(212));
            break;
        }
        ASSERT_TRUE(WaitFor([&] { return !m_closes.empty(); })) << "way " << way;
        EXPECT_EQ(1u, m_closes.size());
        EXPECT_EQ(wxEVT_SCREEN_CLOSE, m_closes[0].type);
        EXPECT_EQ(wxID_CANCEL, m_closes[0].result);
        EXPECT_EQ(32304, m_closes[0].id);
        EXPECT_EQ(nullptr, m_closes[0].data);
        EXPECT_FALSE(screen->IsActivate());
        // A cancel hands the focus back to the caller, which may happen only after further events,
        // hence the wait.
        EXPECT_TRUE(WaitFor([&] { return wxWindow::FindFocus() == m_caller; })) << "way " << way;
        // The caller places another screen, then destroys the closed one.
        m_container->PlaceScreen(MakeScreen(32399, {}));
        screen->Destroy();
        Pump();
    }
}

TEST_F(ScreenFrameworkTest, CloseEventIsQueuedAndOkWithDataLeavesTheFocus)
{
    TestScreen* screen = MakeScreen(32307, listStates);
    m_container->PlaceScreen(screen);
    Settle(m_host);
    // Gives the focus a known place inside the screen. OK must leave it there, unlike a cancel,
    // which returns it to the caller.
    screen->m_ok->SetFocus();
    ASSERT_TRUE(WaitFor([&] { return wxWindow::FindFocus() == screen->m_ok; }));
    screen->SendMessage(wxID_OK, &screen->m_result);
    EXPECT_TRUE(m_closes.empty()) << "queued, not processed at once";
    Pump();
    ASSERT_EQ(1u, m_closes.size());
    EXPECT_EQ(wxID_OK, m_closes[0].result);
    EXPECT_EQ(&screen->m_result, m_closes[0].data);
    EXPECT_EQ(screen->m_ok, wxWindow::FindFocus());

    // A modifying message goes to the same caller but carries the result -1, so it cannot be taken
    // for OK or Cancel. It still arrives after the screen has sent its OK.
    screen->SendModifyingMessage();
    Pump();
    ASSERT_EQ(2u, m_closes.size());
    EXPECT_EQ(wxEVT_SCREEN_MODIFYING, m_closes[1].type);
    EXPECT_EQ(-1, m_closes[1].result);
    EXPECT_EQ(32307, m_closes[1].id);
}

// With nobody to tell, neither OK nor Cancel may end the screen, as no caller would then replace
// it. It stays active and no event is queued.
TEST_F(ScreenFrameworkTest, ScreenWithoutCallerStaysActive)
{
    TestScreen* screen = MakeScreen(32305, {});
    screen->SetCaller(nullptr);
    m_container->PlaceScreen(screen);
    screen->SendMessage(wxID_OK, nullptr);
    screen->SendMessage(wxID_CANCEL, nullptr);
    Pump();
    EXPECT_TRUE(screen->IsActivate());
    EXPECT_TRUE(m_closes.empty());
}

// The update counter shows whether a placing did any work: 1 after the first screen, still 1 after
// the same screen again, 2 after the other one.
TEST_F(ScreenFrameworkTest, PlacingTheShownScreenAgainChangesNothing)
{
    TestScreen* first = MakeScreen(1, listStates, true);
    TestScreen* second = MakeScreen(2, {});
    m_container->PlaceScreen(first);
    EXPECT_EQ(1, m_updates);
    m_container->PlaceScreen(first);
    EXPECT_EQ(1, m_updates);
    // The hidden header is in the layout above the screen, hidden.
    EXPECT_EQ(first->m_header->GetParent(), m_container);
    EXPECT_NE(nullptr, m_container->GetSizer()->GetItem(first->m_header));
    EXPECT_FALSE(first->m_header->IsShown());

    m_container->PlaceScreen(second);
    EXPECT_EQ(2, m_updates);
    EXPECT_FALSE(first->IsShown());
    EXPECT_EQ(nullptr, m_container->GetSizer()->GetItem(first->m_header));
    // Only the second screen is left in the layout, so both the first screen and its header were
    // taken out.
    EXPECT_EQ(1u, m_container->GetSizer()->GetChildren().size());
    EXPECT_EQ(1u, m_manager->GetExtendedButtonRects().size());

    // The header's visibility is read again on placing, so the same screen now comes back with its
    // header shown and its nine buttons.
    first->m_headerVisible = true;
    m_container->PlaceScreen(first);
    EXPECT_TRUE(first->m_header->IsShown());
    EXPECT_EQ(9u, m_manager->GetExtendedButtonRects().size());
    // The container shows the first screen again, so the test itself destroys the one that was
    // replaced.
    second->Destroy();
}

TEST_F(ScreenFrameworkTest, ContainerForgetsItsScreenWhenItIsDestroyed)
{
    TestScreen* screen = MakeScreen(1, {});
    m_container->PlaceScreen(screen);
    EXPECT_EQ(screen, m_container->GetCurrentScreen());
    screen->Destroy();
    // Destroying and pumping come before the check so that the deletion is complete. A pointer
    // left behind in the container would be used when the next screen is placed.
    Pump();
    EXPECT_EQ(nullptr, m_container->GetCurrentScreen());
    TestScreen* next = MakeScreen(2, {});
    m_container->PlaceScreen(next);
    EXPECT_EQ(next, m_container->GetCurrentScreen());
}

TEST_F(ScreenFrameworkTest, ViewUpdateChangesLooksNotSlots)
{
    TestScreen* screen = MakeScreen(32301, listStates);
    m_container->PlaceScreen(screen);
    // A view hides Delete with integer 0: its slot stays, empty, until the next screen.
    ExtendedButtonStateHash update{{204, 16}};
    wxCommandEvent event(wxEVT_AUI_EXTENTED_BUTTONS_UPDATE_EVENT);
    event.SetInt(0);
    event.SetClientData(&update);
    m_host->GetEventHandler()->ProcessEvent(event);
    EXPECT_EQ(9u, m_manager->GetExtendedButtonRects().size());
    EXPECT_EQ(16, m_manager->GetMainArt()->GetExtendedButtonsState().at(204));
    // The slot is still there to be clicked, but with state 16 the button must not send anything
    // to the screen.
    Click(m_host, CentreOf(204));
    Pump();
    EXPECT_TRUE(screen->m_clicked.empty());
}

namespace
{

/// A parent that answers background requests with a picture whose pixel (x, y) has the
/// colour (x, y, 100).
class PictureParent : public wxPanel
{
public:
    explicit PictureParent(wxWindow* parent) : wxPanel(parent, wxID_ANY, wxPoint(0, 0), wxSize(200, 150))
    {
        wxImage image(200, 150);
        // Every pixel names its own position, so a colour read later tells which point of the
        // picture was painted there. The largest values, 199 and 149, fit into a colour channel.
        for (int y = 0; y < 150; ++y)
            for (int x = 0; x < 200; ++x)
                image.SetRGB(x, y, x, y, 100);
        m_picture = wxBitmap(image);
        // Hands out the address of its own bitmap, which stays with this panel and must live as
        // long as the answer is used.
        Bind(wxEVT_BACKGROUND_GET, [this](wxBackGroundEvent& event) { event.SetBitmap(&m_picture); });
    }
    wxBitmap m_picture;
};

using Dravnel::Test::Pixel;

} // namespace

TEST_F(ScreenFrameworkTest, PanelLeftOfAndAboveItsParentPaintsTheShiftedBackground)
{
    auto* parent = new PictureParent(GetFrame());
    auto* panel = new wxPanel(parent, wxID_ANY, wxPoint(-10, -5), wxSize(50, 40));
    wxBitmap target(50, 40, 24);
    {
        // The inner scope ends the memory DC before the bitmap is converted, since a bitmap should
        // not be read while a DC still has it selected.
        wxMemoryDC dc(target);
        // Filling with black first makes pixels that the handler leaves alone recognisable; the
        // picture itself has 100 in the blue channel everywhere.
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
        wxEraseEvent erase(panel->GetId(), &dc);
        erase.SetEventObject(panel);
        IScreen::OnEraseBackgroundImplemented(erase);
    }
    const wxImage image = target.ConvertToImage();
    EXPECT_EQ(*wxBLACK, Pixel(image, 9, 4)) << "outside the parent's picture";
    // The panel starts at (-10, -5), so its pixel (10, 5) lies on the parent's (0, 0), and its
    // last pixel (49, 39) on (39, 34).
    EXPECT_EQ(wxColour(0, 0, 100), Pixel(image, 10, 5));
    EXPECT_EQ(wxColour(39, 34, 100), Pixel(image, 49, 39));

    // A child of a panel at (30, 20) is answered with the parent's picture shifted by it.
    auto* inner = new wxPanel(parent, wxID_ANY, wxPoint(30, 20), wxSize(60, 50));
    auto* child = new wxPanel(inner, wxID_ANY, wxPoint(5, 5), wxSize(10, 10));
    inner->Bind(wxEVT_BACKGROUND_GET, &IScreen::OnGetBack);
    // The child asks, and its parent panel answers with a bitmap of the panel's own size, 60 by
    // 50, not the child's 10 by 10. Pixel (10, 5) in it comes from the picture at (40, 25).
    wxBitmap* answer = Dravnel::UI::Controls::RequestBackground(child);
    ASSERT_NE(nullptr, answer);
    EXPECT_EQ(wxSize(60, 50), answer->GetSize());
    const wxImage shifted = answer->ConvertToImage();
    EXPECT_EQ(wxColour(30, 20, 100), Pixel(shifted, 0, 0));
    EXPECT_EQ(wxColour(40, 25, 100), Pixel(shifted, 10, 5));
    // The answer is a shared bitmap that the caller does not delete. It is freed only after its
    // pixels have been copied into the image.
    IScreen::FreeSharedBackground();
}
