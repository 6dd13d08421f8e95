/*
 * Runs a tool bar that draws its items through an art provider and lays them out with a private
 * sizer. Adding or changing items edits m_items; Realize then measures them and gives them slots
 * in a new sizer, and painting, hit testing and the overflow menu work from those slots. Mouse
 * handlers keep the pressed item in m_actionItem between press and release and turn a completed
 * click into a menu command or a tool bar event. Handlers of update events set the enabled and
 * checked states, in idle time and after clicks. Call Realize after a change that affects the
 * layout.
 */
#include "ui/controls/ToolBar.h"

#include "ui/controls/DefaultToolBarArt.h"
#include "ui/controls/ToolBarColours.h"
#include "ui/controls/ToolBarEvent.h"

#include <algorithm>
#include <cstdlib>
#include <wx/aui/framemanager.h>
#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/settings.h>
#include <wx/utils.h>

namespace Dravnel::UI::Controls
{

wxIMPLEMENT_DYNAMIC_CLASS(ToolBar, wxControl);

// clang-format off
wxBEGIN_EVENT_TABLE(ToolBar, wxControl)
    EVT_SIZE(ToolBar::OnSize)
    EVT_IDLE(ToolBar::OnIdle)
    EVT_ERASE_BACKGROUND(ToolBar::OnEraseBackground)
    EVT_PAINT(ToolBar::OnPaint)
    EVT_LEFT_DOWN(ToolBar::OnLeftDown)
    EVT_LEFT_DCLICK(ToolBar::OnLeftDown)
    EVT_LEFT_UP(ToolBar::OnLeftUp)
    EVT_RIGHT_DOWN(ToolBar::OnRightDown)
    EVT_RIGHT_DCLICK(ToolBar::OnRightDown)
    EVT_RIGHT_UP(ToolBar::OnRightUp)
    EVT_MIDDLE_DOWN(ToolBar::OnMiddleDown)
    EVT_MIDDLE_DCLICK(ToolBar::OnMiddleDown)
    EVT_MIDDLE_UP(ToolBar::OnMiddleUp)
    EVT_MOTION(ToolBar::OnMotion)
    EVT_LEAVE_WINDOW(ToolBar::OnLeaveWindow)
    EVT_SET_CURSOR(ToolBar::OnSetCursor)
wxEND_EVENT_TABLE()
    // clang-format on

