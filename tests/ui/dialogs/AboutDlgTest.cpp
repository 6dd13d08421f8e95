/*
 * Checks the about box on a live window: its list of third party libraries, its labels and size,
 * and that a click on a logo asks for the library's site. The fixture builds a dialog for each
 * test and gives the launcher an opener that only records, so a requested address lands in
 * m_launched and can be compared there.
 */
#include "ui/aboutdlg/AboutDlg.h"

#include "DialogTest.h"
#include "data/StandardPaths.h"
#include "ui/controls/UrlLauncher.h"

#include <wx/filename.h>
#include <wx/htmllbox.h>

using namespace Dravnel::UI;
using Dravnel::UI::Controls::UrlLauncher;

namespace
{

class AboutDlgTest : public Dravnel::Test::DialogTest
{
protected:
    AboutDlgTest() : m_dialog(GetFrame(), 6000, "About", wxDefaultPosition, wxSize(500, 270))
    {
        // The opener belongs to the launcher class and not to the dialog, so it would outlast the
        // test. The lambda holds this, which is why the destructor hands over an empty opener
        // before the fixture goes.
        UrlLauncher::SetOpener(
            [this](const wxString& url)
            {
                m_launched.push_back(url);
                return true;
            });
    }
    ~AboutDlgTest() override { UrlLauncher::SetOpener({}); }

    wxSimpleHtmlListBox* Libraries() { return Child<wxSimpleHtmlListBox>(&m_dialog, 6001); }

    AboutDlg m_dialog;
    std::vector<wxString> m_launched;
};

} // namespace

TEST_F(AboutDlgTest, ListsTheToolkitThenPoco)
{
    wxSimpleHtmlListBox* list = Libraries();
    ASSERT_NE(nullptr, list);
    ASSERT_EQ(2u, list->GetCount());
    // The version the program runs with.
    const wxVersionInfo wx = wxGetLibraryVersionInfo();
    EXPECT_TRUE(list->GetString(0).Contains(
        wxString::Format("wxWidgets %d.%d.%d: ", wx.GetMajor(), wx.GetMinor(), wx.GetMicro())))
        << list->GetString(0);
    EXPECT_TRUE(list->GetString(1).Contains("PoCo, ")) << list->GetString(1);
    // The logos are the resources folder's pictures.
    const wxString resources = Dravnel::Core::StandardPaths::GetInstance()->GetResourcesDir();
    EXPECT_TRUE(wxFileExists(resources + "/rc/img/logowx.gif"));
    EXPECT_TRUE(list->GetString(0).Contains("logowx.gif"));
    EXPECT_TRUE(list->GetString(1).Contains("logopoco.gif"));
    EXPECT_NE(nullptr, FindLabel(&m_dialog, "Program version: 1.1.4b"));
    EXPECT_NE(nullptr, FindLabel(&m_dialog, "Third party libraries:"));
    ShowAndSettle(&m_dialog);
    EXPECT_EQ(wxSize(500, 270), m_dialog.GetSize());
    Shoot(&m_dialog);
}

TEST_F(AboutDlgTest, ClickOnThePocoLogoOpensItsSiteAndTheBoxStaysOpen)
{
    ShowAndSettle(&m_dialog);
    wxSimpleHtmlListBox* list = Libraries();
    // Row 1 is the PoCo entry, after the toolkit in row 0. An empty rectangle would send the click
    // to a spot outside the row, so the test stops there.
    const wxRect row = list->GetItemRect(1);
    ASSERT_FALSE(row.IsEmpty());
    // The logo stands at the row's left, after the page margin.
    Click(list, wxPoint(row.x + 40, row.y + row.height / 2));
    EXPECT_TRUE(WaitFor([this] { return !m_launched.empty(); }));
    ASSERT_EQ(1u, m_launched.size());
    EXPECT_EQ(AboutDlg::pocoAddress, m_launched[0]);
    EXPECT_TRUE(m_dialog.IsShown());
}
