#include "addinctrl/CheckComboBox.h"

#include "addinctrl/CheckComboBoxPopup.h"

namespace Dravnel::UI::Controls
{

wxIMPLEMENT_DYNAMIC_CLASS(CheckComboBox, wxComboCtrl);

CheckComboBox::CheckComboBox(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size, int n,
                             const wxString choices[], long style, const wxValidator& validator, const wxString& name)
{
    Create(parent, id, pos, size, n, choices, style, validator, name);
}

CheckComboBox::CheckComboBox(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size,
                             const wxArrayString& choices, long style, const wxValidator& validator,
                             const wxString& name)
{
    Create(parent, id, pos, size, choices, style, validator, name);
}

void CheckComboBox::Create(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size, int n,
                           const wxString choices[], long style, const wxValidator& validator, const wxString& name)
{
    Create(parent, id, pos, size, wxArrayString(n, choices), style, validator, name);
}

void CheckComboBox::Create(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size,
                           const wxArrayString& choices, long style, const wxValidator& validator, const wxString& name)
{
    wxComboCtrl::Create(parent, id, wxEmptyString, pos, size, style, validator, name);
    m_popup = new CheckComboBoxPopup();
    UseAltPopupWindow();
    // The GTK list cannot hold items before its window exists, and the popup's window is
    // made when the popup is installed: the choices go in after that.
    SetPopupControl(m_popup);
    if (!choices.empty())
        m_popup->Insert(choices, 0);
}

void CheckComboBox::UnCheckAll()
{
    for (unsigned int i = 0; i < m_popup->GetCount(); ++i)
        m_popup->Check(i, false);
}

void CheckComboBox::GetChecked(wxArrayInt& indexes) const
{
    for (unsigned int i = 0; i < m_popup->GetCount(); ++i)
        if (m_popup->IsChecked(i))
            indexes.Add(static_cast<int>(i));
}

void CheckComboBox::Check(int index, bool check) { m_popup->Check(index, check); }

wxString CheckComboBox::GetString(unsigned int index) const { return m_popup->GetString(index); }

unsigned int CheckComboBox::GetCount() const { return m_popup->GetCount(); }

void* CheckComboBox::GetClientData(unsigned int index) const { return m_popup->GetClientData(index); }

bool CheckComboBox::AnimateShow(const wxRect& rect, int)
{
    // The rectangle is the popup window's, in screen coordinates: the list fills that window
    // from its corner. GTK has no slide effect; the list is then simply shown.
    m_popup->SetSize(0, 0, rect.width, rect.height, wxSIZE_AUTO);
    m_popup->Raise();
    m_popup->ShowWithEffect(wxSHOW_EFFECT_SLIDE_TO_BOTTOM);
    return true;
}

} // namespace Dravnel::UI::Controls
