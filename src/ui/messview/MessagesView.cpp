#include "ui/messview/MessagesView.h"

#include "configuration/ConfigurationClassInfo.h"
#include "configuration/FieldInfo.h"
#include "configuration/Settings.h"
#include "core/model/ModelApp.h"
#include "core/search/Search.h"
#include "core/views/IItemsViewControler.h"
#include "data/AggregateInformation.h"
#include "data/ArrayCatalogs.h"
#include "data/CatalogItem.h"
#include "data/ExchangeRateInfo.h"
#include "data/Inform.h"
#include "database/DataBaseProvider.h"
#include "ui/DravnelTaskBarIcon.h"
#include "ui/aui/AuiMainManager.h"
#include "ui/aui/ExtendedButtonStateHash.h"
#include "ui/controls/AggregateFooterCtrl.h"
#include "ui/controls/ItemEvents.h"
#include "ui/controls/MessageListBox.h"
#include "ui/controls/SearchFilterPanel.h"
#include "ui/controls/SearchFilterStrip.h"
#include "ui/messagedetail/IOfferViewsHost.h"
#include "ui/messview/IMessagesScreen.h"
#include "ui/messview/MessagesViewEvents.h"
#include "ui/popups/FavoritePopup.h"

#include <wx/app.h>
#include <wx/listctrl.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/srchctrl.h>
#include <wx/time.h>
#include <wx/utils.h>

#ifdef __WXGTK__
#include <gdk/gdk.h>
#include <gtk/gtk.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif
#endif

namespace Dravnel::UI
{

namespace
{

using Strip = Controls::SearchFilterStrip;

/// The grey of the header's sort arrows.
const wxColour arrowColour(0x80, 0x80, 0x80);
/// A colour no arrow pixel has: the header picture's transparent part.
const wxColour maskColour(255, 0, 255);
constexpr int arrowSize = 16;

/// A 16 x 16 header picture: blank, or a five-row triangle pointing up or down.
wxBitmap MakeArrow(int direction)
{
    wxImage image(arrowSize, arrowSize);
    image.SetRGB(wxRect(0, 0, arrowSize, arrowSize), maskColour.Red(), maskColour.Green(), maskColour.Blue());
    if (direction != 0)
    {
        const int top = (arrowSize - 5) / 2;
        for (int row = 0; row < 5; ++row)
        {
            // Row widths 1, 3, 5, 7, 9 from the point to the base.
            const int width = 2 * row + 1;
            const int y = direction > 0 ? top + row : top + 4 - row;
            image.SetRGB(wxRect((arrowSize - 1) / 2 - row, y, width, 1), arrowColour.Red(), arrowColour.Green(),
                         arrowColour.Blue());
        }
    }
    image.SetMaskColour(maskColour.Red(), maskColour.Green(), maskColour.Blue());
    return wxBitmap(image);
}

Core::DataBaseProvider* Provider()
{
    IOfferViewsHost* host = IOfferViewsHost::Get();
    Core::ModelApp* model = host ? host->GetModel() : nullptr;
    return model ? model->GetDataBaseProvider() : nullptr;
}

/// The offer of a full-list row, or null for a heading or a row past the end.
Core::CatalogItem* OfferAt(const Core::ItemsInGroupsBase& items, size_t row)
{
    if (row >= items.GetCount())
        return nullptr;
    Core::ItemOrGroupData* entry = items[row];
    if (entry->IsGroup() || !entry->GetItem())
        return nullptr;
    return entry->GetItem()->GetCatalogItem();
}

} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(MessagesView, Controls::wxHtmlListCtrl)
    EVT_LISTBOX(wxID_ANY, MessagesView::OnSelected)
    EVT_LISTBOX_DCLICK(wxID_ANY, MessagesView::OnDClick)
    EVT_LIST_COL_CLICK(wxID_ANY, MessagesView::OnColumnClick)
    EVT_COMMAND(wxID_ANY, Controls::wxEVT_MESSAGE_DELETE_CLICK_EVENT, MessagesView::OnMessageDelete)
    EVT_COMMAND(wxID_ANY, Controls::wxEVT_MESSAGE_RESTORE_CLICK_EVENT, MessagesView::OnMessageRestore)
    EVT_COMMAND(wxID_ANY, Controls::wxEVT_MESSAGE_FAVORITE_CLICK_EVENT, MessagesView::OnMessageFavorite)
    EVT_BUTTON(Strip::ID_SEARCH_CLOSE, MessagesView::OnCloseSearchFilter)
    EVT_BUTTON(Strip::ID_FIND, MessagesView::OnSearchNow)
    EVT_SEARCHCTRL_SEARCH_BTN(Strip::ID_SEARCH_BOX, MessagesView::OnSearchNow)
    EVT_TEXT_ENTER(Strip::ID_SEARCH_BOX, MessagesView::OnSearchNow)
    EVT_BUTTON(Strip::ID_SEARCH_RESET, MessagesView::OnClearSearch)
    EVT_BUTTON(Strip::ID_APPLY, MessagesView::OnApplyFilter)
    EVT_BUTTON(Strip::ID_FILTER_RESET, MessagesView::OnResetFilter)
    EVT_CHAR(MessagesView::OnChar)
    EVT_MENU(wxID_ANY, MessagesView::OnContextMenu)
    EVT_TIMER(MessagesView::ID_QUIET_TIMER, MessagesView::OnTimer)
    EVT_TIMER(MessagesView::ID_STUCK_TIMER, MessagesView::OnStuckTimer)
wxEND_EVENT_TABLE()
    // clang-format on