    ToolBar::ToolBar(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
{
    Create(parent, id, pos, size, style);
}

// The sizer is not handed to the window with SetSizer, so nothing else deletes it. The nested
// sizers go with it, while the embedded controls belong to the window.
ToolBar::~ToolBar() { delete m_sizer; }

bool ToolBar::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
{
    if (!wxControl::Create(parent, id, pos, size, style | wxBORDER_NONE))
        return false;
    // An empty placeholder; the items get their slots when Realize replaces it.
    m_sizer = new wxBoxSizer(wxHORIZONTAL);
    // The provider has to exist before SetFont and SetToolTextOrientation below, which pass their
    // values on to it when there is one.
    m_art = std::make_unique<DefaultToolBarArt>();
    m_style = style | wxBORDER_NONE;
    m_gripperVisible = (style & ToolBarStyleGripper) != 0;
    m_overflowVisible = (style & ToolBarStyleOverflow) != 0;
    SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    m_art->SetFlags(static_cast<unsigned int>(m_style));
    // With this extra style the bar still gets idle events when the application limits them to
    // windows that ask. DoIdleUpdate depends on them.
    SetExtraStyle(GetExtraStyle() | wxWS_EX_PROCESS_IDLE);
    if (style & ToolBarStyleHorzText)
        SetToolTextOrientation(ToolBarTextRight);
    return true;
}

void ToolBar::SetWindowStyleFlag(long style)
{
    wxControl::SetWindowStyleFlag(style);
    m_style = style;
    // The provider is tested because it does not exist before Create. The new style shows in the
    // layout after the next Realize.
    if (m_art)
        m_art->SetFlags(static_cast<unsigned int>(m_style));
    m_gripperVisible = (style & ToolBarStyleGripper) != 0;
    m_overflowVisible = (style & ToolBarStyleOverflow) != 0;
    SetToolTextOrientation((style & ToolBarStyleHorzText) ? ToolBarTextRight : ToolBarTextBottom);
}

void ToolBar::SetArtProvider(ToolBarArt* art)
{
    // The bar takes ownership and deletes the former provider. Realize and OnPaint use m_art
    // without a test, so a null provider must be replaced before either runs. A new one receives
    // the flags and the orientation here, but its font only with the next SetFont.
    m_art.reset(art);
    if (m_art)
    {
        m_art->SetFlags(static_cast<unsigned int>(m_style));
        m_art->SetTextOrientation(m_toolTextOrientation);
    }
}

bool ToolBar::SetFont(const wxFont& font)
{
    const bool result = wxControl::SetFont(font);
    if (m_art)
        m_art->SetFont(font);
    return result;
}

ToolBarItem* ToolBar::AddItem(ToolBarItem& item)
{
    // Both flags start cleared whatever the item held, so SetToolDropDown and SetToolSticky are to
    // be called after adding.
    item.m_dropDown = false;
    item.m_sticky = false;
    return m_items.Add(item);
}

ToolBarItem* ToolBar::AddTool(int toolId, const wxString& label, const wxBitmap& bitmap, const wxString& shortHelp,
                              wxItemKind kind)
{
    return AddTool(toolId, label, bitmap, wxNullBitmap, kind, shortHelp, wxEmptyString, nullptr);
}

ToolBarItem* ToolBar::AddTool(int toolId, const wxString& label, const wxBitmap& bitmap, const wxBitmap& disabledBitmap,
                              wxItemKind kind, const wxString& shortHelp, const wxString& longHelp, wxObject*)
{
    ToolBarItem item;
    item.m_label = label;
    item.m_bitmap = bitmap;
    item.m_disabledBitmap = disabledBitmap;
    item.m_shortHelp = shortHelp;
    item.m_longHelp = longHelp;
    // wxID_ANY is -1, the id that separators and spacers carry and that GetToolIndex and
    // DoIdleUpdate pass over. A fresh id keeps the tool reachable.
    item.m_toolId = toolId == wxID_ANY ? wxNewId() : toolId;
    item.m_kind = kind;
    // A greyed copy is derived when the caller gives no usable disabled bitmap, which is how the
    // short AddTool gets one.
    if (!item.m_disabledBitmap.IsOk() && item.m_bitmap.IsOk())
        item.m_disabledBitmap = MakeDisabledBitmap(item.m_bitmap);
    return AddItem(item);
}

ToolBarItem* ToolBar::AddControl(wxControl* control, const wxString& label)
{
    ToolBarItem item;
    item.m_window = control;
    item.m_label = label;
    item.m_toolId = control->GetId();
    item.m_kind = ToolBarItemControl;
    // The size is taken once, at this moment, and Realize works from the kept value. The control
    // must not be null.
    item.m_minSize = control->GetEffectiveMinSize();
    return AddItem(item);
}

ToolBarItem* ToolBar::AddLabel(int toolId, const wxString& label, int width)
{
    ToolBarItem item;
    item.m_label = label;
    item.m_toolId = toolId == wxID_ANY ? wxNewId() : toolId;
    item.m_kind = ToolBarItemLabel;
    // A given width leaves the height open: 80 becomes (80, -1), which is not fully specified, so
    // the minimum-size steps at the end of Realize pass over labels.
    item.m_minSize = width != -1 ? wxSize(width, -1) : wxDefaultSize;
    return AddItem(item);
}

ToolBarItem* ToolBar::AddSeparator()
{
    ToolBarItem item;
    item.m_toolId = -1;
    item.m_kind = wxITEM_SEPARATOR;
    return AddItem(item);
}

ToolBarItem* ToolBar::AddSpacer(int pixels)
{
    ToolBarItem item;
    item.m_toolId = -1;
    item.m_kind = ToolBarItemSpacer;
    item.m_spacerPixels = pixels;
    return AddItem(item);
}

ToolBarItem* ToolBar::AddStretchSpacer(int proportion)
{
    ToolBarItem item;
    item.m_toolId = -1;
    item.m_kind = ToolBarItemSpacer;
    // The proportion has to be above 0; otherwise Realize treats the item as a fixed spacer of
    // m_spacerPixels.
    item.m_proportion = proportion;
    return AddItem(item);
}

void ToolBar::Clear()
{
    // Both pointers refer to elements of m_items and would dangle once it is emptied. The old
    // slots stay in the sizer until the next Realize.
    m_actionItem = nullptr;
    m_tipItem = nullptr;
    m_items.Clear();
}

// An unknown id, or -1, becomes index -1, which DeleteByIndex answers with false.
bool ToolBar::DeleteTool(int toolId) { return DeleteByIndex(GetToolIndex(toolId)); }

bool ToolBar::DeleteByIndex(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= m_items.GetCount())
        return false;
    ToolBarItem* item = &m_items[static_cast<size_t>(index)];
    // A press or tooltip that refers to this element is forgotten before the element goes, so a
    // handler may delete the very tool that was pressed.
    if (m_actionItem == item)
        m_actionItem = nullptr;
    if (m_tipItem == item)
        m_tipItem = nullptr;
    m_items.RemoveAt(static_cast<size_t>(index));
    Realize();
    return true;
}

// Rebuilds the whole layout from m_items: an inner sizer along the bar for gripper, items and
// overflow button, inside an outer one across it for the remaining padding. Returns false, with
// the old layout kept, when no device context for measuring is available.
bool ToolBar::Realize()
{
    wxClientDC dc(this);
    if (!dc.IsOk())
        return false;

    const bool horizontal = !(m_style & ToolBarStyleVertical);
    auto* sizer = new wxBoxSizer(horizontal ? wxHORIZONTAL : wxVERTICAL);
    const int separatorSize = m_art->GetElementSize(ToolBarArtSeparatorSize);
    const int gripperSize = m_art->GetElementSize(ToolBarArtGripperSize);

    // Null means that the bar has no gripper; painting, dragging and the cursor test go by this
    // pointer rather than by the style.
    m_gripperSizerItem = nullptr;
    if (gripperSize > 0 && m_gripperVisible)
        m_gripperSizerItem =
            horizontal ? sizer->Add(gripperSize, 1, 0, wxEXPAND) : sizer->Add(1, gripperSize, 0, wxEXPAND);
    // Padding follows the bar's direction: on a vertical bar the left and right values lie above
    // and below the items, and the top and bottom values at the left and right.
    if (m_leftPadding > 0)
        horizontal ? sizer->Add(m_leftPadding, 1) : sizer->Add(1, m_leftPadding);

    const size_t count = m_items.GetCount();
    for (size_t i = 0; i < count; ++i)
    {
        ToolBarItem& item = m_items[i];
        wxSizerItem* slot = nullptr;
        // Tells whether a packing gap follows the item. Spacers and slotless kinds get none, and
        // neither does the last item, so three tools in a row have two gaps.
        bool packing = true;
        switch (item.m_kind)
        {
        case ToolBarItemLabel:
        {
            const wxSize size = m_art->GetLabelSize(dc, this, item);
            // The border padding counts on both sides: a label 40 wide with a padding of 3 takes
            // 46.
            slot = sizer->Add(size.x + m_toolBorderPadding * 2, size.y + m_toolBorderPadding * 2, item.m_proportion,
                              item.m_alignment);
            break;
        }
        case wxITEM_NORMAL:
        case wxITEM_CHECK:
        case wxITEM_RADIO:
        {
            const wxSize size = m_art->GetToolSize(dc, this, item);
            slot = sizer->Add(size.x + m_toolBorderPadding * 2, size.y + m_toolBorderPadding * 2, 0, item.m_alignment);
            break;
        }
        case wxITEM_SEPARATOR:
            slot = horizontal ? sizer->Add(separatorSize, 1, 0, wxEXPAND) : sizer->Add(1, separatorSize, 0, wxEXPAND);
            break;
        case ToolBarItemSpacer:
            slot =
                item.m_proportion > 0 ? sizer->AddStretchSpacer(item.m_proportion) : sizer->Add(item.m_spacerPixels, 1);
            packing = false;
            break;
        case ToolBarItemControl:
        {
            // Equal stretch above and below centres the control vertically. With text shown at the
            // bottom, a further row as high as a line of text is reserved under it, where the art
            // provider can draw the label.
            auto* column = new wxBoxSizer(wxVERTICAL);
            column->AddStretchSpacer(1);
            wxSizerItem* control = column->Add(item.m_window, 0, wxEXPAND);
            column->AddStretchSpacer(1);
            if ((m_style & ToolBarStyleText) && m_toolTextOrientation == ToolBarTextBottom && !item.m_label.empty())
                column->Add(1, GetLabelSize(item.m_label).y);
            slot = sizer->Add(column, item.m_proportion, wxEXPAND);
            // A stretching control may shrink to a width of 1, while its height is kept. A size
            // with an open dimension is not applied at all.
            wxSize minSize = item.m_minSize;
            if (item.m_proportion != 0)
                minSize.x = 1;
            if (minSize.IsFullySpecified())
            {
                slot->SetMinSize(minSize);
                control->SetMinSize(minSize);
            }
            break;
        }
        default:
            // The drop-down kind takes no slot.
            packing = false;
            break;
        }
        // A null slot is stored as well. It replaces any pointer into the old sizer, which is
        // deleted below, and makes hit testing and painting skip the item.
        item.m_sizerItem = slot;
        if (packing && i + 1 < count)
            sizer->AddSpacer(m_toolPacking);
    }

    if (m_rightPadding > 0)
        horizontal ? sizer->Add(m_rightPadding, 1) : sizer->Add(1, m_rightPadding);

    // The pointer is set again only if style, element size and visibility all allow the button, so
    // testing it is enough to know that space was reserved.
    m_overflowSizerItem = nullptr;
    const int overflowSize = m_art->GetElementSize(ToolBarArtOverflowSize);
    if ((m_style & ToolBarStyleOverflow) && overflowSize > 0 && m_overflowVisible)
        m_overflowSizerItem =
            horizontal ? sizer->Add(overflowSize, 1, 0, wxEXPAND) : sizer->Add(1, overflowSize, 0, wxEXPAND);

    auto* outer = new wxBoxSizer(horizontal ? wxVERTICAL : wxHORIZONTAL);
    if (m_topPadding > 0)
        horizontal ? outer->Add(1, m_topPadding) : outer->Add(m_topPadding, 1);
    outer->Add(sizer, 1, wxEXPAND);
    if (m_bottomPadding > 0)
        horizontal ? outer->Add(1, m_bottomPadding) : outer->Add(m_bottomPadding, 1);
    delete m_sizer;
    m_sizer = outer;

    // The absolute minimum leaves out what stretches, so a narrow window can hide it.
    for (size_t i = 0; i < count; ++i)
    {
        ToolBarItem& item = m_items[i];
        if (item.m_sizerItem && item.m_proportion > 0 && item.m_minSize.IsFullySpecified())
            item.m_sizerItem->SetMinSize(0, 0);
    }
    // OnSize compares this size with the client area to decide when stretching items are hidden.
    m_absoluteMinSize = m_sizer->GetMinSize();
    for (size_t i = 0; i < count; ++i)
    {
        ToolBarItem& item = m_items[i];
        if (item.m_sizerItem && item.m_proportion > 0 && item.m_minSize.IsFullySpecified())
            item.m_sizerItem->SetMinSize(item.m_minSize);
    }

    const wxSize minSize = m_sizer->GetMinSize();
    SetMinSize(minSize);
    if (!(m_style & ToolBarStyleNoAutoResize) && GetMinSize() != GetClientSize())
        SetClientSize(minSize);
    // The size is read back instead of using minSize, because with ToolBarStyleNoAutoResize the
    // window keeps its own. SetDimension then gives the slots the positions that hit testing and
    // painting read.
    const wxSize client = GetClientSize();
    m_sizer->SetDimension(0, 0, client.x, client.y);
    Refresh(false);
    return true;
}

ToolBarItem* ToolBar::FindTool(int toolId) const
{
    // The first match wins. Passing -1 finds the first separator or spacer, since they share that
    // id.
    for (size_t i = 0; i < m_items.GetCount(); ++i)
        if (m_items[i].m_toolId == toolId)
            return &m_items[i];
    return nullptr;
}

ToolBarItem* ToolBar::FindToolByIndex(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_items.GetCount())
        return nullptr;
    return &m_items[static_cast<size_t>(index)];
}

