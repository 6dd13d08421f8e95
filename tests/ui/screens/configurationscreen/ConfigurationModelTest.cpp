// The settings screen against the real model and its peers: the content-service stand-in
// (rates, mail templates, relayed mail), the SMTP sink, the database and the monitoring
// engine, with the settings file written into the user data folder.

#include "../../../core/authentication/StandInOptions.h"
#include "ModelFixture.h"
#include "ScreenFixture.h"
#include "SmtpPeers.h"
#include "configuration/FieldInfo.h"
#include "configuration/MailingConfig.h"
#include "configuration/SettingsFile.h"
#include "core/authent/AccountData.h"
#include "core/authent/AccountKeys.h"
#include "core/model/ModelApp.h"
#include "data/ExchangeRateInfo.h"
#include "data/Inform.h"
#include "database/DataBaseProvider.h"
#include "support/LogCapture.h"
#include "support/Screenshot.h"
#include "ui/controls/UrlLauncher.h"
#include "ui/dialogs/ISettingsHost.h"
#include "ui/dialogs/RatesDlg.h"
#include "workflowcore/Manager.h"
#include "workflowcore/WorkFlowCore.h"
#include "wxpoco/SmtpMailer.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <memory>
#include <wx/bmpbuttn.h>
#include <wx/checkbox.h>
#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/hyperlink.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

namespace Dravnel::Test
{
namespace
{

// Drives the settings screen the way a user would (page, control, Save or Cancel) and then checks
// the results outside it: stored settings, the settings file, mails, rates, the account store and
// the monitoring engine. The fixture builds the model and the host before the screen and takes
// them down after it, so the screen has both for as long as it exists. The host carries out the
// screen's requests on the real model and counts them. Message boxes and dialogs run inside the
// click that opens them, so their answers are queued before the click.
constexpr int USD = 800;
constexpr int EUR = 801;
constexpr int RUB = 802;

/// The application's side for the screen: the model, its monitoring engine, and the
/// settings file in the user data folder.
class ModelHost : public UI::ISettingsHost
{
public:
    explicit ModelHost(ModelHolder& models) : m_models(models) {}

    // The screen and the test body get the same model object, so a change made through one is seen
    // by the other.
    Core::ModelApp* GetModel() override { return &m_models.Model(); }
    // Built on State(), so a model without an engine (state 2) counts as neither running nor
    // paused.
    bool IsMonitoringRunning() override { return State() == 0; }
    bool IsMonitoringPaused() override { return State() == 1; }
    void StartMonitoring() override
    {
        // Counted before the engine is looked up, so the counter records what the screen asked for
        // even when there is no engine to start.
        ++starts;
        if (Core::WorkFlowCore* core = m_models.Model().GetCore())
            core->Start();
    }
    void StopMonitoring() override
    {
        // Counts requests in the same way as the start counter. Tests compare it with State() to
        // tell "stopped and started again" from "never touched".
        ++stops;
        if (Core::WorkFlowCore* core = m_models.Model().GetCore())
            core->Stop();
    }
    void SaveSettings() override
    {
        // The real file is written too, so tests can check both that a save was asked for and what
        // reached the disk. EXPECT rather than ASSERT lets the screen's save handling run on after
        // a failed write.
        ++saves;
        EXPECT_TRUE(Configuration::SettingsFile::Save(SettingsPath()));
    }
    // Only counted: a real restart would end the test process.
    void Restart(const wxString&) override { ++restarts; }
    wxString GetAccountPageUrl() override { return accountPage; }
    bool IsStartAtLogin() override { return false; }
    // Answers as a cancelled dialog does, with an empty path.
    wxString ChooseFile(wxWindow*, const wxString&, const wxString&, const wxString&) override { return wxString(); }
    wxString ChooseFolder(wxWindow*, const wxString&, const wxString&) override { return chosenFolder; }

    wxString SettingsPath() const { return m_models.m_home.File("dravnel.config"); }
    /// 0 running, 1 paused, 2 stopped or no engine.
    int State()
    {
        // Asked afresh on each call, because the engine exists only after CreateEngine and most
        // tests here run without one.
        Core::WorkFlowCore* core = m_models.Model().GetCore();
        return core ? core->GetCurrentState() : 2;
    }

