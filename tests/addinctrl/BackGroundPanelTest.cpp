/*
 * Checks how panels paint a backdrop and hand it to the windows on top of them. Options are
 * switched on a BackGroundPanel and RecreateBitmap rebuilds the picture, which the tests then read
 * in one of two ways: Answer sends the request event to the panel itself, while RequestBackground
 * and GetBackgroundPiece start from a child window and depend on an ancestor replying. Pixels are
 * compared with a plain rendering, with the parent's picture or with column 0 of the same row,
 * because the vertical gradient gives each row its own colour.
 */
#include "addinctrl/BackGroundPanel.h"

#include "addinctrl/BackGroundEvent.h"
#include "addinctrl/ScrolledPanel.h"
#include "addinctrl/SimpleScrolledPanel.h"
#include "support/GuiTest.h"
#include "support/Pixel.h"

#include <wx/button.h>
#include <wx/rawbmp.h>

using namespace Dravnel::UI::Controls;

namespace
{

/// What the panel answers a child's request with, as an image; empty without an answer.
wxImage Answer(wxWindow* panel)
{
    // The event goes straight to the panel's own handler, so the reply can be read without
    // creating a child window. A panel that doesn't reply leaves m_bitmap unset.
    wxBackGroundEvent event(wxEVT_BACKGROUND_GET, 0);
    panel->GetEventHandler()->ProcessEvent(event);
    // Converting makes a separate image, so a picture taken before the next RecreateBitmap can
    // still be compared with the later one.
    return event.m_bitmap ? event.m_bitmap->ConvertToImage() : wxImage();
}

using Dravnel::Test::Pixel;

/// Whether every row of the picture is one colour: a vertical gradient and nothing else.
bool OnlyGradient(const wxImage& image)
{
    // Column 0 is the reference for its row: colours may change from row to row but not along one.
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 1; x < image.GetWidth(); ++x)
            if (Pixel(image, x, y) != Pixel(image, 0, y))
                return false;
    return true;
}

class BackGroundPanelTest : public Dravnel::Test::GuiTest
{
protected:
    // The frame is the parent and deletes the panel with its other children, so callers hold a
    // plain pointer and call Destroy only to remove a panel early.
    BackGroundPanel* MakePanel(const wxSize& size)
    {
        auto* panel =
            new BackGroundPanel(GetFrame(), wxID_ANY, wxPoint(0, 0), size,
                                wxBORDER_NONE | wxTAB_TRAVERSAL | wxFULL_REPAINT_ON_RESIZE, "backgroundpanel");
        panel->SetSize(size);
        return panel;
    }
};

} // namespace

TEST_F(BackGroundPanelTest, ArrowBandHasOneTileMorePerFullArrowWidth)
{
    // A tile starts at x 0, 209, 418...: the probe sits in the middle of the last one asked for.
    const struct
    {
        // The number of tiles is width / 209 + 1. Width 417 gives 2, at 0 and 209, so x 518 stays
        // bare; width 418 gives 3, and the third covers 418 onwards, with the probe 100 px into
        // it. Width 0 still gets one tile.
        int width;
        int probeX;
        bool arrowThere;
    } cases[] = {{0, 100, true}, {417, 518, false}, {418, 518, true}};
    for (const auto& test : cases)
    {
        BackGroundPanel* panel = MakePanel(wxSize(test.width, 200));
        panel->UseArrow(false);
        panel->RecreateBitmap();
        const wxImage plain = Answer(panel);
        panel->UseArrow(true);
        panel->RecreateBitmap();
        const wxImage withArrow = Answer(panel);
        // The bitmap is 150 px wider than the panel. That keeps the probes inside the image: 100
        // of 150 px for width 0, and 518 of 567 px for width 417.
        ASSERT_EQ(withArrow.GetWidth(), test.width + 150);
        // Both renderings share the same gradient, so a difference at the probe can come only from
        // the arrow band.
        EXPECT_EQ(Pixel(withArrow, test.probeX, 29) != Pixel(plain, test.probeX, 29), test.arrowThere)
            << "width " << test.width;
        panel->Destroy();
    }
}

