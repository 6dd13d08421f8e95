#include "ui/navigate/CaptionStack.h"

#include <gtest/gtest.h>
#include <wx/image.h>

namespace Dravnel::UI
{
namespace
{

wxBitmap BitmapOfWidth(int width) { return wxBitmap(wxImage(width, 4)); }

// More screens than the old fixed three bitmap slots: every pop must return the pair that was
// pushed with it, newest first, and an empty stack must leave the caller's values alone.
TEST(CaptionStackTest, PopsPairsNewestFirstBeyondThreeAndLeavesValuesWhenEmpty)
{
    CaptionStack stack;
    for (int i = 1; i <= 5; ++i)
        stack.Push(wxString::Format("caption %d", i), BitmapOfWidth(i));
    EXPECT_EQ(5u, stack.GetDepth());

    for (int i = 5; i >= 1; --i)
    {
        wxString text;
        wxBitmap bitmap;
        ASSERT_TRUE(stack.Pop(text, bitmap));
        EXPECT_EQ(wxString::Format("caption %d", i), text);
        EXPECT_EQ(i, bitmap.GetWidth());
    }
    EXPECT_TRUE(stack.IsEmpty());

    wxString text = "kept";
    wxBitmap bitmap = BitmapOfWidth(9);
    EXPECT_FALSE(stack.Pop(text, bitmap));
    EXPECT_EQ("kept", text);
    EXPECT_EQ(9, bitmap.GetWidth());
}

} // namespace
} // namespace Dravnel::UI
