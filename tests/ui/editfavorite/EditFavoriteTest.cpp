/*
 * Checks the folder name dialog both as a modal dialog and as a plain window. The first test types
 * a new name and ends the dialog in three ways, comparing the result and the value left behind.
 * The second shows it without a modal loop and checks the initial texts, the field's width and
 * that the controls lie inside the client area.
 */
#include "ui/editfavorite/EditFavorite.h"

#include "support/GuiTest.h"

#include <wx/button.h>
#include <wx/textctrl.h>

namespace Dravnel::Test
{
namespace
{

using EditFavoriteTest = GuiTest;

TEST_F(EditFavoriteTest, OkEndsWithOkAndCancelOrTheCloseBoxWithCancel)
{
    struct Case
    {
        const char* how;
        int expected;
    };
    const Case cases[] = {{"ok", wxID_OK}, {"cancel", wxID_CANCEL}, {"close", wxID_CANCEL}};
    for (const Case& c : cases)
    {
        UI::EditFavorite dialog(GetFrame(), "Add new folder in Favorites", "New folder", "New folder");
        EXPECT_EQ("New folder", dialog.GetTitle());
        EXPECT_EQ("New folder", dialog.GetValue());
        m_modal.ShowAndRun(
            [this, &c](wxDialog* shown)
            {
                auto* edit = static_cast<UI::EditFavorite*>(shown);
                Settle(edit);
                edit->GetTextCtrl()->SetFocus();
                // With the old name selected, typing replaces it; otherwise "Trucks" would be
                // added to "New folder" and the value check would fail.
                edit->GetTextCtrl()->SelectAll();
                Type("Trucks");
                Pump();
                // As a wxString the name is compared by its characters; comparing the const char
                // pointers would compare addresses.
                const wxString how = c.how;
                if (how == "close")
                {
                    edit->Close();
                    return;
                }
                auto* button = wxDynamicCast(edit->FindWindow(how == "ok" ? wxID_OK : wxID_CANCEL), wxButton);
                ASSERT_NE(nullptr, button);
                if (how == "ok")
                {
                    EXPECT_EQ("Ok", button->GetLabel());
                }
                Click(button, wxPoint(button->GetSize().x / 2, button->GetSize().y / 2));
            });
        EXPECT_EQ(c.expected, dialog.ShowModal()) << c.how;
        // The typed name is expected after a cancel as well, so a caller has to look at the result
        // of ShowModal before using GetValue.
        EXPECT_EQ("Trucks", dialog.GetValue()) << c.how;
    }
}

TEST_F(EditFavoriteTest, LayoutHoldsTheMessageTheFieldAndTheButtons)
{
    UI::EditFavorite dialog(GetFrame(), "Change folder name", "Rename folder", "Cars");
    EXPECT_EQ("Change folder name", dialog.FindWindow(UI::EditFavorite::ID_MESSAGE)->GetLabel());
    EXPECT_EQ(250, dialog.GetTextCtrl()->GetSize().x);
    EXPECT_EQ("Cars", dialog.GetTextCtrl()->GetValue());
    ASSERT_NE(nullptr, dialog.FindWindow(wxID_CANCEL));
    dialog.Show();
    Settle(&dialog);
    // Everything fits: the buttons lie inside the dialog, right of the field's start.
    const wxRect inside(wxPoint(0, 0), dialog.GetClientSize());
    for (int id : {int(wxID_OK), int(wxID_CANCEL), int(UI::EditFavorite::ID_TEXT), int(UI::EditFavorite::ID_MESSAGE)})
    {
        wxWindow* child = dialog.FindWindow(id);
        // Going through screen coordinates gives a position relative to the dialog even for a
        // control that sits inside another window.
        const wxRect rect(dialog.ScreenToClient(child->GetScreenPosition()), child->GetSize());
        EXPECT_TRUE(inside.Contains(rect)) << id;
    }
    Shoot(&dialog);
    dialog.Hide();
}

} // namespace
} // namespace Dravnel::Test
