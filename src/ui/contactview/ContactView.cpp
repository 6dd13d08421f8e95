/*
 * Shows the model's stored contacts as a report list, with sortable header columns over a list box
 * body that draws the rows. A column click, a search or a filter first writes its settings into
 * the shared contact list of the model, then has the model read the contacts again, and last hands
 * the result to the body, so these three steps must keep their order. Selections, commands and
 * button states go to the parent window as events, handled synchronously. Deleting changes the
 * database first and the rows only after that succeeded, then asks the contacts tree for a
 * recount.
 */
#include "ui/contactview/ContactView.h"

#include "core/model/ModelApp.h"
#include "core/model/StorageData.h"
#include "core/search/Search.h"
#include "data/ContactItems.h"
#include "data/CountryInformation.h"
#include "data/ItemOrGroupData.h"
#include "database/DataBaseProvider.h"
#include "ui/aui/AuiMainManager.h"
#include "ui/aui/ExtendedButtonStateHash.h"
#include "ui/controls/ContactListBox.h"
#include "ui/controls/ItemEvents.h"
#include "ui/controls/SearchFilterContactsPanel.h"
#include "ui/controls/SearchFilterStrip.h"
#include "ui/messagedetail/IOfferViewsHost.h"
#include "ui/messview/MessagesViewEvents.h"
#include "ui/navigate/NavigateEvents.h"

#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/srchctrl.h>
#include <wx/utils.h>

namespace Dravnel::UI
{

namespace
{

using Strip = Controls::SearchFilterStrip;

const wxColour arrowColour(0x80, 0x80, 0x80);
/// A colour no arrow pixel has: the header picture's transparent part.
const wxColour maskColour(255, 0, 255);
// Used for the pictures and for the image list that holds them, so the two sizes cannot drift
// apart.
constexpr int pictureSize = 16;
/// The arrow's five rows are rows 7 to 11 of the picture.
constexpr int arrowTop = 7;

/// A 16 x 16 header picture: blank (0), or a triangle with a 9-pixel base pointing up (1)
/// or down (-1).
wxBitmap MakeArrow(int direction)
{
    // The whole picture is filled with the mask colour first; whatever the arrow does not paint
    // over stays transparent.
    wxImage image(pictureSize, pictureSize);
    image.SetRGB(wxRect(0, 0, pictureSize, pictureSize), maskColour.Red(), maskColour.Green(), maskColour.Blue());
    if (direction != 0)
        for (int row = 0; row < 5; ++row)
        {
            // Row widths 1, 3, 5, 7, 9 from the point to the base.
            const int y = direction > 0 ? arrowTop + row : arrowTop + 4 - row;
            // Each row is centred on column 7. Pointing up, row 0 is one pixel at x 7, y 7 and row
            // 4 is nine pixels from x 3 at y 11; pointing down, the same widths run from y 11 up
            // to y 7.
            image.SetRGB(wxRect((pictureSize - 1) / 2 - row, y, 2 * row + 1, 1), arrowColour.Red(), arrowColour.Green(),
                         arrowColour.Blue());
        }
    // Must be set before the conversion, because the bitmap takes its mask from the image.
    image.SetMaskColour(maskColour.Red(), maskColour.Green(), maskColour.Blue());
    return wxBitmap(image);
}

// Null while there is no host or the host has no model, so callers test the result.
Core::ModelApp* Model()
{
    IOfferViewsHost* host = IOfferViewsHost::Get();
    return host ? host->GetModel() : nullptr;
}

// Null as well when the model has no storage data yet. The list belongs to the model: sort, search
// and filter settings made on it outlive this view.
Core::ContactItems* StoredContacts()
{
    Core::ModelApp* model = Model();
    return model && model->GetStorageData() ? model->GetStorageData()->GetContacts() : nullptr;
}

/// The contact id of a full-list row; false for a heading or a row out of range.
bool ContactIdAt(const Core::ItemsInGroupsBase& items, size_t row, size_t& id)
{
    // The order of the tests matters: the range check guards the index, and the heading check
    // comes before the row is asked for its contact. On false the caller's id keeps its old value.
    if (row >= items.GetCount() || items[row]->IsGroup() || !items[row]->GetItem() ||
        !items[row]->GetItem()->GetContact())
        return false;
    id = items[row]->GetItem()->GetContact()->GetId();
    return true;
}

} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(ContactView, Controls::wxHtmlListCtrl)
    EVT_LISTBOX(wxID_ANY, ContactView::OnSelected)
    EVT_LIST_COL_CLICK(wxID_ANY, ContactView::OnColumnclick)
    EVT_BUTTON(Strip::ID_SEARCH_CLOSE, ContactView::OnCloseSearchFilter)
    EVT_BUTTON(Strip::ID_FIND, ContactView::OnSearchNow)
    EVT_SEARCHCTRL_SEARCH_BTN(Strip::ID_SEARCH_BOX, ContactView::OnSearchNow)
    EVT_TEXT_ENTER(Strip::ID_SEARCH_BOX, ContactView::OnSearchNow)
    EVT_BUTTON(Strip::ID_SEARCH_RESET, ContactView::OnClearSearch)
    EVT_BUTTON(Strip::ID_APPLY, ContactView::OnApplyFilter)
    EVT_BUTTON(Strip::ID_FILTER_RESET, ContactView::OnResetFilter)
    EVT_CHAR(ContactView::OnChar)
    EVT_MENU(wxID_ANY, ContactView::OnContextMenu)
wxEND_EVENT_TABLE()
    // clang-format on

