/*
 * Keeps a tabbed detail notebook in step with the selection of an offer list docked in the same
 * window. A list event reaches OnSelected, which either calls ShowDetail at once or starts a
 * one-shot timer whose handler finds the offer again by id; ShowDetail then clears, touches up or
 * rebuilds the pages. Rebuilding for an unread offer also starts the read timer, which ends in
 * MarkRead. m_bBusy and m_mutex stop notifications raised by a rebuild from starting another
 * inside it; forced and photos-only requests met meanwhile are noted and queued again afterwards.
 * Commands for the owner set with SetEventHandler are queued or processed at once, and dropped
 * when there is none.
 */
#include "ui/screens/messagesscreen/MessagesScreen.h"

#include "configuration/ConfigurationClassInfo.h"
#include "configuration/FieldInfo.h"
#include "configuration/Settings.h"
#include "core/model/ModelApp.h"
#include "core/views/IItemsViewControler.h"
#include "data/CatalogItem.h"
#include "data/CatalogItemImages.h"
#include "data/CatalogItems.h"
#include "data/Contact.h"
#include "data/CounterHash.h"
#include "data/DetailInfo.h"
#include "database/DataBaseProvider.h"
#include "ui/aui/AuiBookNotebook.h"
#include "ui/aui/AuiBookTabArt.h"
#include "ui/contactdetail/ContactDetail.h"
#include "ui/controls/CallPopUpStruct.h"
#include "ui/controls/IControlsHost.h"
#include "ui/controls/ItemEvents.h"
#include "ui/messagedetail/IOfferViewsHost.h"
#include "ui/messagedetail/MessageDetail.h"
#include "ui/messview/MessagesView.h"
#include "ui/messview/MessagesViewEvents.h"
#include "ui/midleimagedetail/MidleImagesDetail.h"
#include "ui/navigate/NavigateEvents.h"
#include "ui/popups/CallPopup.h"
#include "ui/popups/FavoritePopup.h"

#include <wx/aui/auibook.h>
#include <wx/log.h>
#include <wx/time.h>

namespace Dravnel::UI
{

namespace
{

// Bits of an offer's progress state, tested with & and combined with |, so a state of 3 has both
// the detail and the photos outstanding. A state of 0 is turned into this bit by
// RequestOfferRefresh.
constexpr int ProgressDetailToRead = 1;
constexpr int ProgressPhotosToLoad = 2;
// Set here once the engine has accepted an offer; while it is set, neither RequestOfferRefresh nor
// OnPage asks again.
constexpr int ProgressRefreshing = Core::CatalogItem::PROGRESS_IN_PROCESS;
// Counts as a reason to refresh only while photo download is on.
constexpr int ProgressPhotosSkipped = 0x40;

const char* const DetailPaneName = "DetaiMessage";
const char* const ViewPaneName = "MessagesView";
// Looked up under the window name as settings class, so screens created with different names keep
// separate sizes.
const char* const PaneSizeField = "MsgDetailPaneSize";
/// The least height the offer list keeps beside the detail dock.
constexpr int ListMinimum = 160;

// Null as soon as the host, its model or the provider is missing, so callers test the result
// before each use.
Core::DataBaseProvider* Database()
{
    IOfferViewsHost* host = IOfferViewsHost::Get();
    Core::ModelApp* model = host ? host->GetModel() : nullptr;
    return model ? model->GetDataBaseProvider() : nullptr;
}

/// Whether the engine downloads photos ("DownCarPhoto" of the model's settings, which the
/// engine's settings follow).
bool PhotoDownloadOn()
{
    // A missing settings field counts as on.
    Configuration::FieldInfo* field = Configuration::Settings::GetInstance()->GetField("Model", "DownCarPhoto");
    return !field || field->GetValue().GetBool();
}

// False both when there is no host and when the host turns the offer down. Callers set the
// refreshing bit only after true; otherwise the offer would look busy and would not be asked for
// again.
bool AskEngine(Core::CatalogItem* offer)
{
    Controls::IControlsHost* host = Controls::IControlsHost::Get();
    return host && host->Process(offer);
}

} // namespace

// Both timers share the one OnTimer entry and are told apart there by id. The list and notebook
// entries take wxID_ANY because the events come up from child windows.
wxBEGIN_EVENT_TABLE(MessagesScreen, IScreen) EVT_TIMER(wxID_ANY, MessagesScreen::OnTimer)
    EVT_LISTBOX(wxID_ANY, MessagesScreen::OnSelected) EVT_LISTBOX_DCLICK(wxID_ANY, MessagesScreen::OnDClick)
        EVT_COMMAND(wxID_ANY, wxEVT_MINIMIZE_DETAIL_EVENT, MessagesScreen::OnMimimzeDetail)
            EVT_COMMAND(wxID_ANY, Controls::wxEVT_MESSAGE_PRINT_CLICK_EVENT, MessagesScreen::OnPrintButton)
                EVT_COMMAND(wxID_ANY, Controls::wxEVT_MESSAGE_CALL_CLICK_EVENT, MessagesScreen::OnMessageCall)
                    EVT_COMMAND(wxID_ANY, Controls::wxEVT_MESSAGE_EDIT_CLICK_EVENT, MessagesScreen::OnMessageEdit)
                        EVT_COMMAND(wxID_ANY, wxEVT_UPDATE_FAVORITE_SCREEN_EVENT,
                                    MessagesScreen::OnUpdateFavoriteScreen)
                            EVT_MENU(MessagesScreen::ID_ADD_DEALER, MessagesScreen::OnAddContact)
                                EVT_AUINOTEBOOK_BUTTON(wxID_ANY, MessagesScreen::OnButton)
                                    EVT_AUINOTEBOOK_PAGE_CHANGED(wxID_ANY, MessagesScreen::OnPage) wxEND_EVENT_TABLE()

