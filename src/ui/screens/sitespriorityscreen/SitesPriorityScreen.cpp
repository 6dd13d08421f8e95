/*
 * Builds one row per classifieds site and turns slider moves into priority powers and percentage
 * lines. The constructor filters the sites into m_sites, and CreateControls makes a row for each
 * through AddSitePtiorityControl. A site's index in m_sites also picks its slider id, its saved
 * power and its share label, so these must stay in step. A slider move goes through OnSliderScroll
 * into the site's priority, then UpdateDescription recomputes the shares from the sum of powers.
 * OnCancel writes the saved powers back before it reports.
 */
#include "ui/screens/sitespriorityscreen/SitesPriorityScreen.h"

#include "addinctrl/BackGroundPanel.h"
#include "addinctrl/ScrolledPanel.h"
#include "addinctrl/StaticText.h"
#include "data/WebSite.h"
#include "ui/artwork/Artwork.h"

#include <algorithm>
#include <wx/button.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/statbmp.h>

namespace Dravnel::UI
{

namespace
{

const wxColour kGrey(79, 79, 81);
const wxColour kBlue(68, 90, 114);
const wxColour kRed(255, 0, 0);

wxFont Font(int points, wxFontWeight weight = wxFONTWEIGHT_NORMAL)
{
    return wxFont(points, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, weight);
}

Controls::StaticText* Label(wxWindow* parent, const wxString& text, const wxColour& colour, const wxFont& font,
                            const wxSize& size = wxDefaultSize)
{
    auto* label = new Controls::StaticText(parent, wxID_STATIC, text, wxDefaultPosition, size);
    label->SetForegroundColour(colour);
    label->SetFont(font);
    // The size was fitted to the default font at creation; fit it to the label's own. A width
    // given is a minimum: the site's name in the larger fonts here lost its end at 150 pixels.
    // GTK measures a label in its new font only once it is shown, so the text's own extent
    // in the font is taken.
    const int width = size.x == wxDefaultCoord ? size.x : std::max(size.x, label->GetTextExtent(text).x + 2);
    // With a minimum of 150, a text 180 pixels wide gives 182, while a 100 pixel one keeps 150. A
    // default width stays -1, which leaves it to the label's best size.
    label->SetInitialSize(wxSize(width, size.y));
    return label;
}

} // namespace

wxIMPLEMENT_DYNAMIC_CLASS(SitesPriorityScreen, wxScreen);

// clang-format off
wxBEGIN_EVENT_TABLE(SitesPriorityScreen, wxScreen)
    EVT_BUTTON(wxID_OK, SitesPriorityScreen::OnOk)
    EVT_BUTTON(wxID_CANCEL, SitesPriorityScreen::OnCancel)
    EVT_SCROLL(SitesPriorityScreen::OnSliderScroll)
wxEND_EVENT_TABLE();
// clang-format on

SitesPriorityScreen::SitesPriorityScreen() { SitesPriorityScreen::Init(); }

SitesPriorityScreen::SitesPriorityScreen(wxWindow* parent, Core::WebSites* sites, wxWindowID id, const wxPoint& pos,
                                         const wxSize& size, long style, const wxString& name)
    : SitesPriorityScreen()
{
    // m_sites must be filled before CreateControls runs, as that makes rows only for what is
    // listed. Positions count the kept sites alone: if the first of three sites is of another
    // type, the other two get positions 0 and 1, hence slider ids 2800 and 2801.
    if (sites)
        for (size_t i = 0; i < sites->GetCount(); ++i)
            if ((*sites)[i]->GetType() == Core::WebSite::WEB_SITE_CLASSIFIEDS)
                m_sites.Add((*sites)[i]);
    Create(parent, id, pos, size, style, name);
}

void SitesPriorityScreen::Init()
{
    wxScreen::Init();
    // A translation has to keep the one floating-point placeholder and the doubled percent sign,
    // because UpdateDescription passes exactly one double.
    m_format = _("%.1lf%% of time will be spent for search on this site.");
}

void SitesPriorityScreen::CreateControls()
{
    wxWindow* panel = GetMainPanel();
    auto* top = new wxBoxSizer(wxVERTICAL);
    panel->SetSizer(top);

    auto* titleRow = new wxBoxSizer(wxHORIZONTAL);
    top->Add(titleRow, 0, wxEXPAND, 0);
    auto* sign = new wxStaticBitmap(panel, wxID_STATIC, Artwork::GetBitmap("Screens", "info_title_png"));
    sign->SetBackgroundColour(wxColour(224, 228, 234));
    titleRow->Add(sign, 0, wxALL, 14);
    titleRow->Add(Label(panel, _("Car websites monitoring priority:"), kBlue, Font(12, wxFONTWEIGHT_BOLD)), 0, wxTOP,
                  20);

    auto* headings = new wxFlexGridSizer(2, 0, 0);
    headings->AddGrowableCol(1);
    top->Add(headings, 0, wxEXPAND, 0);
    headings->Add(Label(panel, _("Car sites") + ":", kGrey, Font(12, wxFONTWEIGHT_BOLD), wxSize(150, -1)), 0,
                  wxALIGN_CENTER_VERTICAL | wxALL, 5);
    headings->Add(Label(panel, _("Priority") + ":", kGrey, Font(12, wxFONTWEIGHT_BOLD)), 1,
                  wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL, 5);

    m_scrolled = new Controls::ScrolledPanel(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                             wxVSCROLL | wxHSCROLL | wxTAB_TRAVERSAL);
    m_scrolled->SetScrollRate(1, 20);
    // The headings and the buttons are added to the outer sizer with proportion 0, so this panel
    // takes the spare height and only the rows scroll.
    top->Add(m_scrolled, 2, wxEXPAND, 0);
    auto* scrolledSizer = new wxBoxSizer(wxVERTICAL);
    m_scrolled->SetSizer(scrolledSizer);
    m_grid = new wxFlexGridSizer(2, 0, 0);
    m_grid->AddGrowableCol(1);
    scrolledSizer->Add(m_grid, 2, wxEXPAND, 0);

    for (size_t i = 0; i < m_sites.GetCount(); ++i)
        AddSitePtiorityControl(m_sites[i]);

    auto* buttonRow = new wxBoxSizer(wxHORIZONTAL);
    top->Add(buttonRow, 0, wxALIGN_RIGHT | wxALL, 5);
    // The OK label is the same in every language.
    buttonRow->Add(new wxButton(panel, wxID_OK, "Ok"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    buttonRow->Add(new wxButton(panel, wxID_CANCEL, _("Cancel")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    // Has to follow the loop: a share depends on the powers of all rows, and the labels are
    // created empty.
    UpdateDescription();
}

// Appends to m_savedPowers and m_descriptions, so it must run once per site, in m_sites order;
// otherwise their indexes no longer match the slider ids.
void SitesPriorityScreen::AddSitePtiorityControl(Core::WebSite* site)
{
    const int position = m_sites.Index(site);
    if (position < 0)
        return;
    auto* name = Label(m_scrolled, site->GetName(), kBlue, Font(12, wxFONTWEIGHT_BOLD), wxSize(150, -1));
    m_grid->Add(name, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT | wxTOP, 5);

    const double power = site->GetPriority() ? site->GetPriority()->GetPower() : 0.0;
    // The slider holds whole steps, so a power of 7.5 shows as 7. The site keeps 7.5, and the
    // share line uses it, until the slider is moved.
    auto* slider = new wxSlider(m_scrolled, FirstSliderId + position, static_cast<int>(power), 0, 12, wxDefaultPosition,
                                wxSize(300, -1), wxSL_HORIZONTAL);
    m_grid->Add(slider, 1, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT | wxTOP, 5);
    // Stored even for a site without a priority (as 0.0), to keep the indexes aligned.
    m_savedPowers.push_back(power);

    // Fills the name column, so that the share line lands under the slider.
    m_grid->Add(5, 5, 0);
    auto* description = Label(m_scrolled, wxString(), kGrey, Font(10));
    m_grid->Add(description, 0, wxALL, 3);
    m_descriptions.Add(description);

    // Only the display drops to 0; the site's own power is left alone.
    if (!site->IsEnabled())
    {
        slider->SetValue(0);
        slider->Disable();
        description->Disable();
        name->Disable();
    }
}

void SitesPriorityScreen::SelectSite(Core::WebSite* site)
{
    const int position = m_sites.Index(site);
    if (position < 0)
        return;
    if (wxWindow* slider = FindWindow(FirstSliderId + position))
        slider->SetFocus();
}

void SitesPriorityScreen::UpdateDescription()
{
    // Disabled sites are left out of the total, so the enabled ones share 100% among themselves.
    double sum = 0.0;
    for (size_t i = 0; i < m_sites.GetCount(); ++i)
        if (m_sites[i]->IsEnabled() && m_sites[i]->GetPriority())
            sum += m_sites[i]->GetPriority()->GetPower();

    // Avoids dividing by zero. Here disabled rows get the red 0.0% too, whereas the other branch
    // leaves their text untouched.
    if (sum == 0.0)
    {
        for (size_t i = 0; i < m_descriptions.GetCount(); ++i)
        {
            m_descriptions[i]->SetForegroundColour(kRed);
            m_descriptions[i]->SetLabel(wxString::Format(m_format, 0.0));
        }
    }
    else
    {
        for (size_t i = 0; i < m_sites.GetCount() && i < m_descriptions.GetCount(); ++i)
        {
            if (!m_sites[i]->IsEnabled())
                continue;
            const double power = m_sites[i]->GetPriority() ? m_sites[i]->GetPriority()->GetPower() : 0.0;
            m_descriptions[i]->SetForegroundColour(power != 0.0 ? kGrey : kRed);
            // Powers 3 and 9 add up to 12 and give 25.0% and 75.0%.
            m_descriptions[i]->SetLabel(wxString::Format(m_format, power / sum * 100.0));
        }
    }
    // The panel is null until CreateControls has run.
    if (m_scrolled)
        m_scrolled->Layout();
}

void SitesPriorityScreen::OnSliderScroll(wxScrollEvent& event)
{
    // The event table takes scroll events of any id, so ids outside the listed sliders are dropped
    // here. A single drag can pass through several times.
    const int position = event.GetId() - FirstSliderId;
    if (position < 0 || static_cast<size_t>(position) >= m_sites.GetCount())
        return;
    if (Core::Priority* priority = m_sites[position]->GetPriority())
        priority->SetPower(event.GetPosition());
    UpdateDescription();
    SendModifyingMessage();
}

void SitesPriorityScreen::OnOk(wxCommandEvent&) { SendMessage(wxID_OK, nullptr); }

void SitesPriorityScreen::OnCancel(wxCommandEvent&)
{
    // Restored before the message is sent, so its receiver already finds the old powers. OnOk
    // needs no such step, as the moves are already in the sites.
    for (size_t i = 0; i < m_sites.GetCount() && i < m_savedPowers.size(); ++i)
        if (Core::Priority* priority = m_sites[i]->GetPriority())
            priority->SetPower(m_savedPowers[i]);
    SendMessage(wxID_CANCEL, nullptr);
}

} // namespace Dravnel::UI
