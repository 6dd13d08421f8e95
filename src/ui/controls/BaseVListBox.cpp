#include "ui/controls/BaseVListBox.h"

#include "configuration/ConfigurationClassInfo.h"
#include "configuration/FieldInfo.h"
#include "configuration/Settings.h"
#include "data/GroupData.h"
#include "data/ItemsInGroupsBase.h"
#include "ui/artwork/Artwork.h"
#include "ui/controls/HtmlListHeaderEvent.h"
#include "ui/controls/ItemEvents.h"
#include "ui/controls/ListRowLook.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>

namespace Dravnel::UI::Controls
{

namespace
{

const wxColour stripeColour(227, 227, 227);
const wxColour separatorColour(186, 200, 217);
const wxColour headingTextColour(78, 78, 78);
const wxCoord headingHeight = 26;

} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(BaseVListBox, wxVListBox)
    EVT_LEFT_UP(BaseVListBox::OnMouseAction)
    EVT_LEFT_DCLICK(BaseVListBox::OnMouseAction)
    EVT_RIGHT_DOWN(BaseVListBox::OnMouseAction)
    EVT_LEFT_DOWN(BaseVListBox::OnLeftDown)
    EVT_MOTION(BaseVListBox::OnMouseMove)
    EVT_LEAVE_WINDOW(BaseVListBox::OnMouseMove)
    EVT_COMMAND(wxID_ANY, wxEVT_HTML_LIST_HEADER_EVENT, BaseVListBox::OnHtmlListHeader)
    EVT_SCROLLWIN(BaseVListBox::OnScroll)
    EVT_SIZE(BaseVListBox::OnSize)
    EVT_CHAR(BaseVListBox::OnChar)
    EVT_LISTBOX(wxID_ANY, BaseVListBox::OnSelected)
    EVT_PAINT(BaseVListBox::OnPaint)
    EVT_ERASE_BACKGROUND(BaseVListBox::OnEraseBackground)
wxEND_EVENT_TABLE()
    // clang-format on