// Tests the shape stored with an item, not its slot rectangle, so a point in the slot but outside
// the shape misses. The first shape containing the point decides; if that item does not fit on the
// bar the result is null, because it is not drawn there.
ToolBarItem* ToolBar::FindToolByPosition(wxCoord x, wxCoord y) const
{
    for (size_t i = 0; i < m_items.GetCount(); ++i)
    {
        ToolBarItem& item = m_items[i];
        if (!item.m_sizerItem || !item.HasPath())
            continue;
        if (item.m_path.Contains(x, y, wxODDEVEN_RULE))
            return GetToolFitsByIndex(static_cast<int>(i)) ? &item : nullptr;
    }
    return nullptr;
}

ToolBarItem* ToolBar::FindToolByPositionWithPacking(wxCoord x, wxCoord y) const { return FindToolByPosition(x, y); }

int ToolBar::GetToolIndex(int toolId) const
{
    // Separators and spacers share -1, so it cannot name one item.
    if (toolId == -1)
        return -1;
    for (size_t i = 0; i < m_items.GetCount(); ++i)
        if (m_items[i].m_toolId == toolId)
            return static_cast<int>(i);
    return -1;
}

// Null if the window is not found or is not a wxControl.
wxControl* ToolBar::FindControl(int windowId) { return dynamic_cast<wxControl*>(FindWindow(windowId)); }

