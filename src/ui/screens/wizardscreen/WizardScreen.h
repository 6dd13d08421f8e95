#pragma once

#include "ui/screens/wxScreen.h"

#include <array>
#include <wx/aui/aui.h>
#include <wx/bitmap.h>

class wxFlexGridSizer;

namespace Dravnel::Core
{
class WebPage;
class WebSite;
} // namespace Dravnel::Core

namespace Dravnel::UI
{

namespace Controls
{
class BarPanel;
class ScrolledPanel;
} // namespace Controls

/// The vehicle-category wizard: on the notebook page "Used", one big button per page of a
/// classifieds site that the site definition offers for new requests (group type 1), the
/// main categories (area 1) in a grid of three columns and the others under the
/// "Additional description" bar. A click closes it with wxID_OK and the chosen
/// Core::WebPage as client data; Close and Escape close it with wxID_CANCEL. The search
/// tree creates it once and fills it again for each site. Main thread only.
class WizardScreen : public wxScreen
{
public:
    /// The id of a category button: this plus the page's icon type.
    static constexpr int ButtonIdBase = 9300;
    /// The number of category pictures; icon types 0 to CategoryCount - 1 have one.
    static constexpr int CategoryCount = 12;

    WizardScreen(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                 const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL,
                 const wxString& name = "WizardScreen");
    ~WizardScreen() override;

    void Init() override;
    /// The main panel becomes the notebook's page rather than filling the screen.
    void CreateMainPanel() override;
    void CreateControls() override;
    /// Places the buttons of the site given last; the base's result.
    bool FillScreen() override;

    /// The site whose pages are offered (not owned).
    void SetWebSite(Core::WebSite* site) { m_pWebSite = site; }
    Core::WebSite* GetWebSite() const { return m_pWebSite; }

    wxAuiNotebook* GetNotebook() const { return m_pCategoryNotebook; }
    Controls::ScrolledPanel* GetCategoryPanel() const { return m_pCategoryPanel; }
    wxPanel* GetAdditionalPanel() const { return m_pAdditionalPanel; }
    Controls::BarPanel* GetAdditionalBar() const { return m_pAdditionalBar; }
    wxFlexGridSizer* GetCategoryGrid() const { return m_pCategoryGrid; }
    wxFlexGridSizer* GetAdditionalGrid() const { return m_pAdditionalGrid; }

protected:
    /// Rebuilds every category button from the site's pages.
    void PlaceButtons();
    /// Detaches and destroys the buttons and both grids of the previous placing.
    void DestroySizersAndButtons();
    /// Builds the content of `parent`: title row, the scrolled panel with the bar and the
    /// additional panel, and the Close button.
    void FillCarPanel(wxWindow* parent, Controls::ScrolledPanel*& scrolled, wxPanel*& additional,
                      Controls::BarPanel*& bar);

    void OnButton(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnChar(wxKeyEvent& event);

private:
    /// Closes with wxID_OK and the first offered page of the icon type (none when no page
    /// has it).
    void ChoosePage(int iconType);
    /// Escape typed anywhere inside the wizard.
    void OnCharHook(wxKeyEvent& event);

    wxAuiManager m_auiManager;
    wxAuiNotebook* m_pCategoryNotebook = nullptr;
    std::array<wxBitmap, CategoryCount> m_categoryBitmaps;
    wxBitmap m_barBitmap;
    /// Owned by the panels' sizers while attached.
    wxFlexGridSizer* m_pCategoryGrid = nullptr;
    wxFlexGridSizer* m_pAdditionalGrid = nullptr;
    Controls::ScrolledPanel* m_pCategoryPanel = nullptr;
    wxPanel* m_pAdditionalPanel = nullptr;
    Controls::BarPanel* m_pAdditionalBar = nullptr;
    Core::WebSite* m_pWebSite = nullptr; // not owned

    wxDECLARE_EVENT_TABLE();
};

} // namespace Dravnel::UI
