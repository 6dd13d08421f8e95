/*
 * Drives a settings screen through its controls and checks three things: what enables Save, what
 * reaches the process-wide settings store, and what a page shows after it is loaded again. The
 * fixture fills the store with defaults, registers a stub host and builds the screen. The tests
 * then show pages by name, look up controls by window name, send them events and compare the
 * result with the stored fields. Showing the page that is already current keeps its edits, so a
 * test that changes the store shows another page or cancels first. Settings, user data and
 * exchange rates are singletons shared between tests, so whatever a test changes there must be
 * undone.
 */
#include "ui/screens/configurationscreen/ConfigurationScreen.h"

#include "ScreenFixture.h"
#include "addinctrl/BackGroundEvent.h"
#include "configuration/FieldInfo.h"
#include "configuration/MailingConfig.h"
#include "configuration/SettingsFile.h"
#include "configuration/UserConfig.h"
#include "core/model/ModelApp.h"
#include "data/ExchangeRateInfo.h"
#include "data/PinnedLocale.h"
#include "support/Pixel.h"
#include "support/Wheel.h"
#include "ui/controls/SitesFilter.h"
#include "ui/dialogs/ISettingsHost.h"
#include "ui/popups/CritariaPopup.h"
#include "workflowcore/data/RefreshPeriods.h"
#include "workflowcore/data/SearchCriteriaExecuteItem.h"

#include <algorithm>
#include <limits>
#include <vector>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/radiobut.h>
#include <wx/scrolwin.h>
#include <wx/slider.h>
#include <wx/sound.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

using namespace Dravnel;
using Dravnel::UI::ConfigurationScreen;

namespace
{

/// Monitoring as a flag; settings writes and restarts counted.
class Host : public UI::ISettingsHost
{
public:
    // With no model the screen has no monitoring core to talk to, even though IsMonitoringRunning
    // starts out true. The save tests rely on that combination.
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

    // Starts as true so that a test can tell monitoring left running from monitoring that was
    // stopped.
    bool running = true;
    int starts = 0;
    int stops = 0;
    int saves = 0;
    int restarts = 0;
};

/// Refuses every value above 10 with its own message.
class ThreadLimit : public wxObject
{
public:
    // Returning false is the refusal: 10 is accepted, 20 is not. The field then keeps its old
    // value, and the text from Error ends up as the tooltip of the control.
    bool Set(const wxVariant& value) { return value.GetLong() <= 10; }
    wxString Error() { return "At most 10 threads."; }
};

// Owns the host and the lifetime of the singletons for one test. Construction goes settings, host,
// screen, because the screen reads both; destruction takes the screen down first, while the host
// and the store still exist.
class ConfigurationScreenTest : public Test::ScreenFixture
{
protected:
    ConfigurationScreenTest()
    {
        // Has to come before MakeScreen: the screen reads settings while it is built, for example
        // the interval of its rate timer.
        Configuration::SettingsFile::CompleteFromDefault(Configuration::Settings::GetInstance());
        UI::ISettingsHost::Set(&m_host);
        MakeScreen();
    }
    ~ConfigurationScreenTest() override
    {
        // The screen goes before the host pointer is cleared and the store deleted, so nothing in
        // it can reach either one after it is gone.
        DropScreen();
        UI::ISettingsHost::Set(nullptr);
        Configuration::UserConfig::Free();
        // Its fields belong to the store deleted next.
        Configuration::MailingConfig::Free();
        // Tests write straight into the fields and mostly do not put the values back; deleting the
        // store is what ends those changes.
        delete Configuration::Settings::GetInstance();
    }