wxRect ToolBar::GetToolRect(int toolId) const
{
    const ToolBarItem* item = FindTool(toolId);
    if (!item || !item->m_sizerItem)
        return wxRect();
    // The position dates from the last layout; an item unknown or not yet laid out gives the empty
    // rectangle above.
    return item->m_sizerItem->GetRect();
}

// An item fits when its far edge lies strictly before the limit. With a client width of 200 and an
// overflow button of 16 the limit is 184: an edge at 183 fits, one at 184 does not. OnPaint stops
// at the same kind of edge, so an item is either drawn or offered in the overflow menu.
bool ToolBar::GetToolFitsByIndex(int index) const
{
    const ToolBarItem* item = FindToolByIndex(index);
    if (!item || !item->m_sizerItem)
        return false;
    const wxSize client = GetClientSize();
    const wxRect rect = item->m_sizerItem->GetRect();
    const bool overflow = m_overflowVisible && m_overflowSizerItem;
    if (m_style & ToolBarStyleVertical)
    {
        const int limit = client.y - (overflow ? m_overflowSizerItem->GetSize().y : 0);
        return rect.y + rect.height < limit;
    }
    const int limit = client.x - (overflow ? m_overflowSizerItem->GetSize().x : 0);
    return rect.x + rect.width < limit;
}

bool ToolBar::GetToolFits(int toolId) const { return GetToolFitsByIndex(GetToolIndex(toolId)); }

bool ToolBar::GetToolBarFits() const
{
    if (m_items.GetCount() == 0)
        return true;
    // Slots run in item order, so the last one reaches furthest and answers for the whole bar. An
    // empty bar fits.
    return GetToolFitsByIndex(static_cast<int>(m_items.GetCount()) - 1);
}

void ToolBar::EnableTool(int toolId, bool state)
{
    if (ToolBarItem* item = FindTool(toolId))
    {
        // Changes the state bit alone: there is no repaint, and an embedded control's window is
        // not enabled or disabled here, as it is in DoIdleUpdate.
        if (state)
            item->m_state &= ~ToolBarItemStateDisabled;
        else
            item->m_state |= ToolBarItemStateDisabled;
    }
}

bool ToolBar::GetToolEnabled(int toolId) const
{
    const ToolBarItem* item = FindTool(toolId);
    return item && !(item->m_state & ToolBarItemStateDisabled);
}

void ToolBar::ToggleTool(int toolId, bool state)
{
    ToolBarItem* item = FindTool(toolId);
    if (!item)
        return;
    if (item->m_kind == wxITEM_RADIO)
    {
        // A radio group is an unbroken run of radio items. In A, B, C, separator, D, choosing B
        // clears C and A and leaves D as it was. The state argument is not used for radio items:
        // the chosen one ends up checked even for false.
        const int index = GetToolIndex(toolId);
        const int count = static_cast<int>(m_items.GetCount());
        for (int i = index; i < count && m_items[static_cast<size_t>(i)].m_kind == wxITEM_RADIO; ++i)
            m_items[static_cast<size_t>(i)].m_state &= ~ToolBarItemStateChecked;
        for (int i = index; i >= 0 && m_items[static_cast<size_t>(i)].m_kind == wxITEM_RADIO; --i)
            m_items[static_cast<size_t>(i)].m_state &= ~ToolBarItemStateChecked;
        item->m_state |= ToolBarItemStateChecked;
    }
    else if (item->m_kind == wxITEM_CHECK)
    {
        if (state)
            item->m_state |= ToolBarItemStateChecked;
        else
            item->m_state &= ~ToolBarItemStateChecked;
    }
}

bool ToolBar::GetToolToggled(int toolId) const
{
    const ToolBarItem* item = FindTool(toolId);
    return item && (item->m_kind == wxITEM_CHECK || item->m_kind == wxITEM_RADIO) &&
           (item->m_state & ToolBarItemStateChecked);
}

void ToolBar::SetToolLabel(int toolId, const wxString& label)
{
    // The slot keeps its old width until Realize measures the new text.
    if (ToolBarItem* item = FindTool(toolId))
        item->m_label = label;
}

wxString ToolBar::GetToolLabel(int toolId) const
{
    const ToolBarItem* item = FindTool(toolId);
    return item ? item->m_label : wxString();
}

void ToolBar::SetToolBitmap(int toolId, const wxBitmap& bitmap)
{
    // The disabled bitmap is left alone, including one that AddTool derived from the former
    // picture.
    if (ToolBarItem* item = FindTool(toolId))
        item->m_bitmap = bitmap;
}

wxBitmap ToolBar::GetToolBitmap(int toolId) const
{
    const ToolBarItem* item = FindTool(toolId);
    return item ? item->m_bitmap : wxNullBitmap;
}

void ToolBar::SetToolShortHelp(int toolId, const wxString& help)
{
    // OnMotion sets the tooltip on entering a tool, so a text changed under a resting mouse
    // appears after the pointer has left and come back.
    if (ToolBarItem* item = FindTool(toolId))
        item->m_shortHelp = help;
}

wxString ToolBar::GetToolShortHelp(int toolId) const
{
    const ToolBarItem* item = FindTool(toolId);
    return item ? item->m_shortHelp : wxString();
}

void ToolBar::SetToolLongHelp(int toolId, const wxString& help)
{
    if (ToolBarItem* item = FindTool(toolId))
        item->m_longHelp = help;
}

wxString ToolBar::GetToolLongHelp(int toolId) const
{
    const ToolBarItem* item = FindTool(toolId);
    return item ? item->m_longHelp : wxString();
}

