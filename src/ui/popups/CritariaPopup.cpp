#include "ui/popups/CritariaPopup.h"

#include "addinctrl/StaticText.h"
#include "data/CatalogItem.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/slider.h>

namespace Dravnel::UI
{

namespace
{

/// The periods as the engine's table lists them, one text split at ",".
const char* const PERIODS =
    wxTRANSLATE("10 sec,15 sec,20 sec,30 sec,1 min,2 min,3 min,5 min,10 min,15 min,30 min,45 min,1 h,2 h,3 h,6 h");

wxArrayString SplitPeriods(const wxString& text)
{
    wxArrayString labels;
    Core::CatalogItem::Split(text, ",", labels);
    return labels;
}

} // namespace

// Registered without a creator: a popup without its parent has no window to show.
wxIMPLEMENT_ABSTRACT_CLASS(CritariaPopup, BasePopup);

wxBEGIN_EVENT_TABLE(CritariaPopup, BasePopup) EVT_BUTTON(wxID_ANY, CritariaPopup::OnButton) wxEND_EVENT_TABLE()

    CritariaPopup::CritariaPopup() = default;

CritariaPopup::CritariaPopup(wxWindow* parent)
{
    Init();
    Create(parent);
}

void CritariaPopup::CreateControls()
{
    m_periodLabels = SplitPeriods(wxGetTranslation(PERIODS));
    m_englishPeriodLabels = SplitPeriods(PERIODS);

    wxBoxSizer* content = GetContentSizer();
    content->Add(0, 0, 0, wxALL, 13);
    m_prioritySlider = AddSettingRow(_("Priority") + ":", 100, m_priorityLabel);
    m_maxMessageSlider = AddSettingRow(_("Number of new car offers:"), 200, m_maxMessageLabel);
    m_periodSlider = AddSettingRow(_("Monitor with periodicity: "), PERIOD_COUNT - 1, m_periodLabel);
    m_maxMessageSlider->Bind(wxEVT_SCROLL_CHANGED, &CritariaPopup::OnMaxMessageScroll, this);
    m_maxMessageSlider->Bind(wxEVT_SCROLL_THUMBTRACK, &CritariaPopup::OnMaxMessageScroll, this);
    m_periodSlider->Bind(wxEVT_SCROLL_CHANGED, &CritariaPopup::OnTimeRefreshScroll, this);
    m_periodSlider->Bind(wxEVT_SCROLL_THUMBTRACK, &CritariaPopup::OnTimeRefreshScroll, this);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(GetPanel(), wxID_OK, _("Ok")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    buttons->Add(new wxButton(GetPanel(), wxID_CANCEL, _("Cancel")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    content->Add(buttons, 0, wxALIGN_RIGHT | wxRIGHT, 18);
    content->Add(0, 0, 0, wxALL, 5);
}

wxSlider* CritariaPopup::AddSettingRow(const wxString& title, int maximum, Controls::StaticText*& valueLabel)
{
    wxBoxSizer* content = GetContentSizer();
    content->Add(CreateLabel(title, wxID_STATIC), 0, wxLEFT | wxRIGHT, 18);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* slider =
        new wxSlider(GetPanel(), wxID_ANY, 0, 0, maximum, wxDefaultPosition, wxSize(160, -1), wxSL_HORIZONTAL);
    row->Add(slider, 2, wxALIGN_CENTER_VERTICAL | wxLEFT, 18);
    valueLabel = CreateLabel(wxString(), wxID_STATIC);
    valueLabel->SetMinSize(wxSize(45, -1));
    row->Add(valueLabel, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 18);
    content->Add(row, 0, wxEXPAND, 0);
    content->Add(0, 0, 0, wxALL, 5);
    return slider;
}

wxString CritariaPopup::GetPeriodLabel(int index) const
{
    if (index < 0)
        return wxString();
    const size_t position = static_cast<size_t>(index);
    if (position < m_periodLabels.GetCount())
        return m_periodLabels[position];
    return position < m_englishPeriodLabels.GetCount() ? m_englishPeriodLabels[position] : wxString();
}

void CritariaPopup::SetPriority(int priority)
{
    m_prioritySlider->SetValue(priority);
    m_priority = priority;
}

void CritariaPopup::SetMaxNewMessage(int count)
{
    m_maxMessageSlider->SetValue(count);
    m_maxMessage = count;
    m_maxMessageLabel->SetLabel(wxString::Format("%d", count));
}

void CritariaPopup::SetRefreshTimePeriod(int index)
{
    if (index < 0 || index >= PERIOD_COUNT)
        index = PERIOD_COUNT - 1;
    m_periodSlider->SetValue(index);
    m_period = index;
    m_periodLabel->SetLabel(GetPeriodLabel(index));
}

int CritariaPopup::GetPriority() const { return m_prioritySlider->GetValue(); }

int CritariaPopup::GetMaxNewMessage() const { return m_maxMessageSlider->GetValue(); }

int CritariaPopup::GetRefreshTimePeriod() const { return m_periodSlider->GetValue(); }

wxString CritariaPopup::GetMaxNewMessageText() const { return m_maxMessageLabel->GetLabel(); }

wxString CritariaPopup::GetPeriodText() const { return m_periodLabel->GetLabel(); }

void CritariaPopup::DoCancel()
{
    // The labels follow their sliders' scroll events; one event with the remembered values
    // brings them back without moving the sliders.
    wxScrollEvent event(wxEVT_SCROLL_THUMBTRACK, m_prioritySlider->GetId(), m_priority);
    event.SetEventObject(m_prioritySlider);
    m_prioritySlider->GetEventHandler()->ProcessEvent(event);
    event.SetPosition(m_period);
    m_periodSlider->GetEventHandler()->ProcessEvent(event);
    event.SetPosition(m_maxMessage);
    m_maxMessageSlider->GetEventHandler()->ProcessEvent(event);
}

void CritariaPopup::OnButton(wxCommandEvent& event)
{
    switch (event.GetId())
    {
    case wxID_CANCEL:
        DoCancel();
        DismissAndNotify();
        break;
    case wxID_OK:
        DismissAndNotify();
        break;
    default:
        break;
    }
}

void CritariaPopup::OnMaxMessageScroll(wxScrollEvent& event)
{
    m_maxMessageLabel->SetLabel(wxString::Format("%d", event.GetPosition()));
}

void CritariaPopup::OnTimeRefreshScroll(wxScrollEvent& event)
{
    m_periodLabel->SetLabel(GetPeriodLabel(event.GetPosition()));
}

} // namespace Dravnel::UI
