/*
 * Shows the search requests as a tree of sites, pages and criteria, and the offers of the
 * activated node in a messages screen inside a container. Fill builds columns, rows and counts,
 * while SetContainer makes the messages screen and ties it to the controller. Activating a row
 * starts a read off the main thread, and ShowActivatedRows later puts the result in the list. The
 * controller reads the tree's selected node, whereas caption and counts follow m_activeItem, so an
 * activation from code must select the row too. Hiding or showing local sites deletes rows, so
 * remembered items are dropped first.
 */
#include "ui/filtertree/FilterTree.h"

#include "configuration/FieldInfo.h"
#include "configuration/Settings.h"
#include "configuration/ui/DataViewCtrlConfig.h"
#include "core/model/ModelApp.h"
#include "core/model/StorageData.h"
#include "data/CombinationCriteria.h"
#include "data/ExchangeRateInfo.h"
#include "data/SearchCriteria.h"
#include "data/WebPage.h"
#include "data/WebSite.h"
#include "data/WebSites.h"
#include "ui/artwork/Artwork.h"
#include "ui/bintree/BinTree.h"
#include "ui/controls/ItemEvents.h"
#include "ui/filtertree/FilterCriteriaControler.h"
#include "ui/filtertree/FilterTreeItemInfoData.h"
#include "ui/messagedetail/IOfferViewsHost.h"
#include "ui/messview/MessagesView.h"
#include "ui/messview/MessagesViewEvents.h"
#include "ui/navigate/CaptionInfo.h"
#include "ui/navigate/NavigateEvents.h"
#include "ui/navigate/wxDataViewBitmapText.h"
#include "ui/navigate/wxDataViewPecentRenderer.h"
#include "ui/popups/FavoritePopup.h"
#include "ui/screens/ScreenContainer.h"
#include "ui/screens/messagesscreen/MessagesScreen.h"
#include "ui/screens/wizardscreen/WizardScreen.h"
#include "ui/screens/wxScreenEvent.h"
#include "workflowcore/Manager.h"
#include "workflowcore/WorkFlowCore.h"

#include <algorithm>
#include <vector>
#include <wx/log.h>
#include <wx/utils.h>
#include <wx/weakref.h>