void ToolBar::SetToolProportion(int toolId, int proportion)
{
    // Above 0 the item takes a share of spare length and is hidden when the bar gets too short; 0
    // keeps it fixed. Realize applies the value to the slot.
    if (ToolBarItem* item = FindTool(toolId))
        item->m_proportion = proportion;
}

int ToolBar::GetToolProportion(int toolId) const
{
    const ToolBarItem* item = FindTool(toolId);
    return item ? item->m_proportion : 0;
}

void ToolBar::SetToolDropDown(int toolId, bool dropDown)
{
    // For plain tools this selects the drop-down drawing in OnPaint and lets OnLeftDown report
    // presses on the arrow part.
    if (ToolBarItem* item = FindTool(toolId))
        item->m_dropDown = dropDown;
}

bool ToolBar::GetToolDropDown(int toolId) const
{
    const ToolBarItem* item = FindTool(toolId);
    return item && item->m_dropDown;
}

void ToolBar::SetToolSticky(int toolId, bool sticky)
{
    // Without this test -1 would reach the first separator or spacer.
    if (toolId == -1)
        return;
    ToolBarItem* item = FindTool(toolId);
    if (!item || item->m_sticky == sticky)
        return;
    item->m_sticky = sticky;
    RefreshNow();
}

bool ToolBar::GetToolSticky(int toolId) const
{
    const ToolBarItem* item = FindTool(toolId);
    return item && item->m_sticky;
}

void ToolBar::SetMargins(int left, int right, int top, int bottom)
{
    // -1 leaves that side as it is. The margins count from the next Realize.
    if (left != -1)
        m_leftPadding = left;
    if (right != -1)
        m_rightPadding = right;
    if (top != -1)
        m_topPadding = top;
    if (bottom != -1)
        m_bottomPadding = bottom;
}

void ToolBar::SetToolSeparation(int separation)
{
    // The value is kept by the art provider, so another provider brings its own separation.
    if (m_art)
        m_art->SetElementSize(ToolBarArtSeparatorSize, separation);
}

int ToolBar::GetToolSeparation() const { return m_art ? m_art->GetElementSize(ToolBarArtSeparatorSize) : 5; }

void ToolBar::SetToolTextOrientation(int orientation)
{
    m_toolTextOrientation = orientation;
    if (m_art)
        m_art->SetTextOrientation(orientation);
}

void ToolBar::SetGripperVisible(bool visible)
{
    // Flag and style bit change together because SetWindowStyleFlag derives the flag from the
    // style. Realize is needed to add or remove the gripper's slot.
    m_gripperVisible = visible;
    m_style = visible ? (m_style | ToolBarStyleGripper) : (m_style & ~ToolBarStyleGripper);
    Realize();
    Refresh(false);
}

void ToolBar::SetOverflowVisible(bool visible)
{
    // Only repaints: m_overflowSizerItem follows with the next Realize, and a press on the button
    // needs both the flag and that item.
    m_overflowVisible = visible;
    m_style = visible ? (m_style | ToolBarStyleOverflow) : (m_style & ~ToolBarStyleOverflow);
    Refresh(false);
}

void ToolBar::SetCustomOverflowItems(const ToolBarItemArray& prepend, const ToolBarItemArray& append)
{
    m_customOverflowPrepend = prepend;
    m_customOverflowAppend = append;
}

// Computed from the client edge rather than from the sizer, across the full thickness of the bar:
// a client area of 200 by 28 with a button size of 16 gives x 184, y 0, width 16, height 28.
wxRect ToolBar::GetOverflowRect() const
{
    const wxRect client = GetClientRect();
    const int size = m_art ? m_art->GetElementSize(ToolBarArtOverflowSize) : 0;
    if (m_style & ToolBarStyleVertical)
        return wxRect(0, client.height - size, client.width, size);
    return wxRect(client.width - size, 0, size, client.height);
}

wxSize ToolBar::GetLabelSize(const wxString& label)
{
    wxClientDC dc(this);
    int width = 0;
    int height = 0;
    int ignored = 0;
    dc.SetFont(GetFont());
    // The height comes from a sample with tall and descending letters, so labels get equal heights
    // whatever their text, even an empty one.
    dc.GetTextExtent("ABCDHgj", &ignored, &height);
    dc.GetTextExtent(label, &width, &ignored);
    return wxSize(width, height);
}

void ToolBar::RefreshNow()
{
    Refresh(false);
    // Paints at once instead of waiting for the event loop, so a press is visible before its
    // handler runs.
    Update();
}

// Keeps a state bit on one item at most: it is cleared everywhere and then set on the given item,
// or on none for null. A pressed item gives up its hover bit. The bar is repainted only if the
// holder changed, so moving the mouse within one tool costs no painting.
void ToolBar::MoveStateBit(int bit, ToolBarItem* item)
{
    ToolBarItem* former = nullptr;
    for (size_t i = 0; i < m_items.GetCount(); ++i)
    {
        if (m_items[i].m_state & bit)
            former = &m_items[i];
        m_items[i].m_state &= ~bit;
    }
    if (item)
    {
        if (bit == ToolBarItemStatePressed)
            item->m_state &= ~ToolBarItemStateHover;
        item->m_state |= bit;
    }
    if (former != item)
        RefreshNow();
}

void ToolBar::SetHoverItem(ToolBarItem* item) { MoveStateBit(ToolBarItemStateHover, item); }

void ToolBar::SetPressedItem(ToolBarItem* item) { MoveStateBit(ToolBarItemStatePressed, item); }

void ToolBar::RefreshOverflowState()
{
    if (!m_overflowSizerItem)
    {
        m_overflowState = 0;
        return;
    }
    int state = 0;
    // The mouse is queried directly because OnLeaveWindow calls this as well and needs the result
    // for a pointer already outside.
    if (GetOverflowRect().Contains(ScreenToClient(wxGetMousePosition())))
        state = wxGetMouseState().LeftIsDown() ? ToolBarItemStatePressed : ToolBarItemStateHover;
    if (state != m_overflowState)
    {
        m_overflowState = state;
        RefreshNow();
    }
}

