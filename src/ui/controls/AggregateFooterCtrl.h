#pragma once

#include "data/AggregateInformation.h"

#include <utility>
#include <vector>
#include <wx/control.h>
#include <wx/dc.h>
#include <wx/font.h>

namespace Dravnel::UI::Controls
{

/// The strip under the offer list: when the search behind the list last ran, the number of
/// offers, and the minimum, middle and maximum price in the display currency, with the
/// legend squares of the price colours when colouring is on. It only paints what it is
/// given. The items stand on one line while they fit; in a narrower strip they wrap between
/// items onto further lines, and the strip asks its parent for the height of its lines
/// (`GetBestHeight` for the width), so no figure is cut off. Main thread only.
class AggregateFooterCtrl : public wxControl
{
public:
    AggregateFooterCtrl(wxWindow* parent, wxWindowID id, const wxPoint& position = wxDefaultPosition,
                        const wxSize& size = wxDefaultSize);

    /// The height of one line of items; the offer view creates the strip this high.
    static constexpr int LineHeight = 24;

    /// Stores the figures; they show at the next paint. When their texts need another number
    /// of lines at the present width, the parent is asked to lay out again.
    void SetInformation(Core::AggregateInformation information);
    const Core::AggregateInformation& GetInformation() const { return m_information; }
    /// Whether the legend squares are drawn; takes effect at the next paint (and, as
    /// `SetInformation`, may change the number of lines).
    void UseHighlight(bool use);
    bool IsHighlight() const { return m_useHighlight; }
    /// The items as painted, from left to right: each translated label and its value.
    std::vector<std::pair<wxString, wxString>> GetItems() const;
    /// Paints the strip as it shows in a client area of `size`; the paint handler draws it
    /// into its off-screen picture.
    void Draw(wxDC& dc, const wxSize& size) const;

protected:
    /// `LineHeight` for each line the items need at that width.
    int DoGetBestClientHeight(int width) const override;

private:
    /// Where an item goes: its line (from 0) and its left edge.
    struct Place
    {
        int line;
        int x;
    };
    /// The places of `items` at the width, measured in `dc`: left to right with the gaps,
    /// a new line when an item would run past the right edge.
    std::vector<Place> Arrange(wxDC& dc, int width, const std::vector<std::pair<wxString, wxString>>& items) const;
    /// Asks the parent to lay the strip out again when it wants another height.
    void FitHeight();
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
