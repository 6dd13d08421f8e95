#pragma once

#include "core/views/ISellerEntryList.h"
#include "ui/controls/ArrayIdsSellerItems.h"

#include <wx/combo.h>
#include <wx/htmllbox.h>

namespace Dravnel::UI::Controls
{

/// The drop-down of the seller combo: the sellers as small HTML rows in two headed groups,
/// row 0 the "Car dealers" heading, then the dealers, then the "Private persons" heading and
/// the private persons (both headings even when a group is empty). The row under the mouse
/// is selected; a click closes the popup and the combo takes the row's text. The entries
/// are filled and kept up to date by the application core's popup registry, through the
/// entry-list interface. Owned by the combo once installed. Main thread only.
class SellerPopup : public wxHtmlListBox, public wxComboPopup, public Core::ISellerEntryList
{
public:
    /// What GetId gives for no selection and for the two headings.
    static constexpr long ID_NONE = -1;
    static constexpr long ID_DEALERS = -2;
    static constexpr long ID_PRIVATE = -3;

    SellerPopup() = default;

    /// The entries, for the registry to edit; the editor calls UpdateItemCount afterwards.
    ArrayIdsSellerItems* GetItems() { return &m_items; }
    /// Sets the row count to the entries plus the two headings (re-measures and repaints).
    void UpdateItemCount() override;

    // The entry list as the registry edits it; positions are those of GetItems.
    void AddDealer(const wxString& name, uint64_t contactId) override;
    void AddPrivate(const wxString& name, uint64_t contactId) override;
    void RemoveAt(size_t position) override;
    size_t GetEntryCount() const override { return m_items.size(); }
    uint64_t GetEntryId(size_t position) const override { return m_items[position]->contactId; }
    wxString GetEntryName(size_t position) const override { return m_items[position]->name; }
    bool IsEntryPrivate(size_t position) const override;
    /// Renames in place, without re-sorting or a repaint: rows are re-read when the popup
    /// opens.
    void SetEntryName(size_t position, const wxString& name) override;
    /// The selected row's value: a contact id, ID_DEALERS or ID_PRIVATE for a heading, or
    /// ID_NONE without a selection.
    long GetId() const;
    /// The row showing the value GetId gives (a heading for ID_DEALERS and ID_PRIVATE);
    /// wxNOT_FOUND for ID_NONE and for a contact that is no longer listed.
    int GetRowOfId(long id) const;
    /// Selects the row of the entry at the position and puts its name into the combo's text
    /// without events.
    void SelectPosition(size_t position);

    /// The row's HTML: a heading, or a seller's name (cut at 25 characters, escaped).
    wxString OnGetItem(size_t row) const override;
    wxColour GetSelectedTextBgColour(const wxColour& colBg) const override;

    void Init() override {}
    /// Creates the list window (name "htmlListBox") as a child of the combo's popup window.
    bool Create(wxWindow* parent) override;
    wxWindow* GetControl() override { return this; }
    /// Keeps the selection when it already shows the text; otherwise selects the entry or
    /// heading the text names, or clears the selection when it names none.
    void SetStringValue(const wxString& value) override;
    /// The selected row's text (a name or a heading); empty without a selection.
    wxString GetStringValue() const override;
    /// Selects the entry named `item`, or the first whose name starts with it (ignoring
    /// case); "up" or "down" in `result` moves an exact find one entry back or on. `result`
    /// receives the entry's name.
    bool FindItem(const wxString& item, wxString* result) override;

    /// Re-reads every row: the registry renames entries in place without a repaint.
    void OnPopup() override;

protected:
    void OnMouseMove(wxMouseEvent& event);
    void OnMouseClick(wxMouseEvent& event);

private:
    /// Row of the entry at a position, and the entry of a row (null for a heading).
    size_t RowOfPosition(size_t position) const;
    IdSellerItem* EntryOfRow(int row) const;
    /// The row of the "Private persons" heading.
    size_t PrivateHeadingRow() const { return m_items.GetDealersCount() + 1; }

    ArrayIdsSellerItems m_items;

    wxDECLARE_EVENT_TABLE();
};

} // namespace Dravnel::UI::Controls
