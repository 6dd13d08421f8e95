/*
 * Shows one settings page at a time in a fixed frame with a title, Save and Cancel, and updates
 * the exchange rates by a timer whichever page is shown. ShowScreen loads a page,
 * PlacePanelOnScreen fills its controls from the settings fields and then binds the change
 * handlers, and UpdateScreen enables or hides what depends on the current choices. The handlers
 * enable Save and set flags such as m_pauseNeeded and m_languageChanged, which OnOkClick reads
 * when it writes the controls back to the fields and has the host save them. The rate dialog, once
 * made, is kept, and its changes wait in it until Save or Cancel.
 */
#include "ui/screens/configurationscreen/ConfigurationScreen.h"

#include "addinctrl/BackGroundPanel.h"
#include "addinctrl/StaticText.h"
#include "configuration/ConfigurationClassInfo.h"
#include "configuration/FieldInfo.h"
#include "configuration/MailingConfig.h"
#include "configuration/MapItem.h"
#include "configuration/Settings.h"
#include "configuration/UserConfig.h"
#include "configuration/ui/CtrlXrc.h"
#include "configuration/ui/ObjectXrc.h"
#include "core/model/ModelApp.h"
#include "data/ClassValue.h"
#include "data/ExchangeRateInfo.h"
#include "data/Inform.h"
#include "database/DataBaseProvider.h"
#include "ui/artwork/Artwork.h"
#include "ui/controls/UrlLauncher.h"
#include "ui/dialogs/AccountDlg.h"
#include "ui/dialogs/ISettingsHost.h"
#include "ui/dialogs/RatesDlg.h"
#include "workflowcore/WorkFlowCore.h"
#include "wxpoco/SmtpMailer.h"

#include <Poco/URI.h>
#include <algorithm>
#include <array>
#include <limits>
#include <string>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/hyperlink.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/richtooltip.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/statbmp.h>
#include <wx/textctrl.h>
#include <wx/uri.h>

namespace Dravnel::UI
{

// Sent by OnCancelClick to the parent and processed there at once, before the click handler goes
// on.
wxDEFINE_EVENT(wxEVT_ACTIVATE_FILTER_EVENT, wxCommandEvent);

namespace
{

// Milliseconds in an hour. The type is long long so that a product with an int interval does not
// overflow: 597 hours are 2,149,200,000 ms, already above the largest 32-bit int, 2,147,483,647.
constexpr long long kHour = 3600000;
// Window ids of the two buttons beside a SitesFilter control. They are looked up and recognised by
// id, unlike the other buttons, which go by name.
constexpr int kSitesDownloadId = 6601;
constexpr int kSitesSkipId = 6600;

// The controls that UpdateScreen enables as one group: usable while sending by mail is ticked and
// the own account is chosen, disabled otherwise. The strings must match the control names on the
// page letter for letter, odd spellings included.
const char* const kMailControls[] = {"MaxMsgsInMailStatic",
                                     "MaxMsgsInMail",
                                     "SendTimeIntervalStatic",
                                     "SendTimeInterval",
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

ISettingsHost* Host() { return ISettingsHost::Get(); }

// Null while there is no host, so callers test the result before they use it.
Core::ModelApp* Model()
{
    ISettingsHost* host = Host();
    return host ? host->GetModel() : nullptr;
}

// The result is tested for null before use throughout this screen: a setting that is not found is
// skipped.
Configuration::FieldInfo* Field(const wxString& className, const wxString& fieldName)
{
    return Configuration::Settings::GetInstance()->GetField(className, fieldName);
}

// Does nothing for a null window or one that is not a combo box, so a FindControl result can be
// passed in untested.
void SetSelectionIfAny(wxWindow* window, int selection)
{
    if (auto* combo = dynamic_cast<wxComboBox*>(window))
        combo->SetSelection(selection);
}

} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(ConfigurationScreen, IScreen)
    EVT_BUTTON(wxID_OK, ConfigurationScreen::OnOkClick)
    EVT_BUTTON(wxID_CANCEL, ConfigurationScreen::OnCancelClick)
    EVT_TIMER(wxID_ANY, ConfigurationScreen::OnTimer)
wxEND_EVENT_TABLE();
// clang-format on

ConfigurationScreen::ConfigurationScreen(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size, long style,
                                         const wxString& name)
{
    // Create comes first because it makes m_panel, which the loader is given as the place to build
    // pages in.
    Create(parent, id, pos, size, style, name);
    m_loader = std::make_unique<Configuration::ObjectXrc>(m_panel);

    // The three fields are looked up once and kept for the timer, Save and Cancel. When the
    // interval field is not found, m_updateInterval keeps its initial value.
    m_intervalField = Field("ExchangeRates", "UpdateRatesInHours");
    m_sourceField = Field("ExchangeRates", "SourceId");
    m_lastUpdateField = Field("ExchangeRates", "LastUpdateTime");
    if (m_intervalField)
        m_updateInterval = static_cast<int>(m_intervalField->GetValue().GetLong());

    // Makes this screen the receiver of the ticks, which the EVT_TIMER entry passes to OnTimer.
    m_rateTimer.SetOwner(this, wxID_ANY);
    // An empty source id means that the rates are set by hand, so there is nothing to fetch and
    // the timer stays off.
    if (m_sourceField && !m_sourceField->GetValue().GetString().empty())
        StartRateTimer();

    // The texts of the test mail are put together once, here, with the user name stored at this
    // moment. Both ways of sending in SendTestMail use them.
    m_mailTitle = _("YOUR EMAIL ACCOUNT SETTINGS ARE CORRECT.");
    Configuration::FieldInfo* userName = Field("Authentication", "NameValue");
    m_mailText = wxString::Format(_("<P><B>Hi %s,</B></P>"), userName ? userName->GetValue().GetString() : wxString()) +
                 "<P>" +
                 _("This e-mail was sent to you automatically by <strong>Dravnel</strong><br />to test your mail "
                   "account settings.") +
                 "</P>" + _("<P>Best regards,<br />Dravnel Team.</P>");
    m_mailSubject = _("Dravnel your mail settings test");
}

ConfigurationScreen::~ConfigurationScreen()
{
    // No tick may arrive while the parts it works with are taken down. The loader is freed while
    // m_panel still exists, since child windows go later, in the base destructor. The dialog is a
    // top-level window and is therefore ended with Destroy, not delete.
    m_rateTimer.Stop();
    m_loader.reset();
    if (m_ratesDlg)
        m_ratesDlg->Destroy();
}

// Builds the frame that stays for all pages: a header row with picture and title, an empty row for
// the page, and the button row. The title is created empty and gets its text in ShowScreen.
bool ConfigurationScreen::Create(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size, long style,
                                 const wxString& name)
{
    const bool created = wxPanel::Create(parent, id, pos, size, style, name);
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    m_panel =
        new Controls::BackGroundPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                      wxBORDER_NONE | wxTAB_TRAVERSAL | wxFULL_REPAINT_ON_RESIZE, "backgroundpanel");
    m_panel->UseBigCar(true);
    // The page title stands in the header row; the arrow band behind it would only run on
    // empty under the caption that names the page already.
    m_panel->UseArrow(false);
    top->Add(m_panel, 2, wxEXPAND | wxALL, 0);
    auto* column = new wxBoxSizer(wxVERTICAL);
    m_panel->SetSizer(column);

