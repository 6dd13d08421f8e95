/*
 * Builds the tree of bin nodes and turns activation, menu commands and the closing of the
 * favourites screen into database calls, followed by updates of the counters, the offer list and
 * the shown counts. Two nodes steer this: the active one is the node whose offers are listed, the
 * selected one is what the menu commands act on, and they can differ. `SetContainer` creates the
 * offer screen, `Fill` the columns and nodes. While favourites await a decision the tree is
 * disabled, and closing their screen enables it again.
 */
#include "ui/bintree/BinTree.h"

#include "configuration/FieldInfo.h"
#include "configuration/Settings.h"
#include "configuration/ui/DataViewCtrlConfig.h"
#include "core/model/ModelApp.h"
#include "core/model/StorageData.h"
#include "data/ArraySizeT.h"
#include "data/CatalogItems.h"
#include "data/CounterHash.h"
#include "data/ExistMessageHash.h"
#include "data/WebSite.h"
#include "data/WebSites.h"
#include "database/DataBaseProvider.h"
#include "ui/artwork/Artwork.h"
#include "ui/bintree/BinItemsViewControler.h"
#include "ui/bintree/BinTreeItemData.h"
#include "ui/filtertree/FilterTree.h"
#include "ui/messagedetail/IOfferViewsHost.h"
#include "ui/messview/MessagesView.h"
#include "ui/navigate/CaptionInfo.h"
#include "ui/navigate/NavigateEvents.h"
#include "ui/navigate/wxDataViewBitmapText.h"
#include "ui/screens/ScreenContainer.h"
#include "ui/screens/binfavoritescreen/BinFavoriteScreen.h"
#include "ui/screens/messagesscreen/MessagesScreen.h"
#include "ui/screens/wxScreenEvent.h"

#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

namespace Dravnel::UI
{

namespace
{

const char* const Owner = "BinTree";
const char* const SettingsClass = "BinTree";

/// The node images, in the order of the tree's image list.
const char* const NodeIcons[] = {"folder_closed", "folder_open", "folder_closed_disabled", "folder_open_disabled"};

Core::ModelApp* HostModel()
{
    IOfferViewsHost* host = IOfferViewsHost::Get();
    return host ? host->GetModel() : nullptr;
}

Core::DataBaseProvider* Provider()
{
    Core::ModelApp* model = HostModel();
    return model ? model->GetDataBaseProvider() : nullptr;
}

/// The page ids of a site, or none for the whole bin.
const Core::ArraySizeT* PageIds(const Core::WebSite* site) { return site ? &site->GetWebPageIds() : nullptr; }

bool AskYesNo(wxWindow* parent, const wxString& question)
{
    return wxMessageBox(question, _("Question"), wxYES_NO | wxICON_QUESTION, parent) == wxYES;
}

using ScreenEventFunction = void (wxEvtHandler::*)(wxScreenEvent&);

} // namespace

wxIMPLEMENT_ABSTRACT_CLASS(BinTree, Controls::wxNavigateTreeCtrl);

// clang-format off
wxBEGIN_EVENT_TABLE(BinTree, Controls::wxNavigateTreeCtrl)
    EVT_DATAVIEW_ITEM_ACTIVATED(wxID_ANY, BinTree::OnItemActivated)
    EVT_DATAVIEW_ITEM_EXPANDED(wxID_ANY, BinTree::OnItemExpanded)
    EVT_DATAVIEW_ITEM_CONTEXT_MENU(wxID_ANY, BinTree::OnItemMenu)
    EVT_MENU(BinTree::ID_CLEAN_BIN, BinTree::OnCleanBin)
    EVT_MENU(BinTree::ID_RESTORE_BIN, BinTree::OnRestoreBin)
    wx__DECLARE_EVT1(wxEVT_SCREEN_CLOSE, BinTree::ID_BIN_FAVORITE_SCREEN,
                     wxEVENT_HANDLER_CAST(ScreenEventFunction, BinTree::OnBinFavoriteSceenClose))
    EVT_COMMAND(wxID_ANY, Controls::wxEVT_FILL_STATISTIC_EVENT, BinTree::OnFillStatistic)
    EVT_SET_FOCUS(BinTree::OnFocus)
wxEND_EVENT_TABLE()
    // clang-format on

