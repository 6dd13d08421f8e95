/*
 * Shows the model's favourite folders as a tree and lets the user change them before filing one
 * offer. The model fills the tree through the ITreeFavoriteFolders methods, and each item's data
 * points to its folder. Additions and renames collect in m_pendingFolders, and the items of added
 * folders also in m_pendingItems; a folder id of 0 means not stored yet. Ok passes the pending
 * folders to the model and empties both lists, while Cancel, a failed Ok and any dismissal run the
 * rollback on whatever is still listed.
 */
#include "ui/popups/FavoritePopup.h"

#include "addinctrl/StaticText.h"
#include "core/model/ModelApp.h"
#include "data/CatalogItem.h"
#include "data/FavoriteFolder.h"
#include "database/DataBaseProvider.h"
#include "ui/artwork/Artwork.h"
#include "ui/controls/MessageListBox.h"
#include "ui/popups/FavoritePopupTreeItemData.h"

#include <vector>
#include <wx/button.h>
#include <wx/imaglist.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/treectrl.h>

namespace Dravnel::UI
{

wxDEFINE_EVENT(wxEVT_ADD_FAVORITE_FOLDER_EVENT, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_UPDATE_FAVORITE_SCREEN_EVENT, wxCommandEvent);

namespace
{

/// Pictures of the image list: a closed and an open folder.
constexpr int IMAGE_CLOSED = 0;
constexpr int IMAGE_OPEN = 1;

// The model's interface speaks of FavoriteItem, which carries the raw id of a tree item; these two
// helpers convert at that border.
wxTreeItemId ToTreeItem(const Core::FavoriteItem& item) { return wxTreeItemId(item.GetTreeItem()); }

Core::FavoriteItem FromTreeItem(const wxTreeItemId& item) { return Core::FavoriteItem::FromTreeItem(item.GetID()); }

} // namespace

wxIMPLEMENT_ABSTRACT_CLASS(FavoritePopup, BasePopup);

wxBEGIN_EVENT_TABLE(FavoritePopup, BasePopup) EVT_BUTTON(wxID_ANY, FavoritePopup::OnButton)
    EVT_COMMAND(wxID_ANY, wxEVT_ADD_FAVORITE_FOLDER_EVENT, FavoritePopup::OnAddFavoriteFolder) wxEND_EVENT_TABLE()