    auto* header = new wxBoxSizer(wxHORIZONTAL);
    column->Add(header, 0, wxEXPAND | wxALL, 0);
    auto* sign = new wxStaticBitmap(m_panel, wxID_STATIC, Artwork::GetBitmap("Screens", "info_title_png"),
                                    wxDefaultPosition, wxDefaultSize, 0, "staticBitmap");
    sign->SetBackgroundStyle(wxBG_STYLE_PAINT);
    sign->SetBackgroundColour(wxColour(224, 228, 234));
    header->Add(sign, 0, wxALL, 14);
    m_title =
        new Controls::StaticText(m_panel, wxID_STATIC, wxString(), wxDefaultPosition, wxDefaultSize, 0, "staticText");
    m_title->SetForegroundColour(wxColour(68, 90, 114));
    m_title->SetFont(wxFont(12, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD));
    header->Add(m_title, 0, wxTOP, 20);

    // The place of the loaded page: PlacePanelOnScreen adds the page's panel here, between header
    // and buttons.
    m_pageSizer = new wxBoxSizer(wxHORIZONTAL);
    column->Add(m_pageSizer, 2, wxEXPAND | wxALL, 0);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    column->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 5);
    // The stock ids tie the buttons to OnOkClick and OnCancelClick through the event table.
    m_saveButton = new wxButton(m_panel, wxID_OK, _("Save"));
    m_cancelButton = new wxButton(m_panel, wxID_CANCEL, _("Cancel"));
    buttons->Add(m_saveButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    buttons->Add(m_cancelButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    return created;
}

// Puts the value 16 under each of the nine ids from 204 to 212 and leaves entries under other ids
// alone.
void ConfigurationScreen::FillButtonsState(ExtendedButtonStateHash& states)
{
    for (int id = 204; id <= 212; ++id)
        states[id] = 16;
}

// Searches by name below m_panel, so both the frame's and the page's windows can be found. The
// result is null when the current page has no such control, and callers rely on that instead of
// asking first which page is shown.
wxWindow* ConfigurationScreen::FindControl(const wxString& name) const
{
    return m_panel ? m_panel->FindWindow(name) : nullptr;
}

// Starts a full interval from now, whatever was left of a running one.
void ConfigurationScreen::StartRateTimer()
{
    // An interval of 24 hours gives 86,400,000 ms and is waited in one stretch. One of 600 hours
    // gives 2,160,000,000 ms: a first stretch of 2,147,483,647 and a second of 12,516,353, about
    // three and a half hours.
    m_rateWaitLeft = m_updateInterval * kHour;
    StartRateStretch();
}

void ConfigurationScreen::StartRateStretch()
{
    // A timer counts milliseconds in an int, about 596 hours: a longer interval is waited in
    // stretches, and only the last one updates the rates.
    const long long stretch = std::min<long long>(m_rateWaitLeft, std::numeric_limits<int>::max());
    // What is left after this stretch. Zero tells OnTimer that the next tick ends the interval and
    // the rates are due.
    m_rateWaitLeft -= stretch;
    // The timer repeats with this period until it is stopped or started anew, so an interval that
    // fits into one stretch needs no restart after each tick.
    m_rateTimer.Start(static_cast<int>(stretch));
}

// Shows the page, or clears the control list when the page is null or cannot be loaded. Asking for
// the page already shown changes nothing and so keeps what the user has typed; OnCancelClick
// resets m_page so that the same page is loaded afresh the next time.
void ConfigurationScreen::ShowScreen(Configuration::MapItem* page)
{
    if (page == m_page)
        return;
    m_page = page;
    // Holds back repainting until the new page is complete. Every path below must reach Thaw, as
    // each Freeze needs its own.
    Freeze();
    if (page && m_loader->Load(page))
    {
        // The controls must hold their values before UpdateScreen runs, because it reads the check
        // boxes and radio buttons to decide what to enable. The caption of the page is carried in
        // the tool tip of its panel.
        PlacePanelOnScreen(m_loader->GetPanel(), m_loader->GetControls());
        m_title->SetLabel(m_loader->GetPanel()->GetToolTipText());
        // Fitted to the empty label at creation: the title takes the size of its new text.
        m_title->SetInitialSize();
        UpdateScreen();
    }
    else
        m_controls.Clear();
    Thaw();
    Layout();
    m_panel->Layout();
}

// Takes over a freshly loaded page: resets the change state, fills the controls, and binds the
// change handlers last. In that order, filling does not count as an edit and Save stays disabled
// until the user changes something.
void ConfigurationScreen::PlacePanelOnScreen(wxWindow* panel, const Configuration::CtrlXrcArray& controls)
{
    if (!panel)
        return;
    m_saveButton->Disable();
    // The flags describe edits on one page; left over from the page before, they would ask for a
    // pause or a restart that this page does not need.
    m_pauseNeeded = m_languageChanged = m_passwordEdited = false;
    m_controls = controls;

    // The system's own start-at-login state wins over the stored setting. The field is corrected
    // before the loop below copies the fields to the controls, so the check box shows what is
    // really in force.
    if (m_page->GetName() == "General")
        if (Configuration::FieldInfo* autoRun = Field("Application", "AutoRunApp"); autoRun && Host())
        {
            const bool atLogin = Host()->IsStartAtLogin();
            if (autoRun->GetValue().GetBool() != atLogin)
                autoRun->GetValue() = atLogin;
        }

    for (size_t i = 0; i < m_controls.GetCount(); ++i)
        m_controls[i]->SetControlValue();
    // A label that follows a slider (its scroll events) shows the slider's value in the
    // locale's form, not the text stored with it when some earlier save took it.
    for (size_t i = 0; i < m_controls.GetCount(); ++i)
        if (auto* slider = dynamic_cast<wxSlider*>(m_controls[i]->GetCtrl()))
        {
            // A made-up scroll event, processed at once, lets the label handlers run as if the
            // slider had been moved. OnChange is not bound to the slider yet, so this does not
            // enable Save.
            wxScrollEvent shown(wxEVT_SCROLL_CHANGED, slider->GetId(), slider->GetValue(),
                                slider->HasFlag(wxSL_VERTICAL) ? wxVERTICAL : wxHORIZONTAL);
            shown.SetEventObject(slider);
            slider->GetEventHandler()->ProcessEvent(shown);
        }
    // The recipient comes from the mailing configuration and replaces what the loop above put
    // there. ChangeValue sends no text event, and UpdateScreen keeps the box disabled, so it is
    // for display.
    if (m_page->GetName() == "CallNotifications")
        if (auto* recipient = dynamic_cast<wxTextCtrl*>(FindControl("Recipient")))
            recipient->ChangeValue(Configuration::MailingConfig::GetInstance()->GetRecipient());
    // Bound after all values are set: bound earlier, the events sent while filling would enable
    // Save on an untouched page.
    InitOnChangeEvents();

    m_pageSizer->Add(panel, 1, wxEXPAND | wxALL, 5);
    // Sets the scroll step to 1 pixel across and 15 pixels down.
    if (auto* scrolled = dynamic_cast<wxScrolledWindow*>(panel))
        scrolled->SetScrollbars(1, 15, 0, 0, 0, 0);
}

// Binds a handler to each mapped control by the name of its class, either the plain wx class or
// the one without the prefix. A control of another class gets no handler and so does not enable
// Save; a new kind of control needs a branch here. The lambdas select the OnChange overload that
// fits the event type.
void ConfigurationScreen::InitOnChangeEvents()
{
    for (size_t i = 0; i < m_controls.GetCount(); ++i)
    {
        wxWindow* control = m_controls[i]->GetCtrl();
        const wxString kind = control->GetClassInfo()->GetClassName();
        if (kind == "ComboBox" || kind == "wxComboBox")
            control->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent& e) { OnChange(e); });
        else if (kind == "CheckBox" || kind == "wxCheckBox")
            control->Bind(wxEVT_CHECKBOX, &ConfigurationScreen::OnCheckBox, this);
        else if (kind == "TextCtrl" || kind == "wxTextCtrl")
            control->Bind(wxEVT_TEXT, [this](wxCommandEvent& e) { OnChange(e); });
        else if (kind == "RadioButton" || kind == "wxRadioButton")
            control->Bind(wxEVT_RADIOBUTTON, &ConfigurationScreen::OnRadioButton, this);
        else if (kind == "Button" || kind == "wxButton")
        {
            control->Bind(wxEVT_BUTTON, &ConfigurationScreen::OnButtonClick, this);
            // Optimize leaves this button disabled after a successful run; loading the page makes
            // it usable again.
            if (control->GetName() == "OptimizeBase")
                control->Enable();
        }
        else if (kind == "SpinCtrl" || kind == "wxSpinCtrl")
            control->Bind(wxEVT_SPINCTRL, [this](wxSpinEvent& e) { OnChange(e); });
        else if (kind == "Slider" || kind == "wxSlider")
        {
            // Tracking is bound as well as the final change, so Save becomes available while the
            // thumb is still being dragged.
            control->Bind(wxEVT_SCROLL_CHANGED, [this](wxScrollEvent& e) { OnChange(e); });
            control->Bind(wxEVT_SCROLL_THUMBTRACK, [this](wxScrollEvent& e) { OnChange(e); });
        }
        else if (kind == "SitesFilter" && control->GetParent())
            for (int id : {kSitesDownloadId, kSitesSkipId})
                if (wxWindow* button = control->GetParent()->FindWindow(id))
                    button->Bind(wxEVT_BUTTON, &ConfigurationScreen::OnButtonClick, this);
    }
    // The account buttons act on the keyring, not on settings fields: no map entry binds them.
    if (m_page->GetName() == "Account")
        for (const char* name : {"ChangeAccount", "RemoveAccount"})
            if (wxWindow* button = FindControl(name))
                button->Bind(wxEVT_BUTTON, &ConfigurationScreen::OnButtonClick, this);
    // The unit presets are bound by name here, and the rate link is brought in line with the
    // source in use.
    if (m_page->GetName() == "Language")
    {
        for (const char* name : {"MetEuro", "MetUsa"})
            if (wxWindow* radio = FindControl(name))
                radio->Bind(wxEVT_RADIOBUTTON, &ConfigurationScreen::OnRadioButton, this);
        // The source the rates come from now, whatever the stored link last named.
        const Core::ExchangeRateInfo* rates = Core::ExchangeRateInfo::GetInstance();
        // A negative index means that no listed source is current. The link then keeps its loaded
        // address, and UpdateLink just decides whether it or the plain label is visible.
        const int current = rates->GetCurrentSourceIndex();
        if (current >= 0)
            ShowRateSource(*rates->GetSources()[static_cast<size_t>(current)]);
        else
            UpdateLink();
    }
}

