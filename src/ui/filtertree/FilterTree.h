#pragma once

#include "core/views/FoundOffersHandOver.h"
#include "ui/navigate/CaptionStack.h"
#include "ui/navigate/ITreeBitmap.h"
#include "ui/navigate/wxNavigateTreeCtrl.h"

#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <vector>
#include <wx/bitmap.h>
#include <wx/imaglist.h>
#include <wx/timer.h>

class wxMenu;
class wxScrollEvent;
class wxSlider;

namespace Dravnel::Configuration
{
class FieldInfo;
} // namespace Dravnel::Configuration

namespace Dravnel::Core
{
class CatalogItem;
class CombinationCriteria;
class Contact;
struct CounterKey;
class ModelApp;
class SearchCriteria;
class WebSite;
class WebSites;
class WebPage;
struct CatalogItemInformation;
struct CatalogItemsInformation;
} // namespace Dravnel::Core

namespace Dravnel::UI
{

class BinTree;
class CompareScreen;
class ContactTree;
class DeleteMessageScreen;
class FavoriteTree;
class FilterCriteriaControler;
class FilterScreen;
class MessagesScreen;
class PrintScreen;
class ScreenContainer;
class SitesPriorityScreen;
class UpdateContactScreen;
class WizardScreen;
class wxScreen;
class wxScreenEvent;

/// The navigator page "Car Search": the loaded web sites, their pages and the user's search
/// requests, each row with its "New" and "Total" counts and its "Priority" share. Activating
/// a row shows its offers in the page's offer screen, which the tree owns and places in the
/// main window's screen container.
///
/// Threads: the engine's workers call `UpdateTreeAndScreen` and `UpdateItemOnScreen`; those
/// only set the dirty flag, hand a copy of a batch to `Core::Inform` and park what arrived
/// in the tree's hand-over list, then ask for one wake-up of the main thread. Everything
/// else, the offer list and every window included, is touched on the main thread only: the
/// hand-over list is emptied there in arrival order, and the 3300 ms refresh timer reloads
/// the offer list and the counts under the application's lock. The main window unregisters
/// the receivers before it destroys the tree.
///
/// Its context menu and commands create, copy, edit, delete, enable and disable requests,
/// run and stop pages and sites, and open the page's secondary screens (criteria editor,
/// wizard, offer deletion, site priorities, print, compare, contact form) in the container:
/// each is made on first use as a hidden child of the container owned by the tree, disables
/// the tree while it is open, and ends with a queued screen-close event under its screen id.
class FilterTree : public Controls::wxNavigateTreeCtrl, public ITreeBitmap
{
public:
    enum
    {
        ID_PAGE = 2001,
        ID_REFRESH_TIMER = 8894,
        /// Carries on applying handed-over entries after the event loop had its turn.
        ID_HAND_OVER_TIMER = 8898,
        /// The main window's new-request command and tool.
        ID_NEW_SEARCH_REQUEST = 9000,
        ID_ADD_DEALER = 2101,
        ID_ADD_DEALER_2 = 2102
    };

    /// Context-menu commands and the offer screen's commands.
    enum MenuId
    {
        ID_NEW_CRITERIA = 32002,
        ID_DELETE_CRITERIA = 32003,
        ID_EDIT_CRITERIA = 32004,
        ID_DISABLE_CRITERIA = 32005,
        ID_STOP_PAGE = 32006,
        ID_DELETE_MESSAGES = 32007,
        ID_SITES_PRIORITY = 32008,
        ID_STOP_SITE = 32009,
        ID_PRINT_OFFERS = 32010,
        ID_COMPARE_OFFERS = 32011,
        ID_RUN_PAGE = 32015,
        ID_COPY_CRITERIA = 32016
    };

    /// Window ids of the secondary screens, which are also the ids of their close events.
    enum ScreenId
    {
        ID_DELETE_SCREEN = 32301,
        ID_CONTACT_SCREEN = 32304,
        ID_FILTER_SCREEN = 32303,
        ID_SITES_PRIORITY_SCREEN = 32305,
        ID_PRINT_SCREEN = 32306,
        ID_WIZARD_SCREEN = 32307,
        ID_COMPARE_SCREEN = 32308
    };

