/*
 * Paints a panel with a gradient, optional arrow bands and car pictures, and offers the same
 * picture to child windows that ask for their background. RecreateBitmap composes everything into
 * m_background, which OnPaint copies to the screen and OnGetBitmap passes on as the answer. The
 * source pictures are static and shared by the panels, while the composed bitmap belongs to one
 * panel and exists only between a build and the next hide.
 */
#include "addinctrl/BackGroundPanel.h"

#include "addinctrl/BackGroundEvent.h"
#include "addinctrl/PanelBackground.h"
#include "ui/artwork/Artwork.h"

#include <algorithm>
#include <wx/anybutton.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>

namespace Dravnel::UI::Controls
{

wxIMPLEMENT_DYNAMIC_CLASS(BackGroundPanel, wxPanel);

wxBitmap* BackGroundPanel::m_gbitmapCar = nullptr;
wxBitmap* BackGroundPanel::m_gbitmapArrow = nullptr;
wxBitmap* BackGroundPanel::m_gbitmapBigCar = nullptr;
wxBitmap* BackGroundPanel::m_gbitmapFatArrow = nullptr;

namespace
{

const char* const owner = "BackGroundPanel";

void LoadShared(wxBitmap*& bitmap, const char* name)
{
    // Only the first panel loads the picture; later ones find the pointer set and reuse it.
    if (!bitmap)
        bitmap = new wxBitmap(Artwork::GetBitmap(owner, name));
}

/// Space kept between the big car and the buttons below it.
const int buttonGap = 4;

void DrawBand(wxDC& dc, const wxBitmap& band, const wxPoint& position, int clientWidth)
{
    if (!band.IsOk())
        return;
    // The extra copy covers the remainder: a band 100 wide on a client width of 250 gives 3
    // copies, reaching 300. The validity check above also keeps a zero width out of this division.
    const int count = clientWidth / band.GetWidth() + 1;
    for (int i = 0; i < count; ++i)
        dc.DrawBitmap(band, position.x + i * band.GetWidth(), position.y, true);
}

} // namespace

BackGroundPanel::BackGroundPanel() { Init(); }

BackGroundPanel::BackGroundPanel(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size, long style,
                                 const wxString& name)
{
    Init();
    Create(parent, id, pos, size, style, name);
}

void BackGroundPanel::Init()
{
    LoadShared(m_gbitmapCar, "back_car");
    LoadShared(m_gbitmapBigCar, "back_bigcar");
    LoadShared(m_gbitmapArrow, "back_arrow_xpm");
    LoadShared(m_gbitmapFatArrow, "back_fat_arrow_xpm");
    m_arrowPosition = wxPoint(0, 0);
    // The fixed size stands in when the picture fails to load, so the layout sums in
    // RecreateBitmap still have a car size.
    m_carSize = m_gbitmapCar->IsOk() ? m_gbitmapCar->GetSize() : wxSize(310, 135);
    m_useBigCar = false;
    m_useFatArrow = false;
    m_background = wxBitmap();
    m_useBitmap = true;
    m_useArrow = true;
}

bool BackGroundPanel::Create(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size, long style,
                             const wxString& name)
{
    if (!wxPanel::Create(parent, id, pos, size, style, name))
        return false;
    Bind(wxEVT_BACKGROUND_GET, &BackGroundPanel::OnGetBitmap, this);
    Bind(wxEVT_ERASE_BACKGROUND, &BackGroundPanel::OnEraseBackground, this);
    Bind(wxEVT_PAINT, &BackGroundPanel::OnPaint, this);
    Bind(wxEVT_CHAR, &BackGroundPanel::OnChar, this);
    SetBackgroundColour(wxColour(234, 236, 240));
    return true;
}

void BackGroundPanel::RecreateBitmap()
{
    const wxSize client = GetClientSize();
    m_background = MakeGradientBackground(client, wxColour(241, 242, 245), wxColour(220, 224, 231));
    // Without pictures the plain gradient is the finished background.
    if (!m_useBitmap)
        return;
    wxMemoryDC dc(m_background);
    if (m_useArrow)
        DrawBand(dc, *m_gbitmapArrow, m_arrowPosition, client.x);
    if (m_useFatArrow)
        DrawBand(dc, *m_gbitmapFatArrow, m_arrowPosition, client.x);
    // On the screens (big car on) both cars stand above the buttons at the bottom; the
    // dialogs keep their small car in the corner.
    const int left = client.x - std::max(m_gbitmapBigCar->IsOk() ? m_gbitmapBigCar->GetWidth() : 0, m_carSize.x);
    // The wider car decides which buttons matter: with a client width of 800 and a widest car of
    // 310, left is 490. Without the big car the buttons are ignored.
    const int bottom = m_useBigCar ? CarBottom(left) : client.y;
    if (m_useBigCar && m_gbitmapBigCar->IsOk())
        dc.DrawBitmap(*m_gbitmapBigCar, client.x - m_gbitmapBigCar->GetWidth(), bottom - m_gbitmapBigCar->GetHeight(),
                      true);
    if (m_gbitmapCar->IsOk())
        dc.DrawBitmap(*m_gbitmapCar, client.x - m_carSize.x, bottom - m_carSize.y, true);
}

int BackGroundPanel::CarBottom(int left) const
{
    // The cars stand on the bottom edge unless buttons sit there (Save and Cancel, Close):
    // then they stand above them, so that no button lies over the picture.
    int bottom = GetClientSize().y;
    // Only shown direct children that reach into the car's columns count, and the highest of them
    // decides: a button whose top is at 560 puts the cars' bottom at 556.
    for (const wxWindow* child : GetChildren())
        if (child->IsShown() && dynamic_cast<const wxAnyButton*>(child) && child->GetRect().GetRight() >= left)
            bottom = std::min(bottom, child->GetRect().GetTop() - buttonGap);
    return bottom;
}

bool BackGroundPanel::Show(bool show)
{
    // The picture is built before the panel appears, so children that paint first already get an
    // answer; hiding frees its memory.
    if (show)
        RecreateBitmap();
    else
        m_background = wxBitmap();
    return wxPanel::Show(show);
}

void BackGroundPanel::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    // Rebuilding on each paint picks up a new client size and buttons that were moved, shown or
    // hidden since the last one.
    RecreateBitmap();
    dc.DrawBitmap(m_background, 0, 0, false);
}

// Left empty without skipping the event, so the default erase does not run; OnPaint covers the
// client area itself, which avoids flicker.
void BackGroundPanel::OnEraseBackground(wxEraseEvent&) {}

void BackGroundPanel::OnGetBitmap(wxBackGroundEvent& event) { AnswerBackground(m_background, event); }

void BackGroundPanel::OnChar(wxKeyEvent& event) { PassCharToParent(this, event); }

} // namespace Dravnel::UI::Controls
