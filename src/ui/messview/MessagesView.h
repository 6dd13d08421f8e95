#pragma once

#include "data/ArraySizeT.h"
#include "data/CatalogItems.h"
#include "data/ItemsInGroupsBase.h"
#include "ui/controls/wxHtmlListCtrl.h"
#include "ui/messview/ListPriceFigures.h"

#include <functional>
#include <memory>
#include <wx/datetime.h>
#include <wx/timer.h>
#include <wx/weakref.h>

class wxMenu;
class wxListEvent;
class wxScrollWinEvent;

namespace Dravnel::Configuration
{
class FieldInfo;
} // namespace Dravnel::Configuration

namespace Dravnel::Core
{
class ArrayCatalogs;
class CatalogItem;
class IItemsViewControler;
} // namespace Dravnel::Core

namespace Dravnel::UI
{

class DravnelTaskBarIcon;
class FavoritePopup;

namespace Controls
{
class AggregateFooterCtrl;
class MessageListBox;
class SearchFilterPanel;
} // namespace Controls

/// The offer list of an offer screen: a column header whose clicks sort, the owner-drawn
/// offer rows with group headings, and a footer with the list's price figures. The offers
/// come from the controller of the navigator page that placed the screen; the view shows
/// its list model, holds reloads back while the user selects or scrolls, re-reads offers
/// whose refresh hangs, applies the screen's quick search and filter, tells the screen
/// which offer to show and reports the caption-button states. The commands on the
/// selection (menu, keys, row buttons, deleting, restoring, read marks, favourites) act
/// through the same controller.
///
/// Main thread only, except `SendSelectEvent`, which a worker thread may call: the event
/// is then handed to the main thread. The application's lock and the dock icon come from
/// `IOfferViewsHost`; printing, comparing and recounting go to the parent when it is an
/// `IMessagesScreen`.
class MessagesView : public Controls::wxHtmlListCtrl
{
public:
    enum
    {
        ID_QUIET_TIMER = 8896,
        ID_STUCK_TIMER = 8897,
        ID_DELETE_OFFERS = 32007,
        ID_PRINT_OFFERS = 32010,
        ID_COMPARE_OFFERS = 32011,
        ID_RESTORE_OFFERS = 32012,
        ID_MARK_AS_NEW = 32013,
        ID_MARK_AS_READ = 32014
    };

    /// The quiet time after the user's last selection or scroll before a held-back reload.
    static constexpr int QuietMilliseconds = 600;
    /// How often the search-results list looks for offers whose refresh hangs.
    static constexpr int StuckMilliseconds = 20000;
    /// A refresh asked for longer ago than this is taken as hung.
    static constexpr int StuckSeconds = 90;

    /// The time source of the quiet and stuck-offer logic.
    using Clock = std::function<wxDateTime()>;

    MessagesView(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& position = wxDefaultPosition,
                 const wxSize& size = wxDefaultSize, long style = wxBORDER_NONE, const wxString& name = "messagesView");
    ~MessagesView() override;

    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size, long style,
                const wxString& name);
    /// The header pictures and columns; a first reload when a controller is set.
    void Fill();

    /// Keeps the panel (not owned) and connects its buttons and search box.
    void SetSearchFilter(Controls::SearchFilterPanel* panel);
    /// The controller of the page whose offers are shown; not owned.
    void SetControler(Core::IItemsViewControler* controler) { m_controler = controler; }
    Core::IItemsViewControler* GetControler() const { return m_controler; }
    /// The list kind; the search-results list starts its stuck-offer timer.
    void SetType(Core::ItemsInGroupsBase::CatalogType type);
    Core::ItemsInGroupsBase::CatalogType GetType() const { return m_type; }
    /// Replaces the clock (tests); the default is the system clock.
    void SetClock(Clock clock) { m_clock = std::move(clock); }

