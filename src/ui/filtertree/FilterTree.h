#pragma once

#include "core/views/FoundOffersHandOver.h"
#include "ui/navigate/ITreeBitmap.h"
#include "ui/navigate/wxNavigateTreeCtrl.h"

#include <atomic>
#include <memory>
#include <wx/bitmap.h>
#include <wx/imaglist.h>
#include <wx/timer.h>

namespace Dravnel::Configuration
{
class FieldInfo;
} // namespace Dravnel::Configuration

namespace Dravnel::Core
{
class CatalogItem;
class CombinationCriteria;
class ModelApp;
class SearchCriteria;
class WebSite;
class WebSites;
struct CatalogItemInformation;
struct CatalogItemsInformation;
} // namespace Dravnel::Core

namespace Dravnel::UI
{

class BinTree;
class ContactTree;
class FavoriteTree;
class FilterCriteriaControler;
class MessagesScreen;
class ScreenContainer;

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
class FilterTree : public Controls::wxNavigateTreeCtrl, public ITreeBitmap
{
public:
    enum
    {
        ID_PAGE = 2001,
        ID_REFRESH_TIMER = 8894
    };
    /// The refresh timer's period.
    static constexpr int RefreshMilliseconds = 3300;

    /// Row icons, in the order of the tree's image list.
    enum Icon
    {
        ICON_GLOBAL_CLOSED = 0,
        ICON_GLOBAL_OPEN = 1,
        ICON_SITE_CLOSED = 4,
        ICON_SITE_OPEN = 5,
        ICON_CRITERIA = 8,
        ICON_CRITERIA_DISABLED = 9,
        ICON_CRITERIA_STOPPED = 10,
        ICON_STOPPED_SITE_CLOSED = 12,
        ICON_STOPPED_SITE_OPEN = 14,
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
    /// Copies the changed parts of the update's offer into the listed one.
    static void UpdateItemInformation(Core::CatalogItem* target, Core::CatalogItem* update, int kind);
    /// Applies what waits in the hand-over list, in arrival order. Main thread.
    void ProcessHandOver();
    /// The refresh tick; public so that tests and benchmarks drive it.
    void OnTimer(wxTimerEvent& event);
    bool IsDirty() const { return m_dirty.load(); }
    /// How many refresh ticks reloaded the offer list.
    size_t GetReloadCount() const { return m_reloads; }
    const Core::FoundOffersHandOver& GetHandOver() const { return *m_handOver; }

private:
    void FillForm();
    void FillContent();
    void FillCriteriasTree(Core::WebSites& sites);
    wxDataViewItem AddSite(Core::WebSite* site);
    Core::CombinationCriteria* GetNode(const wxDataViewItem& item) const;
    /// Whether the row lies in the global site's subtree.
    bool IsUnderGlobalSite(const wxDataViewItem& item) const;
    bool HideSwitch() const;
    /// FillPriority with the hide-local-sites switch as given (the field still holds the old
    /// value while its listeners are asked).
    void FillPriorityWith(const wxDataViewItem& item, bool hideLocal);
    void ApplyUpdate(Core::FoundOffersEntry& entry);
    void ApplyBatch(Core::FoundOffersEntry& entry);
    void StoreState();

    void OnItemActivated(wxDataViewEvent& event);
    void OnFocus(wxFocusEvent& event);
    void OnItemExpanded(wxDataViewEvent& event);
    void OnFillStatistic(wxCommandEvent& event);
    void OnColumnClick(wxDataViewEvent& event);
    void OnColumnSorted(wxDataViewEvent& event);

    std::unique_ptr<wxImageList> m_captionIcons;
    wxDataViewItem m_activeItem;
    wxDataViewItem m_previousItem;
    wxDataViewItem m_topItem;
    bool m_readOnly = false;
    bool m_filled = false;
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
    size_t m_reloads = 0;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(FilterTree);
    wxDECLARE_EVENT_TABLE();
};

} // namespace Dravnel::UI
