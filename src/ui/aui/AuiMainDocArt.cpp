/*
 * Draws pane captions with a title, an optional picture and extra buttons, each shown by a state
 * kept under its id. The constructor sets colours and metrics and loads the pictures;
 * UpdateCaption and UpdateExtendedButtonsState only store what the next drawing shows, without
 * repainting. DrawCaption2 keeps the title clear of the buttons and DrawPaneButton draws them,
 * both going by m_states. Drawing is not free of side effects: a pressed button changes the stored
 * states.
 */
#include "ui/aui/AuiMainDocArt.h"

#include "ui/artwork/Artwork.h"
#include "ui/aui/wxAuiChopText.h"

#include <wx/aui/framemanager.h>
#include <wx/intl.h>

namespace Dravnel::UI
{
namespace
{

wxBitmap Picture(const char* name) { return Artwork::GetBitmap("AuiMainDocArt", name); }

// The constructor and ChoosePicture both depend on this split: an id listed here gets the two
// applied looks in place of a disabled one.
bool IsToggleButton(int id) { return id == ID_EXT_FILTER || id == ID_EXT_SEARCH; }

// An id without a case gives an empty string, and DrawPaneButton then sets no tip.
wxString ToolTipOf(int id)
{
    switch (id)
    {
    case ID_EXT_DELETE:
        return _("Delete");
    case ID_EXT_RESTORE:
        return _("Restore");
    case ID_EXT_COMPARE:
        return _("Compare");
    case ID_EXT_PRINT:
        return _("Print");
    case ID_EXT_FILTER:
        return _("Filter");
    case ID_EXT_SEARCH:
        return _("Search");
    case ID_EXT_CLOSE:
        return _("Close");
    default:
        return wxString();
    }
}

} // namespace

AuiMainDocArt::AuiMainDocArt()
{
    SetColour(wxAUI_DOCKART_BACKGROUND_COLOUR, wxColour(180, 197, 205));
    SetColour(wxAUI_DOCKART_SASH_COLOUR, wxColour(223, 227, 235));
    SetColour(wxAUI_DOCKART_INACTIVE_CAPTION_COLOUR, wxColour(68, 89, 116));
    SetColour(wxAUI_DOCKART_INACTIVE_CAPTION_GRADIENT_COLOUR, wxColour(96, 125, 157));
    SetColour(wxAUI_DOCKART_INACTIVE_CAPTION_TEXT_COLOUR, wxColour(231, 231, 231));
    SetFont(wxAUI_DOCKART_CAPTION_FONT,
            wxFont(15, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false, wxEmptyString));
    // The caption has to be high enough for the 30-pixel buttons set below, which DrawPaneButton
    // centres in the rectangle it is given.
    SetMetric(wxAUI_DOCKART_CAPTION_SIZE, 33);
    SetMetric(wxAUI_DOCKART_SASH_SIZE, 4);
    SetMetric(wxAUI_DOCKART_PANE_BORDER_SIZE, 0);
    SetMetric(wxAUI_DOCKART_PANE_BUTTON_SIZE, 30);

    for (const auto& [id, name] : std::map<int, const char*>{{ID_EXT_COMPARE, "compare"},
                                                             {ID_EXT_PRINT, "print"},
                                                             {ID_EXT_RESTORE, "restore"},
                                                             {ID_EXT_DELETE, "delete"},
                                                             {ID_EXT_CLOSE, "close"},
                                                             {ID_EXT_FILTER, "filter"},
                                                             {ID_EXT_SEARCH, "search"}})
    {
        // The stem makes the picture names: "compare" loads active_compare_png,
        // pressed_compare_png and inactive_compare_png, while "filter" loads activeset_filter_png
        // and pressedset_filter_png instead of the last.
        const wxString stem(name);
        Looks& looks = m_pictures[id];
        looks.normal = Picture(("active_" + stem + "_png").utf8_str());
        looks.pressed = Picture(("pressed_" + stem + "_png").utf8_str());
        // Filter and Search have no disabled look; the others no applied one.
        if (IsToggleButton(id))
        {
            looks.applied = Picture(("activeset_" + stem + "_png").utf8_str());
            looks.pressedApplied = Picture(("pressedset_" + stem + "_png").utf8_str());
        }
        else
            looks.disabled = Picture(("inactive_" + stem + "_png").utf8_str());
    }
    // The separator is filed only as the disabled look, so ChoosePicture returns it only for a
    // state with EXT_BUTTON_DISABLED; for other states it returns an invalid bitmap.
    const wxBitmap separator = Picture("separator_png");
    m_pictures[ID_EXT_SEPARATOR1].disabled = separator;
    m_pictures[ID_EXT_SEPARATOR2].disabled = separator;
    // The Compare picture's size stands for all the buttons: it sizes the hover frame and centres
    // a button whose picture is missing.
    m_pictureSize =
        m_pictures[ID_EXT_COMPARE].normal.IsOk() ? m_pictures[ID_EXT_COMPARE].normal.GetSize() : wxSize(24, 24);
}

void AuiMainDocArt::UpdateCaption(wxBitmap* picture, const wxString& text)
{
    // A null picture removes the one shown before. An empty text makes DrawCaption2 fall back to
    // the text passed to it.
    m_captionPicture = picture ? *picture : wxNullBitmap;
    m_captionText = text;
}

void AuiMainDocArt::UpdateExtendedButtonsState(const ExtendedButtonStateHash* states)
{
    if (!states)
        return;
    // The states are merged, not replaced: an id missing from the new set keeps its earlier state.
    for (const auto& [id, state] : *states)
        m_states[id] = state;
}

int AuiMainDocArt::GetSlotWidth(int id)
{
    return IsExtendedSeparator(id) ? GetSeparatorSize() : GetMetric(wxAUI_DOCKART_PANE_BUTTON_SIZE);
}

wxBitmap AuiMainDocArt::ChoosePicture(int id, int state, int buttonState) const
{
    // Looked up with find, because operator[] would add an entry and cannot be used in a const
    // method.
    const auto found = m_pictures.find(id);
    if (found == m_pictures.end())
        return wxBitmap();
    const Looks& looks = found->second;
    // Disabled comes before the other state bits and the mouse state.
    if (state & EXT_BUTTON_DISABLED)
        return looks.disabled;
    wxBitmap picture = looks.normal;
    if (buttonState & wxAUI_BUTTON_STATE_PRESSED)
        picture = IsToggleButton(id) && (state & EXT_BUTTON_APPLIED) ? looks.pressedApplied : looks.pressed;
    else if ((state & EXT_BUTTON_CHECKED) && IsToggleButton(id))
        picture = looks.pressed;
    // For the toggle buttons the applied bit has the last word: applied with checked gives
    // pressedApplied, applied alone gives applied, whatever was picked above.
    if ((state & EXT_BUTTON_APPLIED) && IsToggleButton(id))
        picture = (state & EXT_BUTTON_CHECKED) ? looks.pressedApplied : looks.applied;
    return picture;
}

void AuiMainDocArt::DrawPaneButton(wxDC& dc, wxWindow* window, int button, int buttonState, const wxRect& rect,
                                   wxAuiPaneInfo& pane)
{
    // Drops the tip left by an earlier hover; the hover branch below sets it again.
    if (window)
        window->UnsetToolTip();
    if (button == wxAUI_BUTTON_CLOSE || button == wxAUI_BUTTON_MAXIMIZE_RESTORE || button == wxAUI_BUTTON_PIN)
    {
        wxAuiDefaultDockArt::DrawPaneButton(dc, window, button, buttonState, rect, pane);
        return;
    }
    // operator[] adds an entry for an id not met before, and DrawCaption2 then counts that entry
    // when it reserves room.
    const int state = m_states[button];
    // Hidden is compared as a whole value, here and in DrawCaption2, not tested as a bit.
    if (state == EXT_BUTTON_HIDDEN)
        return;
    const bool disabled = (state & EXT_BUTTON_DISABLED) != 0;
    pane.SetFlag(wxAuiPaneInfo::buttonCustom1, !disabled);
    // A press clears the checked bit of every entry, this button's included. The local state was
    // read before that, so the picture chosen below still follows the old bit.
    if (!disabled && (buttonState & wxAUI_BUTTON_STATE_PRESSED))
        for (auto& entry : m_states)
            entry.second &= ~EXT_BUTTON_CHECKED;
    const wxBitmap picture = ChoosePicture(button, state, buttonState);

    // Centres the picture in the slot: with rect.x 100, a width of 30 and a 24-pixel picture, x is
    // 100 + 15 - 12 = 103.
    const int x = rect.x + rect.width / 2 - (picture.IsOk() ? picture.GetWidth() : m_pictureSize.x) / 2;
    const int y = rect.y + rect.height / 2 - (picture.IsOk() ? picture.GetHeight() : m_pictureSize.y) / 2;
    // The frame is filled before the picture is drawn, as it would otherwise cover it.
    if (buttonState == wxAUI_BUTTON_STATE_HOVER && !disabled)
    {
        const wxColour caption = GetColour(wxAUI_DOCKART_INACTIVE_CAPTION_COLOUR);
        dc.SetBrush(wxBrush(caption.ChangeLightness(120)));
        dc.SetPen(wxPen(caption.ChangeLightness(70), 1));
        dc.DrawRectangle(wxRect(wxPoint(x, y), m_pictureSize));
        const wxString tip = ToolTipOf(button);
        if (window && !tip.empty())
            window->SetToolTip(tip);
    }
    if (picture.IsOk())
        dc.DrawBitmap(picture, x, y, true);
}

void AuiMainDocArt::DrawCaption2(wxDC& dc, wxWindow* window, const wxString& text, const wxRect& rect,
                                 wxAuiPaneInfo& pane)
{
    const bool active = (pane.state & wxAuiPaneInfo::optionActive) != 0;
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetFont(GetFont(wxAUI_DOCKART_CAPTION_FONT));
    DrawCaptionBackground(dc, rect, active);

    dc.SetPen(wxPen(wxColour(127, 151, 176), 1));
    dc.DrawLine(rect.x + 1, rect.y + 1, rect.x + rect.width - 2, rect.y + 1);
    dc.DrawLine(rect.x + 1, rect.y + 1, rect.x + 1, rect.y + rect.height - 2);
    dc.DrawLine(rect.x + rect.width - 2, rect.y + 1, rect.x + rect.width - 2, rect.y + rect.height - 2);

    if (pane.icon.IsOk())
        DrawIcon(dc, window, rect, pane);

    dc.SetTextForeground(
        GetColour(active ? wxAUI_DOCKART_ACTIVE_CAPTION_TEXT_COLOUR : wxAUI_DOCKART_INACTIVE_CAPTION_TEXT_COLOUR));
    int textWidth = 0;
    int textHeight = 0;
    // A fixed sample gives the text height, so the title's vertical position does not depend on
    // its letters. The width is not used.
    dc.GetTextExtent("ABCDEFHXfgkj", &textWidth, &textHeight);

    const int buttonSize = GetMetric(wxAUI_DOCKART_PANE_BUTTON_SIZE);
    // The clip keeps the left edge and loses a slot for each visible button, so the title ends
    // before them. A 400-pixel caption with a close button and two extra 30-pixel buttons leaves
    // 400 - 10 - 30 - 60 = 300.
    wxRect clip = rect;
    clip.width -= 10;
    for (const bool has : {pane.HasCloseButton(), pane.HasPinButton(), pane.HasMaximizeButton()})
        if (has)
            clip.width -= buttonSize;
    for (const auto& [id, state] : m_states)
        if (state != EXT_BUTTON_HIDDEN)
            clip.width -= GetSlotWidth(id);
    dc.SetClippingRegion(clip);

    const wxString caption = m_captionText.empty() ? text : m_captionText;
    const int textY = rect.y + rect.height / 2 - textHeight / 2 - 1;
    if (m_captionPicture.IsOk())
    {
        const wxBitmap& picture = m_captionPicture;
        const wxString shown = Controls::wxAuiChopText(dc, caption, clip.width - picture.GetWidth() - 8);
        // The picture has 8 pixels free on either side, so with a 24-pixel picture the text starts
        // 40 pixels from the left edge.
        dc.DrawBitmap(picture, rect.x + 8, rect.y + (rect.height - picture.GetHeight()) / 2, true);
        dc.DrawText(shown, rect.x + picture.GetWidth() + 16, textY);
    }
    else
        dc.DrawText(Controls::wxAuiChopText(dc, caption, clip.width), rect.x + 8, textY);
    // Left in place, the clip would also cut off whatever is drawn later on this dc, such as the
    // buttons to the right.
    dc.DestroyClippingRegion();
}

} // namespace Dravnel::UI