        FavoritePopup::FavoritePopup(wxWindow* parent, Core::ModelApp& model)
    : m_model(model)
{
    // The object is already a FavoritePopup here, so the model can call its tree methods while
    // Create fills the tree.
    Init();
    Create(parent);
    m_eventHandler = nullptr;
}

FavoritePopup::~FavoritePopup()
{
    // Done first, so that the model no longer knows this view while its folders are being deleted.
    m_model.UnRegisterFavoriteTree(this);
    // Folders still new belong to the popup (it is destroyed while shown).
    for (Core::FavoriteFolder* folder : m_pendingFolders)
        if (folder->GetId() == 0)
            delete folder;
    // SetImageList leaves the ownership with m_images, which is destroyed before the base class
    // takes down the tree window; without this the tree would hold a pointer to a freed list.
    if (m_tree)
        m_tree->SetImageList(nullptr);
}

void FavoritePopup::CreateControls()
{
    wxWindow* panel = GetPanel();
    auto* column = new wxBoxSizer(wxVERTICAL);
    GetContentSizer()->Add(column, 0, wxALL, 13);
    column->AddSpacer(2);
    column->Add(CreateLabel(_("Add to favorites:"), wxID_ANY), 0, wxALL, 5);

    // The root is hidden, so the top folder, its first child, is the topmost item the user sees.
    // wxTR_EDIT_LABELS is what allows renaming in place.
    m_tree = new wxTreeCtrl(panel, ID_TREE, wxDefaultPosition, wxSize(210, 150),
                            wxBORDER_SIMPLE | wxTR_HIDE_ROOT | wxTR_EDIT_LABELS | wxTR_LINES_AT_ROOT | wxTR_HAS_BUTTONS,
                            wxDefaultValidator, "treeCtrl");
    m_images = std::make_unique<wxImageList>(18, 18, true, 1);
    // The order of the two additions gives the pictures their numbers: closed must be 0 and open
    // 1, as in the constants above.
    m_images->Add(Artwork::GetBitmap("FavoritePopup", "folder_closed"));
    m_images->Add(Artwork::GetBitmap("FavoritePopup", "folder_open"));
    m_tree->SetImageList(m_images.get());
    column->Add(m_tree, 0, wxEXPAND | wxALL, 5);
    m_tree->Bind(wxEVT_TREE_ITEM_COLLAPSED, &FavoritePopup::OnItemCollapsed, this);
    m_tree->Bind(wxEVT_TREE_ITEM_EXPANDED, &FavoritePopup::OnItemExpanded, this);
    m_tree->Bind(wxEVT_TREE_SEL_CHANGED, &FavoritePopup::OnItemSelected, this);
    m_tree->Bind(wxEVT_TREE_END_LABEL_EDIT, &FavoritePopup::OnEndLableEdit, this, ID_TREE);
    m_tree->Bind(wxEVT_TREE_ITEM_GETTOOLTIP, &FavoritePopup::OnGetToolTip, this, ID_TREE);

    auto* add =
        new wxButton(panel, ID_ADD_FOLDER, " " + _("Add new folder"), wxDefaultPosition, wxSize(-1, 28), wxBU_LEFT);
    add->SetBitmap(Artwork::GetBitmap("FavoritePopup", "plus"), wxLEFT);
    column->Add(add, 0, wxEXPAND | wxALL, 10);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(panel, wxID_OK, _("Ok")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    buttons->Add(new wxButton(panel, wxID_CANCEL, _("Cancel")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    column->Add(buttons, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxTOP, 5);

    // Last, because the model fills the tree by calling back into this object, which needs m_tree,
    // its pictures and its handlers in place.
    m_model.RegisterFavoriteTree(this);
    Fill();
}

void FavoritePopup::Fill()
{
    m_model.FillTreeFavoriteFolders(this);
    const wxTreeItemId all = GetItemIdAll();
    if (!all.IsOk())
        return;
    m_tree->Expand(all);
    // Selecting raises the selection event, so OnItemSelected makes the name bold, and "Ok" has a
    // target from the start.
    m_tree->SelectItem(all);
}

// Relies on the top folder being the first item appended under the root; an empty tree gives an
// invalid id.
wxTreeItemId FavoritePopup::GetItemIdAll() const
{
    const wxTreeItemId root = m_tree->GetRootItem();
    if (!root.IsOk())
        return wxTreeItemId();
    wxTreeItemIdValue cookie;
    return m_tree->GetFirstChild(root, cookie);
}

// Null for an invalid item and for one without folder data, such as the root, so callers test the
// result instead of the item.
Core::FavoriteFolder* FavoritePopup::FolderOf(const wxTreeItemId& item) const
{
    if (!item.IsOk())
        return nullptr;
    auto* data = dynamic_cast<FavoritePopupTreeItemData*>(m_tree->GetItemData(item));
    return data ? data->GetFolder() : nullptr;
}

wxTreeItemId FavoritePopup::GetTargetItem() const
{
    const wxTreeItemId selection = m_tree->GetSelection();
    return selection.IsOk() && FolderOf(selection) ? selection : GetItemIdAll();
}

Core::FavoriteItem FavoritePopup::AddFavoriteRoot(const wxString& text, int image, int selectedImage)
{
    return FromTreeItem(m_tree->AddRoot(text, image, selectedImage));
}

Core::FavoriteItem FavoritePopup::GetFavoriteRootItem() const { return FromTreeItem(m_tree->GetRootItem()); }

// The tree owns the item data and deletes it with the item. The folder is read at once for its
// name, so it must not be null.
Core::FavoriteItem FavoritePopup::AppendFavoriteItem(const Core::FavoriteItem& parent, Core::FavoriteFolder* folder,
                                                     int image, int selectedImage)
{
    return FromTreeItem(m_tree->AppendItem(ToTreeItem(parent), folder->GetName(), image, selectedImage,
                                           new FavoritePopupTreeItemData(folder)));
}

void FavoritePopup::UpdateItem(const Core::FavoriteItem& item)
{
    if (Core::FavoriteFolder* folder = FolderOf(ToTreeItem(item)))
        m_tree->SetItemText(ToTreeItem(item), folder->GetName());
}

Core::FavoriteFolder* FavoritePopup::GetFolderByItemId(const Core::FavoriteItem& item)
{
    return FolderOf(ToTreeItem(item));
}

Core::FavoriteItem FavoritePopup::FindTreeItemIdByFolder(Core::FavoriteFolder* folder)
{
    if (!folder)
        return Core::FavoriteItem();
    // The folder's ancestors, outermost first. For a folder Red in Cars in All the chain is All,
    // Cars, Red, and each step below searches just the children of the item found before.
    std::vector<Core::FavoriteFolder*> chain;
    for (Core::FavoriteFolder* step = folder; step; step = step->GetParent())
        chain.insert(chain.begin(), step);
    wxTreeItemId current = m_tree->GetRootItem();
    for (Core::FavoriteFolder* step : chain)
    {
        if (!current.IsOk())
            break;
        wxTreeItemIdValue cookie;
        wxTreeItemId child = m_tree->GetFirstChild(current, cookie);
        // Folders are compared by pointer, so another object with the same id is not found. A step
        // without a match leaves current invalid, which ends the walk and is the result.
        while (child.IsOk() && FolderOf(child) != step)
            child = m_tree->GetNextChild(current, cookie);
        current = child;
    }
    return FromTreeItem(current);
}

void FavoritePopup::SelectFavoriteItem(const Core::FavoriteItem& item) { m_tree->SelectItem(ToTreeItem(item)); }

void FavoritePopup::DeleteFavoriteItem(const Core::FavoriteItem& item)
{
    // A folder deleted elsewhere while the popup is shown may hold folders added here: they
    // go with it, and the pending lists must not keep their items.
    const wxTreeItemId doomed = ToTreeItem(item);
    // Walks backwards, so RemoveAt does not shift the entries still to be visited. Each pending
    // item is followed up through its parents: one that meets the doomed item lies under it or is
    // it, one that runs past the root is kept.
    for (size_t i = m_pendingItems.GetCount(); i-- > 0;)
    {
        wxTreeItemId step = m_pendingItems[i];
        while (step.IsOk() && step != doomed)
            step = m_tree->GetItemParent(step);
        if (!step.IsOk())
            continue;
        Core::FavoriteFolder* folder = FolderOf(m_pendingItems[i]);
        m_pendingItems.RemoveAt(i);
        if (folder && folder->GetId() == 0)
        {
            m_pendingFolders.Remove(folder);
            delete folder;
        }
    }
    // Only now, since the tree deletes the children too and the loop above still had to read their
    // parents and data.
    m_tree->Delete(doomed);
}

bool FavoritePopup::KeepsEscape() const { return m_tree && m_tree->GetEditControl(); }

// With discard false the tree raises its end-of-edit event, so OnEndLableEdit has given the folder
// the typed name before the caller goes on.
void FavoritePopup::EndLabelEdit(bool discard)
{
    if (m_tree->GetEditControl())
        m_tree->EndEditLabel(m_tree->GetSelection(), discard);
}

// The new folder becomes the selection and so the parent of the next one: two presses with All
// selected give a new folder in All and another inside the first. Parents therefore come before
// their children in the pending lists.
void FavoritePopup::AddNewFolderAction()
{
    EndLabelEdit(false);
    const wxTreeItemId parent = GetTargetItem();
    if (!parent.IsOk())
        return;
    auto* folder = new Core::FavoriteFolder;
    folder->SetParent(FolderOf(parent));
    folder->SetName(_("New folder"));
    const wxTreeItemId item = m_tree->AppendItem(parent, folder->GetName(), IMAGE_CLOSED, IMAGE_CLOSED,
                                                 new FavoritePopupTreeItemData(folder));
    m_pendingItems.Add(item);
    m_pendingFolders.Add(folder);
    m_tree->SelectItem(item);
    m_tree->EnsureVisible(item);
    m_tree->EditLabel(item);
}

void FavoritePopup::OkAction()
{
    // A name still being typed must reach its folder before the model stores it.
    EndLabelEdit(false);
    Core::FavoriteFolder* target = FolderOf(GetTargetItem());
    // A copy of the pointers, since callbacks into this view can change m_pendingFolders. The
    // folder objects are shared, so the ids tested after a failure are those the model has set.
    const Core::ArrayFavoriteFolders folders = m_pendingFolders;
    if (target && m_model.AddNewFavorite(folders, target, m_offerId))
    {
        NotifyFiled();
        m_model.SynchonizeAddFolders(this, folders);
        // The popup is dismissed next, which runs CancellAction again; with empty lists it undoes
        // nothing.
        m_pendingFolders.Clear();
        m_pendingItems.Clear();
        return;
    }
    wxString reason = m_model.GetErrorInfo();
    if (reason.empty())
        reason = wxString::Format(_("The offer %zu could not be added to the favorites."), m_offerId);
    // What was stored before the failure belongs to the model now: the other views get it.
    Core::ArrayFavoriteFolders stored;
    for (Core::FavoriteFolder* folder : folders)
        if (folder->GetId() != 0)
            stored.Add(folder);
    m_model.SynchonizeAddFolders(this, stored);
    // The rest is rolled back as by "Cancel": no folder without an id stays in the tree to
    // be chosen as the target of a later "Ok".
    CancellAction();
    // Shown once the popup is closed: a modal box over a shown transient popup would take
    // its focus and dismiss it from inside this handler.
    wxWindow* owner = GetOwnerWindow();
    // Both values are captured by copy, because the lambda runs from the event loop after this
    // function has returned.
    CallAfter([reason, owner] { wxMessageBox(reason, wxString(), wxOK | wxICON_ERROR, owner); });
}

void FavoritePopup::NotifyFiled()
{
    wxCommandEvent update(wxEVT_UPDATE_FAVORITE_SCREEN_EVENT);
    wxWindow* owner = GetOwnerWindow();
    // Without an owner the handler gets the update event, and if that is null too, nobody is told.
    if (!owner)
    {
        if (m_eventHandler)
        {
            update.SetEventObject(this);
            m_eventHandler->ProcessEvent(update);
        }
        return;
    }
    auto* list = dynamic_cast<Controls::MessageListBox*>(owner);
    if (list)
        list->RefreshRow(m_lineId);
    // The events go to the owner's grandparent; when there is none, refreshing the row is all that
    // happens.
    wxWindow* holder = owner->GetParent() ? owner->GetParent()->GetParent() : nullptr;
    if (!holder)
        return;
    Core::CatalogItem* selected = list ? list->GetSelectedCatalog() : nullptr;
    // If the filed offer is the selected one, the holder first gets a selection event in the
    // list's name, as though the row had been chosen again, and then the update event.
    if (selected && selected->GetId() == m_offerId)
    {
        wxCommandEvent select(wxEVT_LISTBOX, owner->GetId());
        select.SetEventObject(owner);
        select.SetClientData(selected);
        holder->GetEventHandler()->ProcessEvent(select);
    }
    update.SetEventObject(this);
    holder->GetEventHandler()->ProcessEvent(update);
}

void FavoritePopup::CancellAction()
{
    EndLabelEdit(true);
    // New folders were never stored: their items go (the last appended first, so that an
    // inner folder goes before its parent) and then the folders. Stored folders get their
    // stored name and notes back.
    for (size_t i = m_pendingItems.GetCount(); i-- > 0;)
    {
        // The folder's id is read through the item, so no folder may be deleted until this loop
        // has removed the items.
        Core::FavoriteFolder* folder = FolderOf(m_pendingItems[i]);
        if (folder && folder->GetId() == 0)
            m_tree->Delete(m_pendingItems[i]);
    }
    for (Core::FavoriteFolder* folder : m_pendingFolders)
    {
        if (folder->GetId() == 0)
        {
            delete folder;
            continue;
        }
        Core::DataBaseProvider* provider = m_model.GetDataBaseProvider();
        if (const std::unique_ptr<Core::FavoriteFolder> stored =
                provider ? provider->GetFavoriteFolder(folder->GetId()) : nullptr)
        {
            folder->SetName(stored->GetName());
            folder->SetNotes(stored->GetNotes());
        }
        // A folder without an item in the tree gives an invalid id here, which UpdateItem ignores.
        UpdateItem(FindTreeItemIdByFolder(folder));
    }
    // Emptying the lists makes a second call harmless: "Cancel" runs this method and the dismissal
    // runs it again, yet each new folder is deleted once.
    m_pendingFolders.Clear();
    m_pendingItems.Clear();
}

void FavoritePopup::OnDismiss()
{
    CancellAction();
    BasePopup::OnDismiss();
}

// "Ok" closes the popup after a failure as well; adding a folder leaves it open.
void FavoritePopup::OnButton(wxCommandEvent& event)
{
    switch (event.GetId())
    {
    case wxID_CANCEL:
        CancellAction();
        DismissAndNotify();
        break;
    case wxID_OK:
        OkAction();
        DismissAndNotify();
        break;
    case ID_ADD_FOLDER:
        AddNewFolderAction();
        break;
    default:
        break;
    }
}

void FavoritePopup::OnAddFavoriteFolder(wxCommandEvent& event)
{
    auto* folder = static_cast<Core::FavoriteFolder*>(event.GetClientData());
    // A stored folder renamed twice is listed once. It gets no entry in m_pendingItems, so the two
    // lists can differ in length: one added and two renamed folders make three folders and one
    // item.
    if (folder && m_pendingFolders.Index(folder) < 0)
        m_pendingFolders.Add(folder);
}

void FavoritePopup::OnItemCollapsed(wxTreeEvent& event)
{
    m_tree->SetItemImage(event.GetItem(), IMAGE_CLOSED, wxTreeItemIcon_Normal);
    m_tree->SetItemImage(event.GetItem(), IMAGE_CLOSED, wxTreeItemIcon_Selected);
}

void FavoritePopup::OnItemExpanded(wxTreeEvent& event)
{
    m_tree->SetItemImage(event.GetItem(), IMAGE_OPEN, wxTreeItemIcon_Normal);
    m_tree->SetItemImage(event.GetItem(), IMAGE_OPEN, wxTreeItemIcon_Selected);
}

void FavoritePopup::OnItemSelected(wxTreeEvent& event)
{
    if (!event.GetItem().IsOk())
        return;
    m_tree->SetItemImage(event.GetItem(), IMAGE_CLOSED, wxTreeItemIcon_Normal);
    m_tree->SetItemImage(event.GetItem(), IMAGE_CLOSED, wxTreeItemIcon_Selected);
    // The chosen folder's name is bold: the tree's small white text on the selection colour
    // could hardly be read, where the lists' bold rows on the same colour read well.
    if (event.GetOldItem().IsOk())
        m_tree->SetItemBold(event.GetOldItem(), false);
    m_tree->SetItemBold(event.GetItem(), true);
}

void FavoritePopup::OnEndLableEdit(wxTreeEvent& event)
{
    if (event.IsEditCancelled())
        return;
    Core::FavoriteFolder* folder = FolderOf(event.GetItem());
    if (!folder)
        return;
    // The folder without a parent is the top one; the veto makes the tree keep its old text.
    if (!folder->GetParent())
    {
        wxLogStatus("This main folder it can't be renamed.");
        event.Veto();
        return;
    }
    folder->SetName(event.GetLabel());
    // A new folder has been in the pending list since it was added; a stored one enters it through
    // the event below, so that a rollback can restore its name.
    if (folder->GetId() == 0)
        return;
    wxCommandEvent added(wxEVT_ADD_FAVORITE_FOLDER_EVENT, GetId());
    added.SetEventObject(this);
    added.SetClientData(folder);
    GetEventHandler()->ProcessEvent(added);
}

void FavoritePopup::OnGetToolTip(wxTreeEvent& event)
{
    // An item without a folder leaves the event as it came.
    if (Core::FavoriteFolder* folder = FolderOf(event.GetItem()))
        event.SetToolTip(folder->GetNotes());
}

} // namespace Dravnel::UI
