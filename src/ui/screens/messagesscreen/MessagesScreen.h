#pragma once

#include "data/ItemsInGroupsBase.h"
#include "ui/aui/AuiMainManager.h"
#include "ui/controls/SearchFilterPanel.h"
#include "ui/messview/IMessagesScreen.h"
#include "ui/midleimagedetail/IPhotoPageHost.h"
#include "ui/screens/IScreen.h"

#include <functional>
#include <memory>
#include <wx/aui/framemanager.h>
#include <wx/longlong.h>
#include <wx/thread.h>
#include <wx/timer.h>

class wxAuiNotebookEvent;

namespace Dravnel::Configuration
{
class FieldInfo;
} // namespace Dravnel::Configuration

namespace Dravnel::Core
{
class CatalogItem;
class Contact;
} // namespace Dravnel::Core

namespace Dravnel::UI
{

class AuiBookNotebook;
class CallPopup;
class ContactDetail;
class MessageDetail;
class MessagesView;
class MidleImagesDetail;

/// The screen of one navigator page's offers: the offer list in the centre and, docked at
/// the bottom or on the right, a notebook with the selected offer's detail, its photos and
/// its seller's contact. Its header is the list's search and filter panel, which the screen
/// owns and the screen container places. The page that placed the screen is its owner: it
/// receives the screen's print, compare, contact and favourite commands.
///
/// A selection is shown once it has rested for a short delay; an unread offer is marked
/// read after the user has looked at it for the time of "SliderTimeAsRead". The selected
/// offer and the offer waiting for its read mark are held by id and looked up in the list's
/// model when their timer fires, so that a reload in between cannot leave a dangling offer.
///
/// Main thread only: the list hands selections made on worker threads to the main thread,
/// and ShowDetail refuses any other thread.
class MessagesScreen : public IScreen, public IMessagesScreen, public IPhotoPageHost
{
public:
    enum
    {
        ID_READ_TIMER = 8892,
        ID_DETAIL_TIMER = 8893,
        ID_ADD_DEALER = 2101,
        ID_PRINT_OFFERS = 32010,
        ID_COMPARE_OFFERS = 32011,
        /// The tab-row button that maximises or restores the detail pane.
        ID_MAXIMIZE_BUTTON = 102
    };

    /// Delay between a selection and the rebuilding of the detail pages, in milliseconds.
    static constexpr int DetailDelayMilliseconds = 350;
    /// One step of "SliderTimeAsRead", in milliseconds.
    static constexpr int ReadStepMilliseconds = 250;

    /// `name` is the window name and the settings class of the detail pane's size:
    /// "FilterMessagesScreen", "FavoriteMessagesScreen" or "BinMessagesScreen".
    MessagesScreen(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& position = wxDefaultPosition,
                   const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL,
                   const wxString& name = "FilterMessagesScreen");
    ~MessagesScreen() override;

    /// Shows or hides the screen, running a pending layout of its panes first.
    bool Show(bool show = true) override;

    /// Caption buttons: Close hidden, the first separator disabled, Delete, Restore, Print,
    /// Filter and Search by the list kind, the selection and the panel.
    void FillButtonsState(ExtendedButtonStateHash& states) override;
    /// The search and filter panel (owned by the screen).
    Controls::SearchFilterPanel* GetHeader() override { return m_pHeader; }
    /// Whether a row of the panel was open when it was last used.
    bool IsHeaderVisible() override;

    /// The list kind of the list and the detail pages: 0 search results, 1 favourites,
    /// 2 recycle bin.
    void SetType(Core::ItemsInGroupsBase::CatalogType type);
    /// The owner that receives the screen's commands (not owned; not the window's handler
    /// chain). Null forgets it.
    void SetEventHandler(wxEvtHandler* owner) { m_pEventHandler = owner; }
    wxEvtHandler* GetOwner() const { return m_pEventHandler; }
    /// The offer list; true also forgets which offer the detail pages show, so that the
    /// next display of any offer rebuilds them.
    MessagesView* GetItemsView(bool forgetDetail = false);
    /// Makes the detail pages follow the list's current selection once the event loop gets
    /// to it; `force` rebuilds them even for the offer shown.
    void UpdateDetails(bool force);
    /// Docks the detail notebook at the bottom (true) or on the right (false); a hidden
    /// screen lays out when next shown.
    void PositionDetail(bool bottom);
    /// Monitoring stopped: no offer's refresh is under way any more.
    void Stop();

    /// Queues the compare command (32011) to the owner; nothing without one.
    void DoCompare() override;
    /// Queues the print command (32010, integer -1) to the owner; nothing without one.
    void DoPrint() override;
    /// Has the owner recount its navigator counters, at once.
    void UpdateStatistic() override;
    void RefreshSelectedLine() override;
    void SetFlagToUpdateDetail() override { m_bUpdateDetail = true; }

    /// Shows the offer in the detail pages: rebuilt for a new offer or when forced, only
    /// the photos with `photosOnly`, only the seller page and favourite button for the
    /// offer already shown. Main thread only; a call made while the pages are being rebuilt
    /// is redone afterwards when it is forced or photos-only, else dropped.
    void ShowDetail(Core::CatalogItem* offer, bool force, bool photosOnly);