    BaseVListBox::BaseVListBox(wxWindow* parent, bool multipleSelection)
{
    // The whole client area is painted by OnPaint.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // Without wxHSCROLL wxGTK never shows the horizontal bar; a range of 0 hides it.
    Create(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
           wxBORDER_NONE | wxHSCROLL | (multipleSelection ? wxLB_MULTIPLE : 0), "wxVListBox");
    SetMargins(0, 1);

    m_bmpOpenGroup = Artwork::GetBitmap("BaseVListBox", "open_group_xpm");
    m_bmpCloseGroup = Artwork::GetBitmap("BaseVListBox", "close_group_xpm");
    m_groupButton.rect = wxRect(5, 7, 13, 13);
    m_groupButton.action = HtmlButtonAction::None;
    m_groupButton.normal = &m_bmpOpenGroup;
    m_groupButton.pressed = &m_bmpCloseGroup;

    if (Configuration::ConfigurationClassInfo* settings =
            Configuration::Settings::GetInstance()->GetClass("MessagesScreen"))
    {
        m_messageOnTop = settings->GetField("MessageOnTop");
        m_autoScrollOnTop = settings->GetField("AutoScrollOnTop");
    }
}

BaseVListBox::~BaseVListBox()
{
    for (ButtonInformation* button : m_buttons)
        delete button;
}

Core::ItemOrGroupData* BaseVListBox::GetEntry(size_t row) const
{
    if (!m_items)
        return nullptr;
    const size_t index = m_items->ConvertIndex(row);
    return index < m_items->GetCount() ? m_items->Item(index) : nullptr;
}

void BaseVListBox::AddRightButton(HtmlButtonAction action, int x, const wxBitmap* normal, const wxBitmap* hover,
                                  const wxBitmap* pressed)
{
    auto* button = new ButtonInformation();
    button->rect = wxRect(x, 3, 33, 33);
    button->action = action;
    button->align = wxALIGN_RIGHT;
    button->normal = normal;
    button->hover = hover;
    button->pressed = pressed;
    m_buttons.Add(button);
}

wxCoord BaseVListBox::MeasureRow(size_t row, wxCoord itemHeight) const
{
    const Core::ItemOrGroupData* entry = GetEntry(row);
    if (!entry)
        return 0;
    return entry->IsGroup() ? headingHeight : itemHeight;
}

bool BaseVListBox::SendToParent(wxEventType type, void* clientData)
{
    wxWindow* parent = GetParent();
    return parent && SendItemEvent(parent->GetEventHandler(), parent, type, clientData);
}

void BaseVListBox::SetItems(Core::ItemsInGroupsBase* items, bool reset)
{
    if (items == m_items && !reset)
        return;
    ClearSelected();
    // The toolkit keeps selected row numbers through a new count: the next refill would take
    // the rows at those numbers in the new list for a selection, and the detail panes would
    // show (and mark read) an offer the user never chose there.
    DeselectRows();
    m_firstVisible = nullptr;
    m_items = items;
    // Other rows: what was drawn says nothing about them.
    m_drawn.clear();
}

void BaseVListBox::InitFirstVisible(bool keep)
{
    m_firstVisible = nullptr;
    if (!keep || !m_items || m_items->GetCount() == 0)
        return;
    m_firstVisibleRow = GetVisibleRowsBegin();
    m_firstVisiblePlace = m_items->ConvertIndex(m_firstVisibleRow);
    if (m_firstVisiblePlace < m_items->GetCount())
        m_firstVisible = m_items->Item(m_firstVisiblePlace);
}

wxVisualAttributes BaseVListBox::GetDefaultAttributes() const
{
    // wxGTK answers by building a native list widget, and every paint context asks twice (font
    // and text colour) when the list has no font or colour of its own: under a stream of row
    // redraws that is most of the main thread's painting time. The look does not change while
    // the list lives.
    if (!m_defaultLook)
        m_defaultLook = wxVListBox::GetDefaultAttributes();
    return *m_defaultLook;
}

void BaseVListBox::SetItemCount(size_t count)
{
    const size_t previous = GetItemCount();
    const size_t parity = m_stripeParity;
    if (count == 0)
    {
        ClearSelected();
        m_stripeParity = 1;
    }
    else if (count > previous && (count - previous) % 2 == 1)
        m_stripeParity ^= 1;
    // The toolkit scrolls to the top on a new count and the top row is put back after it:
    // where the rows on screen stay (offers merged out of view), the picture stays too, and
    // only rows that look different are repainted afterwards. A shrinking list is repainted
    // whole.
    const bool keepPicture =
        m_items && previous > 0 && count >= previous && m_items->GetGeneration() == m_drawnGeneration;
    m_holdRepaint = keepPicture;
    wxVListBox::SetItemCount(count);
    m_hoverRect = wxRect();
    if (m_items)
    {
        RestoreSelection();
        size_t top = 0;
        const size_t remembered = m_firstVisibleRow;
        if (RestoreTopRow(top) && previous > 0 && count > 0)
        {
            // The stripes stay with the rows on screen, wherever rows came in.
            m_stripeParity = parity ^ ((top ^ remembered) & 1);
        }
    }
    m_holdRepaint = false;
    if (keepPicture)
        RefreshChangedRows();
    else
        m_drawn.clear();
    m_drawnGeneration = m_items ? m_items->GetGeneration() : 0;
}

void BaseVListBox::Refresh(bool eraseBackground, const wxRect* rect)
{
    if (m_holdRepaint)
        return;
    if (rect)
        ForgetDrawn(rect->GetTop(), rect->GetBottom() + 1);
    else
        m_drawn.clear();
    wxVListBox::Refresh(eraseBackground, rect);
}

void BaseVListBox::ScrollWindow(int dx, int dy, const wxRect* rect)
{
    if (m_holdRepaint)
        return;
    // The pixels on screen move and the picture's do not: what it holds no longer says what the
    // screen shows. (The toolkit repaints the whole list after a scroll anyway.)
    m_drawn.clear();
    wxVListBox::ScrollWindow(dx, dy, rect);
}

bool BaseVListBox::IsGrey(size_t row) const
{
    if (!m_items || m_items->GetCount() == 0 || (row & 1) != m_stripeParity)
        return false;
    const Core::ItemOrGroupData* entry = GetEntry(row);
    return !entry || !entry->IsGroup();
}

BaseVListBox::RowLook BaseVListBox::LookOf(size_t row, int y, int height) const
{
    RowLook look;
    look.y = y;
    look.height = height;
    if (IsSelected(row))
        look.selected = HasFocus() ? 2 : 1;
    else
        look.grey = IsGrey(row);
    look.current = IsCurrent(row);
    // A heading's title counts its offers.
    const Core::ItemOrGroupData* entry = GetEntry(row);
    const Core::GroupData* group = entry && entry->IsGroup() ? entry->GetGroup() : nullptr;
    look.detail = group ? (group->GetItemsCount() << 1 | (group->IsOpen() ? 1 : 0)) : GetRowDetail(row);
    return look;
}

bool BaseVListBox::IsDrawn(const Core::ItemOrGroupData* entry, const RowLook& look) const
{
    return entry && std::any_of(m_drawn.begin(), m_drawn.end(),
                                [&](const DrawnRow& drawn) { return drawn.entry == entry && drawn.look == look; });
}

void BaseVListBox::ForgetDrawn(int top, int bottom)
{
    m_drawn.erase(std::remove_if(m_drawn.begin(), m_drawn.end(),
                                 [&](const DrawnRow& drawn)
                                 { return drawn.look.y < bottom && drawn.look.y + drawn.look.height > top; }),
                  m_drawn.end());
}

void BaseVListBox::RefreshChangedRows()
{
    const wxSize client = GetClientSize();
    int y = 0;
    // Runs of rows to repaint, [first, end).
    size_t first = 0, end = 0;
    const auto flush = [&]
    {
        if (end > first)
            RefreshRows(first, end - 1);
        first = end = 0;
    };
    const size_t last = std::min(GetVisibleRowsEnd(), GetItemCount());
    for (size_t row = GetVisibleRowsBegin(); row < last && y < client.y; ++row)
    {
        const int height = OnGetRowHeight(row);
        if (!IsDrawn(GetEntry(row), LookOf(row, y, height)))
        {
            if (end != row)
            {
                flush();
                first = row;
            }
            end = row + 1;
        }
        y += height;
    }
    flush();
    // Below the last row: what a row drew there before goes.
    if (y < client.y && std::any_of(m_drawn.begin(), m_drawn.end(),
                                    [&](const DrawnRow& drawn) { return drawn.look.y + drawn.look.height > y; }))
        RefreshRect(wxRect(0, y, client.x, client.y - y), false);
}

void BaseVListBox::RestoreSelection()
{
    if (m_selectedItems.IsEmpty())
    {
        FillSelectedMessageItems();
        return;
    }
    DeselectRows();

    // Each saved item is looked for by its id near its saved place, moved by as much as the
    // entry before it moved: rows keep their order through a merge, so the search costs how
    // far the rows moved, not the length of the list. The entries themselves may have been
    // freed by a re-read, and a new row may stand at a freed one's address: only ids tell.
    // An item that is not near is looked for once over every row, which then serves the rest
    // through one map. A heading has no id: it is found only among the rows it was saved
    // from.
    const size_t saved = m_selectedItems.GetCount();
    const size_t count = m_items->GetCount();
    const bool sameRows = m_items->GetGeneration() == m_selectedGeneration;
    const auto holds = [this](size_t row, size_t id)
    {
        const Core::ItemOrGroupData* entry = m_items->Item(row);
        return !entry->IsGroup() && entry->GetItem() && entry->GetItem()->GetId() == id;
    };
    std::vector<size_t> fullRows(saved, count);
    std::unordered_map<size_t, size_t> everyRow;
    long long moved = 0;
    for (size_t i = 0; i < saved; ++i)
    {
        const long long place = i < m_selectedPlaces.size() ? static_cast<long long>(m_selectedPlaces[i]) : 0;
        const size_t near = static_cast<size_t>(std::max(0LL, place + moved));
        const size_t id = i < m_selectedIds.size() ? m_selectedIds[i] : HeadingId;
        size_t found = count;
        if (id == HeadingId)
        {
            if (sameRows)
                found = m_items->FindNear(m_selectedItems[i], near);
        }
        else if (everyRow.empty())
        {
            found = m_items->FindRecordedIdNear(id, near);
            if (found < count && !holds(found, id))
                found = count;
            if (found == count)
                for (size_t row = 0; row < count; ++row)
                {
                    const Core::ItemOrGroupData* entry = m_items->Item(row);
                    if (!entry->IsGroup() && entry->GetItem())
                        everyRow.emplace(entry->GetItem()->GetId(), row);
                }
        }
        if (found == count && id != HeadingId && !everyRow.empty())
        {
            const auto row = everyRow.find(id);
            if (row != everyRow.end())
                found = row->second;
        }
        if (found < count)
        {
            fullRows[i] = found;
            moved = static_cast<long long>(found) - place;
        }
    }
    // The displayed rows, in one walk over the groups for the entries found in order. An entry
    // not found, or hidden in a closed group, is not selected: no other row stands for it.
    std::vector<size_t> ordered;
    for (size_t full : fullRows)
        if (full < count && (ordered.empty() || full >= ordered.back()))
            ordered.push_back(full);
    const std::vector<size_t> orderedRows = m_items->VisibleRows(ordered);
    std::vector<size_t> selected;
    selected.reserve(saved);
    for (size_t i = 0, next = 0; i < saved; ++i)
    {
        if (fullRows[i] >= count)
            continue;
        size_t row = Core::ItemsInGroupsBase::HiddenRow;
        if (next < ordered.size() && ordered[next] == fullRows[i])
            row = orderedRows[next++];
        else
            row = m_items->VisibleRows({fullRows[i]})[0];
        if (row < GetItemCount())
            selected.push_back(row);
    }
    if (selected.empty())
    {
        ClearSelected();
        return;
    }
    // The rows are selected in runs: selecting them one by one would make each the current
    // row in turn, scrolling the list to it and repainting it, which took seconds for a
    // list of thousands of selected rows. The row of the last saved entry ends up current,
    // as it would after selecting each in turn (and alone selected in a single-selection list).
    if (HasMultipleSelection())
    {
        std::vector<size_t> runs(selected);
        std::sort(runs.begin(), runs.end());
        for (size_t from = 0; from < runs.size();)
        {
            size_t to = from;
            while (to + 1 < runs.size() && runs[to + 1] <= runs[to] + 1)
                ++to;
            SelectRange(runs[from], runs[to]);
            from = to + 1;
        }
    }
    wxVListBox::SetSelection(static_cast<int>(selected.back()));

    // From here on the saved entries are the rows now selected (the remembered ones may be
    // rows a re-read has freed).
    std::vector<size_t> rows;
    if (HasMultipleSelection())
    {
        rows = selected;
        std::sort(rows.begin(), rows.end());
        rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    }
    else
        rows.push_back(selected.back());
    Core::ArraySizeT visible;
    for (size_t row : rows)
        visible.Add(row);
    ClearSelected();
    m_selectedGeneration = m_items->GetGeneration();
    for (size_t index : m_items->ConvertIndexs(visible))
        SaveEntry(index);
}

void BaseVListBox::SaveEntry(size_t index)
{
    if (index >= m_items->GetCount())
        return;
    Core::ItemOrGroupData* entry = m_items->Item(index);
    m_selectedItems.Add(entry);
    m_selectedPlaces.push_back(index);
    m_selectedIds.push_back(!entry->IsGroup() && entry->GetItem() ? entry->GetItem()->GetId() : HeadingId);
}

void BaseVListBox::DeselectRows()
{
    if (GetSelectedCount() == 0)
        return;
    // In a multiple-selection list this deselects every row too.
    wxVListBox::SetSelection(wxNOT_FOUND);
}

bool BaseVListBox::ReadSetting(Configuration::FieldInfo* field) const { return field && field->GetValue().GetBool(); }

bool BaseVListBox::RestoreTopRow(size_t& row)
{
    // The entry is looked for near where it stood; the displayed row, not the entry's place
    // in the model, is the one to show: they differ once a group above it is closed.
    bool found = false;
    if (m_firstVisible)
    {
        const size_t place = m_items->FindNear(m_firstVisible, m_firstVisiblePlace);
        if (place < m_items->GetCount())
        {
            found = true;
            row = m_items->VisibleRows({place})[0];
            if (row == Core::ItemsInGroupsBase::HiddenRow)
                row = 0;
            m_firstVisiblePlace = place;
            m_firstVisibleRow = row;
        }
    }
    if (ReadSetting(m_messageOnTop) && ReadSetting(m_autoScrollOnTop))
    {
        if (m_items->GetCount() > 0)
            ScrollToRow(0);
    }
    else if (found)
        ScrollToRow(row);
    return found;
}

void BaseVListBox::FillSelectedItems(Core::ArraySizeT& rows) const
{
    if (!HasMultipleSelection())
    {
        if (GetSelection() != wxNOT_FOUND)
            rows.Add(static_cast<size_t>(GetSelection()));
        return;
    }
    // The toolkit looks at every row in turn for the next selected one: the walk stops at
    // the last selected row, and without a selection it is not made at all.
    size_t left = GetSelectedCount();
    unsigned long cookie = 0;
    for (int row = left > 0 ? GetFirstSelected(cookie) : wxNOT_FOUND; row != wxNOT_FOUND;
         row = --left > 0 ? GetNextSelected(cookie) : wxNOT_FOUND)
        rows.Add(static_cast<size_t>(row));
}

void BaseVListBox::FillSelectedMessageItems()
{
    ClearSelected();
    if (!m_items)
        return;
    m_selectedGeneration = m_items->GetGeneration();
    Core::ArraySizeT rows;
    FillSelectedItems(rows);
    for (size_t index : m_items->ConvertIndexs(rows))
        SaveEntry(index);
}

int BaseVListBox::GetSelected() const
{
    if (!HasMultipleSelection())
        return GetSelection();
    unsigned long cookie = 0;
    return GetFirstSelected(cookie);
}

Core::ItemDataBase* BaseVListBox::GetSelectedItem() const
{
    if (!m_items || m_items->GetCount() == 0 || m_selectedItems.IsEmpty() || m_selectedItems[0]->IsGroup())
        return nullptr;
    return m_selectedItems[0]->GetItem();
}

wxRect BaseVListBox::GetSelectedRect() const
{
    wxRect rect(0, 0, GetClientSize().x, 0);
    for (size_t row = GetVisibleRowsBegin(); row < GetVisibleRowsEnd(); ++row)
    {
        rect.height = OnGetRowHeight(row);
        if (IsSelected(row))
            return rect;
        rect.y += rect.height;
    }
    return rect;
}

void BaseVListBox::RefreshVisibleRows()
{
    if (GetItemCount() == 0)
        return;
    RefreshRows(GetVisibleRowsBegin(), std::min(GetVisibleRowsEnd(), GetItemCount() - 1));
}

bool BaseVListBox::IsActionRow() const
{
    const Core::ItemOrGroupData* entry = m_hoverRow < GetItemCount() ? GetEntry(m_hoverRow) : nullptr;
    return entry && !entry->IsGroup();
}

void BaseVListBox::ButtonAction(HtmlButtonAction action)
{
    if (!IsActionRow())
        return;
    wxMouseEvent event(wxEVT_NULL);
    DoButtonAction(action, event);
}

void BaseVListBox::DrawGroupItem(wxDC& dc, const wxRect& rect, size_t row, Core::ItemOrGroupData* entry) const
{
    const Core::GroupData* group = entry->GetGroup();
    m_groupButton.DrawBitmap(group->IsOpen() ? m_groupButton.normal : m_groupButton.pressed, dc, rect);
    dc.SetTextForeground(GetRowTextColour(row, headingTextColour));
    dc.SetFont(wxFont(12, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false, wxEmptyString));
    dc.DrawText(group->GetTitle(), rect.x + 25, rect.y + 5);
}

Core::ItemDataBase* BaseVListBox::DrawGroupOrGetItem(wxDC& dc, const wxRect& rect, size_t row) const
{
    Core::ItemOrGroupData* entry = GetEntry(row);
    if (!entry)
        return nullptr;
    if (entry->IsGroup())
    {
        DrawGroupItem(dc, rect, row, entry);
        return nullptr;
    }
    return entry->GetItem();
}

void BaseVListBox::DrawButton(wxDC& dc, const ButtonInformation* button, const wxRect& rect, size_t row) const
{
    if (button != m_hover || row != m_hoverRow || button->action == HtmlButtonAction::None)
        button->Draw(dc, rect);
    else if (m_pressed && button->pressed)
        button->DrawPressed(dc, rect);
    else if (button->hover)
        button->DrawHover(dc, rect);
    else
        button->Draw(dc, rect);
}

wxColour BaseVListBox::GetSelectedTextColour(const wxColour& colour) const
{
    return HasFocus() ? m_colSelText : colour;
}

wxColour BaseVListBox::GetSelectedTextBgColour(const wxColour&) const
{
    return HasFocus() ? m_colSelBg : m_colSelBgInactive;
}

void BaseVListBox::OnDrawBackground(wxDC& dc, const wxRect& rect, size_t row) const
{
    if (IsSelected(row))
    {
        ListRowLook::DrawBackground(*this, dc, rect, row, GetSelectedTextBgColour(GetBackgroundColour()));
        return;
    }
    if (!m_items || m_items->GetCount() == 0)
        return;
    ListRowLook::DrawBackground(*this, dc, rect, row, IsGrey(row) ? stripeColour : *wxWHITE);
}

void BaseVListBox::OnDrawSeparator(wxDC& dc, wxRect& rect, size_t row) const
{
    if (IsSelected(row) || IsCurrent(row))
        return;
    dc.SetPen(wxPen(separatorColour, 1, wxPENSTYLE_SOLID));
    dc.DrawLine(rect.x, rect.y, rect.width + 1, rect.y);
}

void BaseVListBox::DoScreenToClient(int* x, int* y) const
{
    wxVListBox::DoScreenToClient(x, y);
    if (x)
        *x += m_shift;
}

void BaseVListBox::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    const wxSize client = GetClientSize();
    if (client.x <= 0 || client.y <= 0)
        return;
    const double scale = GetContentScaleFactor();
    if (!m_picture.IsOk() || m_picture.GetLogicalSize() != client || m_picture.GetScaleFactor() != scale)
    {
        m_picture.CreateWithDIPSize(client, scale);
        m_drawn.clear();
    }
    const uint64_t generation = m_items ? m_items->GetGeneration() : 0;
    if (generation != m_drawnGeneration)
    {
        m_drawn.clear();
        m_drawnGeneration = generation;
    }
    wxMemoryDC picture(m_picture);
    picture.SetFont(GetFont());
    picture.SetTextForeground(GetForegroundColour());
    const wxBrush background(GetBackgroundColour());