// OnPaint calls this last for an item, so anything drawn here would lie on top of the provider's
// drawing.
void ToolBar::OnCustomRender(wxDC&, const ToolBarItem&, const wxRect&) {}

void ToolBar::DoSetSize(int x, int y, int width, int height, int sizeFlags)
{
    // Trims the size to what the parent has left from the bar's position: in a client width of
    // 300, a bar at 50 asking for 400 gets 250. Beyond the edge the result is 0, not negative. A
    // default coordinate stands for the present position.
    if (wxWindow* parent = GetParent())
    {
        const wxSize client = parent->GetClientSize();
        const int left = x == wxDefaultCoord ? GetPosition().x : x;
        const int top = y == wxDefaultCoord ? GetPosition().y : y;
        if (width > client.x - left)
            width = std::max(0, client.x - left);
        if (height > client.y - top)
            height = std::max(0, client.y - top);
    }
    wxControl::DoSetSize(x, y, width, height, sizeFlags);
}

void ToolBar::OnSize(wxSizeEvent&)
{
    const wxSize client = GetClientSize();
    // The longer side of the client area decides which dimension counts. With an absolute minimum
    // of 120 by 28, a client area of 100 by 28 is too small, and the stretching items are hidden
    // to make room.
    const bool tooSmall = (client.x >= client.y && m_absoluteMinSize.x > client.x) ||
                          (client.x < client.y && m_absoluteMinSize.y > client.y);
    for (size_t i = 0; i < m_items.GetCount(); ++i)
    {
        ToolBarItem& item = m_items[i];
        wxSizerItem* slot = item.m_sizerItem;
        if (!slot)
            continue;
        if (tooSmall && item.m_proportion > 0 && slot->IsShown())
        {
            slot->Show(false);
            slot->SetProportion(0);
        }
        else if (!tooSmall && item.m_proportion > 0 && !slot->IsShown())
        {
            // The item keeps its proportion while the slot's is 0, so the slot can be restored
            // from it.
            slot->Show(true);
            slot->SetProportion(item.m_proportion);
        }
    }
    if (m_sizer)
        m_sizer->SetDimension(0, 0, client.x, client.y);
    RefreshNow();
}

void ToolBar::OnIdle(wxIdleEvent& event)
{
    DoIdleUpdate();
    // Lets idle handling go on beyond this handler.
    event.Skip();
}

// Asks the handlers about each item with an id through a wxUpdateUIEvent and takes over only what
// they explicitly set. Besides idle time it runs after presses and clicks, so changes made by
// their handlers show without delay. All changes share one repaint.
void ToolBar::DoIdleUpdate()
{
    bool changed = false;
    for (size_t i = 0; i < m_items.GetCount(); ++i)
    {
        ToolBarItem& item = m_items[i];
        if (item.m_toolId == -1)
            continue;
        wxUpdateUIEvent event(item.m_toolId);
        event.SetEventObject(this);
        if (!GetEventHandler()->ProcessEvent(event))
            continue;
        if (event.GetSetEnabled())
        {
            // For an embedded control the window itself holds the enabled state; for other items
            // the state bit does.
            const bool current = item.m_kind == ToolBarItemControl && item.m_window
                                     ? item.m_window->IsEnabled()
                                     : !(item.m_state & ToolBarItemStateDisabled);
            if (current != event.GetEnabled())
            {
                if (item.m_kind == ToolBarItemControl && item.m_window)
                    item.m_window->Enable(event.GetEnabled());
                else if (event.GetEnabled())
                    item.m_state &= ~ToolBarItemStateDisabled;
                else
                    item.m_state |= ToolBarItemStateDisabled;
                changed = true;
            }
        }
        // Only this item's bit changes; unlike ToggleTool, the rest of a radio group is not
        // cleared, so the handlers have to answer for each member.
        if (event.GetSetChecked() && (item.m_kind == wxITEM_CHECK || item.m_kind == wxITEM_RADIO))
        {
            const bool checked = item.m_state & ToolBarItemStateChecked;
            if (checked != event.GetChecked())
            {
                if (event.GetChecked())
                    item.m_state |= ToolBarItemStateChecked;
                else
                    item.m_state &= ~ToolBarItemStateChecked;
                changed = true;
            }
        }
    }
    if (changed)
        Refresh(false);
}

// Left empty because OnPaint covers the whole client area; erasing first would flicker.
void ToolBar::OnEraseBackground(wxEraseEvent&) {}

void ToolBar::OnPaint(wxPaintEvent&)
{
    // The order of these two matters: gcdc is destroyed first, so its drawing is in the buffer
    // before the buffered context copies it to the window.
    wxBufferedPaintDC dc(this);
    wxGCDC gcdc(dc);
    const wxRect client = GetClientRect();
    const bool horizontal = !(m_style & ToolBarStyleVertical);

    m_art->DrawBackground(dc, this, client);

    const int gripperSize = m_art->GetElementSize(ToolBarArtGripperSize);
    const int overflowSize = m_art->GetElementSize(ToolBarArtOverflowSize);
    if (gripperSize > 0 && m_gripperSizerItem)
    {
        wxRect rect = m_gripperSizerItem->GetRect();
        (horizontal ? rect.width : rect.height) = gripperSize;
        m_art->DrawGripper(dc, this, rect);
    }

    int lastExtent = horizontal ? client.width : client.height;
    if (m_overflowVisible)
        lastExtent -= overflowSize;

    for (size_t i = 0; i < m_items.GetCount(); ++i)
    {
        ToolBarItem& item = m_items[i];
        if (!item.m_sizerItem)
            continue;
        const wxRect rect = item.m_sizerItem->GetRect();
        // Ends the loop rather than skipping, since later slots lie further along. What is left
        // out here goes into the overflow menu.
        if ((horizontal ? rect.x + rect.width : rect.y + rect.height) >= lastExtent)
            break;
        switch (item.m_kind)
        {
        case wxITEM_NORMAL:
            if (item.m_dropDown)
                m_art->DrawDropDownButton(dc, this, item, rect);
            else
                m_art->DrawButton(gcdc, this, item, rect);
            break;
        case wxITEM_CHECK:
        case wxITEM_RADIO:
            m_art->DrawButton(gcdc, this, item, rect);
            break;
        case wxITEM_SEPARATOR:
            m_art->DrawSeparator(dc, this, rect);
            break;
        case ToolBarItemLabel:
            m_art->DrawLabel(dc, this, item, rect);
            break;
        case ToolBarItemControl:
            m_art->DrawControlLabel(dc, this, item, rect);
            break;
        default:
            break;
        }
        OnCustomRender(dc, item, rect);
    }

    if (overflowSize > 0 && m_overflowSizerItem)
        m_art->DrawOverflowButton(dc, this, GetOverflowRect(), m_overflowState);
}

