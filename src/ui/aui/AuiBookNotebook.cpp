/*
 * Keeps an extra tab row button in step with a style bit and passes its clicks to the parent
 * window. Creation, a style change and each added child lead to UpdateMaximizeButtons, which works
 * from the current style alone and so can be called at any time. OnTabButton sends the click on as
 * a new event.
 */
#include "ui/aui/AuiBookNotebook.h"

#include "ui/aui/AuiBookTabArt.h"

namespace Dravnel::UI
{

AuiBookNotebook::AuiBookNotebook(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
{
    Create(parent, id, pos, size, style);
}

bool AuiBookNotebook::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
{
    if (!wxAuiNotebook::Create(parent, id, pos, size, style))
        return false;
    // Bound, so it runs before the toolkit's table handler, which ends every button event.
    Bind(wxEVT_AUINOTEBOOK_BUTTON, &AuiBookNotebook::OnTabButton, this);
    UpdateMaximizeButtons();
    return true;
}

void AuiBookNotebook::SetWindowStyleFlag(long style)
{
    wxAuiNotebook::SetWindowStyleFlag(style);
    UpdateMaximizeButtons();
}

void AuiBookNotebook::UpdateMaximizeButtons()
{
    const bool wanted = (GetWindowStyleFlag() & AuiBookTabArt::MaximizeButtonStyle) != 0;
    for (wxWindow* child : GetChildren())
        if (auto* tabs = dynamic_cast<wxAuiTabCtrl*>(child))
        {
            // Removing first keeps a repeated call from adding the button twice.
            tabs->RemoveButton(AuiBookTabArt::MaximizeButtonId);
            if (wanted)
                tabs->AddButton(AuiBookTabArt::MaximizeButtonId, wxRIGHT);
            tabs->Refresh();
        }
}

void AuiBookNotebook::AddChild(wxWindowBase* child)
{
    wxAuiNotebook::AddChild(child);
    // The child's constructor may still be running here, when the cast to wxAuiTabCtrl would fail,
    // so the update waits for the event loop.
    CallAfter(&AuiBookNotebook::UpdateMaximizeButtons);
}

void AuiBookNotebook::OnTabButton(wxAuiNotebookEvent& event)
{
    if (event.GetInt() != AuiBookTabArt::MaximizeButtonId || !GetParent())
    {
        event.Skip();
        return;
    }
    // The original event is not skipped, so the toolkit's own handler does not see this click.
    wxAuiNotebookEvent forwarded(wxEVT_AUINOTEBOOK_BUTTON, GetId());
    forwarded.SetInt(event.GetInt());
    forwarded.SetSelection(event.GetSelection());
    forwarded.SetEventObject(this);
    GetParent()->GetEventHandler()->ProcessEvent(forwarded);
}

} // namespace Dravnel::UI