    /// The most offers the print screen takes.
    static constexpr size_t MaxPrintedOffers = 100;
    /// The refresh timer's period.
    static constexpr int RefreshMilliseconds = 3300;
    /// How long one wake-up applies handed-over entries before letting the event loop run.
    static constexpr std::chrono::milliseconds HandOverSlice{4};

    /// Row icons, in the order of the tree's image list.
    enum Icon
    {
        ICON_GLOBAL_CLOSED = 0,
        ICON_GLOBAL_OPEN = 1,
        ICON_SITE_CLOSED = 4,
        ICON_SITE_OPEN = 5,
        ICON_GLOBAL_CLOSED_DISABLED = 2,
        ICON_GLOBAL_OPEN_DISABLED = 3,
        ICON_SITE_CLOSED_DISABLED = 6,
        ICON_SITE_OPEN_DISABLED = 7,
        ICON_CRITERIA = 8,
        ICON_CRITERIA_DISABLED = 9,
        ICON_CRITERIA_STOPPED = 10,
        ICON_CRITERIA_STOPPED_DISABLED = 11,
        ICON_STOPPED_SITE_CLOSED = 12,
        ICON_STOPPED_SITE_CLOSED_DISABLED = 13,
        ICON_STOPPED_SITE_OPEN = 14,
        ICON_STOPPED_SITE_OPEN_DISABLED = 15,
        ICON_FIRST_PAGE = 16,
        ICON_COUNT = 40
    };

    /// Reaches the model through the offer views' host; starts the refresh timer.
    FilterTree(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
               const wxSize& size = wxDefaultSize, long style = 0, const wxValidator& validator = wxDefaultValidator);
    ~FilterTree() override;

    // Wiring, in the main window's order.
    void SetBinTree(BinTree* binTree);
    void SetContactTree(ContactTree* contactTree) { m_contactTree = contactTree; }
    void SetFavoriteTree(FavoriteTree* favoriteTree) { m_favoriteTree = favoriteTree; }
    void SetCaptionText(const wxString& text);
    /// Binds the page to the screen container: the offer screen is made as the container's
    /// hidden child (owned by the tree); a container set before loses the tree's screens.
    void SetContainer(ScreenContainer* container);
    /// Builds the rows from the model's loaded sites, restores the tree's saved look and
    /// fills the counts and shares.
    void Fill();

    wxBitmap* GetActiveIcon() override { return &m_treeIcon; }
    wxBitmap* GetIcon() override { return &m_treeIcon; }
    MessagesScreen* GetMessageScreen() const { return m_messagesScreen; }
    ScreenContainer* GetContainer() const { return m_container; }
    FilterCriteriaControler* GetControler() const { return m_controler.get(); }
    void PositionDetail(bool bottom);
    void RefreshAllLines();
    /// Re-reads the selected node's offers and reloads the offer list.
    void UpdateMessageView();

    /// The active node (the top item while none was activated); null when there is none.
    Core::CombinationCriteria* GetActiveItem();
    /// The node of the control's selection; null when nothing is selected.
    Core::CombinationCriteria* GetSelectedItem() const;
    wxDataViewItem GetActiveTreeItem() const { return m_activeItem; }
    wxDataViewItem GetPreviousTreeItem() const { return m_previousItem; }
    wxDataViewItem GetTopTreeItem() const { return m_topItem; }
    /// The row of the node, searched site, page and request level by level.
    wxDataViewItem FindTreeItemByCriteria(Core::CombinationCriteria* node);
    /// The node's counterpart inside the global site; invalid for a classifieds site.
    wxDataViewItem FindTreeItemByCriteriaInGlobal(Core::CombinationCriteria* node) const;
    /// Selects and activates the node's row, the global counterpart first.
    void ActivateItemByCriteria(Core::CombinationCriteria* node);
    /// As above; `shown` runs once the node's rows are in the offer list (at once when the
    /// node was open already), unless a newer read superseded this one.
    void ActivateItemByCriteria(Core::CombinationCriteria* node, std::function<void()> shown);