namespace Dravnel::UI
{

namespace
{

const char* const Owner = "FilterTree";
const char* const SettingsClass = "FilterTree";

/// The row icons in the order of the image list.
const char* const RowIcons[] = {"folderorange_closed",
                                "folderorange_open",
                                "folderorange_closed_disabled",
                                "folderorange_open_disabled",
                                "folder_closed",
                                "folder_open",
                                "folder_closed_disabled",
                                "folder_open_disabled",
                                "criteria_normal",
                                "criteria_disable",
                                "criteria_stoped",
                                "criteria_stoped_disable",
                                "stoped_folder_close",
                                "stoped_folder_close_disable",
                                "stoped_folder_open",
                                "stoped_folder_open_disable"};

// Number of page icon types. Each type has two images in the row list, normal and disabled, and
// one in the caption list.
constexpr int PageIconTypes = 12;

// Two images per type make the factor 2: type 3 gives ICON_FIRST_PAGE + 6, the normal image, with
// its disabled twin right after it. This relies on the order in which FillForm adds the images and
// on ICON_FIRST_PAGE being the index after the last of RowIcons.
int PageIcon(const Core::WebPage* page) { return FilterTree::ICON_FIRST_PAGE + 2 * page->GetIconType(); }

/// A screen's close or modifying event with the screen's id, in the static event table.
using ScreenEventFunction = void (wxEvtHandler::*)(wxScreenEvent&);
#define EVT_SCREEN(type, id, func) wx__DECLARE_EVT1(type, id, wxEVENT_HANDLER_CAST(ScreenEventFunction, func))

} // namespace

wxIMPLEMENT_ABSTRACT_CLASS(FilterTree, Controls::wxNavigateTreeCtrl);

// clang-format off
wxBEGIN_EVENT_TABLE(FilterTree, Controls::wxNavigateTreeCtrl)
    EVT_DATAVIEW_ITEM_ACTIVATED(wxID_ANY, FilterTree::OnItemActivated)
    EVT_SET_FOCUS(FilterTree::OnFocus)
    EVT_TIMER(FilterTree::ID_REFRESH_TIMER, FilterTree::OnTimer)
    EVT_DATAVIEW_ITEM_EXPANDED(wxID_ANY, FilterTree::OnItemExpanded)
    EVT_COMMAND(wxID_ANY, Controls::wxEVT_FILL_STATISTIC_EVENT, FilterTree::OnFillStatistic)
    EVT_DATAVIEW_COLUMN_HEADER_CLICK(wxID_ANY, FilterTree::OnColumnClick)
    EVT_DATAVIEW_COLUMN_SORTED(wxID_ANY, FilterTree::OnColumnSorted)
    EVT_DATAVIEW_ITEM_CONTEXT_MENU(wxID_ANY, FilterTree::OnItemMenu)
    EVT_MENU(FilterTree::ID_NEW_CRITERIA, FilterTree::OnAddNewCriteria)
    EVT_MENU(FilterTree::ID_DELETE_CRITERIA, FilterTree::OnDeleteCriteria)
    EVT_MENU(FilterTree::ID_EDIT_CRITERIA, FilterTree::OnEditCriteria)
    EVT_MENU(FilterTree::ID_DISABLE_CRITERIA, FilterTree::OnEnableCriteria)
    EVT_MENU(FilterTree::ID_STOP_PAGE, FilterTree::OnStopCriteriaOfPage)
    EVT_MENU(FilterTree::ID_STOP_SITE, FilterTree::OnStopSite)
    EVT_MENU(FilterTree::ID_RUN_PAGE, FilterTree::OnRunCriteriaOfPage)
    EVT_MENU(FilterTree::ID_COPY_CRITERIA, FilterTree::OnDuplicateCriteria)
    EVT_CHAR(FilterTree::OnChar)
    EVT_SCREEN(wxEVT_SCREEN_CLOSE, FilterTree::ID_FILTER_SCREEN, FilterTree::OnFilterSceenClose)
    EVT_SCREEN(wxEVT_SCREEN_CLOSE, FilterTree::ID_WIZARD_SCREEN, FilterTree::OnWizardSceenClose)
    EVT_MENU(FilterTree::ID_DELETE_MESSAGES, FilterTree::OnDeleteMessages)
    EVT_SCREEN(wxEVT_SCREEN_CLOSE, FilterTree::ID_DELETE_SCREEN, FilterTree::OnDeleteSceenClose)
    EVT_MENU(FilterTree::ID_SITES_PRIORITY, FilterTree::OnSitesPriority)
    EVT_SCREEN(wxEVT_SCREEN_CLOSE, FilterTree::ID_SITES_PRIORITY_SCREEN, FilterTree::OnSitesPrioritySceenClose)
    EVT_SCREEN(wxEVT_SCREEN_MODIFYING, FilterTree::ID_SITES_PRIORITY_SCREEN, FilterTree::OnSitesPrioritySceenModifying)
    EVT_MENU(FilterTree::ID_PRINT_OFFERS, FilterTree::OnPreviewMessage)
    EVT_SCREEN(wxEVT_SCREEN_CLOSE, FilterTree::ID_PRINT_SCREEN, FilterTree::OnPreviewSceenClose)
    EVT_MENU(FilterTree::ID_COMPARE_OFFERS, FilterTree::OnCompareMessage)
    EVT_SCREEN(wxEVT_SCREEN_CLOSE, FilterTree::ID_COMPARE_SCREEN, FilterTree::OnCompareSceenClose)
    EVT_COMMAND(wxID_ANY, wxEVT_UPDATE_FAVORITE_SCREEN_EVENT, FilterTree::OnUpdateFavorites)
    EVT_COMMAND(wxID_ANY, Controls::wxEVT_MESSAGE_EDIT_CLICK_EVENT, FilterTree::OnMessageEdit)
    EVT_MENU(FilterTree::ID_ADD_DEALER, FilterTree::OnAddContact)
    EVT_SCREEN(wxEVT_SCREEN_CLOSE, FilterTree::ID_CONTACT_SCREEN, FilterTree::OnUpdateContactSceenClose)
wxEND_EVENT_TABLE()
    // clang-format on

