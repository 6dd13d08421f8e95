#pragma once

#include "ui/screens/IScreen.h"

#include <wx/weakref.h>

namespace Dravnel::UI
{

namespace Controls
{
class BackGroundPanel;
}

/// The base of the form-like screens: two-phase construction (Create calls the virtual
/// CreateMainPanel and CreateControls), a painted main panel that fills the screen, a
/// caller that is told when the screen ends, and Esc as Cancel. A derived screen handles
/// wxEVT_BUTTON with wxID_OK and wxID_CANCEL by calling SendMessage; Esc and the Close
/// caption button arrive as that same Cancel command. By default only Close is shown in
/// the caption. Main thread only.
class wxScreen : public IScreen
{
public:
    wxScreen();
    /// Not for derived screens: Create calls virtual operations.
    wxScreen(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
             const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL, const wxString& name = wxPanelNameStr);

    /// Creates the panel, then CreateMainPanel() and CreateControls(); the panel's result.
    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL,
                const wxString& name = wxPanelNameStr);

    /// Clears the base fields.
    virtual void Init();
    /// Marks the screen active; derived screens load their data after calling it.
    virtual bool FillScreen();
    /// Builds the screen's controls, normally on the main panel.
    virtual void CreateControls() = 0;
    /// A BackGroundPanel named "backgroundpanel" with the big car, filling the screen.
    virtual void CreateMainPanel();

    /// Hides every caption button but Close.
    void FillButtonsState(ExtendedButtonStateHash& states) override;

    bool IsActivate() const { return m_activated; }
    /// The window that receives the close and modifying events (not owned).
    void SetCaller(wxWindow* caller) { m_caller = caller; }
    wxWindow* GetCaller() const { return m_caller; }
    Controls::BackGroundPanel* GetMainPanel() const { return m_mainPanel; }

    /// Ends the screen: queues wxEVT_SCREEN_CLOSE with the result and data to the caller
    /// and, when there is no data, gives the caller the keyboard focus. Without a caller
    /// nothing happens and the screen stays active.
    void SendMessage(int result, void* data);
    /// Queues wxEVT_SCREEN_MODIFYING (result -1, no data) to the caller.
    void SendModifyingMessage();

protected:
    /// For a screen whose own CreateMainPanel places the main panel elsewhere (in a
    /// notebook, say); the panel belongs to the window tree.
    void SetMainPanel(Controls::BackGroundPanel* panel) { m_mainPanel = panel; }
    /// Clears the filled flag again when a derived screen's filling failed.
    void ClearActivate() { m_activated = false; }
    void OnSetFocus(wxFocusEvent& event);
    void OnChar(wxKeyEvent& event);

private:
    void PostToCaller(wxEventType type, int result, void* data);

    /// Weak: a caller destroyed before the screen is not sent to.
    wxWeakRef<wxWindow> m_caller;
    Controls::BackGroundPanel* m_mainPanel = nullptr;
    bool m_activated = false;

    wxDECLARE_ABSTRACT_CLASS(wxScreen);
    wxDECLARE_EVENT_TABLE();
};

} // namespace Dravnel::UI