    /// Reloads the rows from the controller's list model; skipped while the user is busy.
    /// `selectEvent` > 0 sends the selection event with that value afterwards; `reset`
    /// forgets the remembered selection and scroll position.
    void UpdateList(long selectEvent, bool reset);
    /// Ends the user's activity, so that the next UpdateList runs. Whoever re-reads the
    /// controller's list model calls it first: the re-read frees the rows the body shows,
    /// and a reload held back would leave the body on them.
    void EndActivity();
    /// Re-reads the controller's list model without holding the window (the controller's
    /// `ReadStoredItemsLater`), shows a wait cursor over the list meanwhile, and then, when
    /// the rows are in and the view still exists, ends the user's activity and calls
    /// `shown`. A newer re-read supersedes this one. With `resortHeld` the rows held are
    /// sorted in memory instead where the controller can (a header click), else read again.
    /// Meanwhile the shown rows stay as they are: reloads that would merge arriving offers
    /// wait, and deleting or restoring is refused with a word to the user. `inputTime` is
    /// the X server time of the click or key that asked (0: the input being handled now, if
    /// any), from which the log times the rows shown.
    void ReadLater(std::function<void()> shown, bool resortHeld = false, unsigned long inputTime = 0);
    /// True while a re-read of ReadLater is under way.
    bool IsReadingRows() const { return m_readingRows; }
    /// Tells the offer screen to show the selected offer: 0 after its delay, 1 forced, 2
    /// the offer itself changed. Any thread; from a worker it is carried to the main thread.
    void SendSelectEvent(long value);
    /// Selects the row of the offer and shows it at once.
    void SelectCatalog(const Core::CatalogItem* offer);
    Core::CatalogItem* GetSelectedCatalog() const;
    /// Copies (owned by the caller) of the selected offers in row order; a closed group's
    /// heading stands for its offers. With `max` > 0 at most that many, loaded in full.
    void FillCatalogsSelectedMessages(Core::ArrayCatalogs& out, size_t max);
    void UpdateSelectedLine();
    void RefreshSelectedLines();
    void UseHighlight(bool use);
    /// Monitoring stopped: no offer's refresh is under way any more.
    void Stop();

    void SetVendorId(long contactId);
    void ShowFilter();
    void ShowHideSearch();
    void ShowHideFilter();
    bool FilterIsActive() const;
    bool SearchIsActive() const;
    void MinimizeDetail();
    /// Recomputes the selection flags and reports the caption-button states to the parent.
    void SendMessageToUpdateExtButtons();

    /// The footer shows when the search behind the list last ran (the controller says), or
    /// while nobody knows, the newest creation time of the listed offers; repainted when that
    /// changed since the footer was last given it.
    void UpdateLastSearch();
    /// Commands on the selection.
    void DeleteSelectedMessages();
    void RestoreSelectedMessages();
    /// The offer at the full-list row.
    void DeleteMessage(size_t row);
    void RestoreMessage(size_t row);
    void DeleteItems(Core::ArraySizeT* ids, Core::ArraySizeT& rows);
    void RestoreItems(Core::ArraySizeT* ids, Core::ArraySizeT& rows);
    /// Removes full-list rows, given ascending, from the shown list.
    void RemoveItems(Core::ArraySizeT rows);
    /// Changes an offer of the shown list's rows in place through `change`, keeping the
    /// footer's figures in step with its price.
    void ChangeListedOffer(Core::CatalogItem& offer, const std::function<void(Core::CatalogItem&)>& change);
    void MarkSelectedMessagesAsReadUnRead(bool read);
    /// Offer ids of the selection and their full-list rows, ascending by row.
    void FillSelectedItemsAndIds(Core::ArraySizeT& ids, Core::ArraySizeT& rows) const;
    /// Adds the offer of one row and the row; false for a heading or a row out of range.
    bool FillOfferRow(size_t row, Core::ArraySizeT& ids, Core::ArraySizeT& rows) const;
    /// Replaces the context menu by one for the current selection and list kind; owned.
    wxMenu* CreateContextMenu();

    Controls::MessageListBox* GetBody() const { return m_body; }
    Controls::AggregateFooterCtrl* GetAggregateFooter() const { return m_footer; }
    FavoritePopup* GetFavoritePopup() const { return m_favoritePopup; }
    wxMenu* GetContextMenu() const { return m_contextMenu.get(); }
    int GetSortKey() const { return m_sortKey; }
    bool IsAscending() const { return m_ascending; }
    int GetArrowColumn() const { return m_arrowColumn; }
    size_t GetLastSelectedCount() const { return m_lastSelectedCount; }
    bool IsBusy() const { return m_busy; }
    bool IsReady() const { return m_ready; }
    bool IsOneSelected() const { return m_oneSelected; }
    bool IsAnySelected() const { return m_anySelected; }
    bool IsComparingAllowed() const { return m_comparingAllowed; }
    bool IsRestoringAllowed() const { return m_restoringAllowed; }
    bool IsSelectedRead() const { return m_selectedRead; }
    bool IsSelectedUnread() const { return m_selectedUnread; }
    /// The header image of column `column` (0 blank, 1 up, 2 down).
    int GetColumnImage(int column) const;

