#include "addinctrl/SpinButton.h"

#include "ui/artwork/Artwork.h"

#include <wx/dcbuffer.h>
#include <wx/dcgraph.h>
#include <wx/graphics.h>
#include <wx/settings.h>
#include <wx/utils.h>

#ifdef __WXGTK__
#include <gtk/gtk.h>
#endif

namespace Dravnel::UI::Controls
{

wxIMPLEMENT_DYNAMIC_CLASS(SpinButton, wxSpinButton);

namespace
{

const wxBitmap& Arrow(const char* name)
{
    static const wxBitmap up = Artwork::GetBitmap("SpinButton", "up_xpm");
    static const wxBitmap down = Artwork::GetBitmap("SpinButton", "down_xpm");
    static const wxBitmap upDisabled = Artwork::GetBitmap("SpinButton", "up_dis_xpm");
    static const wxBitmap downDisabled = Artwork::GetBitmap("SpinButton", "down_dis_xpm");
    const wxString key(name);
    if (key == "up_xpm")
        return up;
    if (key == "down_xpm")
        return down;
    return key == "up_dis_xpm" ? upDisabled : downDisabled;
}

void DrawArrow(wxDC& dc, const wxBitmap& arrow, const wxRect& half)
{
    if (arrow.IsOk())
        dc.DrawBitmap(arrow, half.x + half.width / 2 - arrow.GetWidth() / 2,
                      half.y + half.height / 2 - arrow.GetHeight() / 2, true);
}

#ifdef __WXGTK__
/// GTK's "draw" handler, run after GTK drew its own spin button: the face goes on top,
/// through a graphics context over GTK's cairo context (origin at the widget's corner).
gboolean DrawOverNative(GtkWidget*, cairo_t* cairo, gpointer data)
{
    wxGraphicsContext* gc = wxGraphicsRenderer::GetCairoRenderer()->CreateContextFromNativeContext(cairo);
    if (!gc)
        return FALSE;
    // Crisp 1-px frames on whole pixels, as a paint DC draws them.
    gc->SetAntialiasMode(wxANTIALIAS_NONE);
    gc->EnableOffset(true);
    wxGCDC dc(gc);
    static_cast<SpinButton*>(data)->PaintFace(dc);
    return FALSE;
}

/// GTK lays its spin button out its own way (an entry with the buttons beside it), so a
/// left click goes by the face instead: the upper half counts up, the lower half down,
/// through GTK's own step, which keeps the range, the wrapping and the events the
/// toolkit's. The row between the halves does nothing.
gboolean PressOnFace(GtkWidget* widget, GdkEventButton* event, gpointer data)
{
    auto* self = static_cast<SpinButton*>(data);
    if (event->button != 1 || !self->HasFlag(wxSP_VERTICAL))
        return FALSE;
    if (event->type == GDK_BUTTON_PRESS)
    {
        const wxPoint at =
            self->ScreenToClient(wxPoint(static_cast<int>(event->x_root), static_cast<int>(event->y_root)));
        const int half = self->GetClientSize().y / 2;
        if (at.y < half)
            gtk_spin_button_spin(GTK_SPIN_BUTTON(widget), GTK_SPIN_STEP_FORWARD, 1);
        else if (at.y > half)
            gtk_spin_button_spin(GTK_SPIN_BUTTON(widget), GTK_SPIN_STEP_BACKWARD, 1);
    }
    // The pressed half is drawn from the mouse state at the next draw.
    gtk_widget_queue_draw(widget);
    return TRUE;
}
#endif

} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(SpinButton, wxSpinButton)
    EVT_PAINT(SpinButton::OnPaint)
    EVT_ERASE_BACKGROUND(SpinButton::OnEraseBackground)
wxEND_EVENT_TABLE();
// clang-format on

SpinButton::SpinButton(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size, long style,
                       const wxString& name)
{
    Create(parent, id, pos, size, style, name);
}

SpinButton::~SpinButton()
{
#ifdef __WXGTK__
    if (GetHandle())
        g_signal_handlers_disconnect_by_data(GetHandle(), this);
#endif
}

bool SpinButton::Create(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size, long style,
                        const wxString& name)
{
    if (!wxSpinButton::Create(parent, id, pos, size, style, name))
        return false;
#ifdef __WXGTK__
    // GTK draws its spin button itself and never sends the window a paint event.
    g_signal_connect_after(GetHandle(), "draw", G_CALLBACK(DrawOverNative), this);
    g_signal_connect(GetHandle(), "button-press-event", G_CALLBACK(PressOnFace), this);
    g_signal_connect(GetHandle(), "button-release-event", G_CALLBACK(PressOnFace), this);
#endif
    return true;
}

void SpinButton::DrawFace(wxDC& dc, const wxRect& client, bool enabled, bool leftDown, const wxPoint& pointer)
{
    const wxRect upper(client.x, client.y, client.width, client.height / 2);
    const wxRect lower(client.x, client.y + client.height / 2 + 1, client.width, client.height / 2);
    dc.SetPen(wxPen(wxColour(134, 134, 134), 1));
    if (enabled)
    {
        const wxBrush plain(*wxWHITE);
        const wxBrush pressed(wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT));
        const bool upPressed = leftDown && upper.Contains(pointer);
        const bool downPressed = leftDown && !upPressed && lower.Contains(pointer);
        dc.SetBrush(downPressed ? pressed : plain);
        dc.DrawRectangle(lower);
        dc.SetBrush(upPressed ? pressed : plain);
        dc.DrawRectangle(upper);
        DrawArrow(dc, Arrow("up_xpm"), upper);
        DrawArrow(dc, Arrow("down_xpm"), lower);
    }
    else
    {
        dc.SetBrush(wxBrush(wxColour(230, 230, 230)));
        dc.DrawRectangle(upper);
        dc.DrawRectangle(lower);
        DrawArrow(dc, Arrow("up_dis_xpm"), upper);
        DrawArrow(dc, Arrow("down_dis_xpm"), lower);
    }
}

void SpinButton::PaintFace(wxDC& dc)
{
    if (!HasFlag(wxSP_VERTICAL))
        return;
    const wxMouseState mouse = wxGetMouseState();
    DrawFace(dc, wxRect(GetClientSize()), IsEnabled(), mouse.LeftIsDown(), ScreenToClient(mouse.GetPosition()));
}

void SpinButton::OnPaint(wxPaintEvent&)
{
    wxBufferedPaintDC dc(this);
    PaintFace(dc);
}

void SpinButton::OnEraseBackground(wxEraseEvent&) {}

} // namespace Dravnel::UI::Controls
