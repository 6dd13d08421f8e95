/*
 * Shows the favourite folders as tree rows and the offers of the activated folder in a screen
 * placed in a shared container. The model calls in to add, rename, find and delete rows, while the
 * menu commands change folders through the model and leave it to update the views. Activating a
 * row hands its folder to the controller, which reads the offers before the list is reloaded.
 * Totals are refreshed after changes, and the last activated row is remembered to tell whether a
 * change touches the shown list.
 */
#include "ui/favoritetree/FavoriteTree.h"

#include "configuration/ui/DataViewCtrlConfig.h"
#include "core/model/ModelApp.h"
#include "core/model/StorageData.h"
#include "core/views/FavoriteTreeItemData.h"
#include "data/ArrayFavoriteFolders.h"
#include "data/FavoriteFolder.h"
#include "ui/artwork/Artwork.h"
#include "ui/controls/ItemEvents.h"
#include "ui/editfavorite/EditFavorite.h"
#include "ui/favoritetree/FavoriteViewControler.h"
#include "ui/filtertree/FilterTree.h"
#include "ui/messagedetail/IOfferViewsHost.h"
#include "ui/messview/MessagesView.h"
#include "ui/navigate/CaptionInfo.h"
#include "ui/navigate/NavigateEvents.h"
#include "ui/navigate/wxDataViewBitmapText.h"
#include "ui/popups/FavoritePopup.h"
#include "ui/screens/ScreenContainer.h"
#include "ui/screens/comparescreen/CompareScreen.h"
#include "ui/screens/messagesscreen/MessagesScreen.h"
#include "ui/screens/printscreen/PrintScreen.h"
#include "ui/screens/updatecontactscreen/UpdateContactScreen.h"
#include "ui/screens/wxScreenEvent.h"

#include <initializer_list>
#include <memory>
#include <vector>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

namespace Dravnel::UI
{

namespace
{

const char* const Owner = "FavoriteTree";
// Storing and restoring must use the same name, or the saved look is not found again.
const char* const SettingsClass = "FavoriteTree";

/// The row icons in the order of the image list.
const char* const RowIcons[] = {"folder_closed", "folder_open", "folder_closed_disabled", "folder_open_disabled"};

} // namespace

wxIMPLEMENT_ABSTRACT_CLASS(FavoriteTree, Controls::wxNavigateTreeCtrl);

// clang-format off
wxBEGIN_EVENT_TABLE(FavoriteTree, Controls::wxNavigateTreeCtrl)
    EVT_DATAVIEW_ITEM_ACTIVATED(wxID_ANY, FavoriteTree::OnItemActivated)
    EVT_DATAVIEW_ITEM_EXPANDED(wxID_ANY, FavoriteTree::OnItemExpanded)
    EVT_DATAVIEW_ITEM_CONTEXT_MENU(wxID_ANY, FavoriteTree::OnItemMenu)
    EVT_MENU(FavoriteTree::ID_NEW_FOLDER, FavoriteTree::OnAddFolder)
    EVT_MENU(FavoriteTree::ID_RENAME_FOLDER, FavoriteTree::OnEditFolder)
    EVT_MENU(FavoriteTree::ID_DELETE_FOLDER, FavoriteTree::OnDeleteFolder)
    EVT_MENU(FavoriteTree::ID_CLEAN_FOLDER, FavoriteTree::OnCleanFolder)
    EVT_COMMAND(wxID_ANY, Controls::wxEVT_FILL_STATISTIC_EVENT, FavoriteTree::OnFillStatistic)
    EVT_SET_FOCUS(FavoriteTree::OnFocus)
    EVT_COMMAND(wxID_ANY, wxEVT_UPDATE_FAVORITE_SCREEN_EVENT, FavoriteTree::OnUpdateFavorites)
    EVT_MENU(MessagesScreen::ID_PRINT_OFFERS, FavoriteTree::OnPreviewMessage)
    EVT_MENU(MessagesScreen::ID_COMPARE_OFFERS, FavoriteTree::OnCompareMessage)
    EVT_COMMAND(wxID_ANY, Controls::wxEVT_MESSAGE_EDIT_CLICK_EVENT, FavoriteTree::OnMessageEdit)
    EVT_MENU(MessagesScreen::ID_ADD_DEALER, FavoriteTree::OnAddContact)
wxEND_EVENT_TABLE()
    // clang-format on