    // Rows span the columns' width and move left by the shift, as the hover test and the
    // header strip take them. Only rows the damaged region meets and that the picture does not
    // hold as they look now are drawn.
    const wxRegion& damaged = GetUpdateRegion();
    const wxRect update = damaged.GetBox();
    wxRect row(-m_shift, 0, std::max(client.x, m_virtualWidth), 0);
    const size_t end = GetVisibleRowsEnd();
    for (size_t line = GetVisibleRowsBegin(); line < end && row.y <= update.GetBottom(); ++line)
    {
        row.height = OnGetRowHeight(line);
        const wxRect band(0, row.y, client.x, row.height);
        if (damaged.Contains(band) != wxOutRegion)
        {
            const Core::ItemOrGroupData* entry = GetEntry(line);
            const RowLook look = LookOf(line, row.y, row.height);
            if (!IsDrawn(entry, look))
            {
                picture.SetBrush(background);
                picture.SetPen(*wxTRANSPARENT_PEN);
                picture.DrawRectangle(band);
                wxRect rect(row);
                OnDrawBackground(picture, rect, line);
                OnDrawSeparator(picture, rect, line);
                rect.Deflate(0, 1);
                OnDrawItem(picture, rect, line);
                ++m_drawnRowCount;
                ForgetDrawn(band.GetTop(), band.GetBottom() + 1);
                if (entry)
                    m_drawn.push_back({entry, look});
            }
        }
        row.y += row.height;
    }
    if (row.y < client.y)
    {
        picture.SetBrush(background);
        picture.SetPen(*wxTRANSPARENT_PEN);
        picture.DrawRectangle(0, row.y, client.x, client.y - row.y);
        ForgetDrawn(row.y, client.y);
    }
    dc.SetDeviceClippingRegion(damaged);
    dc.Blit(update.GetPosition(), update.GetSize(), &picture, update.GetPosition());
}