                                        MessagesScreen::MessagesScreen(wxWindow* parent, wxWindowID id,
                                                                       const wxPoint& position, const wxSize& size,
                                                                       long style, const wxString& name)
    : m_manager(nullptr, wxAUI_MGR_ALLOW_FLOATING | wxAUI_MGR_TRANSPARENT_HINT | wxAUI_MGR_HINT_FADE),
      m_readTimer(this, ID_READ_TIMER), m_detailTimer(this, ID_DETAIL_TIMER),
      m_clock([] { return wxGetUTCTimeMillis(); })
{
    // When the window cannot be created the child pointers stay null, which is why the destructor
    // tests m_pNotebook before it saves the pane size.
    if (!Create(parent, id, position, size, style, name))
        return;
    CreateControls();
}

MessagesScreen::~MessagesScreen()
{
    // Timers go first so that neither can fire into a screen that is being taken apart.
    m_readTimer.Stop();
    m_detailTimer.Stop();
    if (m_pNotebook)
    {
        // The size has to be read while the manager still knows its panes, that is before UnInit
        // below.
        if (Configuration::FieldInfo* field =
                Configuration::Settings::GetInstance()->GetField(GetName(), PaneSizeField))
            field->SetValue(wxVariant(static_cast<long>(GetDetailPaneSize())));
    }
    // The manager hooks itself into the managed window's event handling and must be detached
    // before that window is destroyed.
    m_manager.UnInit();
    m_pEventHandler = nullptr;
    m_pContact.reset();
    m_pCallPopup.reset();
    // The header is nobody's child but while the screen container shows it; deleting it
    // takes it out of that list too.
    delete m_pHeader;
    m_pHeader = nullptr;
}

// The order matters: the header exists before the list that is given it, the list before the pages
// that are given its event handler, and both panes before the stored size is applied.
void MessagesScreen::CreateControls()
{
    // The panel is created under the screen's parent, not under the screen. Without a parent
    // m_pHeader stays null, so later uses test it.
    if (wxWindow* parent = GetParent())
    {
        m_pHeader =
            new Controls::SearchFilterPanel(parent, wxID_ANY, wxDefaultPosition, wxSize(0, 30), 0, "SearchFilterPanel");
        m_pHeader->Hide();
        parent->RemoveChild(m_pHeader);
    }
    // The manager needs its window before panes are added and laid out.
    m_manager.SetManagedWindow(this);

    m_pItemsView = new MessagesView(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE, "messagesView");
    m_pItemsView->SetSearchFilter(m_pHeader);
    m_viewPane = wxAuiPaneInfo()
                     .Name(ViewPaneName)
                     .CentrePane()
                     .Dockable(false)
                     .CaptionVisible(false)
                     .CloseButton(false)
                     .Resizable(true)
                     .Floatable(false)
                     .MinSize(50, 50);
    m_manager.AddPane(m_pItemsView, m_viewPane);

    m_pNotebook = new AuiBookNotebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                      wxAUI_NB_TOP | AuiBookTabArt::MaximizeButtonStyle | wxBORDER_NONE);
    // The notebook takes ownership of the art object; ToggleMaximizeDetail fetches it back from
    // there.
    m_pNotebook->SetArtProvider(new AuiBookTabArt());
    m_pNotebook->SetFont(wxFont(12, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD));
    m_pNotebook->SetTabCtrlHeight(35);