// Works for check boxes and radio buttons alike. A name not found on the page, or one of another
// kind of control, counts as unchecked.
bool ConfigurationScreen::IsChecked(const wxString& name) const
{
    wxWindow* control = FindControl(name);
    if (auto* check = dynamic_cast<wxCheckBox*>(control))
        return check->GetValue();
    if (auto* radio = dynamic_cast<wxRadioButton*>(control))
        return radio->GetValue();
    return false;
}

// Names without a control on the current page are passed over.
void ConfigurationScreen::EnableControls(const std::initializer_list<const char*>& names, bool enable)
{
    for (const char* name : names)
        if (wxWindow* control = FindControl(name))
            control->Enable(enable);
}

// With the own account a test needs at least a sender and a server, so the button follows these
// two boxes. Both must exist and be filled; the other mail boxes are not looked at.
void ConfigurationScreen::UpdateTestMailButton()
{
    auto* sender = dynamic_cast<wxTextCtrl*>(FindControl("Sender"));
    auto* server = dynamic_cast<wxTextCtrl*>(FindControl("SmptServer"));
    EnableControls({"SendTestMailButton"},
                   sender && server && !sender->GetValue().empty() && !server->GetValue().empty());
}

// Shows either the link or the plain label, never both: the link when it has an address, the label
// when the address is empty or there is no link control.
void ConfigurationScreen::UpdateLink()
{
    auto* link = dynamic_cast<wxHyperlinkCtrl*>(FindControl("Link"));
    wxWindow* linkStatic = FindControl("LinkStatic");
    const bool hasAddress = link && !link->GetURL().empty();
    if (link)
        link->Show(hasAddress);
    if (linkStatic)
        linkStatic->Show(!hasAddress);
}

