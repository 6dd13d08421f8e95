#pragma once

#include "ui/navigate/ITreeBitmap.h"
#include "ui/navigate/wxNavigateTreeCtrl.h"

#include <memory>
#include <wx/bitmap.h>
#include <wx/variant.h>

class wxMenu;
class wxMenuItem;

namespace Dravnel::Configuration
{
class FieldInfo;
} // namespace Dravnel::Configuration

namespace Dravnel::Core
{
class ArraySizeT;
class CatalogItems;
class WebSite;
} // namespace Dravnel::Core

namespace Dravnel::UI
{

class BinFavoriteScreen;
class BinItemsViewControler;
class MessagesScreen;
class ScreenContainer;
class wxScreenEvent;

/// The navigator page "Recycle Bin": "All cars" for the whole bin and, below it, one node
/// per classifieds site, each with the number of binned offers still new and of all binned
/// offers. Activating a node shows its binned offers in the page's offer screen; the node's
/// menu empties the bin or restores its offers. Favourites are never deleted for good
/// without the user's decision on the bin-favourites screen, which the tree places in the
/// container in front of the offer screen while it is open.
///
/// The tree owns its controller and both screens (hidden children of the container, taken
/// off its child list). Main thread only.
class BinTree : public Controls::wxNavigateTreeCtrl, public ITreeBitmap
{
public:
    enum
    {
        ID_PAGE = 2003,
        ID_CLEAN_BIN = 32201,
        ID_RESTORE_BIN = 32202,
        ID_BIN_FAVORITE_SCREEN = 32302
    };

    /// Tree images: nodes, and nodes while the tree is greyed out.
    enum Icon
    {
        ICON_CLOSED = 0,
        ICON_OPEN = 1,
        ICON_CLOSED_DISABLED = 2,
        ICON_OPEN_DISABLED = 3
    };

    /// Creates the controller, loads the page pictures and looks up "HideLocalSites"; no
    /// nodes until `Fill`.
    BinTree(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
            long style = 0, const wxValidator& validator = wxDefaultValidator);
    ~BinTree() override;

    /// The search-request page, which the controller asks to reload after a restore.
    void SetFilterTree(Controls::wxNavigateTreeCtrl* filterTree);
    void SetCaptionText(const wxString& text);
    /// Binds the page to the container and makes the offer screen its hidden child; a
    /// container set before loses the page's screens.
    void SetContainer(ScreenContainer* container);
    /// Columns and images, nodes and saved state, then the counts of every visible node.
    void Fill();

    /// Counts of the item and, for a container, of the visible nodes below it; every
    /// visible node for the invalid item.
    void FillStatistic(const wxDataViewItem& item);
    /// When a node has been activated: re-reads the bin list and reloads the offer list,
    /// keeping its first visible row.
    void UpdateMessageView();
    /// Rebuilds the nodes: true leaves only "All cars". False, changing nothing, for a value
    /// that is not a bool.
    bool HideLocalSites(const wxVariant& value);
    /// Puts the bin-favourites screen in front with copies of the offers (the caller keeps
    /// the list); nothing for a null or empty list.
    void ActivateFavoriteScreen(const Core::CatalogItems* offers);
    /// Enables or greys out the visible nodes.
    void EnableAction(bool enable);
    void PositionDetail(bool bottom);
    /// A node is selected and it is "All cars".
    bool IsMainBinSelected() const;
    /// The selected node's site; null for none or "All cars".
    const Core::WebSite* GetSelectedSite() const;

    wxBitmap* GetActiveIcon() override;
    wxBitmap* GetIcon() override;
    void SetFocus() override;

    /// Forgets offers deleted for good in the counters and the duplicate index, so that a
    /// later search meeting one of them stores it as new.
    static void ForgetDeleted(const Core::ArraySizeT& ids);
    /// Asks the search-request page to re-read its list and counts after offers came back.
    void RefreshFilterTree();
    /// Tells the user that a bin command changed nothing because the database refused it.
    void ShowStoreError(const wxString& what);

    /// Places the page's active screen: the bin-favourites screen while it is open, else
    /// the offer screen.
    void DoPlaceScreens();

    // What the page's windows and tests read.
    MessagesScreen* GetMessageScreen() const { return m_messagesScreen; }
    BinFavoriteScreen* GetBinFavoriteScreen() const { return m_binFavoriteScreen; }
    BinItemsViewControler* GetControler() const { return m_controler.get(); }
    ScreenContainer* GetContainer() const { return m_container; }
    /// The "All cars" node; invalid before the nodes are built.
    wxDataViewItem GetAllCarsItem() const { return m_rootItem; }
    wxDataViewItem GetActiveTreeItem() const { return m_activeItem; }
    bool IsBinFull() const { return m_binFull; }
    const wxString& GetCaptionText() const { return m_captionText; }
    /// The context menu; null before the first right click.
    wxMenu* GetContextMenu() const { return m_contextMenu.get(); }

private:
    void FillForm();
    void FillContent();
    void SetItemStatistic(const wxDataViewItem& item);
    const Core::WebSite* GetSite(const wxDataViewItem& item) const;
    void UpdateCaptionOfScreen(wxString& text, wxBitmap& bitmap);
    /// Re-reads and reloads the offer list when the active node is the selected one.
    void RereadWhenActiveSelected();
    /// Reloads the offer list after the controller re-read it.
    void ReloadList();
    void CreateBinFavoriteScreen();
    void DestroyBinFavoriteScreen();
    bool IsBinFavoriteScreenActive() const;
    void StoreState();

    void OnItemActivated(wxDataViewEvent& event);
    void OnItemExpanded(wxDataViewEvent& event);
    void OnItemMenu(wxDataViewEvent& event);
    void OnCleanBin(wxCommandEvent& event);
    void OnRestoreBin(wxCommandEvent& event);
    void OnBinFavoriteSceenClose(wxScreenEvent& event);
    void OnFillStatistic(wxCommandEvent& event);
    void OnFocus(wxFocusEvent& event);

    wxDataViewItem m_activeItem;
    std::unique_ptr<wxMenu> m_contextMenu;
    wxMenuItem* m_cleanItem = nullptr;                // owned by the menu
    wxMenuItem* m_restoreItem = nullptr;              // owned by the menu
    ScreenContainer* m_container = nullptr;           // not owned
    MessagesScreen* m_messagesScreen = nullptr;       // owned, a hidden child of the container
    BinFavoriteScreen* m_binFavoriteScreen = nullptr; // owned while open, a hidden child of the container
    std::unique_ptr<BinItemsViewControler> m_controler;
    wxBitmap m_emptyIcon;
    wxBitmap m_emptyActiveIcon;
    wxBitmap m_fullIcon;
    wxBitmap m_fullActiveIcon;
    wxString m_captionText;
    wxString m_favoriteCaptionText;
    wxBitmap m_captionBitmap;
    bool m_binFull = false;
    wxDataViewItem m_rootItem;
    Configuration::FieldInfo* m_hideLocalSitesField = nullptr; // the settings store's
    bool m_filled = false;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(BinTree);
    wxDECLARE_EVENT_TABLE();
};

} // namespace Dravnel::UI
