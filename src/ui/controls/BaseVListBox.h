#pragma once

#include "data/ArrayItemOrGroupData.h"
#include "data/ArraySizeT.h"
#include "ui/controls/ButtonInformation.h"
#include "ui/controls/ButtonInformationArray.h"
#include "ui/controls/HtmlButtonAction.h"

#include <cstdint>
#include <optional>
#include <vector>
#include <wx/bitmap.h>
#include <wx/cursor.h>
#include <wx/vlbox.h>

namespace Dravnel::Configuration
{
class FieldInfo;
} // namespace Dravnel::Configuration

namespace Dravnel::Core
{
class ItemsInGroupsBase;
class ItemDataBase;
class ItemOrGroupData;
} // namespace Dravnel::Core

namespace Dravnel::UI::Controls
{

/// The owner-drawn list of the offer and contact views: rows of a grouped list model
/// (group headings that open and close, and items), picture buttons inside the rows,
/// striped backgrounds that stay with their rows when rows are added at the top, the
/// selection and the top row kept across a refill, and a horizontal shift driven by the
/// column header of the report view that hosts it. Main thread only.
///
/// Rows are drawn into a picture of the list and copied from it to the screen: a row is drawn
/// again only when it would look different or was asked to be repainted (Refresh), not when
/// the toolkit repaints over it (a scroll bar's indicator fading, a size flicker). A refill
/// that keeps the rows on screen (offers merged into a long list while the user looks at its
/// middle) repaints only the rows that would look different: the toolkit's own repaints of
/// the whole list, from the scroll to the top and back that every change of the count makes,
/// are held back meanwhile. The selection and the top row are found again near where they
/// stood, at a cost that grows with how far the rows moved, not with the list.
///
/// The hover and pressed looks of a row button are state of the list (`m_hover`,
/// `m_hoverRow`, `m_pressed`): a change repaints the button's rectangle, and the
/// subclass draws each button with `DrawButton`, which picks the look.
class BaseVListBox : public wxVListBox
{
public:
    /// Creates the list on `parent` with no border, a horizontal bar that shows only when
    /// the columns are wider than the list, and multiple selection when asked.
    BaseVListBox(wxWindow* parent, bool multipleSelection);
    ~BaseVListBox() override;

    /// Takes the model (not owned; null for none). A different model, or `reset`, forgets
    /// the saved selection, the selected rows and the top row: the rows of another list are
    /// other offers, and none of them was chosen. The caller follows with SetItemCount.
    void SetItems(Core::ItemsInGroupsBase* items, bool reset);
    Core::ItemsInGroupsBase* GetItems() const { return m_items; }
    /// Remembers the model entry at the top of the view (when `keep`), to be put back on
    /// top by the next SetItemCount, whose stripes then stay with that entry's row.
    void InitFirstVisible(bool keep);
    /// The refill: stripe parity, count, saved selection and top row (or row 0 when the
    /// settings "MessageOnTop" and "AutoScrollOnTop" are both on). The saved selection is
    /// found again by the items' ids (headings while the rows were not replaced); what is not
    /// found any more, or hides in a closed group, is not selected. A count that did not
    /// shrink repaints only the rows that look different from how they were drawn.
    void SetItemCount(size_t count) override;
    /// Draws the rows in `rect` (all without one) anew at the next paint; held back while a
    /// refill moves the rows under the painted picture.
    void Refresh(bool eraseBackground = true, const wxRect* rect = nullptr) override;
    /// Held back while a refill moves the rows under the painted picture: the pixels stay
    /// where the rows they show stay.
    void ScrollWindow(int dx, int dy, const wxRect* rect = nullptr) override;
    /// The toolkit's default look of a list box, asked of the toolkit once per list.
    wxVisualAttributes GetDefaultAttributes() const override;

    /// Appends the selected rows in ascending order.
    void FillSelectedItems(Core::ArraySizeT& rows) const;
    /// Saves the selection as model entries.
    void FillSelectedMessageItems();
    void SaveSelected() { FillSelectedMessageItems(); }
    void ClearSelected()
    {
        m_selectedItems.Clear();
        m_selectedPlaces.clear();
        m_selectedIds.clear();
    }
    /// The first selected row, or -1.
    int GetSelected() const;
    /// The item of the first saved selected entry, or null (none, a heading, or no model).
    Core::ItemDataBase* GetSelectedItem() const;
    /// The rectangle of the first visible selected row; without one, that of the last
    /// visible row moved below it.
    wxRect GetSelectedRect() const;
    /// The horizontal shift in pixels.
    int GetShift() const { return m_shift; }
    void RefreshVisibleRows();
    /// Runs a row button's action on the row under the mouse, as a click would; nothing
    /// for a row past the end or a heading.
    void ButtonAction(HtmlButtonAction action);
    /// Draws a group heading: the open or closed square and the title.
    void DrawGroupItem(wxDC& dc, const wxRect& rect, size_t row, Core::ItemOrGroupData* entry) const;
    /// The start of every row's drawing: a group heading is drawn here and gives null, as
    /// does a row past the model's end; an item row gives its item for the caller to draw.
    Core::ItemDataBase* DrawGroupOrGetItem(wxDC& dc, const wxRect& rect, size_t row) const;
    /// Draws a row button in its look: hover or pressed while it is the button under the
    /// mouse in this row, else normal.
    void DrawButton(wxDC& dc, const ButtonInformation* button, const wxRect& rect, size_t row) const;