bool BaseVListBox::IsButtonOut(int x, int y)
{
    if (!m_hoverRect.Contains(x, y))
    {
        bool found = false;
        int top = 0;
        size_t row = GetVisibleRowsBegin();
        for (const size_t end = GetVisibleRowsEnd(); row < end; ++row)
        {
            const int height = OnGetRowHeight(row);
            if (y - top < height)
            {
                found = y >= top;
                m_hoverRect = wxRect(0, top, m_virtualWidth, height);
                break;
            }
            top += height;
        }
        if (!found)
        {
            m_hoverRect = wxRect();
            SetHover(nullptr);
            return true;
        }
        m_hoverRow = row;
        SetActiveButtons(row);
    }
    const Core::ItemOrGroupData* entry = GetEntry(m_hoverRow);
    ButtonInformation* button = nullptr;
    if (entry && entry->IsGroup())
    {
        if (m_groupButton.Contains(x, y, m_hoverRect))
            button = &m_groupButton;
    }
    else if (entry)
    {
        for (ButtonInformation* candidate : m_buttons)
            if (candidate->active && candidate->Contains(x, y, m_hoverRect))
            {
                button = candidate;
                break;
            }
    }
    SetHover(button);
    return button == nullptr;
}

void BaseVListBox::RefreshButton(const ButtonInformation* button, const wxRect& row)
{
    // One pixel around: the rows draw their buttons in the row less its top and bottom line.
    RefreshRect(button->GetRect(row).Inflate(1), false);
}