    m_pMessageDetail = new MessageDetail(m_pNotebook);
    m_pContactDetail = new ContactDetail(m_pNotebook);
    m_pImagesDetail = new MidleImagesDetail(m_pNotebook);
    m_pMessageDetail->SetEventHandler(m_pItemsView->GetEventHandler());
    m_pContactDetail->SetEventHandler(m_pItemsView->GetEventHandler());
    // These two are children of the notebook from the start but become tabs only when RebuildPages
    // inserts them. Until then they must be hidden, or they would be drawn over the current page.
    m_pImagesDetail->Hide();
    m_pContactDetail->Hide();
    // This page stays at index 0 for good: RemoveDetailPages stops short of it, and OnPage and
    // RebuildPages address it by that index.
    m_pNotebook->AddPage(m_pMessageDetail, _("Car information"), true);

    // Bottom() is only the starting place; PositionDetail moves the pane. The dockable flags limit
    // where a user may drag a pane, not where code puts it, so they do not conflict with Bottom().
    m_detailPane = wxAuiPaneInfo()
                       .Name(DetailPaneName)
                       .Bottom()
                       .MinSize(50, 50)
                       .TopDockable(false)
                       .BottomDockable(false)
                       .CaptionVisible(false)
                       .CloseButton(false)
                       .DestroyOnClose(false)
                       .Resizable(true)
                       .Floatable(false);
    m_manager.AddPane(m_pNotebook, m_detailPane);

    // The field is kept rather than its value, so a changed setting takes effect at the next
    // rebuild. A null field falls back to 5 steps.
    m_pTimeAsReadField = Configuration::Settings::GetInstance()->GetField("MessagesScreen", "SliderTimeAsRead");
    if (Configuration::FieldInfo* size = Configuration::Settings::GetInstance()->GetField(GetName(), PaneSizeField))
        m_manager.SetSizePane(m_manager.GetPane(DetailPaneName), static_cast<int>(size->GetValue().GetLong()));

    // When the screen shrinks below the detail dock, the dock gives the list its room back:
    // the column header, the footer (two lines in a narrow window) and a body no lower than
    // its scroll bar, which GTK cannot lay out in less (a critical warning at every start in
    // the opening 1040 x 500 window, whose list kept some 30 pixels).
    m_manager.SetClampedPane(DetailPaneName, ListMinimum);
    m_manager.Bind(wxEVT_AUI_PANE_BUTTON, &MessagesScreen::OnAuiPaneButton, this);
    m_manager.Update();

    m_bBusy = false;
    // The first Show lays the panes out again, followed by a size event for the list.
    m_bNeedUpdate = true;
}

bool MessagesScreen::Show(bool show)
{
    // Remembered because the flag is cleared before the window is shown, while the list's size
    // event must wait until after it.
    const bool laidOut = m_bNeedUpdate;
    if (m_bNeedUpdate)
    {
        m_bNeedUpdate = false;
        m_manager.Update();
    }
    const bool changed = IScreen::Show(show);
    // The offer list skips size changes while it is not on screen: the sizes the layout
    // gave it while hidden are applied once it is shown.
    if (show && laidOut && m_pItemsView)
        m_pItemsView->SendSizeEvent();
    return changed;
}

// Delete, and Restore or Print, follow the selection. The recycle bin offers Restore where the
// other list kinds have a separator and Print.
void MessagesScreen::FillButtonsState(ExtendedButtonStateHash& states)
{
    const bool bin = m_pItemsView->GetType() == Core::ItemsInGroupsBase::CATALOG_BIN;
    const int selection = m_pItemsView->GetSelectedCount() > 0 ? EXT_BUTTON_ENABLED : EXT_BUTTON_DISABLED;
    states[ID_EXT_CLOSE] = EXT_BUTTON_HIDDEN;
    states[ID_EXT_SEPARATOR1] = EXT_BUTTON_DISABLED;
    states[ID_EXT_DELETE] = selection;
    if (bin)
        states[ID_EXT_RESTORE] = selection;
    else
    {
        states[ID_EXT_SEPARATOR2] = EXT_BUTTON_DISABLED;
        states[ID_EXT_PRINT] = selection;
    }
    const bool filterRow = m_pHeader && m_pHeader->IsShown() && m_pHeader->IsFilterShown();
    const bool searchRow = m_pHeader && m_pHeader->IsShown() && m_pHeader->IsSearchShown();
    // Two independent bits: a filter in force whose row is closed gives only APPLIED, an open row
    // with no filter gives only CHECKED, and both together give both. The row counts as open only
    // while the panel itself is shown.
    states[ID_EXT_FILTER] =
        (m_pItemsView->FilterIsActive() ? EXT_BUTTON_APPLIED : 0) | (filterRow ? EXT_BUTTON_CHECKED : 0);
    states[ID_EXT_SEARCH] =
        (m_pItemsView->SearchIsActive() ? EXT_BUTTON_APPLIED : 0) | (searchRow ? EXT_BUTTON_CHECKED : 0);
}

