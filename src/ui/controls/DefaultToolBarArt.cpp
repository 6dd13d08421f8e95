/*
 * Measures and paints the parts of a toolbar and shows its overflow items as a popup menu. The
 * setters store flags, font, text orientation and sizes, and later measuring and drawing calls
 * read them, so they must be set before the layout is calculated. Both kinds of button go through
 * the same steps: MeasureText, PlacePicture, a background chosen by state, then the picture and
 * DrawItemLabel. GetToolSize must reserve the room that PlacePicture later uses, so their margins
 * have to change together.
 */
#include "ui/controls/DefaultToolBarArt.h"

#include "ui/controls/ToolBarColours.h"
#include "ui/controls/ToolBarItem.h"
#include "ui/controls/ToolBarItemArray.h"
#include "ui/controls/ToolbarCommandCapture.h"

#include <algorithm>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/window.h>

namespace Dravnel::UI::Controls
{

namespace
{

const unsigned char kDropDownBits[] = {0xE0, 0xF1, 0xFB};
const unsigned char kOverflowBits[] = {0x80, 0xFF, 0x80, 0xC1, 0xE3, 0xF7};
// Text height is taken from this sample, which has tall letters and descenders, so labels get the
// same height and line up whatever letters they contain.
const char kSampleText[] = "ABCDHgj";
// Bits tested in m_flags; they have to agree with the values passed to SetFlags.
const int kStyleText = 1;
const int kStyleVertical = 32;

} // namespace

// Members are initialised in the order of their declaration, so m_baseColour must stay declared
// before the gripper pens that are derived from it. wxAuiStepColour darkens below 100 and lightens
// above it, which makes the first pen darker than the second.
DefaultToolBarArt::DefaultToolBarArt()
    : m_buttonDropDownBmp(wxAuiBitmapFromBits(kDropDownBits, 5, 3, *wxBLACK)),
      m_disabledButtonDropDownBmp(wxAuiBitmapFromBits(kDropDownBits, 5, 3, wxColour(128, 128, 128))),
      m_overflowBmp(wxAuiBitmapFromBits(kOverflowBits, 7, 6, *wxBLACK)), m_baseColour(250, 252, 255),
      m_highlightColour(167, 167, 167), m_font(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT)),
      m_gripperPen1(wxAuiStepColour(m_baseColour, 40)), m_gripperPen2(wxAuiStepColour(m_baseColour, 60)),
      m_gripperPen3(*wxWHITE_PEN)
{
}

ToolBarArt* DefaultToolBarArt::Clone() { return new DefaultToolBarArt; }

// Leaves m_font selected in the DC, and DrawItemLabel relies on that. Without the text flag the
// font isn't set, but then no label is drawn either.
void DefaultToolBarArt::MeasureText(wxDC& dc, const ToolBarItem& item, int& textWidth, int& textHeight)
{
    textWidth = 0;
    textHeight = 0;
    if (!(m_flags & kStyleText))
        return;
    dc.SetFont(m_font);
    int ignored = 0;
    dc.GetTextExtent(kSampleText, &ignored, &textHeight);
    dc.GetTextExtent(item.GetLabel(), &textWidth, &ignored);
}

void DefaultToolBarArt::DrawItemLabel(wxDC& dc, const ToolBarItem& item, int textX, int textY)
{
    const bool disabled = item.GetState() & ToolBarItemStateDisabled;
    dc.SetTextForeground(disabled ? DisabledTextColour() : *wxBLACK);
    if ((m_flags & kStyleText) && !item.GetLabel().empty())
        dc.DrawText(item.GetLabel(), textX, textY);
}