    FilterTree::FilterTree(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                           const wxValidator& validator)
    : Controls::wxNavigateTreeCtrl(parent, id, pos, size, style, validator), m_refreshTimer(this, ID_REFRESH_TIMER),
      m_handOverTimer(this, ID_HAND_OVER_TIMER)
{
    m_treeIcon = Artwork::GetBitmap(Owner, "filter_png");
    m_siteCaption = Artwork::GetBitmap(Owner, "website_white");
    m_compareCaption = Artwork::GetBitmap("AuiMainDocArt", "active_compare_png");
    m_printCaption = Artwork::GetBitmap("AuiMainDocArt", "active_print_png");
    m_contactCaption = Artwork::GetBitmap(Owner, "all_big_png");
    m_captionBitmap = m_treeIcon;

    // Made before any screen exists, because SetContainer passes this pointer to the offer list.
    m_controler = std::make_unique<FilterCriteriaControler>(this);
    if (IOfferViewsHost* host = IOfferViewsHost::Get())
        m_model = host->GetModel();

    // Workers hand what they found to the main thread through this list; the wake-up is a
    // queued call on the tree, which the toolkit drops with the tree's pending events.
    m_handOver = std::make_unique<Core::FoundOffersHandOver>([this] { CallAfter(&FilterTree::OnHandOverWake); });
    // The second timer has its own id, so its ticks come here and not to OnTimer. Each tick
    // applies one slice of the offers handed over.
    Bind(
        wxEVT_TIMER, [this](wxTimerEvent&) { ApplyHandOverSlice(); }, ID_HAND_OVER_TIMER);

    if (Configuration::Settings* settings = Configuration::Settings::GetInstance())
    {
        m_hideLocalSitesField = settings->GetField(SettingsClass, "HideLocalSites");
        // From now on a change of the setting calls HideLocalSites on this object, so the
        // destructor has to take the listener off again.
        if (m_hideLocalSitesField)
            m_hideLocalSitesField->AddListener(this, &FilterTree::HideLocalSites);
    }
    m_refreshTimer.Start(RefreshMilliseconds);
}

// Takes things down in the order of their dependence: the timer and the workers' list first, then
// the view state while the rows still exist, then the settings listener, the screens, and last the
// controller that the offer list borrows.
FilterTree::~FilterTree()
{
    m_destroying = true;
    m_refreshTimer.Stop();
    // Workers that still raise meanwhile have their offers freed, never applied.
    m_handOver->Close();
    StoreState();
    if (m_hideLocalSitesField)
        m_hideLocalSitesField->RemoveSetObject(this);
    DisconnectPrioritySlider();
    if (m_messagesScreen)
    {
        if (m_container)
            m_container->RemoveChild(m_messagesScreen);
        // Destroyed at once: the screen's list borrows the controller deleted below.
        delete m_messagesScreen;
        m_messagesScreen = nullptr;
    }
    DestroyAllScreens();
    m_controler.reset();
    m_captionIcons.reset();
}

void FilterTree::SetBinTree(BinTree* binTree)
{
    // The bin page is kept twice: here for the local-sites switch, and in the controller to
    // refresh it after deletions.
    m_binTree = binTree;
    m_controler->SetBinTree(binTree);
}

// Sets the caption for the time when no node is active; OnItemActivated returns to it when the
// activated row has no usable node.
void FilterTree::SetCaptionText(const wxString& text)
{
    m_defaultCaptionText = text;
    m_captionText = text;
}

// Moves the page to another container, or away from any with null. Screens are not carried over:
// those made in the old container are destroyed, and a new messages screen is built in the new
// one.
void FilterTree::SetContainer(ScreenContainer* container)
{
    if (m_container)
    {
        if (m_messagesScreen)
        {
            m_container->RemoveChild(m_messagesScreen);
            delete m_messagesScreen;
            m_messagesScreen = nullptr;
        }
        // Every screen of the tree was made in the old container, the ones kept for the next
        // use too (they are not on its child list).
        DisconnectPrioritySlider();
        DestroyAllScreens();
        // Whatever else the old container still holds goes with the tree's screens.
        wxWindowList children = m_container->GetChildren();
        for (wxWindow* child : children)
            child->Destroy();
    }
    m_container = container;
    if (m_messagesScreen || !m_container)
        return;
    m_messagesScreen =
        new MessagesScreen(m_container, wxID_ANY, wxDefaultPosition, m_container->GetSize(), 0, "FilterMessagesScreen");
    m_messagesScreen->SetType(Core::ItemsInGroupsBase::CATALOG_CRITERIA);
    m_messagesScreen->SetEventHandler(GetEventHandler());
    // The list borrows the controller, which is why the messages screen is deleted before the
    // controller in the destructor.
    m_messagesScreen->GetItemsView(false)->SetControler(m_controler.get());
    m_messagesScreen->Hide();
    // Off the child list until it is placed, like the other screens that wait for their use.
    m_container->RemoveChild(m_messagesScreen);
}

// The order matters: icons and columns come before the rows that use them, and rows before their
// counts and priorities. The sort comes last because the priority column can be the sorted one.
void FilterTree::Fill()
{
    FillForm();
    FillContent();
    FillStatistic(wxDataViewItem());
    FillPriority(wxDataViewItem());
    GetStore()->Resort();
    // From here on StoreState may save. Earlier it would overwrite the saved view state with that
    // of a tree not yet filled.
    m_filled = true;
}

// Meant to run once per tree, since each call appends the three number columns anew.
void FilterTree::FillForm()
{
    auto* images = new ArrayOfBitmaps();
    for (const char* name : RowIcons)
        images->Add(Artwork::GetBitmap(Owner, name));
    // Normal and disabled images alternate, as PageIcon expects.
    for (int k = 0; k < PageIconTypes; ++k)
    {
        images->Add(Artwork::GetBitmap(Owner, wxString::Format("small_%d", k)));
        images->Add(Artwork::GetBitmap(Owner, wxString::Format("small_%d_dis", k)));
    }
    SetImageList(images);

    // This list has one image per type, so the page's icon type is the index itself, without the
    // doubling used for the rows.
    m_captionIcons = std::make_unique<wxImageList>(34, 19, true);
    for (int k = 0; k < PageIconTypes; ++k)
        m_captionIcons->Add(Artwork::GetBitmap(Owner, wxString::Format("big_white_%d", k)));

    // Column 0 is there already and is only adjusted; OR-ing the flag in keeps those it has. The
    // columns added below show the model columns 1 to 3.
    if (wxDataViewColumn* name = GetColumn(0))
    {
        name->SetTitle(_("Search request"));
        name->SetWidth(200);
        name->SetMinWidth(200);
        name->SetFlags(name->GetFlags() | wxDATAVIEW_COL_SORTABLE);
    }
    const auto addColumn =
        [this](const wxString& title, wxDataViewRenderer* renderer, unsigned int modelColumn, int width, int flags)
    {
        auto* column = new wxDataViewColumn(title, renderer, modelColumn, width, wxALIGN_LEFT, flags);
        column->SetMinWidth(10);
        AppendColumn(column);
    };
    addColumn(_("New"), new wxDataViewTextRenderer("long", wxDATAVIEW_CELL_INERT), 1, 40, wxDATAVIEW_COL_RESIZABLE);
    addColumn(_("Total"), new wxDataViewTextRenderer("long", wxDATAVIEW_CELL_INERT), 2, 40, wxDATAVIEW_COL_RESIZABLE);
    addColumn(_("Priority"), new Controls::wxDataViewPecentRenderer("string", wxDATAVIEW_CELL_INERT), 3, 50,
              wxDATAVIEW_COL_RESIZABLE | wxDATAVIEW_COL_SORTABLE);
}

void FilterTree::FillContent()
{
    if (!m_model || !m_model->GetStorageData())
        return;
    // An outdated program or a database that is not fully updated makes the page read-only.
    m_readOnly = m_model->IsProgramVersionOutdated() || !m_model->IsDBFullyUpdated();
    FillCriteriasTree(m_model->GetStorageData()->GetSites());
    // Restored after the rows are in, because the saved state refers to nodes by their number in
    // the tree.
    Configuration::DataViewCtrlConfig(SettingsClass).Restore(this);
}

// A missing setting, or one that holds no bool, counts as switched off, so all sites are shown.
bool FilterTree::HideSwitch() const
{
    return m_hideLocalSitesField && m_hideLocalSitesField->GetValue().GetType() == "bool" &&
           m_hideLocalSitesField->GetValue().GetBool();
}

// With the switch on, just the first global site is added and becomes the top item. From the sites
// local A, global G, local B only G gets a row; with the switch off all three do.
void FilterTree::FillCriteriasTree(Core::WebSites& sites)
{
    const bool hide = HideSwitch();
    for (Core::WebSite* site : sites)
    {
        if (hide)
        {
            if (site->GetType() == Core::WebSite::WEB_SITE_GLOBAL)
            {
                m_topItem = AddSite(site);
                break;
            }
            continue;
        }
        AddSite(site);
    }
}

// Adds a site with its pages and their criteria and returns the site's row, which is invalid when
// it could not be added.
wxDataViewItem FilterTree::AddSite(Core::WebSite* site)
{
    auto* data = new FilterTreeItemInfoData(new Core::CombinationCriteria(site));
    wxDataViewItem siteItem;
    if (site->GetType() == Core::WebSite::WEB_SITE_GLOBAL)
    {
        // The global site is switched on whenever it is added, so it has no stopped icon here,
        // unlike the other sites.
        if (!site->IsEnabled())
            site->SetEnabled(true);
        siteItem = AppendContainerItem(wxDataViewItem(), site->GetName(), ICON_GLOBAL_CLOSED, ICON_GLOBAL_OPEN, data);
        SetItemTop(siteItem);
    }
    else if (site->IsEnabled())
        siteItem = AppendContainerItem(wxDataViewItem(), site->GetName(), ICON_SITE_CLOSED, ICON_SITE_OPEN, data);
    else
        siteItem = AppendContainerItem(wxDataViewItem(), site->GetName(), ICON_STOPPED_SITE_CLOSED,
                                       ICON_STOPPED_SITE_OPEN, data);
    if (!siteItem.IsOk())
        return siteItem;

    for (Core::WebPage* page : site->GetWebPages())
    {
        const int icon = PageIcon(page);
        // A page with criteria becomes a branch. One without any gets a plain row only if its
        // group type is 1, and is otherwise left out of the tree.
        if (page->GetCriterias().GetCount() > 0)
        {
            auto* pageData = new FilterTreeItemInfoData(new Core::CombinationCriteria(page));
            pageData->SetImageIndex(icon);
            const wxDataViewItem pageItem = AppendContainerItem(siteItem, page->GetName(), icon, icon, pageData);
            if (!pageItem.IsOk())
                continue;
            for (Core::SearchCriteria* criteria : page->GetCriterias())
            {
                const int criteriaIcon = criteria->IsEnabled() ? ICON_CRITERIA : ICON_CRITERIA_STOPPED;
                const wxDataViewItem criteriaItem =
                    AppendItem(pageItem, criteria->GetName(), criteriaIcon, criteriaIcon,
                               new FilterTreeItemInfoData(new Core::CombinationCriteria(criteria)));
                SetItemCriteria(criteriaItem);
            }
        }
        else if (page->GetGroupType() == 1)
        {
            auto* pageData = new FilterTreeItemInfoData(new Core::CombinationCriteria(page));
            pageData->SetImageIndex(icon);
            AppendItem(siteItem, page->GetName(), icon, icon, pageData);
        }
    }
    return siteItem;
}

// Climbs to the top row and looks at its site. An invalid item has no node and gives false.
bool FilterTree::IsUnderGlobalSite(const wxDataViewItem& item) const
{
    const Controls::NavigateTreeModel* store = GetStore();
    wxDataViewItem top = item;
    while (top.IsOk() && store->GetParent(top).IsOk())
        top = store->GetParent(top);
    const Core::CombinationCriteria* node = GetNode(top);
    return node && node->GetSite() && node->GetSite()->GetType() == Core::WebSite::WEB_SITE_GLOBAL;
}

// Gives the node behind a row, or null for an invalid item, so callers may pass the result of a
// failed search straight in.
Core::CombinationCriteria* FilterTree::GetNode(const wxDataViewItem& item) const
{
    if (!item.IsOk())
        return nullptr;
    // Every row is made here, always with this data.
    auto* data = static_cast<FilterTreeItemInfoData*>(GetItemData(item));
    return data ? data->GetCombination() : nullptr;
}

// Called when the setting changes. It returns false for a value that is not a bool and true once
// the tree is rebuilt. Hiding deletes the local sites' rows; showing deletes the global row as
// well and adds all sites again in their stored order.
bool FilterTree::HideLocalSites(const wxVariant& value)
{
    // The bin page follows the same switch, and is told first.
    if (m_binTree)
        m_binTree->HideLocalSites(value);
    if (value.GetType() != "bool")
        return false;
    const bool hide = value.GetBool();
    if (m_model)
        if (Core::WorkFlowCore* core = m_model->GetCore())
        {
            // The switch is set before UpdatePriorities is called, so that call finds the new
            // value.
            core->GetFlowManager()->GetSettings().hideLocalSites = hide;
            core->UpdatePriorities();
        }

    // Rows are about to be deleted: every item that may point into them is forgotten first.
    Controls::NavigateTreeModel* store = GetStore();
    const auto forget = [this, hide](wxDataViewItem& item)
    {
        // When hiding, rows under the global site survive and may stay remembered. When showing,
        // even the global row is replaced, so nothing may.
        if (!hide || !IsUnderGlobalSite(item))
            item = wxDataViewItem();
    };
    forget(m_activeItem);
    forget(m_previousItem);
    forget(m_topItem);
    if (hide)
    {
        // Saved while every site is there: the saved node numbers are those of the full tree,
        // which the showing below restores.
        StoreState();
        wxDataViewItemArray top;
        store->GetChildren(wxDataViewItem(), top);
        for (size_t i = top.GetCount(); i > 0; --i)
        {
            // Rows without a node or site are deleted along with the local ones. The global row
            // that stays becomes the top item, which GetActiveItem falls back to.
            Core::CombinationCriteria* node = GetNode(top[i - 1]);
            if (!node || !node->GetSite() || node->GetSite()->GetType() != Core::WebSite::WEB_SITE_GLOBAL)
                DeleteItem(top[i - 1]);
            else
                m_topItem = top[i - 1];
        }
    }
    else
    {
        // The state is not saved here: the node numbers of the lone global site would be
        // applied to the full tree. What the user expanded in the global site meanwhile is
        // kept by page instead.
        wxDataViewItemArray top;
        store->GetChildren(wxDataViewItem(), top);
        bool globalExpanded = false;
        // Page ids are kept and not row items, since the items die with the row deleted below
        // while the ids find the same pages in the new rows.
        std::vector<size_t> expandedPages;
        if (!top.IsEmpty())
        {
            globalExpanded = IsExpanded(top[0]);
            wxDataViewItemArray pages;
            store->GetChildren(top[0], pages);
            for (const wxDataViewItem& page : pages)
                if (IsExpanded(page) && GetNode(page) && GetNode(page)->GetPage())
                    expandedPages.push_back(GetNode(page)->GetPage()->GetId());
            DeleteItem(top[0]);
        }
        wxDataViewItem global;
        if (m_model && m_model->GetStorageData())
            for (Core::WebSite* site : m_model->GetStorageData()->GetSites())
            {
                const wxDataViewItem item = AddSite(site);
                if (site->GetType() == Core::WebSite::WEB_SITE_GLOBAL && !global.IsOk())
                    global = item;
            }
        // The field still holds the old value while its listeners are asked.
        FillPriorityWith(wxDataViewItem(), false);
        // The saved state is restored first, and the branches opened while local sites were hidden
        // are expanded on top of it.
        Configuration::DataViewCtrlConfig(SettingsClass).Restore(this);
        if (global.IsOk())
        {
            wxDataViewItemArray pages;
            store->GetChildren(global, pages);
            if (globalExpanded)
                Expand(global);
            for (const wxDataViewItem& page : pages)
            {
                const Core::CombinationCriteria* node = GetNode(page);
                if (node && node->GetPage() &&
                    std::find(expandedPages.begin(), expandedPages.end(), node->GetPage()->GetId()) !=
                        expandedPages.end())
                    Expand(page);
            }
        }
        FillStatistic(wxDataViewItem());
    }
    return true;
}

void FilterTree::StoreState()
{
    // Before Fill has finished there is no state of the user's worth keeping.
    if (m_filled)
        Configuration::DataViewCtrlConfig(SettingsClass).Store(this);
}

void FilterTree::PositionDetail(bool bottom)
{
    if (m_messagesScreen)
        m_messagesScreen->PositionDetail(bottom);
}

void FilterTree::RefreshAllLines()
{
    if (m_messagesScreen)
        m_messagesScreen->GetItemsView(false)->RefreshAllLines();
}

// Reads the selected node's offers again. Without a messages screen the read is done before
// returning; with one it runs in the background and the list is updated when it ends.
void FilterTree::UpdateMessageView()
{
    if (!m_messagesScreen)
    {
        m_controler->ReadStoredItems();
        return;
    }
    // The tree can be gone, or its messages screen replaced, before the read ends. The callback
    // therefore holds a weak reference and checks both again.
    wxWeakRef<FilterTree> self(this);
    m_messagesScreen->GetItemsView(true)->ReadLater(
        [self]
        {
            FilterTree* tree = self.get();
            if (tree && tree->m_messagesScreen)
                tree->m_messagesScreen->GetItemsView(true)->UpdateList(0, false);
        });
}

// Second half of an activation, run when the rows have been read. The item is the one that was
// activated then, which need not be the active one by now.
void FilterTree::ShowActivatedRows(const wxDataViewItem& item)
{
    if (!m_messagesScreen)
        return;
    MessagesView* view = m_messagesScreen->GetItemsView(true);
    view->UpdateList(0, true);
    // Happens once in the tree's life, at the first list shown, whichever node it belongs to.
    if (!m_firstRowsShown)
    {
        m_firstRowsShown = true;
        wxLogMessage("The first offer list shows %zu rows.", view->GetItemCount());
        // The start's clean-up of unlinked offers reads the whole offer table: not before.
        if (m_model)
            m_model->StartCleanUp();
    }
    // The detail panes let go of the offers the old rows held, which are freed next; a node
    // the tree no longer has active (it was filled anew meanwhile) is not counted.
    if (view->FilterIsActive() || view->SearchIsActive() || item != m_activeItem)
        m_messagesScreen->UpdateDetails(false);
    else
    {
        // Reached only without filter or search and while the row is still active, so a narrowed
        // or outdated list does not enter the node's counts.
        UpdateStatistic(item);
        FillStatistic(item);
    }
}

// Not a plain getter: without an active row it makes the top item the active one. A later
// activation of that same row then returns at once in OnItemActivated.
Core::CombinationCriteria* FilterTree::GetActiveItem()
{
    if (!m_activeItem.IsOk())
        m_activeItem = m_topItem;
    return GetNode(m_activeItem);
}

// The selected row can differ from the active one, which is the row activated last.
Core::CombinationCriteria* FilterTree::GetSelectedItem() const { return GetNode(GetSelection()); }

// Finds the row of exactly this node by going down from site to page to criteria, and stops at the
// node's own level. Sites are compared by pointer, pages and criteria by id. The result is invalid
// when there is no such row.
wxDataViewItem FilterTree::FindTreeItemByCriteria(Core::CombinationCriteria* node)
{
    if (!node)
        return wxDataViewItem();
    Controls::NavigateTreeModel* store = GetStore();
    wxDataViewItem level;
    const auto children = [store](const wxDataViewItem& parent)
    {
        wxDataViewItemArray items;
        store->GetChildren(parent, items);
        return items;
    };
    for (const wxDataViewItem& item : children(wxDataViewItem()))
    {
        Core::CombinationCriteria* candidate = GetNode(item);
        if (candidate && candidate->GetSite() == node->GetSite())
        {
            level = item;
            break;
        }
    }
    if (node->IsSite())
        return level;
    const Core::WebPage* page = node->GetPage();
    wxDataViewItem pageLevel;
    for (const wxDataViewItem& item : children(level))
    {
        Core::CombinationCriteria* candidate = GetNode(item);
        if (candidate && candidate->GetPage() && page && candidate->GetPage()->GetId() == page->GetId())
        {
            pageLevel = item;
            break;
        }
    }
    if (node->IsPage())
        return pageLevel;
    const Core::SearchCriteria* criteria = node->GetCriteria();
    for (const wxDataViewItem& item : children(pageLevel))
    {
        Core::CombinationCriteria* candidate = GetNode(item);
        if (candidate && candidate->GetCriteria() && criteria && candidate->GetCriteria()->GetId() == criteria->GetId())
            return item;
    }
    return wxDataViewItem();
}

// Finds the row under the global site that stands for the node. A local page is replaced by its
// global page and a local criteria by its parent: a criteria 57 with parent 12, on a page whose
// global page is 3, leads to row 12 below page 3. A local site itself has no counterpart and gives
// an invalid item.
wxDataViewItem FilterTree::FindTreeItemByCriteriaInGlobal(Core::CombinationCriteria* node) const
{
    if (!node)
        return wxDataViewItem();
    const Core::WebSite* site = node->GetSite();
    const Core::WebPage* page = node->GetPage();
    // A page without a global page is taken as it is, which fits nodes that already belong to the
    // global site.
    const Core::WebPage* globalPage = page ? (page->GetGlobalPage() ? page->GetGlobalPage() : page) : nullptr;
    if (site && site->GetType() != Core::WebSite::WEB_SITE_GLOBAL)
    {
        if (node->IsSite() || !page || !page->GetGlobalPage())
            return wxDataViewItem();
        site = page->GetGlobalPage()->GetWebSite();
    }
    Controls::NavigateTreeModel* store = GetStore();
    wxDataViewItemArray items;
    store->GetChildren(wxDataViewItem(), items);
    wxDataViewItem level;
    for (const wxDataViewItem& item : items)
    {
        Core::CombinationCriteria* candidate = GetNode(item);
        if (candidate && candidate->GetSite() == site)
        {
            level = item;
            break;
        }
    }
    if (node->IsSite())
        return level;
    // An invalid item as parent would list the top rows again, so the search has to end here.
    if (!level.IsOk())
        return wxDataViewItem();
    items.Clear();
    store->GetChildren(level, items);
    wxDataViewItem pageLevel;
    for (const wxDataViewItem& item : items)
    {
        Core::CombinationCriteria* candidate = GetNode(item);
        if (candidate && candidate->GetPage() && globalPage && candidate->GetPage()->GetId() == globalPage->GetId())
        {
            pageLevel = item;
            break;
        }
    }
    if (node->IsPage() || !pageLevel.IsOk())
        return node->IsPage() ? pageLevel : wxDataViewItem();
    const Core::SearchCriteria* criteria = node->GetCriteria();
    if (!criteria)
        return wxDataViewItem();
    // A criteria with a parent is looked up by the parent's id, one without by its own.
    const size_t wanted = criteria->GetParent() ? criteria->GetParent()->GetId() : criteria->GetId();
    items.Clear();
    store->GetChildren(pageLevel, items);
    for (const wxDataViewItem& item : items)
    {
        Core::CombinationCriteria* candidate = GetNode(item);
        if (candidate && candidate->GetCriteria() && candidate->GetCriteria()->GetId() == wanted)
            return item;
    }
    return wxDataViewItem();
}

// Activates the node and runs the callback once its rows are shown. The callback waits in
// m_afterRows, where OnItemActivated picks it up if it starts a read; one still there after the
// call belongs to no read and runs at once.
void FilterTree::ActivateItemByCriteria(Core::CombinationCriteria* node, std::function<void()> shown)
{
    m_afterRows = std::move(shown);
    ActivateItemByCriteria(node);
    // No read was started (the node was open already, or not found): its rows are those shown.
    if (std::function<void()> now = std::move(m_afterRows))
    {
        // A moved-from std::function need not be empty, so the member is cleared explicitly. This
        // comes before the call because the callback may activate a node itself.
        m_afterRows = nullptr;
        now();
    }
}

// Prefers the row under the global site and takes the node's own row otherwise; if neither exists,
// nothing happens.
void FilterTree::ActivateItemByCriteria(Core::CombinationCriteria* node)
{
    wxDataViewItem item = FindTreeItemByCriteriaInGlobal(node);
    if (!item.IsOk())
        item = FindTreeItemByCriteria(node);
    if (!item.IsOk())
        return;
    // Select alone does not activate a row, so the event is sent by hand. The selection still has
    // to come first, because the controller reads the offers of the selected node.
    Select(item);
    wxDataViewEvent event(wxEVT_DATAVIEW_ITEM_ACTIVATED, this, item);
    event.SetId(GetId());
    // ProcessEvent returns after OnItemActivated has run, which the overload with a callback
    // relies on to see whether a read took its callback.
    GetEventHandler()->ProcessEvent(event);
}

// Starts reading the row's offers and switches active item and caption at once, without waiting
// for the rows.
void FilterTree::OnItemActivated(wxDataViewEvent& event)
{
    const wxDataViewItem item = event.GetItem();
    // The node that is open already is not read again; SetFocus clears m_activeItem first when it
    // wants just that.
    if (item == m_activeItem)
        return;
    Core::CombinationCriteria* node = GetNode(item);
    if (m_container && m_messagesScreen)
    {
        MessagesView* view = m_messagesScreen->GetItemsView(true);
        if (item.IsOk())
            view->UseHighlight(node && node->IsCriteria());
        // The rows are read off the main thread; the view keeps the old ones until then.
        wxWeakRef<FilterTree> self(this);
        // The callback is moved into this read's closure, so it belongs to this activation and a
        // later one cannot run it for other rows.
        std::function<void()> after = std::move(m_afterRows);
        m_afterRows = nullptr;
        view->ReadLater(
            [self, item, after]
            {
                if (FilterTree* tree = self.get())
                    tree->ShowActivatedRows(item);
                // The weak reference is asked again, since showing the rows runs other code before
                // this point.
                if (self.get() && after)
                    after();
            },
            false, static_cast<unsigned long>(event.GetTimestamp()));
    }
    // ShowActivatedRows compares its item with the one set here to tell whether the user has moved
    // on.
    m_previousItem = m_activeItem;
    m_activeItem = item;

    // The node's own level decides the caption: a criteria shows its name with the icon of its
    // page, a page its name and icon, and a site its name with the common site picture.
    if (node && node->IsCriteria() && node->GetPage())
    {
        m_captionBitmap = m_captionIcons ? m_captionIcons->GetBitmap(node->GetPage()->GetIconType()) : wxBitmap();
        m_captionText = node->GetCriteria()->GetName();
    }
    else if (node && node->IsPage() && node->GetPage())
    {
        m_captionBitmap = m_captionIcons ? m_captionIcons->GetBitmap(node->GetPage()->GetIconType()) : wxBitmap();
        m_captionText = node->GetPage()->GetName();
    }
    else if (node && node->IsSite() && node->GetSite())
    {
        m_captionBitmap = m_siteCaption;
        m_captionText = node->GetSite()->GetName();
    }
    else
    {
        m_captionBitmap = m_treeIcon;
        m_captionText = m_defaultCaptionText;
    }
    UpdateCaptionOfScreen();

    if (m_messagesScreen)
    {
        // Asks the messages screen to minimise its details, as they still belong to the node left
        // behind.
        wxCommandEvent minimize(wxEVT_MINIMIZE_DETAIL_EVENT);
        minimize.SetEventObject(this);
        m_messagesScreen->GetEventHandler()->ProcessEvent(minimize);
    }
}

// Passes the caption to the parent. The event carries a pointer to a local CaptionInfo, which in
// turn points to members, so it must be processed at once and may not be queued.
void FilterTree::UpdateCaptionOfScreen()
{
    wxWindow* parent = GetParent();
    if (!parent)
        return;
    CaptionInfo info;
    info.text = &m_captionText;
    info.bitmap = &m_captionBitmap;
    wxCommandEvent event(Controls::wxEVT_SHOW_PANE_EVENT);
    event.SetClientData(&info);
    event.SetEventObject(parent);
    parent->GetEventHandler()->ProcessEvent(event);
}

void FilterTree::SetFocus()
{
    Controls::wxNavigateTreeCtrl::SetFocus();
    Core::ExchangeRateInfo* rates = Core::ExchangeRateInfo::GetInstance();
    if (rates && rates->WasUpdated() && m_activeItem.IsOk())
    {
        // Reset before the offers are read, so that gaining the focus again does not start the
        // same read once more.
        rates->SetUpdated(false);
        // The offers are read again with the new rates: the same node, activated anew.
        Core::CombinationCriteria* active = GetActiveItem();
        // The node is fetched before this line, because GetActiveItem would otherwise fall back to
        // the top item. Clearing the active item gets the activation past the check for the same
        // row.
        m_activeItem = wxDataViewItem();
        if (active)
            ActivateItemByCriteria(active);
        if (m_messagesScreen)
            m_messagesScreen->GetItemsView(true)->UpdateList(0, false);
    }
    DoPlaceScreens();
    // On the first focus no row is active yet, so the first one is selected.
    if (!m_activeItem.IsOk())
        SelectFirstItem();
    UpdateCaptionOfScreen();
    // The wizard button works only while neither the wizard nor a filter screen is open.
    EnableWizardToolButton(!(m_wizardScreen && m_wizardScreen->IsShown()) && !m_filterScreen);
    wxFocusEvent focus(wxEVT_SET_FOCUS, GetId());
    focus.SetEventObject(this);
    // Queued and not processed here, so OnFocus runs after this method has finished.
    GetEventHandler()->AddPendingEvent(focus);
}

void FilterTree::OnFocus(wxFocusEvent& event)
{
    DoPlaceScreens();
    // Skip lets the control's own focus handling run as well.
    event.Skip();
}

void FilterTree::DoPlaceScreens()
{
    if (!m_container)
        return;
    // An open secondary screen takes precedence; the messages screen is placed only when there is
    // none.
    if (wxScreen* screen = GetActiveScreen())
        m_container->PlaceScreen(screen);
    else
        PlaceMessagesScreen();
}

} // namespace Dravnel::UI