bool MessagesScreen::IsHeaderVisible() { return m_pHeader && m_pHeader->WasVisible(); }

// List and pages must agree on the kind; the screen itself keeps no copy and asks the list
// whenever it needs it.
void MessagesScreen::SetType(Core::ItemsInGroupsBase::CatalogType type)
{
    m_pMessageDetail->SetType(type);
    m_pContactDetail->SetType(type);
    m_pItemsView->SetType(type);
}

MessagesView* MessagesScreen::GetItemsView(bool forgetDetail)
{
    if (forgetDetail)
        m_nShownId = 0;
    return m_pItemsView;
}

void MessagesScreen::UpdateDetails(bool force) { PostDetailsUpdate(force ? 1 : 0); }

// The event goes through the list's handler and carries no offer of its own. Because it is queued,
// the call returns before a page changes, which lets ShowDetail ask for another round at its end
// without calling itself. A kind of 0 leaves the extra value at 0, which OnSelected treats as an
// ordinary selection.
void MessagesScreen::PostDetailsUpdate(long kind)
{
    auto* event = new wxCommandEvent(wxEVT_LISTBOX, 0);
    event->SetEventObject(m_pItemsView);
    event->SetString("UpdateDetails");
    if (kind > 0)
        event->SetExtraLong(kind);
    wxQueueEvent(m_pItemsView->GetEventHandler(), event);
}

void MessagesScreen::PositionDetail(bool bottom)
{
    // A copy, not a reference: DetachPane drops the manager's record, and the copy is what is
    // added again with its new direction.
    wxAuiPaneInfo pane = m_manager.GetPane(m_pNotebook);
    // Must be read before detaching, while the old dock still exists.
    const int size = GetDetailPaneSize();
    m_manager.DetachPane(m_pNotebook);
    pane.Direction(bottom ? wxAUI_DOCK_BOTTOM : wxAUI_DOCK_RIGHT);
    m_manager.AddPane(m_pNotebook, pane);
    // The new dock starts at the size of the old one, not at the notebook's minimum.
    if (size > 0)
        m_manager.SetSizePane(m_manager.GetPane(m_pNotebook), size);
    if (IsShown())
        m_manager.Update();
    else
        m_bNeedUpdate = true;
}

void MessagesScreen::Stop()
{
    m_pItemsView->Stop();
    m_pImagesDetail->ShowProgress(false);
}

// Queued, so the caller returns before the owner acts. The queue takes ownership of the event,
// hence the heap allocation.
void MessagesScreen::DoCompare()
{
    if (!m_pEventHandler)
        return;
    wxQueueEvent(m_pEventHandler, new wxCommandEvent(wxEVT_MENU, ID_COMPARE_OFFERS));
}

void MessagesScreen::DoPrint()
{
    if (!m_pEventHandler)
        return;
    auto* event = new wxCommandEvent(wxEVT_MENU, ID_PRINT_OFFERS);
    // The print button of a page sends its own integer through OnPrintButton instead; -1 marks the
    // request that comes from the screen.
    event->SetInt(-1);
    wxQueueEvent(m_pEventHandler, event);
}

// Processed before the call returns, so counters changed just before, as in MarkRead, are what the
// owner reads.
void MessagesScreen::UpdateStatistic()
{
    wxCommandEvent event(Controls::wxEVT_FILL_STATISTIC_EVENT, GetId());
    event.SetEventObject(this);
    PassToOwner(event);
}

void MessagesScreen::RefreshSelectedLine()
{
    unsigned long cookie = 0;
    const int row = m_pItemsView->GetFirstSelected(cookie);
    if (row >= 0)
        m_pItemsView->RefreshLine(static_cast<size_t>(row));
}

// Null for id 0, for a list without a controller or model, and for an offer that has left the
// list. The pointer is looked up anew for each use and should not be kept across events, since a
// reload can remove the offer.
Core::CatalogItem* MessagesScreen::FindOffer(unsigned long id) const
{
    if (id == 0)
        return nullptr;
    Core::IItemsViewControler* controler = m_pItemsView->GetControler();
    Core::CatalogItems* items = controler ? controler->GetItemsView() : nullptr;
    return items ? items->Find(id) : nullptr;
}

