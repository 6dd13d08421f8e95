/*
 * Lists the sellers in a combo's popup, dealers first and private persons after them, each group
 * under a heading that can itself be picked. A position counts the entries in m_items, whereas a
 * row also counts the two headings; RowOfPosition and EntryOfRow convert between them. The choice
 * is held only as the selected row, from which GetId and GetStringValue derive their answers.
 * Adding and removing entries leaves the row count alone, so UpdateItemCount must follow.
 */
#include "ui/controls/SellerPopup.h"

#include "ui/htmldetaiupdater/HtmlPageText.h"

#include <wx/intl.h>

namespace Dravnel::UI::Controls
{
namespace
{

/// Names longer than this are cut in the row, with the whole name as tooltip.
constexpr size_t SHOWN_NAME_LENGTH = 25;

// Used both to draw the heading and to recognise it in SetStringValue, so the two texts cannot
// drift apart.
wxString DealersHeading() { return _("Car dealers"); }

wxString PrivateHeading() { return _("Private persons"); }

} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(SellerPopup, wxHtmlListBox)
    EVT_MOTION(SellerPopup::OnMouseMove)
    EVT_LEFT_DOWN(SellerPopup::OnMouseClick)
wxEND_EVENT_TABLE();
// clang-format on

bool SellerPopup::Create(wxWindow* parent)
{
    if (!wxHtmlListBox::Create(parent, wxID_ANY, wxPoint(0, 0), wxDefaultSize, wxBORDER_SIMPLE, "htmlListBox"))
        return false;
    // The two headings are there even without any seller.
    SetItemCount(2);
    return true;
}

void SellerPopup::UpdateItemCount() { SetItemCount(m_items.size() + 2); }

void SellerPopup::AddDealer(const wxString& name, uint64_t contactId) { m_items.AddDealer(name, contactId); }

void SellerPopup::AddPrivate(const wxString& name, uint64_t contactId) { m_items.AddPrivate(name, contactId); }

void SellerPopup::RemoveAt(size_t position) { m_items.RemoveAt(position, 1); }

bool SellerPopup::IsEntryPrivate(size_t position) const
{
    // Any type other than dealer counts as private. The position is not checked and must be valid.
    return m_items[position]->type != Core::Contact::CONTACT_DEALER;
}

void SellerPopup::SetEntryName(size_t position, const wxString& name) { m_items[position]->name = name; }

// With three dealers, positions 0 to 2 become rows 1 to 3 and position 3 becomes row 5, which
// leaves rows 0 and 4 to the headings. This relies on m_items keeping its dealers in front.
size_t SellerPopup::RowOfPosition(size_t position) const
{
    return position < m_items.GetDealersCount() ? position + 1 : position + 2;
}

// The reverse of RowOfPosition: with three dealers, row 5 gives position 3. Headings, wxNOT_FOUND
// and rows past the end give null, so callers must check.
IdSellerItem* SellerPopup::EntryOfRow(int row) const
{
    if (row <= 0 || static_cast<size_t>(row) == PrivateHeadingRow())
        return nullptr;
    const size_t position = static_cast<size_t>(row) < PrivateHeadingRow() ? row - 1 : row - 2;
    return position < m_items.size() ? m_items[position] : nullptr;
}

long SellerPopup::GetId() const
{
    const int row = GetSelection();
    if (row == wxNOT_FOUND)
        return ID_NONE;
    if (row == 0)
        return ID_DEALERS;
    if (static_cast<size_t>(row) == PrivateHeadingRow())
        return ID_PRIVATE;
    const IdSellerItem* entry = EntryOfRow(row);
    return entry ? static_cast<long>(entry->contactId) : ID_NONE;
}

int SellerPopup::GetRowOfId(long id) const
{
    // The group values are negative as well, so they are tested before the general check, which
    // keeps other negative ids away from the unsigned cast.
    if (id == ID_DEALERS)
        return 0;
    if (id == ID_PRIVATE)
        return static_cast<int>(PrivateHeadingRow());
    if (id < 0)
        return wxNOT_FOUND;
    const int position = m_items.GetIndexById(static_cast<uint64_t>(id));
    return position == wxNOT_FOUND ? wxNOT_FOUND : static_cast<int>(RowOfPosition(position));
}

void SellerPopup::SelectPosition(size_t position)
{
    SetSelection(static_cast<int>(RowOfPosition(position)));
    if (wxComboCtrl* combo = GetComboCtrl())
        combo->SetText(m_items[position]->name);
}

wxColour SellerPopup::GetSelectedTextBgColour(const wxColour&) const { return wxColour(129, 152, 177); }

wxString SellerPopup::OnGetItem(size_t row) const
{
    if (row == 0)
        return "<font size=2><b>" + DealersHeading() + "</b>";
    if (row == PrivateHeadingRow())
        return "<font size=2><b>" + PrivateHeading() + "</b>";
    const IdSellerItem* entry = EntryOfRow(static_cast<int>(row));
    // The list can still have more rows than entries between RemoveAt and UpdateItemCount; such a
    // row is drawn empty.
    if (!entry)
        return wxString();
    // Seller names can come from offers: cut first, then escaped, so that an entity is
    // never cut in half and nothing in a name becomes markup.
    wxString shown = entry->name;
    // A name of 30 characters shows its first 25 and three dots; one of exactly 25 stays whole.
    if (shown.length() > SHOWN_NAME_LENGTH)
        shown = shown.Left(SHOWN_NAME_LENGTH) + "...";
    return "<font size=2>&nbsp;&nbsp;&nbsp;" + HtmlPageText::EscapePlain(shown);
}

void SellerPopup::SetStringValue(const wxString& value)
{
    // Keeps the row already picked when its text agrees, since a search by name could land on
    // another seller of the same name.
    if (GetSelection() != wxNOT_FOUND && GetStringValue() == value)
        return;
    int row = wxNOT_FOUND;
    // Entries go before headings, so a seller named like a heading is found as a seller. Text that
    // matches neither clears the selection.
    const int position = m_items.GetIndexByName(value);
    if (position != wxNOT_FOUND)
        row = static_cast<int>(RowOfPosition(position));
    else if (value == DealersHeading())
        row = 0;
    else if (value == PrivateHeading())
        row = static_cast<int>(PrivateHeadingRow());
    SetSelection(row);
}

wxString SellerPopup::GetStringValue() const
{
    const int row = GetSelection();
    if (row == wxNOT_FOUND)
        return wxString();
    if (row == 0)
        return DealersHeading();
    if (static_cast<size_t>(row) == PrivateHeadingRow())
        return PrivateHeading();
    const IdSellerItem* entry = EntryOfRow(row);
    return entry ? entry->name : wxString();
}

// The result string works both ways: on entry it may contain "up" or "down" to ask for the
// neighbour of an exact match, on success it returns the name selected. From the second of three
// entries "down" selects the third; at either end the selection stays on the entry itself.
bool SellerPopup::FindItem(const wxString& item, wxString* result)
{
    wxCHECK_MSG(result, false, "FindItem needs a result string");
    if (m_items.empty())
    {
        SetSelection(wxNOT_FOUND);
        return false;
    }
    int position = m_items.GetIndexByName(item);
    if (position != wxNOT_FOUND)
    {
        if (result->Contains("up") && position > 0)
            --position;
        else if (result->Contains("down") && static_cast<size_t>(position) + 1 < m_items.size())
            ++position;
    }
    else
    {
        *result = m_items[0]->name;
        // Without an exact match the first entry that starts with the text is taken, ignoring
        // case. If none does, the result still holds the first entry's name although false is
        // returned.
        const wxString upper = item.Upper();
        for (size_t i = 0; i < m_items.size() && position == wxNOT_FOUND; ++i)
            if (m_items[i]->name.Upper().StartsWith(upper))
                position = static_cast<int>(i);
        if (position == wxNOT_FOUND)
        {
            SetSelection(wxNOT_FOUND);
            return false;
        }
    }
    *result = m_items[position]->name;
    SelectPosition(position);
    return true;
}

void SellerPopup::OnPopup()
{
    // The list box keeps the rendered rows; a name changed in place would show its old
    // text until the rows are read again.
    RefreshAll();
}

void SellerPopup::OnMouseMove(wxMouseEvent& event)
{
    const int row = VirtualHitTest(event.GetPosition().y);
    // Hovering alone moves the selection; below the last row it stays where it was.
    if (row != wxNOT_FOUND)
        SetSelection(row);
    const IdSellerItem* entry = row == wxNOT_FOUND ? nullptr : EntryOfRow(row);
    // Only names cut in the row get a tooltip; the empty string removes the one left by the
    // previous row.
    SetToolTip(entry && entry->name.length() > SHOWN_NAME_LENGTH ? entry->name : wxString());
    event.Skip();
}

void SellerPopup::OnMouseClick(wxMouseEvent& event)
{
    // The click takes the row that hovering selected and does no hit test of its own. It is passed
    // on only when nothing is selected.
    if (GetSelection() == wxNOT_FOUND)
    {
        event.Skip();
        return;
    }
    // Hiding the popup hands GetStringValue to the combo's text.
    Dismiss();
}

} // namespace Dravnel::UI::Controls
