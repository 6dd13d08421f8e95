#pragma once

#include <wx/combo.h>

namespace Dravnel::UI::Controls
{

class CheckComboBoxPopup;

/// A combo control whose drop-down lists items with a check box each, for choosing
/// several values at once. Closed, it shows the checked items joined by ", "; the text is
/// refreshed when the drop-down closes. Item operations need a created combo. Main thread
/// only.
class CheckComboBox : public wxComboCtrl
{
public:
    CheckComboBox() = default;
    CheckComboBox(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size, int n, const wxString choices[],
                  long style = 0, const wxValidator& validator = wxDefaultValidator,
                  const wxString& name = wxComboBoxNameStr);
    CheckComboBox(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size, const wxArrayString& choices,
                  long style = 0, const wxValidator& validator = wxDefaultValidator,
                  const wxString& name = wxComboBoxNameStr);

    /// Creates the combo with an empty text and its popup holding the choices, unchecked.
    void Create(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size, int n, const wxString choices[],
                long style = 0, const wxValidator& validator = wxDefaultValidator,
                const wxString& name = wxComboBoxNameStr);
    void Create(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size, const wxArrayString& choices,
                long style = 0, const wxValidator& validator = wxDefaultValidator,
                const wxString& name = wxComboBoxNameStr);

    void UnCheckAll();
    /// Appends the index of every checked item, ascending; does not clear `indexes`.
    void GetChecked(wxArrayInt& indexes) const;
    void Check(int index, bool check = true);
    wxString GetString(unsigned int index) const;
    unsigned int GetCount() const;
    void* GetClientData(unsigned int index) const;
    /// The drop-down list; null before Create. Owned by the combo.
    CheckComboBoxPopup* GetPopup() const { return m_popup; }

protected:
    /// The list takes the size of `rect` (the popup window's rectangle; -1 for the list's
    /// own width or height) and slides in where the toolkit can (GTK cannot); the toolkit
    /// then places and shows the popup window as usual.
    bool AnimateShow(const wxRect& rect, int flags) override;

private:
    CheckComboBoxPopup* m_popup = nullptr;

    wxDECLARE_DYNAMIC_CLASS(CheckComboBox);
};

} // namespace Dravnel::UI::Controls