// True means that an owner was given the event, not that it handled it.
bool MessagesScreen::PassToOwner(wxEvent& event)
{
    if (!m_pEventHandler)
        return false;
    m_pEventHandler->ProcessEvent(event);
    return true;
}

// ---- selection, detail pages and read marks ----

void MessagesScreen::OnSelected(wxCommandEvent& event)
{
    // Null client data means that nothing is selected.
    auto* offer = static_cast<Core::CatalogItem*>(event.GetClientData());
    const long kind = event.GetExtraLong();
    if (m_bBusy)
    {
        // Only a re-entrant call sees the flag (every call runs on the main thread): a
        // forced or photos-only update is redone once the rebuild is over.
        if (kind > 0)
            NoteRedo(kind);
        return;
    }
    // Forced and photos-only updates skip the delay and leave m_nSelectedId and a running detail
    // timer as they are.
    if (kind > 0)
    {
        ShowDetail(offer, true, kind == 2);
        return;
    }
    // A repeated event for the same offer is shown at once. If its delay was still running, this
    // display takes the place of the one the timer would have made.
    if (offer && offer->GetId() == m_nSelectedId)
    {
        m_detailTimer.Stop();
        ShowDetail(offer, false, false);
        return;
    }
    // Remembered as an id because the timer handler runs later, when the pointer may no longer be
    // valid.
    m_nSelectedId = offer ? offer->GetId() : 0;
    if (offer && wxIsMainThread())
    {
        // Each new offer restarts the one-shot timer, so moving quickly through the list does not
        // rebuild the pages for every row. With selections at 0, 100 and 200 ms and the delay of
        // 350 ms, only the third is shown, at about 550 ms.
        m_lastSelect = m_clock();
        m_detailTimer.StartOnce(m_nDetailDelay);
        return;
    }
    // An empty selection clears the pages without delay; the timer is stopped so that it cannot
    // fire for the offer that was left.
    m_detailTimer.Stop();
    ShowDetail(offer, false, false);
}

// Both flags may be set during one rebuild. ShowDetail then posts only the forced update.
void MessagesScreen::NoteRedo(long kind)
{
    if (kind == 2)
        m_bRedoPhotos = true;
    else
        m_bRedoForce = true;
}

void MessagesScreen::OnTimer(wxTimerEvent& event)
{
    if (event.GetId() == ID_DETAIL_TIMER)
    {
        // 25 ms absorb a timer that fires a little early; a timer restarted by a newer
        // selection fires later and finds the newer time.
        const wxLongLong elapsed = m_clock() - m_lastSelect + 25;
        // With a delay of 350 ms, a timer firing after 330 ms counts as 355 and goes on, while one
        // firing after 320 ms counts as 345 and is dropped.
        if (elapsed < m_nDetailDelay)
            return;
        Core::CatalogItem* offer = FindOffer(m_nSelectedId);
        if (!offer)
            return; // gone with a reload of the list
        ShowDetail(offer, false, false);
        // Only the search results list asks the engine for fresh data; favourites and the recycle
        // bin show what is stored.
        if (m_pItemsView->GetType() == Core::ItemsInGroupsBase::CATALOG_CRITERIA)
            RequestOfferRefresh(offer);
        return;
    }
    // Only the offer the pages still show has been looked at for the whole time.
    Core::CatalogItem* offer = m_nReadId == m_nShownId ? FindOffer(m_nReadId) : nullptr;
    // Cleared whether or not the offer was found, so one run of the timer leads to at most one
    // read mark.
    m_nReadId = 0;
    if (!offer)
        return;
    MarkRead(offer);
}

void MessagesScreen::MarkRead(Core::CatalogItem* offer)
{
    // Stored whatever the offer's bit says: a refresh request sets the bit in memory only,
    // and the read mark must not be lost with it.
    if (Core::DataBaseProvider* database = Database())
        database->SetCatalogItemState(offer->GetId(), Core::CatalogItem::STATE_READ);
    // Added with | so that the other state bits survive.
    offer->SetStateTypeId(offer->GetStateTypeId() | Core::CatalogItem::STATE_READ);
    m_pItemsView->UpdateSelectedLine();
    // Reading an offer in the favourites list leaves the counters alone and does not trouble the
    // owner.
    if (m_pItemsView->GetType() != Core::ItemsInGroupsBase::CATALOG_FAVORITE)
    {
        Core::CounterHash::GetInstance()->ReadMessage(offer->GetId());
        UpdateStatistic();
    }
}

