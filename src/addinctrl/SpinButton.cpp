#include "addinctrl/SpinButton.h"

#include "ui/artwork/Artwork.h"

#include <wx/dcbuffer.h>
#include <wx/settings.h>
#include <wx/utils.h>

namespace Dravnel::UI::Controls
{

wxIMPLEMENT_DYNAMIC_CLASS(SpinButton, wxSpinButton);

// clang-format off
wxBEGIN_EVENT_TABLE(SpinButton, wxSpinButton)
    EVT_PAINT(SpinButton::OnPaint)
    EVT_ERASE_BACKGROUND(SpinButton::OnEraseBackground)
wxEND_EVENT_TABLE()
    // clang-format on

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

    void DrawArrow(wxDC & dc, const wxBitmap& arrow, const wxRect& half)
    {
        if (arrow.IsOk())
            dc.DrawBitmap(arrow, half.x + half.width / 2 - arrow.GetWidth() / 2,
                          half.y + half.height / 2 - arrow.GetHeight() / 2, true);
    }

} // namespace

SpinButton::SpinButton(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size, long style,
                       const wxString& name)
{
    Create(parent, id, pos, size, style, name);
}

bool SpinButton::Create(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size, long style,
                        const wxString& name)
{
    return wxSpinButton::Create(parent, id, pos, size, style, name);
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

void SpinButton::OnPaint(wxPaintEvent&)
{
    wxBufferedPaintDC dc(this);
    if (!HasFlag(wxSP_VERTICAL))
        return;
    const wxMouseState mouse = wxGetMouseState();
    DrawFace(dc, wxRect(GetClientSize()), IsEnabled(), mouse.LeftIsDown(), ScreenToClient(mouse.GetPosition()));
}

void SpinButton::OnEraseBackground(wxEraseEvent&) {}

} // namespace Dravnel::UI::Controls