void BaseVListBox::SetHover(ButtonInformation* button)
{
    if (IsFrozen())
    {
        m_hover = nullptr;
        m_pressed = false;
        return;
    }
    if (button == m_hover)
        return;
    if (m_hover && m_hover->action != HtmlButtonAction::None)
        RefreshButton(m_hover, m_restoreRect);
    m_hover = button;
    m_pressed = false;
    if (!button)
    {
        SetCursor(*wxSTANDARD_CURSOR);
        return;
    }
    m_restoreRect = m_hoverRect;
    SetCursor(m_handCursor);
    if (button->action != HtmlButtonAction::None)
        RefreshButton(button, m_restoreRect);
}

void BaseVListBox::OnMouseAction(wxMouseEvent& event)
{
    if (!m_hover)
    {
        event.Skip();
        return;
    }
    if (!IsActionRow())
    {
        m_pressed = false;
        return;
    }
    // The action may rebuild the row's buttons, so it works on a copy.
    const std::unique_ptr<ButtonInformation> button(m_hover->Clone());
    const wxRect& rect = button->rect;
    const int x = button->align == wxALIGN_RIGHT ? m_hoverRect.width - rect.x - rect.width / 2
                                                 : m_hoverRect.x + rect.x + rect.width / 2;
    event.SetPosition(wxPoint(x, m_hoverRect.y + rect.y + rect.height));
    DoButtonAction(button->action, event);
    m_pressed = false;
    RefreshButton(button.get(), m_hoverRect);
}