// Asks for an offer whose detail is still to be read, or whose photos were skipped while download
// is now on. Photos that are merely waiting to be loaded are left to OnPage, which asks when the
// user opens the second tab.
void MessagesScreen::RequestOfferRefresh(Core::CatalogItem* offer)
{
    const bool photoOn = PhotoDownloadOn();
    int progress = offer->GetProgressStateId();
    if (progress == 0)
    {
        progress = ProgressDetailToRead;
        offer->SetProgressStateId(progress);
    }
    if (progress & ProgressRefreshing)
        return;
    // A state of 0x40 passes only with photo download on; a state of 2 alone does not pass here at
    // all; a state of 1 always does.
    if (!(progress & ProgressDetailToRead) && !(photoOn && (progress & ProgressPhotosSkipped)))
        return;
    // Records whether this call set the read bit. It is set before the engine gets the offer and
    // taken back if the engine declines, but an offer that was read already must keep its bit.
    bool readSetHere = false;
    if (!(offer->GetStateTypeId() & Core::CatalogItem::STATE_READ))
    {
        offer->SetStateTypeId(offer->GetStateTypeId() | Core::CatalogItem::STATE_READ);
        readSetHere = true;
    }
    if (AskEngine(offer))
    {
        // The state is fetched again instead of reusing `progress`, so that bits changed during
        // the engine call are not overwritten.
        offer->SetProgressStateId(offer->GetProgressStateId() | ProgressRefreshing);
        offer->SetRefreshStarted(wxDateTime::Now());
        RefreshSelectedLine();
    }
    else if (readSetHere)
        offer->SetStateTypeId(offer->GetStateTypeId() & ~Core::CatalogItem::STATE_READ);
}

void MessagesScreen::RemoveDetailPages()
{
    // Runs from the last page down because removing a page shifts those after it: with three
    // pages, index 2 goes first, then 1. RemovePage takes the window out of the tabs without
    // destroying it, so the pages can be inserted again.
    for (size_t page = m_pNotebook->GetPageCount(); page > 1; --page)
        m_pNotebook->RemovePage(page - 1);
    m_pImagesDetail->Hide();
    m_pContactDetail->Hide();
}

void MessagesScreen::ShowDetail(Core::CatalogItem* offer, bool force, bool photosOnly)
{
    wxCHECK_RET(wxIsMainThread(), "The detail pages are window work: main thread only");
    // Not recursive: a page-change notification raised while the pages are rebuilt comes
    // back here on the same thread and must not rebuild them inside the rebuild.
    if (m_mutex.TryLock() != wxMUTEX_NO_ERROR)
    {
        // An ordinary display is simply dropped here; only the two kinds that must not get lost
        // are noted.
        if (force || photosOnly)
            NoteRedo(photosOnly ? 2 : 1);
        return;
    }
    // The mutex stops nested calls of this method; the flag makes OnSelected and OnPage turn back
    // before they get that far.
    m_bBusy = true;
    // With no offer, the running read time is dropped too, so that the offer just left is not
    // marked.
    if (!offer)
    {
        m_nShownId = 0;
        m_readTimer.Stop();
        m_nReadId = 0;
        RemoveDetailPages();
        m_pImagesDetail->SetCatalog(nullptr);
        m_pMessageDetail->SetCatalog(nullptr, wxString(), 0);
    }
    else
    {
        // Removing and inserting tabs would otherwise repaint at each step. Each Freeze needs the
        // Thaw below, so no branch in between may return.
        m_pNotebook->Freeze();
        if (offer->GetId() == m_nShownId && !force)
        {
            // The record already held is handed over again; the database is not read for an offer
            // that is already shown.
            if (offer->GetContactId() != 0 && m_pContact)
                m_pContactDetail->SetContact(m_pContact.get(), wxString());
            m_pMessageDetail->UpdateFavorite(m_nShownId);
        }
        else if (photosOnly)
            m_pImagesDetail->SetCatalog(offer);
        else
            RebuildPages(offer);
        m_pNotebook->Thaw();
    }
    m_bBusy = false;
    m_mutex.Unlock();

    // Checked after the mutex is released and the flag cleared, so the repeated update finds the
    // screen free. A forced rebuild sets the photos as well, so it outranks a photos-only one.
    if (m_bRedoForce || m_bRedoPhotos)
    {
        const long kind = m_bRedoForce ? 1 : 2;
        m_bRedoForce = m_bRedoPhotos = false;
        PostDetailsUpdate(kind);
    }
}