// Fills both the link and the plain label and then lets UpdateLink choose between them, which is
// why that call comes last. A source with an empty id stands for rates set by hand and gets its
// own wording.
void ConfigurationScreen::ShowRateSource(const Core::RateSource& source)
{
    if (auto* link = dynamic_cast<wxHyperlinkCtrl*>(FindControl("Link")))
    {
        link->SetURL(source.GetUrl());
        link->SetLabel(source.GetLabel());
    }
    if (wxWindow* linkStatic = FindControl("LinkStatic"))
        linkStatic->SetLabel(source.GetId().empty() ? _("Rates are set up manually") : source.GetLabel());
    UpdateLink();
}

// Works out the dependent state of the whole page from the current values of its controls, so it
// can be called at any time and repeatedly. It runs after loading, after each check box or radio
// click and after a profile change; typing in a text box goes through OnChange and does not come
// here.
void ConfigurationScreen::UpdateScreen()
{
    if (!m_page)
        return;
    Freeze();
    const wxString page = m_page->GetName();
    if (page == "CallNotifications")
    {
        const bool popup = IsChecked("UseNotificationPopUp");
        EnableControls({"WhenShowInformer", "ShowTime"}, popup);
        EnableControls({"SoundPath", "ButtonOpen", "ButtonPlay", "ButtonStop"}, IsChecked("UseSoundNotif"));
        // Disabled whatever the other choices are: the address is shown on this page, not edited.
        EnableControls({"Recipient"}, false);
        // With mail off, the whole group goes grey, the choice between the two accounts included.
        if (!IsChecked("UseSendByMail"))
        {
            for (const char* name : kMailControls)
                EnableControls({name}, false);
            EnableControls({"SendTestMailButton", "DravnelAccount", "OwnAccount"}, false);
        }
        else
        {
            EnableControls({"DravnelAccount", "OwnAccount"}, true);
            // The built-in account needs no server data from the user, so its boxes are disabled
            // and the test is available at once. With the own account the test waits for a sender
            // and a server.
            const bool builtIn = IsChecked("DravnelAccount");
            for (const char* name : kMailControls)
                EnableControls({name}, !builtIn);
            if (builtIn)
                EnableControls({"SendTestMailButton"}, true);
            else
                UpdateTestMailButton();
        }
    }
    else if (page == "Language")
    {
        // Selection indexes for Distance, Size, Torque and Weight, in that order. Choosing MetUsa,
        // for example, selects entry 1 for distance, 4 for size, 1 for torque and 3 for weight.
        // With neither preset chosen the boxes keep their selections. The numbers depend on the
        // order of the entries in those boxes.
        const std::pair<const char*, std::array<int, 4>> presets[] = {{"MetEuro", {0, 1, 0, 1}},
                                                                      {"MetUsa", {1, 4, 1, 3}}};
        for (const auto& [name, units] : presets)
            if (IsChecked(name))
            {
                SetSelectionIfAny(FindControl("Distance"), units[0]);
                SetSelectionIfAny(FindControl("Size"), units[1]);
                SetSelectionIfAny(FindControl("Torque"), units[2]);
                SetSelectionIfAny(FindControl("Weight"), units[3]);
            }
        UpdateLink();
    }
    else if (page == "Search")
    {
        // Wrap puts line breaks into the text it finds, so it has to follow each new label; the
        // text is broken at 200 pixels.
        if (wxWindow* message = FindControl("TypeMessage"))
        {
            message->SetLabel(IsChecked("SearchResultTypeFast")
                                  ? _("Only a short description will be downloaded at the beginning. Full information "
                                      "is downloaded for each car.")
                                  : _("Car offer will be downloaded completely. This method lowers speed of "
                                      "receiving car offers."));
            if (auto* label = dynamic_cast<wxStaticText*>(message))
                label->Wrap(200);
        }
        EnableControls({"LessPrice", "MorePrice"}, IsChecked("ExcludePrice"));
        // The price limits are labelled with the code of the system currency, read anew on each
        // call because a save can change it.
        const wxString code =
            Core::ClassValue::GetISOCurrency(Core::ExchangeRateInfo::GetInstance()->GetSystemCurrency());
        for (const char* name : {"LessPriceCurrency", "MorePriceCurrency"})
            if (wxWindow* label = FindControl(name))
                label->SetLabel(code);
    }
    else if (page == "Account")
    {
        // The company row belongs to a company's account only. It is hidden here for the
        // others too: the page's own hidden flag does not survive its loading.
        const bool company = Configuration::UserConfig::GetInstance()->GetCompanyType() == 1;
        for (const char* name : {"CompamyNameLabel", "CompamyNameValue"})
            if (wxWindow* control = FindControl(name))
                control->Show(company);
        if (wxWindow* title = FindControl("TitleCompany"); title && company)
            title->SetLabel(_("Company"));
    }
    Thaw();
    // Controls may have been shown, hidden or given longer labels above, so their places are
    // worked out again.
    m_panel->Layout();
}

