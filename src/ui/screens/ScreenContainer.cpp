/*
 * Exchanges the visible screen inside one vertical sizer. PlaceScreen takes the old screen and its
 * header out of the sizer and the child list, puts the new pair in, reports the new button states
 * to the parent and then shows the screen.
 */
#include "ui/screens/ScreenContainer.h"

#include "ui/aui/AuiMainManager.h"
#include "ui/screens/IScreen.h"

#include <wx/sizer.h>

namespace Dravnel::UI
{

ScreenContainer::ScreenContainer(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                                 const wxString& name)
{
    Create(parent, id, pos, size, style, name);
}

bool ScreenContainer::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                             const wxString& name)
{
    if (!wxPanel::Create(parent, id, pos, size, style, name))
        return false;
    m_sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(m_sizer);
    return true;
}

void ScreenContainer::PlaceScreen(IScreen* screen)
{
    wxCHECK_RET(screen, "No screen to place");
    // Null also when the last screen has been destroyed; there is then nothing to take out or
    // freeze.
    IScreen* current = m_currentScreen.get();
    if (screen == current)
        return;
    bool frozenHere = false;
    if (current)
    {
        // Frozen while the screens change places, so that the change is drawn once.
        if (!current->IsFrozen())
        {
            current->Freeze();
            frozenHere = true;
        }
        current->Hide();
        if (wxWindow* header = current->GetHeader())
        {
            header->Hide();
            m_sizer->Detach(header);
            RemoveChild(header);
        }
        m_sizer->Detach(current);
        RemoveChild(current);
    }
    // The screen must be off the child list by now, as wxWidgets asserts when a child is added
    // twice.
    AddChild(screen);
    if (wxWindow* header = screen->GetHeader())
    {
        AddChild(header);
        m_sizer->Add(header, 0, wxEXPAND, 0);
    }
    m_sizer->Add(screen, 2, wxEXPAND, 0);
    if (frozenHere)
        current->Thaw();
    // Set before the update event, so that a handler asking for the current screen gets the new
    // one.
    m_currentScreen = screen;
    if (screen->IsHeaderVisible() && screen->GetHeader())
        screen->GetHeader()->Show();
    SendExtButtonsUpdateEvent(screen);
    screen->Show();
    Layout();
}

void ScreenContainer::SendExtButtonsUpdateEvent(IScreen* screen)
{
    if (!screen || !GetParent())
        return;
    ExtendedButtonStateHash states;
    screen->FillButtonsState(states);
    wxCommandEvent event(wxEVT_AUI_EXTENTED_BUTTONS_UPDATE_EVENT, GetParent()->GetId());
    event.SetEventObject(GetParent());
    event.SetInt(1);
    event.SetClientData(&states);
    // Processed at once, not queued: the event points to the local states, which end with this
    // call.
    GetParent()->GetEventHandler()->ProcessEvent(event);
}

} // namespace Dravnel::UI
