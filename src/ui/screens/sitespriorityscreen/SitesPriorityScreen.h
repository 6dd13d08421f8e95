#pragma once

#include "data/WebSites.h"
#include "ui/controls/ArrayControls.h"
#include "ui/screens/wxScreen.h"

#include <vector>

class wxFlexGridSizer;
class wxScrollEvent;

namespace Dravnel::Core
{
class WebSite;
}

namespace Dravnel::UI
{

namespace Controls
{
class ScrolledPanel;
}

/// The screen in which the user shares search time among the monitored classifieds sites:
/// one slider (0 to 12) per site sets its priority power, and a line under it tells the
/// site's share of the time. Moves are written into the sites at once and reported to the
/// caller as modifications; Ok keeps them, Cancel gives every site back the power it had
/// when the screen was built. Created by class name as well ("SitesPriorityScreen", an
/// empty screen). The sites belong to the model. Main thread only.
class SitesPriorityScreen : public wxScreen
{
public:
    /// The id of the first site's slider; the n-th listed site's slider has this + n.
    static constexpr int FirstSliderId = 2800;

    SitesPriorityScreen();
    /// Lists the sites of type 1 of `sites` (not owned; the list may be null), in order.
    SitesPriorityScreen(wxWindow* parent, Core::WebSites* sites, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                        const wxSize& size = wxDefaultSize, long style = 0,
                        const wxString& name = "SitesPriorityScreen");

    void Init() override;
    void CreateControls() override;

    /// Focuses the site's slider; a site that is not listed is ignored.
    void SelectSite(Core::WebSite* site);
    /// Rewrites every share line from the current powers.
    void UpdateDescription();
    /// Adds the row of one site: name, slider, share line.
    void AddSitePtiorityControl(Core::WebSite* site);

    /// The listed sites, in slider order.
    const Core::WebSites& GetSites() const { return m_sites; }
    /// The share line of the n-th listed site.
    wxWindow* GetDescription(size_t position) const { return m_descriptions[position]; }

private:
    void OnOk(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnSliderScroll(wxScrollEvent& event);

    wxString m_format;
    Core::ArrayControls m_descriptions;
    std::vector<double> m_savedPowers;
    wxFlexGridSizer* m_grid = nullptr;             // owned by the scrolled panel's sizer
    Controls::ScrolledPanel* m_scrolled = nullptr; // owned by the window tree
    Core::WebSites m_sites;                        // the sites are the model's

    wxDECLARE_DYNAMIC_CLASS(SitesPriorityScreen);
    wxDECLARE_EVENT_TABLE();
};

} // namespace Dravnel::UI
