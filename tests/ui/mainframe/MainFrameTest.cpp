#include "ui/mainframe/MainFrame.h"

#include "appextends/IDockIconHost.h"
#include "appextends/MacAppExtends.h"
#include "configuration/Settings.h"
#include "configuration/SettingsFile.h"
#include "support/GuiTest.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "ui/mainframe/PlainTrayIcon.h"

#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

namespace Dravnel::Test
{

namespace
{

class MainFrameTest : public GuiTest
{
protected:
    MainFrameTest()
    {
        Configuration::SettingsFile::CompleteFromDefault(Configuration::Settings::GetInstance());
        m_window = new UI::MainFrame(nullptr);
        EXPECT_TRUE(m_window->Create("DRAVNEL v. 1.1.4b."));
        m_window->SetPosition(wxPoint(0, 0));
        m_window->Show();
    }
    ~MainFrameTest() override
    {
        if (m_window)
            m_window->Destroy();
        Pump();
        delete Configuration::Settings::GetInstance();
    }

    template <typename T> T* Find() const
    {
        for (wxWindow* panel : m_window->GetChildren())
            for (wxWindow* child : panel->GetChildren())
                if (auto* found = dynamic_cast<T*>(child))
                    return found;
        return nullptr;
    }

    LogCapture m_log;
    wxWeakRef<UI::MainFrame> m_window;
};

TEST_F(MainFrameTest, ShowsTheMonitoringStateAndKeepsTheLatestLogLines)
{
    ASSERT_NE(nullptr, Find<wxStaticText>());
    EXPECT_EQ("Monitoring: Stopped", Find<wxStaticText>()->GetLabel());
    for (size_t line = 1; line <= UI::MainFrame::LogLines + 5; ++line)
        m_window->AddLogLine(wxString::Format("12:00:00: line %zu", line));
    wxTextCtrl* log = Find<wxTextCtrl>();
    ASSERT_NE(nullptr, log);
    EXPECT_EQ(static_cast<int>(UI::MainFrame::LogLines) + 1, log->GetNumberOfLines());
    EXPECT_EQ("12:00:00: line 6", log->GetLineText(0));
    Settle(m_window);
    Shoot(m_window);

    // Without loaded sites there is nothing to monitor.
    m_window->Start();
    EXPECT_TRUE(m_log.Contains("Monitoring cannot start: no site is loaded.", wxLOG_Warning));
    EXPECT_EQ("Stopped", m_window->GetStateText());
}

TEST_F(MainFrameTest, QuitClosesForGoodAndRunsTheClosingStepFirst)
{
    bool closing = false;
    m_window->SetOnClosing([&] { closing = true; });
    wxCommandEvent quit;
    m_window->OnQuit(quit);
    EXPECT_TRUE(closing);
    EXPECT_TRUE(WaitFor([&] { return !m_window; }));
}

/// The application's side of showing and hiding: the frame itself.
class FrameDockHost : public IDockIconHost
{
public:
    explicit FrameDockHost(wxWindow* frame) : m_frame(frame) {}
    void ShowMainWindow(bool show) override { m_frame->Show(show); }
    void RaiseMainWindow() override { m_frame->Raise(); }

private:
    wxWindow* m_frame;
};

TEST_F(MainFrameTest, HiddenWindowComesBackThroughTheTrayIconsShowItem)
{
    TempDir config;
    wxString previous;
    const bool had = wxGetEnv("XDG_CONFIG_HOME", &previous);
    wxSetEnv("XDG_CONFIG_HOME", config.Path());
    FrameDockHost host(m_window);
    MacAppExtends::SetDockIconHost(&host);

    MacAppExtends::ShowDockIcon(false);
    EXPECT_FALSE(m_window->IsShown());
    EXPECT_TRUE(MacAppExtends::IsDockIconHidden()) << "the next start keeps it hidden";

    UI::PlainTrayIcon* tray = m_window->GetTrayIcon();
    ASSERT_NE(nullptr, tray);
    wxCommandEvent show(wxEVT_MENU, UI::PlainTrayIcon::ID_SHOW);
    tray->ProcessEvent(show);
    EXPECT_TRUE(m_window->IsShown());
    EXPECT_FALSE(MacAppExtends::IsDockIconHidden());

    MacAppExtends::SetDockIconHost(nullptr);
    if (had)
        wxSetEnv("XDG_CONFIG_HOME", previous);
    else
        wxUnsetEnv("XDG_CONFIG_HOME");
}

} // namespace

} // namespace Dravnel::Test