// At the bottom orientation the picture is centred in the space above the text. With both
// rectangles 40x50 at the origin, a 24x24 picture and 30x14 text, the picture goes to (8, 6) and
// the text to (6, 35).
void DefaultToolBarArt::PlacePicture(const wxRect& pictureRect, const wxRect& rect, const wxSize& bmp,
                                     const wxSize& text, wxPoint& bmpPos, wxPoint& textPos) const
{
    if (m_textOrientation == ToolBarTextBottom)
    {
        bmpPos.x = pictureRect.x + pictureRect.width / 2 - bmp.x / 2;
        bmpPos.y = pictureRect.y + (pictureRect.height - text.y) / 2 - bmp.y / 2;
        textPos.x = rect.x + rect.width / 2 - text.x / 2 + 1;
        textPos.y = rect.y + rect.height - text.y - 1;
    }
    else if (m_textOrientation == ToolBarTextRight)
    {
        // The picture starts 3 pixels from the left edge and the text 3 pixels after the picture,
        // each centred vertically on its own.
        bmpPos.x = rect.x + 3;
        bmpPos.y = rect.y + rect.height / 2 - bmp.y / 2;
        textPos.x = bmpPos.x + 3 + bmp.x;
        textPos.y = rect.y + rect.height / 2 - text.y / 2;
    }
}

void DefaultToolBarArt::DrawBackground(wxDC& dc, wxWindow*, const wxRect& rect)
{
    wxRect area = rect;
    area.height += 1;
    dc.GradientFillLinear(area, wxColour(239, 239, 247), wxColour(222, 222, 231), wxSOUTH);
    // The line is drawn after the gradient, which would otherwise cover it.
    dc.SetPen(wxPen(m_highlightColour));
    dc.DrawLine(area.x, area.y, area.x + area.width, area.y);
}

void DefaultToolBarArt::DrawLabel(wxDC& dc, wxWindow*, const ToolBarItem& item, const wxRect& rect)
{
    dc.SetFont(m_font);
    dc.SetTextForeground(*wxBLACK);
    int ignored = 0;
    int textHeight = 0;
    dc.GetTextExtent(kSampleText, &ignored, &textHeight);
    // Cuts off a label wider than its area, which happens when GetLabelSize used a smaller minimum
    // width. The clipping must be removed again or it would also limit later drawing on this DC.
    dc.SetClippingRegion(rect.x, rect.y, rect.width - 1, rect.height);
    dc.DrawText(item.GetLabel(), rect.x + 1, rect.y + (rect.height - textHeight) / 2);
    dc.DestroyClippingRegion();
}

void DefaultToolBarArt::DrawButton(wxGCDC& dc, wxWindow*, ToolBarItem& item, const wxRect& rect)
{
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    const wxGraphicsPath path = item.InitPath(gc);

    int textWidth = 0;
    int textHeight = 0;
    MeasureText(dc, item, textWidth, textHeight);

    const wxBitmap& picture =
        (item.GetState() & ToolBarItemStateDisabled) ? item.GetDisabledBitmap() : item.GetBitmap();
    // A missing picture counts as 0x0, so the placement works without asking an invalid bitmap for
    // its size.
    const int bmpWidth = picture.IsOk() ? picture.GetWidth() : 0;
    const int bmpHeight = picture.IsOk() ? picture.GetHeight() : 0;
    wxPoint bmpPos;
    wxPoint textPos;
    PlacePicture(rect, rect, wxSize(bmpWidth, bmpHeight), wxSize(textWidth, textHeight), bmpPos, textPos);

    const int state = item.GetState();
    gc->SetPen(wxPen(m_highlightColour));
    // The order of the tests sets the priority: disabled beats pressed, pressed beats hover or
    // sticky, and checked alone comes last. The fills are black with a low alpha, so the toolbar's
    // gradient shows through; alpha 17 of 255 darkens it by about 7 percent.
    if (state & ToolBarItemStateDisabled)
        gc->SetBrush(wxBrush(wxColour(0, 0, 0, 0)));
    else if (state & ToolBarItemStatePressed)
        gc->SetBrush(wxBrush(wxColour(0, 0, 0, 17)));
    else if ((state & ToolBarItemStateHover) || item.IsSticky())
    {
        // A checked button gets lighter under the mouse, alpha 15 instead of 25, so hovering
        // remains visible.
        if (state & ToolBarItemStateChecked)
            gc->SetBrush(wxBrush(wxColour(0, 0, 0, 15)));
        else
            gc->SetBrush(gc->CreateLinearGradientBrush(rect.x, rect.y, rect.x, rect.y + rect.height, *wxWHITE,
                                                       wxColour(222, 222, 231)));
    }
    else if (state & ToolBarItemStateChecked)
        gc->SetBrush(wxBrush(wxColour(0, 0, 0, 25)));
    else
        gc->SetBrush(wxBrush(wxColour(0, 0, 0, 0)));
    if (!path.IsNull())
        gc->DrawPath(path, wxODDEVEN_RULE);

    if (!picture.IsOk())
        return;
    dc.DrawBitmap(picture, bmpPos, true);
    DrawItemLabel(dc, item, textPos.x, textPos.y);
}

