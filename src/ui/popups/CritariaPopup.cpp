/*
 * Builds three sliders with a text beside each and remembers the values last set from code. The
 * setters move a slider and remember the value; dragging changes just the slider and its text, so
 * Cancel can redraw the texts from the remembered values. The getters read the sliders. Setters
 * and getters use the controls unchecked, so the window must be created before they are called.
 */
#include "ui/popups/CritariaPopup.h"

#include "addinctrl/StaticText.h"
#include "workflowcore/data/RefreshPeriods.h"

#include <algorithm>
#include <vector>
#include <wx/button.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/slider.h>

namespace Dravnel::UI
{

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
    // Read first, because the period row below is measured with these texts.
    m_periodLabels = Core::RefreshPeriods::GetTranslatedLabels();

    wxBoxSizer* content = GetContentSizer();
    content->Add(0, 0, 0, wxALL, 13);
    // Each value label is as wide as the widest text it shows: the balloon is sized once,
    // when it opens, and a longer text set later would be cut at the label's or the
    // balloon's edge. The priority label shows the request's share, which the editor writes.
    m_prioritySlider = AddSettingRow(_("Priority") + ":", 100, m_priorityLabel, {"100.0%"});
    m_maxMessageSlider = AddSettingRow(_("Number of new car offers:"), 200, m_maxMessageLabel, {"0000"});
    m_periodSlider = AddSettingRow(_("Monitor with periodicity: "), PERIOD_COUNT - 1, m_periodLabel,
                                   std::vector<wxString>(m_periodLabels.begin(), m_periodLabels.end()));
    // Both the drag and the finished move are bound, so the text follows the thumb and also steps
    // made with the keyboard. The priority slider gets no handler here.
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

wxSlider* CritariaPopup::AddSettingRow(const wxString& title, int maximum, Controls::StaticText*& valueLabel,
                                       const std::vector<wxString>& widest)
{
    wxBoxSizer* content = GetContentSizer();
    content->Add(CreateLabel(title, wxID_STATIC), 0, wxLEFT | wxRIGHT, 18);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* slider =
        new wxSlider(GetPanel(), wxID_ANY, 0, 0, maximum, wxDefaultPosition, wxSize(160, -1), wxSL_HORIZONTAL);
    row->Add(slider, 2, wxALIGN_CENTER_VERTICAL | wxLEFT, 18);
    valueLabel = CreateLabel(wxString(), wxID_STATIC);
    // 45 pixels is the least width: if the widest text measures 30 the label gets 45, if it
    // measures 120 it gets 120.
    int width = 45;
    for (const wxString& text : widest)
        width = std::max(width, valueLabel->GetTextExtent(text).x);
    // The label is created empty, so without a minimum size the sizer would give it next to no
    // room.
    valueLabel->SetMinSize(wxSize(width, -1));
    row->Add(valueLabel, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 18);
    content->Add(row, 0, wxEXPAND, 0);
    content->Add(0, 0, 0, wxALL, 5);
    return slider;
}

wxString CritariaPopup::GetPeriodLabel(int index) const
{
    // The sign is tested before the cast, since -1 as size_t would be a huge number; the count is
    // tested too, so a short list gives an empty text.
    return index >= 0 && index < PERIOD_COUNT && static_cast<size_t>(index) < m_periodLabels.GetCount()
               ? m_periodLabels[static_cast<size_t>(index)]
               : wxString();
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
    // Setting a slider from code sends no scroll event, so the text is written here, from count
    // itself: 250 is shown as 250 although the slider ends at 200.
    m_maxMessageLabel->SetLabel(wxString::Format("%d", count));
}

void CritariaPopup::SetRefreshTimePeriod(int index)
{
    // Both -1 and 16 become 15, so the remembered index and the text agree.
    if (index < 0 || index >= PERIOD_COUNT)
        index = PERIOD_COUNT - 1;
    m_periodSlider->SetValue(index);
    m_period = index;
    m_periodLabel->SetLabel(GetPeriodLabel(index));
}

// The getters return what the user dragged to, also after Cancel, until a setter moves the slider
// again.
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
    // The handlers bound here read just the position, so one event serves all three sliders with
    // the priority slider left as its object.
    event.SetEventObject(m_prioritySlider);
    m_prioritySlider->GetEventHandler()->ProcessEvent(event);
    event.SetPosition(m_period);
    m_periodSlider->GetEventHandler()->ProcessEvent(event);
    event.SetPosition(m_maxMessage);
    m_maxMessageSlider->GetEventHandler()->ProcessEvent(event);
}

// The remembered values stay those of the last setter call, whichever button closes the popup.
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
