/*
 * Registers the art provider with wxWidgets' global stack and looks pictures up through the static
 * wxArtProvider calls, so the provider is tested by the route any caller takes. Each test gets a
 * fresh provider, pushed before its body and removed after it.
 */
#include "ui/DravnelArtProvider.h"

#include <gtest/gtest.h>

using Dravnel::DravnelArtProvider;

namespace
{

/// The provider on the toolkit's stack for one test.
class DravnelArtProviderTest : public testing::Test
{
protected:
    DravnelArtProviderTest() { wxArtProvider::Push(m_provider); }
    // Delete takes the provider off the stack and frees it, so no later test finds it there.
    ~DravnelArtProviderTest() override { wxArtProvider::Delete(m_provider); }

    // Initialised before the constructor body runs, so Push gets a finished object.
    DravnelArtProvider* m_provider = new DravnelArtProvider();
};

} // namespace

TEST_F(DravnelArtProviderTest, AnswersItsFourIconsForTheOtherClientOnly)
{
    struct Case
    {
        const char* id;
        wxSize size;
    };
    const std::vector<Case> icons = {{"wxART_DRAVNEL_OPTIONS_WEBSITES", wxSize(17, 19)},
                                     {"wxART_DRAVNEL_OPTIONS_ADV", wxSize(20, 19)},
                                     {"wxART_DRAVNEL_OPTIONS_DATABASE", wxSize(20, 19)},
                                     {"wxART_DRAVNEL_OPTIONS_NOTIFY", wxSize(20, 19)}};
    for (const Case& icon : icons)
    {
        // No size is requested, so the comparison below sees the picture's own size, such as 17 by
        // 19.
        const wxBitmap bitmap = wxArtProvider::GetBitmap(icon.id, wxART_OTHER);
        // Stops the test here, as an invalid bitmap has no size or pixels to read.
        ASSERT_TRUE(bitmap.IsOk()) << icon.id;
        EXPECT_EQ(icon.size, bitmap.GetSize()) << icon.id;
        // The slate-blue ground at the corner, white somewhere in the glyph.
        const wxImage image = bitmap.ConvertToImage();
        EXPECT_EQ(wxColour(130, 152, 176), wxColour(image.GetRed(0, 0), image.GetGreen(0, 0), image.GetBlue(0, 0)))
            << icon.id;
        EXPECT_FALSE(wxArtProvider::GetBitmap(icon.id, wxART_TOOLBAR).IsOk()) << icon.id;
        EXPECT_FALSE(wxArtProvider::GetBitmap(icon.id, wxART_MENU).IsOk()) << icon.id;
    }
    EXPECT_FALSE(wxArtProvider::GetBitmap("wxART_DRAVNEL_OPTIONS_OTHER", wxART_OTHER).IsOk());
}