// Serves text boxes and combo boxes. Besides enabling Save, it notes the edits that need more than
// storing a value.
void ConfigurationScreen::OnChange(wxCommandEvent& event)
{
    auto* control = dynamic_cast<wxWindow*>(event.GetEventObject());
    const wxString name = control ? control->GetName() : wxString();
    const wxString page = m_page ? m_page->GetName() : wxString();
    if (page == "CallNotifications")
    {
        // Tells SendTestMail to use the typed password in place of the stored one.
        if (name == "Password")
            m_passwordEdited = true;
        else if ((name == "Sender" || name == "SmptServer") && !IsChecked("DravnelAccount"))
            UpdateTestMailButton();
    }
    else if (page == "Language" && name == "LanguageCombo")
        m_languageChanged = true;
    m_saveButton->Enable();
}

void ConfigurationScreen::OnChange(wxSpinEvent& event)
{
    auto* control = dynamic_cast<wxWindow*>(event.GetEventObject());
    const wxString name = control ? control->GetName() : wxString();
    // These numbers may not change while monitoring runs, so OnOkClick has to stop it first. Other
    // spin controls just enable Save.
    if (m_page && m_page->GetName() == "Search")
        for (const char* pausing : {"LessPrice", "MorePrice", "IsolatedThreads", "GroupsThreads", "HtmlPoolSize",
                                    "FilePoolSize", "DetailPoolSize"})
            if (name == pausing)
                m_pauseNeeded = true;
    m_saveButton->Enable();
}

// Skip passes the event on, so that other handlers of the slider, such as that of a label
// following its value, receive it too.
void ConfigurationScreen::OnChange(wxScrollEvent& event)
{
    m_saveButton->Enable();
    event.Skip();
}

// Unlike a text change, a tick can switch other controls on or off, so UpdateScreen follows.
void ConfigurationScreen::OnCheckBox(wxCommandEvent& event)
{
    auto* control = dynamic_cast<wxWindow*>(event.GetEventObject());
    const wxString name = control ? control->GetName() : wxString();
    const wxString page = m_page ? m_page->GetName() : wxString();
    // Both settings need monitoring stopped at Save. The General page has no branch in
    // UpdateScreen, so its one dependent control is handled here.
    if (page == "Search" && (name == "DownCarPhoto" || name == "ExcludePrice"))
        m_pauseNeeded = true;
    else if (page == "General" && name == "MessageOnTop")
        EnableControls({"AutoScrollOnTop"}, IsChecked("MessageOnTop"));
    m_saveButton->Enable();
    UpdateScreen();
}

// The result type on the Search page needs a pause at Save. The unit presets on the Language page
// take effect through UpdateScreen, which copies them to the combo boxes.
void ConfigurationScreen::OnRadioButton(wxCommandEvent& event)
{
    auto* control = dynamic_cast<wxWindow*>(event.GetEventObject());
    const wxString name = control ? control->GetName() : wxString();
    if (m_page && m_page->GetName() == "Search" && (name == "SearchResultTypeFast" || name == "SearchResultTypeFull"))
        m_pauseNeeded = true;
    m_saveButton->Enable();
    UpdateScreen();
}