    int starts = 0;
    int stops = 0;
    int saves = 0;
    int restarts = 0;
    /// What the folder dialog answers; empty: cancelled.
    wxString chosenFolder;
    /// The account page the installation names.
    wxString accountPage = "https://127.0.0.1/account";

private:
    // A reference, not a copy: the holder must outlive the host. The fixture ensures this by
    // declaring the holder first.
    ModelHolder& m_models;
};

/// Refuses every value above 10 with its own message.
class Limit : public wxObject
{
public:
    // Returning false refuses the value: 10 passes, 12 does not. The field then keeps its old
    // value and the screen shows the text from Error() as the control's tooltip.
    bool Set(const wxVariant& value) { return value.GetLong() <= 10; }
    wxString Error() { return "At most 10 threads."; }
};

// Reads the whole file in binary mode, so that two results can be compared byte for byte. A file
// that cannot be opened gives an empty string, which is why a caller that needs a written file
// checks for emptiness first.
std::string FileBytes(const wxString& path)
{
    wxFFile file(path, "rb");
    if (!file.IsOpened())
        return std::string();
    std::string bytes(static_cast<size_t>(file.Length()), '\0');
    file.Read(bytes.data(), bytes.size());
    return bytes;
}

// Each test gets a started model, a real screen and known rates. The content service is only
// constructed here: tests that need it start it through SignIn or by themselves, the others run
// without it.
class ConfigurationModelTest : public ScreenFixture
{
protected:
    // The order matters: the model is started first, then the account store and the host are
    // registered, and the screen comes last because it works with all of them.
    ConfigurationModelTest()
    {
        m_models.Start();
        Configuration::MailingConfig::SetAccountStore(&m_models.m_accounts);
        UI::ISettingsHost::Set(&m_host);
        Core::ExchangeRateInfo* rates = Core::ExchangeRateInfo::GetInstance();
        rates->SetSystemCurrency(RUB);
        // Rates are prices of one unit: 75 roubles for a dollar. The reverse rate of the dollar is
        // stored separately, 1/75 here, so tests that change the dollar check both directions.
        rates->SetRate(USD, RUB, 75.0);
        rates->SetRate(EUR, RUB, 80.0);
        rates->SetRate(RUB, USD, 1.0 / 75.0);
        Field("MeasureUI", "Currency")->GetValue() = 2L;
        MakeScreen();
    }
    ~ConfigurationModelTest() override
    {
        // The screen goes first, while the host, the settings and the model still exist. Only then
        // are the global pointers cleared, so that nothing registered outlives this fixture's
        // members, and the model is stopped last.
        DropScreen();
        UI::ISettingsHost::Set(nullptr);
        delete Core::Inform::GetInstance();
        Configuration::MailingConfig::Free();
        Configuration::MailingConfig::SetAccountStore(nullptr);
        m_models.Stop();
    }

    /// Logs the dealer in at the content-service stand-in.
    void SignIn()
    {
        // Done before the first request, since the service is reached over TLS with a certificate
        // of the test authority. The endpoint can be set only after Start, when the address is
        // known.
        TrustTestAuthority();
        std::string error;
        ASSERT_TRUE(m_service.Start(StandInOptions(m_models.m_home), error)) << error;
        m_models.m_installation.SetEndpoint(wxString::FromUTF8(m_service.Url()));
        Core::AccountData account;
        account.email = "dealer@dravnel.test";
        // The credential holds characters that have a meaning in URLs and form data (&, =, +, #
        // and %), so the login works only if they are escaped on the way to the service.
        account.firstCredential = "key&two=2+#%";
        account.secondCredential = "key one";
        ASSERT_TRUE(m_models.m_accounts.Save(account));
        // Logs in with the account just saved and fills the profile fields shown on the "Account"
        // page. A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(m_models.Model().UpdateInfo());
    }

    /// The "CallNotifications" page with the digest on and the account chosen.
    void MailPage(const char* account)
    {
        // The choices stay on the page: nothing is saved, so a test mail sent afterwards has to
        // use the page's values rather than the stored settings.
        Show("CallNotifications");
        Click<wxCheckBox>("UseSendByMail", wxEVT_CHECKBOX);
        Click<wxRadioButton>(account, wxEVT_RADIOBUTTON);
    }

    /// The message of the one box the test mail showed, answered with OK.
    wxString SendTestMail()
    {
        // The count is taken and the answer queued before the press, because the box opens and
        // closes within it. Comparing with the earlier count lets a test call this several times,
        // although the list of shown boxes keeps growing.
        const size_t before = m_modal.GetShown().size();
        m_modal.Answer(wxID_OK);
        Press(Find("SendTestMailButton"));
        EXPECT_EQ(m_modal.GetShown().size(), before + 1);
        return m_modal.GetShown().empty() ? wxString() : m_modal.GetShown().back().message;
    }

    /// Presses the rates button; `inside` runs in the rates dialog's modal loop and must end
    /// it (no ASSERT there: the loop would never end).
    void EditRates(const std::function<void(UI::RatesDlg&)>& inside)
    {
        // The callback works on the screen's own typed dialog, so the generic pointer is not used.
        // It is queued first because the press returns only after the dialog has closed.
        m_modal.ShowAndRun([this, inside](wxDialog*) { inside(*m_screen->GetRatesDlg()); });
        Press(Find("ExchangeButton"));
    }
    static wxTextCtrl* RateField(UI::RatesDlg& dialog, size_t row)
    {
        // The dialog keeps three controls for each currency row and the editable rate is the
        // second: row 0 (dollar) is control 1, row 1 (euro) is control 4.
        return dynamic_cast<wxTextCtrl*>(dialog.GetRateControls()[3 * row + 1]);
    }
    static void PressOk(UI::RatesDlg& dialog) { Press(dialog.FindWindow(wxID_OK)); }

    size_t RelayedMails() const
    {
        wxArrayString mails;
        const wxString folder = m_models.m_home.File("mails");
        return wxDirExists(folder) ? wxDir::GetAllFiles(folder, &mails) : 0;
    }