    void SetFocus() override;
    /// Places the page's active screen (the offer screen) in the container.
    void DoPlaceScreens();
    /// Sends the central pane's caption to the parent.
    void UpdateCaptionOfScreen();
    const wxString& GetCaptionText() const { return m_captionText; }
    const wxBitmap& GetCaptionBitmap() const { return m_captionBitmap; }

    /// The listener of "FilterTree"/"HideLocalSites": true leaves only the global site, false
    /// brings every site back. False, changing nothing, for a value that is not a bool.
    bool HideLocalSites(const wxVariant& value);
    bool IsReadOnly() const { return m_readOnly; }
    bool IsFilled() const { return m_filled; }

    // Counts and priority shares.
    /// Counts of the rows below the item a user can reach; all such rows for the invalid item.
    void FillStatistic(const wxDataViewItem& item);
    /// Reads one row's counts.
    void SetItemStatistic(const wxDataViewItem& item);
    void SetStatisticValues(const wxDataViewItem& item, unsigned long long total, unsigned long long fresh);
    /// A request row's counter lists follow the loaded offer list when its size differs.
    void UpdateStatistic(const wxDataViewItem& item);
    /// Shares of every row (invalid item, site row) or of the item's site.
    void FillPriority(const wxDataViewItem& item);
    void FillSitePriority(const wxDataViewItem& siteItem);
    void SetPriorityValue(const wxDataViewItem& item, double value);

    // Live updates from the engine.
    /// Found-offer batch receiver; any thread.
    void UpdateTreeAndScreen(Core::CatalogItemsInformation batch);
    /// Single-offer update receiver; any thread.
    void UpdateItemOnScreen(Core::CatalogItemInformation update);
    /// Whether the request's offers fall under the active node. Main thread.
    bool IsActive(const Core::SearchCriteria* criteria) const;
    bool IsActive(const Core::FoundOffersRequest& request) const;
    /// When a search request under the active node last searched successfully (the engine
    /// keeps it for this session); invalid while none has. Main thread.
    wxDateTime GetLastSearch() const;
    /// Copies the changed parts of the update's offer into the listed one.
    static void UpdateItemInformation(Core::CatalogItem* target, Core::CatalogItem* update, int kind);
    /// Applies everything that waits in the hand-over list, in arrival order. Main thread.
    void ProcessHandOver();
    /// The refresh tick; public so that tests and benchmarks drive it.
    void OnTimer(wxTimerEvent& event);
    bool IsDirty() const { return m_dirty.load(); }
    /// How many refresh ticks reloaded the offer list.
    size_t GetReloadCount() const { return m_reloads; }
    const Core::FoundOffersHandOver& GetHandOver() const { return *m_handOver; }
    /// Entries taken from the hand-over list that wait for the next wake-up.
    size_t GetHandOverBacklog() const { return m_handOverBacklog.size(); }

    // Request commands and the secondary screens.
    /// The main window's new-request command while this page is shown: a new request on
    /// the selected page (or the lone page of the selected site, or the request's page),
    /// else the vehicle-category wizard for the selected classifieds site. With "All sites"
    /// chosen it acts on the one classifieds site with pages, or tells the user to choose.
    void OnWizard();
    /// Opens a new request of the page in the criteria editor; nothing for a null page.
    void CreateNewCriteria(Core::WebPage* page);
    /// Appends the request's row under its page's row; invalid when the page has no row.
    wxDataViewItem AddItem(Core::SearchCriteria* criteria);
    /// Deletes the row; a page left without requests becomes a leaf. False for an invalid item.
    bool DelItem(const wxDataViewItem& item);
    /// Shows the request's name on its row and refreshes the counts below it.
    void ModifyItem(Core::SearchCriteria* criteria);
    /// The normal or the greyed look of every site, page and request row.
    void EnableAction(bool enable);
    /// Tells the main window whether the new-request tool is enabled
    /// (wxEVT_TOOLBAR_BUTTON_EVENT, id 9000, integer 1 or 0, on the parent at once).
    void EnableWizardToolButton(bool enable);
    /// Builds the context menu of the row (also kept as the last menu built); null when a
    /// secondary screen is open or the item is invalid. Selects the row.
    wxMenu* BuildContextMenu(const wxDataViewItem& item);
    wxMenu* GetContextMenu() const { return m_contextMenu.get(); }

