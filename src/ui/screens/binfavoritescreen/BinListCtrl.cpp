/*
 * Shows offers in a report list whose ticks are nothing but the small picture of each row; no
 * separate array of states exists. Check, CheckedAll and UnCheckedAll change the pictures first
 * and then notify the parent through SendCheckEvent, so a handler that queries the list sees the
 * new state.
 */
#include "ui/screens/binfavoritescreen/BinListCtrl.h"

#include "data/CatalogItem.h"
#include "ui/artwork/Artwork.h"
#include "ui/controls/MessageListBox.h"

#include <wx/imaglist.h>
#include <wx/intl.h>

namespace Dravnel::UI
{

namespace
{

// Positions in the image list, so the constructor must add the pictures in this order.
enum Picture
{
    PICTURE_UNTICK = 0,
    PICTURE_TICK = 1
};

} // namespace

wxDEFINE_EVENT(wxEVT_BIN_CHECH_CLICK_EVENT, wxCommandEvent);

// clang-format off
wxBEGIN_EVENT_TABLE(BinListCtrl, wxListCtrl)
    EVT_LIST_ITEM_ACTIVATED(wxID_ANY, BinListCtrl::OnActivated)
    EVT_LIST_KEY_DOWN(wxID_ANY, BinListCtrl::OnListKeyDown)
    EVT_CHAR(BinListCtrl::OnChar)
wxEND_EVENT_TABLE();
// clang-format on

BinListCtrl::BinListCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxListCtrl(parent, id, pos, size, wxLC_REPORT | wxLC_SINGLE_SEL, wxDefaultValidator, "listCtrl")
{
    CrateColumns();
    m_pImageList = std::make_unique<wxImageList>(13, 13, true);
    m_pImageList->Add(Artwork::GetBitmap("BinListCtrl", "untick_xpm"));
    m_pImageList->Add(Artwork::GetBitmap("BinListCtrl", "tick_xpm"));
    // SetImageList does not take ownership; the pictures stay with m_pImageList.
    SetImageList(m_pImageList.get(), wxIMAGE_LIST_SMALL);
}

// Members are destroyed before the wxListCtrl base, so the pictures would go while the base still
// pointed to them.
BinListCtrl::~BinListCtrl()
{
    // The list keeps a pointer to the pictures until its own destruction.
    SetImageList(nullptr, wxIMAGE_LIST_SMALL);
}

void BinListCtrl::CrateColumns()
{
    // wxTRANSLATE only marks the captions for translation; the lookup happens on insertion. The
    // order must match the column numbers in AppendItem.
    const struct
    {
        const char* caption;
        int width;
    } columns[] = {{wxTRANSLATE("Date"), 120},  {wxTRANSLATE("Category"), 130}, {wxTRANSLATE("Mark"), 130},
                   {wxTRANSLATE("Model"), 100}, {wxTRANSLATE("Year"), 100},     {wxTRANSLATE("Mileage"), 100},
                   {wxTRANSLATE("Price"), 100}};
    long index = 0;
    for (const auto& column : columns)
        InsertColumn(index++, wxGetTranslation(column.caption), wxLIST_FORMAT_LEFT, column.width);
}

void BinListCtrl::AppendItem(const Core::CatalogItem* offer)
{
    const long row =
        InsertItem(GetItemCount(), Controls::MessageListBox::GetAdvanceTime(offer->GetDateCreated()), PICTURE_UNTICK);
    SetItem(row, 1, offer->GetCategory());
    SetItem(row, 2, offer->GetMark());
    SetItem(row, 3, offer->GetModel());
    SetItem(row, 4, offer->GetManufactureDateText());
    SetItem(row, 5, offer->GetMileageText());
    SetItem(row, 6, offer->GetPriceText());
}

// Reads the tick back from the row's picture. A row outside the list counts as unticked.
bool BinListCtrl::IsChecked(long row) const
{
    wxListItem item;
    item.SetId(row);
    item.SetColumn(0);
    item.SetMask(wxLIST_MASK_IMAGE);
    if (row < 0 || row >= GetItemCount() || !GetItem(item))
        return false;
    return item.GetImage() == PICTURE_TICK;
}

// Notifies even if the tick was already as asked; a row outside the list changes nothing and sends
// nothing.
void BinListCtrl::Check(long row, bool tick)
{
    if (row < 0 || row >= GetItemCount())
        return;
    SetItemImage(row, tick ? PICTURE_TICK : PICTURE_UNTICK);
    SendCheckEvent();
}

// Sends no event itself, so that its callers can send a single one for the whole list.
void BinListCtrl::SetAllImages(int image)
{
    for (long row = 0; row < GetItemCount(); ++row)
        SetItemImage(row, image);
}

void BinListCtrl::CheckedAll()
{
    SetAllImages(PICTURE_TICK);
    SendCheckEvent();
}

void BinListCtrl::UnCheckedAll()
{
    SetAllImages(PICTURE_UNTICK);
    SendCheckEvent();
}

// True for an empty list as well, which keeps Delete disabled there.
bool BinListCtrl::IsAllUnChecked() const
{
    for (long row = 0; row < GetItemCount(); ++row)
        if (IsChecked(row))
            return false;
    return true;
}

// The handler runs before this returns. As a command event it also rises from the parent to
// windows further up, such as the screen around the panel.
void BinListCtrl::SendCheckEvent()
{
    wxWindow* parent = GetParent();
    if (!parent)
        return;
    wxCommandEvent event(wxEVT_BIN_CHECH_CLICK_EVENT, GetId());
    event.SetEventObject(this);
    parent->GetEventHandler()->ProcessEvent(event);
}

// Activation, by double click or Enter, toggles the row.
void BinListCtrl::OnActivated(wxListEvent& event)
{
    const long row = event.GetIndex();
    Check(row, !IsChecked(row));
}

void BinListCtrl::OnListKeyDown(wxListEvent& event)
{
    // Escape, not the space bar: the space bar already selects in the list.
    if (event.GetKeyCode() != WXK_ESCAPE)
    {
        // Lets the other keys, such as the arrows, keep their usual effect.
        event.Skip();
        return;
    }
    const long row = event.GetIndex();
    Check(row, !IsChecked(row));
}

void BinListCtrl::OnChar(wxKeyEvent& event)
{
    // The Escape that toggled a row must not also cancel the screen.
    if (event.GetKeyCode() != WXK_ESCAPE)
        event.Skip();
}

} // namespace Dravnel::UI