TEST_F(BackGroundPanelTest, UseBitmapOffDrawsTheGradientOnly)
{
    BackGroundPanel* panel = MakePanel(wxSize(500, 300));
    panel->UseBigCar(true);
    panel->UseFatArrow(true);
    panel->RecreateBitmap();
    // Shows first that the pictures are really drawn; otherwise the check after UseBitmap(false)
    // would pass without proving anything. The car and arrow options stay on, so UseBitmap has to
    // override them.
    EXPECT_FALSE(OnlyGradient(Answer(panel)));
    panel->UseBitmap(false);
    panel->RecreateBitmap();
    const wxImage plain = Answer(panel);
    EXPECT_TRUE(OnlyGradient(plain));
    EXPECT_EQ(Pixel(plain, 0, 0), wxColour(241, 242, 245));
    EXPECT_EQ(Pixel(plain, 0, plain.GetHeight() - 1), wxColour(220, 224, 231));
}

TEST_F(BackGroundPanelTest, HiddenPanelAnswersNoRequest)
{
    BackGroundPanel* panel = MakePanel(wxSize(300, 200));
    auto* child = new wxPanel(panel, wxID_ANY, wxPoint(10, 10), wxSize(50, 50));
    panel->Show(true);
    // The shown panel must answer first, so that the null after hiding is known to come from
    // Show(false) and not from a child that never got a reply.
    EXPECT_NE(RequestBackground(child), nullptr);
    panel->Show(false);
    EXPECT_EQ(RequestBackground(child), nullptr);
    EXPECT_FALSE(Answer(panel).IsOk());
}

TEST_F(BackGroundPanelTest, WindowWithoutAnsweringAncestorGetsNoAnswer)
{
    // A plain wxPanel has no handler for the request, so the search up from the child ends without
    // a bitmap and GetBackgroundPiece reports false.
    auto* plain = new wxPanel(GetFrame(), wxID_ANY, wxPoint(0, 0), wxSize(100, 100));
    auto* child = new wxPanel(plain, wxID_ANY, wxPoint(10, 10), wxSize(20, 20));
    EXPECT_EQ(RequestBackground(child), nullptr);
    wxBitmap piece;
    wxPoint offset;
    EXPECT_FALSE(GetBackgroundPiece(child, piece, offset));
}

TEST_F(BackGroundPanelTest, ChildPieceIsClippedAtTheBitmapEdges)
{
    BackGroundPanel* panel = MakePanel(wxSize(300, 200));
    panel->UseBigCar(true);
    panel->RecreateBitmap();
    const wxImage background = Answer(panel);
    const struct
    {
        // The child's rectangle is in panel coordinates, offset is where the piece lands inside
        // the child, and source is the part of the background it is cut from. A child at x -10, 50
        // wide, loses its first 10 px: offset 10, source 0 to 39. The 300x200 panel has a 450x350
        // bitmap, so a 60x60 child at (420, 300) gets 30x50.
        wxRect child;
        wxPoint offset;
        wxRect source;
    } cases[] = {
        {{-10, 20, 50, 30}, {10, 0}, {0, 20, 40, 30}},
        {{40, -5, 30, 30}, {0, 5}, {40, 0, 30, 25}},
        {{420, 300, 60, 60}, {0, 0}, {420, 300, 30, 50}},
    };
    for (const auto& test : cases)
    {
        auto* child = new wxPanel(panel, wxID_ANY, test.child.GetPosition(), test.child.GetSize());
        child->SetSize(test.child);
        wxBitmap piece;
        wxPoint offset;
        ASSERT_TRUE(GetBackgroundPiece(child, piece, offset));
        EXPECT_EQ(offset, test.offset);
        EXPECT_EQ(piece.GetSize(), test.source.GetSize());
        const wxImage image = piece.ConvertToImage();
        // Two opposite corners are enough to reveal a shifted piece, since its size has been
        // checked already.
        for (const wxPoint& corner : {wxPoint(0, 0), wxPoint(image.GetWidth() - 1, image.GetHeight() - 1)})
            EXPECT_EQ(Pixel(image, corner.x, corner.y),
                      Pixel(background, test.source.x + corner.x, test.source.y + corner.y));
        child->Destroy();
    }
}

TEST_F(BackGroundPanelTest, CharactersGoOnToTheParent)
{
    BackGroundPanel* panel = MakePanel(wxSize(100, 100));
    int received = 0;
    // Key events of this type don't climb to the parent by themselves in wxWidgets as command
    // events do, so the panel has to pass them on. A count of exactly 1 also rules out passing one
    // on twice.
    GetFrame()->Bind(wxEVT_CHAR, [&](wxKeyEvent&) { ++received; });
    wxKeyEvent key(wxEVT_CHAR);
    key.m_keyCode = 'x';
    panel->GetEventHandler()->ProcessEvent(key);
    EXPECT_EQ(received, 1);
}

