#pragma once

#include "core/views/ITreeFavoriteFolders.h"
#include "ui/navigate/CaptionStack.h"
#include "ui/navigate/ITreeBitmap.h"
#include "ui/navigate/wxNavigateTreeCtrl.h"

#include <memory>
#include <wx/bitmap.h>

class wxMenu;

namespace Dravnel::Core
{
class Contact;
class FavoriteFolder;
class ModelApp;
} // namespace Dravnel::Core

namespace Dravnel::UI
{

class CompareScreen;
class ContactTree;
class FavoriteViewControler;
class MessagesScreen;
class PrintScreen;
class ScreenContainer;
class UpdateContactScreen;
class wxScreen;
class wxScreenEvent;

/// The navigator page "Favorites": the user's favourite folders below the main folder "All",
/// each row with the number of offers in the folder and its sub-folders. Activating a row
/// shows the folder's offers in the page's offer screen; from that list the user prints,
/// compares and adds or edits sellers' contacts in secondary screens, during which the rows
/// are grey and the context menu is refused.
///
/// The page is one of the model's registered folder views: the model fills it and keeps it
/// in step with folders added, renamed or deleted here or in the folder chooser popup. The
/// folders stay the loaded data's; rows only point at them. Main thread only.
class FavoriteTree : public Controls::wxNavigateTreeCtrl, public Core::ITreeFavoriteFolders, public ITreeBitmap
{
public:
    enum
    {
        ID_PAGE = 2002,
        ID_NEW_FOLDER = 32101,
        ID_DELETE_FOLDER = 32102,
        ID_CLEAN_FOLDER = 32103,
        ID_RENAME_FOLDER = 32104,
        ID_CONTACT_SCREEN = 32304,
        ID_PRINT_SCREEN = 32306,
        ID_COMPARE_SCREEN = 32308
    };
    /// Row icons, in the order of the tree's image list.
    enum Icon
    {
        ICON_CLOSED = 0,
        ICON_OPEN = 1,
        ICON_CLOSED_DISABLED = 2,
        ICON_OPEN_DISABLED = 3
    };
    /// The most offers one print run takes.
    static constexpr size_t PrintLimit = 100;

    /// Registers the page with the model (reached through the offer views' host).
    FavoriteTree(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                 const wxSize& size = wxDefaultSize, long style = 0, const wxValidator& validator = wxDefaultValidator);
    ~FavoriteTree() override;

    // Wiring, in the main window's order.
    void SetCaptionText(const wxString& text);
    void SetContactTree(ContactTree* contactTree) { m_contactTree = contactTree; }
    /// The search-request page, whose offer list is redrawn when favourites change.
    void SetFilterTree(wxControl* filterTree) { m_filterTree = filterTree; }
    /// Binds the page to the screen container: the offer screen is made as the container's
    /// hidden child (owned by the page).
    void SetContainer(ScreenContainer* container);
    /// Builds the folder rows through the model, restores the saved look and fills the totals.
    void Fill();

    void PositionDetail(bool bottom);
    /// Re-reads the activated folder's offers and reloads the offer list.
    void UpdateMessageView();
    void SetFocus() override;
    /// Places the active secondary screen, or else the offer screen, in the container.
    void DoPlaceScreens();
    wxBitmap* GetActiveIcon() override { return &m_activeIcon; }
    wxBitmap* GetIcon() override { return &m_icon; }

    /// Enables (normal look) or disables (grey look) the rows a user can see.
    void EnableAction(bool enable);
    /// Totals of the item and the rows below it a user can reach; of every such row for the
    /// invalid item.
    void FillStatistic(const wxDataViewItem& item);
    void SetItemStatistic(const wxDataViewItem& item);

    /// Readies the context menu for the row: null, showing nothing, while a secondary screen
    /// is open or for no row; otherwise selects the row and sets which commands apply.
    wxMenu* PrepareContextMenu(const wxDataViewItem& item);
    /// A print, compare or contact screen is open.
    bool IsSecondaryScreenActive() const;
    /// The folder of the selected row; null without a selection.
    Core::FavoriteFolder* GetSelectedFolder() const;
    MessagesScreen* GetMessageScreen() const { return m_messagesScreen; }
    PrintScreen* GetPrintScreen() const { return m_printScreen; }
    CompareScreen* GetCompareScreen() const { return m_compareScreen; }
    UpdateContactScreen* GetContactScreen() const { return m_contactScreen; }
    FavoriteViewControler* GetControler() const { return m_controler.get(); }
    ScreenContainer* GetContainer() const { return m_container; }
    /// The context menu, made at the first right click; null before.
    wxMenu* GetContextMenu() const { return m_menu.get(); }
    wxDataViewItem GetLastActivatedItem() const { return m_lastActivated; }
    const wxString& GetCaptionText() const { return m_captionText; }
    const wxString& GetCurrentCaptionText() const { return m_currentCaptionText; }
    const wxBitmap& GetCurrentCaptionBitmap() const { return m_currentCaptionBitmap; }
    const CaptionStack& GetCaptionStack() const { return m_captionStack; }