    // Members are built in this order and destroyed in reverse: the host takes a reference to the
    // models, so it has to come after them.
    ModelHolder m_models;
    ModelHost m_host{m_models};
    ContentService::ContentService m_service;
};

TEST_F(ConfigurationModelTest, AFailedMoveOfTheDataFilesKeepsTheFolderAndTellsTheUser)
{
    Configuration::FieldInfo* folder = Field("Model", "DataFilesPath");
    // The stored form of the path is kept as well as the full one, because a refused move must
    // leave the setting exactly as it was written.
    const wxString stored = folder->GetValue().GetString();
    ASSERT_TRUE(wxFileName::Mkdir(Core::ModelApp::GetFullPath(stored, false) + "/imgs/2024-05-01", wxS_DIR_DEFAULT,
                                  wxPATH_MKDIR_FULL));
    const wxString photo = Core::ModelApp::GetFullPath(stored, true) + "imgs/2024-05-01/Sa.jpg";
    // The temporary file object closes at the end of the statement, so the photo is complete on
    // disk before the move is tried. The other files made this way rely on the same.
    ASSERT_TRUE(wxFFile(photo, "wb").Write(wxString("jpeg")));

    // The chosen folder cannot take the photos: a file stands where their folder must go.
    const wxString blocked = m_models.m_home.File("blocked") + wxFILE_SEP_PATH;
    ASSERT_TRUE(wxFileName::Mkdir(blocked, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    ASSERT_TRUE(wxFFile(blocked + "imgs", "wb").Write(wxString("not a folder")));
    Show("General");
    m_host.chosenFolder = blocked;
    Press(Find("ButtonOpen"));
    // Choosing a folder only fills the field. The move is tried on Save, which is why the answer
    // to the error box is queued after this line.
    EXPECT_EQ(blocked, Find<wxTextCtrl>("DataFilesPath")->GetValue());
    m_modal.Answer(wxID_OK);
    Save();
    ASSERT_EQ(1u, m_modal.GetShown().size()) << "the user is told";
    EXPECT_EQ("Error", m_modal.GetShown()[0].title);
    EXPECT_TRUE(m_modal.GetShown()[0].message.Contains(blocked)) << m_modal.GetShown()[0].message;
    EXPECT_TRUE(wxFileExists(photo)) << "the photos stay";
    EXPECT_EQ(stored, folder->GetValue().GetString());
    EXPECT_EQ(stored, Find<wxTextCtrl>("DataFilesPath")->GetValue());
    // The file is searched as raw text for the old folder in its element. The blocked folder's
    // name must not appear anywhere, which also rules out a half-updated setting.
    const std::string file = FileBytes(m_host.SettingsPath());
    EXPECT_NE(std::string::npos, file.find("<string>" + stored.utf8_string() + "</string>"))
        << "the settings file keeps the old folder";
    EXPECT_EQ(std::string::npos, file.find("blocked"));

    // A folder that can take them: the photos move and the setting follows, without a word.
    const wxString fresh = m_models.m_home.File("fresh") + wxFILE_SEP_PATH;
    // This folder does not exist yet, so the move has to create it. No answer is queued, and the
    // count of boxes staying at 1 shows that none appeared.
    m_host.chosenFolder = fresh;
    Press(Find("ButtonOpen"));
    Save();
    EXPECT_EQ(1u, m_modal.GetShown().size());
    EXPECT_TRUE(wxFileExists(fresh + "imgs/2024-05-01/Sa.jpg"));
    EXPECT_FALSE(wxFileExists(photo));
    // The setting may be stored in a shorter form than the chosen path, so it is compared after
    // being made absolute. The second argument asks for a closing separator, which the chosen
    // folder also has.
    EXPECT_EQ(fresh, Core::ModelApp::GetFullPath(folder->GetValue().GetString(), true));
}

// A folder typed into the field was stored as it was: no folder made, no photo moved (the
// program then looked for every photo in the new folder), no word for a path below a file.
// It gets the move and the checks of a chosen one.
TEST_F(ConfigurationModelTest, ATypedDataFilesFolderMovesThePhotosOrIsRefusedLikeAChosenOne)
{
    Configuration::FieldInfo* folder = Field("Model", "DataFilesPath");
    const wxString stored = folder->GetValue().GetString();
    ASSERT_TRUE(wxFileName::Mkdir(Core::ModelApp::GetFullPath(stored, false) + "/imgs/2024-05-01", wxS_DIR_DEFAULT,
                                  wxPATH_MKDIR_FULL));
    wxString photo = Core::ModelApp::GetFullPath(stored, true) + "imgs/2024-05-01/Sa.jpg";
    ASSERT_TRUE(wxFFile(photo, "wb").Write(wxString("jpeg")));
    const wxString file = m_models.m_home.File("a-file");
    ASSERT_TRUE(wxFFile(file, "wb").Write(wxString("not a folder")));

    // The cases run in order on one screen and build on each other: two refusals leave the photo
    // where it was, the third case moves it to "typed", and the fourth moves it on from there to
    // "moved" below the data folder.
    const struct
    {
        const char* name;
        wxString typed;
        /// Empty: the typed folder is refused and the photos stay.
        wxString movedTo;
    } cases[] = {
        {"below a file", file + "/photos", wxString()},
        {"blank", "   ", wxString()},
        {"a new folder", m_models.m_home.File("typed") + wxFILE_SEP_PATH,
         m_models.m_home.File("typed") + wxFILE_SEP_PATH},
        {"relative to the data folder", "moved", Core::ModelApp::GetFullPath("moved", false) + wxFILE_SEP_PATH},
    };
    Show("General");
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.name);
        // Read again for each case, since a successful move changes what the next refusal or move
        // starts from.
        const wxString before = folder->GetValue().GetString();
        const size_t boxes = m_modal.GetShown().size();
        Find<wxTextCtrl>("DataFilesPath")->SetValue(test.typed);
        // An answer is queued only where a box is expected, so that no leftover answer can serve a
        // later case.
        if (test.movedTo.empty())
            m_modal.Answer(wxID_OK);
        Save();
        if (test.movedTo.empty())
        {
            ASSERT_EQ(boxes + 1, m_modal.GetShown().size()) << "the user is told";
            EXPECT_EQ("Error", m_modal.GetShown().back().title);
            EXPECT_TRUE(m_modal.GetShown().back().message.Contains(test.typed)) << m_modal.GetShown().back().message;
            EXPECT_TRUE(wxFileExists(photo)) << "the photos stay";
            EXPECT_EQ(before, folder->GetValue().GetString());
            EXPECT_EQ(before, Find<wxTextCtrl>("DataFilesPath")->GetValue());
            // Even after a refusal the settings file must hold the folder that was valid before
            // this case, not the typed one.
            EXPECT_NE(std::string::npos,
                      FileBytes(m_host.SettingsPath()).find("<string>" + before.utf8_string() + "</string>"));
            continue;
        }
        EXPECT_EQ(boxes, m_modal.GetShown().size()) << "without a word";
        const wxString moved = test.movedTo + "imgs/2024-05-01/Sa.jpg";
        EXPECT_TRUE(wxFileExists(moved));
        EXPECT_FALSE(wxFileExists(photo));
        // The text is stored as typed: "moved" stays relative although the photo went to the full
        // path made from it.
        EXPECT_EQ(test.typed, folder->GetValue().GetString());
        // The next case starts from the new place. Without this it would look for the photo where
        // the previous move took it away.
        photo = moved;
    }
}

TEST_F(ConfigurationModelTest, OwnAccountTestMailGoesThroughThePagesUnsavedServerToTheAccountAddress)
{
    SignIn();
    SmtpPeer peer;
    ASSERT_NE(0, peer.Port()) << "aiosmtpd did not start";
    // Set after SignIn, which fills the profile from the service and would overwrite it. The value
    // becomes the receiver of the test mail.
    Field("Authentication", "EmailValue")->GetValue() = "buyer@dravnel.test";
    Configuration::MailingConfig::GetInstance();
    // Goes straight into the setting, not through the page, so the first case below can show that
    // the stored password is used while the password field is unedited.
    ASSERT_TRUE(Field("Mailing", "Password")->SetValue(wxVariant(SmtpPassword)));

    MailPage("OwnAccount");
    Find<wxTextCtrl>("Sender")->SetValue("monitor@dravnel.test");
    Find<wxTextCtrl>("SmptServer")->SetValue("127.0.0.1");
    Find<wxTextCtrl>("UserName")->SetValue(SmtpUser);
    Spin("SmtpPort", peer.Port());

    // The stored password logs in until the password text is edited; then the typed one. The
    // own account is chosen on the page only: the stored password once came from the shared
    // account the saved settings still chose.
    const struct
    {
        // Null leaves the password field alone. The last number is the total of mails received so
        // far, not the mails of this case: 1 after the first, still 1 after the refused login, 2
        // after the corrected one.
        const char* typed;
        const char* message;
        int mails;
    } cases[] = {{nullptr, "Test e-mail was sent to the receiver! Check your e-mail.", 1},
                 {"not-the-password", "Unable to connect to SMTP server! Please check your email settings.", 1},
                 {SmtpPassword, "Test e-mail was sent to the receiver! Check your e-mail.", 2}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.typed ? c.typed : "stored");
        if (c.typed)
            Find<wxTextCtrl>("Password")->SetValue(c.typed);
        EXPECT_EQ(SendTestMail(), c.message);
        // The pair of checks fixes the exact count: mail n has arrived and mail n + 1 has not.
        EXPECT_TRUE(peer.HasMessage(c.mails));
        EXPECT_FALSE(peer.HasMessage(c.mails + 1));
    }
    std::string eml;
    ASSERT_TRUE(peer.HasMessage(1, &eml));
    EXPECT_NE(eml.find("To: <buyer@dravnel.test>"), std::string::npos) << eml.substr(0, 800);
    EXPECT_NE(eml.find("Subject: New offers: Dravnel your mail settings test"), std::string::npos);
    EXPECT_NE(eml.find("text/html"), std::string::npos);
    EXPECT_NE(eml.find("YOUR EMAIL ACCOUNT SETTINGS ARE CORRECT."), std::string::npos);
    // The server was typed on the page and used for sending, yet the setting is still empty
    // because Save was never pressed.
    EXPECT_EQ(Field("Mailing", "SmptServer")->GetValue().GetString(), "") << "sending changes no setting";
    EXPECT_EQ(m_host.saves, 0);
}

TEST_F(ConfigurationModelTest, SilentSmtpServerEndsTheTestMailAtTheScreensShortLimit)
{
    SignIn();
    RawSmtpServer silent("");
    MailPage("OwnAccount");
    Find<wxTextCtrl>("Sender")->SetValue("monitor@dravnel.test");
    Find<wxTextCtrl>("SmptServer")->SetValue("127.0.0.1");
    Spin("SmtpPort", silent.Port());
    // The steady clock is not moved by changes of the system time, which could otherwise spoil the
    // measured wait.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(SendTestMail(), "Unable to connect to SMTP server! Please check your email settings.");
    const auto waited =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    // A refused connection would give the same message at once, so the lower bound proves that the
    // mailer really waited, with a second of tolerance. The upper bound shows that the screen
    // passes its own limit instead of the mailer's default.
    EXPECT_GE(waited, UI::ConfigurationScreen::TestMailTimeLimitMs - 1000);
    EXPECT_LT(waited, SmtpMailer::DefaultTimeLimitMs) << "the window waited for the digest's limit";
}

TEST_F(ConfigurationModelTest, BuiltInAccountTestMailIsRelayedByTheService)
{
    SignIn();
    MailPage("DravnelAccount");
    const struct
    {
        // As in the own-account test, the count is a running total: the denied request shows an
        // error and adds no mail, so it stays at 1.
        ContentService::Fault fault;
        const char* message;
        size_t mails;
    } cases[] = {{ContentService::Fault::None, "Test e-mail was sent to the receiver! Check your e-mail.", 1},
                 {ContentService::Fault::Denied, "Dravnel mail server problem, please check later or inform us", 1}};
    for (const auto& c : cases)
    {
        m_service.SetFault("sendMail", c.fault);
        EXPECT_EQ(SendTestMail(), c.message);
        EXPECT_EQ(RelayedMails(), c.mails);
    }
    wxArrayString mails;
    wxDir::GetAllFiles(m_models.m_home.File("mails"), &mails);
    // Has to hold before the first entry is read. A wrong count ends the test here instead of
    // reading outside the array.
    ASSERT_EQ(mails.size(), 1u);
    const std::string mail = FileBytes(mails[0]);
    EXPECT_NE(mail.find("Subject: Dravnel your mail settings test"), std::string::npos) << mail;
    EXPECT_NE(mail.find("Title: YOUR EMAIL ACCOUNT SETTINGS ARE CORRECT."), std::string::npos);
    EXPECT_NE(mail.find("to test your mail account settings."), std::string::npos);
}

TEST_F(ConfigurationModelTest, AccountIsChangedOnlyWhenTheServiceAcceptsItAndCanBeRemoved)
{
    TrustTestAuthority();
    std::string error;
    ASSERT_TRUE(m_service.Start(StandInOptions(m_models.m_home), error)) << error;
    m_models.m_installation.SetEndpoint(wxString::FromUTF8(m_service.Url()));
    const Core::AccountData dealer{"dealer@dravnel.test", "key&two=2+#%", "key one", "token"};
    // An account exists from the start, so the test can show that a refused attempt or a cancelled
    // dialog does not replace it.
    ASSERT_TRUE(m_models.m_accounts.Save(dealer));
    Show("Account");

    // Types into the account dialog's fields and presses "Log in".
    const auto logIn = [this](wxDialog* dialog, const char* email, const char* password)
    {
        // The input below consists of simulated mouse and key events, which reach the dialog only
        // once it is on screen and has settled.
        dialog->Show();
        ASSERT_TRUE(WaitFor([dialog] { return dialog->IsShownOnScreen(); }));
        Settle(dialog);
        for (const auto& [name, text] : {std::pair<const char*, const char*>{"email", email}, {"password", password}})
        {
            auto* field = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(name));
            ASSERT_NE(nullptr, field) << name;
            // ChangeValue empties the field without sending a text event. The click then lands 10
            // pixels from the right edge at half height and gives the field the focus for typing.
            field->ChangeValue(wxString());
            GuiTest::Click(field, wxPoint(field->GetClientSize().x - 10, field->GetClientSize().y / 2));
            m_simulator.Text(text);
        }
        // Typed keys arrive through the event queue. Return is pressed only after the password
        // field holds the whole text, or the dialog would be confirmed with a part of it.
        ASSERT_TRUE(WaitFor(
            [dialog, password]
            {
                auto* field = dynamic_cast<wxTextCtrl*>(dialog->FindWindow("password"));
                return field && field->GetValue() == password;
            }));
        m_simulator.Char(WXK_RETURN);
    };
    wxString refusal;
    m_modal.ShowAndRun([&](wxDialog* dialog) { logIn(dialog, "typed@dravnel.test", "wrong"); });
    m_modal.ShowAndRun(
        [&](wxDialog* dialog)
        {
            // The same dialog again, telling why.
            for (wxWindow* child : dialog->FindWindow("backgroundpanel")->GetChildren())
                if (auto* label = dynamic_cast<wxStaticText*>(child);
                    label && label->GetLabelText().Contains("refused"))
                {
                    refusal = label->GetLabelText();
                    // The label is wrapped for display. Joining its lines lets the sentence be
                    // found wherever the break falls.
                    refusal.Replace("\n", " ");
                }
            Dravnel::Test::Screenshot(dialog).Save("ConfigurationModelTest.AccountRefused");
            logIn(dialog, "typed@dravnel.test", "typed password 1");
        });
    m_modal.Answer(wxID_OK);
    // One press uses up everything queued: the first dialog with the wrong password, the second
    // with the accepted one, then the message box. That makes the three entries checked below.
    Press(Find("ChangeAccount"));
    EXPECT_TRUE(refusal.Contains("refused this e-mail address and password")) << refusal;
    ASSERT_EQ(3u, m_modal.GetShown().size());
    EXPECT_TRUE(m_modal.GetShown().back().message.Contains("The account was accepted and kept"));
    Core::AccountData stored;
    ASSERT_TRUE(m_models.m_accounts.Load(stored));
    // The store holds credentials derived from the address and password, not the typed password,
    // so the expected values are derived in the same way.
    const Core::AccountData typed = Core::AccountKeys::Derive("typed@dravnel.test", "typed password 1");
    EXPECT_EQ(typed.email, stored.email);
    EXPECT_EQ(typed.firstCredential, stored.firstCredential);
    EXPECT_EQ(typed.secondCredential, stored.secondCredential);

