#include "ui/screens/configurationscreen/ConfigurationScreen.h"

#include "configuration/FieldInfo.h"
#include "configuration/MapGroup.h"
#include "configuration/MapGroupHendler.h"
#include "configuration/MapItem.h"
#include "configuration/MapPart.h"
#include "configuration/Settings.h"
#include "configuration/SettingsFile.h"
#include "support/GuiTest.h"
#include "support/TestPaths.h"
#include "ui/dialogs/ISettingsHost.h"

#include <memory>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/radiobut.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/xml/xml.h>

using namespace Dravnel;
using Dravnel::UI::ConfigurationScreen;

namespace
{

/// Monitoring as a flag; settings writes and restarts counted.
class Host : public UI::ISettingsHost
{
public:
    Core::ModelApp* GetModel() override { return nullptr; }
    bool IsMonitoringRunning() override { return running; }
    bool IsMonitoringPaused() override { return false; }
    void StartMonitoring() override
    {
        running = true;
        ++starts;
    }
    void StopMonitoring() override
    {
        running = false;
        ++stops;
    }
    void SaveSettings() override { ++saves; }
    void Restart(const wxString&) override { ++restarts; }
    wxString GetAccountPageUrl() override { return "https://127.0.0.1/account"; }
    bool IsStartAtLogin() override { return false; }
    wxString ChooseFile(wxWindow*, const wxString&, const wxString&, const wxString&) override { return wxString(); }
    wxString ChooseFolder(wxWindow*, const wxString&, const wxString&) override { return wxString(); }

    bool running = true;
    int starts = 0;
    int stops = 0;
    int saves = 0;
    int restarts = 0;
};

/// Refuses every value above 10 with its own message.
class Limit : public wxObject
{
public:
    bool Set(const wxVariant& value) { return value.GetLong() <= 10; }
    wxString Error() { return "At most 10 threads."; }
};

class ConfigurationScreenTest : public Test::GuiTest
{
protected:
    ConfigurationScreenTest()
    {
        Configuration::SettingsFile::CompleteFromDefault(Configuration::Settings::GetInstance());
        UI::ISettingsHost::Set(&m_host);
        SetFrameClientSize(wxSize(640, 760));
        wxXmlDocument document;
        if (document.Load(DRAVNEL_RC_DIR "/mapping.xml", "UTF-8"))
            m_map.reset(Configuration::MapGroupHendler::CreateMapGroup(
                document.GetRoot(), Configuration::Settings::GetInstance(), DRAVNEL_SOURCE_DIR));
        m_screen = new ConfigurationScreen(GetFrame(), wxID_ANY, wxDefaultPosition, wxSize(1, 1));
        m_screen->SetSize(GetFrame()->GetClientSize());
    }
    ~ConfigurationScreenTest() override
    {
        m_screen->Destroy();
        UI::ISettingsHost::Set(nullptr);
        m_map.reset();
        delete Configuration::Settings::GetInstance();
    }

    void Show(const wxString& name)
    {
        for (const Configuration::MapPart* part : m_map->GetArray())
            if (Configuration::MapItem* item = part->GetItem(); item && item->GetName() == name)
                m_screen->ShowScreen(item);
        m_screen->Layout();
    }
    template <class T = wxWindow> T* Find(const wxString& name) const
    {
        return wxDynamicCast(m_screen->FindControl(name), T);
    }
    /// A click as the control reports it.
    template <class T> void Click(const wxString& name, wxEventType type, bool value = true)
    {
        T* control = Find<T>(name);
        ASSERT_NE(control, nullptr) << name;
        control->SetValue(value);
        wxCommandEvent event(type, control->GetId());
        event.SetEventObject(control);
        event.SetInt(value);
        control->GetEventHandler()->ProcessEvent(event);
    }
    void Spin(const wxString& name, int value)
    {
        auto* spin = Find<wxSpinCtrl>(name);
        ASSERT_NE(spin, nullptr) << name;
        spin->SetValue(value);
        wxSpinEvent event(wxEVT_SPINCTRL, spin->GetId());
        event.SetEventObject(spin);
        event.SetPosition(value);
        spin->GetEventHandler()->ProcessEvent(event);
    }
    void Save()
    {
        wxCommandEvent press(wxEVT_BUTTON, wxID_OK);
        press.SetEventObject(m_screen->GetSaveButton());
        m_screen->GetSaveButton()->GetEventHandler()->ProcessEvent(press);
    }