    // Each create does nothing when its screen exists; each destroy nothing when it does not.
    void CreateFilterScreen();
    void CreateDeleteMessageScreen();
    void CreateSitesPriorityScreen();
    void CreatePrintScreen();
    void CreateWizardScreen();
    void CreateCompareScreen();
    void CreateUpdateContactScreen();
    void DestroyFilterScreen();
    void DestroyDeleteMessageScreen();
    void DestroySitesPriorityScreen();
    void DestroyPrintScreen();
    void DestroyWizardScreen();
    void DestroyCompareScreen();
    void DestroyUpdateContactScreen();

    FilterScreen* GetFilterScreen() const { return m_filterScreen; }
    DeleteMessageScreen* GetDeleteMessageScreen() const { return m_deleteScreen; }
    SitesPriorityScreen* GetSitesPriorityScreen() const { return m_sitesPriorityScreen; }
    PrintScreen* GetPrintScreen() const { return m_printScreen; }
    WizardScreen* GetWizardScreen() const { return m_wizardScreen; }
    CompareScreen* GetCompareScreen() const { return m_compareScreen; }
    UpdateContactScreen* GetUpdateContactScreen() const { return m_contactScreen; }
    /// The request open in the criteria editor and its row; null and invalid otherwise.
    Core::SearchCriteria* GetEditedCriteria() const { return m_editedCriteria; }
    wxDataViewItem GetEditedItem() const { return m_editedItem; }
    /// The captions saved while a secondary screen is open.
    const CaptionStack& GetCaptionStack() const { return m_savedCaptions; }

private:
    void FillForm();
    void FillContent();
    void FillCriteriasTree(Core::WebSites& sites);
    wxDataViewItem AddSite(Core::WebSite* site);
    Core::CombinationCriteria* GetNode(const wxDataViewItem& item) const;
    /// The row of the one classifieds site that has pages; invalid when there are none or
    /// several.
    wxDataViewItem TheOnlySiteWithPages() const;
    /// Whether the row lies in the global site's subtree.
    bool IsUnderGlobalSite(const wxDataViewItem& item) const;
    bool HideSwitch() const;
    /// FillPriority with the hide-local-sites switch as given (the field still holds the old
    /// value while its listeners are asked).
    void FillPriorityWith(const wxDataViewItem& item, bool hideLocal);
    /// Writes the row's counts from the key's record, read after the counters' `revision`.
    void CountRow(const wxDataViewItem& item, const Core::CounterKey& key, uint64_t revision);
    /// The wake-up: applies waiting entries, in arrival order, for at most HandOverSlice and
    /// carries on through the hand-over timer while some are left.
    void ApplyHandOverSlice();
    /// A worker's wake-up: a slice, unless the hand-over timer has one coming. Wake-ups run
    /// in the round of queued calls, which goes on while calls are added; were each to apply
    /// a slice, workers adding meanwhile would keep the loop from its timers and paints.
    void OnHandOverWake();
    void ApplyEntry(Core::FoundOffersEntry& entry);
    void ApplyUpdate(Core::FoundOffersEntry& entry);
    void ApplyBatch(Core::FoundOffersEntry& entry);
    void StoreState();

    void OnItemActivated(wxDataViewEvent& event);
    /// The rows of the node activated as item are in: the list shows them from the top and
    /// the node's counts follow them.
    void ShowActivatedRows(const wxDataViewItem& item);
    void OnFocus(wxFocusEvent& event);
    void OnItemExpanded(wxDataViewEvent& event);
    void OnFillStatistic(wxCommandEvent& event);
    void OnColumnClick(wxDataViewEvent& event);
    void OnColumnSorted(wxDataViewEvent& event);

