#pragma once

#include "configuration/ui/CtrlXrcArray.h"
#include "ui/screens/IScreen.h"

#include <memory>
#include <wx/sound.h>
#include <wx/timer.h>

class wxBoxSizer;
class wxButton;
class wxScrollEvent;
class wxSpinEvent;

namespace Dravnel::Configuration
{
class FieldInfo;
class MapItem;
class ObjectXrc;
} // namespace Dravnel::Configuration

namespace Dravnel::Core
{
class RateSource;
} // namespace Dravnel::Core

namespace Dravnel::UI
{

namespace Controls
{
class BackGroundPanel;
class StaticText;
} // namespace Controls

class RatesDlg;

/// Asks the main window to bring back the search-request page of the navigator; the
/// settings screen sends it on Cancel.
wxDECLARE_EVENT(wxEVT_ACTIVATE_FILTER_EVENT, wxCommandEvent);

/// The screen in which the user edits the program's settings, one options page at a time:
/// showing a page copies the settings into its bound controls, Save copies them back
/// through the fields' listeners and writes the settings file. Applies the pages' enable
/// rules, carries out the page buttons and fetches exchange rates periodically from the
/// chosen source. Reaches the application through `ISettingsHost`. Main thread only.
class ConfigurationScreen : public IScreen
{
public:
    ConfigurationScreen(wxWindow* parent, int id, const wxPoint& pos = wxDefaultPosition,
                        const wxSize& size = wxDefaultSize, long style = 0,
                        const wxString& name = "configurationScreen");
    ~ConfigurationScreen() override;

    bool Create(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size, long style, const wxString& name);
    /// Shows the page; the page already shown is left as it is.
    void ShowScreen(Configuration::MapItem* page);
    /// Applies the enable rules of the shown page.
    void UpdateScreen();
    void FillButtonsState(ExtendedButtonStateHash& states) override;

    Configuration::MapItem* GetCurrentPage() const { return m_page; }
    wxButton* GetSaveButton() const { return m_saveButton; }
    /// A control of the shown page by name, or null.
    wxWindow* FindControl(const wxString& name) const;
    bool IsPauseNeeded() const { return m_pauseNeeded; }
    bool IsLanguageChanged() const { return m_languageChanged; }
    bool IsPasswordEdited() const { return m_passwordEdited; }
    const wxTimer& GetRateTimer() const { return m_rateTimer; }
    RatesDlg* GetRatesDlg() const { return m_ratesDlg; }
    const wxString& GetTestMailSubject() const { return m_mailSubject; }
    const wxString& GetTestMailTitle() const { return m_mailTitle; }
    const wxString& GetTestMailText() const { return m_mailText; }

    /// The longest wait for the SMTP server of the own-account test mail, in milliseconds:
    /// the window is blocked while the test mail is under way.
    static constexpr long TestMailTimeLimitMs = 8000;

private:
    void PlacePanelOnScreen(wxWindow* panel, const Configuration::CtrlXrcArray& controls);
    void InitOnChangeEvents();
    void EnableControls(const std::initializer_list<const char*>& names, bool enable);
    bool IsChecked(const wxString& name) const;
    void UpdateTestMailButton();
    void UpdateLink();
    /// The rate source as the "Language" page names it: "Link" with its label and address,
    /// or, without an address, "LinkStatic" with its label ("Rates are set up manually"
    /// for the manual source).
    void ShowRateSource(const Core::RateSource& source);
    /// Starts the rate timer for one update interval from now.
    void StartRateTimer();
    /// Waits the next stretch of the interval: a timer holds at most INT_MAX milliseconds.
    void StartRateStretch();

    void OnOkClick(wxCommandEvent& event);
    void OnCancelClick(wxCommandEvent& event);
    void OnTimer(wxTimerEvent& event);
    void OnChange(wxCommandEvent& event);
    void OnChange(wxSpinEvent& event);
    void OnChange(wxScrollEvent& event);
    void OnCheckBox(wxCommandEvent& event);
    void OnRadioButton(wxCommandEvent& event);
    void OnButtonClick(wxCommandEvent& event);

    void SendTestMail();
    void EditRates();
    void ChooseDataFolder();
    /// After a failed move of the data files: the folder setting and its field go back to the
    /// stored folder, and the user is told that the files stay there.
    void KeepDataFolder(Configuration::FieldInfo* field, const wxString& stored, const wxString& chosen);
    void ChooseSound();
    void PlaySound();
    void OpenAccountPage();
    /// Asks for another account in the account dialog and keeps it once the service accepted
    /// it; asks again after a refusal.
    void ChangeAccount();
    /// Forgets the stored account and its profile after the user confirmed it.
    void RemoveAccount();
    /// Shows the account profile as it is now in the profile's controls of the page.
    void ShowProfile();
    void Optimize(wxWindow* button);

    wxButton* m_saveButton = nullptr;             // owned by the window tree
    wxButton* m_cancelButton = nullptr;           // owned by the window tree
    Controls::StaticText* m_title = nullptr;      // owned by the window tree
    Controls::BackGroundPanel* m_panel = nullptr; // owned by the window tree
    wxBoxSizer* m_pageSizer = nullptr;            // owned by the panel's sizer
    Configuration::MapItem* m_page = nullptr;     // not owned: an item of the options map
    bool m_pauseNeeded = false;
    bool m_languageChanged = false;
    bool m_passwordEdited = false;
    Configuration::CtrlXrcArray m_controls; // the bindings belong to the page loader
    std::unique_ptr<Configuration::ObjectXrc> m_loader;
    wxSound m_sound;
    wxString m_mailText;
    wxString m_mailSubject;
    wxString m_mailTitle;
    RatesDlg* m_ratesDlg = nullptr; // destroyed with the screen
    Configuration::FieldInfo* m_intervalField = nullptr;
    Configuration::FieldInfo* m_sourceField = nullptr;
    Configuration::FieldInfo* m_lastUpdateField = nullptr;
    int m_updateInterval = 4;
    wxTimer m_rateTimer;
    /// Milliseconds of the interval still to wait after the running stretch; 0 when the
    /// running stretch ends the interval.
    long long m_rateWaitLeft = 0;

    wxDECLARE_EVENT_TABLE();
};

} // namespace Dravnel::UI