    Host m_host;
    std::unique_ptr<Configuration::MapGroup> m_map;
    ConfigurationScreen* m_screen = nullptr;
};

TEST_F(ConfigurationScreenTest, MailControlsFollowTheDigestAndAccountChoice)
{
    Show("CallNotifications");
    ASSERT_NE(Find("UseSendByMail"), nullptr);
    EXPECT_FALSE(m_screen->GetSaveButton()->IsEnabled());
    const char* mail[] = {"MaxMsgsInMailStatic",
                          "MaxMsgsInMail",
                          "SendTimeIntervalStatic",
                          "SendTimeInterval",
                          "SendTestMailButton",
                          "DravnelAccount",
                          "OwnAccount",
                          "Sender",
                          "SenderStatic",
                          "SmptServer",
                          "SmptServerStatic",
                          "UserName",
                          "UserNameStatic",
                          "SmtpPort",
                          "SmtpPortStatic",
                          "Password",
                          "PasswordStatic"};
    for (const char* name : mail)
        EXPECT_FALSE(Find(name)->IsEnabled()) << name;
    EXPECT_FALSE(Find("Recipient")->IsEnabled());
    Settle(m_screen);
    Shoot(m_screen);

    Click<wxCheckBox>("UseSendByMail", wxEVT_CHECKBOX);
    EXPECT_TRUE(m_screen->GetSaveButton()->IsEnabled());
    EXPECT_TRUE(Find("SendTestMailButton")->IsEnabled()) << "the built-in account needs no sender";
    EXPECT_FALSE(Find("Sender")->IsEnabled());
    EXPECT_FALSE(Find("Recipient")->IsEnabled());

    Click<wxRadioButton>("OwnAccount", wxEVT_RADIOBUTTON);
    EXPECT_TRUE(Find("Sender")->IsEnabled());
    EXPECT_FALSE(Find("SendTestMailButton")->IsEnabled()) << "empty sender and server";
    Find<wxTextCtrl>("SmptServer")->SetValue("127.0.0.1");
    Find<wxTextCtrl>("Sender")->SetValue("me@example.test");
    EXPECT_TRUE(Find("SendTestMailButton")->IsEnabled());
    Find<wxTextCtrl>("Sender")->SetValue("");
    EXPECT_FALSE(Find("SendTestMailButton")->IsEnabled());
    EXPECT_FALSE(Find("Recipient")->IsEnabled());
    EXPECT_FALSE(m_screen->IsPasswordEdited());
    Find<wxTextCtrl>("Password")->SetValue("typed");
    EXPECT_TRUE(m_screen->IsPasswordEdited());
    Settle(m_screen);
    Shoot(m_screen);
}

TEST_F(ConfigurationScreenTest, UsPresetSetsTheUnitsAndEnablesSave)
{
    Show("Language");
    ASSERT_NE(Find("MetUsa"), nullptr);
    Click<wxRadioButton>("MetUsa", wxEVT_RADIOBUTTON);
    EXPECT_EQ(Find<wxComboBox>("Distance")->GetSelection(), 1);
    EXPECT_EQ(Find<wxComboBox>("Size")->GetSelection(), 4);
    EXPECT_EQ(Find<wxComboBox>("Torque")->GetSelection(), 1);
    EXPECT_EQ(Find<wxComboBox>("Weight")->GetSelection(), 3);
    EXPECT_TRUE(m_screen->GetSaveButton()->IsEnabled());
    EXPECT_EQ(Configuration::Settings::GetInstance()->GetField("MeasureUI", "Distance")->GetValue().GetLong(), 0)
        << "stored only by Save";
    EXPECT_TRUE(Find("LinkStatic")->IsShown()) << "no rate source address";
    EXPECT_FALSE(Find("Link")->IsShown());
    Settle(m_screen);
    Shoot(m_screen);
}

TEST_F(ConfigurationScreenTest, OtherPagesShowTheirTitles)
{
    for (const char* name : {"General", "Search", "Account"})
    {
        Show(name);
        EXPECT_FALSE(m_screen->GetSaveButton()->IsEnabled()) << name;
        Settle(m_screen);
        Shoot(m_screen);
    }
    Show("Search");
    EXPECT_EQ(Find("LessPriceCurrency")->GetLabel(), "USD");
}

TEST_F(ConfigurationScreenTest, SaveWithoutMonitoringCoreAsksNothingAndStoresTheFile)
{
    Configuration::FieldInfo* threads = Configuration::Settings::GetInstance()->GetField("Model", "IsolatedThreads");
    Show("Search");
    Spin("IsolatedThreads", 9);
    ASSERT_TRUE(m_screen->IsPauseNeeded());
    Save();
    EXPECT_EQ(m_host.saves, 1);
    EXPECT_EQ(threads->GetValue().GetLong(), 9);
    EXPECT_EQ(m_host.stops, 0);
    EXPECT_FALSE(m_screen->GetSaveButton()->IsEnabled());
    EXPECT_TRUE(m_screen->IsPauseNeeded()) << "the flags stay set after a save";
}

TEST_F(ConfigurationScreenTest, RefusedValueKeepsTheFieldWritesNoFileAndLeavesMonitoringRunning)
{
    Configuration::FieldInfo* threads = Configuration::Settings::GetInstance()->GetField("Model", "IsolatedThreads");
    Limit limit;
    threads->AddListener(&limit, &Limit::Set, &Limit::Error);
    Show("Search");
    Spin("IsolatedThreads", 20);
    Save();
    EXPECT_EQ(threads->GetValue().GetLong(), 6);
    EXPECT_EQ(m_host.saves, 0);
    EXPECT_TRUE(m_host.running);
    EXPECT_EQ(Find("IsolatedThreads")->GetToolTipText(), "At most 10 threads.");
    EXPECT_TRUE(m_screen->GetSaveButton()->IsEnabled());
    threads->RemoveSetObject(&limit);
}

TEST_F(ConfigurationScreenTest, ShowingTheSamePageKeepsEditsAndCancelReloads)
{
    Show("General");
    Click<wxCheckBox>("MessageOnTop", wxEVT_CHECKBOX, false);
    EXPECT_FALSE(Find("AutoScrollOnTop")->IsEnabled());
    Show("General");
    EXPECT_FALSE(Find<wxCheckBox>("MessageOnTop")->GetValue()) << "same page: unsaved edit kept";

    int activations = 0;
    GetFrame()->Bind(UI::wxEVT_ACTIVATE_FILTER_EVENT, [&](wxCommandEvent&) { ++activations; });
    wxCommandEvent cancel(wxEVT_BUTTON, wxID_CANCEL);
    m_screen->GetEventHandler()->ProcessEvent(cancel);
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(m_screen->GetCurrentPage(), nullptr);
    Show("General");
    EXPECT_TRUE(Find<wxCheckBox>("MessageOnTop")->GetValue()) << "reloaded from the stored settings";
}

TEST_F(ConfigurationScreenTest, HidesEveryCaptionButton)
{
    UI::ExtendedButtonStateHash states;
    m_screen->FillButtonsState(states);
    for (int id = 204; id <= 212; ++id)
        EXPECT_EQ(states[id], 16) << id;
}

} // namespace