// Saves in a fixed order: stop monitoring if needed, write the controls to the fields, store
// changed rates, set the currency, move the data files, save the settings, then restart the
// program or resume monitoring. Declining the pause or entering a wrong value ends the save before
// the settings are written.
void ConfigurationScreen::OnOkClick(wxCommandEvent&)
{
    ISettingsHost* host = Host();
    // Read before the loop below overwrites the field; the old value is needed as the source of
    // the move and to go back to when the move fails.
    Configuration::FieldInfo* folderField = Field("Model", "DataFilesPath");
    const wxString storedFolder = folderField ? folderField->GetValue().GetString() : wxString();
    bool wasRunning = false;
    if (m_pauseNeeded && Model() && Model()->GetCore() && host)
    {
        // Remembers running apart from paused: monitoring that was merely paused is stopped too,
        // but is not started again afterwards.
        wasRunning = host->IsMonitoringRunning();
        if (wasRunning || host->IsMonitoringPaused())
        {
            // Any answer but Yes leaves the page as it is, with Save still enabled and nothing
            // written.
            if (wxMessageBox(_("You must pause monitoring for these settings. Do it now?"), wxString(),
                             wxYES_NO | wxICON_QUESTION, this) != wxYES)
                return;
            host->StopMonitoring();
        }
    }
    m_saveButton->Disable();

    // Stops at the first control whose value is refused, gives it the focus and shows the reason
    // there, with a general text when the binding offers none. Save is enabled again for another
    // try.
    for (size_t i = 0; i < m_controls.GetCount(); ++i)
    {
        Configuration::CtrlXrc* binding = m_controls[i];
        if (binding->SetFieldValue())
            continue;
        wxString message = binding->GetErrorMessage();
        if (message.empty())
            message = _("Wrong value is entered.");
        wxWindow* control = binding->GetCtrl();
        control->SetToolTip(message);
        control->SetFocus();
        // The tool tip alone shows only on hovering: the reason is also shown at once.
        wxRichToolTip tip(wxString(), message);
        tip.SetIcon(wxICON_WARNING);
        tip.ShowFor(control);
        m_saveButton->Enable();
        // Monitoring stopped for the save runs again: nothing that needed the pause was stored.
        if (wasRunning && host)
            host->StartMonitoring();
        return;
    }

    Core::ExchangeRateInfo* rates = Core::ExchangeRateInfo::GetInstance();
    // Accepted changes wait in the dialog object since EditRates closed it. The rates themselves
    // go to the database, while interval and source go to settings fields that are written with
    // the rest below.
    if (m_ratesDlg && m_ratesDlg->IsDataChanged())
    {
        if (Model() && Model()->GetDataBaseProvider())
            Model()->GetDataBaseProvider()->SaveRates(rates);
        rates->SetUpdated(true);
        if (m_intervalField)
            m_intervalField->GetValue() = static_cast<long>(m_updateInterval);
        const wxString sourceId = m_ratesDlg->GetSource().GetId();
        rates->SetSourceId(sourceId);
        if (m_sourceField)
            m_sourceField->GetValue() = sourceId;
        // EditRates stopped the timer. It starts here with the new interval; with an empty source
        // id, meaning rates set by hand, it stays off.
        if (!sourceId.empty())
            StartRateTimer();
        // Without this, the next save would store the same rates again.
        m_ratesDlg->OffDataChangedFalag();
    }

    if (Configuration::FieldInfo* currency = Field("MeasureUI", "Currency"))
    {
        // The field holds a position counted from 0 and the rates use numbers from 800 on: a
        // stored 2 becomes 802. The rates are marked as updated when the currency really differs.
        const int display = static_cast<int>(currency->GetValue().GetLong()) + 800;
        if (rates->GetSystemCurrency() != display)
            rates->SetUpdated(true);
        rates->SetSystemCurrency(display);
    }

    // The photos are in the folder stored before this save, whatever was typed or chosen in
    // between, and go to the folder stored now, typed or chosen with the button alike: a
    // typed folder stored without the move would leave every photo behind. The move comes
    // before the settings are written: when it fails, the photos stay where they were and so
    // does the folder setting.
    const wxString newFolder = folderField ? folderField->GetValue().GetString() : storedFolder;
    // Compares the texts as stored; the move itself works with the full paths made from them.
    if (newFolder != storedFolder)
    {
        // No folder at all would put the data files among the program's own files.
        if (wxString(newFolder).Trim(true).Trim(false).empty() ||
            (Model() && !Model()->MoveImages(Core::ModelApp::GetFullPath(storedFolder, false),
                                             Core::ModelApp::GetFullPath(newFolder, false))))
            KeepDataFolder(folderField, storedFolder, newFolder);
        rates->SetUpdated(true);
    }

    // Comes after the folder decision, so that the file receives the folder where the data files
    // really are.
    if (host)
        host->SaveSettings();

    // The settings are already saved at this point, so a restarted program finds the new language.
    // Monitoring is stopped before the restart, and the return skips resuming it.
    if (m_languageChanged && wxMessageBox(_("To change language, need to restart program. Restart now?"), wxString(),
                                          wxYES_NO | wxICON_QUESTION, this) == wxYES)
    {
        if (host)
        {
            host->StopMonitoring();
            host->Restart(wxString());
        }
        return;
    }
    if (wasRunning && host)
        host->StartMonitoring();
}

// Puts the old folder back both in the field, so that the save that follows writes it, and in the
// text box, so that the page agrees with it. ChangeValue sends no text event, so Save is not
// enabled by this.
void ConfigurationScreen::KeepDataFolder(Configuration::FieldInfo* field, const wxString& stored,
                                         const wxString& chosen)
{
    if (field && !field->SetValue(wxVariant(stored)))
        wxLogError("The data files folder setting cannot be set back to \"%s\".", stored);
    if (auto* text = dynamic_cast<wxTextCtrl*>(FindControl("DataFilesPath")))
        text->ChangeValue(stored);
    wxMessageBox(wxString::Format(_("The data files cannot be moved to \"%s\". They stay in \"%s\", and the data "
                                    "files folder is not changed."),
                                  chosen, stored),
                 _("Error"), wxOK | wxICON_ERROR, this);
}

// Drops unsaved changes and hands control back to the parent. Typed values need no undoing, since
// the fields are written in OnOkClick.
void ConfigurationScreen::OnCancelClick(wxCommandEvent&)
{
    // The dialog works on the shared rates, so once it has been opened they are read again from
    // the database, and the interval again from its field.
    if (m_ratesDlg)
    {
        if (Model() && Model()->GetDataBaseProvider())
            Model()->GetDataBaseProvider()->FillRates(Core::ExchangeRateInfo::GetInstance());
        if (m_intervalField)
            m_updateInterval = static_cast<int>(m_intervalField->GetValue().GetLong());
    }
    // The periodic update was stopped when the rate dialog opened: it runs again while a
    // source is stored, or rate updates would stop without a word.
    if (!Core::ExchangeRateInfo::GetInstance()->GetSourceId().empty() && !m_rateTimer.IsRunning())
        StartRateTimer();
    wxCommandEvent activate(wxEVT_ACTIVATE_FILTER_EVENT, 0);
    if (GetParent())
        GetParent()->GetEventHandler()->ProcessEvent(activate);
    // Lets ShowScreen load the same page again instead of returning early, which replaces the
    // abandoned values with the stored ones.
    m_page = nullptr;
}

// Ends a stretch or the whole interval. With 600 hours, the first tick finds 12,516,353 ms left
// and starts the second stretch; the second tick finds none, starts the next full interval and
// fetches the rates. Without that new start, the short last stretch would go on repeating by
// itself.
void ConfigurationScreen::OnTimer(wxTimerEvent&)
{
    if (m_rateWaitLeft > 0)
    {
        StartRateStretch();
        return;
    }
    // An interval longer than one stretch starts again from its first stretch.
    if (m_updateInterval * kHour > std::numeric_limits<int>::max())
        StartRateTimer();
    Core::ExchangeRateInfo* rates = Core::ExchangeRateInfo::GetInstance();
    const wxString sourceId = rates->GetSourceId();
    Core::ModelApp* model = Model();
    // When the source is empty or the rates cannot be fetched, nothing is stored or announced, and
    // the timer runs on to try again after the next interval.
    if (sourceId.empty() || !model || !model->GetRates(sourceId))
        return;
    if (model->GetDataBaseProvider())
        model->GetDataBaseProvider()->SaveRates(rates);
    rates->SetUpdated(true);
    // Written in the date and time form of the current locale.
    if (m_lastUpdateField)
        m_lastUpdateField->GetValue() = wxDateTime::Now().Format("%c");
    Core::Inform::GetInstance()->AddInformationMessage(rates->GetUpdatedRateText(rates->GetSystemCurrency()));
}

