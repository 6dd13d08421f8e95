#include "ui/screens/printscreen/PreviewCanvas.h"

#include "ui/screens/printscreen/PrintScreen.h"

#include <algorithm>
#include <wx/dcclient.h>
#include <wx/settings.h>

namespace Dravnel::UI
{

namespace
{

constexpr int kMinZoom = 10;
constexpr int kMaxZoom = 200;
constexpr int kZoomStep = 10;

/// Set while an idle handler of any canvas runs: redrawing from it can dispatch idle events
/// again.
bool g_inIdle = false;

} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(PreviewCanvas, wxPreviewCanvas)
    EVT_PAINT(PreviewCanvas::OnPaint)
    EVT_CHAR(PreviewCanvas::OnChar)
    EVT_IDLE(PreviewCanvas::OnIdle)
    EVT_SYS_COLOUR_CHANGED(PreviewCanvas::OnSysColourChanged)
    EVT_MOUSEWHEEL(PreviewCanvas::OnMouseWheel)
wxEND_EVENT_TABLE();
// clang-format on

PreviewCanvas::PreviewCanvas(wxPrintPreviewBase* preview, wxWindow* parent, const wxPoint& pos, const wxSize& size,
                             long style, const wxString& name)
    // The toolkit's canvas never gets the preview: its handlers would reach for a preview
    // frame that this canvas does not have.
    : wxPreviewCanvas(nullptr, parent, pos, size, style, name), m_pPreview(preview)
{
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_3DDKSHADOW));
    SetScrollbars(10, 10, 100, 100);
}

PrintScreen* PreviewCanvas::GetScreen() const
{
    wxWindow* panel = GetParent();
    return panel ? dynamic_cast<PrintScreen*>(panel->GetParent()) : nullptr;
}

void PreviewCanvas::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    PrepareDC(dc);
    if (m_pPreview)
        m_pPreview->PaintPage(this, dc);
}

void PreviewCanvas::OnChar(wxKeyEvent& event)
{
    PrintScreen* screen = GetScreen();
    if (!screen)
    {
        HandleOnChar(event);
        return;
    }
    switch (event.GetKeyCode())
    {
    case WXK_RETURN:
        screen->OnPrint();
        return;
    case '+':
    case WXK_ADD:
    case WXK_NUMPAD_ADD:
        screen->DoZoomIn();
        return;
    case '-':
    case WXK_SUBTRACT:
    case WXK_NUMPAD_SUBTRACT:
        screen->DoZoomOut();
        return;
    default:
        break;
    }
    if (event.ControlDown())
    {
        switch (event.GetKeyCode())
        {
        case 15: // Ctrl+O
            screen->ShowPopUp();
            return;
        case WXK_END:
            screen->OnLast();
            return;
        case WXK_HOME:
            screen->OnFirst();
            return;
        case WXK_PAGEUP:
            screen->OnPrevious();
            return;
        case WXK_PAGEDOWN:
            screen->OnNext();
            return;
        default:
            break;
        }
    }
    // Passed on to the scrolling, not to the toolkit's canvas handler, which would take
    // the parent for a preview frame.
    HandleOnChar(event);
    event.Skip(false);
}

void PreviewCanvas::OnMouseWheel(wxMouseEvent& event)
{
    PrintScreen* screen = GetScreen();
    // GTK 3 also reports smooth and horizontal scrolling: only the sign of a vertical turn
    // counts as a step.
    const bool vertical = event.GetWheelAxis() == wxMOUSE_WHEEL_VERTICAL;
    if (!screen || !event.ControlDown() || !vertical || event.GetWheelRotation() == 0)
    {
        HandleOnMouseWheel(event);
        return;
    }
    const int current = screen->GetZoomControl();
    const int step = event.GetWheelRotation() > 0 ? -kZoomStep : kZoomStep;
    const int zoom = std::clamp(current + step, kMinZoom, kMaxZoom);
    if (zoom == current)
        return;
    screen->SetZoomControl(zoom);
    if (m_pPreview)
        m_pPreview->SetZoom(zoom);
    Refresh();
}

void PreviewCanvas::OnIdle(wxIdleEvent& event)
{
    event.Skip();
    if (g_inIdle)
        return;
    g_inIdle = true;
    if (m_pPreview && m_pPreview->UpdatePageRendering())
        Refresh();
    g_inIdle = false;
}

void PreviewCanvas::OnSysColourChanged(wxSysColourChangedEvent& event)
{
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_3DDKSHADOW));
    Refresh();
    // The window's own handling (children told), not the toolkit canvas's, which would set
    // a colour of its own.
    wxWindow::OnSysColourChanged(event);
}

} // namespace Dravnel::UI
