/*
 * Checks that a text field with a picture beside it behaves as one control, although it is built
 * from a picture window and an inner text field. Layout tests pin the inner field's best size and
 * compare rectangles, so the numbers do not depend on the theme. Input tests click and type into
 * the inner field, then expect events, focus loss and Tab order to appear as those of the outer
 * control. The painting test reads single pixels from a screenshot.
 */
#include "ui/controls/wxTextCtrlWithBitmap.h"

#include "support/GuiTest.h"
#include "ui/controls/wxTextBitmapCtrl.h"

#include <wx/dcmemory.h>
#include <wx/panel.h>
#include <wx/statbmp.h>

using Dravnel::UI::Controls::wxTextCtrlWithBitmap;

namespace
{

class TextCtrlWithBitmapTest : public Dravnel::Test::GuiTest
{
protected:
    // Clear fills the whole bitmap with the background brush, so any pixel of the picture can be
    // compared with one known colour.
    static wxBitmap Square(int width, int height, const wxColour& colour)
    {
        wxBitmap bitmap(width, height, 24);
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(colour));
        dc.Clear();
        return bitmap;
    }

    // The frame is the parent and deletes the control. The event test relies on the id 77 and the
    // text "start" given here.
    wxTextCtrlWithBitmap* Make(const wxBitmap& bitmap, const wxPoint& pos = wxPoint(10, 10), long style = wxBORDER_NONE,
                               const wxSize& size = wxDefaultSize)
    {
        return new wxTextCtrlWithBitmap(GetFrame(), 77, "start", bitmap, pos, size, style);
    }

    /// Makes the inner field report the best size of the layout's worked example.
    static void PinTextBestSize(wxTextCtrlWithBitmap* field, const wxSize& size)
    {
        // The cached value is what GetBestSize returns until something invalidates it. A font
        // change does that, so a test that sets a font has to pin the size afterwards.
        field->GetTextCtrl()->CacheBestSize(size);
    }
};

} // namespace

TEST_F(TextCtrlWithBitmapTest, BestSizeFromTheFontPictureAndText)
{
    wxTextCtrlWithBitmap* field = Make(Square(16, 16, *wxRED));
    field->SetFont(wxFont(13, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL));
    EXPECT_EQ(field->GetTextCtrl()->GetFont().GetPointSize(), 13) << "the font reaches the inner field";
    ASSERT_EQ(field->GetStaticBitmap()->GetBestSize(), wxSize(16, 16));
    PinTextBestSize(field, wxSize(100, 22));
    // The outer control may have cached a best size from before the pin, so it is dropped to force
    // a new calculation.
    field->InvalidateBestSize();
    // The width is 15 more than picture and text together (16 + 100 + 15), the height 13 more than
    // the text's 22.
    EXPECT_EQ(field->GetBestSize(), wxSize(131, 35));
}