// Called by ShowDetail with the mutex held. Tabs after the first are removed and inserted anew,
// since photos and seller are present only for some offers.
void MessagesScreen::RebuildPages(Core::CatalogItem* offer)
{
    ++m_nRebuilds;
    RemoveDetailPages();
    // This rebuild already brings the first page up to date, so OnPage need not do it again.
    m_bUpdateDetail = false;
    m_nShownId = offer->GetId();
    const wxString searchText = m_pHeader ? m_pHeader->GetSearchText() : wxString();
    unsigned long cookie = 0;
    const int row = m_pItemsView->GetFirstSelected(cookie);

    // The held record is still the one from the previous rebuild, so this must come before
    // m_pContact is replaced below. It applies only when both records have the same contact id.
    Core::DetailInfo* detail = offer->GetDetailInfo();
    if (detail && m_pContact && detail->GetContact() && detail->GetContact()->GetId() == m_pContact->GetId())
        detail->GetContact()->CopyData(m_pContact.get());
    m_pMessageDetail->SetCatalog(offer, searchText, row);

    // The time counts for the offer shown: one shown before it is not marked for it. The same
    // offer built again (refreshed, or the list read anew) keeps its time, even when its read
    // bit was set meanwhile for the refresh request.
    if (m_nReadId != offer->GetId())
    {
        m_readTimer.Stop();
        m_nReadId = 0;
    }
    if (!(offer->GetStateTypeId() & Core::CatalogItem::STATE_READ) && wxIsMainThread())
    {
        // The setting counts steps of 250 ms: the fallback of 5 gives 1250 ms.
        const long steps = m_pTimeAsReadField ? m_pTimeAsReadField->GetValue().GetLong() : 5;
        m_readTimer.StartOnce(static_cast<int>(steps * ReadStepMilliseconds));
        m_nReadId = offer->GetId();
    }

    // Index for the seller tab: 1 when the offer has no photos, 2 when the photo tab has taken 1.
    size_t next = 1;
    const Core::CatalogItemImages* images = offer->GetImageList();
    if (images && images->IsExistImages())
    {
        m_pNotebook->InsertPage(1, m_pImagesDetail, _("Photo"), false);
        m_pImagesDetail->SetCatalog(offer);
        next = 2;
    }
    if (offer->GetContactId() != 0)
    {
        m_pNotebook->InsertPage(next, m_pContactDetail, _("Seller"), false);
        Core::DataBaseProvider* database = Database();
        // The page borrows the record: it lets go of the old one before it is freed.
        m_pContactDetail->SetContact(nullptr, wxString());
        // Takes ownership of the record read; without a database the result is null, and the
        // seller page is given null.
        m_pContact.reset(database ? database->GetContactById(offer->GetContactId()) : nullptr);
        m_pContactDetail->SetContact(m_pContact.get(), wxString());
    }
    if (m_pNotebook->GetSelection() != 0)
        m_pNotebook->SetSelection(0);
}

// Page changes caused by a rebuild are ignored; only those made outside one can start a photo
// request or a postponed rebuild.
void MessagesScreen::OnPage(wxAuiNotebookEvent& event)
{
    if (m_bBusy)
        return;
    const int page = event.GetSelection();
    Core::CatalogItem* offer = FindOffer(m_nSelectedId);
    if (page == 1 && offer && m_pItemsView->GetType() == Core::ItemsInGroupsBase::CATALOG_CRITERIA)
    {
        // AskEngine stands last in the condition because it is the step with an effect: it runs
        // only when download is on, no refresh is under way and photos are waiting. A state of 2
        // qualifies; with the refreshing bit added it no longer does.
        const int progress = offer->GetProgressStateId();
        if (PhotoDownloadOn() && !(progress & ProgressRefreshing) && (progress & ProgressPhotosToLoad) &&
            AskEngine(offer))
        {
            offer->SetProgressStateId(progress | ProgressRefreshing);
            m_pImagesDetail->ShowProgress(true);
        }
    }
    // The flag comes from SetFlagToUpdateDetail. The rebuild waits until the user returns to the
    // first tab, because RebuildPages selects that tab and would pull the user away from the one
    // being viewed.
    if (page == 0 && m_bUpdateDetail)
    {
        m_bUpdateDetail = false;
        ShowDetail(offer, true, false);
    }
}

// ---- commands ----

void MessagesScreen::OnPrintButton(wxCommandEvent& event)
{
    // Turned into the same menu command that DoPrint queues, but processed at once and with the
    // sender's integer kept.
    wxCommandEvent command(wxEVT_MENU, ID_PRINT_OFFERS);
    command.SetInt(event.GetInt());
    PassToOwner(command);
}

