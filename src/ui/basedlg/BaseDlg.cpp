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
    Core::Inform::GetInstance()->SetModalIsActive(true);
    return true;
}

void BaseDlg::OnButton(wxCommandEvent& event) { EndModal(event.GetId()); }

} // namespace Dravnel::UI