    // A member, so its counters start at zero for each test and it outlives the destructor body
    // that unregisters it.
    Host m_host;
};

TEST_F(ConfigurationScreenTest, MailControlsFollowTheDigestAndAccountChoice)
{
    Show("CallNotifications");
    ASSERT_NE(Find("UseSendByMail"), nullptr);
    EXPECT_FALSE(m_screen->GetSaveButton()->IsEnabled());
    // These are window names for the lookup, so their spelling must match the layout letter for
    // letter, "SmptServer" beside "SmtpPort" included. All of them are disabled while the digest
    // is off.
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
    // Kept out of the list because it stays disabled through the later steps too, whichever
    // account is chosen.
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
    // SetValue sends a text event, unlike ChangeValue, and that event lets the screen work out the
    // test button again. The button needs both server and sender, so it is enabled only after the
    // second call, and clearing the sender alone disables it.
    Find<wxTextCtrl>("SmptServer")->SetValue("127.0.0.1");
    Find<wxTextCtrl>("Sender")->SetValue("me@example.test");
    EXPECT_TRUE(Find("SendTestMailButton")->IsEnabled());
    Find<wxTextCtrl>("Sender")->SetValue("");
    EXPECT_FALSE(Find("SendTestMailButton")->IsEnabled());
    EXPECT_FALSE(Find("Recipient")->IsEnabled());
    // The edits of server and sender must not count as a password edit; only typing in the
    // password box sets the flag.
    EXPECT_FALSE(m_screen->IsPasswordEdited());
    Find<wxTextCtrl>("Password")->SetValue("typed");
    EXPECT_TRUE(m_screen->IsPasswordEdited());
    Settle(m_screen);
    Shoot(m_screen);
}

TEST_F(ConfigurationScreenTest, PopUpChoiceShowsWhatTheSettingHoldsAndSavesWhatIsChosen)
{
    // "WhenShowInformer" 1 shows the pop-up at any time, any other value only while the
    // program is not in front.
    Configuration::FieldInfo* when = Field("Informer", "WhenShowInformer");
    ASSERT_NE(nullptr, when);
    // Written before Show, because a page fills its controls from the store when it is loaded.
    when->GetValue() = wxVariant(0L);
    Show("CallNotifications");
    auto* combo = Find<wxComboBox>("WhenShowInformer");
    ASSERT_NE(nullptr, combo);
    EXPECT_EQ("When the program is hidden", combo->GetValue());
    Settle(m_screen);
    Shoot(m_screen);

    // The user picks "Always" from the list, as the combo box reports it.
    combo->SetStringSelection("Always");
    // SetStringSelection changes the selection without sending an event, so the event a user's
    // pick would cause is built and processed by hand.
    wxCommandEvent picked(wxEVT_COMBOBOX, combo->GetId());
    picked.SetEventObject(combo);
    picked.SetInt(combo->GetSelection());
    combo->GetEventHandler()->ProcessEvent(picked);
    ASSERT_TRUE(m_screen->GetSaveButton()->IsEnabled());
    // Saving also applies the display currency: the process-wide rate table is left as found.
    const int currency = Core::ExchangeRateInfo::GetInstance()->GetSystemCurrency();
    Save();
    Core::ExchangeRateInfo::GetInstance()->SetSystemCurrency(currency);
    EXPECT_EQ(1, when->GetValue().GetLong());

    // Cancel leaves no current page, so the next Show reads the store again. Without it the check
    // below would see only the combo box left from the edit.
    Cancel();
    Show("CallNotifications");
    EXPECT_EQ("Always", Find<wxComboBox>("WhenShowInformer")->GetValue());
}

TEST_F(ConfigurationScreenTest, UsPresetSetsTheUnitsAndEnablesSave)
{
    Show("Language");
    ASSERT_NE(Find("MetUsa"), nullptr);
    Click<wxRadioButton>("MetUsa", wxEVT_RADIOBUTTON);
    // The numbers are positions in each unit list, so reordering the choices of a combo box breaks
    // these checks.
    EXPECT_EQ(Find<wxComboBox>("Distance")->GetSelection(), 1);
    EXPECT_EQ(Find<wxComboBox>("Size")->GetSelection(), 4);
    EXPECT_EQ(Find<wxComboBox>("Torque")->GetSelection(), 1);
    EXPECT_EQ(Find<wxComboBox>("Weight")->GetSelection(), 3);
    EXPECT_TRUE(m_screen->GetSaveButton()->IsEnabled());
    // The preset moves only the controls: Distance stands at 1 on the page while the stored field
    // is still 0.
    EXPECT_EQ(Configuration::Settings::GetInstance()->GetField("MeasureUI", "Distance")->GetValue().GetLong(), 0)
        << "stored only by Save";
    EXPECT_TRUE(Find("LinkStatic")->IsShown()) << "no rate source address";
    EXPECT_FALSE(Find("Link")->IsShown());
    Settle(m_screen);
    Shoot(m_screen);
}

// The "Language" page names the source the rates come from now and the date they came,
// whatever the stored link last named.
TEST_F(ConfigurationScreenTest, LanguagePageNamesTheRateSourceAndTheDateOfItsRates)
{
    Core::ExchangeRateInfo* rates = Core::ExchangeRateInfo::GetInstance();
    rates->AddSource("demo", "http://127.0.0.1:8090/", "Demo exchange rates");
    rates->AddSource("plain", "", "Rates without a page");
    // Stored as ready text, and the page is expected to show it unchanged.
    Field("ExchangeRates", "LastUpdateTime")->GetValue() = wxVariant("12/17/2026 02:05:09 PM", "LastUpdateTime");
    const struct
    {
        const char* source;
        const char* shown;
        bool link;
    } cases[] = {
        {"demo", "Demo exchange rates", true},
        {"plain", "Rates without a page", false},
        {"", "Rates are set up manually", false},
    };
    for (const auto& c : cases)
    {
        rates->SetSourceId(c.source);
        // Going through another page forces "Language" to load again; showing it twice in a row
        // would keep the controls of the previous case.
        Show("General");
        Show("Language");
        EXPECT_EQ("12/17/2026 02:05:09 PM", Find("LastUpdateTime")->GetLabel()) << c.source;
        EXPECT_EQ(c.link, Find("Link")->IsShown()) << c.source;
        EXPECT_EQ(!c.link, Find("LinkStatic")->IsShown()) << c.source;
        // Exactly one of the two controls is visible, and that one must carry the source's name.
        EXPECT_EQ(c.shown, Find(c.link ? "Link" : "LinkStatic")->GetLabel()) << c.source;
        Settle(m_screen);
        Shoot(m_screen);
    }
    // Drops the sources added above together with the process-wide table, so later tests do not
    // find them.
    Core::ExchangeRateInfo::Free();
}

// A label that follows a slider shows the slider's stored value in the locale's form as
// soon as the page shows, not the text its layout started with.
TEST_F(ConfigurationScreenTest, SliderLabelShowsTheStoredValueAtOnce)
{
    // One slider step is worth 0.25, so the stored 8 reads as 8 × 0.25 = 2.00, with a comma in
    // German.
    const struct
    {
        wxLanguage language;
        const char* label;
    } cases[] = {{wxLANGUAGE_ENGLISH_US, "2.00"}, {wxLANGUAGE_GERMAN, "2,00"}};
    Field("MessagesScreen", "SliderTimeAsRead")->GetValue() = wxVariant(8L, "SliderTimeAsRead");
    for (const auto& c : cases)
    {
        // Must exist before the page loads, since the label is formatted during loading. It ends
        // with the iteration, so the two locales never overlap.
        Dravnel::Test::PinnedLocale locale(c.language);
        Show("Search");
        Show("General");
        EXPECT_EQ(8, Find<wxSlider>("SliderTimeAsRead")->GetValue());
        EXPECT_EQ(c.label, Find("SliterText")->GetLabel());
        EXPECT_FALSE(m_screen->GetSaveButton()->IsEnabled()) << "showing the value is no edit";
    }
}

// On a low screen the General page scrolls; the wheel turned over the page changed the slider
// "Mark a car offer as read after" (from 1.25 to 0.00) as it passed under the pointer, and
// enabled Save.
TEST_F(ConfigurationScreenTest, RegressionTheWheelOverASliderWithoutTheFocusScrollsThePage)
{
    // Five steps, shown as 1.25. Any change of the slider by the wheel shows up as a value other
    // than 5.
    Field("MessagesScreen", "SliderTimeAsRead")->GetValue() = wxVariant(5L, "SliderTimeAsRead");
    // Low enough that the page cannot fit and has to scroll.
    SetFrameClientSize(wxSize(640, 260));
    m_screen->SetSize(GetFrame()->GetClientSize());
    Show("General");
    Settle(GetFrame());
    auto* slider = Find<wxSlider>("SliderTimeAsRead");
    wxScrolledWindow* page = nullptr;
    // Climbs from the slider to the nearest scrolled ancestor; the loop ends with null if there is
    // none, which the assertion catches.
    for (wxWindow* parent = slider->GetParent(); parent && !page; parent = parent->GetParent())
        page = dynamic_cast<wxScrolledWindow*>(parent);
    ASSERT_NE(nullptr, page);
    // The slider in view, near the page's top, and the keyboard elsewhere.
    page->Scroll(0, 0);
    int unitX = 0;
    int unitY = 0;
    page->GetScrollPixelsPerUnit(&unitX, &unitY);
    // The position is converted to one independent of the current scrolling, as the target below
    // is counted from the top of the whole page.
    const int sliderTop = page->CalcUnscrolledPosition(page->ScreenToClient(slider->GetScreenPosition())).y;
    // Scroll takes units, not pixels. With the slider at 320 and 10 pixels a unit, (320 - 20) / 10
    // = 30 units puts it 20 pixels below the top edge. The inner max avoids a division by zero
    // when the page reports no vertical unit, the outer one a negative target.
    page->Scroll(0, std::max(0, (sliderTop - 20) / std::max(1, unitY)));
    page->SetFocus();
    Settle(GetFrame());
    // A scrolled window can pass the focus on to one of its children, so it is checked that the
    // slider did not receive it.
    ASSERT_NE(slider, wxWindow::FindFocus());
    ASSERT_TRUE(page->GetScreenRect().Contains(slider->GetScreenRect()));

    const wxPoint over = slider->GetScreenRect().GetPosition() + slider->GetSize() / 2;
    m_simulator.MouseMove(over);
    // The simulated move arrives asynchronously; turning the wheel earlier could send it to
    // whatever lay under the old position.
    ASSERT_TRUE(WaitFor([&] { return wxGetMousePosition() == over; }));
    const int start = page->GetViewStart().y;
    ASSERT_TRUE(Dravnel::Test::TurnWheel(1));
    EXPECT_TRUE(WaitFor([&] { return page->GetViewStart().y > start; })) << "the page scrolls";
    // Handles events still queued after the scroll, so a late change of the slider would be seen
    // by the checks below.
    Pump();
    EXPECT_EQ(5, slider->GetValue());
    EXPECT_FALSE(m_screen->GetSaveButton()->IsEnabled());

    // A slider the user chose takes the wheel as before.
    slider->SetFocus();
    ASSERT_TRUE(WaitFor([&] { return wxWindow::FindFocus() == slider; }));
    // Computed afresh, because the scrolling above moved the slider on the screen.
    const wxPoint onSlider = slider->GetScreenRect().GetPosition() + slider->GetSize() / 2;
    m_simulator.MouseMove(onSlider);
    ASSERT_TRUE(WaitFor([&] { return wxGetMousePosition() == onSlider; }));
    ASSERT_TRUE(Dravnel::Test::TurnWheel(1));
    EXPECT_TRUE(WaitFor([&] { return slider->GetValue() != 5; })) << "the focused slider moves";
    EXPECT_TRUE(m_screen->GetSaveButton()->IsEnabled());
}

/// The seconds a period's label names: "<number> sec", "<number> min" or "<number> h".
long SecondsNamed(const wxString& label)
{
    // Splits at the first space: "5 min" gives 5 × 60 = 300. A number that does not parse or an
    // unknown unit gives -1, so that a changed label format fails the comparison.
    long number = 0;
    const wxString unit = label.AfterFirst(' ');
    if (!label.BeforeFirst(' ').ToLong(&number))
        return -1;
    return unit == "sec" ? number : unit == "min" ? number * 60 : unit == "h" ? number * 3600 : -1;
}

TEST_F(ConfigurationScreenTest, EveryRefreshPeriodReadsTheSameOnTheOptionsPageInTheRequestsPopUpAndToTheScheduler)
{
    // The built-in settings pair the default period with its own label.
    const long defaultIndex = Field("Model", "DefRefreshTime")->GetValue().GetLong();
    EXPECT_EQ(Core::RefreshPeriods::GetLabel(static_cast<int>(defaultIndex)),
              Field("Model", "DefRefreshTimeText")->GetValue().GetString());

    // A child window of the frame, created on the heap and ended with Destroy rather than delete.
    auto* popup = new UI::CritariaPopup(GetFrame());
    for (int index = 0; index < Core::RefreshPeriods::COUNT; ++index)
    {
        // Each index goes through three routes: the page reads it from the store, the pop-up gets
        // it directly, and the scheduler turns it into seconds. Comparing them ties the label
        // texts to the real waiting times.
        Field("Model", "DefRefreshTime")->GetValue() = wxVariant(static_cast<long>(index), "DefRefreshTime");
        Show("General");
        Show("Search");
        auto* slider = Find<wxSlider>("DefRefreshTime");
        ASSERT_NE(nullptr, slider);
        EXPECT_EQ(Core::RefreshPeriods::COUNT - 1, slider->GetMax()) << "one position for each period";
        EXPECT_EQ(index, slider->GetValue());
        const wxString shown = Find("DefRefreshTimeText")->GetLabel();
        popup->SetRefreshTimePeriod(index);
        EXPECT_EQ(shown, popup->GetPeriodText()) << index;
        EXPECT_EQ(SecondsNamed(shown), Core::SearchCriteriaExecuteItem::GetRefreshPeriod(index))
            << index << " \"" << shown << "\"";
    }
    popup->Destroy();

    // The period chosen on the page is stored with its label. (Saving applies the display
    // currency too; the later tests expect the program's own.)
    const int currency = Core::ExchangeRateInfo::GetInstance()->GetSystemCurrency();
    auto* slider = Find<wxSlider>("DefRefreshTime");
    // SetValue sends no event, so the scroll event that follows is what tells the screen about the
    // new position.
    slider->SetValue(4);
    wxScrollEvent moved(wxEVT_SCROLL_CHANGED, slider->GetId(), 4);
    moved.SetEventObject(slider);
    slider->GetEventHandler()->ProcessEvent(moved);
    Save();
    EXPECT_EQ(4, Field("Model", "DefRefreshTime")->GetValue().GetLong());
    EXPECT_EQ("1 min", Field("Model", "DefRefreshTimeText")->GetValue().GetString());
    Core::ExchangeRateInfo::GetInstance()->SetSystemCurrency(currency);
}

TEST_F(ConfigurationScreenTest, OtherPagesShowTheirTitles)
{
    for (const char* name : {"General", "Search", "Account"})
    {
        Show(name);
        // Filling the controls from the store must not be taken for an edit.
        EXPECT_FALSE(m_screen->GetSaveButton()->IsEnabled()) << name;
        Settle(m_screen);
        Shoot(m_screen);
    }
    Show("Search");
    EXPECT_EQ(Find("LessPriceCurrency")->GetLabel(), "USD");
}

TEST_F(ConfigurationScreenTest, HeaderRowHasNoEmptyArrowBand)
{
    Show("Search");
    Settle(m_screen);
    wxWindow* panel = m_screen->FindWindow("backgroundpanel");
    ASSERT_NE(nullptr, panel);
    // The panel answers this event by putting its background bitmap into the request; processing
    // it directly means the answer is there when the call returns.
    wxBackGroundEvent request(wxEVT_BACKGROUND_GET, 0);
    panel->GetEventHandler()->ProcessEvent(request);
    ASSERT_NE(nullptr, request.m_bitmap);
    const wxImage background = request.m_bitmap->ConvertToImage();
    // The title's row, right of the title: the background gradient and nothing drawn on it.
    size_t drawn = 0;
    // Each pixel is compared with column 399 of its own row, so a gradient that changes from row
    // to row counts as undrawn while anything painted to the right is counted.
    for (int y = 0; y < 60; ++y)
        for (int x = 400; x < panel->GetClientSize().x; ++x)
            if (Dravnel::Test::Pixel(background, x, y) != Dravnel::Test::Pixel(background, 399, y))
                ++drawn;
    EXPECT_EQ(0u, drawn);
}

TEST_F(ConfigurationScreenTest, SaveWithoutMonitoringCoreAsksNothingAndStoresTheFile)
{
    Configuration::FieldInfo* threads = Configuration::Settings::GetInstance()->GetField("Model", "IsolatedThreads");
    Show("Search");
    Spin("IsolatedThreads", 9);
    // Changing the thread count marks the edit as one that needs monitoring paused. The save below
    // still stops nothing, as the host has no model.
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
    ThreadLimit limit;
    threads->AddListener(&limit, &ThreadLimit::Set, &ThreadLimit::Error);
    Show("Search");
    Spin("IsolatedThreads", 20);
    Save();
    // 6 is the default the fixture filled in, so the refused 20 left no trace.
    EXPECT_EQ(threads->GetValue().GetLong(), 6);
    EXPECT_EQ(m_host.saves, 0);
    EXPECT_TRUE(m_host.running);
    EXPECT_EQ(Find("IsolatedThreads")->GetToolTipText(), "At most 10 threads.");
    EXPECT_TRUE(m_screen->GetSaveButton()->IsEnabled());
    // The listener lives on the stack while the field lives until the fixture is destroyed, so it
    // must be removed before the test returns.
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
    Cancel();
    EXPECT_EQ(activations, 1);
    // With no current page the next Show cannot take the "same page" path and has to reload, which
    // brings the checkbox back.
    EXPECT_EQ(m_screen->GetCurrentPage(), nullptr);
    Show("General");
    EXPECT_TRUE(Find<wxCheckBox>("MessageOnTop")->GetValue()) << "reloaded from the stored settings";
}

TEST_F(ConfigurationScreenTest, CompanyRowAndTitleShowForACompanyAccountOnly)
{
    // Only type 1 is a company. It stands last so that the page settled and shot after the loop is
    // the one with the company row.
    const struct
    {
        long companyType;
        bool shown;
        const char* title;
    } cases[] = {{0, false, "Personal"}, {2, false, "Personal"}, {1, true, "Company"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.companyType);
        Configuration::UserConfig::GetInstance()->SetCompanyType(c.companyType);
        Show("General");
        Show("Account");
        ASSERT_NE(Find("CompamyNameLabel"), nullptr);
        EXPECT_EQ(Find("CompamyNameLabel")->IsShown(), c.shown);
        EXPECT_EQ(Find("CompamyNameValue")->IsShown(), c.shown);
        EXPECT_EQ(Find("TitleCompany")->GetLabel(), c.title);
    }
    Settle(m_screen);
    Shoot(m_screen);
}

TEST_F(ConfigurationScreenTest, SiteChooserButtonsEnableSaveAndStillMoveTheSite)
{
    // A flat list with six values for each site: group, id, a 1, caption, another 1 and the
    // download flag. The first site's flag is therefore at index 5 and the second's at index 11.
    wxVariant sites(wxVariantList(), "DownloadingSites");
    // One site with the flag off and one with it on, so that each of the two trees has something
    // to move.
    const std::tuple<const char*, long, const char*, bool> entries[] = {{"Germany", 1, "Autos", false},
                                                                        {"Germany", 2, "Wagen", true}};
    for (const auto& [group, id, caption, download] : entries)
    {
        sites.Append(wxVariant(group));
        sites.Append(wxVariant(id));
        sites.Append(wxVariant(1L));
        sites.Append(wxVariant(caption));
        sites.Append(wxVariant(1L));
        sites.Append(wxVariant(download));
    }
    Field("Core", "DownloadingSites")->GetValue() = sites;
    Show("Account");
    auto* chooser = Find<UI::Controls::SitesFilter>("SitesFilter");
    ASSERT_NE(chooser, nullptr);

    // Each press moves the selected site to the other list, and is an edit of the page.
    const struct
    {
        wxTreeCtrl* from;
        wxButton* button;
        int id;
    } presses[] = {{chooser, chooser->GetDownloadButton(), 6601},
                   {chooser->GetAnotherTree(), chooser->GetSkipButton(), 6600}};
    for (const auto& press : presses)
    {
        SCOPED_TRACE(press.id);
        ASSERT_EQ(press.button->GetId(), press.id);
        // Reset by hand before each press; otherwise the second press would pass on the state the
        // first one left behind.
        m_screen->GetSaveButton()->Disable();
        const size_t fromCount = press.from->GetCount();
        wxTreeItemIdValue cookie;
        // Sites sit two levels deep: the first child of the root is the group, and its first child
        // is the site to move.
        const wxTreeItemId group = press.from->GetFirstChild(press.from->GetRootItem(), cookie);
        wxTreeItemIdValue siteCookie;
        const wxTreeItemId site = press.from->GetFirstChild(group, siteCookie);
        ASSERT_TRUE(site.IsOk());
        press.from->SelectItem(site);
        press.button->Enable();
        Press(press.button);
        EXPECT_TRUE(m_screen->GetSaveButton()->IsEnabled());
        // Both the screen's handler and the chooser's must see the same click. Less-than is
        // enough, whether or not an emptied group leaves along with its site.
        EXPECT_LT(press.from->GetCount(), fromCount) << "the chooser's own handler still ran";
    }
    // Index 5 is the flag of the first site: it was moved by the first press, yet the store still
    // says false.
    EXPECT_FALSE(Field("Core", "DownloadingSites")->GetValue()[5].GetBool()) << "stored only by Save";
}

TEST_F(ConfigurationScreenTest, DefaultSoundIsTheProgramsOwnAndLoads)
{
    Show("CallNotifications");
    auto* path = Find<wxTextCtrl>("SoundPath");
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->GetValue(), "sounds/notify2.wav");
    // Loaded the way the play button loads it, never played: there is no audio here.
    wxSound sound;
    // The setting holds a relative path, so it is resolved to a full one before loading.
    EXPECT_TRUE(sound.Create(Core::ModelApp::GetFullPath(path->GetValue(), false)));
    EXPECT_TRUE(sound.IsOk());
}

