#pragma once

#include "core/views/ITreeFavoriteFolders.h"
#include "data/ArrayFavoriteFolders.h"
#include "ui/basepopup/BasePopup.h"

#include <cstddef>
#include <memory>
#include <wx/event.h>
#include <wx/treebase.h>

class wxImageList;
class wxTreeCtrl;
class wxTreeEvent;

namespace Dravnel::Core
{
class ModelApp;
}

namespace Dravnel::UI
{

/// A stored folder got a new name in the favourite popup; the client data is the folder.
/// Sent by the popup to itself.
wxDECLARE_EVENT(wxEVT_ADD_FAVORITE_FOLDER_EVENT, wxCommandEvent);
/// The favourites changed; no data. Sent by the favourite popup, and by the offer list and
/// the compare screen when they remove an offer from the favourites.
wxDECLARE_EVENT(wxEVT_UPDATE_FAVORITE_SCREEN_EVENT, wxCommandEvent);

/// The balloon in which the user files one offer into a favourite folder: a tree of the
/// folders, "Add new folder", "Ok" and "Cancel". Folders may be added and renamed in place;
/// "Ok" stores them and the offer's place through the model, every other way of closing
/// undoes what was done since the popup was shown. It is a view of the model's folders and
/// stays registered with the model for its whole life. The owner, when there is one, is the
/// offer list's body (a Controls::MessageListBox); without one the update event goes to the
/// handler given by SetEventHandler. Main thread only.
class FavoritePopup : public BasePopup, public Core::ITreeFavoriteFolders
{
public:
    enum
    {
        ID_TREE = 2004,
        ID_ADD_FOLDER = 2005
    };

    /// `parent` may be null; the model is borrowed and must outlive the popup, which
    /// registers with it and fills its tree from it.
    FavoritePopup(wxWindow* parent, Core::ModelApp& model);
    /// Unregisters from the model.
    ~FavoritePopup() override;

    void SetFavoriteMessageId(size_t offerId) { m_offerId = offerId; }
    void SetLineId(size_t row) { m_lineId = row; }
    /// Where the update event goes when the popup has no owner; not owned, may be null.
    void SetEventHandler(wxEvtHandler* handler) { m_eventHandler = handler; }

    wxTreeCtrl* GetTree() const { return m_tree; }
    /// The item of the top folder "All".
    wxTreeItemId GetItemIdAll() const;
    /// The folders created or renamed since the popup was shown, each once.
    const Core::ArrayFavoriteFolders& GetPendingFolders() const { return m_pendingFolders; }

    // Core::ITreeFavoriteFolders
    Core::FavoriteItem AddFavoriteRoot(const wxString& text, int image, int selectedImage) override;
    Core::FavoriteItem GetFavoriteRootItem() const override;
    Core::FavoriteItem AppendFavoriteItem(const Core::FavoriteItem& parent, Core::FavoriteFolder* folder, int image,
                                          int selectedImage) override;
    void UpdateItem(const Core::FavoriteItem& item) override;
    Core::FavoriteFolder* GetFolderByItemId(const Core::FavoriteItem& item) override;
    Core::FavoriteItem FindTreeItemIdByFolder(Core::FavoriteFolder* folder) override;
    void SelectFavoriteItem(const Core::FavoriteItem& item) override;
    void DeleteFavoriteItem(const Core::FavoriteItem& item) override;

protected:
    void CreateControls() override;
    /// Rolls back what was not confirmed, then the base's dismissal.
    void OnDismiss() override;
    bool KeepsEscape() const override;

private:
    void Fill();
    Core::FavoriteFolder* FolderOf(const wxTreeItemId& item) const;
    /// The selected item, or the top folder's when nothing is selected.
    wxTreeItemId GetTargetItem() const;
    /// Ends a label edit in progress, keeping (`discard` false) or dropping the typed text.
    void EndLabelEdit(bool discard);
    void AddNewFolderAction();
    /// Stores the pending folders and files the offer; on failure shows the model's reason
    /// and rolls back the folders that were not stored.
    void OkAction();
    /// Deletes the new folders with their items and gives renamed stored folders their
    /// stored name and notes back.
    void CancellAction();
    /// Sends the update event (and the list's selection event when the filed offer is the
    /// selected one) to whoever shows the favourites.
    void NotifyFiled();

    void OnButton(wxCommandEvent& event);
    void OnAddFavoriteFolder(wxCommandEvent& event);
    void OnItemCollapsed(wxTreeEvent& event);
    void OnItemExpanded(wxTreeEvent& event);
    void OnItemSelected(wxTreeEvent& event);
    void OnEndLableEdit(wxTreeEvent& event);
    void OnGetToolTip(wxTreeEvent& event);

    Core::ModelApp& m_model;
    std::unique_ptr<wxImageList> m_images;
    size_t m_offerId = 0;
    size_t m_lineId = 0;
    wxTreeCtrl* m_tree = nullptr;
    /// New folders (id 0) belong to the popup until "Ok" hands them to the model.
    Core::ArrayFavoriteFolders m_pendingFolders;
    wxArrayTreeItemIds m_pendingItems;
    wxEvtHandler* m_eventHandler = nullptr; // not owned
    bool m_registered = false;

    wxDECLARE_ABSTRACT_CLASS(FavoritePopup);
    wxDECLARE_EVENT_TABLE();
};

} // namespace Dravnel::UI