    // Cancelling a change keeps the account; removing it asks first.
    m_modal.Answer(wxID_CANCEL);
    Press(Find("ChangeAccount"));
    m_modal.Answer(wxID_NO);
    Press(Find("RemoveAccount"));
    // Loaded after both the cancelled change and the "No" to removal: neither may touch the stored
    // account.
    ASSERT_TRUE(m_models.m_accounts.Load(stored));
    EXPECT_EQ(typed.email, stored.email);
    m_modal.Answer(wxID_YES);
    Press(Find("RemoveAccount"));
    // Loading still succeeds after the removal. An account that is gone shows itself by empty
    // fields, not by a failed Load.
    ASSERT_TRUE(m_models.m_accounts.Load(stored));
    EXPECT_EQ("", stored.email);
    EXPECT_EQ("", stored.firstCredential);
}

// After "Remove account" the page still showed the removed account's profile, and the
// settings file kept it.
TEST_F(ConfigurationModelTest, RemovingTheAccountTakesItsProfileOffThePage)
{
    SignIn();
    Show("Account");
    const auto shown = [this](const char* name) { return Find(name)->GetLabel(); };
    // Makes sure the profile was on the page first; otherwise the empty labels after the removal
    // would prove nothing.
    EXPECT_EQ("Anna Dealer", shown("NameValue"));
    EXPECT_EQ("anna@dravnel.test", shown("EmailValue"));
    m_modal.Answer(wxID_YES);
    Press(Find("RemoveAccount"));
    Core::AccountData stored;
    ASSERT_TRUE(m_models.m_accounts.Load(stored));
    EXPECT_EQ("", stored.email);
    for (const char* name :
         {"NameValue", "EmailValue", "CountryValue", "CityValue", "ZipCodeValue", "AddressValue", "PhoneValue"})
    {
        // The setting and the label are checked separately, since clearing one does not by itself
        // clear the other.
        EXPECT_EQ("", Field("Authentication", name)->GetValue().GetString()) << name;
        EXPECT_EQ("", shown(name)) << name;
    }
    Shoot(m_screen);
    const std::string file = FileBytes(m_host.SettingsPath());
    EXPECT_EQ(std::string::npos, file.find("Anna Dealer"));
    EXPECT_EQ(std::string::npos, file.find("anna@dravnel.test"));
}