TEST_F(TextCtrlWithBitmapTest, LayoutPlacesPictureAndText)
{
    // In the first case the text starts at 4 + 16 + 3 = 23 and ends at 195, five pixels short of
    // the control's 200. At width 20 the inner width is 20 - 8 = 12, so the picture gets 6 and the
    // text starts at 4 + 6 = 10 with 5 left. At width 8 nothing remains for either, and both
    // widths stop at 0.
    const struct
    {
        wxSize picture;
        wxSize control;
        wxRect pictureRect;
        wxRect textRect;
    } cases[] = {
        // The worked example: margin 4, gap 3.
        {{16, 16}, {200, 35}, {4, 6, 16, 16}, {23, 0, 172, 31}},
        // Narrower than the picture: half the inner width, no gap, the text not below 0.
        {{16, 16}, {20, 35}, {4, 6, 6, 16}, {10, 0, 5, 31}},
        {{16, 16}, {8, 35}, {4, 6, 0, 16}, {4, 0, 0, 31}},
        // Taller than the inner height: the top still below the control's top.
        {{16, 40}, {200, 35}, {4, 3, 16, 40}, {23, 0, 172, 31}},
    };
    for (const auto& test : cases)
    {
        wxTextCtrlWithBitmap* field = Make(Square(test.picture.x, test.picture.y, *wxBLUE));
        PinTextBestSize(field, wxSize(100, 22));
        field->SetSize(test.control);
        // Called directly, so the rectangles can be read at once, whether or not a size event has
        // been handled.
        field->LayoutControls(0, 0, test.control.x, test.control.y);
        EXPECT_EQ(field->GetStaticBitmap()->GetRect(), test.pictureRect) << test.control.x << "x" << test.picture.y;
        EXPECT_EQ(field->GetTextCtrl()->GetRect(), test.textRect) << test.control.x << "x" << test.picture.y;
        field->Destroy();
    }

    // Without a picture the picture window keeps its own best size.
    wxTextCtrlWithBitmap* bare = Make(wxNullBitmap);
    PinTextBestSize(bare, wxSize(100, 22));
    // The size of an empty picture window is the toolkit's matter, so it is measured, and the
    // text's position is expected relative to it.
    const wxSize empty = bare->GetStaticBitmap()->GetBestSize();
    bare->LayoutControls(0, 0, 200, 35);
    EXPECT_EQ(bare->GetStaticBitmap()->GetSize(), empty);
    EXPECT_EQ(bare->GetTextCtrl()->GetPosition().x, 4 + empty.x + 3);
}

TEST_F(TextCtrlWithBitmapTest, EventsOfTheInnerFieldArriveAsTheOuterControls)
{
    wxTextCtrlWithBitmap* field = Make(Square(16, 16, *wxRED), wxPoint(10, 10), wxBORDER_NONE, wxSize(200, 35));
    auto* other = new wxTextCtrl(GetFrame(), wxID_ANY, "", wxPoint(10, 80), wxSize(200, -1));
    std::vector<std::pair<int, wxObject*>> texts;
    int leaves = 0;
    // Text events travel up to the parent, so the frame sees those of both fields; the plain
    // neighbour's are left out.
    GetFrame()->Bind(wxEVT_TEXT,
                     [&](wxCommandEvent& event)
                     {
                         if (event.GetEventObject() != other)
                             texts.emplace_back(event.GetId(), event.GetEventObject());
                     });
    // Focus events do not travel up to parents, so this handler has to sit on the outer control
    // itself. The comparison adds 1 only when the event names that control as its source.
    field->Bind(wxEVT_KILL_FOCUS,
                [&](wxFocusEvent& event)
                {
                    leaves += event.GetEventObject() == field;
                    event.Skip();
                });
    Settle(GetFrame());
    Click(field->GetTextCtrl(), wxPoint(30, 10));
    ASSERT_TRUE(WaitFor([&] { return wxWindow::FindFocus() == field->GetTextCtrl(); }));
    // The click put the caret somewhere inside "start"; without this step the letters could land
    // in the middle of the word.
    field->SetInsertionPointEnd();
    Type("ab");
    ASSERT_TRUE(WaitFor([&] { return field->GetValue() == "startab"; })) << field->GetValue();
    // Each typed letter gives one event, not a second one from the inner field.
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].first, 77);
    EXPECT_EQ(texts[0].second, field);

    Click(other, wxPoint(10, 10));
    EXPECT_TRUE(WaitFor([&] { return leaves == 1; })) << "leaving the field is the outer control's focus loss";

    // The text interface reads and writes the inner field; ChangeValue raises no event.
    field->SetValue("set");
    EXPECT_EQ(field->GetTextCtrl()->GetValue(), "set");
    EXPECT_EQ(texts.size(), 3u);
    field->ChangeValue("changed");
    EXPECT_EQ(field->GetValue(), "changed");
    EXPECT_EQ(texts.size(), 3u);
    field->SetSelection(0, 2);
    EXPECT_EQ(field->GetStringSelection(), "ch");
    EXPECT_EQ(field->GetLastPosition(), 7);
    // Text past the maximum length is refused with the length event, as the outer control's.
    int refusals = 0;
    GetFrame()->Bind(wxEVT_TEXT_MAXLEN, [&](wxCommandEvent& event) { refusals += event.GetEventObject() == field; });
    field->SetMaxLength(4);
    // With everything selected, the new text replaces the old, so the limit of 4 is tested against
    // the 11 characters of "longer text" alone. The refusal is reported once, not per character.
    field->SelectAll();
    field->WriteText("longer text");
    EXPECT_EQ(refusals, 1);
}