    /// Maximises the detail pane, or restores it when maximised.
    void ToggleMaximizeDetail();
    bool IsDetailMaximized();

    MessageDetail* GetMessageDetail() const { return m_pMessageDetail; }
    MidleImagesDetail* GetImagesDetail() const { return m_pImagesDetail; }
    ContactDetail* GetContactDetail() const { return m_pContactDetail; }
    AuiBookNotebook* GetNotebook() const { return m_pNotebook; }
    AuiMainManager& GetManager() { return m_manager; }
    CallPopup* GetCallPopup() const { return m_pCallPopup.get(); }
    Core::Contact* GetContact() const { return m_pContact.get(); }
    unsigned long GetShownId() const { return m_nShownId; }
    /// Id of the offer last selected (pending or shown); 0 for none.
    unsigned long GetSelectedId() const { return m_nSelectedId; }
    /// Id of the offer waiting for its read mark; 0 for none.
    unsigned long GetReadId() const { return m_nReadId; }
    bool IsBusy() const { return m_bBusy; }
    /// How many times the detail pages were rebuilt for an offer.
    int GetRebuildCount() const { return m_nRebuilds; }
    bool IsUpdateDetailPending() const { return m_bUpdateDetail; }
    wxTimer& GetReadTimer() { return m_readTimer; }
    wxTimer& GetDetailTimer() { return m_detailTimer; }
    /// The size of the dock holding the detail notebook; -1 when there is none.
    int GetDetailPaneSize();
    /// Sets that size and lays the panes out.
    void SetDetailPaneSize(int size);

    /// The time source of the detail delay, in milliseconds (tests); the default is the
    /// system clock.
    using Clock = std::function<wxLongLong()>;
    void SetClock(Clock clock) { m_clock = std::move(clock); }

    /// Timer handler, public so that a test can fire a timer at a chosen moment.
    void OnTimer(wxTimerEvent& event);

private:
    void CreateControls();
    /// The offer of the list's model with that id; null when it is gone.
    Core::CatalogItem* FindOffer(unsigned long id) const;
    /// Asks the engine to refresh the selected offer's detail page or photos.
    void RequestOfferRefresh(Core::CatalogItem* offer);
    void MarkRead(Core::CatalogItem* offer);
    /// Queues the list's selection event with "UpdateDetails" and the kind (0 plain, 1
    /// forced, 2 photos only).
    void PostDetailsUpdate(long kind);
    /// Remembers a forced (1) or photos-only (2) display to be redone after the rebuild.
    void NoteRedo(long kind);
    /// Takes every page after the offer detail out of the notebook.
    void RemoveDetailPages();
    void RebuildPages(Core::CatalogItem* offer);
    /// Processes the event with the owner's handler at once; false without an owner.
    bool PassToOwner(wxEvent& event);

    void OnSelected(wxCommandEvent& event);
    void OnDClick(wxCommandEvent& event);
    void OnMimimzeDetail(wxCommandEvent& event);
    void OnPrintButton(wxCommandEvent& event);
    void OnMessageCall(wxCommandEvent& event);
    void OnMessageEdit(wxCommandEvent& event);
    void OnUpdateFavoriteScreen(wxCommandEvent& event);
    void OnAddContact(wxCommandEvent& event);
    void OnButton(wxAuiNotebookEvent& event);
    void OnPage(wxAuiNotebookEvent& event);
    void OnAuiPaneButton(wxAuiManagerEvent& event);

    bool m_bUpdateDetail = false;
    Configuration::FieldInfo* m_pTimeAsReadField = nullptr; // not owned: the settings store's
    wxEvtHandler* m_pEventHandler = nullptr;                // not owned: the navigator page
    AuiMainManager m_manager;
    bool m_bNeedUpdate = false;
    std::unique_ptr<CallPopup> m_pCallPopup;
    unsigned long m_nShownId = 0;
    MessagesView* m_pItemsView = nullptr; // child window
    wxAuiPaneInfo m_viewPane;
    AuiBookNotebook* m_pNotebook = nullptr; // child window
    wxAuiPaneInfo m_detailPane;
    ContactDetail* m_pContactDetail = nullptr;    // notebook page
    MessageDetail* m_pMessageDetail = nullptr;    // notebook page
    MidleImagesDetail* m_pImagesDetail = nullptr; // notebook page
    std::unique_ptr<Core::Contact> m_pContact;
    wxTimer m_readTimer;
    wxTimer m_detailTimer;
    int m_nDetailDelay = DetailDelayMilliseconds;
    wxLongLong m_lastSelect;
    Clock m_clock;
    unsigned long m_nReadId = 0;
    unsigned long m_nSelectedId = 0;
    /// Owned; taken out of the parent's children so that only the screen destroys it.
    Controls::SearchFilterPanel* m_pHeader = nullptr;
    wxMutex m_mutex;
    bool m_bBusy = false;
    /// A forced or photos-only display that met a rebuild, redone after it.
    bool m_bRedoForce = false;
    bool m_bRedoPhotos = false;
    int m_nRebuilds = 0;

    wxDECLARE_EVENT_TABLE();
};

} // namespace Dravnel::UI