    /// Finds the row and button under the point (client coordinates) and makes it the
    /// hover button; true when no button is there.
    bool IsButtonOut(int x, int y);
    /// Makes the button (or null) the one under the mouse: cursor and looks follow.
    void SetHover(ButtonInformation* button);
    /// Shows the horizontal bar when the columns are wider than the list, else hides it
    /// and resets the shift.
    void ShowHideHScroll();

    /// The row under the mouse as last found, and whether a button there is pressed.
    size_t GetHoverRow() const { return m_hoverRow; }
    const ButtonInformation* GetHover() const { return m_hover; }
    bool IsPressed() const { return m_pressed; }
    /// Before a context menu: an unselected item row under the client point becomes the only
    /// selected row (with the selection event the control-click sends), so that the menu acts
    /// on the row the user pointed at. A selected row keeps the selection as it is, and a
    /// group heading or the empty area below the rows changes nothing.
    void SelectRowForMenu(const wxPoint& point);

    /// How many rows the list has drawn (OnDrawItem) since it was made: rows the toolkit
    /// repainted from the list's picture are not counted. For measurements.
    size_t GetDrawnRowCount() const { return m_drawnRowCount; }

    /// The cursor over a button.
    const wxCursor& GetHandCursor() const { return m_handCursor; }

protected:
    virtual void SetActiveButtons(size_t row) = 0;
    virtual wxColour GetSelectedTextColour(const wxColour& colour) const;
    virtual wxColour GetSelectedTextBgColour(const wxColour& colour) const;
    /// The text colour of a row whose texts are `normal` when unselected: the selection's
    /// white only while the list has the focus, since the unfocused selection is too light
    /// to carry white text.
    wxColour GetRowTextColour(size_t row, const wxColour& normal) const
    {
        return IsSelected(row) ? GetSelectedTextColour(normal) : normal;
    }
    /// Carries out a row button's action; `event` holds the button's bottom-centre point in
    /// the row (or is empty when called by ButtonAction).
    virtual void DoButtonAction(HtmlButtonAction action, wxMouseEvent& event) = 0;
    /// A number that changes whenever the subclass would draw the item row differently from
    /// what its entry, stripe and selection say (an age text that moved on, a price colour);
    /// compared with the number of the row's last drawing to decide on a repaint.
    virtual uint64_t GetRowDetail(size_t) const { return 0; }

    void OnDrawSeparator(wxDC& dc, wxRect& rect, size_t row) const override;
    void OnDrawBackground(wxDC& dc, const wxRect& rect, size_t row) const override;
    /// Adds the horizontal shift, so that a point from the screen is in row coordinates.
    void DoScreenToClient(int* x, int* y) const override;
    /// A frozen list still paints. Freezing holds the list's reloads and hover pictures back
    /// while a balloon is open over it (both ask `IsFrozen`); on GTK a frozen window would
    /// paint nothing at all, and the rows behind the balloon went blank.
    void DoFreeze() override {}
    /// Thawed, the list shows what changed meanwhile.
    void DoThaw() override { Refresh(); }

    /// The height a row measures: 26 for a group heading, `itemHeight` for an item, 0 for a
    /// row past the model's end.
    wxCoord MeasureRow(size_t row, wxCoord itemHeight) const;
    /// The model entry of a displayed row, or null (no model, or past its end).
    Core::ItemOrGroupData* GetEntry(size_t row) const;
    /// Appends a 33 x 33 row button 3 pixels below the row's top, its right edge `x` pixels
    /// from the row's right edge; the pictures are not owned.
    void AddRightButton(HtmlButtonAction action, int x, const wxBitmap* normal, const wxBitmap* hover,
                        const wxBitmap* pressed);
    /// Sends an item event to the parent window, as every row button does.
    bool SendToParent(wxEventType type, void* clientData);

