/*
 * Stacks the navigator's pages as captioned panes inside one panel. The full constructor attaches
 * the AUI manager to the panel, AddPage turns a child window into a fixed pane, and the destructor
 * detaches the manager again.
 */
#include "ui/navigate/AuiNavigate.h"

namespace Dravnel::UI::Controls
{

wxIMPLEMENT_DYNAMIC_CLASS(AuiNavigate, wxPanel);

AuiNavigate::AuiNavigate() = default;

AuiNavigate::AuiNavigate(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                         const wxString& name)
{
    Create(parent, id, pos, size, style, name);
    // The panel's window has to exist before the manager can attach to it, so Create runs first.
    m_manager.SetManagedWindow(this);
    m_manager.SetMainFrame(parent);
    m_manager.SetFlags(m_manager.GetFlags() | wxAUI_MGR_ALLOW_ACTIVE_PANE);
}

AuiNavigate::~AuiNavigate() { m_manager.UnInit(); }

void AuiNavigate::AddPage(wxWindow* page, const wxString& caption, ITreeBitmap* icons, bool open)
{
    // The hint window of the manager is a top-level child of the panel: it is no page.
    int number = 0;
    // The page is already a child here and counts itself.
    for (const wxWindow* child : GetChildren())
        if (!child->IsTopLevel())
            ++number;
    wxAuiPaneInfo pane;
    pane.Name(wxString::Format("Item_%d", number))
        .Caption(caption)
        .DestroyOnClose(false)
        .CloseButton(false)
        .Resizable()
        .Floatable(false)
        .Position(number);
    if (open)
        pane.state |= wxAuiPaneInfo::optionActive;
    m_manager.AddPane(page, pane, icons);
}

} // namespace Dravnel::UI::Controls