void DefaultToolBarArt::DrawDropDownButton(wxDC& dc, wxWindow*, const ToolBarItem& item, const wxRect& rect)
{
    // The two parts overlap by one pixel so that their borders share a line. For a width of 50 at
    // x 0 the button covers columns 0 to 39 and the arrow 39 to 49.
    const wxRect buttonRect(rect.x, rect.y, rect.width - 10, rect.height);
    const wxRect arrowRect(rect.x + rect.width - 11, rect.y, 11, rect.height);

    int textWidth = 0;
    int textHeight = 0;
    MeasureText(dc, item, textWidth, textHeight);

    const bool disabled = item.GetState() & ToolBarItemStateDisabled;
    const wxBitmap& picture = disabled ? item.GetDisabledBitmap() : item.GetBitmap();
    const wxBitmap& arrow = disabled ? m_disabledButtonDropDownBmp : m_buttonDropDownBmp;
    const int bmpWidth = picture.IsOk() ? picture.GetWidth() : 0;
    const int bmpHeight = picture.IsOk() ? picture.GetHeight() : 0;
    const int arrowX = arrowRect.x + arrowRect.width / 2 - arrow.GetWidth() / 2;
    const int arrowY = arrowRect.y + arrowRect.height / 2 - arrow.GetHeight() / 2;

    wxPoint bmpPos;
    wxPoint textPos;
    // The picture is centred in the button part alone, but a label at the bottom is centred under
    // the button and arrow together.
    PlacePicture(buttonRect, rect, wxSize(bmpWidth, bmpHeight), wxSize(textWidth, textHeight), bmpPos, textPos);

    const int state = item.GetState();
    // Zero means no background. Other values are passed to wxAuiStepColour, where 200 would be
    // white: from grey 167, a pressed button becomes about 202 and a hovered one about 228.
    int step = 0;
    if (state & ToolBarItemStatePressed)
        step = 140;
    else if ((state & ToolBarItemStateHover) || item.IsSticky())
        step = 170;
    if (step)
    {
        dc.SetPen(wxPen(m_highlightColour));
        dc.SetBrush(wxBrush(wxAuiStepColour(m_highlightColour, step)));
        dc.DrawRectangle(buttonRect);
        dc.DrawRectangle(arrowRect);
    }

    if (!picture.IsOk())
        return;
    dc.DrawBitmap(picture, bmpPos, true);
    dc.DrawBitmap(arrow, arrowX, arrowY, true);
    DrawItemLabel(dc, item, textPos.x, textPos.y);
}

void DefaultToolBarArt::DrawControlLabel(wxDC& dc, wxWindow*, const ToolBarItem& item, const wxRect& rect)
{
    if (!(m_flags & kStyleText) || m_textOrientation != ToolBarTextBottom)
        return;
    int textWidth = 0;
    int textHeight = 0;
    MeasureText(dc, item, textWidth, textHeight);
    // A label wider than the control is left out entirely, not clipped.
    if (textWidth > rect.width)
        return;
    dc.SetTextForeground(*wxBLACK);
    if (!item.GetLabel().empty())
        dc.DrawText(item.GetLabel(), rect.x + rect.width / 2 - textWidth / 2 + 1,
                    rect.y + rect.height - textHeight - 1);
}

