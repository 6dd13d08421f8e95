#include "ui/mainframe/PlainTrayIcon.h"

#include "appextends/MacAppExtends.h"
#include "ui/artwork/Artwork.h"

#include <wx/intl.h>
#include <wx/menu.h>

namespace Dravnel::UI
{

PlainTrayIcon::PlainTrayIcon()
{
    SetIcon(wxBitmapBundle(Artwork::GetBitmap("DravnelTaskBarIcon", "radar_stop")), "Dravnel");
    Bind(wxEVT_MENU, &PlainTrayIcon::OnShow, this, ID_SHOW);
    // GTK reports a plain left click on a tray icon as "activate", which wx sends as a left
    // press and, unhandled, as a double click: either one shows the window.
    Bind(wxEVT_TASKBAR_LEFT_DOWN, [](wxTaskBarIconEvent&) { ShowProgram(); });
}

void PlainTrayIcon::ShowProgram() { MacAppExtends::ShowDockIcon(true); }

wxMenu* PlainTrayIcon::CreatePopupMenu()
{
    auto* menu = new wxMenu;
    menu->Append(ID_SHOW, _("Show"));
    return menu;
}

void PlainTrayIcon::OnShow(wxCommandEvent&) { ShowProgram(); }

} // namespace Dravnel::UI