TEST_F(TextCtrlWithBitmapTest, TabLeavesTheFieldInBothDirections)
{
    // A wxPanel moves the focus between its children on Tab, in the order of their creation, so
    // the three fields must be made in this order.
    auto* panel = new wxPanel(GetFrame(), wxID_ANY, wxPoint(0, 0), wxSize(400, 200));
    auto* before = new wxTextCtrl(panel, wxID_ANY, "", wxPoint(10, 10), wxSize(200, -1));
    auto* field = new wxTextCtrlWithBitmap(panel, 77, "", Square(16, 16, *wxRED), wxPoint(10, 60), wxSize(200, 35),
                                           wxBORDER_NONE);
    auto* after = new wxTextCtrl(panel, wxID_ANY, "", wxPoint(10, 120), wxSize(200, -1));
    Settle(GetFrame());
    Click(field->GetTextCtrl(), wxPoint(30, 10));
    ASSERT_TRUE(WaitFor([&] { return wxWindow::FindFocus() == field->GetTextCtrl(); }));

    m_simulator.Char(WXK_TAB);
    EXPECT_TRUE(WaitFor([&] { return wxWindow::FindFocus() == after; })) << "Tab stayed in the field";
    // Coming back, the focus must reach the inner field, since that is the window that takes the
    // typing.
    m_simulator.Char(WXK_TAB, wxMOD_SHIFT);
    EXPECT_TRUE(WaitFor([&] { return wxWindow::FindFocus() == field->GetTextCtrl(); })) << "Shift+Tab enters it";
    m_simulator.Char(WXK_TAB, wxMOD_SHIFT);
    EXPECT_TRUE(WaitFor([&] { return wxWindow::FindFocus() == before; })) << "Shift+Tab stayed in the field";
}

TEST_F(TextCtrlWithBitmapTest, FrameIsPaintedOnlyForExactlyNoBorder)
{
    // A dark background differs from the grey, white and red looked for below, so a match cannot
    // come from the frame behind the controls.
    GetFrame()->SetBackgroundColour(wxColour(40, 40, 40));
    wxTextCtrlWithBitmap* framed = Make(Square(16, 16, *wxRED), wxPoint(10, 10), wxBORDER_NONE, wxSize(200, 35));
    wxTextCtrlWithBitmap* plain =
        Make(Square(16, 16, *wxRED), wxPoint(10, 60), wxBORDER_NONE | wxTE_PROCESS_ENTER, wxSize(200, 35));
    Settle(GetFrame());
    const Dravnel::Test::Screenshot shot = Shoot(GetFrame());
    shot.Save();
    const wxColour grey(134, 134, 134);
    const wxPoint framedAt = framed->GetPosition();
    const wxPoint plainAt = plain->GetPosition();
    // The control is 35 high, so (0, 17) is its left edge at mid-height and (100, 34) its bottom
    // row. Two pixels in, the surface is already white. The second control differs only by the
    // extra wxTE_PROCESS_ENTER flag, and that alone must suppress the grey frame.
    EXPECT_EQ(shot.ColourAt(framedAt + wxPoint(0, 17)), grey);
    EXPECT_EQ(shot.ColourAt(framedAt + wxPoint(100, 34)), grey);
    EXPECT_EQ(shot.ColourAt(framedAt + wxPoint(2, 17)), *wxWHITE);
    EXPECT_EQ(shot.ColourAt(framedAt + wxPoint(10, 14)), *wxRED) << "the picture lies on top";
    EXPECT_NE(shot.ColourAt(plainAt + wxPoint(0, 17)), grey);
    EXPECT_NE(shot.ColourAt(plainAt + wxPoint(100, 34)), grey);
}