// Chooses by page first and by name second, because names repeat: ButtonOpen picks a sound file on
// the CallNotifications page and the data folder on the General page.
void ConfigurationScreen::OnButtonClick(wxCommandEvent& event)
{
    if (!m_page)
        return;
    auto* button = dynamic_cast<wxWindow*>(event.GetEventObject());
    const wxString name = button ? button->GetName() : wxString();
    const wxString page = m_page->GetName();
    if (page == "CallNotifications")
    {
        if (name == "ButtonOpen")
            ChooseSound();
        else if (name == "ButtonPlay")
            PlaySound();
        else if (name == "ButtonStop" && m_sound.IsOk())
            m_sound.Stop();
        else if (name == "SendTestMailButton")
            SendTestMail();
    }
    else if (page == "Account")
    {
        // These clicks change the choice of sites, so Save becomes available; Skip lets the
        // control's own handling of the buttons go on.
        if (event.GetId() == kSitesDownloadId || event.GetId() == kSitesSkipId)
        {
            m_saveButton->Enable();
            event.Skip();
        }
        else if (name == "EditUser")
            OpenAccountPage();
        else if (name == "ChangeAccount")
            ChangeAccount();
        else if (name == "RemoveAccount")
            RemoveAccount();
    }
    else if (page == "General")
    {
        if (name == "OptimizeBase")
            Optimize(button);
        else if (name == "ButtonOpen")
            ChooseDataFolder();
    }
    else if (page == "Language" && name == "ExchangeButton")
        EditRates();
}

void ConfigurationScreen::ChooseSound()
{
    if (!Host())
        return;
    const wxString path =
        Host()->ChooseFile(this, _("Open sound file"), wxGetHomeDir(), _("Sound files (*.wav)|*.wav"));
    // SetValue sends a text event, unlike ChangeValue, so the choice counts as an edit and enables
    // Save. An empty path leaves the box as it was.
    if (auto* text = dynamic_cast<wxTextCtrl*>(FindControl("SoundPath")); text && !path.empty())
        text->SetValue(path);
}

// Plays the file named in the box, saved or not, after stopping a sound already loaded. Playing is
// asynchronous so that the window stays usable and ButtonStop can end it.
void ConfigurationScreen::PlaySound()
{
    auto* text = dynamic_cast<wxTextCtrl*>(FindControl("SoundPath"));
    if (!text)
        return;
    if (m_sound.IsOk())
        m_sound.Stop();
    const wxString path = Core::ModelApp::GetFullPath(text->GetValue(), false);
    if (m_sound.Create(path) && m_sound.IsOk())
        m_sound.Play(wxSOUND_ASYNC);
}

// Sends through the model for the built-in account, or straight to the user's own server. For the
// own account, the values on the page are used, so they can be tried before they are saved.
void ConfigurationScreen::SendTestMail()
{
    Core::ModelApp* model = Model();
    if (IsChecked("DravnelAccount"))
    {
        if (model && model->SendMail(m_mailSubject, m_mailTitle, m_mailText))
            wxMessageBox(_("Test e-mail was sent to the receiver! Check your e-mail."), wxString(), wxOK, this);
        else
            wxMessageBox(_("Dravnel mail server problem, please check later or inform us"), wxString(),
                         wxOK | wxICON_ERROR, this);
        return;
    }
    wxString subjectTemplate;
    wxString bodyTemplate;
    if (!model || !model->GetMailTemplates(subjectTemplate, bodyTemplate))
    {
        wxMessageBox(_("Cannot send email! Please check your email settings."), wxString(), wxOK | wxICON_ERROR, this);
        return;
    }
    // Reads a text box of the page, giving an empty string when there is none of that name.
    const auto text = [this](const char* name)
    {
        auto* control = dynamic_cast<wxTextCtrl*>(FindControl(name));
        return control ? control->GetValue() : wxString();
    };
    auto* port = dynamic_cast<wxSpinCtrl*>(FindControl("SmtpPort"));
    Configuration::MailingConfig* mailing = Configuration::MailingConfig::GetInstance();
    // The account chosen on the page may not be saved yet: the stored password is the own
    // account's, never the shared one's.
    const wxString password = m_passwordEdited ? text("Password") : mailing->GetOwnPassword();
    // Port 25, the standard SMTP port, stands in when the page has no port control.
    SmtpMailer mailer(text("Sender"), mailing->GetRecipient(), text("SmptServer"), port ? port->GetValue() : 25,
                      text("UserName"), password);
    mailer.SetBodyTemplate(bodyTemplate);
    mailer.SetSubjectTemplate(subjectTemplate);
    // The conversation runs on the main thread and the window waits for it: a server that
    // does not answer must not hold it for the digest's longer limit.
    mailer.SetTimeLimit(TestMailTimeLimitMs);
    wxBusyCursor busy;
    if (!mailer.Connect())
    {
        wxMessageBox(_("Unable to connect to SMTP server! Please check your email settings."), wxString(),
                     wxOK | wxICON_ERROR, this);
        return;
    }
    const bool sent = mailer.SendMail(m_mailSubject, m_mailTitle, m_mailText);
    // The connection is closed before the result is shown; otherwise it would stay open until the
    // user dismisses the message.
    mailer.DisConnect();
    if (sent)
        wxMessageBox(_("Test e-mail was sent to the receiver! Check your e-mail."), wxString(), wxOK, this);
    else
        wxMessageBox(_("Cannot send email! Please check your email settings."), wxString(), wxOK | wxICON_ERROR, this);
}

void ConfigurationScreen::OpenAccountPage()
{
    Core::ModelApp* model = Model();
    if (!model || !Host())
        return;
    // The user code is a credential: it goes into the address encoded, only to the launcher,
    // only to a page reached over TLS, and is never logged.
    const wxString page = Host()->GetAccountPageUrl();
    // The scheme is compared in lower case, so an address beginning with HTTPS is accepted too.
    // Both tests must pass before the code is added to the address.
    if (wxURI(page).GetScheme().Lower() != "https" || !Controls::UrlLauncher::IsWebAddress(page))
    {
        wxLogWarning("The account page '%s' is not an https address: it is not opened.", page);
        return;
    }
    std::string code;
    // Reserved characters are escaped so that the code stays one parameter value: a&b becomes
    // a%26b, where a bare ampersand would begin a new parameter.
    Poco::URI::encode(std::string(model->GetUserCode().utf8_str()), ":/?#[]@!$&'()*+,;=%", code);
    const wxString address = page + "?secret=" + wxString::FromUTF8(code) + "&cmd=settings";
    Controls::UrlLauncher::Open(address);
}