void ToolBar::OnLeftDown(wxMouseEvent& event)
{
    // GTK may report a double click as down, up, down, double-click: the double-click
    // after a handled down is the same press.
    if (event.ButtonDClick() && m_leftPressOpen)
        return;
    // Only a real down event opens a press. In the order down, up, double-click, the up has closed
    // it again, so the double-click passes the test above and acts as a second press.
    m_leftPressOpen = event.LeftDown();

    const wxPoint point = event.GetPosition();
    if (m_gripperSizerItem && m_gripperSizerItem->GetRect().Contains(point))
    {
        // The offset of the pointer inside the gripper is passed on so the pane keeps its place
        // under the mouse. Without a manager the press simply ends here.
        if (wxAuiManager* manager = wxAuiManager::GetManager(this))
        {
            const wxRect gripper = m_gripperSizerItem->GetRect();
            manager->StartPaneDrag(this, wxPoint(point.x - gripper.x, point.y - gripper.y));
        }
        return;
    }

    if (m_overflowSizerItem && m_art && m_overflowVisible && GetOverflowRect().Contains(point))
    {
        ToolBarEvent overflow(wxEVT_COMMAND_DRAVNELTOOLBAR_OVERFLOW_CLICK, -1);
        overflow.SetEventObject(this);
        overflow.SetToolId(-1);
        overflow.SetClickPoint(point);
        // A handler that processes the event replaces the built-in menu. Otherwise the menu holds
        // the custom leading items, the items that do not fit, slotless ones among them, and the
        // custom trailing items.
        if (GetEventHandler()->ProcessEvent(overflow))
        {
            DoIdleUpdate();
            return;
        }
        ToolBarItemArray items = m_customOverflowPrepend;
        for (size_t i = 0; i < m_items.GetCount(); ++i)
            if (!GetToolFitsByIndex(static_cast<int>(i)))
                items.Add(m_items[i]);
        for (size_t i = 0; i < m_customOverflowAppend.GetCount(); ++i)
            items.Add(m_customOverflowAppend[i]);
        const int command = m_art->ShowDropDown(this, items);
        m_overflowState = 0;
        Refresh(false);
        if (command != -1)
        {
            wxCommandEvent menu(wxEVT_MENU, command);
            menu.SetEventObject(this);
            // A chosen command starts at the parent's handler, unlike a click on a visible tool,
            // which starts at the bar's own.
            GetParent()->GetEventHandler()->ProcessEvent(menu);
        }
        return;
    }

    m_dragging = false;
    m_actionPos = point;
    m_actionItem = FindToolByPosition(point.x, point.y);
    if (!m_actionItem)
        return;
    // Forgetting the item here keeps the later release from raising a command.
    if (m_actionItem->m_state & ToolBarItemStateDisabled)
    {
        ResetAction();
        return;
    }

    SetPressedItem(m_actionItem);

    const wxRect rect = m_actionItem->m_sizerItem->GetRect();
    // Sent for a press on any enabled tool, not just for a drop-down one; the flag below tells the
    // handler whether the arrow part was hit. That part is the last 11 pixels: with x 100 and
    // width 40, positions 129 to 139.
    ToolBarEvent press(wxEVT_COMMAND_DRAVNELTOOLBAR_TOOL_DROPDOWN, m_actionItem->m_toolId);
    press.SetEventObject(this);
    press.SetToolId(m_actionItem->m_toolId);
    press.SetClickPoint(point);
    press.SetItemRect(rect);
    press.SetDropDownClicked(m_actionItem->m_dropDown && point.x >= rect.x + rect.width - 11 &&
                             point.x < rect.x + rect.width);
    // The handler may remove tools, so m_actionItem is not read after this call.
    GetEventHandler()->ProcessEvent(press);
    DoIdleUpdate();
}

void ToolBar::OnLeftUp(wxMouseEvent& event)
{
    m_leftPressOpen = false;
    const wxPoint point = event.GetPosition();
    SetPressedItem(nullptr);
    ToolBarItem* hit = FindToolByPosition(point.x, point.y);
    if (hit && !(hit->m_state & ToolBarItemStateDisabled))
        SetHoverItem(hit);

    // A click needs press and release on the same tool without a drag in between; sliding off
    // before the release cancels it.
    if (!m_dragging && m_actionItem && hit == m_actionItem)
    {
        UnsetToolTip();
        const int toolId = m_actionItem->m_toolId;
        wxCommandEvent command(wxEVT_MENU, toolId);
        command.SetEventObject(this);
        if (m_actionItem->m_kind == wxITEM_CHECK || m_actionItem->m_kind == wxITEM_RADIO)
        {
            const bool state = !(m_actionItem->m_state & ToolBarItemStateChecked);
            // The new state is set and painted before the command goes out, so the handler already
            // finds it with GetToolToggled.
            ToggleTool(toolId, state);
            RefreshNow();
            command.SetInt(state);
        }
        GetEventHandler()->ProcessEvent(command);
        DoIdleUpdate();
    }
    ResetAction();
}