    BinTree::BinTree(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                     const wxValidator& validator)
    : Controls::wxNavigateTreeCtrl(parent, id, pos, size, style, validator)
{
    // Created here so that `SetFilterTree`, which does not check for null, works right after
    // construction.
    m_controler = std::make_unique<BinItemsViewControler>(this);
    m_emptyIcon = Artwork::GetBitmap(Owner, "bin_empty_png");
    m_emptyActiveIcon = m_emptyIcon;
    m_fullIcon = Artwork::GetBitmap(Owner, "bin_full_png");
    m_fullActiveIcon = m_fullIcon;
    m_captionBitmap = Artwork::GetBitmap("FilterTree", "website_white");
    m_favoriteCaptionText = _("Delete favorite car offers");
    // The search-request page is the one listener of this switch and passes it on here.
    if (Configuration::Settings* settings = Configuration::Settings::GetInstance())
        m_hideLocalSitesField = settings->GetField("FilterTree", "HideLocalSites");
}

BinTree::~BinTree()
{
    StoreState();
    // A screen off the container's child list is not destroyed together with the container, so the
    // tree has to delete it. Detaching it first covers the case that it is placed at the moment.
    if (m_messagesScreen)
    {
        if (m_container)
            m_container->RemoveChild(m_messagesScreen);
        // Destroyed at once: the screen's list borrows the controller deleted below.
        delete m_messagesScreen;
        m_messagesScreen = nullptr;
    }
    if (m_binFavoriteScreen)
    {
        if (m_container)
            m_container->RemoveChild(m_binFavoriteScreen);
        delete m_binFavoriteScreen;
        m_binFavoriteScreen = nullptr;
    }
    m_controler.reset();
}

void BinTree::SetFilterTree(Controls::wxNavigateTreeCtrl* filterTree) { m_controler->SetFilterTree(filterTree); }

void BinTree::SetCaptionText(const wxString& text) { m_captionText = text; }

void BinTree::SetContainer(ScreenContainer* container)
{
    // Both screens are deleted and their pointers cleared before the sweep over the children, so
    // that neither is destroyed twice. Passing the same container again also goes this way and
    // ends with a new offer screen.
    if (m_container)
    {
        if (m_messagesScreen)
        {
            m_container->RemoveChild(m_messagesScreen);
            delete m_messagesScreen;
            m_messagesScreen = nullptr;
        }
        if (m_binFavoriteScreen)
        {
            m_container->RemoveChild(m_binFavoriteScreen);
            delete m_binFavoriteScreen;
            m_binFavoriteScreen = nullptr;
        }
        // A copy of the list is walked, because destroying a child takes it off the container's
        // own list.
        wxWindowList children = m_container->GetChildren();
        for (wxWindow* child : children)
            child->Destroy();
    }
    m_container = container;
    if (m_messagesScreen || !m_container)
        return;
    m_messagesScreen =
        new MessagesScreen(m_container, wxID_ANY, wxDefaultPosition, m_container->GetSize(), 0, "BinMessagesScreen");
    m_messagesScreen->Hide();
    m_messagesScreen->SetType(Core::ItemsInGroupsBase::CATALOG_BIN);
    m_messagesScreen->GetItemsView(false)->SetControler(m_controler.get());
    m_messagesScreen->SetEventHandler(GetEventHandler());
    m_container->RemoveChild(m_messagesScreen);
}

void BinTree::Fill()
{
    // The nodes use the image list and the columns, and the counts are written into nodes that
    // must exist, hence this order. `m_filled` is set last because `StoreState` saves only when it
    // is set: a tree destroyed before it was filled leaves the saved state alone.
    FillForm();
    FillContent();
    FillStatistic(wxDataViewItem());
    m_filled = true;
}

void BinTree::FillForm()
{
    auto* images = new ArrayOfBitmaps();
    // The position in the list is the image number, so `NodeIcons` must keep the order of the
    // `Icon` enum: entry 2 is ICON_CLOSED_DISABLED.
    for (const char* name : NodeIcons)
        images->Add(Artwork::GetBitmap("FilterTree", name));
    SetImageList(images);

    if (wxDataViewColumn* name = GetColumn(0))
    {
        name->SetMinWidth(100);
        name->SetWidth(150);
        name->SetTitle(_("Car sites"));
    }
    // The renderer is declared for "long" and expects variants of that type, which is why
    // `SetItemStatistic` casts the counts to `long`. Model columns 1 and 2 are the ones it writes.
    const auto addColumn = [this](const wxString& title, unsigned int modelColumn)
    {
        auto* column = new wxDataViewColumn(title, new wxDataViewTextRenderer("long", wxDATAVIEW_CELL_INERT),
                                            modelColumn, 40, wxALIGN_LEFT, wxDATAVIEW_COL_RESIZABLE);
        column->SetMinWidth(10);
        AppendColumn(column);
    };
    addColumn(_("New"), 1);
    addColumn(_("Total"), 2);
}

void BinTree::FillContent()
{
    // Without the settings field the sites are shown, as if it held false. The nodes are built
    // before the saved state is restored onto the tree.
    HideLocalSites(m_hideLocalSitesField ? m_hideLocalSitesField->GetValue() : wxVariant(false));
    Configuration::DataViewCtrlConfig(SettingsClass).Restore(this);
}

bool BinTree::HideLocalSites(const wxVariant& value)
{
    if (value.GetType() != "bool")
        return false;
    const bool hide = value.GetBool();
    if (m_rootItem.IsOk())
    {
        // The active node goes with the nodes: a later comparison must not match a new node
        // made at the freed one's address.
        m_activeItem = wxDataViewItem();
        DeleteItem(m_rootItem);
        m_rootItem = wxDataViewItem();
    }
    Core::ModelApp* model = HostModel();
    Core::WebSites* sites = model && model->GetStorageData() ? &model->GetStorageData()->GetSites() : nullptr;
    // Site nodes need at least two entries in the list, and a global entry counts towards the two
    // although it gets no node. With a single entry only "All cars" is made, as a plain item and
    // not a container.
    const bool withSites = !hide && sites && sites->GetCount() >= 2;
    if (!withSites)
    {
        m_rootItem = AppendItem(wxDataViewItem(), _("All cars"), ICON_CLOSED, ICON_OPEN, new BinTreeItemData(nullptr));
        return true;
    }
    m_rootItem =
        AppendContainerItem(wxDataViewItem(), _("All cars"), ICON_CLOSED, ICON_OPEN, new BinTreeItemData(nullptr));
    for (const Core::WebSite* site : *sites)
        if (site->GetType() != Core::WebSite::WEB_SITE_GLOBAL)
            AppendItem(m_rootItem, site->GetName(), ICON_CLOSED, ICON_OPEN, new BinTreeItemData(site));
    return true;
}

const Core::WebSite* BinTree::GetSite(const wxDataViewItem& item) const
{
    // Null stands for both an invalid item and "All cars", so a caller that takes null for the
    // whole bin has to check the item first.
    if (!item.IsOk())
        return nullptr;
    // Every node is made here, always with this data.
    const auto* data = static_cast<const BinTreeItemData*>(GetItemData(item));
    return data ? data->GetSite() : nullptr;
}

void BinTree::FillStatistic(const wxDataViewItem& item)
{
    if (m_messagesScreen)
        m_messagesScreen->UpdateDetails(false);
    const Controls::NavigateTreeModelNode* node = GetStore()->FindNode(item);
    wxDataViewItemArray items;
    if (item.IsOk())
    {
        SetItemStatistic(item);
        if (node && node->IsContainer())
            BuildArrayToFill(node, items);
    }
    else
        BuildArrayToFill(node, items);
    for (const wxDataViewItem& visible : items)
        SetItemStatistic(visible);
    if (wxWindow* parent = GetParent())
        parent->Refresh();
}

void BinTree::SetItemStatistic(const wxDataViewItem& item)
{
    const Core::CounterHash* counters = Core::CounterHash::GetInstance();
    const Core::WebSite* site = GetSite(item);
    // `first` is the number of new offers and `second` the total. Counts of 3 and 20 go to columns
    // 1 and 2 and make the row bold; 0 and 20 leave it plain.
    const Core::CounterHash::Counts counts =
        site ? counters->GetDeletedMessageCount(site) : counters->GetDeletedMessageAllCount();
    // Only "All cars" decides whether the bin is full, since one empty site says nothing about the
    // others. `GetIcon` and `GetActiveIcon` read the flag, so the icon is as fresh as the last
    // update of that node.
    if (item == m_rootItem)
        m_binFull = counts.second > 0;
    Controls::NavigateTreeModel* store = GetStore();
    store->SetValue(wxVariant(static_cast<long>(counts.first)), item, 1);
    store->SetValue(wxVariant(static_cast<long>(counts.second)), item, 2);
    store->ValueChanged(item, 1);
    store->ValueChanged(item, 2);
    SetItemBold(item, counts.first != 0);
}

void BinTree::UpdateMessageView()
{
    if (!m_activeItem.IsOk())
        return;
    // Unlike `RereadWhenActiveSelected`, this reads again whichever node is selected, as long as
    // one is active.
    m_controler->ReadStoredItems();
    ReloadList();
}

void BinTree::RereadWhenActiveSelected()
{
    // The menu moves the selection, while `m_activeItem` changes on activation. If "All cars" is
    // active and a site was right-clicked, the two differ and the list is not reloaded.
    if (!m_activeItem.IsOk() || m_activeItem != GetSelection())
        return;
    m_controler->ReadStoredItems();
    ReloadList();
}

void BinTree::ReloadList()
{
    if (!m_messagesScreen)
        return;
    // The re-read replaced the rows: a reload held back for the user's clicks would keep the
    // body on them.
    MessagesView* view = m_messagesScreen->GetItemsView(true);
    view->EndActivity();
    view->UpdateList(0, false);
}

void BinTree::ForgetDeleted(const Core::ArraySizeT& ids)
{
    // Callers come here only after the database has deleted the offers, and before they refresh
    // the counts, which are read from these counters. The duplicate index may not exist and is
    // then skipped.
    Core::CounterHash::GetInstance()->DeleteDeletedMessage(ids);
    if (Core::ExistMessageHash* duplicates = Core::ExistMessageHash::GetInstance())
        duplicates->RemoveFromHash(ids);
}

void BinTree::OnItemActivated(wxDataViewEvent& event)
{
    const wxDataViewItem item = event.GetItem();
    if (m_container && m_messagesScreen && item.IsOk())
    {
        wxBusyCursor busy;
        m_captionText = GetStore()->GetItemText(item);
        UpdateCaptionOfScreen(m_captionText, m_captionBitmap);
        // The site has to be set before the read, which takes the page ids from it, and the read
        // has to come before the list update, which shows the new rows. A null site reads the
        // whole bin.
        m_controler->SetSite(GetSite(item));
        m_controler->ReadStoredItems();
        m_messagesScreen->GetItemsView(true)->UpdateList(0, true);
        FillStatistic(item);
    }
    // A valid item is remembered even without a container or screen, and `SetFocus` then does not
    // select the first node.
    m_activeItem = item;
}

void BinTree::OnItemExpanded(wxDataViewEvent& event)
{
    // The control's own bookkeeping first: the counts below follow the expanded flags.
    GetStore()->SetExpanded(event.GetItem(), true);
    event.Skip();
    const wxDataViewItem item = event.GetItem();
    if (item.IsOk() && IsShown())
    {
        wxBusyCursor busy;
        // Expanding brings nodes into view that earlier calls may have passed over, since
        // `FillStatistic` covers only visible nodes below a container.
        FillStatistic(item);
    }
    Update();
}

void BinTree::OnItemMenu(wxDataViewEvent& event)
{
    if (IsBinFavoriteScreenActive())
        return;
    const wxDataViewItem item = event.GetItem();
    if (!item.IsOk())
        return;
    // The commands act on the selection, not on the clicked item, so the clicked node is selected
    // before the menu opens.
    Select(item);
    if (!m_contextMenu)
    {
        m_contextMenu = std::make_unique<wxMenu>();
        m_cleanItem = m_contextMenu->Append(ID_CLEAN_BIN, _("Delete all"), wxEmptyString, wxITEM_NORMAL);
        m_restoreItem = m_contextMenu->Append(ID_RESTORE_BIN, _("Restore"), wxEmptyString, wxITEM_NORMAL);
    }
    wxVariant total;
    // The commands are enabled by the total last written by `SetItemStatistic`, not by a fresh
    // count from the database.
    GetStore()->GetValue(total, item, 2);
    const bool any = total.GetLong() > 0;
    m_cleanItem->Enable(any);
    m_restoreItem->Enable(any);
    PopupMenu(m_contextMenu.get());
}

void BinTree::OnCleanBin(wxCommandEvent&)
{
    const wxDataViewItem selected = GetSelection();
    if (!selected.IsOk())
        return;
    const Core::WebSite* site = GetSite(selected);
    // A null site means "All cars" here, because an invalid selection has already returned. Only
    // the whole bin is confirmed; emptying a single site goes ahead without a question.
    if (!site && !AskYesNo(this, _("Do you want to empty the recycle bin?")))
        return;
    Core::DataBaseProvider* provider = Provider();
    if (!provider)
        return;
    const Core::ArraySizeT* pages = PageIds(site);
    wxBusyCursor busy;
    Core::ArraySizeT deleted;
    // The ids returned in `deleted` drive the clean-up: counters and duplicate index first, then
    // the offer list, and last the counts, which come from the counters.
    if (provider->CleanBin(pages, deleted, Core::DeleteFileProgress))
    {
        ForgetDeleted(deleted);
        RereadWhenActiveSelected();
        FillStatistic(wxDataViewItem());
    }
    else
        ShowStoreError(_("The recycle bin could not be emptied."));
    // The favourites are shown even when the deletion failed: they were never part of it.
    Core::CatalogItems favorites;
    provider->ShowBinFavoriteItemsByPages(pages, &favorites, false);
    ActivateFavoriteScreen(&favorites);
}

void BinTree::OnRestoreBin(wxCommandEvent&)
{
    const wxDataViewItem selected = GetSelection();
    if (!selected.IsOk())
        return;
    const Core::WebSite* site = GetSite(selected);
    if (!site && !AskYesNo(this, _("Do you want to restore all car offers from Recycle Bin?")))
        return;
    Core::DataBaseProvider* provider = Provider();
    if (!provider)
        return;
    wxBusyCursor busy;
    Core::ArraySizeT restored;
    if (!provider->RestoreBin(PageIds(site), restored))
    {
        ShowStoreError(_("The car offers could not be restored from the recycle bin."));
        return;
    }
    // Reached only after the database accepted the restore; on failure the counters and lists stay
    // as they were. The counters change first because `FillStatistic` reads them.
    Core::CounterHash::GetInstance()->RestoreMessage(restored);
    RereadWhenActiveSelected();
    FillStatistic(wxDataViewItem());
    RefreshFilterTree();
}

void BinTree::ShowStoreError(const wxString& what)
{
    // The database layer logged the statement and SQLite's reason; the user learns that
    // nothing changed.
    wxMessageBox(what, _("Error"), wxOK | wxICON_ERROR, this);
}

void BinTree::RefreshFilterTree()
{
    // The page's counts are refreshed too: restored offers count there again at once, not
    // only at the page's next refresh.
    if (auto* filterTree = dynamic_cast<FilterTree*>(m_controler->GetFilterTree()))
    {
        filterTree->UpdateMessageView();
        filterTree->FillStatistic(wxDataViewItem());
    }
}

void BinTree::ActivateFavoriteScreen(const Core::CatalogItems* offers)
{
    if (!offers || offers->GetCount() == 0 || !m_container)
        return;
    // A screen that already exists is reused, and a further call just gives it new offers.
    if (!m_binFavoriteScreen)
        CreateBinFavoriteScreen();
    UpdateCaptionOfScreen(m_favoriteCaptionText, m_captionBitmap);
    // The tree is greyed out and disabled until the user has decided; `OnBinFavoriteSceenClose`
    // undoes both. `m_captionText` is left untouched above so that the node's caption can be put
    // back then.
    EnableAction(false);
    Disable();
    m_binFavoriteScreen->SetFavoriteMessage(offers);
    m_binFavoriteScreen->FillScreen();
    m_container->PlaceScreen(m_binFavoriteScreen);
    m_binFavoriteScreen->Show();
}

void BinTree::CreateBinFavoriteScreen()
{
    // The id must be the one the event table ties to `OnBinFavoriteSceenClose`. With another id
    // the close event would not arrive there and the tree would stay disabled.
    m_binFavoriteScreen =
        new BinFavoriteScreen(m_container, ID_BIN_FAVORITE_SCREEN, wxPoint(0, 0), wxSize(1, 1), 0, "binFavoriteScreen");
    m_binFavoriteScreen->SetCaller(this);
    m_binFavoriteScreen->Hide();
    m_container->RemoveChild(m_binFavoriteScreen);
}

void BinTree::DestroyBinFavoriteScreen()
{
    if (!m_binFavoriteScreen)
        return;
    BinFavoriteScreen* screen = m_binFavoriteScreen;
    // Cleared before `DoPlaceScreens`, which would otherwise place this same screen again while it
    // is still active. With the pointer null it places the offer screen.
    m_binFavoriteScreen = nullptr;
    // The container lets a screen go only once another stands in its place.
    DoPlaceScreens();
    if (m_container)
        m_container->RemoveChild(screen);
    screen->Hide();
    screen->Destroy();
}

bool BinTree::IsBinFavoriteScreenActive() const { return m_binFavoriteScreen && m_binFavoriteScreen->IsActivate(); }

void BinTree::OnBinFavoriteSceenClose(wxScreenEvent& event)
{
    wxBusyCursor busy;
    UpdateCaptionOfScreen(m_captionText, m_captionBitmap);
    EnableAction(true);
    Enable();
    // Any result but OK, or an OK with no offers marked, deletes nothing, and the favourites stay
    // in the bin.
    if (event.GetResult() == wxID_OK && m_binFavoriteScreen && !m_binFavoriteScreen->GetDeletedMessageIds().IsEmpty())
    {
        const Core::ArraySizeT ids = m_binFavoriteScreen->GetDeletedMessageIds();
        Core::ModelApp* model = HostModel();
        Core::DataBaseProvider* provider = Provider();
        // The order of the conditions matters: the offers leave the favourites first, and if that
        // fails they are not deleted from the bin. Counters and lists change only after both steps
        // succeeded.
        if (model && provider && model->DeleteFavoriteItems(&ids) &&
            provider->DeleteBinItems(&ids, Core::DeleteFileProgress))
        {
            ForgetDeleted(ids);
            RereadWhenActiveSelected();
            FillStatistic(wxDataViewItem());
        }
    }
    // Done last, since the ids are read from this screen, and done for every result.
    DestroyBinFavoriteScreen();
}

void BinTree::EnableAction(bool enable)
{
    wxDataViewItemArray items;
    BuildArrayToFill(GetStore()->GetRoot(), items);
    for (const wxDataViewItem& item : items)
    {
        SetEnable(item, enable);
        // A node has one image for collapsed and one for expanded, so both are switched.
        SetItemBitmap(item, enable ? ICON_CLOSED : ICON_CLOSED_DISABLED);
        SetItemExpandedBitmap(item, enable ? ICON_OPEN : ICON_OPEN_DISABLED);
    }
}

void BinTree::PositionDetail(bool bottom)
{
    if (m_messagesScreen)
        m_messagesScreen->PositionDetail(bottom);
}

bool BinTree::IsMainBinSelected() const
{
    const wxDataViewItem selected = GetSelection();
    // `GetSelectedSite` gives null both for "All cars" and for no selection; this method tells the
    // two apart.
    return selected.IsOk() && selected == m_rootItem;
}

const Core::WebSite* BinTree::GetSelectedSite() const { return GetSite(GetSelection()); }

wxBitmap* BinTree::GetActiveIcon() { return m_binFull ? &m_fullActiveIcon : &m_emptyActiveIcon; }

wxBitmap* BinTree::GetIcon() { return m_binFull ? &m_fullIcon : &m_emptyIcon; }

void BinTree::SetFocus()
{
    Controls::wxNavigateTreeCtrl::SetFocus();
    DoPlaceScreens();
    if (!m_activeItem.IsOk())
        SelectFirstItem();
    UpdateCaptionOfScreen(m_captionText, m_captionBitmap);
    wxFocusEvent focus(wxEVT_SET_FOCUS, 0);
    focus.SetEventObject(this);
    // The event is queued, not handled at once, so `OnFocus` places the screens once more after
    // the current event is finished.
    GetEventHandler()->AddPendingEvent(focus);
}

void BinTree::OnFocus(wxFocusEvent& event)
{
    DoPlaceScreens();
    event.Skip();
}

void BinTree::OnFillStatistic(wxCommandEvent&)
{
    wxBusyCursor busy;
    FillStatistic(wxDataViewItem());
}

void BinTree::DoPlaceScreens()
{
    if (!m_container)
        return;
    // The favourites screen takes precedence while it is open, so a focus change cannot put the
    // offer screen in its place before the user has decided.
    if (IsBinFavoriteScreenActive())
    {
        m_container->PlaceScreen(m_binFavoriteScreen);
        return;
    }
    if (!m_messagesScreen)
        return;
    m_container->PlaceScreen(m_messagesScreen);
    m_messagesScreen->SetSize(m_container->GetSize());
    m_messagesScreen->Layout();
    m_messagesScreen->GetItemsView(false)->SetControler(m_controler.get());
}

void BinTree::UpdateCaptionOfScreen(wxString& text, wxBitmap& bitmap)
{
    wxWindow* parent = GetParent();
    if (!parent)
        return;
    CaptionInfo info;
    info.text = &text;
    info.bitmap = &bitmap;
    // `info` lives on the stack and the event carries only its address. `ProcessEvent` returns
    // after the handlers have run, so the address stays valid for them; a queued event would
    // outlive it. A handler must not keep the pointer.
    wxCommandEvent event(Controls::wxEVT_SHOW_PANE_EVENT, 0);
    event.SetClientData(&info);
    event.SetEventObject(parent);
    parent->GetEventHandler()->ProcessEvent(event);
}

void BinTree::StoreState()
{
    if (m_filled)
        Configuration::DataViewCtrlConfig(SettingsClass).Store(this);
}

} // namespace Dravnel::UI