void DefaultToolBarArt::DrawSeparator(wxDC& dc, wxWindow*, const wxRect& rect)
{
    wxRect strip = rect;
    const bool horizontal = !(m_flags & kStyleVertical);
    // A horizontal toolbar gets an upright line, three quarters of the height and centred. A 7x32
    // area at the origin gives a line at x 3, from y 4, 24 pixels high.
    if (horizontal)
    {
        strip.x += strip.width / 2;
        strip.width = 1;
        const int height = strip.height * 3 / 4;
        strip.y += strip.height / 2 - height / 2;
        strip.height = height;
    }
    else
    {
        strip.y += strip.height / 2;
        strip.height = 1;
        const int width = strip.width * 3 / 4;
        strip.x += strip.width / 2 - width / 2;
        strip.width = width;
    }
    const wxColour colour = wxAuiStepColour(m_baseColour, 80);
    // Both ends have the same colour, so the gradient call simply fills the strip.
    dc.GradientFillLinear(strip, colour, colour, horizontal ? wxSOUTH : wxEAST);
}

void DefaultToolBarArt::DrawGripper(wxDC& dc, wxWindow*, const wxRect& rect)
{
    const bool vertical = m_flags & kStyleVertical;
    // Draws a dot every 4 pixels until a break ends the loop. In a horizontal toolbar with a
    // gripper at y 0 and height 30, dots start at 5, 9, 13, 17, 21 and 25; 29 is past the limit of
    // 25.
    for (int i = 0;; ++i)
    {
        int x = 0;
        int y = 0;
        if (!vertical)
        {
            x = rect.x + 3;
            y = rect.y + i * 4 + 5;
            if (y > rect.height - 5)
                break;
        }
        else
        {
            x = rect.x + i * 4 + 5;
            y = rect.y + 3;
            if (x > rect.width - 5)
                break;
        }
        // Each dot goes from dark at the upper left to white at the lower right, which makes it
        // look raised.
        dc.SetPen(m_gripperPen1);
        dc.DrawPoint(x, y);
        dc.SetPen(m_gripperPen2);
        dc.DrawPoint(x, y + 1);
        dc.DrawPoint(x + 1, y);
        dc.SetPen(m_gripperPen3);
        dc.DrawPoint(x + 2, y + 1);
        dc.DrawPoint(x + 2, y + 2);
        dc.DrawPoint(x + 1, y + 2);
    }
}

void DefaultToolBarArt::DrawOverflowButton(wxDC& dc, wxWindow*, const wxRect& rect, int state)
{
    // Hover and pressed look the same. The grey line marks the edge towards the tools: the top in
    // a vertical toolbar, the left side otherwise.
    if (state & (ToolBarItemStateHover | ToolBarItemStatePressed))
    {
        const wxColour light = wxAuiStepColour(m_highlightColour, 170);
        dc.SetPen(wxPen(m_highlightColour));
        if (m_flags & kStyleVertical)
        {
            dc.DrawLine(rect.x, rect.y, rect.x + rect.width, rect.y);
            dc.SetPen(wxPen(light));
            dc.SetBrush(wxBrush(light));
            dc.DrawRectangle(rect.x, rect.y + 1, rect.width, rect.height);
        }
        else
        {
            dc.DrawLine(rect.x, rect.y, rect.x, rect.y + rect.height);
            dc.SetPen(wxPen(light));
            dc.SetBrush(wxBrush(light));
            dc.DrawRectangle(rect.x + 1, rect.y, rect.width, rect.height);
        }
    }
    // The glyph is centred and then moved by one pixel: 7 pixels wide in a width of 16, it starts
    // at 1 + 9 / 2 = 5.
    dc.DrawBitmap(m_overflowBmp, rect.x + 1 + (rect.width - m_overflowBmp.GetWidth()) / 2,
                  rect.y + 1 + (rect.height - m_overflowBmp.GetHeight()) / 2, true);
}

wxSize DefaultToolBarArt::GetLabelSize(wxDC& dc, wxWindow*, const ToolBarItem& item)
{
    dc.SetFont(m_font);
    int ignored = 0;
    int height = 0;
    dc.GetTextExtent(kSampleText, &ignored, &height);
    // A width of -1 means that no minimum is set, and only then is the label's own width measured.
    int width = item.GetMinSize().GetWidth();
    if (width == -1)
        dc.GetTextExtent(item.GetLabel(), &width, &ignored);
    return wxSize(width, height);
}