void BaseVListBox::OnLeftDown(wxMouseEvent& event)
{
    // A press that no motion announced (the first after a refill) finds its button here.
    IsButtonOut(event.GetX(), event.GetY());
    if (m_hover == &m_groupButton)
    {
        Core::ItemOrGroupData* entry = m_hoverRow < GetItemCount() ? GetEntry(m_hoverRow) : nullptr;
        if (entry && entry->IsGroup())
        {
            Core::GroupData* group = entry->GetGroup();
            if (group->IsOpen())
                group->Close();
            else
                group->Open(true);
            SetItemCount(m_items->GetGroupCount());
            Refresh(true);
            Update();
        }
        return;
    }
    if (m_hover)
    {
        m_pressed = true;
        RefreshButton(m_hover, m_hoverRect);
        return;
    }
    if (event.ControlDown() && HasMultipleSelection() && m_hoverRow < GetItemCount())
    {
        Select(m_hoverRow, !IsSelected(m_hoverRow));
        wxCommandEvent selected(wxEVT_LISTBOX, GetId());
        selected.SetEventObject(this);
        selected.SetInt(static_cast<int>(m_hoverRow));
        HandleWindowEvent(selected);
        return;
    }
    event.Skip();
}

void BaseVListBox::SelectRowForMenu(const wxPoint& point)
{
    const int row = VirtualHitTest(point.y);
    if (row == wxNOT_FOUND || IsSelected(row))
        return;
    const Core::ItemOrGroupData* entry = GetEntry(static_cast<size_t>(row));
    if (!entry || entry->IsGroup())
        return;
    DeselectAll();
    SetSelection(row);
    wxCommandEvent selected(wxEVT_LISTBOX, GetId());
    selected.SetEventObject(this);
    selected.SetInt(row);
    HandleWindowEvent(selected);
}