TEST_F(ConfigurationModelTest, SaveWritesTheEditedRatesToTheDataBaseAndCancelReadsThemBack)
{
    ASSERT_TRUE(m_models.Model().InitDB("dravnel.db"));
    Core::ExchangeRateInfo* rates = Core::ExchangeRateInfo::GetInstance();
    Core::DataBaseProvider* database = m_models.Model().GetDataBaseProvider();
    // Puts the starting rates into the database, so that it has rows for both currencies before
    // the first edit.
    ASSERT_TRUE(database->SaveRates(rates));
    Show("Language");

    EditRates(
        [](UI::RatesDlg& dialog)
        {
            EXPECT_EQ(dialog.GetBaseCurency(), RUB);
            // The dialog shows the price of 100 units: 50 roubles for 100 dollars is a rate of
            // 0.5, and the reverse rate becomes 1 / 0.5 = 2.
            RateField(dialog, 0)->SetValue("50");
            PressOk(dialog);
        });
    // OK already changes the shared rates in memory. Only Save, further down, carries them to the
    // database.
    EXPECT_DOUBLE_EQ(rates->GetRate(USD, RUB), 0.5);
    EXPECT_DOUBLE_EQ(rates->GetRate(RUB, USD), 2.0);
    EXPECT_TRUE(m_screen->GetSaveButton()->IsEnabled());
    Save();
    EXPECT_EQ(m_host.saves, 1);
    // Spoils the rate in memory on purpose, so that the 0.5 read next can only have come from the
    // database.
    rates->SetRate(USD, RUB, 1.0);
    ASSERT_TRUE(database->FillRates(rates));
    EXPECT_DOUBLE_EQ(rates->GetRate(USD, RUB), 0.5) << "stored by Save";
    EXPECT_DOUBLE_EQ(rates->GetRate(RUB, USD), 2.0);

    // An edit that is not saved is read back from the database by Cancel.
    EditRates(
        [](UI::RatesDlg& dialog)
        {
            // 60 for 100 units gives 0.6 in memory. The database still holds 0.5, and that is what
            // Cancel brings back.
            RateField(dialog, 0)->SetValue("60");
            PressOk(dialog);
        });
    EXPECT_DOUBLE_EQ(rates->GetRate(USD, RUB), 0.6);
    Cancel();
    EXPECT_DOUBLE_EQ(rates->GetRate(USD, RUB), 0.5);
    EXPECT_DOUBLE_EQ(rates->GetRate(RUB, USD), 2.0);
    EXPECT_EQ(m_host.saves, 1);
}