    Configuration::FieldInfo* m_messageOnTop = nullptr;    // not owned
    Configuration::FieldInfo* m_autoScrollOnTop = nullptr; // not owned
    /// The row under the mouse in client coordinates; empty: to be found again.
    wxRect m_hoverRect;
    /// The row in which `m_hover` shows its look.
    wxRect m_restoreRect;
    /// The button under the mouse: into `m_buttons`, `&m_groupButton`, or null.
    ButtonInformation* m_hover = nullptr;
    ButtonInformation m_groupButton;
    /// Owned records.
    ButtonInformationArray m_buttons;
    Core::ItemsInGroupsBase* m_items = nullptr; // not owned
    int m_totalWidth = 0;
    int m_virtualWidth = 0;
    wxColour m_colSelBg{129, 152, 177};
    wxColour m_colSelBgInactive{199, 206, 214};
    wxColour m_colSelText{*wxWHITE};
    size_t m_hoverRow = 0;
    int m_shift = 0;
    wxBitmap m_bmpOpenGroup;
    wxBitmap m_bmpCloseGroup;
    /// Model entries of the rows selected when the selection was last saved; not owned.
    Core::ArrayItemOrGroupData m_selectedItems;
    /// The full-list rows of m_selectedItems when they were saved, in step with them: where a
    /// refill starts to look for them.
    std::vector<size_t> m_selectedPlaces;
    /// The ids of the items of m_selectedItems, in step with them; `HeadingId` for a heading.
    /// The entries may be freed by a re-read of the rows: the ids are what is looked for.
    std::vector<size_t> m_selectedIds;
    /// The generation of the rows (`GetGeneration`) when the selection was saved: a heading is
    /// found again only among the same rows.
    uint64_t m_selectedGeneration = 0;
    Core::ItemOrGroupData* m_firstVisible = nullptr; // not owned
    /// The full-list row and the displayed row of m_firstVisible when it was remembered.
    size_t m_firstVisiblePlace = 0;
    size_t m_firstVisibleRow = 0;
    /// Rows of this parity get the grey stripe.
    size_t m_stripeParity = 1;
    /// The left button is down on `m_hover`.
    bool m_pressed = false;
    wxCursor m_handCursor{wxCURSOR_HAND};

private:
    /// The id saved for a selected heading.
    static constexpr size_t HeadingId = static_cast<size_t>(-1);

    /// How a row was drawn: where, on which background, and what the subclass drew in it.
    struct RowLook
    {
        int y = 0;
        int height = 0;
        bool grey = false;
        /// 0 unselected, 1 selected without the focus, 2 with it.
        int selected = 0;
        bool current = false;
        uint64_t detail = 0;
        bool operator==(const RowLook& other) const
        {
            return y == other.y && height == other.height && grey == other.grey && selected == other.selected &&
                   current == other.current && detail == other.detail;
        }
    };

    /// A row as it stands in m_picture.
    struct DrawnRow
    {
        /// Compared, never read: it may have been freed since.
        const Core::ItemOrGroupData* entry = nullptr;
        RowLook look;
    };

    /// Filled on first use by GetDefaultAttributes.
    mutable std::optional<wxVisualAttributes> m_defaultLook;
    /// The rows as the list last drew them, of the size of its client area.
    wxBitmap m_picture;
    /// The rows m_picture holds, none overlapping; a row asked to be repainted leaves it.
    std::vector<DrawnRow> m_drawn;
    /// The generation of the model's rows m_drawn speaks of: rows replaced since may lie at
    /// the addresses of those drawn.
    uint64_t m_drawnGeneration = 0;
    size_t m_drawnRowCount = 0;
    /// True while a refill moves rows under the painted picture (Refresh, ScrollWindow).
    bool m_holdRepaint = false;
    /// The client size and columns' width ShowHideHScroll last laid the list out for.
    wxSize m_laidOutClient = wxDefaultSize;
    int m_laidOutWidth = -1;
    /// A layout after size events waits in the event queue.
    bool m_layoutQueued = false;

    void OnMouseAction(wxMouseEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnMouseMove(wxMouseEvent& event);
    void OnHtmlListHeader(wxCommandEvent& event);
    void OnScroll(wxScrollWinEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnChar(wxKeyEvent& event);
    void OnSelected(wxCommandEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent&) {}

    /// A stale hover row (past the end after a refill) or a heading takes no action.
    bool IsActionRow() const;
    /// The row gets the grey stripe when unselected.
    bool IsGrey(size_t row) const;
    RowLook LookOf(size_t row, int y, int height) const;
    /// True when m_picture holds the entry with that look at its place.
    bool IsDrawn(const Core::ItemOrGroupData* entry, const RowLook& look) const;
    /// Forgets the drawn rows that meet the band [top, bottom).
    void ForgetDrawn(int top, int bottom);
    /// After a refill held its repaints back: repaints the shown rows that m_picture does not
    /// hold as they look now, and the area below the last row.
    void RefreshChangedRows();
    void RefreshButton(const ButtonInformation* button, const wxRect& row);
    /// Selects the rows of the saved entries again, found by id near their saved places, and
    /// saves what is selected then.
    void RestoreSelection();
    /// Appends the entry of the full-list row to the saved selection.
    void SaveEntry(size_t index);
    /// Deselects every row of the toolkit's list.
    void DeselectRows();
    /// Scrolls the remembered top entry back to the top; true when it was found, with its
    /// displayed row in `row`.
    bool RestoreTopRow(size_t& row);
    bool ReadSetting(Configuration::FieldInfo* field) const;

    wxDECLARE_EVENT_TABLE();
};

} // namespace Dravnel::UI::Controls