void BaseVListBox::OnMouseMove(wxMouseEvent& event)
{
    if (!event.Leaving() && !IsButtonOut(event.GetX(), event.GetY()))
        return;
    SetHover(nullptr);
}

void BaseVListBox::OnHtmlListHeader(wxCommandEvent& event)
{
    if (const int* width = static_cast<const int*>(event.GetClientData()))
        m_totalWidth = *width;
    ShowHideHScroll();
}

void BaseVListBox::ShowHideHScroll()
{
    // The toolkit sends size events of an unchanged size whenever the vertical range changes
    // (on every refill): the whole list would be repainted for nothing.
    const wxSize client = GetClientSize();
    if (client == m_laidOutClient && m_totalWidth == m_laidOutWidth)
        return;
    m_laidOutClient = client;
    m_laidOutWidth = m_totalWidth;
    if (client.x < m_totalWidth)
    {
        SetVirtualSize(m_totalWidth, GetVirtualSize().y);
        SetScrollbar(wxHORIZONTAL, m_shift, client.x, m_totalWidth, true);
        RefreshAll();
    }
    else
    {
        SetVirtualSize(client);
        SetScrollbar(wxHORIZONTAL, 0, 0, 0, true);
        m_shift = 0;
        Refresh(true);
    }
}

void BaseVListBox::OnScroll(wxScrollWinEvent& event)
{
    m_hoverRect = wxRect();
    if (event.GetOrientation() != wxHORIZONTAL)
    {
        event.Skip();
        return;
    }
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_SCROLLWIN_TOP)
        m_shift = 0;
    else if (type == wxEVT_SCROLLWIN_BOTTOM)
        m_shift = m_totalWidth;
    else if (type == wxEVT_SCROLLWIN_LINEUP)
        m_shift = m_shift <= 10 ? 0 : m_shift - 10;
    else if (type == wxEVT_SCROLLWIN_LINEDOWN)
        m_shift = m_shift >= m_totalWidth - 10 ? m_totalWidth : m_shift + 10;
    else if (type == wxEVT_SCROLLWIN_PAGEUP)
        m_shift = m_shift <= 100 ? 0 : m_shift - 100;
    else if (type == wxEVT_SCROLLWIN_PAGEDOWN)
        m_shift = m_shift >= m_totalWidth - 100 ? m_totalWidth : m_shift + 100;
    else
        m_shift = event.GetPosition();
    SetScrollPos(wxHORIZONTAL, m_shift, true);
    // The report control draws its header at the shift.
    if (GetParent())
        GetParent()->Refresh(true);
    Refresh(true);
}

void BaseVListBox::OnSize(wxSizeEvent& event)
{
    event.Skip();
    // Whenever the vertical range changes (on every refill), the toolkit lays its scrolled
    // window out twice, first without the vertical bar and then with it: the list gets two
    // size events that end at the size it had. The layout waits until the size settled, so
    // that such a pair repaints nothing. The queued call goes with the window.
    if (m_layoutQueued)
        return;
    m_layoutQueued = true;
    CallAfter(
        [this]
        {
            m_layoutQueued = false;
            ShowHideHScroll();
            m_virtualWidth = GetVirtualSize().x;
        });
}

void BaseVListBox::OnChar(wxKeyEvent& event)
{
    // The hosting view handles every key typed in the list.
    if (GetParent())
        GetParent()->GetEventHandler()->ProcessEvent(event);
}

void BaseVListBox::OnSelected(wxCommandEvent& event)
{
    FillSelectedMessageItems();
    event.Skip();
}

} // namespace Dravnel::UI::Controls