TEST_F(ConfigurationModelTest, RefreshFromTheServiceRewritesBothRowsAndTheLastUpdateLabel)
{
    SignIn();
    Core::ExchangeRateInfo* rates = Core::ExchangeRateInfo::GetInstance();
    // Put in again after SignIn, so that the dialog starts from known numbers whatever the login
    // did to the rates.
    rates->SetSystemCurrency(RUB);
    rates->SetRate(USD, RUB, 75.0);
    rates->SetRate(EUR, RUB, 80.0);
    rates->SetSourceId("ecb");
    Show("Language");
    const wxString before = Find("LastUpdateTime")->GetLabel();

    wxString shownTime;
    EditRates(
        [&](UI::RatesDlg& dialog)
        {
            EXPECT_EQ(dialog.GetSource().GetId(), "ecb");
            // Prices of 100 units again: 75 * 100 = 7500 for the dollar and 80 * 100 = 8000 for
            // the euro.
            EXPECT_EQ(RateField(dialog, 0)->GetValue(), "7500.00");
            EXPECT_EQ(RateField(dialog, 1)->GetValue(), "8000.00");
            // The service gives 90 roubles and 0.9 euro for a dollar: 100 euro cost 10000 roubles.
            Press(dialog.GetRefreshButton());
            // The euro's price is worked out through the dollar: 90 / 0.9 = 100 roubles for one
            // euro, 10000 for a hundred.
            EXPECT_EQ(RateField(dialog, 0)->GetValue(), "9000.00");
            EXPECT_EQ(RateField(dialog, 1)->GetValue(), "10000.00");
            // Kept for the check after the dialog has closed: the page's label must show the very
            // same text.
            shownTime = dialog.GetLastUpdateTime();
            EXPECT_NE(shownTime, before);
            EXPECT_FALSE(shownTime.empty());
            Settle(&dialog);
            Shoot(&dialog);
            PressOk(dialog);
        });
    EXPECT_EQ(Find("LastUpdateTime")->GetLabel(), shownTime);
    auto* link = Find<wxHyperlinkCtrl>("Link");
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->GetURL(), "https://127.0.0.1/rates/ecb");
    EXPECT_TRUE(link->IsShown());
    EXPECT_FALSE(Find("LinkStatic")->IsShown());
    EXPECT_TRUE(m_screen->GetSaveButton()->IsEnabled());
    // The 9000 of the dialog is stored per unit: 9000 / 100 = 90.
    EXPECT_DOUBLE_EQ(rates->GetRate(USD, RUB), 90.0);
}

