#pragma once

#include <wx/prntbase.h>

namespace Dravnel::UI
{

class PrintScreen;

/// The canvas of the print screen that paints the current page of the screen's print
/// preview and takes the preview's keys: Return prints, '+' and '-' zoom, Ctrl+Home, End,
/// Page Up and Page Down move through the pages, Ctrl+O opens the print settings and
/// Ctrl+wheel zooms in steps of 10 %. It sits on the screen's main panel. Main thread only.
///
/// The toolkit's own canvas handlers expect a preview frame as the parent; the canvas keeps
/// them out of its events and hands keys and wheel turns it does not take to the scrolling
/// itself.
class PreviewCanvas : public wxPreviewCanvas
{
public:
    PreviewCanvas(wxPrintPreviewBase* preview, wxWindow* parent, const wxPoint& pos = wxDefaultPosition,
                  const wxSize& size = wxDefaultSize, long style = 0, const wxString& name = "canvas");

    /// The preview to paint (not owned); null before the screen has one and after it is gone.
    void SetPreview(wxPrintPreviewBase* preview) { m_pPreview = preview; }
    wxPrintPreviewBase* GetPreview() const { return m_pPreview; }

    void OnPaint(wxPaintEvent& event);
    void OnChar(wxKeyEvent& event);
    void OnIdle(wxIdleEvent& event);
    void OnSysColourChanged(wxSysColourChangedEvent& event);
    void OnMouseWheel(wxMouseEvent& event);

private:
    /// The print screen the canvas belongs to (its parent's parent), or null.
    PrintScreen* GetScreen() const;

    wxPrintPreviewBase* m_pPreview = nullptr; // not owned: the screen's

    wxDECLARE_EVENT_TABLE();
};

} // namespace Dravnel::UI
