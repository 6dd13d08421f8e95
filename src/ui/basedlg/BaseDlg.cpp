#include "ui/basedlg/BaseDlg.h"

#include "data/Inform.h"

#include <algorithm>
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

void BaseDlg::OnShow(wxShowEvent& event)
{
    event.Skip();
    if (!event.IsShown() || m_shownBefore)
        return;
    m_shownBefore = true;
    // GTK applies the fonts set on labels only once the window is realized: a wrapped
    // message measured before that is shorter than it is drawn, and the fitted dialog would
    // squeeze its last row (the buttons) below their height. Measured again now, the dialog
    // grows to its content and never goes below it, also when a window manager's frame
    // takes its part of the size.
    if (wxSizer* sizer = GetSizer())
    {
        const wxSize current = GetSize();
        wxSize needed = ClientToWindowSize(sizer->GetMinSize());
        SetMinSize(needed);
        needed.IncTo(current);
        if (needed != current)
            SetSize(needed);
    }
    // Centred again now that it is mapped: a window manager places a window as it likes
    // when the position was asked for before (openbox: the screen's top-left corner), and a
    // message set after creation changed the size around the old centre.
    Centre(wxBOTH);
}

void BaseDlg::OnButton(wxCommandEvent& event) { EndModal(event.GetId()); }

} // namespace Dravnel::UI