    ContactView::ContactView(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size, long style,
                             const wxString& name)
{
    // Create makes the body that Fill needs, so the two calls cannot change places.
    Create(parent, id, position, size, style, name);
    Fill();
}

ContactView::~ContactView() = default;

bool ContactView::Create(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size, long style,
                         const wxString& name)
{
    const bool created =
        Controls::wxHtmlListCtrl::Create(parent, id, position, size, style | wxLC_REPORT, wxDefaultValidator, name);
    // The body is a child window, so wxWidgets destroys it together with the view.
    m_body = new Controls::ContactListBox(this, true);
    SetListBox(m_body);
    // Mouse events do not travel up to the parent window, so the event table of the view would
    // miss a right click on the body.
    m_body->Bind(wxEVT_RIGHT_DOWN, &ContactView::OnMouseRight, this);
    return created;
}

// Pictures come before the columns that refer to them by index, and columns before the rows.
void ContactView::Fill()
{
    PrepareResources();
    FillForm();
    FillContent();
}

void ContactView::PrepareResources()
{
    // The order of adding gives the indices that SetSortIcon uses: 0 blank, 1 up, 2 down.
    auto* images = new wxImageList(pictureSize, pictureSize, true, 3);
    images->Add(MakeArrow(0));
    images->Add(MakeArrow(1));
    images->Add(MakeArrow(-1));
    AssignImageList(images);
}

void ContactView::FillForm()
{
    // The shared column names are made with the first contact list of the process.
    if (Core::ContactItems::GetCountColumnName() == 0)
        Core::ContactItems names;
    // The column number doubles as the sort key: OnColumnclick casts it to SORT_BY, so the column
    // order has to match that enumeration.
    for (size_t column = 0; column < Core::ContactItems::GetCountColumnName(); ++column)
    {
        wxListItem item;
        item.SetMask(wxLIST_MASK_TEXT | wxLIST_MASK_IMAGE | wxLIST_MASK_WIDTH);
        item.SetText(Core::ContactItems::GetColumnName(column));
        // The blank picture: no column shows an arrow before the first click on a header.
        item.SetImage(0);
        item.SetWidth(wxLIST_AUTOSIZE_USEHEADER);
        InsertColumn(column, item);
    }
}

void ContactView::FillContent()
{
    wxBusyCursor busy;
    // Nothing is read from the database here; the list shows what the model already holds.
    UpdateList(false);
}

// Takes the rows as the model has them now. Callers that changed the sort, search or filter call
// Reread first, or the old rows would be shown again.
void ContactView::UpdateList(bool reset)
{
    Core::ContactItems* items = StoredContacts();
    if (items)
    {
        m_body->SetItems(items, reset);
        SetItemCount(items->GetGroupCount());
    }
    else
        SetItemCount(0);
    // Sent for an empty list too, so the parent learns that the former selection may be gone. The
    // first one goes out while the constructor is still running.
    SendSelectEvent();
    Refresh(true);
}

// Null is allowed and leaves the view without search and filter; the event handlers test the
// pointer before they use the panel.
void ContactView::SetSearchFilter(Controls::SearchFilterContactsPanel* panel)
{
    m_pSearchFilter = panel;
    if (!panel)
        return;
    // The panel lives on the screen's parent, not in the view: its controls' events never
    // reach the view's table, so the view connects to them by id.
    const auto bind =
        [panel, this](int id, const wxEventTypeTag<wxCommandEvent>& type, void (ContactView::*handler)(wxCommandEvent&))
    {
        // A control missing from the panel costs only its own function: it is logged and the
        // others are still connected.
        if (wxWindow* control = panel->FindWindow(id))
            control->Bind(type, handler, this);
        else
            wxLogError("The contact search and filter panel has no control %d.", id);
    };
    bind(Strip::ID_SEARCH_CLOSE, wxEVT_BUTTON, &ContactView::OnCloseSearchFilter);
    bind(Strip::ID_FILTER_CLOSE, wxEVT_BUTTON, &ContactView::OnCloseSearchFilter);
    bind(Strip::ID_FIND, wxEVT_BUTTON, &ContactView::OnSearchNow);
    bind(Strip::ID_SEARCH_BOX, wxEVT_TEXT_ENTER, &ContactView::OnSearchNow);
    bind(Strip::ID_SEARCH_BOX, wxEVT_SEARCH, &ContactView::OnSearchNow);
    bind(Strip::ID_SEARCH_RESET, wxEVT_BUTTON, &ContactView::OnClearSearch);
    bind(Strip::ID_APPLY, wxEVT_BUTTON, &ContactView::OnApplyFilter);
    bind(Strip::ID_FILTER_RESET, wxEVT_BUTTON, &ContactView::OnResetFilter);
}

bool ContactView::FilterIsActive() const { return m_pSearchFilter && m_pSearchFilter->FilterIsActive(); }

bool ContactView::SearchIsActive() const { return m_pSearchFilter && m_pSearchFilter->SearchIsActive(); }

// Hides the panel only when its search part is in front. With the filter part in front, the panel
// stays open and switches to search. The new layout is left to the caller, as OnChar does it.
void ContactView::ShowHideSearch()
{
    if (!m_pSearchFilter)
        return;
    if (m_pSearchFilter->IsShown() && m_pSearchFilter->IsSearchShown())
        m_pSearchFilter->Hide();
    else
    {
        m_pSearchFilter->ShowSearch();
        m_pSearchFilter->Show();
    }
    SendMessageToUpdateExtButtons();
}

// The mirror image of ShowHideSearch: an open search part is replaced by the filter, an open
// filter part is hidden.
void ContactView::ShowHideFilter()
{
    if (!m_pSearchFilter)
        return;
    if (m_pSearchFilter->IsShown() && m_pSearchFilter->IsFilterShown())
        m_pSearchFilter->Hide();
    else
    {
        m_pSearchFilter->ShowFilter();
        m_pSearchFilter->Show();
    }
    SendMessageToUpdateExtButtons();
}

// Goes straight to the parent's handler, past the view's own event table, so a list box event sent
// this way does not run OnSelected again.
void ContactView::SendToParent(wxEvent& event)
{
    if (wxWindow* parent = GetParent())
        parent->GetEventHandler()->ProcessEvent(event);
}

// Carries no contact, unlike the event that OnSelected passes on; a receiver has to expect null
// client data.
void ContactView::SendSelectEvent()
{
    wxCommandEvent event(wxEVT_LISTBOX, GetId());
    event.SetEventObject(this);
    SendToParent(event);
}

bool ContactView::IsContactSelected() const
{
    const Core::ItemsInGroupsBase* items = m_body->GetItems();
    if (!items)
        return false;
    Core::ArraySizeT rows;
    m_body->FillSelectedItems(rows);
    size_t id = 0;
    // Selected rows are counted as displayed, while the list also counts the rows inside closed
    // groups; ConvertIndex leads from one to the other. A selected heading is no contact and does
    // not count.
    for (size_t visible : rows)
        if (ContactIdAt(*items, items->ConvertIndex(visible), id))
            return true;
    return false;
}

void ContactView::SendMessageToUpdateExtButtons()
{
    wxWindow* parent = GetParent();
    if (!parent)
        return;
    ExtendedButtonStateHash states;
    // Depends on the current selection, so this method has to run after each change of the
    // selection or the rows.
    states[ID_EXT_DELETE] = IsContactSelected() ? EXT_BUTTON_ENABLED : EXT_BUTTON_DISABLED;
    const auto mark = [&states](int id, bool active, bool shown)
    {
        // The base state tells whether the criterion is in force, the checked flag whether its
        // part of the panel is open. With a filter applied and the search part open, the filter
        // button is applied but unchecked, and the search button enabled and checked.
        int state = active ? EXT_BUTTON_APPLIED : EXT_BUTTON_ENABLED;
        states[id] = shown ? state | EXT_BUTTON_CHECKED : state;
    };
    const bool panelShown = m_pSearchFilter && m_pSearchFilter->IsShown();
    mark(ID_EXT_FILTER, FilterIsActive(), panelShown && m_pSearchFilter->IsFilterShown());
    mark(ID_EXT_SEARCH, SearchIsActive(), panelShown && m_pSearchFilter->IsSearchShown());
    states[ID_EXT_PRINT] = EXT_BUTTON_HIDDEN;
    states[ID_EXT_RESTORE] = EXT_BUTTON_HIDDEN;
    wxCommandEvent event(wxEVT_AUI_EXTENTED_BUTTONS_UPDATE_EVENT, parent->GetId());
    event.SetEventObject(parent);
    // The address of a local: it is valid only because ProcessEvent returns after the handlers
    // have run. A receiver must copy what it wants to keep, and the event must not be queued.
    event.SetClientData(&states);
    event.SetInt(0);
    parent->GetEventHandler()->ProcessEvent(event);
}

void ContactView::MinimizeDetail()
{
    wxCommandEvent event(wxEVT_MINIMIZE_DETAIL_EVENT, GetId());
    event.SetEventObject(this);
    // Starts at the view itself; as a command event it climbs to the parent windows until one
    // handles it.
    GetEventHandler()->ProcessEvent(event);
}

int ContactView::GetColumnImage(int column) const
{
    wxListItem item;
    item.SetMask(wxLIST_MASK_IMAGE);
    return GetColumn(column, item) ? item.GetImage() : -1;
}

// ---- selection and sorting ----

void ContactView::OnSelected(wxCommandEvent& event)
{
    // Without a selected contact the event ends here and the parent does not see it.
    Core::Contact* contact = m_body->GetSelectedContact();
    if (!contact)
        return;
    event.SetClientData(contact);
    SendMessageToUpdateExtButtons();
    // Lets the event travel on to the parent, now with the contact as its client data.
    event.Skip();
}

// Reads the contacts of this view's kind anew. A failure is only logged, and the callers go on to
// show what the model then holds.
void ContactView::Reread()
{
    if (Core::ModelApp* model = Model())
        if (!model->RereadContacts(m_contactType))
            wxLogError("The contacts of kind %d could not be read: %s", static_cast<int>(m_contactType),
                       model->GetDataBaseProvider() ? model->GetDataBaseProvider()->GetExceptionInfo() : wxString());
}

void ContactView::OnColumnclick(wxListEvent& event)
{
    const int column = event.GetColumn();
    // The cast to SORT_BY below needs a valid key, so clicks outside the columns (negative) and on
    // columns behind the last sort key are ignored.
    if (column < 0 || column > Core::ContactItems::SORT_RATING)
        return;
    // A second click on the same column reverses the direction; another column keeps the current
    // one. From column 0 ascending, a click on 2 sorts by 2 ascending, the next click on 2
    // descending.
    m_nClickedColumn = column;
    if (column == m_nSortColumn)
        m_bAscending = !m_bAscending;
    else
        m_nSortColumn = column;
    {
        wxBusyCursor busy;
        // Taken before the reread. A list without rows is not rebuilt; only the sort settings and
        // the arrow change.
        const bool hadRows = GetItemCount() > 0;
        if (Core::ContactItems* items = StoredContacts())
        {
            items->SetSortedAscending(m_bAscending);
            items->SetSortedBy(static_cast<Core::ContactItems::SORT_BY>(m_nSortColumn));
        }
        Reread();
        if (hadRows)
            UpdateList(true);
    }
    SetSortIcon();
}

void ContactView::SetSortIcon()
{
    // Visits every column, so the arrow of the previously clicked one is replaced by the blank
    // picture. The mask limits the change to the picture; text and width stay.
    for (size_t column = 0; column < GetColumnCount(); ++column)
    {
        wxListItem item;
        item.SetMask(wxLIST_MASK_IMAGE);
        if (!GetColumn(static_cast<int>(column), item))
            continue;
        item.SetImage(static_cast<int>(column) == m_nClickedColumn ? (m_bAscending ? 1 : 2) : 0);
        SetColumn(static_cast<int>(column), item);
    }
}

// ---- search and filter ----

void ContactView::ApplySearchFilter()
{
    {
        // The inner block ends the busy cursor before the events below reach other windows.
        wxBusyCursor busy;
        Reread();
        UpdateList(true);
    }
    SendMessageToUpdateExtButtons();
    MinimizeDetail();
}

// Expects a panel; the callers have checked it. The text is stored in the form made by
// GetRequestString, the same form OnSearchNow compares with.
void ContactView::StoreSearchRequest()
{
    if (Core::ContactItems* items = StoredContacts())
        items->SetSearchRequest(Core::Search::GetRequestString(m_pSearchFilter->GetSearchText()));
}

void ContactView::OnSearchNow(wxCommandEvent&)
{
    if (!m_pSearchFilter)
        return;
    // GTK's search box raises both the Enter and the search event for one Enter key: the
    // first one searches, the second finds the same text applied and reloads nothing.
    const wxString request = Core::Search::GetRequestString(m_pSearchFilter->GetSearchText());
    Core::ContactItems* items = StoredContacts();
    // Worked out before the panel handles the search, so it describes the state the previous
    // search left. The same text with the search switched off still counts as new.
    const bool applied = items && m_pSearchFilter->SearchIsActive() && items->GetSearchRequest() == request;
    m_pSearchFilter->OnSearchNow();
    if (applied)
        return;
    StoreSearchRequest();
    ApplySearchFilter();
}

void ContactView::OnClearSearch(wxCommandEvent&)
{
    if (!m_pSearchFilter)
        return;
    // The panel clears its fields first, because StoreSearchRequest reads the text back from it.
    m_pSearchFilter->OnClearSearch();
    StoreSearchRequest();
    ApplySearchFilter();
}

// Copies the panel's fields into the filter object of the contact list; it takes effect with the
// next Reread. Expects a panel, which the callers have checked.
void ContactView::StoreFilter()
{
    Core::ContactItems* items = StoredContacts();
    if (!items)
        return;
    Core::ContactFilter* filter = items->GetFilter();
    filter->SetZipCode(m_pSearchFilter->GetZipText());
    // A negative index means that no country is chosen and gives an empty code; any other is the
    // country's position in CountryInformation.
    const int country = m_pSearchFilter->GetCountry();
    filter->SetCountryCode(
        country < 0 ? wxString() : Core::CountryInformation::GetInstance()->GetIso2(static_cast<size_t>(country)));
    filter->SetCity(m_pSearchFilter->GetCityText());
}

void ContactView::OnApplyFilter(wxCommandEvent&)
{
    if (!m_pSearchFilter)
        return;
    // As with the search, the panel acts first and StoreFilter then reads its fields.
    m_pSearchFilter->OnApplyFilter();
    StoreFilter();
    ApplySearchFilter();
}

void ContactView::OnResetFilter(wxCommandEvent&)
{
    if (!m_pSearchFilter)
        return;
    m_pSearchFilter->OnResetFilter();
    StoreFilter();
    ApplySearchFilter();
}

void ContactView::OnCloseSearchFilter(wxCommandEvent&)
{
    if (!m_pSearchFilter)
        return;
    // Closing stores no criteria here and rereads nothing; the rows stay as they are loaded.
    m_pSearchFilter->OnClose();
    wxWindow* parent = m_pSearchFilter->GetParent();
    // Hiding and laying out happen in one repaint. Every Freeze needs its Thaw, hence the same
    // test at both ends.
    if (parent)
        parent->Freeze();
    m_pSearchFilter->Hide();
    if (parent)
        parent->Layout();
    SendMessageToUpdateExtButtons();
    if (parent)
        parent->Thaw();
}

// ---- keys and the context menu ----

void ContactView::OnChar(wxKeyEvent& event)
{
    if (!event.ControlDown())
        return;
    // A character event delivers Ctrl with a letter as a control code, A as 1 and F as 6, so the
    // plain letters would not match.
    switch (event.GetKeyCode())
    {
    case WXK_CONTROL_F:
    {
        // The panel is a child of the screen's parent, two levels above the view, so that window
        // has to lay itself out again.
        wxWindow* parent = GetParent() ? GetParent()->GetParent() : nullptr;
        if (parent)
            parent->Freeze();
        ShowHideSearch();
        if (parent)
        {
            parent->Layout();
            parent->Thaw();
        }
        break;
    }
    case WXK_CONTROL_A:
        m_body->SelectAll();
        // The selection is complete before the buttons and the parent are told, since both look at
        // it.
        m_body->SaveSelected();
        SendMessageToUpdateExtButtons();
        SendSelectEvent();
        break;
    default:
        break;
    }
}

// The view owns the menu and replaces it on each call, so a pointer from an earlier call is no
// longer valid.
wxMenu* ContactView::CreateContextMenu()
{
    m_pMenu = std::make_unique<wxMenu>();
    SendMessageToUpdateExtButtons();
    const size_t selected = GetSelectedCount();
    wxMenu* menu = m_pMenu.get();
    const auto add = [menu](int id, const wxString& label, bool enabled)
    {
        menu->Append(id, label);
        menu->Enable(id, enabled);
    };
    // Showing cars and editing need exactly one selected row, deleting at least one.
    add(ID_CONTACT_SELLER_CARS, _("View all seller's cars"), selected == 1);
    menu->AppendSeparator();
    add(ID_CONTACT_EDIT, _("Edit"), selected == 1);
    add(ID_CONTACT_DELETE, _("Delete"), selected > 0);
    return menu;
}

void ContactView::OnMouseRight(wxMouseEvent& event)
{
    // Not skipped: the menu acts on the selection, which takes the row under the pointer
    // first unless that row is already part of it.
    m_body->SelectRowForMenu(event.GetPosition());
    // The pointer position is relative to the body, the menu position to the view: with the body
    // at (0, 24), a click at (50, 10) opens the menu at (50, 34).
    PopupMenu(CreateContextMenu(), m_body->GetPosition() + event.GetPosition());
}

void ContactView::OnContextMenu(wxCommandEvent& event)
{
    switch (event.GetId())
    {
    // Both act on the one selected contact, which the menu was built for, whichever row the
    // pointer rests on when the menu closes.
    case ID_CONTACT_SELLER_CARS:
        if (Core::Contact* contact = m_body->GetSelectedContact())
        {
            wxCommandEvent command(wxEVT_MENU, ID_SHOW_SELLER_OFFERS);
            command.SetEventObject(this);
            command.SetClientData(contact);
            SendToParent(command);
        }
        break;
    case ID_CONTACT_EDIT:
        if (Core::Contact* contact = m_body->GetSelectedContact())
            Controls::SendItemEvent(GetParent() ? GetParent()->GetEventHandler() : nullptr, this,
                                    Controls::wxEVT_MESSAGE_EDIT_CLICK_EVENT, contact);
        break;
    case ID_CONTACT_DELETE:
        DeleteSelectedItems();
        break;
    default:
        // The seller's offers (2201) from a row button and any other command go on to the
        // screen.
        event.Skip();
        break;
    }
}

// ---- deleting ----

void ContactView::FillSelectedItemsAndIds(Core::ArraySizeT& ids, Core::ArraySizeT& rows) const
{
    // Fills two parallel arrays: the id at a position belongs to the full-list row at the same
    // position. Without a list both stay as they were.
    const Core::ItemsInGroupsBase* items = m_body->GetItems();
    if (!items)
        return;
    Core::ArraySizeT visible;
    m_body->FillSelectedItems(visible);
    for (size_t row : visible)
    {
        const size_t full = items->ConvertIndex(row);
        if (full >= items->GetCount())
            continue;
        size_t id = 0;
        const Core::ItemOrGroupData* entry = (*items)[full];
        // A closed heading stands for its hidden contacts: one at full row 4 with three contacts
        // adds rows 5, 6 and 7. An open heading adds nothing, because its contacts are displayed
        // rows with a selection of their own, and adding them here could list them twice.
        if (!entry->IsGroup())
        {
            if (ContactIdAt(*items, full, id))
            {
                ids.Add(id);
                rows.Add(full);
            }
        }
        else if (!entry->GetGroup()->IsOpen())
            for (size_t k = 1; k <= entry->GetGroup()->GetItemsCount(); ++k)
                if (ContactIdAt(*items, full + k, id))
                {
                    ids.Add(id);
                    rows.Add(full + k);
                }
    }
}

void ContactView::DeleteSelectedItems()
{
    if (wxMessageBox(_("Contacts will be permanently deleted! You will not be able to restore them. Do you want "
                       "to delete them?"),
                     _("Delete"), wxOK | wxCANCEL | wxICON_QUESTION) != wxOK)
        return;
    Core::ArraySizeT ids;
    Core::ArraySizeT rows;
    // Has to come before DeselectAll, which clears the selection these arrays are made from.
    FillSelectedItemsAndIds(ids, rows);
    DeselectAll();
    if (ids.IsEmpty())
        return;
    Core::ModelApp* model = Model();
    bool deleted = false;
    {
        wxBusyCursor busy;
        // Without a model this counts as a failure and is reported below.
        deleted = model && model->DeleteContacts(ids);
    }
    if (!deleted)
    {
        // The rows stay: the database still holds every one of them.
        wxMessageBox(_("The contacts could not be deleted.") + "\n" +
                         (model ? model->GetErrorInfo() : wxString(_("The database is not open."))),
                     _("Error"), wxOK | wxICON_ERROR);
        SendMessageToUpdateExtButtons();
        return;
    }
    // The full-list rows collected above are still valid here, because the list has not been
    // changed in between.
    RemoveItems(rows);
    UpdateList(true);
    SendMessageToUpdateExtButtons();
    if (m_pContactTree)
    {
        // The tree shows the number of contacts per kind, which the deletion has changed.
        wxCommandEvent recount(Controls::wxEVT_FILL_STATISTIC_EVENT, GetId());
        recount.SetEventObject(this);
        m_pContactTree->ProcessEvent(recount);
    }
}

void ContactView::RemoveItems(Core::ArraySizeT rows)
{
    Core::ItemsInGroupsBase* items = m_body->GetItems();
    if (!items)
        return;
    size_t count = GetItemCount();
    // Runs from the last row to the first and relies on ascending rows: removing row 5 leaves row
    // 2 in place, whereas removing row 2 first would move row 5 to 4.
    for (size_t k = rows.GetCount(); k > 0; --k)
    {
        // A true result stands for two rows gone instead of one. The count stops at zero, as an
        // unsigned value would wrap round to a huge number.
        const size_t removed = items->RemoveItem(rows[k - 1]) ? 2 : 1;
        count = count >= removed ? count - removed : 0;
    }
    SetItemCount(count);
}

} // namespace Dravnel::UI