// The user code is a credential: the account page gets it only over TLS, as the seller-route
// link of the contact page does.
TEST_F(ConfigurationModelTest, TheAccountPageGetsTheUserCodeOnlyOverHttps)
{
    // The address named by the installation and whether it may be opened. The upper-case scheme
    // has to pass, while other schemes, a missing scheme and an empty address must not.
    struct Case
    {
        const char* page;
        bool opened;
    };
    const Case cases[] = {
        {"https://127.0.0.1/account", true}, {"HTTPS://127.0.0.1/account", true}, {"http://127.0.0.1/account", false},
        {"ftp://127.0.0.1/account", false},  {"127.0.0.1/account", false},        {"", false},
    };
    std::vector<wxString> opened;
    // Replaces the desktop's opener, so no browser starts and each address can be inspected.
    // Returning true reports the address as opened.
    UI::Controls::UrlLauncher::SetOpener(
        [&opened](const wxString& url)
        {
            opened.push_back(url);
            return true;
        });
    // The desktop's opener comes back however the test ends.
    const std::unique_ptr<void, void (*)(void*)> restore(&opened,
                                                         [](void*) { UI::Controls::UrlLauncher::SetOpener({}); });
    Show("Account");
    for (const Case& entry : cases)
    {
        SCOPED_TRACE(entry.page);
        // The list and the log capture start empty for each case, so an address or warning from an
        // earlier one cannot count for this one.
        opened.clear();
        m_host.accountPage = entry.page;
        LogCapture log;
        Press(Find("EditUser"));
        if (entry.opened)
        {
            ASSERT_EQ(1u, opened.size());
            // The configured address is kept as written, including its upper-case scheme, and the
            // user code is added as a query parameter.
            EXPECT_TRUE(opened[0].StartsWith(wxString(entry.page) + "?secret=")) << opened[0];
            EXPECT_TRUE(opened[0].EndsWith("&cmd=settings")) << opened[0];
            EXPECT_TRUE(log.Texts(wxLOG_Warning).empty());
        }
        else
        {
            EXPECT_TRUE(opened.empty());
            EXPECT_EQ((std::vector<wxString>{wxString::Format(
                          "The account page '%s' is not an https address: it is not opened.", entry.page)}),
                      log.Texts(wxLOG_Warning));
        }
    }
}