    FavoriteTree::FavoriteTree(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                               const wxValidator& validator)
    : Controls::wxNavigateTreeCtrl(parent, id, pos, size, style, validator)
{
    m_icon = Artwork::GetBitmap(Owner, "star_xpm");
    m_activeIcon = Artwork::GetBitmap(Owner, "star_active_xpm");
    m_folderCaption = Artwork::GetBitmap(Owner, "website_white");
    m_compareCaption = Artwork::GetBitmap("AuiMainDocArt", "active_compare_png");
    m_printCaption = Artwork::GetBitmap("AuiMainDocArt", "active_print_png");
    m_contactCaption = Artwork::GetBitmap(Owner, "all_big_png");
    // Gives SetFocus a picture to show before any row has been activated.
    m_currentCaptionBitmap = m_folderCaption;

    // The id a screen is made with decides which of these three handlers hears that it has closed.
    Bind(wxEVT_SCREEN_CLOSE, &FavoriteTree::OnUpdateContactSceenClose, this, ID_CONTACT_SCREEN);
    Bind(wxEVT_SCREEN_CLOSE, &FavoriteTree::OnPreviewSceenClose, this, ID_PRINT_SCREEN);
    Bind(wxEVT_SCREEN_CLOSE, &FavoriteTree::OnCompareSceenClose, this, ID_COMPARE_SCREEN);

    // Made before the page registers with the model, because DeleteFavoriteItem, which the model
    // calls, uses the controller without a null check.
    m_controler = std::make_unique<FavoriteViewControler>(this);
    // Without a host there is no model: no folders are loaded, no totals are counted and the
    // folder commands return at once.
    if (IOfferViewsHost* host = IOfferViewsHost::Get())
        m_model = host->GetModel();
    if (m_model)
        m_model->RegisterFavoriteTree(this);
}

FavoriteTree::~FavoriteTree()
{
    // Nothing may reach this view from the model once its rows start to go.
    if (m_model)
        m_model->UnRegisterFavoriteTree(this);
    // Has to run here, while the columns and rows still exist; the base class takes them down
    // after this body.
    StoreState();
    if (m_messagesScreen)
    {
        // The screen may have been placed in the container since it was made, so it is taken out
        // before it is deleted.
        if (m_container)
            m_container->RemoveChild(m_messagesScreen);
        // Destroyed at once: the screen's list borrows the controller deleted below.
        delete m_messagesScreen;
        m_messagesScreen = nullptr;
    }
    m_controler.reset();
    // Detached from the container: the page destroys them; the contact form before the
    // contact it borrows.
    for (wxScreen* screen : std::initializer_list<wxScreen*>{m_printScreen, m_compareScreen, m_contactScreen})
        delete screen;
    m_printScreen = nullptr;
    m_compareScreen = nullptr;
    m_contactScreen = nullptr;
    m_editedContact.reset();
}

void FavoriteTree::SetCaptionText(const wxString& text)
{
    m_captionText = text;
    // Only stored here; SetFocus sends it to the pane.
    m_currentCaptionText = text;
}

void FavoriteTree::SetContainer(ScreenContainer* container)
{
    m_container = container;
    // The offer screen is made once. A later call changes just the container pointer, and a null
    // container creates nothing.
    if (m_messagesScreen || !m_container)
        return;
    m_messagesScreen = new MessagesScreen(m_container, wxID_ANY, wxDefaultPosition, m_container->GetSize(), 0,
                                          "FavoriteMessagesScreen");
    m_messagesScreen->Hide();
    m_messagesScreen->SetType(Core::ItemsInGroupsBase::CATALOG_FAVORITE);
    // The screen's events go to this page's handler, which is how the print, compare and contact
    // commands in the event table arrive here.
    m_messagesScreen->SetEventHandler(GetEventHandler());
    m_messagesScreen->GetItemsView(false)->SetControler(m_controler.get());
    // Taken out again after creation: the page owns the screen and deletes it, and DoPlaceScreens
    // puts it in when it is to be shown.
    m_container->RemoveChild(m_messagesScreen);
}

void FavoriteTree::Fill()
{
    // The order matters: icons and columns first, then the rows that use them and the saved look,
    // and last the totals, which need rows to be written to.
    FillForm();
    FillContent();
    FillStatistic(wxDataViewItem());
    // Set last, so that a page destroyed without ever being filled does not overwrite the saved
    // look with an empty one.
    m_filled = true;
}

void FavoriteTree::FillForm()
{
    // The position in this list is the icon number, so RowIcons and the Icon enum must stay in
    // step: "folder_closed" is 0, ICON_CLOSED, and "folder_open_disabled" is 3,
    // ICON_OPEN_DISABLED.
    auto* images = new ArrayOfBitmaps();
    for (const char* name : RowIcons)
        images->Add(Artwork::GetBitmap(Owner, name));
    SetImageList(images);

    if (wxDataViewColumn* name = GetColumn(0))
    {
        name->SetMinWidth(100);
        name->SetWidth(150);
        name->SetTitle(_("Favorites"));
    }
    // Shows model column 1, the one SetItemStatistic reports as changed. The renderer is declared
    // for "long" values, so the model must supply that type.
    auto* total = new wxDataViewColumn(_("Total"), new wxDataViewTextRenderer("long", wxDATAVIEW_CELL_INERT), 1, 40,
                                       wxALIGN_LEFT, wxDATAVIEW_COL_RESIZABLE);
    total->SetMinWidth(10);
    AppendColumn(total);
}

void FavoriteTree::FillContent()
{
    if (!m_model)
        return;
    m_model->FillTreeFavoriteFolders(this);
    Configuration::DataViewCtrlConfig(SettingsClass).Restore(this);
}

void FavoriteTree::StoreState()
{
    if (m_filled)
        Configuration::DataViewCtrlConfig(SettingsClass).Store(this);
}

void FavoriteTree::PositionDetail(bool bottom)
{
    if (m_messagesScreen)
        m_messagesScreen->PositionDetail(bottom);
}

void FavoriteTree::UpdateMessageView()
{
    // The controller reads first, since the list shows what the controller holds.
    m_controler->ReadStoredItems();
    if (m_messagesScreen)
        m_messagesScreen->GetItemsView(true)->UpdateList(0, false);
}

void FavoriteTree::FillStatistic(const wxDataViewItem& item)
{
    if (m_messagesScreen)
        m_messagesScreen->UpdateDetails(false);
    const Controls::NavigateTreeModel* store = GetStore();
    wxDataViewItemArray rows;
    // A valid item gets its own total first and then those of the rows below it; a row without
    // children is done after the first step. The invalid item starts from the hidden root, which
    // has no total of its own.
    if (item.IsOk())
    {
        SetItemStatistic(item);
        const Controls::NavigateTreeModelNode* node = store->FindNode(item);
        if (!node || !node->IsContainer())
            return;
        BuildArrayToFill(node, rows);
    }
    else
        BuildArrayToFill(store->GetRoot(), rows);
    for (const wxDataViewItem& row : rows)
        SetItemStatistic(row);
}

void FavoriteTree::SetItemStatistic(const wxDataViewItem& item)
{
    Core::FavoriteFolder* folder = GetFolderByItemId(ToFavoriteItem(item));
    if (!folder || !m_model)
        return;
    size_t count = 0;
    // When the model cannot count, the row keeps the number it had.
    if (!m_model->ShowCountFavorite(folder, count))
        return;
    Controls::NavigateTreeModel* store = GetStore();
    store->SetTotalNumber(item, static_cast<unsigned long>(count));
    // Storing the number does not repaint the row; the control has to be told that column 1 has
    // changed.
    store->ValueChanged(item, 1);
}

void FavoriteTree::EnableAction(bool enable)
{
    Controls::NavigateTreeModel* store = GetStore();
    wxDataViewItemArray rows;
    BuildArrayToFill(store->GetRoot(), rows);
    for (const wxDataViewItem& row : rows)
    {
        const wxDataViewItem parent = store->GetParent(row);
        // Rows under a collapsed parent are skipped. With "All" open and a collapsed sub-folder in
        // it, both of these change but not the sub-folder's children. A top-level row has no valid
        // parent and is always handled.
        if (parent.IsOk() && !store->FindNode(parent)->m_expanded)
            continue;
        SetEnable(row, enable);
        SetItemBitmap(row, enable ? ICON_CLOSED : ICON_CLOSED_DISABLED);
        SetItemExpandedBitmap(row, enable ? ICON_OPEN : ICON_OPEN_DISABLED);
    }
    SetForegroundColour(enable ? *wxBLACK : wxColour(128, 128, 128));
    Refresh();
}

Core::FavoriteFolder* FavoriteTree::GetSelectedFolder() const
{
    const wxDataViewItem selection = GetSelection();
    if (!selection.IsOk())
        return nullptr;
    // The lookup is not const in the model's interface, though it changes nothing here; hence the
    // cast.
    return const_cast<FavoriteTree*>(this)->GetFolderByItemId(ToFavoriteItem(selection));
}

bool FavoriteTree::IsSecondaryScreenActive() const
{
    // A screen counts as open only if it exists and is active; a null pointer is simply not open.
    const auto active = [](const wxScreen* screen) { return screen && screen->IsActivate(); };
    return active(m_printScreen) || active(m_compareScreen) || active(m_contactScreen);
}

void FavoriteTree::SetFocus()
{
    Controls::wxNavigateTreeCtrl::SetFocus();
    DoPlaceScreens();
    // Until the user has activated something, the first row is offered as a starting point.
    if (!m_lastActivated.IsOk())
        SelectFirstItem();
    UpdateCaptionOfScreen(m_currentCaptionText, m_currentCaptionBitmap);
    EnableWizardToolButton(false);
    // Queued rather than processed here, so OnFocus runs from the event loop after the current
    // handler has finished.
    wxFocusEvent focus(wxEVT_SET_FOCUS, GetId());
    focus.SetEventObject(this);
    GetEventHandler()->AddPendingEvent(focus);
}

void FavoriteTree::OnFocus(wxFocusEvent& event)
{
    DoPlaceScreens();
    // Focus events must be skipped, or the control's own focus handling does not take place.
    event.Skip();
}

void FavoriteTree::DoPlaceScreens()
{
    if (!m_container)
        return;
    // At most one screen is placed: the first active one in the order print, compare, contact. The
    // offer screen gets its turn only when none of them is active.
    for (wxScreen* screen : std::initializer_list<wxScreen*>{m_printScreen, m_compareScreen, m_contactScreen})
        if (screen && screen->IsActivate())
        {
            m_container->PlaceScreen(screen);
            return;
        }
    if (!m_messagesScreen)
        return;
    m_container->PlaceScreen(m_messagesScreen);
    // While out of the container the screen does not follow its size, so it is fitted each time it
    // is placed.
    m_messagesScreen->SetSize(m_container->GetSize());
    m_messagesScreen->Layout();
    m_messagesScreen->GetItemsView(false)->SetControler(m_controler.get());
}

void FavoriteTree::UpdateCaptionOfScreen(const wxString& text, const wxBitmap& bitmap)
{
    m_currentCaptionText = text;
    m_currentCaptionBitmap = bitmap;
    // Without a parent the caption is still remembered, but there is nobody to show it.
    wxWindow* parent = GetParent();
    if (!parent)
        return;
    // The event carries pointers to this local and to the page's members. That works because
    // ProcessEvent returns only after the handlers have run; a queued event would find the local
    // gone.
    CaptionInfo info;
    info.text = &m_currentCaptionText;
    info.bitmap = &m_currentCaptionBitmap;
    wxCommandEvent event(Controls::wxEVT_SHOW_PANE_EVENT);
    event.SetClientData(&info);
    event.SetEventObject(parent);
    parent->GetEventHandler()->ProcessEvent(event);
}

void FavoriteTree::EnableWizardToolButton(bool) {}

void FavoriteTree::OnItemActivated(wxDataViewEvent& event)
{
    const wxDataViewItem item = event.GetItem();
    // For an invalid item the caption text stays as it was, while the folder set below becomes
    // null.
    if (item.IsOk())
        m_captionText = GetStore()->GetItemText(item);
    if (m_container && m_messagesScreen)
    {
        wxBusyCursor busy;
        // A page that is not visible must not change the caption of the one that is; the members
        // set at the end let SetFocus show it later.
        if (IsShownOnScreen())
            UpdateCaptionOfScreen(m_captionText, m_folderCaption);
        // Folder, reading and reload have to follow in this order, or the list shows the offers of
        // the folder activated before.
        m_controler->SetFolder(GetFolderByItemId(ToFavoriteItem(item)));
        m_controler->ReadStoredItems();
        m_messagesScreen->GetItemsView(true)->UpdateList(0, true);
        if (item.IsOk())
            FillStatistic(item);
    }
    // OnCleanFolder and DeleteFavoriteItem compare against this row to decide whether the shown
    // offers are affected.
    m_lastActivated = item;
    // Repeated because UpdateCaptionOfScreen is not called for a hidden page or one without a
    // container.
    m_currentCaptionText = m_captionText;
    m_currentCaptionBitmap = m_folderCaption;
}

void FavoriteTree::OnItemExpanded(wxDataViewEvent& event)
{
    // Marked open before the totals are gathered; EnableAction also goes by the expanded flag of a
    // row's parent.
    GetStore()->SetExpanded(event.GetItem(), true);
    wxBusyCursor busy;
    FillStatistic(event.GetItem());
}

wxMenu* FavoriteTree::PrepareContextMenu(const wxDataViewItem& item)
{
    if (IsSecondaryScreenActive() || !item.IsOk())
        return nullptr;
    // The commands work on the selected folder, not on the clicked row, so the two are made the
    // same first.
    Select(item);
    // Built once and kept by the page; the caller gets a borrowed pointer and must not delete it.
    if (!m_menu)
    {
        m_menu = std::make_unique<wxMenu>();
        m_menu->Append(ID_NEW_FOLDER, _("New folder"), wxString());
        m_menu->Append(ID_RENAME_FOLDER, _("Rename folder"), wxString());
        m_menu->Append(ID_DELETE_FOLDER, _("Delete folder"), wxString());
        m_menu->Append(ID_CLEAN_FOLDER, _("Delete all cars from folder"), wxString());
    }
    const Core::FavoriteFolder* folder = GetFolderByItemId(ToFavoriteItem(item));
    // Only a folder with a parent may be renamed or deleted, which rules out the main folder.
    // OnEditFolder and OnDeleteFolder test the same again.
    const bool subFolder = folder && folder->GetParent();
    m_menu->Enable(ID_RENAME_FOLDER, subFolder);
    m_menu->Enable(ID_DELETE_FOLDER, subFolder);
    // Uses the total last stored in the row: with 0 there is nothing to empty and the command is
    // grey, with 3 it is enabled.
    m_menu->Enable(ID_CLEAN_FOLDER, GetStore()->GetTotalNumber(item) > 0);
    m_menu->Enable(ID_NEW_FOLDER, true);
    return m_menu.get();
}

void FavoriteTree::OnItemMenu(wxDataViewEvent& event)
{
    if (wxMenu* menu = PrepareContextMenu(event.GetItem()))
        PopupMenu(menu);
}

void FavoriteTree::ShowStoreError(const wxString& what)
{
    wxString reason = m_model ? m_model->GetErrorInfo() : wxString();
    // The model's reason, if it gives one, goes on a second line below the general message.
    wxMessageBox(reason.empty() ? what : what + "\n" + reason, _("Error"), wxOK | wxICON_ERROR, this);
}

void FavoriteTree::OnAddFolder(wxCommandEvent&)
{
    Core::FavoriteFolder* parent = GetSelectedFolder();
    if (!parent || !m_model)
        return;
    EditFavorite dialog(this, _("Add new folder in Favorites"), _("New folder"), _("New folder"), wxGetMousePosition());
    if (dialog.ShowModal() != wxID_OK)
        return;
    auto folder = std::make_unique<Core::FavoriteFolder>();
    // The new folder goes below the selected one, so the parent must be set before the model saves
    // it.
    folder->SetParent(parent);
    folder->SetName(dialog.GetValue());
    Core::ArrayFavoriteFolders folders;
    folders.Add(folder.get());
    // A failure alone does not say who owns the folder. It may already be in the loaded data, and
    // freeing it here would then leave a dangling pointer there; the index check settles it.
    if (!m_model->AddOrEditFavoriteFolders(folders))
    {
        // A folder the model did not take is still ours and goes with the unique pointer.
        if (m_model->GetStorageData() && m_model->GetStorageData()->GetFavoriteFolders()->Index(folder.get()) >= 0)
            folder.release();
        ShowStoreError(wxString::Format(_("The folder \"%s\" could not be saved."), dialog.GetValue()));
        return;
    }
    // From here on the folder belongs to the loaded data.
    folder.release();
    // No row is added here: the model brings its registered views, this page among them, into step
    // through AppendFavoriteItem.
    m_model->SynchonizeAddFolders(nullptr, folders);
}

void FavoriteTree::OnEditFolder(wxCommandEvent&)
{
    Core::FavoriteFolder* folder = GetSelectedFolder();
    if (!folder || !folder->GetParent() || !m_model)
        return;
    EditFavorite dialog(this, _("Change folder name"), _("Rename folder"), folder->GetName(), wxGetMousePosition());
    if (dialog.ShowModal() != wxID_OK)
        return;
    // The new name has to be in the folder before saving, because the model is handed the folder
    // itself; the old one is kept to undo the change on failure.
    const wxString oldName = folder->GetName();
    folder->SetName(dialog.GetValue());
    Core::ArrayFavoriteFolders folders;
    folders.Add(folder);
    if (!m_model->AddOrEditFavoriteFolders(folders))
    {
        // Memory keeps what the database holds.
        folder->SetName(oldName);
        ShowStoreError(wxString::Format(_("The folder \"%s\" could not be saved."), dialog.GetValue()));
        return;
    }
    m_model->SynchonizeAddFolders(nullptr, folders);
}

void FavoriteTree::OnDeleteFolder(wxCommandEvent&)
{
    Core::FavoriteFolder* folder = GetSelectedFolder();
    // The main folder holds every other one and stays.
    if (!folder || !folder->GetParent() || !m_model)
        return;
    if (wxMessageBox(_("Do you want delete folder with all car offers?"), _("Question"), wxYES_NO | wxICON_QUESTION,
                     this) != wxYES)
        return;
    // The folder is freed in this call, after its row has gone through DeleteFavoriteItem, so the
    // pointer must not be used afterwards.
    m_model->DeleteFavoriteFolder(folder);
    // The folders above counted the deleted offers too, so every reachable total is refreshed.
    FillStatistic(wxDataViewItem());
}

bool FavoriteTree::IsSameOrBelow(const wxDataViewItem& item, const wxDataViewItem& ancestor) const
{
    if (!ancestor.IsOk())
        return false;
    const Controls::NavigateTreeModel* store = GetStore();
    // Climbs from the item towards the top. For A holding B holding C, asking whether C is below A
    // visits C, B, A and says yes; asking whether A is below C visits only A and says no.
    for (wxDataViewItem walk = item; walk.IsOk(); walk = store->GetParent(walk))
        if (walk == ancestor)
            return true;
    return false;
}

void FavoriteTree::OnCleanFolder(wxCommandEvent&)
{
    Core::FavoriteFolder* folder = GetSelectedFolder();
    // Unlike renaming and deleting, this needs no parent: the main folder can be emptied too, and
    // the folder itself stays.
    if (!folder || !m_model)
        return;
    if (wxMessageBox(_("Do you want to delete all car offers from Favorites?"), _("Question"),
                     wxYES_NO | wxICON_QUESTION, this) != wxYES)
        return;
    wxBusyCursor busy;
    if (!m_model->ClearFavoriteFolder(folder))
        return;
    // The shown list is stale also when the emptied folder holds the activated one.
    if (IsSameOrBelow(m_lastActivated, GetSelection()))
        UpdateMessageView();
    FillStatistic(wxDataViewItem());
}

void FavoriteTree::OnFillStatistic(wxCommandEvent&)
{
    wxBusyCursor busy;
    FillStatistic(wxDataViewItem());
}

void FavoriteTree::OnUpdateFavorites(wxCommandEvent&)
{
    UpdateMessageView();
    FillStatistic(wxDataViewItem());
    // The page is known only as a wxControl. The cast gives null for another type as well as for a
    // page that was never set, and the redraw is then left out.
    if (auto* filterTree = dynamic_cast<FilterTree*>(m_filterTree))
        filterTree->RefreshAllLines();
    if (m_compareScreen)
        m_compareScreen->UpdateState();
}

wxDataViewItem FavoriteTree::ToDataViewItem(const Core::FavoriteItem& item) const
{
    // Together with ToFavoriteItem this keeps one rule: the hidden root on the model's side is the
    // invalid item on the control's side. Passing the root's own id on would make it look like an
    // ordinary row.
    if (item.GetDataViewItem() == GetRootItem().GetID())
        return wxDataViewItem();
    return wxDataViewItem(item.GetDataViewItem());
}

Core::FavoriteItem FavoriteTree::ToFavoriteItem(const wxDataViewItem& item) const
{
    return Core::FavoriteItem::FromDataViewItem(item.IsOk() ? item.GetID() : GetRootItem().GetID());
}

// Creates no row: the control's hidden root serves as the root, so the text and icons are not
// used. The main folder is an ordinary row on the top level.
Core::FavoriteItem FavoriteTree::AddFavoriteRoot(const wxString&, int, int) { return GetFavoriteRootItem(); }

Core::FavoriteItem FavoriteTree::GetFavoriteRootItem() const { return ToFavoriteItem(wxDataViewItem()); }

Core::FavoriteItem FavoriteTree::AppendFavoriteItem(const Core::FavoriteItem& parent, Core::FavoriteFolder* folder,
                                                    int image, int selectedImage)
{
    const wxDataViewItem parentItem = ToDataViewItem(parent);
    // The row's data only points at the folder; GetFolderByItemId reads it back from there.
    auto* data = new Core::FavoriteTreeItemData(folder);
    // A row without children is a plain one and must become a container before its first child is
    // added. The hidden root needs no such step.
    if (parentItem.IsOk() && GetStore()->GetChildrenCount(parentItem) == 0)
        MakeContainerItem(parentItem, true);
    wxLogMessage("Favourite folder \"%s\" shown.", folder ? folder->GetName() : wxString());
    return ToFavoriteItem(AppendItem(parentItem, folder ? folder->GetName() : wxString(), image, selectedImage, data));
}

void FavoriteTree::UpdateItem(const Core::FavoriteItem& item)
{
    const wxDataViewItem row = ToDataViewItem(item);
    if (Core::FavoriteFolder* folder = GetFolderByItemId(item); folder && row.IsOk())
        SetItemText(row, folder->GetName());
}

Core::FavoriteFolder* FavoriteTree::GetFolderByItemId(const Core::FavoriteItem& item)
{
    const wxDataViewItem row = ToDataViewItem(item);
    // The hidden root has no folder. This is also how activating no row ends up setting a null
    // folder.
    if (!row.IsOk())
        return nullptr;
    // Every row is made here, always with this data.
    auto* data = static_cast<Core::FavoriteTreeItemData*>(GetItemData(row));
    return data ? data->GetFolder() : nullptr;
}

Core::FavoriteItem FavoriteTree::FindTreeItemIdByFolder(Core::FavoriteFolder* folder)
{
    if (!folder)
        return Core::FavoriteItem();
    // Collects the path from the top down by inserting each parent at the front: for C in B in
    // "All" it becomes "All", B, C.
    std::vector<Core::FavoriteFolder*> chain;
    for (Core::FavoriteFolder* walk = folder; walk; walk = walk->GetParent())
        chain.insert(chain.begin(), walk);
    const Controls::NavigateTreeModel* store = GetStore();
    // Starts as the invalid item, so the first search goes through the top-level rows.
    wxDataViewItem level;
    for (Core::FavoriteFolder* link : chain)
    {
        wxDataViewItemArray children;
        store->GetChildren(level, children);
        wxDataViewItem found;
        // Folders are matched by pointer, not by name, so two folders with the same name are told
        // apart.
        for (const wxDataViewItem& child : children)
            if (GetFolderByItemId(ToFavoriteItem(child)) == link)
            {
                found = child;
                break;
            }
        // If one folder on the path has no row, those below it cannot have one either, and the
        // empty item reports that.
        if (!found.IsOk())
            return Core::FavoriteItem();
        level = found;
    }
    return ToFavoriteItem(level);
}

void FavoriteTree::SelectFavoriteItem(const Core::FavoriteItem& item)
{
    const wxDataViewItem row = ToDataViewItem(item);
    if (row.IsOk())
        SelectItem(row);
}

void FavoriteTree::DeleteFavoriteItem(const Core::FavoriteItem& item)
{
    const wxDataViewItem row = ToDataViewItem(item);
    // The hidden root is no row and cannot be deleted.
    if (!row.IsOk())
        return;
    // The model frees the folders of the subtree right after this: nothing here may keep one.
    if (IsSameOrBelow(m_lastActivated, row))
    {
        m_lastActivated = wxDataViewItem();
        // The controller lets go of the folder and its list is emptied before the screen reloads,
        // so the reload finds no offers of a folder about to be freed.
        m_controler->SetFolder(nullptr);
        if (Core::CatalogItems* list = m_controler->GetItemsView())
            list->ClearAll();
        if (m_messagesScreen)
            m_messagesScreen->GetItemsView(true)->UpdateList(0, true);
    }
    // Done last, because IsSameOrBelow climbs through the parents and needs the rows still in
    // place.
    DeleteItem(row);
}

} // namespace Dravnel::UI