    void OnItemMenu(wxDataViewEvent& event);
    void OnAddNewCriteria(wxCommandEvent& event);
    void OnDeleteCriteria(wxCommandEvent& event);
    void OnEditCriteria(wxCommandEvent& event);
    void OnEnableCriteria(wxCommandEvent& event);
    void OnStopCriteriaOfPage(wxCommandEvent& event);
    void OnRunCriteriaOfPage(wxCommandEvent& event);
    void OnStopSite(wxCommandEvent& event);
    void OnDuplicateCriteria(wxCommandEvent& event);
    void OnChar(wxKeyEvent& event);
    void OnFilterSceenClose(wxScreenEvent& event);
    void OnWizardSceenClose(wxScreenEvent& event);
    void OnPrioritySliderScroll(wxScrollEvent& event);

    void OnDeleteMessages(wxCommandEvent& event);
    void OnDeleteSceenClose(wxScreenEvent& event);
    void OnSitesPriority(wxCommandEvent& event);
    void OnSitesPrioritySceenClose(wxScreenEvent& event);
    void OnSitesPrioritySceenModifying(wxScreenEvent& event);
    void OnPreviewMessage(wxCommandEvent& event);
    void OnPreviewSceenClose(wxScreenEvent& event);
    void OnCompareMessage(wxCommandEvent& event);
    void OnCompareSceenClose(wxScreenEvent& event);
    void OnUpdateFavorites(wxCommandEvent& event);
    void OnMessageEdit(wxCommandEvent& event);
    void OnAddContact(wxCommandEvent& event);
    void OnUpdateContactSceenClose(wxScreenEvent& event);

    /// Gives the screen its caller, hides it and takes it off the container's children.
    void AdoptScreen(wxScreen* screen);
    /// Takes the screen off the container (placing the offer screen first when it is shown
    /// there) and destroys it.
    void DisposeScreen(wxScreen* screen);
    /// Places the offer screen, sized to the container, with the controller on its list.
    void PlaceMessagesScreen();
    /// Greys the tree and disables it while a screen is open; the reverse when enabling.
    void LockTree(bool lock);
    /// Pushes the caption, then shows the new text (and bitmap, when valid).
    void SaveCaption(const wxString& text, const wxBitmap& bitmap = wxBitmap());
    /// Pops the saved caption back and, when asked, sends it.
    void RestoreCaption(bool send);
    /// The caption icon of the page's icon type with the text, sent at once.
    void SetPageCaption(const Core::WebPage* page, const wxString& text);
    /// Fills, places and shows a created screen in the container.
    void ShowScreen(wxScreen* screen);
    /// The first of the seven screens that exists and is active, in placing order; null.
    wxScreen* GetActiveScreen() const;
    void DestroyAllScreens();
    /// Locks the tree and opens a new request of the page; unlocks when no editor came up.
    void AddNewCriteriaOn(Core::WebPage* page);
    /// Forgets the kept rows (active, previous, edited) that are this row, about to go.
    void ForgetItem(const wxDataViewItem& item);
    void UpdateEnginePriorities();
    /// Enables (skipping requests with errors) or disables every request of the selected page.
    void SetPageRequestsEnabled(bool enable);
    /// The editor's priority slider and label, connected to the shares.
    void ConectPrioritySlider();
    void DisconnectPrioritySlider();
    /// Opens the editor on the request of the row (new or copied requests included).
    void OpenEditor(Core::SearchCriteria* criteria, const wxDataViewItem& item, bool isNew);
    /// Gives the counters the offers of a just stored request.
    void InitCriteriaCounts(Core::SearchCriteria* criteria);
    /// Removes a new request's row, takes it off its page and deletes it.
    void DropNewCriteria(const wxDataViewItem& item, Core::SearchCriteria* criteria);
    /// Stores the request's enabled flag; a refusal puts the flag back. False when refused.
    bool StoreEnabled(Core::SearchCriteria* criteria, bool enabled, wxString& error);
    /// Collects the selected offers of the offer list as copies (the caller owns them).
    void CollectSelectedOffers(std::vector<Core::CatalogItem*>& offers, size_t limit);
    /// Opens the contact form for the contact with the caption text (and bitmap, when valid).
    void OpenContactScreen(Core::Contact* contact, const wxString& caption, const wxBitmap& bitmap);
    /// Whether any of the secondary screens exists and is active.
    bool IsAnyScreenActive() const;

