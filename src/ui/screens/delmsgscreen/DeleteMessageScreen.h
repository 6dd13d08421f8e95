#pragma once

#include "ui/screens/wxScreen.h"

#include <wx/datetime.h>

class wxDatePickerCtrl;
class wxRadioButton;

namespace Dravnel::Core
{
class CombinationCriteria;
}

namespace Dravnel::UI
{

namespace Controls
{
class CheckBox;
class StaticText;
} // namespace Controls

/// The form in which the user confirms the deletion of the offers of one search-tree node
/// (a site, a page or a request): all of them, or those found in a period of days, with or
/// without the offers kept in favourite folders. It deletes nothing itself: it closes with
/// wxID_OK or wxID_CANCEL and the page that opened it reads the choice back. Created by
/// class name as well ("DeleteMessageScreen"). Main thread only.
class DeleteMessageScreen : public wxScreen
{
public:
    /// Builds nothing until Create.
    DeleteMessageScreen();
    DeleteMessageScreen(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                        const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL,
                        const wxString& name = wxPanelNameStr);
    ~DeleteMessageScreen() override;

    void Init() override;
    void CreateControls() override;

    /// The node whose offers go (not owned); set by the opener before the screen is shown.
    void SetItemData(Core::CombinationCriteria* node) { m_pItemData = node; }
    Core::CombinationCriteria* GetItemData() const { return m_pItemData; }
    /// Shows "Delete: <text>" as the caption; nothing before the controls exist.
    void SetStringInfo(const wxString& text);

    /// Start of the period, 00:00 local time of the From day; invalid when all offers go
    /// (or the From day is left empty), which sets no lower limit.
    wxDateTime GetFrom() const;
    /// End of the period: 00:00 of the calendar day after the To day, so the whole To day
    /// is in it even when the clocks change that day; invalid when all offers go (or the
    /// To day is left empty), which sets no upper limit.
    wxDateTime GetTo() const;
    /// True when "Don't delete from Favorites" is not ticked.
    bool IsRemoveFavorites() const;

    wxDatePickerCtrl* GetFromCtrl() const { return m_pFromCtrl; }
    wxDatePickerCtrl* GetToCtrl() const { return m_pToCtrl; }
    Controls::StaticText* GetInfoText() const { return m_pInfoText; }
    wxRadioButton* GetPeriodRadio() const { return m_pPeriodRadio; }
    wxRadioButton* GetAllRadio() const { return m_pAllRadio; }
    Controls::CheckBox* GetKeepFavorites() const { return m_pKeepFavorites; }

protected:
    void OnOk(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    /// The period option enables both pickers at today; the other clears and disables them.
    void OnRadioButton(wxCommandEvent& event);
    /// Escape anywhere in the form acts as Cancel.
    void OnCharHook(wxKeyEvent& event);

private:
    /// The date part of a picker, when the period option is in force.
    wxDateTime PickedDay(const wxDatePickerCtrl* picker) const;

    Core::CombinationCriteria* m_pItemData = nullptr; // not owned
    wxDatePickerCtrl* m_pFromCtrl = nullptr;
    wxDatePickerCtrl* m_pToCtrl = nullptr;
    Controls::StaticText* m_pInfoText = nullptr;
    wxRadioButton* m_pPeriodRadio = nullptr;
    Controls::CheckBox* m_pKeepFavorites = nullptr;
    wxRadioButton* m_pAllRadio = nullptr;

    wxDECLARE_DYNAMIC_CLASS(DeleteMessageScreen);
    wxDECLARE_EVENT_TABLE();
};

} // namespace Dravnel::UI