void ToolBar::ResetAction()
{
    m_dragging = false;
    m_actionPos = wxPoint(-1, -1);
    m_actionItem = nullptr;
}

// Remembers a right or middle press for RaiseOtherClick. Presses on the gripper or the overflow
// button are ignored, and a disabled tool is not remembered. Unlike a left press, this gives the
// tool no pressed look.
void ToolBar::StoreOtherPress(const wxPoint& point)
{
    if (m_gripperSizerItem && m_gripperSizerItem->GetRect().Contains(point))
        return;
    // The overflow button lies across the end of the bar: at the right, or at the bottom
    // of a vertical one.
    const int overflowSize = m_art ? m_art->GetElementSize(ToolBarArtOverflowSize) : 0;
    if (m_overflowSizerItem && overflowSize > 0 && GetOverflowRect().Contains(point))
        return;
    m_actionPos = point;
    m_actionItem = FindToolByPosition(point.x, point.y);
    if (m_actionItem && (m_actionItem->m_state & ToolBarItemStateDisabled))
    {
        m_actionPos = wxPoint(-1, -1);
        m_actionItem = nullptr;
    }
}

// Ends a right or middle click. On the tool first pressed an event goes out only if it is a plain
// one; check and radio tools stay silent. In other cases, such as empty bar space, an event with
// tool id -1 is sent if rightAnywhere is set. The reported point is that of the press, not of the
// release.
void ToolBar::RaiseOtherClick(wxEventType type, const wxPoint& point, bool rightAnywhere)
{
    ToolBarItem* hit = FindToolByPosition(point.x, point.y);
    if (m_actionItem && hit == m_actionItem)
    {
        if (m_actionItem->m_kind == wxITEM_NORMAL)
        {
            ToolBarEvent click(type, m_actionItem->m_toolId);
            click.SetEventObject(this);
            click.SetToolId(m_actionItem->m_toolId);
            click.SetClickPoint(m_actionPos);
            GetEventHandler()->ProcessEvent(click);
            DoIdleUpdate();
        }
    }
    else if (rightAnywhere)
    {
        ToolBarEvent click(type, -1);
        click.SetEventObject(this);
        click.SetToolId(-1);
        click.SetClickPoint(m_actionPos);
        GetEventHandler()->ProcessEvent(click);
        DoIdleUpdate();
    }
    m_actionPos = wxPoint(-1, -1);
    m_actionItem = nullptr;
}

void ToolBar::OnRightDown(wxMouseEvent& event) { StoreOtherPress(event.GetPosition()); }

void ToolBar::OnRightUp(wxMouseEvent& event)
{
    RaiseOtherClick(wxEVT_COMMAND_DRAVNELTOOLBAR_RIGHT_CLICK, event.GetPosition(), true);
}

void ToolBar::OnMiddleDown(wxMouseEvent& event) { StoreOtherPress(event.GetPosition()); }

void ToolBar::OnMiddleUp(wxMouseEvent& event)
{
    RaiseOtherClick(wxEVT_COMMAND_DRAVNELTOOLBAR_MIDDLE_CLICK, event.GetPosition(), false);
}

void ToolBar::OnMotion(wxMouseEvent& event)
{
    const wxPoint point = event.GetPosition();
    if (HasCapture())
    {
        // The distance is the sum of both axes: 3 across and 3 down start a drag, 5 in one
        // direction does not. If no handler accepts the event, the next movement asks again.
        if (!m_dragging && std::abs(point.x - m_actionPos.x) + std::abs(point.y - m_actionPos.y) > 5)
        {
            ToolBarEvent drag(wxEVT_COMMAND_DRAVNELTOOLBAR_BEGIN_DRAG, GetId());
            drag.SetEventObject(this);
            drag.SetToolId(m_actionItem ? m_actionItem->m_toolId : -1);
            drag.Skip(false);
            m_dragging = GetEventHandler()->ProcessEvent(drag) && !drag.GetSkipped();
            DoIdleUpdate();
        }
        if (m_dragging)
            return;
        // While the mouse is held, the tool looks pressed only under the pointer; moving off turns
        // that into hover, and coming back presses it again.
        ToolBarItem* hit = FindToolByPosition(point.x, point.y);
        if (m_actionItem && hit == m_actionItem)
            SetPressedItem(m_actionItem);
        else
        {
            SetPressedItem(nullptr);
            SetHoverItem(m_actionItem);
        }
        return;
    }

    SetHoverItem(FindToolByPosition(point.x, point.y));

    ToolBarItem* tip = FindToolByPositionWithPacking(point.x, point.y);
    if (!tip)
    {
        UnsetToolTip();
        m_tipItem = nullptr;
    }
    else if (tip != m_tipItem)
    {
        // The tooltip is touched only when the tool changes, so small movements do not restart it.
        m_tipItem = tip;
        if (tip->m_shortHelp.empty())
            UnsetToolTip();
        else
            SetToolTip(tip->m_shortHelp);
    }
    RefreshOverflowState();
}

void ToolBar::OnLeaveWindow(wxMouseEvent&)
{
    RefreshOverflowState();
    SetHoverItem(nullptr);
    SetPressedItem(nullptr);
    // Leaving drops the press: coming back and releasing over the same tool raises no command.
    m_actionItem = nullptr;
    m_tipItem = nullptr;
}

void ToolBar::OnSetCursor(wxSetCursorEvent& event)
{
    if (m_gripperSizerItem && m_gripperSizerItem->GetRect().Contains(event.GetX(), event.GetY()))
    {
        // Not skipping the event makes the cursor set here count; elsewhere Skip leaves the choice
        // to the default handling.
        event.SetCursor(wxCursor(wxCURSOR_SIZING));
        return;
    }
    event.Skip();
}

} // namespace Dravnel::UI::Controls
