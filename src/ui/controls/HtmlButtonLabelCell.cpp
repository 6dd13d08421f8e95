/*
 * Draws a text button in three looks, once, and afterwards only copies bitmaps. The constructor
 * strips the mnemonic marker, measures the label, fixes the cell's size and then renders the
 * normal, hover and pressed bitmaps at that size. Page painting goes through Draw, which shows the
 * look currently set, while the restore, hover and press calls set a look and paint it at once.
 * Both paths take their picture from GetLookBitmap, so they agree on what the button looks like.
 */
#include "ui/controls/HtmlButtonLabelCell.h"

#include "ui/controls/StepColour.h"

#include <wx/control.h>
#include <wx/dcclient.h>
#include <wx/dcgraph.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/html/htmlwin.h>

namespace Dravnel::UI::Controls
{

wxIMPLEMENT_ABSTRACT_CLASS(HtmlButtonLabelCell, HtmlButtonCell);

namespace
{

const wxColour faceColour(239, 239, 247);
const wxColour labelColour(78, 78, 78);

wxSize MeasureLabel(wxHtmlWindowInterface* window, const wxString& label)
{
    wxCoord width = 0;
    wxCoord height = 0;
    wxWindow* html = window ? window->GetHTMLWindow() : nullptr;
    if (html)
    {
        wxClientDC dc(html);
        dc.SetFont(HtmlButtonLabelCell::GetLabelFont());
        dc.GetMultiLineTextExtent(label, &width, &height);
    }
    else
    {
        // A parser without a window (printing) still needs the label's size.
        wxBitmap scratch(1, 1);
        wxMemoryDC dc(scratch);
        dc.SetFont(HtmlButtonLabelCell::GetLabelFont());
        dc.GetMultiLineTextExtent(label, &width, &height);
    }
    return wxSize(width, height);
}

} // namespace

HtmlButtonLabelCell::HtmlButtonLabelCell(wxHtmlWindowInterface* window, const wxString& label, int id,
                                         wxColour background, int width, int align)
    : HtmlButtonCell(window), m_id(id)
{
    // Fills m_label with the text without its markers, so this must come before measuring and
    // drawing, which both use m_label.
    m_accelIndex = wxControl::FindAccelIndex(label, &m_label);
    const wxSize text = MeasureLabel(window, m_label);
    // With a width of 80, a text 80 wide gives a cell of 80 with no margin, while a text 81 wide
    // gives 96.
    m_Width = text.x <= width ? width : text.x + 15;
    m_Height = text.y + 10;
    m_Descent = DescentFromAlign(align, m_Height);

    if (!background.IsOk())
        background = *wxWHITE;
    // DrawLook reads m_Width and m_Height, so the bitmaps can only be made once the size above is
    // set.
    m_normalBitmap = DrawLook(background, wxAnyButtonBase::State_Normal);
    m_hoverBitmap = DrawLook(background, wxAnyButtonBase::State_Current);
    m_pressedBitmap = DrawLook(background, wxAnyButtonBase::State_Pressed);
}

wxFont HtmlButtonLabelCell::GetLabelFont()
{
    return wxFont(12, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false, wxEmptyString,
                  wxFONTENCODING_DEFAULT);
}

wxColour HtmlButtonLabelCell::GetBackgroundColour() const { return faceColour; }

wxBitmap HtmlButtonLabelCell::DrawLook(const wxColour& background, wxAnyButtonBase::State state)
{
    const wxRect rect(0, 0, m_Width, m_Height);
    // One pixel larger than the cell each way, because the outline runs along x = m_Width and y =
    // m_Height and would otherwise be cut off.
    wxBitmap bitmap(m_Width + 1, m_Height + 1);
    {
        // The block ends both contexts before the bitmap is returned: the drawing is then finished
        // and the bitmap no longer selected into a DC.
        wxMemoryDC memory(bitmap);
        wxGCDC dc(memory);
        dc.SetPen(wxPen(background, 1, wxPENSTYLE_SOLID));
        dc.SetBrush(wxBrush(background, wxBRUSHSTYLE_SOLID));
        dc.DrawRectangle(0, 0, m_Width + 1, m_Height + 1);
        DoDrawButtonBorder(dc, rect, state);
        // Comes after the border, whose gradient fill would cover the text.
        DoDrawButtonLabel(dc, rect);
    }
    return bitmap;
}

void HtmlButtonLabelCell::DoDrawButtonBorder(wxGCDC& dc, const wxRect& rect, wxAnyButtonBase::State state)
{
    const wxColour face = GetBackgroundColour();
    wxColour top;
    wxColour bottom;
    switch (state)
    {
    case wxAnyButtonBase::State_Normal:
        top = face;
        bottom = wxStepColour1(face, -18, 255);
        break;
    case wxAnyButtonBase::State_Current:
        top = *wxWHITE;
        bottom = wxStepColour1(face, -18, 255);
        break;
    case wxAnyButtonBase::State_Pressed:
        top = wxStepColour1(face, -16, 255);
        // Steps on from the pressed top colour, not from the face as in the other looks.
        bottom = wxStepColour1(top, -26, 255);
        break;
    default:
        return;
    }
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    wxGraphicsPath path = gc->CreatePath();
    // The corner radius is a fifth of the height in whole pixels: a height of 30 gives 60 / 10 =
    // 6.
    path.AddRoundedRectangle(rect.x, rect.y, rect.width, rect.height, (2 * rect.height) / 10);
    path.CloseSubpath();
    gc->SetPen(wxPen(wxStepColour1(face, -96, 255), 1, wxPENSTYLE_SOLID));
    gc->SetBrush(gc->CreateLinearGradientBrush(0, 0, 0, rect.height + 1, top, bottom));
    gc->DrawPath(path, wxODDEVEN_RULE);
}

void HtmlButtonLabelCell::DoDrawButtonLabel(wxGCDC& dc, const wxRect& rect)
{
    dc.SetBackgroundMode(wxTRANSPARENT);
    dc.SetFont(GetLabelFont());
    dc.SetTextForeground(labelColour);
    if (!m_label.empty())
        dc.DrawLabel(m_label, rect, wxALIGN_CENTER, m_accelIndex);
}

const wxBitmap& HtmlButtonLabelCell::GetLookBitmap(Look look) const
{
    switch (look)
    {
    case LOOK_HOVER:
        return m_hoverBitmap;
    case LOOK_PRESSED:
        return m_pressedBitmap;
    default:
        return m_normalBitmap;
    }
}

void HtmlButtonLabelCell::Draw(wxDC& dc, int x, int y, int, int, wxHtmlRenderingInfo&)
{
    dc.DrawBitmap(GetLookBitmap(m_look), x + m_PosX, y + m_PosY, true);
}

void HtmlButtonLabelCell::DrawRestore(wxDC& dc, int x, int y) { ShowLook(dc, x, y, LOOK_NORMAL); }

void HtmlButtonLabelCell::DrawHover(wxDC& dc, int x, int y) { ShowLook(dc, x, y, LOOK_HOVER); }

void HtmlButtonLabelCell::DrawPressed(wxDC& dc, int x, int y) { ShowLook(dc, x, y, LOOK_PRESSED); }

void HtmlButtonLabelCell::ShowLook(wxDC& dc, int x, int y, Look look)
{
    // Keeps the look, so that a later repaint through Draw shows the same picture.
    SetLook(look);
    dc.DrawBitmap(GetLookBitmap(look), x + m_PosX, y + m_PosY, true);
}

} // namespace Dravnel::UI::Controls
