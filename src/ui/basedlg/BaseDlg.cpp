#include "ui/basedlg/BaseDlg.h"

#include "data/Inform.h"

#include <algorithm>
#include <gtk/gtk.h>
#include <wx/sizer.h>

namespace Dravnel::UI
{

const wxSize BaseDlg::minimumSize(365, 255);

BaseDlg::~BaseDlg() { Core::Inform::GetInstance()->SetModalIsActive(false); }

bool BaseDlg::Create(wxWindow* parent, int id, const wxString& title, const wxPoint& pos, const wxSize& size,
                     long style)
{
    wxDialog::Create(parent, id, title, pos, size, style, "dialog");
    CreateControls();
    if (wxSizer* sizer = GetSizer())
    {
        sizer->SetSizeHints(this);
        sizer->Fit(this);
    }
    // A larger fitted size is kept; only a smaller one grows to the minimum.
    const wxSize fitted = GetSize();
    SetSize(wxSize(std::max(fitted.x, minimumSize.x), std::max(fitted.y, minimumSize.y)));
    Centre(wxBOTH);
    Bind(wxEVT_SHOW, &BaseDlg::OnShow, this);
    Core::Inform::GetInstance()->SetModalIsActive(true);
    return true;
}

namespace
{

/// Realizes the window's widgets and those of its children, as showing it would.
void RealizeAll(wxWindow* window)
{
    for (wxWindow* child : window->GetChildren())
    {
        if (child->IsTopLevel() || !child->GetHandle())
            continue;
        gtk_widget_realize(child->GetHandle());
        RealizeAll(child);
    }
}

/// Forgets the best sizes the children measured so far: measured before their fonts counted.
void ForgetBestSizes(wxWindow* window)
{
    for (wxWindow* child : window->GetChildren())
    {
        if (child->IsTopLevel())
            continue;
        child->InvalidateBestSize();
        ForgetBestSizes(child);
    }
}

} // namespace

bool BaseDlg::Show(bool show)
{
    if (show && !m_shownBefore)
    {
        m_shownBefore = true;
        PlaceBeforeShowing();
    }
    return wxDialog::Show(show);
}

void BaseDlg::PlaceBeforeShowing()
{
    // GTK applies the fonts set on labels only once their widgets are realized: a wrapped
    // message measured before that is shorter than it is drawn, and the fitted dialog would
    // squeeze its last row (the buttons) below their height. Realized now, the dialog grows
    // to its content and never goes below it, also when a window manager's frame takes its
    // part of the size; all before it is mapped, so that it shows where it stays instead of
    // jumping there once on the screen.
    if (GetHandle())
        gtk_widget_realize(GetHandle());
    RealizeAll(this);
    GrowToContent();
    // wxGTK holds the first showing of a window with a frame back until the window manager
    // has told the frame's size (when no such window was shown before in the process: the
    // dialogs of the start), and GTK then maps the window it made meanwhile without the place
    // asked for: the manager put it at the screen's top-left corner. Shown at once, it opens
    // centred, a message set after creation counted.
    m_deferShow = false;
    Centre(wxBOTH);
}

void BaseDlg::GrowToContent()
{
    ForgetBestSizes(this);
    if (wxSizer* sizer = GetSizer())
    {
        const wxSize current = GetSize();
        wxSize needed = ClientToWindowSize(sizer->GetMinSize());
        SetMinSize(needed);
        needed.IncTo(current);
        if (needed != current)
            SetSize(needed);
    }
}

void BaseDlg::OnShow(wxShowEvent& event)
{
    event.Skip();
    // What the frame of the window manager takes, known only now, and a style GTK applies
    // at the mapping: the dialog grows where it stands, never moves.
    if (event.IsShown())
        GrowToContent();
}

void BaseDlg::OnButton(wxCommandEvent& event) { EndModal(event.GetId()); }

} // namespace Dravnel::UI