TEST_F(BackGroundPanelTest, ScrolledPanelVeilsOnlyWhenContentReallyScrolls)
{
    BackGroundPanel* panel = MakePanel(wxSize(400, 300));
    panel->UseBitmap(false);
    panel->RecreateBitmap();
    const wxImage background = Answer(panel);
    // The two values lie on either side of the threshold: content 9 px taller than the 100 px
    // window gets no veil, 10 px taller does.
    for (int extra : {9, 10})
    {
        auto* scrolled = new ScrolledPanel(panel, wxID_ANY, wxPoint(50, 40), wxSize(200, 100), 0);
        scrolled->SetSize(50, 40, 200, 100);
        scrolled->SetVirtualSize(200, 100 + extra);
        scrolled->RecreateBitmap();
        const wxImage piece = Answer(scrolled);
        ASSERT_TRUE(piece.IsOk());
        // Widened by up to 20 px to the right and below, from the parent's bitmap.
        EXPECT_EQ(piece.GetSize(), wxSize(220, 120));
        // The scrolled panel sits at (50, 40) in its parent, so pixel (100, 50) of its piece
        // matches (150, 90) of the parent's background. Without a veil the two are equal.
        const bool veiled = Pixel(piece, 100, 50) != Pixel(background, 150, 90);
        EXPECT_EQ(veiled, extra >= 10) << "content " << extra << " px taller";
        EXPECT_EQ(Pixel(piece, 210, 110), Pixel(background, 260, 150)) << "the widened part has no veil";
        scrolled->Destroy();
    }
}

TEST_F(BackGroundPanelTest, ScrolledPanelsAnswerTheirChildren)
{
    BackGroundPanel* panel = MakePanel(wxSize(400, 300));
    panel->Show(true);
    auto* scrolled = new ScrolledPanel(panel, wxID_ANY, wxPoint(0, 0), wxSize(200, 100), 0);
    auto* simple = new SimpleScrolledPanel(panel, wxID_ANY, wxPoint(200, 0), wxSize(200, 100), 0);
    auto* inScrolled = new wxPanel(scrolled, wxID_ANY, wxPoint(5, 5), wxSize(20, 20));
    auto* inSimple = new wxPanel(simple, wxID_ANY, wxPoint(5, 5), wxSize(20, 20));
    EXPECT_EQ(scrolled->GetName(), "panel");
    scrolled->Show(true);
    simple->Show(true);
    EXPECT_NE(RequestBackground(inScrolled), nullptr);
    const wxImage own = Answer(simple);
    ASSERT_TRUE(own.IsOk());
    // This top colour differs from the (241, 242, 245) of BackGroundPanel's gradient, so the
    // simple panel answers with a picture of its own and not with its parent's.
    EXPECT_EQ(Pixel(own, 0, 0), wxColour(251, 252, 255));
    EXPECT_TRUE(OnlyGradient(own));
    EXPECT_NE(RequestBackground(inSimple), nullptr);
    simple->Show(false);
    // The outer panel is still shown, yet it doesn't answer in place of the hidden one between it
    // and the child.
    EXPECT_EQ(RequestBackground(inSimple), nullptr);
}

TEST_F(BackGroundPanelTest, ScreenCarsStandAboveTheButtonsAtTheBottom)
{
    // The screens' car pictures sat behind their Save and Cancel buttons.
    BackGroundPanel* panel = MakePanel(wxSize(900, 600));
    panel->UseBigCar(true);
    panel->UseArrow(false);
    auto* save = new wxButton(panel, wxID_SAVE, "Save", wxPoint(700, 560), wxSize(90, 30));
    auto* cancel = new wxButton(panel, wxID_CANCEL, "Cancel", wxPoint(800, 560), wxSize(90, 30));
    panel->RecreateBitmap();
    const wxImage image = Answer(panel);
    EXPECT_FALSE(OnlyGradient(image)) << "the cars are drawn";
    // The smallest rectangle around both buttons, which also takes in the 10 px gap between them.
    const wxRect buttons = save->GetRect().Union(cancel->GetRect());
    size_t under = 0;
    // wxRect's bottom and right are inclusive, hence <=. Any pixel unlike column 0 of its row
    // belongs to a picture and counts as being under the buttons.
    for (int y = buttons.GetTop(); y <= buttons.GetBottom(); ++y)
        for (int x = buttons.GetLeft(); x <= buttons.GetRight(); ++x)
            if (Pixel(image, x, y) != Pixel(image, 0, y))
                ++under;
    EXPECT_EQ(0u, under);
}
