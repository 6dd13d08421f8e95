/*
 * Formats the "of N" label in one place, so the width the constructor measures for 999 and the
 * text SetMaxPage shows come from the same translated wording.
 */
#include "ui/screens/printscreen/PrintPageMaxCtrl.h"

#include <wx/intl.h>

namespace Dravnel::UI
{

PrintPageMaxCtrl::PrintPageMaxCtrl(wxWindow* parent)
    : Controls::StaticText(parent, wxID_ANY, wxString(), wxDefaultPosition,
                           wxSize(parent->GetTextExtent(MaxAsString(999)).GetWidth(), -1),
                           wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE)
{
}

void PrintPageMaxCtrl::SetMaxPage(int maxPage) { SetLabel(MaxAsString(maxPage)); }

wxString PrintPageMaxCtrl::MaxAsString(int n) { return wxString::Format(_("of %d"), n); }

} // namespace Dravnel::UI