// Asks until the model accepts the account or the user cancels. After a refusal the same dialog
// opens again with the reason, the address still filled in and the password cleared. This acts at
// once and does not wait for Save.
void ConfigurationScreen::ChangeAccount()
{
    Core::ModelApp* model = Model();
    if (!model)
        return;
    AccountDlg dialog(this, wxID_ANY, _("Account"), AccountDlg::KIND_CHANGE);
    dialog.SetEmail(model->GetEmail());
    dialog.SetMessage(_("Enter the e-mail address and the password of the account to use. It is kept once the "
                        "content service accepted it."),
                      false);
    for (;;)
    {
        if (dialog.ShowModal() != wxID_OK)
            return;
        wxString error;
        if (model->ChangeAccount(dialog.GetEmail(), dialog.GetPassword(), error))
            break;
        dialog.SetMessage(error, true);
        dialog.ClearPassword();
    }
    ShowProfile();
    wxMessageBox(_("The account was accepted and kept. Its car web sites are loaded at the next start."),
                 _("Information"), wxOK | wxICON_INFORMATION, this);
}

// Refreshes just the controls whose fields belong to the user profile, so unsaved edits in the
// others remain. UpdateScreen then adjusts the company row to the new account type.
void ConfigurationScreen::ShowProfile()
{
    const Configuration::UserConfig* profile = Configuration::UserConfig::GetInstance();
    for (size_t i = 0; i < m_controls.GetCount(); ++i)
        if (profile->Holds(m_controls[i]->GetField()))
            m_controls[i]->SetControlValue();
    UpdateScreen();
}

void ConfigurationScreen::RemoveAccount()
{
    Core::ModelApp* model = Model();
    // Any answer but Yes keeps the account.
    if (!model || wxMessageBox(_("Remove the stored account? The program asks for an account at the next start."),
                               _("Question"), wxYES_NO | wxICON_QUESTION, this) != wxYES)
        return;
    wxString error;
    if (!model->RemoveAccount(error))
    {
        wxMessageBox(wxString::Format(_("The account cannot be removed from the desktop keyring: %s"), error),
                     _("Information"), wxOK | wxICON_ERROR, this);
        return;
    }
    // The profile went with the account, from the page and from the settings file alike.
    ShowProfile();
    // Saved at once, without waiting for the Save button, because the account is already gone from
    // the keyring.
    if (Host())
        Host()->SaveSettings();
}

// The button is disabled for the length of the run. After success it stays disabled until the page
// is loaded again, while after a failure it can be pressed again straight away.
void ConfigurationScreen::Optimize(wxWindow* button)
{
    Core::ModelApp* model = Model();
    if (button)
        button->Disable();
    if (model && model->Optimize())
        wxMessageBox(_("Cache optimization of car offers was successfully done!"), _("Information"), wxOK, this);
    else if (button)
        button->Enable();
}

// Puts the chosen folder into the text box and no more. SetValue triggers OnChange, which enables
// Save; the files are moved in OnOkClick, as for a typed folder.
void ConfigurationScreen::ChooseDataFolder()
{
    auto* text = dynamic_cast<wxTextCtrl*>(FindControl("DataFilesPath"));
    if (!text || !Host())
        return;
    const wxString path = Host()->ChooseFolder(this, _("Open..."), text->GetValue());
    if (path.empty())
        return;
    text->SetValue(path);
}

// Edits rates, source and interval in a modal dialog and shows the accepted result on the page.
// Storing is left to OnOkClick, undoing to OnCancelClick.
void ConfigurationScreen::EditRates()
{
    // Timer events also arrive while a modal dialog is open, so a tick could change the rates
    // during editing. After accepted changes the timer stays off until Save or Cancel.
    m_rateTimer.Stop();
    // Made on first use and kept, because OnOkClick later asks this object for the chosen source
    // and whether anything changed.
    if (!m_ratesDlg)
        m_ratesDlg = new RatesDlg(this, wxID_ANY, _("Information"));
    m_ratesDlg->CentreOnParent(wxBOTH);
    m_ratesDlg->SetRefreshIntervalInHour(m_updateInterval);
    auto* currency = dynamic_cast<wxComboBox*>(FindControl("Currency"));
    m_ratesDlg->SetBaseCurencyIndex(currency ? currency->GetSelection() : 0);
    if (wxWindow* last = FindControl("LastUpdateTime"))
        m_ratesDlg->SetLastUpdateTime(last->GetLabel());
    // Cleared just before the dialog opens, so that the test after it sees changes made during
    // this opening.
    m_ratesDlg->OffDataChangedFalag();
    if (m_ratesDlg->ShowModal() != wxID_OK || !m_ratesDlg->IsDataChanged())
    {
        // Nothing to save: periodic updates of the stored source go on, or they would stop
        // without a word until the next save with changed rates.
        if (!Core::ExchangeRateInfo::GetInstance()->GetSourceId().empty())
            StartRateTimer();
        return;
    }
    if (currency)
        currency->SetSelection(m_ratesDlg->GetBaseCurencyIndex());
    ShowRateSource(m_ratesDlg->GetSource());
    if (wxWindow* last = FindControl("LastUpdateTime"))
        last->SetLabel(m_ratesDlg->GetLastUpdateTime());
    // Held in the member alone until Save copies it to the settings field; Cancel reads the old
    // value back from there.
    m_updateInterval = m_ratesDlg->GetRefreshIntervalInHour();
    m_panel->Layout();
    // The changes came from the dialog and not from a control of the page, so Save is enabled
    // explicitly.
    m_saveButton->Enable();
}

} // namespace Dravnel::UI
