#include "ui/aui/AuiDravnelManager.h"

#include "support/GuiTest.h"

#include <wx/aui/dockart.h>
#include <wx/panel.h>

using Dravnel::UI::AuiDravnelManager;

namespace
{

class AuiDravnelManagerTest : public Dravnel::Test::GuiTest
{
protected:
    AuiDravnelManagerTest() : m_host(new wxPanel(GetFrame())), m_manager(m_host)
    {
        SetFrameClientSize(wxSize(800, 500));
        m_host->SetSize(GetFrame()->GetClientSize());
    }
    ~AuiDravnelManagerTest() override { m_manager.UnInit(); }

    wxPanel* m_host;
    AuiDravnelManager m_manager;
};

} // namespace

TEST_F(AuiDravnelManagerTest, SizeSetBeforeTheDockExistsIsUsedByTheLayout)
{
    auto* side = new wxPanel(m_host);
    auto* centre = new wxPanel(m_host);
    m_manager.AddPane(centre, wxAuiPaneInfo().Name("CentralPane").CenterPane());
    m_manager.AddPane(side, wxAuiPaneInfo().Name("LeftRightPane").Left().BestSize(300, -1));
    const wxAuiPaneInfo& pane = m_manager.GetPane(side);
    EXPECT_EQ(-1, m_manager.FindDock(pane));
    EXPECT_EQ(-1, m_manager.GetSizePane(pane));

    m_manager.SetSizePane(pane, 240);
    EXPECT_EQ(0, m_manager.FindDock(pane));
    EXPECT_EQ(240, m_manager.GetSizePane(pane));
    m_manager.Update();
    EXPECT_EQ(240, m_manager.GetSizePane(pane));
    // The pane's window fills the dock but for its border.
    EXPECT_EQ(240 - 2 * m_manager.GetArtProvider()->GetMetric(wxAUI_DOCKART_PANE_BORDER_SIZE), side->GetSize().x);

    // Set again on an existing dock: the next layout takes it.
    m_manager.SetSizePane(pane, 320);
    m_manager.Update();
    EXPECT_EQ(320, m_manager.GetSizePane(pane));
}

TEST_F(AuiDravnelManagerTest, PanesOfOneDockShareItsSize)
{
    auto* top = new wxPanel(m_host);
    auto* bottom = new wxPanel(m_host);
    auto* right = new wxPanel(m_host);
    m_manager.AddPane(new wxPanel(m_host), wxAuiPaneInfo().CenterPane());
    m_manager.AddPane(top, wxAuiPaneInfo().Name("a").Left().Position(0));
    m_manager.AddPane(bottom, wxAuiPaneInfo().Name("b").Left().Position(1));
    m_manager.AddPane(right, wxAuiPaneInfo().Name("c").Right());
    m_manager.Update();
    m_manager.SetSizePane(m_manager.GetPane(top), 210);
    EXPECT_EQ(210, m_manager.GetSizePane(m_manager.GetPane(bottom)));
    EXPECT_NE(210, m_manager.GetSizePane(m_manager.GetPane(right)));
    EXPECT_NE(m_manager.FindDock(m_manager.GetPane(top)), m_manager.FindDock(m_manager.GetPane(right)));
}

// A window made small for a moment (laid out, hidden) shrank the clamped dock for good: the
// size it was given must come back as the window grows, and be the size that is stored.
TEST_F(AuiDravnelManagerTest, RegressionTheClampedDockTakesItsSizeBackWhenTheWindowGrowsAgain)
{
    auto* detail = new wxPanel(m_host);
    m_manager.AddPane(new wxPanel(m_host), wxAuiPaneInfo().Name("CentralPane").CenterPane());
    m_manager.AddPane(detail, wxAuiPaneInfo().Name("Detail").Bottom());
    m_manager.SetSizePane(m_manager.GetPane(detail), 260);
    m_manager.SetClampedPane("Detail", 50);
    m_manager.Update();

    const int shownAt[] = {500, 120, 2, 500};
    for (int height : shownAt)
    {
        SCOPED_TRACE(height);
        SetFrameClientSize(wxSize(800, height));
        Settle(m_host);
        m_manager.Update();
        EXPECT_EQ(260, m_manager.GetSizePane(m_manager.GetPane(detail)));
        EXPECT_LE(detail->GetSize().y, std::max(height - 50, 1));
    }
    EXPECT_GE(detail->GetSize().y, 230) << "the dock is shown at its own size again";

    // A size the user gives with the sash (the dock's own size changed) is the new one.
    m_manager.SetSizePane(m_manager.GetPane(detail), 180);
    SetFrameClientSize(wxSize(800, 480));
    Settle(m_host);
    m_manager.Update();
    EXPECT_EQ(180, m_manager.GetSizePane(m_manager.GetPane(detail)));
}