    // The model's view of the folders.
    Core::FavoriteItem AddFavoriteRoot(const wxString& text, int image, int selectedImage) override;
    Core::FavoriteItem GetFavoriteRootItem() const override;
    Core::FavoriteItem AppendFavoriteItem(const Core::FavoriteItem& parent, Core::FavoriteFolder* folder, int image,
                                          int selectedImage) override;
    void UpdateItem(const Core::FavoriteItem& item) override;
    Core::FavoriteFolder* GetFolderByItemId(const Core::FavoriteItem& item) override;
    Core::FavoriteItem FindTreeItemIdByFolder(Core::FavoriteFolder* folder) override;
    void SelectFavoriteItem(const Core::FavoriteItem& item) override;
    void DeleteFavoriteItem(const Core::FavoriteItem& item) override;

    /// The row of a view item; the hidden root as the invalid item, as the control wants it.
    wxDataViewItem ToDataViewItem(const Core::FavoriteItem& item) const;
    /// The view item of a row; the invalid item as the hidden root.
    Core::FavoriteItem ToFavoriteItem(const wxDataViewItem& item) const;

private:
    void FillForm();
    void FillContent();
    void StoreState();
    /// Makes the caption current and shows it in the central pane.
    void UpdateCaptionOfScreen(const wxString& text, const wxBitmap& bitmap);
    void ShowStoreError(const wxString& what);
    /// The item is the ancestor or lies below it.
    bool IsSameOrBelow(const wxDataViewItem& item, const wxDataViewItem& ancestor) const;
    void EnableWizardToolButton(bool enable);

    void OnItemActivated(wxDataViewEvent& event);
    void OnItemExpanded(wxDataViewEvent& event);
    void OnItemMenu(wxDataViewEvent& event);
    void OnAddFolder(wxCommandEvent& event);
    void OnEditFolder(wxCommandEvent& event);
    void OnDeleteFolder(wxCommandEvent& event);
    void OnCleanFolder(wxCommandEvent& event);
    void OnFillStatistic(wxCommandEvent& event);
    void OnFocus(wxFocusEvent& event);
    void OnUpdateFavorites(wxCommandEvent& event);

    // The offer commands and their screens.
    /// Disables the rows, saves the caption and shows the screen's one.
    void OpenScreen(const wxString& caption, const wxBitmap& bitmap);
    /// Enables the rows when no other screen stays open, brings the saved caption back and
    /// places what is to be shown now.
    void CloseScreen();
    /// Makes a secondary screen the container's hidden child, reporting its end to the page.
    void AdoptScreen(wxScreen* screen);
    void OpenContactScreen(const Core::Contact* contact, const wxString& caption);
    void OnPreviewMessage(wxCommandEvent& event);
    void OnCompareMessage(wxCommandEvent& event);
    void OnMessageEdit(wxCommandEvent& event);
    void OnAddContact(wxCommandEvent& event);
    void OnPreviewSceenClose(wxScreenEvent& event);
    void OnCompareSceenClose(wxScreenEvent& event);
    void OnUpdateContactSceenClose(wxScreenEvent& event);

    std::unique_ptr<FavoriteViewControler> m_controler;
    std::unique_ptr<wxMenu> m_menu;
    Core::ModelApp* m_model = nullptr;              // not owned
    ScreenContainer* m_container = nullptr;         // not owned
    MessagesScreen* m_messagesScreen = nullptr;     // owned, a hidden child of the container
    PrintScreen* m_printScreen = nullptr;           // owned, a hidden child of the container
    CompareScreen* m_compareScreen = nullptr;       // owned, a hidden child of the container
    UpdateContactScreen* m_contactScreen = nullptr; // owned while open
    /// The page's copy of the contact the contact screen shows: the offer list it came from
    /// may be reloaded while the screen is open.
    std::unique_ptr<Core::Contact> m_editedContact;
    bool m_contactWasNew = false;
    ContactTree* m_contactTree = nullptr; // not owned
    wxControl* m_filterTree = nullptr;    // not owned
    wxBitmap m_icon;
    wxBitmap m_activeIcon;
    wxBitmap m_folderCaption;
    wxBitmap m_compareCaption;
    wxBitmap m_printCaption;
    wxBitmap m_contactCaption;
    wxString m_captionText;
    wxString m_currentCaptionText;
    wxBitmap m_currentCaptionBitmap;
    CaptionStack m_captionStack;
    wxDataViewItem m_lastActivated;
    bool m_filled = false;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(FavoriteTree);
    wxDECLARE_EVENT_TABLE();
};

} // namespace Dravnel::UI
