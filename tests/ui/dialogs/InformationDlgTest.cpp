/*
 * Checks the information box, which shows plain text as a wrapped label in a small scrolled area
 * or HTML in a view of its own. Text goes in through SetMessage or SetInfoText and HTML through
 * SetInfoHtml, and the tests read the result from the child windows and the dialog's title and
 * size. Each test has its own dialog, and several feed it more than once to see that one content
 * gives way to the next.
 */
#include "ui/dialogs/InformationDlg.h"

#include "DialogTest.h"
#include "addinctrl/ScrolledPanel.h"
#include "core/authentication/UserMessage.h"

#include <wx/html/htmlwin.h>
#include <wx/sizer.h>

using namespace Dravnel::UI;
using Dravnel::Core::UserMessage;

namespace
{

class InformationDlgTest : public Dravnel::Test::DialogTest
{
protected:
    InformationDlgTest()
        : m_dialog(nullptr, wxID_ANY, "Information", wxDefaultPosition, wxDefaultSize,
                   wxDEFAULT_DIALOG_STYLE | wxTAB_TRAVERSAL)
    {
    }

    // Finds the scrolled area by its class among the direct children of the background panel. The
    // first match wins, and null comes back when there is none, so the caller checks before use.
    Controls::ScrolledPanel* Area()
    {
        for (wxWindow* child : m_dialog.FindWindow("backgroundpanel")->GetChildren())
            if (auto* area = dynamic_cast<Controls::ScrolledPanel*>(child))
                return area;
        return nullptr;
    }
    wxHtmlWindow* Html() { return dynamic_cast<wxHtmlWindow*>(m_dialog.FindWindow("htmlWindow")); }

    InformationDlg m_dialog;
};

} // namespace

TEST_F(InformationDlgTest, MessageHeaderIsTheTitleAndItsTextIsShownWithItsLineBreaks)
{
    const struct
    {
        wxString header;
        wxString text;
    } messages[] = {
        {"New version", "Version 1.2 is out.\nIt brings a faster list & better photos."},
        {wxString(), "No header at all"},
    };
    for (const auto& test : messages)
    {
        const UserMessage message(1, test.header, test.text, wxString());
        // One dialog takes both messages, so the second, with its empty header, also shows that
        // the title of the first is cleared.
        m_dialog.SetMessage(&message);
        EXPECT_EQ(test.header, m_dialog.GetTitle());
        // GetLabelText strips mnemonic marks, so the text with the ampersand is found only if the
        // label holds it as a literal character.
        wxStaticText* label = FindLabel(&m_dialog, test.text);
        ASSERT_NE(nullptr, label) << test.text;
        // The text's own line break stays where it was (the first line is short).
        EXPECT_EQ(test.text.BeforeFirst('\n'), label->GetLabelText().BeforeFirst('\n'));
        EXPECT_FALSE(Html()->IsShown());
    }
}

TEST_F(InformationDlgTest, LongTextWrapsAndScrollsInTwentyPixelSteps)
{
    wxString text;
    for (int i = 0; i < 40; ++i)
        text += "The offers of this site are checked every hour from now on. ";
    m_dialog.SetInfoText(text);
    ShowAndSettle(&m_dialog);
    Controls::ScrolledPanel* area = Area();
    ASSERT_NE(nullptr, area);
    EXPECT_EQ(wxSize(270, 100), area->GetSize());
    int stepX = 0;
    int stepY = 0;
    area->GetScrollPixelsPerUnit(&stepX, &stepY);
    EXPECT_EQ(1, stepX);
    EXPECT_EQ(20, stepY);
    // A virtual height above the area's own 100 pixels means that there is something to scroll.
    EXPECT_GT(area->GetVirtualSize().y, 100);
    // Wrapped at 250 pixels: every line of the label fits.
    wxWindow* label = area->GetChildren().front();
    EXPECT_LE(label->GetSize().x, 250);
    Shoot(&m_dialog);
}

TEST_F(InformationDlgTest, SetMessageRefitsInPlaceWithoutTheStartMinimum)
{
    ShowAndSettle(&m_dialog);
    const wxPoint position = m_dialog.GetPosition();
    const UserMessage message(1, "Note", "Short.", wxString());
    m_dialog.SetMessage(&message);
    // A dialog already on the screen changes its size but is not moved.
    EXPECT_EQ(position, m_dialog.GetPosition());
    EXPECT_EQ(m_dialog.GetSizer()->GetMinSize(), m_dialog.GetSize());
    // The frame's content is lower than the 365 x 255 applied when the dialog was made.
    EXPECT_LT(m_dialog.GetSize().y, 255);
}

TEST_F(InformationDlgTest, HtmlFormShowsTheViewAndTextFormHidesItAgain)
{
    m_dialog.SetInfoHtml("<p>Read <b>this</b></p>");
    EXPECT_TRUE(Html()->IsShown());
    // The first Trim cuts blanks on the right and Trim(false) those on the left, so space around
    // the paragraph does not count.
    EXPECT_EQ("Read this", Html()->ToText().Trim().Trim(false));
    ShowAndSettle(&m_dialog);
    Shoot(&m_dialog);
    m_dialog.SetInfoText("Plain again");
    EXPECT_FALSE(Html()->IsShown());
}
