#pragma once

#include "ui/basepopup/BasePopup.h"
#include "workflowcore/data/RefreshPeriods.h"

#include <vector>
#include <wx/arrstr.h>

class wxCommandEvent;
class wxScrollEvent;
class wxSlider;

namespace Dravnel::UI
{

namespace Controls
{
class StaticText;
}

/// The balloon in which the user sets three monitoring settings of the search request open
/// in the criteria editor: its priority (0 to 100), the number of new offers to take (0 to
/// 200) and the monitoring period, an index into sixteen fixed periods. It only holds the
/// values: the editor primes it before each showing and copies the sliders back on "Ok".
/// Main thread only.
class CritariaPopup : public BasePopup
{
public:
    /// The number of monitoring periods, those of the engine's one table; indexes run from 0
    /// to PERIOD_COUNT - 1.
    static constexpr int PERIOD_COUNT = Core::RefreshPeriods::COUNT;

    /// The object without a window.
    CritariaPopup();
    explicit CritariaPopup(wxWindow* parent);

    /// Sets the slider and remembers the value for Cancel.
    void SetPriority(int priority);
    /// Sets the slider, remembers the value and shows it (also past the slider's range).
    void SetMaxNewMessage(int count);
    /// An index outside 0 to 15 becomes 15; sets the slider, remembers the index and shows
    /// the period's label.
    void SetRefreshTimePeriod(int index);
    int GetPriority() const;
    /// The priority slider (0 to 100) and the label beside it, for an opener that follows
    /// the slider live; the popup's own windows.
    wxSlider* GetPrioritySlider() const { return m_prioritySlider; }
    Controls::StaticText* GetPriorityText() const { return m_priorityLabel; }
    int GetMaxNewMessage() const;
    int GetRefreshTimePeriod() const;
    /// Puts the value labels back to the remembered values; the sliders stay where they are.
    void DoCancel();

    /// The label of a period index: the translated one, or the English one where the
    /// translation has fewer parts; empty outside 0 to 15.
    wxString GetPeriodLabel(int index) const;
    /// The labels shown beside the new-offers and period sliders.
    wxString GetMaxNewMessageText() const;
    wxString GetPeriodText() const;

protected:
    void CreateControls() override;

private:
    /// A title, a slider and its value label, made wide enough for the widest of the texts.
    wxSlider* AddSettingRow(const wxString& title, int maximum, Controls::StaticText*& valueLabel,
                            const std::vector<wxString>& widest);
    void OnButton(wxCommandEvent& event);
    void OnMaxMessageScroll(wxScrollEvent& event);
    void OnTimeRefreshScroll(wxScrollEvent& event);

    wxSlider* m_prioritySlider = nullptr;
    wxSlider* m_maxMessageSlider = nullptr;
    wxSlider* m_periodSlider = nullptr;
    int m_priority = 0;
    int m_maxMessage = 0;
    int m_period = 0;
    /// Created empty: the popup writes no number beside the priority slider, the editor
    /// writes the request's share there.
    Controls::StaticText* m_priorityLabel = nullptr;
    Controls::StaticText* m_maxMessageLabel = nullptr;
    Controls::StaticText* m_periodLabel = nullptr;
    wxArrayString m_periodLabels;

    wxDECLARE_ABSTRACT_CLASS(CritariaPopup);
    wxDECLARE_EVENT_TABLE();
};

} // namespace Dravnel::UI
