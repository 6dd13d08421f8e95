/*
 * Joins a column header, a list body and an optional footer into one report-style control. It owns
 * the column records and places the child windows, while row, selection and scrolling calls are
 * forwarded to the body, which SetListBox must supply first. Column edits zero the cached total
 * width and set m_needsLayout; the next idle pass then sums the widths again, posts the header
 * event to the body and repaints. Several edits in a row thus cost one repaint.
 */
#include "ui/controls/wxHtmlListCtrl.h"

#include "ui/controls/BaseVListBox.h"
#include "ui/controls/HtmlListHeaderEvent.h"
#include "ui/controls/wxHtmlListHeaderWindow.h"

#include <wx/dcclient.h>
#include <wx/recguard.h>
#include <wx/renderer.h>
#include <wx/settings.h>

namespace Dravnel::UI::Controls
{

// clang-format off
wxBEGIN_EVENT_TABLE(wxHtmlListCtrl, wxControl)
    EVT_SIZE(wxHtmlListCtrl::OnSize)
wxEND_EVENT_TABLE()
    // clang-format on

    wxHtmlListCtrl::~wxHtmlListCtrl()
{
    // Only a list handed over through AssignImageList is deleted here; one given to SetImageList
    // stays with its caller.
    if (m_ownsImageList)
        delete m_imageList;
    DeleteColumns();
}

// The arrays hold plain pointers, so the records are deleted before the arrays are emptied.
void wxHtmlListCtrl::DeleteColumns()
{
    for (wxListHtmlHeaderData* column : m_columns)
        delete column;
    m_columns.Clear();
    for (wxColWidthInfo* width : m_columnWidths)
        delete width;
    m_columnWidths.Clear();
}

bool wxHtmlListCtrl::Create(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size, long style,
                            const wxValidator& validator, const wxString& name)
{
    // Cleared before the base window is created, so that a size event or setter running during
    // creation finds null children and skips them.
    m_imageList = nullptr;
    m_ownsImageList = false;
    m_headerWindow = nullptr;
    m_listBox = nullptr;
    m_footer = nullptr;
    m_headerHeight = 0;
    if (!wxControl::Create(parent, id, position, size, style & ~wxALWAYS_SHOW_SB, validator, name))
        return false;
    CreateHeaderWindow();
    // The header window is created even when the style asks for none, and only hidden:
    // InsertColumn, SetColumn and SetColumnWidth use it without a null check.
    if (HasFlag(wxLC_NO_HEADER))
        m_headerWindow->Hide();
    SetInitialSize(size);
    return true;
}

void wxHtmlListCtrl::CreateHeaderWindow()
{
    m_headerWindow = new wxHtmlListHeaderWindow();
    // With this style the paint handler is responsible for the whole background, and no separate
    // erase comes before it to cause flicker.
    m_headerWindow->SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_headerWindow->Create(this, wxID_ANY, this, wxPoint(0, 0), wxSize(GetClientSize().x, m_headerHeight),
                           wxTAB_TRAVERSAL, "wxListHtmlctrlcolumntitles");
    // During Create this only records the height, since ResizeReportView does nothing without a
    // body; the header gets its place when SetListBox runs the layout.
    CalculateAndSetHeaderHeight();
}

void wxHtmlListCtrl::CalculateAndSetHeaderHeight()
{
    if (!m_headerWindow)
        return;
    // The native height of a list column header (25 pixels with GTK's default theme).
    const int height = wxRendererNative::Get().GetHeaderButtonHeight(m_headerWindow);
    if (height == m_headerHeight)
        return;
    m_headerHeight = height;
    if (HasHeader())
        ResizeReportView(true);
    else
        m_headerWindow->SetSize(m_headerWindow->GetSize().x, m_headerHeight);
}

void wxHtmlListCtrl::SetListBox(BaseVListBox* listBox)
{
    m_listBox = listBox;
    ResizeReportView(HasHeader());
}

void wxHtmlListCtrl::SetFooter(wxWindow* footer)
{
    m_footer = footer;
    ResizeReportView(HasHeader());
}

// The footer takes its height from the bottom first, then the header and the body share what is
// left. Nothing is placed until both the header window and the body exist.
void wxHtmlListCtrl::ResizeReportView(bool showHeader)
{
    if (!m_headerWindow || !m_listBox)
        return;
    int cw = 0, ch = 0;
    GetClientSize(&cw, &ch);
    if (m_footer)
    {
        // The height the footer asks for at this width: the price footer wraps its items
        // in a narrow list and grows by a line for each wrap.
        const int fh = m_footer->GetBestHeight(cw);
        ch -= fh;
        m_footer->SetSize(0, ch, cw, fh);
    }
    if (showHeader)
    {
        // One pixel stays free between header and body. With a client height of 300, a footer of
        // 25 and a header of 25, the body starts at 26 and is 275 - 25 - 1 = 249 high, ending
        // where the footer begins. If the header does not fit, the body's height becomes 0 instead
        // of negative.
        m_headerWindow->SetSize(0, 0, cw, m_headerHeight);
        m_listBox->SetSize(0, m_headerHeight + 1, cw, ch > m_headerHeight ? ch - m_headerHeight - 1 : 0);
    }
    else
        m_listBox->SetSize(0, 0, cw, ch);
}

void wxHtmlListCtrl::OnSize(wxSizeEvent&)
{
    // While the control is not visible on screen a size event changes nothing, so the children
    // keep their old places.
    if (!IsShownOnScreen())
        return;
    ResizeReportView(HasHeader());
    RecalculatePositions(false);
}

// Repaints the header and the body, not the footer. The rectangle is in this control's
// coordinates.
void wxHtmlListCtrl::Refresh(bool eraseBackground, const wxRect* rect)
{
    wxWindow* children[] = {m_headerWindow, m_listBox};
    for (wxWindow* child : children)
    {
        if (!child)
            continue;
        if (!rect)
        {
            child->Refresh(eraseBackground);
            continue;
        }
        wxRect part = rect->Intersect(child->GetRect());
        if (part.width > 0 && part.height > 0)
        {
            // Moved into the child's own coordinates. For a body placed at y 26, a rectangle
            // covering y 20 to 39 leaves 26 to 39, passed on as y 0 with height 14.
            part.Offset(-child->GetPosition());
            child->Refresh(eraseBackground, &part);
        }
    }
}

void wxHtmlListCtrl::RefreshAll()
{
    m_needsLayout = false;
    Refresh(true, nullptr);
    // Takes up the request left by SetColumn or SetColumnWidth; the flag is cleared so that the
    // next pass does not repeat it.
    if (m_headerWindow && m_headerWindow->NeedsRefresh())
    {
        m_headerWindow->SetNeedsRefresh(false);
        m_headerWindow->Refresh();
    }
}

void wxHtmlListCtrl::RecalculatePositions(bool noRefresh)
{
    // The body scrolls sideways over the columns' total width, which it learns only from the
    // header event; asking for the width sends it whenever the columns changed.
    GetHeaderWidth();
    // With noRefresh set, m_needsLayout is left as it was, so a pending layout still happens at
    // the next idle.
    if (!noRefresh)
        RefreshAll();
}

// The base class does its own idle work first and must still be called. RefreshAll clears the
// flag, so an unchanged control costs only this test.
void wxHtmlListCtrl::OnInternalIdle()
{
    wxControl::OnInternalIdle();
    if (m_needsLayout)
        RecalculatePositions(false);
}

int wxHtmlListCtrl::GetTextLength(const wxString& text) const
{
    wxClientDC dc(const_cast<wxHtmlListCtrl*>(this));
    dc.SetFont(GetFont());
    // The 10 pixels are room around the text: a heading measuring 50 gives 60.
    return dc.GetTextExtent(text).x + 10;
}

long wxHtmlListCtrl::InsertColumn(size_t col, wxListItem& item)
{
    m_needsLayout = true;
    // The width is settled before the column record is made from the item. A heading measuring 50
    // with a 16 pixel image gives 50 + 10 + 16 = 76.
    if (item.GetWidth() == wxLIST_AUTOSIZE_USEHEADER)
    {
        int width = GetTextLength(item.GetText());
        if (item.GetImage() >= 0 && m_imageList)
        {
            int imageWidth = 0, imageHeight = 0;
            m_imageList->GetSize(item.GetImage(), imageWidth, imageHeight);
            width += imageWidth;
        }
        item.SetWidth(width);
    }
    auto* column = new wxListHtmlHeaderData(item);
    auto* width = new wxColWidthInfo(0, false);
    // A position at or past the end appends. Both arrays are changed in the same way, because a
    // column and its width record are matched by index alone.
    if (col < m_columns.GetCount())
    {
        m_columns.Insert(column, col);
        m_columnWidths.Insert(width, col);
    }
    else
    {
        m_columns.Add(column);
        m_columnWidths.Add(width);
    }
    m_totalWidth = 0;
    // The first column brings the header strip back into the layout, undoing what DeleteColumn
    // does when the last one goes.
    if (m_columns.GetCount() == 1 && HasHeader())
        ResizeReportView(true);
    m_headerWindow->Refresh();
    return 0;
}

long wxHtmlListCtrl::InsertColumn(size_t col, const wxString& heading, int format, int width)
{
    wxListItem item;
    item.SetMask(wxLIST_MASK_TEXT | wxLIST_MASK_FORMAT);
    item.SetText(heading);
    item.SetAlign(static_cast<wxListColumnFormat>(format));
    // The two autosize constants are -1 and -2, so this accepts both of them and all real widths.
    // For a smaller value the width mask bit stays unset.
    if (width >= wxLIST_AUTOSIZE_USEHEADER)
    {
        item.SetMask(item.GetMask() | wxLIST_MASK_WIDTH);
        item.SetWidth(width);
    }
    return InsertColumn(col, item);
}

bool wxHtmlListCtrl::DeleteColumn(int col)
{
    if (col < 0 || static_cast<size_t>(col) >= m_columns.GetCount())
        return false;
    m_needsLayout = true;
    // The record is deleted while the array still holds its pointer; after RemoveAt the same index
    // would name the next column.
    delete m_columns[col];
    m_columns.RemoveAt(col);
    delete m_columnWidths[col];
    m_columnWidths.RemoveAt(col);
    m_totalWidth = 0;
    // Without columns the body is laid out from the top of the control, over the header's strip.
    if (m_columns.GetCount() == 0)
        ResizeReportView(false);
    return true;
}

bool wxHtmlListCtrl::DeleteAllColumns()
{
    // The index stays 0 because the remaining columns move down after each deletion; i only counts
    // the rounds. Going through DeleteColumn also resets the cached width and redoes the layout
    // after the last one.
    for (size_t i = m_columns.GetCount(); i > 0; --i)
        DeleteColumn(0);
    return true;
}

void wxHtmlListCtrl::ClearAll() { DeleteColumns(); }

// The range check behind the other column calls: a negative or too large index gives null, which
// they turn into false or a width of 0. The control keeps ownership, and the pointer ends with its
// column.
const wxListHtmlHeaderData* wxHtmlListCtrl::GetColumnData(int col) const
{
    return col >= 0 && static_cast<size_t>(col) < m_columns.GetCount() ? m_columns[col] : nullptr;
}

bool wxHtmlListCtrl::GetColumn(int col, wxListItem& item) const
{
    const wxListHtmlHeaderData* column = GetColumnData(col);
    if (!column)
        return false;
    column->GetItem(item);
    return true;
}

bool wxHtmlListCtrl::SetColumn(int col, wxListItem& item)
{
    if (!GetColumnData(col))
        return false;
    if (item.GetWidth() == wxLIST_AUTOSIZE_USEHEADER)
        item.SetWidth(GetTextLength(item.GetText()));
    m_columns[col]->SetItem(item);
    // The repaint is only requested here; RefreshAll carries it out in the idle pass, after the
    // body has been sent its header event.
    m_headerWindow->SetNeedsRefresh(true);
    m_needsLayout = true;
    m_totalWidth = 0;
    return true;
}

int wxHtmlListCtrl::GetColumnWidth(int col) const
{
    const wxListHtmlHeaderData* column = GetColumnData(col);
    return column ? column->GetWidth() : 0;
}

bool wxHtmlListCtrl::SetColumnWidth(int col, int width)
{
    if (!GetColumnData(col))
        return false;
    m_needsLayout = true;
    m_headerWindow->SetNeedsRefresh(true);
    wxListHtmlHeaderData* column = m_columns[col];
    // Sizing to the header adds 8 to the measured text and 2 to the image: text of 50 gives 50 +
    // 10 + 8 = 68, and a 16 pixel image makes it 86. Plain autosize does not measure the rows but
    // takes a fixed 80.
    if (width == wxLIST_AUTOSIZE_USEHEADER)
    {
        width = GetTextLength(column->GetText()) + 8;
        if (column->HasImage() && m_imageList)
        {
            int imageWidth = 0, imageHeight = 0;
            m_imageList->GetSize(column->GetImage(), imageWidth, imageHeight);
            width += imageWidth + 2;
        }
    }
    else if (width == wxLIST_AUTOSIZE)
        width = 80;
    column->SetWidth(width);
    m_totalWidth = 0;
    return true;
}

int wxHtmlListCtrl::GetHeaderWidth() const
{
    // Zero marks the sum as stale, so whoever changes a width must reset it to 0 or the body keeps
    // scrolling over the old total. Widths of 80 and 68 give 148, which later calls return without
    // posting again. With no columns the sum stays 0 and each call posts the event.
    if (m_totalWidth == 0)
    {
        for (const wxListHtmlHeaderData* column : m_columns)
            m_totalWidth += column->GetWidth();
        if (m_listBox)
        {
            // Queued, with the address of the cache: the body reads the width current when
            // it handles the event, and it dies with this control and its pending events.
            wxCommandEvent event(wxEVT_HTML_LIST_HEADER_EVENT, m_listBox->GetId());
            event.SetEventObject(m_listBox);
            event.SetClientData(&m_totalWidth);
            wxPostEvent(m_listBox->GetEventHandler(), event);
        }
    }
    return m_totalWidth;
}

void wxHtmlListCtrl::SetImageList(wxImageList* list)
{
    if (m_ownsImageList)
        delete m_imageList;
    m_imageList = list;
    m_ownsImageList = false;
}

void wxHtmlListCtrl::AssignImageList(wxImageList* list)
{
    // SetImageList clears the ownership flag, so the flag has to be set after it.
    SetImageList(list);
    m_ownsImageList = true;
}

void wxHtmlListCtrl::SetWindowStyleFlag(long style)
{
    // Any call drops the columns, even when the style stays the same, so they must be inserted
    // again afterwards.
    ClearAll();
    const bool header = !(style & wxLC_NO_HEADER);
    if (header != HasHeader())
    {
        // The header window is hidden rather than destroyed, which lets a later style change
        // simply show it again.
        if (HasHeader())
            m_headerWindow->Hide();
        else if (m_headerWindow)
            m_headerWindow->Show();
        else
            CreateHeaderWindow();
        wxControl::SetWindowStyleFlag(style);
        ResizeReportView(header);
    }
    wxControl::SetWindowStyleFlag(style);
}

void wxHtmlListCtrl::SetItemCount(size_t count) { m_listBox->SetItemCount(count); }

size_t wxHtmlListCtrl::GetItemCount() const { return m_listBox->GetItemCount(); }

void wxHtmlListCtrl::RefreshLine(size_t line) { m_listBox->RefreshRow(line); }

void wxHtmlListCtrl::RefreshLines(size_t from, size_t to) { m_listBox->RefreshRows(from, to); }

void wxHtmlListCtrl::RefreshAllLines()
{
    if (IsShownOnScreen())
        m_listBox->RefreshAll();
}

void wxHtmlListCtrl::RefreshVisibleLines() { m_listBox->RefreshVisibleRows(); }

bool wxHtmlListCtrl::ScrollToLine(size_t line) { return m_listBox->ScrollToRow(line); }

size_t wxHtmlListCtrl::GetSelectedCount() const { return m_listBox ? m_listBox->GetSelectedCount() : 0; }

// The cookie carries the position of the walk, so the same variable has to be passed on to
// GetNextSelected.
int wxHtmlListCtrl::GetFirstSelected(unsigned long& cookie) const { return m_listBox->GetFirstSelected(cookie); }

int wxHtmlListCtrl::GetNextSelected(unsigned long& cookie) const { return m_listBox->GetNextSelected(cookie); }

void wxHtmlListCtrl::SetSelection(long selection) { m_listBox->SetSelection(static_cast<int>(selection)); }

bool wxHtmlListCtrl::DeselectAll()
{
    m_listBox->ClearSelected();
    return m_listBox->DeselectAll();
}

wxHitTest wxHtmlListCtrl::DoHitTest(wxCoord x, wxCoord y) const
{
    return m_listBox ? m_listBox->HitTest(x, y) : wxControl::DoHitTest(x, y);
}

// Only the sideways shift of the body is reported; the vertical start is given as 0. Either
// pointer may be null.
void wxHtmlListCtrl::GetViewStart(int* x, int* y) const
{
    if (x)
        *x = m_listBox ? m_listBox->GetShift() : 0;
    if (y)
        *y = 0;
}

void wxHtmlListCtrl::CalcUnscrolledPosition(int x, int y, int* xx, int* yy) const
{
    // With the body shifted by 40, x 10 becomes 50, while y passes through unchanged.
    if (xx)
        *xx = x + (m_listBox ? m_listBox->GetShift() : 0);
    if (yy)
        *yy = y;
}

// Keyboard focus is handed on to the body, unless this control itself holds it at that moment.
void wxHtmlListCtrl::SetFocus()
{
    if (FindFocus() != this && m_listBox)
        m_listBox->SetFocus();
}

void wxHtmlListCtrl::Update() { wxWindow::Update(); }

wxVisualAttributes wxHtmlListCtrl::GetClassDefaultAttributes(wxWindowVariant)
{
    wxVisualAttributes attributes;
    attributes.colFg = wxSystemSettings::GetColour(wxSYS_COLOUR_LISTBOXTEXT);
    attributes.colBg = wxSystemSettings::GetColour(wxSYS_COLOUR_LISTBOX);
    attributes.font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    return attributes;
}

bool wxHtmlListCtrl::SetBackgroundColour(const wxColour& colour)
{
    if (m_listBox)
    {
        // The colour is kept by the body alone, and GetBackgroundColour reads it back from there.
        m_listBox->SetBackgroundColour(colour);
        m_needsLayout = true;
    }
    return true;
}

bool wxHtmlListCtrl::SetForegroundColour(const wxColour& colour)
{
    // The toolkit answers false when the colour is already set, and the children are then left
    // alone.
    if (!wxControl::SetForegroundColour(colour))
        return false;
    if (m_listBox)
    {
        m_listBox->SetForegroundColour(colour);
        m_needsLayout = true;
    }
    if (m_headerWindow)
        m_headerWindow->SetForegroundColour(colour);
    return true;
}

bool wxHtmlListCtrl::SetFont(const wxFont& font)
{
    if (!wxControl::SetFont(font))
        return false;
    if (m_listBox)
    {
        m_listBox->SetFont(font);
        m_needsLayout = true;
    }
    if (m_headerWindow)
    {
        // The header needs the new font before it is measured; a changed height then lays out all
        // the children again.
        m_headerWindow->SetFont(font);
        CalculateAndSetHeaderHeight();
    }
    Refresh();
    return true;
}

wxColour wxHtmlListCtrl::GetBackgroundColour() const
{
    // Before a body is set the answer is an invalid colour, so callers should test it with IsOk.
    return m_listBox ? m_listBox->GetBackgroundColour() : wxColour();
}

wxColour wxHtmlListCtrl::GetForegroundColour() const
{
    return m_listBox ? m_listBox->GetForegroundColour() : wxColour();
}

bool wxHtmlListCtrl::SetCursor(const wxCursor& cursor) { return m_listBox ? m_listBox->SetCursor(cursor) : false; }

void wxHtmlListCtrl::SetScrollPos(int orient, int pos, bool refresh) { m_listBox->SetScrollPos(orient, pos, refresh); }

int wxHtmlListCtrl::GetScrollPos(int orient) const { return m_listBox->GetScrollPos(orient); }

void wxHtmlListCtrl::DoClientToScreen(int* x, int* y) const
{
    // The inner list answers for the control; a list that GTK has not realised yet asks its
    // parent, this control, which must then answer for itself instead of asking back.
    const wxRecursionGuard guard(m_converting);
    if (m_listBox && !guard.IsInside())
        m_listBox->ClientToScreen(x, y);
    else
        wxControl::DoClientToScreen(x, y);
}

void wxHtmlListCtrl::DoScreenToClient(int* x, int* y) const
{
    // The flag is shared with DoClientToScreen, so a nested conversion in either direction ends in
    // the base class instead of looping.
    const wxRecursionGuard guard(m_converting);
    if (m_listBox && !guard.IsInside())
        m_listBox->ScreenToClient(x, y);
    else
        wxControl::DoScreenToClient(x, y);
}

// The body becomes the menu's window: x and y count from its corner, and a picked command reaches
// its handlers before this control's.
bool wxHtmlListCtrl::DoPopupMenu(wxMenu* menu, int x, int y) { return m_listBox->PopupMenu(menu, x, y); }

} // namespace Dravnel::UI::Controls
