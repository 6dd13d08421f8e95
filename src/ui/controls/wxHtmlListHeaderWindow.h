#pragma once

#include <wx/cursor.h>
#include <wx/window.h>

class wxDC;

namespace Dravnel::UI::Controls
{

class wxHtmlListCtrl;

/// The column header strip of the report-view control: native header buttons with the
/// columns' labels and pictures, scrolled sideways with the list body; dragging a divider
/// resizes a column, clicks become the toolkit's list-column events. Main thread only.
class wxHtmlListHeaderWindow : public wxWindow
{
public:
    wxHtmlListHeaderWindow() = default;
    wxHtmlListHeaderWindow(wxWindow* parent, wxWindowID id, wxHtmlListCtrl* owner,
                           const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                           long style = 0, const wxString& name = "wxListHtmlctrlcolumntitles");
    ~wxHtmlListHeaderWindow() override;

    bool Create(wxWindow* parent, wxWindowID id, wxHtmlListCtrl* owner, const wxPoint& position = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = 0,
                const wxString& name = "wxListHtmlctrlcolumntitles");

    /// Gives the column being dragged the width up to the divider.
    void DrawCurrent();
    /// Moves the context's origin left by the list body's horizontal shift.
    void AdjustDC(wxDC& dc) const;
    /// Sends a list event of the type for the column under the pointer to the control;
    /// true when no handler vetoed it.
    bool SendListEvent(wxEventType type, const wxPoint& position);

    bool NeedsRefresh() const { return m_needsRefresh; }
    void SetNeedsRefresh(bool refresh) { m_needsRefresh = refresh; }
    bool IsResizing() const { return m_resizing; }

private:
    void OnPaint(wxPaintEvent& event);
    void OnMouse(wxMouseEvent& event);
    void OnSetFocus(wxFocusEvent& event);
    void OnMouseWhileResizing(wxMouseEvent& event, int x);
    void SelectColumn();

    wxHtmlListCtrl* m_owner = nullptr; // not owned
    const wxCursor* m_activeCursor = nullptr;
    wxCursor* m_resizeCursor = nullptr; // owned
    bool m_resizing = false;
    int m_column = -1;
    int m_dividerX = 0;
    int m_columnLeft = 0;
    bool m_needsRefresh = false;

    wxDECLARE_DYNAMIC_CLASS(wxHtmlListHeaderWindow);
    wxDECLARE_EVENT_TABLE();
};

} // namespace Dravnel::UI::Controls