// Starts from the fixed button size and adds room for text and arrow. With a 32x32 button and a
// 40x14 label at the bottom, the result is 46x46, or 60x46 with a drop-down.
wxSize DefaultToolBarArt::GetToolSize(wxDC& dc, wxWindow*, const ToolBarItem& item)
{
    if (!item.GetBitmap().IsOk() && !(m_flags & kStyleText))
        return m_buttonSize;
    int width = m_buttonSize.GetWidth();
    int height = m_buttonSize.GetHeight();
    if (m_flags & kStyleText)
    {
        dc.SetFont(m_font);
        int textWidth = 0;
        int textHeight = 0;
        dc.GetTextExtent(kSampleText, &textWidth, &textHeight);
        dc.GetTextExtent(item.GetLabel(), &textWidth, nullptr);
        if (m_textOrientation == ToolBarTextBottom)
        {
            // The text height is added even for an empty label, so tools with and without labels
            // stay equally high.
            height += textHeight;
            if (!item.GetLabel().empty())
                width = std::max(width, textWidth + 6);
        }
        else if (m_textOrientation == ToolBarTextRight && !item.GetLabel().empty())
        {
            // The two threes are the gaps PlacePicture leaves before the picture and before the
            // text.
            width += 3 + 3 + textWidth;
            height = std::max(height, textHeight);
        }
    }
    if (item.HasDropDown())
        width += 14;
    return wxSize(width, height);
}

int DefaultToolBarArt::GetElementSize(int elementId)
{
    switch (elementId)
    {
    case ToolBarArtSeparatorSize:
        return m_separatorSize;
    case ToolBarArtGripperSize:
        return m_gripperSize;
    case ToolBarArtOverflowSize:
        return m_overflowSize;
    default:
        // Unknown ids have size 0, and SetElementSize ignores them.
        return 0;
    }
}

void DefaultToolBarArt::SetElementSize(int elementId, int size)
{
    switch (elementId)
    {
    case ToolBarArtSeparatorSize:
        m_separatorSize = size;
        break;
    case ToolBarArtGripperSize:
        m_gripperSize = size;
        break;
    case ToolBarArtOverflowSize:
        m_overflowSize = size;
        break;
    default:
        break;
    }
}

// Builds a temporary menu from the items and returns the command id recorded while it was open.
// Only normal items and separators are taken over; other kinds are skipped.
int DefaultToolBarArt::ShowDropDown(wxWindow* wnd, const ToolBarItemArray& items)
{
    wxMenu menu;
    // Separators are added only once this is above zero, so the menu can't begin with one.
    int entries = 0;
    for (size_t i = 0; i < items.GetCount(); ++i)
    {
        const ToolBarItem& item = items[i];
        if (item.GetKind() == wxITEM_NORMAL)
        {
            wxString text = item.GetShortHelp();
            if (text.empty())
                text = item.GetLabel();
            if (text.empty())
                text = " ";
            // The menu takes ownership of the entry on Append and deletes it when the function
            // ends.
            auto* entry = new wxMenuItem(&menu, item.GetId(), text, item.GetShortHelp());
            if (item.GetBitmap().IsOk())
                entry->SetBitmap(item.GetBitmap());
            menu.Append(entry);
            ++entries;
        }
        else if (item.GetKind() == wxITEM_SEPARATOR && entries > 0)
            menu.AppendSeparator();
    }

    // The menu opens at the mouse's horizontal position but at the window's bottom edge.
    wxPoint position = wnd->ScreenToClient(wxGetMousePosition());
    position.y = wnd->GetClientRect().GetBottom();

    // Pushed on top of the window's handlers, the capture sees the menu command first. It must be
    // on the heap because PopEventHandler(true) deletes it, and for the same reason the id is read
    // before the pop. PopupMenu returns only after the menu has closed.
    auto* capture = new ToolbarCommandCapture;
    wnd->PushEventHandler(capture);
    wnd->PopupMenu(&menu, position);
    const int command = capture->GetCommandId();
    wnd->PopEventHandler(true);
    return command;
}

} // namespace Dravnel::UI::Controls