    /// Timer handlers, public so that a test can drive them with its own clock.
    void OnTimer(wxTimerEvent& event);
    void OnStuckTimer(wxTimerEvent& event);

protected:
    /// Shows the context menu at the point in the view's client coordinates.
    virtual void ShowContextMenu(wxMenu* menu, const wxPoint& point);

private:
    void PrepareResources();
    void FillForm();
    void FillContent();
    void SetSortIcon();
    /// The time the footer shows after "Last Search: " (`UpdateLastSearch`).
    wxDateTime LastSearch() const;
    /// Shows the figures in the footer, with "Last Search", and gives the rows their middle
    /// price band.
    void ShowFigures();
    /// The footer's figures after a reload: `revision` is the rows' revision before the
    /// cache's offers `moved` came in.
    void UpdateAggregateData(Core::CatalogItems& items, uint64_t revision,
                             const std::vector<Core::ItemDataBase*>& moved);
    /// The rows sorted by a header click are in: the list starts at the top, unselected.
    void ShowSorted();
    /// Tells the user that offers are not deleted or restored while the list is read.
    void TellListIsRead();
    /// Notes the user's activity and starts the one-shot quiet timer.
    void NoteActivity();
    /// The screen that holds the view, or null.
    class IMessagesScreen* GetScreen() const;
    /// Sends `event` through the parent's handler at once.
    void SendToParent(wxEvent& event);

    void OnSelected(wxCommandEvent& event);
    void OnDClick(wxCommandEvent& event);
    void OnColumnClick(wxListEvent& event);
    void OnScroll(wxScrollWinEvent& event);
    void OnSearchNow(wxCommandEvent& event);
    void OnClearSearch(wxCommandEvent& event);
    void OnApplyFilter(wxCommandEvent& event);
    void OnResetFilter(wxCommandEvent& event);
    void OnCloseSearchFilter(wxCommandEvent& event);
    /// Runs a search or filter change: the list model is set by `apply`, the controller
    /// re-reads and the list reloads with `selectEvent`.
    void ApplySearchFilter(const std::function<void(Core::CatalogItems&)>& apply, long selectEvent);

    void OnMouseRight(wxMouseEvent& event);
    void OnContextMenu(wxCommandEvent& event);
    void OnChar(wxKeyEvent& event);
    void OnMessageDelete(wxCommandEvent& event);
    void OnMessageRestore(wxCommandEvent& event);
    void OnMessageFavorite(wxCommandEvent& event);
    void FavoriteSelected();

    int m_quietInterval = QuietMilliseconds;
    wxDateTime m_lastActivity;
    wxTimer m_stuckTimer;
    wxTimer m_quietTimer;
    bool m_oneSelected = false;
    bool m_anySelected = false;
    bool m_comparingAllowed = false;
    bool m_restoringAllowed = false;
    bool m_selectedRead = false;
    bool m_selectedUnread = false;
    std::unique_ptr<wxMenu> m_contextMenu;
    Controls::SearchFilterPanel* m_searchFilter = nullptr; // not owned: the offer screen owns it
    Core::IItemsViewControler* m_controler = nullptr;      // not owned: the navigator page owns it
    /// Created on first use; a child of the body, deleted with the view.
    FavoritePopup* m_favoritePopup = nullptr;
    int m_arrowColumn = 2;
    int m_sortKey = Core::CatalogItems::SORT_NONE;
    bool m_ascending = true;
    Core::ItemsInGroupsBase::CatalogType m_type = Core::ItemsInGroupsBase::CATALOG_CRITERIA;
    DravnelTaskBarIcon* m_taskBarIcon = nullptr; // not owned
    size_t m_lastSelectedCount = 0;
    bool m_ready = true;
    bool m_busy = false;
    Configuration::FieldInfo* m_messageOnTop = nullptr; // not owned
    Controls::MessageListBox* m_body = nullptr;         // child window
    Controls::AggregateFooterCtrl* m_footer = nullptr;  // child window
    /// What the footer shows, kept up to date by the offers that come and go.
    ListPriceFigures m_figures;
    Clock m_clock;
    /// Reaches the view from events queued by worker threads; made and read on the main
    /// thread only, shared so that a queued event outliving the view finds it cleared.
    std::shared_ptr<wxWeakRef<MessagesView>> m_self;
    bool m_readingRows = false;
    /// When the newest read under way was asked for (for the log).
    wxLongLong m_readAsked;
    /// The X server time of the input that asked for it; 0 when unknown.
    unsigned long m_askingInput = 0;
    /// The newest read under way is a sort in memory of the rows the figures counted.
    bool m_figuresKept = false;
    /// The figures were just counted for the rows a read brought: until what follows the read
    /// is done, a reload only adds what it merges.
    bool m_figuresFresh = false;
    /// CatalogItem::GetMainThreadFigureChanges when the footer's figures last followed the
    /// rows: a reload that merged nothing counts them afresh only when it moved.
    uint64_t m_figureChanges = 0;
    /// What is to follow each read asked for while one is under way, in the order asked.
    std::vector<std::function<void()>> m_pendingShown;

    wxDECLARE_EVENT_TABLE();
};

} // namespace Dravnel::UI