    std::unique_ptr<wxImageList> m_captionIcons;
    wxDataViewItem m_activeItem;
    wxDataViewItem m_previousItem;
    wxDataViewItem m_topItem;
    bool m_readOnly = false;
    bool m_filled = false;
    /// The first list after the start was shown (and logged).
    bool m_firstRowsShown = false;
    /// What the next activation runs once its rows are in (see ActivateItemByCriteria).
    std::function<void()> m_afterRows;
    /// The counters' revision of the last count refresh of every row a user could reach.
    uint64_t m_countedRevision = 0;
    Core::ModelApp* m_model = nullptr;          // not owned
    ScreenContainer* m_container = nullptr;     // not owned
    MessagesScreen* m_messagesScreen = nullptr; // owned, a hidden child of the container
    /// The active node remembered at a column click, reselected after the sort; owned.
    std::unique_ptr<Core::CombinationCriteria> m_rememberedNode;
    std::unique_ptr<FilterCriteriaControler> m_controler;
    wxBitmap m_treeIcon;
    wxBitmap m_captionBitmap;
    wxBitmap m_siteCaption;
    wxBitmap m_compareCaption;
    wxBitmap m_printCaption;
    wxBitmap m_contactCaption;
    wxString m_defaultCaptionText;
    wxString m_captionText;
    BinTree* m_binTree = nullptr;                              // not owned
    ContactTree* m_contactTree = nullptr;                      // not owned
    FavoriteTree* m_favoriteTree = nullptr;                    // not owned
    Configuration::FieldInfo* m_hideLocalSitesField = nullptr; // the settings store's
    wxTimer m_refreshTimer;
    /// Set by the workers, cleared by the refresh tick.
    std::atomic<bool> m_dirty{false};
    std::unique_ptr<Core::FoundOffersHandOver> m_handOver;
    /// Entries taken from the hand-over list and not applied yet, oldest first.
    std::deque<Core::FoundOffersEntry> m_handOverBacklog;
    wxTimer m_handOverTimer;
    size_t m_reloads = 0;

    std::unique_ptr<wxMenu> m_contextMenu;
    // The secondary screens: owned, hidden children of the container until destroyed.
    FilterScreen* m_filterScreen = nullptr;
    DeleteMessageScreen* m_deleteScreen = nullptr;
    SitesPriorityScreen* m_sitesPriorityScreen = nullptr;
    PrintScreen* m_printScreen = nullptr;
    WizardScreen* m_wizardScreen = nullptr;
    CompareScreen* m_compareScreen = nullptr;
    UpdateContactScreen* m_contactScreen = nullptr;
    /// The editor's priority slider and its label while the editor is open; the editor's.
    wxSlider* m_prioritySlider = nullptr;
    wxWindow* m_priorityText = nullptr;
    wxDataViewItem m_editedItem;
    /// The request open in the editor; its page's.
    Core::SearchCriteria* m_editedCriteria = nullptr;
    /// Whether the edited request was new when the editor opened (it has an id once stored).
    bool m_editedIsNew = false;
    // The edited request's values when the editor opened, put back by Cancel.
    double m_savedPower = 0;
    int m_savedRefreshPeriod = 0;
    unsigned long long m_savedMessageLimit = 0;
    bool m_savedEnabled = false;
    CaptionStack m_savedCaptions;
    /// Set while the destructor runs: screens then go without placing or telling anyone.
    bool m_destroying = false;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(FilterTree);
    wxDECLARE_EVENT_TABLE();
};

} // namespace Dravnel::UI
