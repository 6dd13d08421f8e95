#pragma once

#include <wx/panel.h>
#include <wx/weakref.h>

class wxBoxSizer;

namespace Dravnel::UI
{

namespace Controls
{
class AuiNavigate;
}

class IScreen;

/// The panel in the central pane that shows one screen at a time. It owns no screen: the
/// placing code creates screens as its hidden children, takes them off its child list,
/// and destroys a screen only after another was placed in its stead; a screen (and its
/// header) not shown here must be destroyed by its owner before the container goes, since
/// it stays a toolkit child of the container. On each new screen it reports the screen's
/// caption-button states to its parent (the main frame). Main thread only.
class ScreenContainer : public wxPanel
{
public:
    ScreenContainer(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                    const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL,
                    const wxString& name = wxPanelNameStr);

    /// Creates the panel with a vertical box sizer.
    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL,
                const wxString& name = wxPanelNameStr);

    /// Shows the screen (not null) in place of the current one, with its header above it;
    /// placing the current screen again does nothing.
    void PlaceScreen(IScreen* screen);
    /// Processes wxEVT_AUI_EXTENTED_BUTTONS_UPDATE_EVENT (integer 1) with the screen's states
    /// on the parent; nothing for a null screen.
    void SendExtButtonsUpdateEvent(IScreen* screen);

    /// The shown screen; null before the first placement and once that screen is destroyed.
    IScreen* GetCurrentScreen() const { return m_currentScreen.get(); }
    /// The navigator of the main window (not owned; not read here).
    void SetNavigator(Controls::AuiNavigate* navigator) { m_navigator = navigator; }

private:
    wxBoxSizer* m_sizer = nullptr;
    /// Weak: the container is not told when its screen is destroyed, and must then forget it.
    wxWeakRef<IScreen> m_currentScreen;
    Controls::AuiNavigate* m_navigator = nullptr;
};

} // namespace Dravnel::UI