void MessagesScreen::OnMessageCall(wxCommandEvent& event)
{
    // The payload lives only while the event is processed; the popup copies what it needs.
    if (const auto* call = static_cast<const Core::CallPopUpStruct*>(event.GetClientData()))
        CallPopup::OpenFor(m_pCallPopup, *call, this, this);
}

// This handler and the next two pass on the very event they received, unlike printing, which
// builds a new command.
void MessagesScreen::OnMessageEdit(wxCommandEvent& event) { PassToOwner(event); }

void MessagesScreen::OnUpdateFavoriteScreen(wxCommandEvent& event) { PassToOwner(event); }

void MessagesScreen::OnAddContact(wxCommandEvent& event) { PassToOwner(event); }

void MessagesScreen::OnAuiPaneButton(wxAuiManagerEvent& event)
{
    switch (event.GetButton())
    {
    case ID_EXT_DELETE:
        m_pItemsView->DeleteSelectedMessages();
        break;
    case ID_EXT_RESTORE:
        m_pItemsView->RestoreSelectedMessages();
        break;
    case ID_EXT_COMPARE:
        DoCompare();
        break;
    case ID_EXT_PRINT:
        DoPrint();
        break;
    case ID_EXT_FILTER:
    case ID_EXT_SEARCH:
    {
        // Opening or closing a row changes the panel's height, and the panel is laid out by the
        // parent, not by the screen. The parent is therefore laid out again, frozen so that the
        // steps in between do not show.
        wxWindow* parent = GetParent();
        if (parent)
            parent->Freeze();
        if (event.GetButton() == ID_EXT_FILTER)
            m_pItemsView->ShowHideFilter();
        else
            m_pItemsView->ShowHideSearch();
        if (parent)
        {
            parent->Layout();
            parent->Thaw();
        }
        break;
    }
    default:
        break;
    }
}

// ---- the detail pane's size and maximising ----

bool MessagesScreen::IsDetailMaximized() { return m_manager.GetPane(m_pNotebook).IsMaximized(); }

void MessagesScreen::ToggleMaximizeDetail()
{
    // A reference, because maximising and restoring must change the manager's own record, not a
    // copy.
    wxAuiPaneInfo& pane = m_manager.GetPane(m_pNotebook);
    if (!pane.IsOk())
        return;
    // Null when the notebook uses another kind of art; the pane is still maximised, only the
    // button's look is not switched.
    auto* art = dynamic_cast<AuiBookTabArt*>(m_pNotebook->GetArtProvider());
    if (pane.IsMaximized())
    {
        if (art)
            art->SetAsMaximaize(false);
        m_manager.RestorePane(pane);
    }
    else
    {
        // Maximising hides the other panes, so the focus is moved first and does not stay in the
        // hidden list.
        m_pNotebook->SetFocus();
        if (art)
            art->SetAsMaximaize(true);
        m_manager.MaximizePane(pane);
    }
    // The calls above only change pane records; this applies them to the windows.
    m_manager.Update();
    m_pNotebook->Refresh();
}

void MessagesScreen::OnButton(wxAuiNotebookEvent& event)
{
    if (event.GetInt() != ID_MAXIMIZE_BUTTON)
    {
        // Left to the notebook's own handling, which would not see the event without Skip.
        event.Skip();
        return;
    }
    ToggleMaximizeDetail();
}

void MessagesScreen::OnDClick(wxCommandEvent& /*event*/)
{
    // A double click with nothing selected must not enlarge the pane.
    if (m_pItemsView->GetSelectedCount() == 0)
        return;
    // The second click must not press a button of the page that grows under the pointer.
    m_pImagesDetail->SetIgnoreMsgs();
    m_pMessageDetail->SetIgnoreMsgs();
    ToggleMaximizeDetail();
}

// Only ever restores: the check keeps a request that arrives with the pane at normal size from
// maximising it.
void MessagesScreen::OnMimimzeDetail(wxCommandEvent& /*event*/)
{
    if (IsDetailMaximized())
        ToggleMaximizeDetail();
}

int MessagesScreen::GetDetailPaneSize()
{
    return m_pNotebook ? m_manager.GetSizePane(m_manager.GetPane(m_pNotebook)) : -1;
}

void MessagesScreen::SetDetailPaneSize(int size)
{
    m_manager.SetSizePane(m_manager.GetPane(m_pNotebook), size);
    m_manager.Update();
}

} // namespace Dravnel::UI
