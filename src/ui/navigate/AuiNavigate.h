#pragma once

#include "ui/navigate/OptionsAuiManager.h"

#include <wx/panel.h>

namespace Dravnel::UI::Controls
{

/// The navigator panel: the pages stacked as captioned panes, one of them open.
class AuiNavigate : public wxPanel
{
public:
    /// Only the manager: for creation by name.
    AuiNavigate();
    AuiNavigate(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL,
                const wxString& name = wxPanelNameStr);
    /// Takes the manager off the panel's event chain before the panel goes.
    ~AuiNavigate() override;

    /// Adds a page created as this panel's child, named "Item_<n>" where n counts the
    /// panel's children; `icons` is borrowed and may be null.
    void AddPage(wxWindow* page, const wxString& caption, ITreeBitmap* icons, bool open);
    void UpdateNavigate() { m_manager.Update(); }
    void ActivatePane(wxWindow* window) { m_manager.ActivatePane(window); }
    OptionsAuiManager& GetManager() { return m_manager; }

private:
    OptionsAuiManager m_manager;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(AuiNavigate);
};

} // namespace Dravnel::UI::Controls
