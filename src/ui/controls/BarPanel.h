#pragma once

#include "addinctrl/ICustomCtrl.h"

#include <wx/bitmap.h>
#include <wx/panel.h>

class wxBackGroundEvent;
class wxStaticBitmap;

namespace Dravnel::UI::Controls
{

/// A section header: a slate-blue bar with a picture, a bold white title and an
/// open/closed indicator. A click anywhere on it shows or hides the managed panel (the
/// section's content) and lays the bar's grandparent out again. As an ICustomCtrl its
/// value is whether the section is open. Main thread only.
class BarPanel : public wxPanel, public ICustomCtrl
{
public:
    BarPanel();
    BarPanel(wxWindow* parent, const wxString& title, wxBitmap bitmap, int id = wxID_ANY,
             const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
             long style = wxTAB_TRAVERSAL | wxBORDER_NONE, const wxString& name = "BarPanel");

    bool Create(wxWindow* parent, const wxString& title, wxBitmap bitmap, int id = wxID_ANY,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                long style = wxTAB_TRAVERSAL | wxBORDER_NONE, const wxString& name = "BarPanel");

    /// The window to show and hide, not owned; its owner paints it.
    void SetManagedPanel(wxWindow* panel) { m_managedPanel = panel; }
    /// The window to show and hide, looked up by name under the bar's parent when first
    /// needed; it then gets the painted-background behaviour of the screens.
    void SetNameManagedPanel(const wxString& name) { m_managedPanelName = name; }
    wxWindow* GetManagedPanel() const { return m_managedPanel; }
    /// Resolves a managed panel given by name; once found it stays.
    void TryInitManagedPanel();
    void HideShowManagedPanel(bool show);
    /// The indicator only: the open (true) or closed (false) picture.
    void SetShowBitmap(bool open);
    /// Whether the indicator shows the open picture.
    bool IsShowingOpenBitmap() const { return m_showingOpen; }

    /// Shows or hides the section (the variant as bool).
    void SetValue(wxVariant& value) override;
    /// Whether the managed panel is shown; false while none is known.
    wxVariant& GetValue() override;

protected:
    void Init();
    void OnLeftUp(wxMouseEvent& event);

private:
    void OnManagedPaint(wxPaintEvent& event);
    void OnManagedGetBack(wxBackGroundEvent& event);

    wxStaticBitmap* m_indicator = nullptr;
    wxWindow* m_managedPanel = nullptr;
    wxString m_managedPanelName;
    wxBitmap m_openBitmap;
    wxBitmap m_closeBitmap;
    bool m_showingOpen = true;
    wxVariant m_value;
    /// The piece of the parent's background under a managed panel found by name, at its
    /// client size, answered to the panel's children; rebuilt on each request.
    wxBitmap m_managedBackground;

    wxDECLARE_DYNAMIC_CLASS(BarPanel);
};

} // namespace Dravnel::UI::Controls