// Adds a running engine to the settings tests, because some settings can be saved only while
// monitoring is stopped.
class ConfigurationMonitoringTest : public ConfigurationModelTest
{
protected:
    ConfigurationMonitoringTest()
    {
        // EXPECT is used because ASSERT returns from the function, which a constructor does not
        // allow. The engine is started directly, so the host's counters stay at 0 and later show
        // only what the screen asked for.
        EXPECT_TRUE(m_models.Model().CreateEngine());
        EXPECT_TRUE(m_models.Model().GetCore()->Start());
        EXPECT_EQ(m_host.State(), 0);
    }

    // The stored setting, while EngineThreads() reads the number the engine itself works with.
    // Tests check both, since a saved value also has to reach the engine.
    static long Threads() { return Field("Model", "IsolatedThreads")->GetValue().GetLong(); }
    int EngineThreads() { return m_models.Model().GetCore()->GetFlowManager()->GetSettings().isolatedThreads; }
};

TEST_F(ConfigurationMonitoringTest, PauseQuestionNoStoresNothingYesStopsSavesAndStartsAgain)
{
    Show("Search");
    Spin("IsolatedThreads", 3);
    // Changing this value while monitoring runs is what makes Save ask. Without it the queued "No"
    // would find no question to answer.
    ASSERT_TRUE(m_screen->IsPauseNeeded());

    m_modal.Answer(wxID_NO);
    Save();
    ASSERT_EQ(m_modal.GetShown().size(), 1u);
    EXPECT_EQ(m_modal.GetShown()[0].message, "You must pause monitoring for these settings. Do it now?");
    EXPECT_EQ(Threads(), 6);
    EXPECT_EQ(EngineThreads(), 6);
    EXPECT_EQ(m_host.saves, 0);
    EXPECT_FALSE(wxFileExists(m_host.SettingsPath()));
    EXPECT_EQ(m_host.State(), 0) << "monitoring untouched";
    // After "No" the edit is still pending on the page, so the second Save can go ahead without
    // setting the 3 again.
    EXPECT_TRUE(m_screen->GetSaveButton()->IsEnabled());

    m_modal.Answer(wxID_YES);
    Save();
    EXPECT_EQ(Threads(), 3);
    EXPECT_EQ(EngineThreads(), 3);
    // One stop and one save, in a single press. The engine's new thread number and the running
    // state show that the start came afterwards.
    EXPECT_EQ(m_host.stops, 1);
    EXPECT_EQ(m_host.saves, 1);
    std::string file = FileBytes(m_host.SettingsPath());
    // Removes all white space, so the search does not depend on how the file is indented. The cast
    // is needed because isspace is undefined for negative char values, which bytes above 127 can
    // be.
    file.erase(
        std::remove_if(file.begin(), file.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); }),
        file.end());
    EXPECT_NE(file.find("<IsolatedThreads><long>3</long>"), std::string::npos) << "the file holds the new value";
    EXPECT_EQ(m_host.State(), 0) << "started again after the save";
    EXPECT_FALSE(m_screen->GetSaveButton()->IsEnabled());

    // Paused monitoring is stopped for the save and stays stopped.
    ASSERT_TRUE(m_models.Model().GetCore()->Pause());
    // State 1 is the starting point here: Save must stop the engine for the change, but may start
    // it again only if it was running before.
    ASSERT_EQ(m_host.State(), 1);
    Spin("IsolatedThreads", 4);
    m_modal.Answer(wxID_YES);
    Save();
    EXPECT_EQ(Threads(), 4);
    EXPECT_EQ(m_host.State(), 2);
    EXPECT_EQ(m_host.saves, 2);
}

TEST_F(ConfigurationMonitoringTest, RefusedValueLeavesTheFileByteIdenticalAndMonitoringRunning)
{
    Show("Search");
    // A successful save first: it creates the file that the refused one is compared with, and it
    // accounts for the first of the two stops checked below.
    Spin("GroupsThreads", 2);
    m_modal.Answer(wxID_YES);
    Save();
    ASSERT_EQ(m_host.saves, 1);
    const std::string written = FileBytes(m_host.SettingsPath());
    ASSERT_FALSE(written.empty());

    Limit limit;
    Configuration::FieldInfo* threads = Field("Model", "IsolatedThreads");
    // Registers a check that refuses the 12 set next. The refusal comes only while Save is storing
    // the value, after monitoring has already been stopped.
    threads->AddListener(&limit, &Limit::Set, &Limit::Error);
    Spin("IsolatedThreads", 12);
    m_modal.Answer(wxID_YES);
    Save();
    EXPECT_EQ(Threads(), 6);
    EXPECT_EQ(m_host.saves, 1);
    EXPECT_EQ(FileBytes(m_host.SettingsPath()), written);
    // One stop for the accepted save and one for the refused. The save counter stays at 1 because
    // the refusal comes before the file is written.
    EXPECT_EQ(m_host.stops, 2);
    EXPECT_EQ(m_host.State(), 0) << "stopped for the save, started again after the refusal";
    EXPECT_EQ(Find("IsolatedThreads")->GetToolTipText(), "At most 10 threads.");
    EXPECT_TRUE(m_screen->GetSaveButton()->IsEnabled());
    // The listener is a local object while the field outlives this test, so it has to be removed
    // before it goes out of scope. Otherwise the field would call a destroyed object on the next
    // change.
    threads->RemoveSetObject(&limit);
}

} // namespace
} // namespace Dravnel::Test
