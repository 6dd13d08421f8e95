// The commands of the offer list on its selection: the context menu, the keys, the row
// buttons, deleting, restoring, read marks and favourites.

#include "core/model/ModelApp.h"
#include "core/views/IItemsViewControler.h"
#include "data/CatalogItem.h"
#include "data/CounterHash.h"
#include "data/FavoriteHash.h"
#include "database/DataBaseProvider.h"
#include "ui/DravnelTaskBarIcon.h"
#include "ui/controls/AggregateFooterCtrl.h"
#include "ui/controls/FavoritePopUpStruct.h"
#include "ui/controls/ItemEvents.h"
#include "ui/controls/MessageListBox.h"
#include "ui/controls/ToolBarEvent.h"
#include "ui/messagedetail/IOfferViewsHost.h"
#include "ui/messview/IMessagesScreen.h"
#include "ui/messview/MessagesView.h"
#include "ui/popups/FavoritePopup.h"

#include <memory>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/thread.h>
#include <wx/utils.h>

namespace Dravnel::UI
{

namespace
{

// Null without a host or while the host has no model, so callers test the result before using it;
// favourites and read marks then do nothing.
Core::ModelApp* Model()
{
    IOfferViewsHost* host = IOfferViewsHost::Get();
    return host ? host->GetModel() : nullptr;
}

/// Holds the application's lock for a delete or restore; without a host (no application)
/// there is nothing to serialise with.
class AppLock
{
public:
    AppLock()
    {
        if (IOfferViewsHost* host = IOfferViewsHost::Get())
            m_lock = std::make_unique<wxCriticalSectionLocker>(host->GetAppLock());
    }

private:
    // A wxCriticalSectionLocker enters its section when built and cannot be empty, so it sits
    // behind a pointer that stays null when there is no host. The section is left when this member
    // is destroyed.
    std::unique_ptr<wxCriticalSectionLocker> m_lock;
};

/// The view's freeze for the span of a scope.
class FreezeScope
{
public:
    // wxWidgets counts freezes, so this scope may lie inside another one; the window paints again
    // only after the last Thaw.
    explicit FreezeScope(wxWindow* window) : m_window(window) { m_window->Freeze(); }
    ~FreezeScope() { m_window->Thaw(); }
    // A copy would thaw the window a second time for one Freeze, so copying is ruled out.
    FreezeScope(const FreezeScope&) = delete;
    FreezeScope& operator=(const FreezeScope&) = delete;

private:
    wxWindow* m_window;
};

} // namespace

void MessagesView::ShowContextMenu(wxMenu* menu, const wxPoint& point) { PopupMenu(menu, point); }

// Builds the menu anew for each call from the flags of the current selection. The view keeps
// ownership, and the next call deletes the menu returned by this one, so a caller must not hold on
// to the pointer.
wxMenu* MessagesView::CreateContextMenu()
{
    m_contextMenu = std::make_unique<wxMenu>();
    // The flags read below are recomputed here first; without this the entries would be enabled
    // for an earlier selection.
    SendMessageToUpdateExtButtons();
    wxMenu* menu = m_contextMenu.get();
    const auto add = [menu](int id, const wxString& label, bool enabled)
    {
        menu->Append(id, label, wxEmptyString, wxITEM_NORMAL);
        menu->Enable(id, enabled);
    };
    // In the bin the menu shrinks to deleting and restoring. Elsewhere "Mark as new" is enabled by
    // the read flag and "Mark as read" by the unread flag, so a mixed selection can offer both.
    if (m_type != Core::ItemsInGroupsBase::CATALOG_BIN)
    {
        add(ID_MARK_AS_NEW, _("Mark as new"), m_selectedRead);
        add(ID_MARK_AS_READ, _("Mark as read"), m_selectedUnread);
        menu->AppendSeparator();
        add(ID_PRINT_OFFERS, _("Print") + "\tCtrl+P", m_anySelected);
        add(ID_COMPARE_OFFERS, _("Compare"), m_comparingAllowed);
        menu->AppendSeparator();
    }
    add(ID_DELETE_OFFERS, _("Delete"), m_anySelected);
    if (m_type == Core::ItemsInGroupsBase::CATALOG_BIN)
        add(ID_RESTORE_OFFERS, _("Restore") + "\tCtrl+R", m_restoringAllowed);
    return menu;
}

void MessagesView::OnMouseRight(wxMouseEvent& event)
{
    // Not skipped: the menu acts on the selection, which takes the row under the pointer
    // first unless that row is already part of it.
    m_body->SelectRowForMenu(event.GetPosition());
    // The menu is created after the row has been selected, since CreateContextMenu takes its
    // enabled states from the selection.
    ShowContextMenu(CreateContextMenu(), event.GetPosition());
}

// Carries out the menu's commands. Printing and comparing are handed to the parent screen and do
// nothing when the parent is not an IMessagesScreen; an id not listed here is skipped so that
// other handlers can see it.
void MessagesView::OnContextMenu(wxCommandEvent& event)
{
    switch (event.GetId())
    {
    case ID_DELETE_OFFERS:
        DeleteSelectedMessages();
        break;
    case ID_PRINT_OFFERS:
        if (IMessagesScreen* screen = GetScreen())
            screen->DoPrint();
        break;
    case ID_COMPARE_OFFERS:
        if (IMessagesScreen* screen = GetScreen())
            screen->DoCompare();
        break;
    case ID_RESTORE_OFFERS:
        RestoreSelectedMessages();
        break;
    case ID_MARK_AS_NEW:
        MarkSelectedMessagesAsReadUnRead(false);
        break;
    case ID_MARK_AS_READ:
        MarkSelectedMessagesAsReadUnRead(true);
        break;
    default:
        event.Skip();
    }
}

void MessagesView::OnChar(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    // Without Ctrl the only key acted on is Delete, and only with something selected.
    if (!event.ControlDown())
    {
        if (key == WXK_DELETE && m_anySelected)
            DeleteSelectedMessages();
        return;
    }
    // In a char event wxWidgets reports Ctrl+A to Ctrl+Z as the codes 1 to 26, which the
    // WXK_CONTROL constants name, so these cases need no separate test of the letter.
    switch (key)
    {
    case WXK_CONTROL_A:
    {
        m_body->SelectAll();
        Core::ItemsInGroupsBase* items = m_body->GetMessages();
        // Finds the first real offer, passing over group headings, because the selection event
        // below has to carry an offer. With rows heading, offer, offer it stops at row 1.
        Core::CatalogItem* first = nullptr;
        for (size_t row = 0; items && !first && row < items->GetCount(); ++row)
            if (!(*items)[row]->IsGroup() && (*items)[row]->GetItem())
                first = (*items)[row]->GetItem()->GetCatalogItem();
        // An empty list, or one without offers, sends no selection event.
        if (!first)
            break;
        // The flags and caption buttons are brought up to date before the parent hears of the
        // selection.
        SendMessageToUpdateExtButtons();
        wxCommandEvent selected(wxEVT_LISTBOX, GetId());
        selected.SetEventObject(this);
        selected.SetClientData(first);
        SendToParent(selected);
        break;
    }
    case WXK_CONTROL_D:
        if (m_type == Core::ItemsInGroupsBase::CATALOG_CRITERIA && m_oneSelected)
            FavoriteSelected();
        break;
    case WXK_CONTROL_F:
    {
        // The search panel appears or goes and the layout follows within one freeze of the
        // grandparent, so the intermediate state is not painted. The same pointer guards both
        // halves, which keeps Freeze and Thaw paired.
        wxWindow* grandparent = GetParent() ? GetParent()->GetParent() : nullptr;
        if (grandparent)
            grandparent->Freeze();
        ShowHideSearch();
        if (grandparent)
        {
            grandparent->Layout();
            grandparent->Thaw();
        }
        break;
    }
    case WXK_CONTROL_N:
        if (m_type == Core::ItemsInGroupsBase::CATALOG_CRITERIA)
        {
            Controls::ToolBarEvent tool(Controls::wxEVT_COMMAND_DRAVNELTOOLBAR_TOOL_DROPDOWN,
                                        DravnelTaskBarIcon::ID_NEW_SEARCH_REQUEST);
            tool.SetEventObject(this);
            SendToParent(tool);
        }
        break;
    case WXK_CONTROL_P:
        if (m_anySelected)
            if (IMessagesScreen* screen = GetScreen())
                screen->DoPrint();
        break;
    case WXK_CONTROL_R:
        if (m_restoringAllowed)
            RestoreSelectedMessages();
        break;
    default:
        break;
    }
}

// The event's client data points to the row number in the full list rather than holding the number
// itself. The number is passed on by value, and an event without data is ignored.
void MessagesView::OnMessageDelete(wxCommandEvent& event)
{
    if (const auto* row = static_cast<const size_t*>(event.GetClientData()))
        DeleteMessage(*row);
}

void MessagesView::OnMessageRestore(wxCommandEvent& event)
{
    if (const auto* row = static_cast<const size_t*>(event.GetClientData()))
        RestoreMessage(*row);
}

// Lets the keyboard take the same path as a click on a row's favourite button: it fills in the
// request such a click would carry and calls the handler directly. The request can live on the
// stack because the handler is done with it before this method returns.
void MessagesView::FavoriteSelected()
{
    Core::CatalogItem* offer = GetSelectedCatalog();
    if (!offer)
        return;
    const wxRect rect = m_body->GetSelectedRect();
    Controls::FavoritePopUpStruct request;
    // The popup's corner is placed 60 pixels left of the row's right edge and 35 below its top: a
    // row at x 0, y 100 and 400 wide gives (340, 135), which is then turned into screen
    // coordinates.
    request.point = m_body->ClientToScreen(wxPoint(rect.x + rect.width - 60, rect.y + 35));
    request.messageId = offer->GetId();
    const int row = m_body->GetSelected();
    // GetSelected can be negative, which would become a huge number once unsigned, so 0 is used
    // instead.
    request.lineId = row >= 0 ? static_cast<uint64_t>(row) : 0;
    wxCommandEvent event(Controls::wxEVT_MESSAGE_FAVORITE_CLICK_EVENT, GetId());
    event.SetEventObject(this);
    event.SetClientData(&request);
    OnMessageFavorite(event);
}

// Works as a switch: an offer that is already a favourite is taken off the list at once, while any
// other opens the popup. Both the row button and FavoriteSelected end up here, and nothing happens
// without a request or a model.
void MessagesView::OnMessageFavorite(wxCommandEvent& event)
{
    const auto* request = static_cast<const Controls::FavoritePopUpStruct*>(event.GetClientData());
    Core::ModelApp* model = Model();
    if (!request || !model)
        return;
    const size_t offerId = static_cast<size_t>(request->messageId);
    if (Core::FavoriteHash::GetInstance()->IsFavotite(offerId))
    {
        Core::ArraySizeT one;
        one.Add(offerId);
        model->DeleteFavoriteItems(&one);
        m_body->RefreshRow(static_cast<size_t>(request->lineId));
        // When the offer just changed is also the selected one, the parent gets a new selection
        // event for it, so that what it shows of the offer can follow the change.
        Core::CatalogItem* selected = GetSelectedCatalog();
        if (selected && selected->GetId() == offerId)
        {
            wxCommandEvent show(wxEVT_LISTBOX, GetId());
            show.SetEventObject(this);
            show.SetClientData(selected);
            SendToParent(show);
        }
        wxCommandEvent update(wxEVT_UPDATE_FAVORITE_SCREEN_EVENT, GetId());
        update.SetEventObject(this);
        SendToParent(update);
        return;
    }
    // Made once and reused. Its parent is the body, and wxWidgets deletes child windows with their
    // parent, so there is no delete here.
    if (!m_favoritePopup)
        m_favoritePopup = new FavoritePopup(m_body, *model);
    // A popup already open keeps the offer and row it was opened for.
    if (m_favoritePopup->IsShown())
        return;
    m_favoritePopup->SetFavoriteMessageId(offerId);
    m_favoritePopup->SetLineId(static_cast<size_t>(request->lineId));
    m_favoritePopup->Position(request->point, wxSize(0, 0));
    m_favoritePopup->Popup(this);
    m_favoritePopup->Activate();
}

// Adds to both arrays in pairs, so ids[i] and rows[i] belong to the same offer.
// MarkSelectedMessagesAsReadUnRead and RemoveItems depend on this pairing and on the rows being
// full-list rows.
void MessagesView::FillSelectedItemsAndIds(Core::ArraySizeT& ids, Core::ArraySizeT& rows) const
{
    Core::ItemsInGroupsBase* items = m_body->GetMessages();
    if (!items)
        return;
    Core::ArraySizeT selected;
    m_body->FillSelectedItems(selected);
    // Headings, entries without an offer and rows past the end are left out here, so callers may
    // use the offer of each returned row without testing it.
    const auto append = [&](size_t row)
    {
        if (row >= items->GetCount())
            return;
        Core::ItemOrGroupData* entry = (*items)[row];
        if (entry->IsGroup() || !entry->GetItem())
            return;
        ids.Add(entry->GetItem()->GetCatalogItem()->GetId());
        rows.Add(row);
    };
    // The body numbers the rows it shows, while a closed group's offers exist only in the full
    // list, hence the conversion. With a closed group of 3 offers whose heading is at full row 10,
    // selecting the heading yields rows 11, 12 and 13. The heading of an open group adds nothing,
    // as its offers are rows that can be selected themselves.
    for (size_t visible : selected)
    {
        const size_t full = items->ConvertIndex(visible);
        if (full >= items->GetCount())
            continue;
        Core::ItemOrGroupData* entry = (*items)[full];
        if (!entry->IsGroup())
            append(full);
        else if (!entry->GetGroup()->IsOpen())
            for (size_t k = 1; k <= entry->GetGroup()->GetItemsCount(); ++k)
                append(full + k);
    }
}

// The ids and rows are gathered before DeselectAll, which would otherwise leave nothing to delete.
void MessagesView::DeleteSelectedMessages()
{
    Core::ArraySizeT ids;
    Core::ArraySizeT rows;
    FillSelectedItemsAndIds(ids, rows);
    DeselectAll();
    DeleteItems(&ids, rows);
    UpdateList(0, false);
}

// The row is taken as a full-list row without conversion, and on false neither array has been
// touched.
bool MessagesView::FillOfferRow(size_t row, Core::ArraySizeT& ids, Core::ArraySizeT& rows) const
{
    Core::ItemsInGroupsBase* items = m_body->GetMessages();
    if (!items || row >= items->GetCount() || (*items)[row]->IsGroup() || !(*items)[row]->GetItem())
        return false;
    ids.Add((*items)[row]->GetItem()->GetCatalogItem()->GetId());
    rows.Add(row);
    return true;
}

void MessagesView::DeleteMessage(size_t row)
{
    Core::ArraySizeT ids;
    Core::ArraySizeT rows;
    if (FillOfferRow(row, ids, rows))
        DeleteItems(&ids, rows);
}

void MessagesView::DeleteItems(Core::ArraySizeT* ids, Core::ArraySizeT& rows)
{
    if (!ids || ids->IsEmpty() || !m_controler)
        return;
    // While rows are read, the rows shown may not be the active node's (its counts would lose
    // offers it never listed) or may be rebuilt by a sort: the user is told to wait.
    if (m_readingRows)
    {
        TellListIsRead();
        return;
    }
    // Destroyed in reverse order: the window thaws first, then the cursor returns, and the lock is
    // released last, after the view has caught up with the controller.
    AppLock lock;
    wxBusyCursor busy;
    FreezeScope frozen(this);
    // The shown rows go only when the controller reports success, so a refused delete leaves the
    // list as it was.
    if (m_controler->DeleteItems(*ids, rows))
    {
        RemoveItems(rows);
        m_lastSelectedCount = 0;
        SendMessageToUpdateExtButtons();
    }
}

void MessagesView::RestoreSelectedMessages()
{
    Core::ArraySizeT ids;
    Core::ArraySizeT rows;
    FillSelectedItemsAndIds(ids, rows);
    RestoreItems(&ids, rows);
}

void MessagesView::RestoreMessage(size_t row)
{
    Core::ArraySizeT ids;
    Core::ArraySizeT rows;
    if (FillOfferRow(row, ids, rows))
        RestoreItems(&ids, rows);
}

void MessagesView::RestoreItems(Core::ArraySizeT* ids, Core::ArraySizeT& rows)
{
    if (!ids || ids->IsEmpty() || !m_controler)
        return;
    // While rows are read, the rows shown may not be the active node's (its counts would lose
    // offers it never listed) or may be rebuilt by a sort: the user is told to wait.
    if (m_readingRows)
    {
        TellListIsRead();
        return;
    }
    AppLock lock;
    // Deselecting costs nothing here, because the callers have already gathered the ids and rows.
    DeselectAll();
    wxBusyCursor busy;
    FreezeScope frozen(this);
    if (m_controler->RestoreItems(*ids, rows))
    {
        RemoveItems(rows);
        SendMessageToUpdateExtButtons();
    }
}

void MessagesView::TellListIsRead()
{
    wxMessageBox(_("The offer list is being read. Please try again once it shows."), _("Information"),
                 wxOK | wxICON_INFORMATION, this);
}

// Brings the shown list, the footer's figures and the body's row count in line with a delete or
// restore that the controller has carried out. The rows must ascend: for 4 and 7, removing 7 first
// leaves 4 in place, whereas removing 4 first would shift 7 to 6.
void MessagesView::RemoveItems(Core::ArraySizeT rows)
{
    Core::ItemsInGroupsBase* items = m_body->GetMessages();
    if (!items)
        return;
    // Stays set until the body has its new item count, as in between the rows and that count
    // disagree.
    m_busy = true;
    // The footer's figures lose the offers removed, or are counted afresh when they no
    // longer stand for the list, and show at once: the list may not be reloaded for long.
    const bool follows = m_figures.Follows(*items, items->GetRevision());
    // From the last row back, so that the rows still to remove keep their places.
    for (size_t i = rows.GetCount(); i-- > 0;)
    {
        if (rows[i] >= items->GetCount())
            continue;
        // The offer's price is taken out of the figures before RemoveItem, since the entry is gone
        // from the list afterwards.
        const Core::ItemOrGroupData* entry = (*items)[rows[i]];
        if (follows && !entry->IsGroup() && entry->GetItem() && entry->GetItem()->GetCatalogItem())
            m_figures.Remove(*entry->GetItem()->GetCatalogItem());
        items->RemoveItem(rows[i]);
    }
    // The removals changed the list, so the figures that were adjusted along the way are told to
    // stand for its present state; otherwise the test below would force a recount.
    if (follows)
        m_figures.Seen(*items);
    // Figures that stood for another state of the list, or lost an extreme price, which
    // only a count of the rows finds again.
    if (!m_figures.Follows(*items, items->GetRevision()))
        m_figures.Recount(*items);
    ShowFigures();
    m_footer->Refresh(false);
    SetItemCount(items->GetGroupCount());
    m_busy = false;
}

// Writes the mark to the database first and touches memory only when that succeeded, so the two
// cannot drift apart on a refusal. Then the offers, their rows and the counters follow, and
// finally the screen's statistic.
void MessagesView::MarkSelectedMessagesAsReadUnRead(bool read)
{
    Core::ArraySizeT ids;
    Core::ArraySizeT rows;
    FillSelectedItemsAndIds(ids, rows);
    Core::ModelApp* model = Model();
    Core::DataBaseProvider* provider = model ? model->GetDataBaseProvider() : nullptr;
    if (ids.IsEmpty() || !provider)
        return;
    if (!provider->MarkCatalogItems(ids, read))
        return;
    m_selectedRead = read;
    m_selectedUnread = !read;
    Core::ItemsInGroupsBase* items = m_body->GetMessages();
    // Runs backwards because ids shrinks on the way: dropping entry 1 of 3 moves only entry 2,
    // which has been dealt with, so ids[i] and rows[i] still match for entry 0.
    for (size_t i = ids.GetCount(); i-- > 0;)
    {
        Core::CatalogItem* offer = (*items)[rows[i]]->GetItem()->GetCatalogItem();
        const int state = offer->GetStateTypeId();
        // An offer already in the wanted state is dropped from ids, so that the counters below
        // move only by the offers that really changed. Marking 5 offers as read when 2 are read
        // already passes 3 ids on.
        if (((state & Core::CatalogItem::STATE_READ) != 0) == read)
        {
            ids.RemoveAt(i);
            continue;
        }
        // The bin bit stays as it is, as in the database.
        offer->SetStateTypeId(read ? state | Core::CatalogItem::STATE_READ : state & Core::CatalogItem::STATE_BIN);
        // Rows holds full-list positions, while RefreshLine needs the body's own numbering, so the
        // entry is converted back.
        RefreshLine(items->GetIndex((*items)[rows[i]]));
    }
    if (read)
        Core::CounterHash::GetInstance()->ReadMessages(ids);
    else
        Core::CounterHash::GetInstance()->UnReadMessages(ids);
    if (IMessagesScreen* screen = GetScreen())
        screen->UpdateStatistic();
}

} // namespace Dravnel::UI