    MessagesView::MessagesView(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size, long style,
                               const wxString& name)
    : m_clock([] { return wxDateTime::UNow(); })
{
    m_self = std::make_shared<wxWeakRef<MessagesView>>(this);
    Create(parent, id, position, size, style, name);
    if (IOfferViewsHost* host = IOfferViewsHost::Get())
        m_taskBarIcon = host->GetTaskBarIcon();
    Fill();
    m_quietTimer.SetOwner(this, ID_QUIET_TIMER);
    if (Configuration::ConfigurationClassInfo* settings =
            Configuration::Settings::GetInstance()->GetClass("MessagesScreen"))
        m_messageOnTop = settings->GetField("MessageOnTop");
}

MessagesView::~MessagesView()
{
    m_quietTimer.Stop();
    m_stuckTimer.Stop();
    // The popup is a child of the body; deleting it first lets it leave the model's views
    // while the body still exists.
    delete m_favoritePopup;
}

bool MessagesView::Create(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size, long style,
                          const wxString& name)
{
    const bool created =
        Controls::wxHtmlListCtrl::Create(parent, id, position, size, style | wxLC_REPORT, wxDefaultValidator, name);
    m_body = new Controls::MessageListBox(this, true);
    SetListBox(m_body);
    m_body->Bind(wxEVT_RIGHT_DOWN, &MessagesView::OnMouseRight, this);
    m_footer = new Controls::AggregateFooterCtrl(this, wxID_ANY, wxDefaultPosition, wxSize(0, 24));
    SetFooter(m_footer);
    for (const wxEventTypeTag<wxScrollWinEvent>& type :
         {wxEVT_SCROLLWIN_TOP, wxEVT_SCROLLWIN_BOTTOM, wxEVT_SCROLLWIN_LINEUP, wxEVT_SCROLLWIN_LINEDOWN,
          wxEVT_SCROLLWIN_PAGEUP, wxEVT_SCROLLWIN_PAGEDOWN, wxEVT_SCROLLWIN_THUMBTRACK, wxEVT_SCROLLWIN_THUMBRELEASE})
        m_body->Bind(type, &MessagesView::OnScroll, this);
    return created;
}

void MessagesView::Fill()
{
    PrepareResources();
    FillForm();
    FillContent();
}

void MessagesView::PrepareResources()
{
    auto* images = new wxImageList(arrowSize, arrowSize, true, 3);
    images->Add(MakeArrow(0));
    images->Add(MakeArrow(1));
    images->Add(MakeArrow(-1));
    AssignImageList(images);
}

void MessagesView::FillForm()
{
    // The column captions are made with the first offer list of the process.
    if (Core::CatalogItems::GetCountColumnName() == 0)
        Core::CatalogItems names;
    wxArrayString captions;
    captions.Add("!");
    for (size_t column = 0; column < Core::CatalogItems::GetCountColumnName(); ++column)
        captions.Add(Core::CatalogItems::GetColumnName(column));
    for (size_t column = 0; column < captions.GetCount(); ++column)
    {
        wxListItem item;
        item.SetMask(wxLIST_MASK_TEXT | wxLIST_MASK_IMAGE | wxLIST_MASK_WIDTH);
        item.SetText(captions[column]);
        item.SetImage(0);
        item.SetWidth(wxLIST_AUTOSIZE_USEHEADER);
        InsertColumn(column, item);
    }
}

void MessagesView::FillContent()
{
    if (!m_controler)
        return;
    wxBusyCursor busy;
    UpdateList(0, false);
}

void MessagesView::SetSearchFilter(Controls::SearchFilterPanel* panel)
{
    m_searchFilter = panel;
    if (!panel)
        return;
    // The panel belongs to the offer screen, not to the view: its controls' events climb
    // to the screen, so the view connects to them by id.
    const auto bind = [panel, this](int id, const wxEventTypeTag<wxCommandEvent>& type,
                                    void (MessagesView::*handler)(wxCommandEvent&))
    {
        if (wxWindow* control = panel->FindWindow(id))
            control->Bind(type, handler, this);
        else
            wxLogError("The search and filter panel has no control %d.", id);
    };
    bind(Strip::ID_SEARCH_CLOSE, wxEVT_BUTTON, &MessagesView::OnCloseSearchFilter);
    bind(Strip::ID_FILTER_CLOSE, wxEVT_BUTTON, &MessagesView::OnCloseSearchFilter);
    bind(Strip::ID_FIND, wxEVT_BUTTON, &MessagesView::OnSearchNow);
    bind(Strip::ID_SEARCH_BOX, wxEVT_TEXT_ENTER, &MessagesView::OnSearchNow);
    bind(Strip::ID_SEARCH_BOX, wxEVT_SEARCH, &MessagesView::OnSearchNow);
    bind(Strip::ID_SEARCH_RESET, wxEVT_BUTTON, &MessagesView::OnClearSearch);
    bind(Strip::ID_APPLY, wxEVT_BUTTON, &MessagesView::OnApplyFilter);
    bind(Strip::ID_FILTER_RESET, wxEVT_BUTTON, &MessagesView::OnResetFilter);
}

void MessagesView::SetType(Core::ItemsInGroupsBase::CatalogType type)
{
    m_type = type;
    if (type == Core::ItemsInGroupsBase::CATALOG_CRITERIA)
    {
        m_stuckTimer.SetOwner(this, ID_STUCK_TIMER);
        m_stuckTimer.Start(StuckMilliseconds);
    }
    m_body->SetType(type);
}

void MessagesView::UpdateList(long selectEvent, bool reset)
{
    // A reset brings another list (a node opened, a search): the reload held back while the
    // user works on the rows must not hold this one back, or the body keeps the count and
    // footer of rows the re-read replaced.
    if (reset)
        EndActivity();
    // While rows are read or sorted the shown ones stay as they are: a sort builds its rows
    // over the same offers, and what arrives meanwhile waits in the cache for the new rows.
    if (m_busy || m_body->IsFrozen() || (m_readingRows && !reset))
        return;
    m_ready = false;
    Core::CatalogItems* items = m_controler ? m_controler->GetItemsView() : nullptr;
    if (items && !items->GetSummarize())
        items->SetSummarize(
            [](const Core::ItemsInGroupsBase& rows)
            {
                auto figures = std::make_shared<ListPriceFigures>();
                figures->Recount(rows);
                return figures;
            });
    m_body->SetItems(items, reset);
    if (items)
    {
        m_body->InitFirstVisible(!reset);
        // Rows read off the main thread come with their figures counted there.
        if (const auto counted = std::static_pointer_cast<const ListPriceFigures>(items->TakeSummary()))
        {
            m_figures = *counted;
            m_figures.Seen(*items);
            m_figuresFresh = true;
        }
        const uint64_t revision = items->GetRevision();
        std::vector<Core::ItemDataBase*> moved;
        // A list without a sort column keeps the newest offers on top by itself: the new
        // offers take their places by publication, as the database lists them. A list sorted
        // by a column gets them on top, out of its order, as the option asks.
        if (m_messageOnTop && m_messageOnTop->GetValue().GetBool() &&
            items->GetSortedBy() != Core::CatalogItems::SORT_NONE)
            items->MoveCacheOnTop(&moved);
        else
            items->MoveCache(&moved);
        UpdateAggregateData(*items, revision, moved);
        SetItemCount(items->GetGroupCount());
    }
    else
        SetItemCount(0);
    m_footer->Refresh();
    // Merged rows repaint what they changed (the body compares each row with its last
    // drawing); another list is painted whole.
    if (reset || !items)
        Refresh(true);
    if (selectEvent > 0)
        SendSelectEvent(selectEvent);
    m_ready = true;
}

void MessagesView::SendSelectEvent(long value)
{
    if (!wxIsMainThread())
    {
        // The search-request tree reports a refreshed offer from its worker thread: the
        // selection and the detail panes are window work, done on the main thread, and
        // dropped when the view has gone meanwhile.
        std::shared_ptr<wxWeakRef<MessagesView>> self = m_self;
        if (wxTheApp)
            wxTheApp->CallAfter(
                [self, value]
                {
                    if (MessagesView* view = self->get())
                        view->SendSelectEvent(value);
                });
        return;
    }
    wxCommandEvent event(wxEVT_LISTBOX, GetId());
    event.SetEventObject(this);
    event.SetString("UpdateDetails");
    event.SetExtraLong(value);
    GetEventHandler()->ProcessEvent(event);
}

void MessagesView::SelectCatalog(const Core::CatalogItem* offer)
{
    SetFocus();
    Core::CatalogItems* items = m_controler ? m_controler->GetItemsView() : nullptr;
    if (items && offer)
        SetSelection(static_cast<long>(items->GetItemPosition(offer)));
    m_body->SaveSelected();
    SendSelectEvent(1);
}

Core::CatalogItem* MessagesView::GetSelectedCatalog() const { return m_body->GetSelectedCatalog(); }

void MessagesView::FillCatalogsSelectedMessages(Core::ArrayCatalogs& out, size_t max)
{
    out.Clear();
    Core::ItemsInGroupsBase* items = m_body->GetMessages();
    if (!items)
        return;
    Core::DataBaseProvider* provider = max > 0 ? Provider() : nullptr;
    const auto take = [&](Core::CatalogItem* offer)
    {
        if (!offer || (max > 0 && out.GetCount() >= max))
            return;
        Core::CatalogItem* copy = offer->Clone();
        // A copy does not carry the loaded mark: the listed offer tells what it lacks.
        if (max > 0 && !offer->IsLoaded() && provider)
            provider->UploadCatalogItem(copy);
        out.Add(copy);
    };
    Core::ArraySizeT rows;
    m_body->FillSelectedItems(rows);
    for (size_t visible : rows)
    {
        const size_t full = items->ConvertIndex(visible);
        if (full >= items->GetCount())
            continue;
        Core::ItemOrGroupData* entry = (*items)[full];
        if (!entry->IsGroup())
            take(OfferAt(*items, full));
        else if (!entry->GetGroup()->IsOpen())
            for (size_t k = 1; k <= entry->GetGroup()->GetItemsCount(); ++k)
                take(OfferAt(*items, full + k));
        if (max > 0 && out.GetCount() >= max)
            break;
    }
}

void MessagesView::UpdateSelectedLine()
{
    const int row = m_body->GetSelected();
    if (row >= 0)
        RefreshLine(static_cast<size_t>(row));
}

void MessagesView::RefreshSelectedLines()
{
    Core::ArraySizeT rows;
    m_body->FillSelectedItems(rows);
    for (size_t row : rows)
        RefreshLine(row);
}

void MessagesView::UseHighlight(bool use)
{
    m_body->UseHighlight(use);
    m_footer->UseHighlight(use);
}

void MessagesView::Stop()
{
    Core::CatalogItems* items = m_controler ? m_controler->GetItemsView() : nullptr;
    if (!items)
        return;
    for (size_t row = 0; row < items->GetCount(); ++row)
        if (Core::CatalogItem* offer = OfferAt(*items, row))
            offer->SetProgressStateId(offer->GetProgressStateId() & ~Core::CatalogItem::PROGRESS_IN_PROCESS);
    RefreshAllLines();
}

void MessagesView::SetVendorId(long contactId)
{
    if (m_searchFilter)
        m_searchFilter->SetVendorId(contactId);
}

void MessagesView::ShowFilter()
{
    if (!m_searchFilter)
        return;
    m_searchFilter->ShowFilter();
    m_searchFilter->Show();
}

void MessagesView::ShowHideSearch()
{
    if (!m_searchFilter)
        return;
    if (m_searchFilter->IsSearchShown())
        m_searchFilter->Hide();
    else
    {
        m_searchFilter->ShowSearch();
        m_searchFilter->Show();
        m_searchFilter->SetFocus();
    }
    SendMessageToUpdateExtButtons();
}

void MessagesView::ShowHideFilter()
{
    if (!m_searchFilter)
        return;
    if (m_searchFilter->IsFilterShown())
        m_searchFilter->Hide();
    else
    {
        m_searchFilter->ShowFilter();
        m_searchFilter->Show();
    }
    SendMessageToUpdateExtButtons();
}

bool MessagesView::FilterIsActive() const { return m_searchFilter && m_searchFilter->FilterIsActive(); }

bool MessagesView::SearchIsActive() const { return m_searchFilter && m_searchFilter->SearchIsActive(); }

void MessagesView::MinimizeDetail()
{
    wxCommandEvent event(wxEVT_MINIMIZE_DETAIL_EVENT, GetId());
    event.SetEventObject(this);
    GetEventHandler()->ProcessEvent(event);
}

int MessagesView::GetColumnImage(int column) const
{
    wxListItem item;
    item.SetMask(wxLIST_MASK_IMAGE);
    return GetColumn(column, item) ? item.GetImage() : -1;
}

void MessagesView::OnSelected(wxCommandEvent& event)
{
    wxASSERT(wxIsMainThread());
    if (event.GetString() != "UpdateDetails")
    {
        NoteActivity();
        const size_t selected = GetSelectedCount();
        if (m_sortKey != Core::CatalogItems::SORT_NONE)
            SendMessageToUpdateExtButtons();
        else if (selected != m_lastSelectedCount)
        {
            m_lastSelectedCount = selected;
            SendMessageToUpdateExtButtons();
        }
    }
    Core::CatalogItem* offer = m_body->GetSelectedCatalog();
    if (offer && !offer->IsLoaded())
        if (Core::DataBaseProvider* provider = Provider())
            provider->UploadCatalogItem(offer);
    event.SetClientData(offer);
    if (event.GetInt() > 0)
    {
        Core::Inform::GetInstance()->ClearCatalogInformation(Core::Inform::MARK_SHOWN, nullptr);
        if (m_taskBarIcon && m_taskBarIcon->GetState() == DravnelTaskBarIcon::StateAlert)
            m_taskBarIcon->SetState(DravnelTaskBarIcon::StateRun);
    }
    event.Skip();
}

void MessagesView::OnDClick(wxCommandEvent& event) { event.Skip(); }

void MessagesView::NoteActivity()
{
    m_busy = true;
    m_lastActivity = m_clock();
    m_quietTimer.StartOnce(m_quietInterval);
}

void MessagesView::EndActivity()
{
    // The controller's re-read frees the rows the body shows; a reload held back for the
    // user's activity would leave the body on them.
    m_quietTimer.Stop();
    m_busy = false;
}

void MessagesView::OnScroll(wxScrollWinEvent& event)
{
    if (m_ready)
        NoteActivity();
    event.Skip();
}

void MessagesView::OnTimer(wxTimerEvent&)
{
    // The 25 ms absorb a timer that fires a little early; each selection or scroll
    // restarts the one-shot timer, so only the last one's firing gets through.
    if (m_lastActivity.IsValid() && (m_clock() - m_lastActivity).GetMilliseconds() + 25 < m_quietInterval)
        return;
    m_busy = false;
    Core::CatalogItems* items = m_controler ? m_controler->GetItemsView() : nullptr;
    if (items && items->IsHash())
        UpdateList(0, false);
}

void MessagesView::OnStuckTimer(wxTimerEvent&)
{
    Core::CatalogItems* items = m_controler ? m_controler->GetItemsView() : nullptr;
    if (!items)
        return;
    m_controler->SetOffWasReading();
    const wxDateTime now = m_clock();
    const size_t count = items->GetCount();
    for (size_t row = 0; row < count && row < items->GetCount(); ++row)
    {
        Core::CatalogItem* offer = OfferAt(*items, row);
        if (!offer || !(offer->GetProgressStateId() & Core::CatalogItem::PROGRESS_IN_PROCESS))
            continue;
        const wxDateTime& asked = offer->GetRefreshStarted();
        if (asked.IsValid() && (now - asked).GetMilliseconds() <= StuckSeconds * 1000)
            continue;
        std::unique_ptr<Core::CatalogItem> fresh(m_controler->ReadCatalog(offer->GetId()));
        if (!fresh)
            continue;
        // The controller re-read its whole list meanwhile: the offers walked here are gone.
        if (m_controler->IsWasReading())
            return;
        ChangeListedOffer(*offer, [&fresh](Core::CatalogItem& listed) { listed.CopyData(fresh.get(), false); });
    }
}

void MessagesView::OnColumnClick(wxListEvent& event)
{
    const int column = event.GetColumn();
    m_arrowColumn = column + 1;
    if (column >= 1 && column <= Core::CatalogItems::SORT_ZIP_CODE + 1)
    {
        const int key = column - 1;
        if (key == m_sortKey)
            m_ascending = !m_ascending;
        else
            m_sortKey = key;
    }
    else if (m_sortKey != Core::CatalogItems::SORT_NONE)
    {
        m_sortKey = Core::CatalogItems::SORT_NONE;
        m_ascending = false;
    }
    EndActivity();
    if (m_controler)
    {
        m_controler->SetSortedField(static_cast<Core::CatalogItems::SORT_BY>(m_sortKey), m_ascending);
        // The rows held are sorted in memory off the main thread; a list that is not all its
        // node's offers is read again in the new order.
        ReadLater([this] { ShowSorted(); }, true);
    }
    SetSortIcon();
    m_lastSelectedCount = 0;
    SendMessageToUpdateExtButtons();
}

void MessagesView::ShowSorted()
{
    if (GetItemCount() > 0)
    {
        UpdateList(1, true);
        DeselectAll();
    }
    m_lastSelectedCount = 0;
    SendMessageToUpdateExtButtons();
}

namespace
{

/// The X server's time of the input event being handled, 0 when none is.
unsigned long InputTimeNow()
{
#ifdef __WXGTK__
    return gtk_get_current_event_time();
#else
    return 0;
#endif
}

/// Milliseconds from the X server time `since` to the server's time now, read from the
/// server through the window's top-level window; -1 where there is no X server.
long long ServerMillisecondsSince(wxWindow* window, unsigned long since)
{
#if defined(__WXGTK__) && defined(GDK_WINDOWING_X11)
    wxWindow* top = since ? wxGetTopLevelParent(window) : nullptr;
    GdkWindow* gdkWindow = top && top->m_widget ? gtk_widget_get_window(top->m_widget) : nullptr;
    // A toplevel's window hears of its property changes, which the server's time is read with.
    if (!gdkWindow || !GDK_IS_X11_WINDOW(gdkWindow))
        return -1;
    // The server's times are milliseconds that wrap after 2^32.
    return static_cast<long long>(static_cast<uint32_t>(gdk_x11_get_server_time(gdkWindow) - since));
#else
    (void)window;
    (void)since;
    return -1;
#endif
}

} // namespace

void MessagesView::ReadLater(std::function<void()> shown, bool resortHeld, unsigned long inputTime)
{
    if (!m_controler)
        return;
    if (!m_readingRows)
    {
        m_readingRows = true;
        SetCursor(wxCURSOR_ARROWWAIT);
        m_body->SetCursor(wxCURSOR_ARROWWAIT);
    }
    // A newer read supersedes one still under way, whose answer never comes: what was to
    // follow each read (a node's counts, the start's first list) follows the newest one.
    m_pendingShown.push_back(std::move(shown));
    // The window may be closed before the rows are in: the answer is then dropped.
    std::shared_ptr<wxWeakRef<MessagesView>> self = m_self;
    std::function<void(bool)> answer = [self](bool)
    {
        MessagesView* view = self->get();
        if (!view)
            return;
        view->m_readingRows = false;
        // Sorted in memory, the list holds the offers the figures counted.
        if (view->m_figuresKept)
            if (Core::ItemsInGroupsBase* rows = view->m_body->GetMessages())
            {
                view->m_figures.Seen(*rows);
                view->m_figuresFresh = true;
            }
        view->m_figuresKept = false;
        view->SetCursor(wxNullCursor);
        view->m_body->SetCursor(wxNullCursor);
        // The rows the body showed are gone: a reload held back for the user would
        // leave the body on them.
        view->EndActivity();
        const std::vector<std::function<void()>> pending = std::move(view->m_pendingShown);
        view->m_pendingShown.clear();
        for (const std::function<void()>& follow : pending)
        {
            if (!self->get())
                return;
            if (follow)
                follow();
        }
        // Every read answered here reloads the same rows: the figures counted for them hold
        // for each reload, and no longer after.
        view->m_figuresFresh = false;
        // The detail panes take the selected offer of the new rows now: the offer they
        // showed is freed with the old rows.
        view->SendSelectEvent(1);
        const long long sinceAsked = (wxGetUTCTimeMillis() - view->m_readAsked).GetValue();
        const long long sinceInput = ServerMillisecondsSince(view, view->m_askingInput);
        if (sinceInput >= 0)
            wxLogMessage("The offer list shows %zu rows, %lld ms after they were asked for, %lld ms after the "
                         "click or key that asked for them.",
                         view->GetItemCount(), sinceAsked, sinceInput);
        else
            wxLogMessage("The offer list shows %zu rows, %lld ms after they were asked for.", view->GetItemCount(),
                         sinceAsked);
    };
    m_readAsked = wxGetUTCTimeMillis();
    m_askingInput = inputTime ? inputTime : InputTimeNow();
    // A sort in memory keeps the offers, and so the footer's figures, when they stand for
    // the rows now; a read brings other offers.
    Core::ItemsInGroupsBase* rows = m_body->GetMessages();
    const bool counted = rows && m_figures.Follows(*rows, rows->GetRevision());
    m_figuresKept = resortHeld && counted;
    if (!resortHeld || !m_controler->ResortHeldItemsLater(answer))
    {
        m_figuresKept = false;
        m_controler->ReadStoredItemsLater(std::move(answer));
    }
}

void MessagesView::SetSortIcon()
{
    for (size_t column = 0; column < GetColumnCount(); ++column)
    {
        wxListItem item;
        item.SetMask(wxLIST_MASK_IMAGE);
        if (!GetColumn(static_cast<int>(column), item))
            continue;
        int image = 0;
        if (m_arrowColumn >= 1 && static_cast<size_t>(m_arrowColumn) == column + 1)
            image = m_ascending ? 1 : 2;
        item.SetImage(image);
        SetColumn(static_cast<int>(column), item);
    }
}

void MessagesView::UpdateAggregateData(Core::CatalogItems& items, uint64_t revision,
                                       const std::vector<Core::ItemDataBase*>& moved)
{
    // A reload that merged offers from the cache adds them to the figures, when nothing else
    // changed the list since the figures were taken. Anything else counts the list afresh,
    // so does a reload that brought nothing new after a listed offer's price, currency or
    // creation time changed behind the view's back.
    // Figures just counted for these rows (on the reading thread, or kept over a sort in
    // memory) need no second count. Nor does a reload that brought nothing new while no
    // listed offer's figures changed: those offers are changed on the main thread only, which
    // counts every such change. A change seen meanwhile waits for the next count.
    const uint64_t changes = Core::CatalogItem::GetMainThreadFigureChanges();
    if ((m_figuresFresh || !moved.empty() || changes == m_figureChanges) && m_figures.Follows(items, revision))
    {
        for (Core::ItemDataBase* item : moved)
            if (const Core::CatalogItem* offer = item->GetCatalogItem())
                m_figures.Add(*offer);
        m_figures.Seen(items);
    }
    else
    {
        m_figures.Recount(items);
        m_figureChanges = changes;
    }
    ShowFigures();
}

void MessagesView::ShowFigures()
{
    Core::AggregateInformation information = m_figures.GetInformation();
    information.lastSearch = LastSearch();
    m_footer->SetInformation(information);
    const double band = information.middlePrice * 0.3;
    m_body->SetMiddleInterval(information.middlePrice - band - 1, information.middlePrice + band + 1);
}

wxDateTime MessagesView::LastSearch() const
{
    // Until the engine has run the search behind the list (after a start), and for lists no
    // search fills (favourites, bin, a seller's offers), the newest listed offer says when
    // the list last got something new.
    const wxDateTime searched = m_controler ? m_controler->GetLastSearch() : wxDateTime();
    return searched.IsValid() ? searched : m_figures.GetInformation().lastSearch;
}

void MessagesView::UpdateLastSearch()
{
    const wxDateTime searched = LastSearch();
    Core::AggregateInformation information = m_footer->GetInformation();
    if (searched.IsValid() == information.lastSearch.IsValid() &&
        (!searched.IsValid() || searched == information.lastSearch))
        return;
    information.lastSearch = searched;
    m_footer->SetInformation(information);
    m_footer->Refresh(false);
}

void MessagesView::ChangeListedOffer(Core::CatalogItem& offer, const std::function<void(Core::CatalogItem&)>& change)
{
    Core::ItemsInGroupsBase* items = m_body->GetMessages();
    const bool follows = items && m_figures.Follows(*items, items->GetRevision());
    const ListPriceFigures::Entry before = ListPriceFigures::EntryOf(offer);
    const bool unchanged = m_figureChanges == Core::CatalogItem::GetMainThreadFigureChanges();
    change(offer);
    if (follows)
    {
        m_figures.Change(before, offer);
        // The change is in the figures: the next reload needs no count for it.
        if (unchanged)
            m_figureChanges = Core::CatalogItem::GetMainThreadFigureChanges();
    }
}

void MessagesView::SendMessageToUpdateExtButtons()
{
    m_oneSelected = m_anySelected = m_comparingAllowed = m_restoringAllowed = false;
    m_selectedRead = m_selectedUnread = false;
    wxWindow* parent = GetParent();
    if (!parent)
        return;
    wxCommandEvent event(wxEVT_AUI_EXTENTED_BUTTONS_UPDATE_EVENT, parent->GetId());
    event.SetEventObject(parent);
    size_t offers = 0;
    Core::ItemsInGroupsBase* items = m_body->GetMessages();
    if (items && GetSelectedCount() > 0)
    {
        Core::ArraySizeT rows;
        m_body->FillSelectedItems(rows);
        for (size_t visible : rows)
        {
            const Core::CatalogItem* offer = OfferAt(*items, items->ConvertIndex(visible));
            if (!offer)
                continue;
            // The read bit alone tells: an offer in the bin is read or unread as well.
            if (offer->GetStateTypeId() & Core::CatalogItem::STATE_READ)
                m_selectedRead = true;
            else
                m_selectedUnread = true;
            if (++offers == 3)
                break;
        }
        m_oneSelected = offers == 1;
        // Comparing takes two offers side by side: more would be dropped unseen.
        m_comparingAllowed = offers == 2;
    }
    ExtendedButtonStateHash states;
    if (m_type == Core::ItemsInGroupsBase::CATALOG_BIN)
    {
        states[ID_EXT_RESTORE] = states[ID_EXT_DELETE] = offers > 0 ? EXT_BUTTON_ENABLED : EXT_BUTTON_DISABLED;
        m_restoringAllowed = offers > 0;
    }
    m_anySelected = offers > 0;
    states[ID_EXT_PRINT] = states[ID_EXT_DELETE] = offers > 0 ? EXT_BUTTON_ENABLED : EXT_BUTTON_DISABLED;
    const auto mark = [&states](int id, bool active, bool shown)
    {
        int& state = states[id];
        state = active ? state | EXT_BUTTON_APPLIED : EXT_BUTTON_ENABLED;
        state = shown ? state | EXT_BUTTON_CHECKED : state & ~EXT_BUTTON_CHECKED;
    };
    mark(ID_EXT_FILTER, FilterIsActive(), m_searchFilter && m_searchFilter->IsFilterShown());
    mark(ID_EXT_SEARCH, SearchIsActive(), m_searchFilter && m_searchFilter->IsSearchShown());
    event.SetClientData(&states);
    event.SetInt(0);
    parent->GetEventHandler()->ProcessEvent(event);
}

void MessagesView::ApplySearchFilter(const std::function<void(Core::CatalogItems&)>& apply, long selectEvent)
{
    EndActivity();
    if (Core::CatalogItems* items = m_controler ? m_controler->GetItemsView() : nullptr)
        apply(*items);
    ReadLater(
        [this, selectEvent]
        {
            UpdateList(selectEvent, true);
            SendMessageToUpdateExtButtons();
            MinimizeDetail();
        });
    SendMessageToUpdateExtButtons();
}

void MessagesView::OnSearchNow(wxCommandEvent&)
{
    if (!m_searchFilter)
        return;
    const wxString request = Core::Search::GetRequestString(m_searchFilter->GetSearchText());
    // GTK's search box raises both the Enter and the search event for one Enter key: the
    // second finds its text applied already and re-reads nothing.
    Core::CatalogItems* items = m_controler ? m_controler->GetItemsView() : nullptr;
    const bool applied =
        items && items->IsSearch() && items->GetSearchRequest() == request && m_searchFilter->SearchIsActive();
    m_searchFilter->OnSearchNow();
    if (applied)
        return;
    ApplySearchFilter([&request](Core::CatalogItems& list) { list.SetSearchRequest(request); }, 1);
}

void MessagesView::OnClearSearch(wxCommandEvent&)
{
    if (!m_searchFilter)
        return;
    m_searchFilter->OnClearSearch();
    ApplySearchFilter([](Core::CatalogItems& list) { list.ClearSearch(); }, 0);
}

void MessagesView::OnApplyFilter(wxCommandEvent&)
{
    if (!m_searchFilter)
        return;
    m_searchFilter->OnApplyFilter();
    const int age = m_searchFilter->GetAge();
    const int status = m_searchFilter->GetStatus();
    const long vendor = m_searchFilter->GetVendorId();
    ApplySearchFilter(
        [age, status, vendor](Core::CatalogItems& list)
        {
            list.GetFilter()->SetValue(static_cast<Core::CatalogFilter::EGE_VALUES>(age));
            list.GetFilter()->SetValue(static_cast<Core::CatalogFilter::STAUS_VALUES>(status));
            list.GetFilter()->SetVendorId(vendor);
        },
        1);
}

void MessagesView::OnResetFilter(wxCommandEvent&)
{
    if (!m_searchFilter)
        return;
    m_searchFilter->OnResetFilter();
    ApplySearchFilter(
        [](Core::CatalogItems& list)
        {
            list.GetFilter()->SetValue(Core::CatalogFilter::EGE_ALL);
            list.GetFilter()->SetValue(Core::CatalogFilter::STATUS_ALL);
            list.GetFilter()->SetVendorId(Core::CatalogFilter::VENDOR_ALL);
        },
        1);
}

void MessagesView::OnCloseSearchFilter(wxCommandEvent&)
{
    if (!m_searchFilter)
        return;
    m_searchFilter->OnClose();
    wxWindow* parent = m_searchFilter->GetParent();
    if (parent)
        parent->Freeze();
    m_searchFilter->Hide();
    if (parent)
        parent->Layout();
    SendMessageToUpdateExtButtons();
    if (parent)
        parent->Thaw();
}

IMessagesScreen* MessagesView::GetScreen() const { return dynamic_cast<IMessagesScreen*>(GetParent()); }

void MessagesView::SendToParent(wxEvent& event)
{
    if (wxWindow* parent = GetParent())
        parent->GetEventHandler()->ProcessEvent(event);
}

} // namespace Dravnel::UI
