#include "ui/controls/BarPanel.h"

#include "addinctrl/BackGroundEvent.h"
#include "ui/artwork/Artwork.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

namespace Dravnel::UI::Controls
{

wxIMPLEMENT_DYNAMIC_CLASS(BarPanel, wxPanel);

namespace
{

/// The fixed id of the bar's three children, under which their clicks are bound.
const int childId = 5105;
static_assert(childId == wxID_STATIC, "the children's id is the toolkit's static-control id");

} // namespace

BarPanel::BarPanel() { Init(); }

BarPanel::BarPanel(wxWindow* parent, const wxString& title, wxBitmap bitmap, int id, const wxPoint& pos,
                   const wxSize& size, long style, const wxString& name)
{
    Init();
    Create(parent, title, bitmap, id, pos, size, style, name);
}

void BarPanel::Init()
{
    m_openBitmap = Artwork::GetBitmap("BarPanel", "indicator_open_png");
    m_closeBitmap = Artwork::GetBitmap("BarPanel", "indicator_close_png");
    m_managedPanel = nullptr;
    m_managedPanelName.clear();
}

bool BarPanel::Create(wxWindow* parent, const wxString& title, wxBitmap bitmap, int id, const wxPoint& pos,
                      const wxSize& size, long style, const wxString& name)
{
    if (!wxPanel::Create(parent, id, pos, size, style, name))
        return false;
    const wxColour slate(130, 152, 176);
    SetBackgroundColour(slate);

    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    SetSizer(sizer);

    auto* picture = new wxStaticBitmap;
    picture->SetBackgroundStyle(wxBG_STYLE_PAINT);
    picture->Create(this, childId, bitmap, wxDefaultPosition, wxDefaultSize, 2, "staticBitmap");
    sizer->Add(picture, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    auto* text = new wxStaticText;
    text->SetBackgroundStyle(wxBG_STYLE_PAINT);
    text->Create(this, childId, title, wxDefaultPosition, wxDefaultSize, 0, "staticText");
    text->SetBackgroundColour(slate);
    text->SetForegroundColour(wxColour(255, 255, 255));
    text->SetFont(wxFont(12, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false, wxEmptyString));
    // GTK measures a label in a font set after its creation only once it is realized, too
    // late for the sizer, which would cut the title: its extent in its own font is its size.
    text->SetMinSize(text->GetTextExtent(text->GetLabelText()));
    sizer->Add(text, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    sizer->Add(5, 5, 1, wxEXPAND | wxALL, 5);

    m_indicator = new wxStaticBitmap;
    m_indicator->SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_indicator->Create(this, childId, m_openBitmap, wxDefaultPosition, wxDefaultSize, 0, "staticBitmap");
    m_showingOpen = true;
    sizer->Add(m_indicator, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    Bind(wxEVT_LEFT_UP, &BarPanel::OnLeftUp, this);
    for (wxWindow* child :
         {static_cast<wxWindow*>(picture), static_cast<wxWindow*>(text), static_cast<wxWindow*>(m_indicator)})
        child->Bind(wxEVT_LEFT_UP, &BarPanel::OnLeftUp, this);
    return true;
}

void BarPanel::TryInitManagedPanel()
{
    if (m_managedPanel || m_managedPanelName.empty() || !GetParent())
        return;
    m_managedPanel = wxWindow::FindWindowByName(m_managedPanelName, GetParent());
    if (!m_managedPanel)
        return;
    // The screens' behaviour, so that the section looks transparent over the painted
    // background; this bar keeps the panel's own piece for its children.
    m_managedPanel->Bind(wxEVT_ERASE_BACKGROUND, [](wxEraseEvent&) {});
    m_managedPanel->Bind(wxEVT_PAINT, &BarPanel::OnManagedPaint, this);
    m_managedPanel->Bind(wxEVT_BACKGROUND_GET, &BarPanel::OnManagedGetBack, this);
}

void BarPanel::HideShowManagedPanel(bool show)
{
    TryInitManagedPanel();
    // A bar whose parent is the top of its tree has nothing around it to lay out.
    wxWindow* grandparent = GetParent() ? GetParent()->GetParent() : nullptr;
    if (grandparent)
        grandparent->Freeze();
    if (m_managedPanel)
    {
        m_managedPanel->Show(show);
        SetShowBitmap(show);
    }
    else
        SetShowBitmap(false);
    if (grandparent)
    {
        grandparent->Layout();
        grandparent->Thaw();
    }
}

void BarPanel::SetShowBitmap(bool open)
{
    m_showingOpen = open;
    if (m_indicator)
        m_indicator->SetBitmap(open ? m_openBitmap : m_closeBitmap);
}

void BarPanel::SetValue(wxVariant& value) { HideShowManagedPanel(value.GetBool()); }

wxVariant& BarPanel::GetValue()
{
    m_value = m_managedPanel ? m_managedPanel->IsShown() : false;
    return m_value;
}

void BarPanel::OnLeftUp(wxMouseEvent&)
{
    TryInitManagedPanel();
    if (m_managedPanel)
        HideShowManagedPanel(!m_managedPanel->IsShown());
    else
        SetShowBitmap(false);
}

void BarPanel::OnManagedPaint(wxPaintEvent& event)
{
    auto* panel = static_cast<wxWindow*>(event.GetEventObject());
    wxPaintDC dc(panel);
    DrawBackgroundPiece(panel, dc);
}

void BarPanel::OnManagedGetBack(wxBackGroundEvent& event)
{
    // Asked by a child of the managed panel: the piece under the panel, in its client
    // coordinates. Without an answer above, the request climbs on.
    if (!ComposeParentBackground(m_managedPanel, m_managedBackground))
    {
        event.Skip();
        return;
    }
    event.SetBitmap(&m_managedBackground);
}

} // namespace Dravnel::UI::Controls
