#pragma once

#include "data/AggregateInformation.h"

#include <utility>
#include <vector>
#include <wx/control.h>
#include <wx/font.h>

namespace Dravnel::UI::Controls
{

/// The one-line strip under the offer list: when the search behind the list last ran,
/// the number of offers, and the minimum, middle and maximum price in the display currency,
/// with the legend squares of the price colours when colouring is on. It only paints what
/// it is given. Main thread only.
class AggregateFooterCtrl : public wxControl
{
public:
    AggregateFooterCtrl(wxWindow* parent, wxWindowID id, const wxPoint& position = wxDefaultPosition,
                        const wxSize& size = wxDefaultSize);

    /// Stores the figures; they show at the next paint.
    void SetInformation(Core::AggregateInformation information) { m_information = information; }
    const Core::AggregateInformation& GetInformation() const { return m_information; }
    /// Whether the legend squares are drawn; takes effect at the next paint.
    void UseHighlight(bool use) { m_useHighlight = use; }
    bool IsHighlight() const { return m_useHighlight; }
    /// The items as painted, from left to right: each translated label and its value.
    std::vector<std::pair<wxString, wxString>> GetItems() const;

private:
    void OnSize(wxSizeEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent&) {}

    Core::AggregateInformation m_information;
    wxFont m_font{10, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, wxEmptyString};
    bool m_useHighlight = false;
    /// Space after an item.
    int m_gap = 15;

    wxDECLARE_EVENT_TABLE();
};

} // namespace Dravnel::UI::Controls