TEST_F(ConfigurationScreenTest, HidesEveryCaptionButton)
{
    UI::ExtendedButtonStateHash states;
    m_screen->FillButtonsState(states);
    // Checks the whole range of nine ids. Reading an id that was not filled in adds a default
    // entry instead of failing, so the comparison has to catch it.
    for (int id = 204; id <= 212; ++id)
        EXPECT_EQ(states[id], 16) << id;
}

} // namespace

// A timer holds at most INT_MAX milliseconds (about 596 hours): a longer interval is waited in
// stretches instead of wrapping into a negative period.
TEST_F(ConfigurationScreenTest, TheRateTimerWaitsLongIntervalsInStretches)
{
    const int most = std::numeric_limits<int>::max();
    struct Case
    {
        long hours;
        std::vector<int> periods; // the timer's period at the start and after each tick
    };
    // An hour is 3,600,000 ms, so 596 hours still fit in an int. 597 hours are 1,716,353 ms too
    // long: one full stretch, then that rest. 2000 hours take three full stretches and 757,549,059
    // ms. The last entry of the two long cases shows the cycle starting over. The LL suffixes keep
    // the sums out of int range.
    const Case cases[] = {
        {24, {86400000, 86400000}},
        {596, {2145600000, 2145600000}},
        {597, {most, static_cast<int>(2149200000LL - most), most}},
        {2000, {most, most, most, static_cast<int>(7200000000LL - 3LL * most), most}},
    };
    Field("ExchangeRates", "SourceId")->GetValue() = wxString("cbr");
    for (const Case& entry : cases)
    {
        SCOPED_TRACE(entry.hours);
        Field("ExchangeRates", "UpdateRatesInHours")->GetValue() = entry.hours;
        // The screen is rebuilt so that its timer starts from the interval just stored.
        DropScreen();
        MakeScreen();
        // Taken anew in each round, since the timer belongs to the screen and goes with it.
        const wxTimer& timer = m_screen->GetRateTimer();
        ASSERT_TRUE(timer.IsRunning());
        EXPECT_EQ(entry.periods[0], timer.GetInterval());
        for (size_t tick = 1; tick < entry.periods.size(); ++tick)
        {
            // Hands the screen a tick at once instead of waiting for hours. The event wants a
            // non-const timer, hence the cast.
            wxTimerEvent event(const_cast<wxTimer&>(timer));
            m_screen->GetEventHandler()->ProcessEvent(event);
            EXPECT_TRUE(timer.IsRunning()) << tick;
            EXPECT_EQ(entry.periods[tick], timer.GetInterval()) << tick;
        }
    }
    Field("ExchangeRates", "SourceId")->GetValue() = wxString();
}
