#pragma once

#include "data/Contact.h"
#include "ui/navigate/CaptionStack.h"
#include "ui/navigate/ITreeBitmap.h"
#include "ui/navigate/wxNavigateTreeCtrl.h"

#include <array>
#include <memory>
#include <wx/bitmap.h>

class wxMenu;
class wxMenuItem;

namespace Dravnel::Core
{
class ModelApp;
} // namespace Dravnel::Core

namespace Dravnel::UI
{

class ContactScreen;
class ScreenContainer;
class UpdateContactScreen;

/// The navigator page "Contacts and addresses": three fixed rows, "All contacts" with "Car
/// dealers" and "Private persons" below it, each with the number of stored contacts of its
/// kind. Activating a row loads that kind into the page's contact screen; the context menu
/// adds a dealer or a private person, and the edit buttons of the contact list and page
/// edit a contact, both in the add/edit form placed in front of the contact screen. The
/// form stores the contact through the model before it closes with OK (a refused contact
/// keeps the form open); the tree then brings the list and the counts up to date.
///
/// Both screens are hidden children of the screen container, owned by the tree. The model
/// comes from `IOfferViewsHost`. Main thread only.
class ContactTree : public Controls::wxNavigateTreeCtrl, public ITreeBitmap
{
public:
    enum
    {
        ID_PAGE = 2006,
        ID_ADD_DEALER = 2101,
        ID_ADD_PRIVATE_PERSON = 2102,
        ID_UPDATE_CONTACT_SCREEN = 32304,
        ID_NEW_SEARCH_REQUEST = 9000
    };

    /// Row pictures, in the order of the tree's image list.
    enum Icon
    {
        ICON_ALL = 0,
        ICON_DEALER = 1,
        ICON_PRIVATE = 2,
        ICON_ALL_DISABLED = 3,
        ICON_DEALER_DISABLED = 4,
        ICON_PRIVATE_DISABLED = 5
    };

    /// Shows all contacts at first; loads the page icon. No screen and no menu yet.
    ContactTree(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = 0, const wxValidator& validator = wxDefaultValidator);
    /// Saves the column widths, sort and expanded rows in "ContactTree"; destroys both screens.
    ~ContactTree() override;

    /// The page title, shown as the central pane's caption until a row is activated.
    void SetCaptionText(const wxString& text);
    /// Binds the page to the container (not owned) and creates the contact screen as its
    /// hidden child; a container set before loses the tree's screens and its children.
    void SetContainer(ScreenContainer* container);
    /// Pictures and columns, the three rows with the saved look, then the counts.
    void Fill();

    /// Counts of the item and, for a container, of the rows below it a user can reach;
    /// of every reachable row for the invalid item. A failed count shows 0.
    void FillStatistic(const wxDataViewItem& item);
    /// Re-reads the contacts of the shown kind and reloads the contact list from scratch.
    void UpdateMessageView();
    /// Starts adding a dealer (true) or a private person (false) in the form.
    void AddContact(bool dealer);
    /// Opens the form on a contact of the model's contact list (not owned).
    void EditContact(Core::Contact* contact);
    /// Docks the contact page at the bottom (true) or on the right.
    void PositionDetail(bool bottom);
    /// The kind of the selected row; all contacts when nothing is selected.
    Core::Contact::Type GetSelectedType() const;
    /// Enables or greys out the three rows.
    void EnableAction(bool enable);
    /// Asks the main window to enable or disable its new-item tool.
    void EnableWizardToolButton(bool enable);

    wxBitmap* GetActiveIcon() override { return &m_activeIcon; }
    wxBitmap* GetIcon() override { return &m_icon; }
    void SetFocus() override;
    /// Places the page's active screen (the form while it is open) in the container.
    void DoPlaceScreens();

    Core::Contact::Type GetCurrentType() const { return m_currentType; }
    ContactScreen* GetContactScreen() const { return m_contactScreen; }
    /// The add/edit form; null when none is open.
    UpdateContactScreen* GetUpdateContactScreen() const { return m_updateContactScreen; }
    ScreenContainer* GetContainer() const { return m_container; }
    wxDataViewItem GetActiveItem() const { return m_activeItem; }
    wxDataViewItem GetAllItem() const { return m_rootItem; }
    wxDataViewItem GetDealersItem() const { return m_dealersItem; }
    wxDataViewItem GetPrivateItem() const { return m_privateItem; }
    /// The row of a kind of contacts (all for `CONTACT_NOT_SET`).
    wxDataViewItem GetItemOfType(Core::Contact::Type type) const;
    /// The context menu; null before the first right click.
    wxMenu* GetContextMenu() const { return m_menu.get(); }
    const wxString& GetCaptionText() const { return m_captionText; }
    const wxString& GetEditCaptionText() const { return m_editCaptionText; }
    /// The caption picture of the shown kind.
    const wxBitmap& GetCaptionBitmap() const;
    /// Whether the add/edit form is open and has not sent its result yet.
    bool IsEditing() const;
    /// The captions saved while the form is in front.
    const CaptionStack& GetCaptionStack() const { return m_captionStack; }

protected:
    /// The menu for a right click on the item, its entries enabled by the item's kind; null
    /// when no menu opens (no item, or the form is in front). Selects the item.
    wxMenu* PrepareContextMenu(const wxDataViewItem& item);
    /// Pops the prepared menu up at the mouse.
    virtual void ShowContextMenu(wxMenu* menu);

private:
    void FillForm();
    void FillContent();
    void SetItemStatistic(const wxDataViewItem& item);
    Core::Contact::Type TypeOf(const wxDataViewItem& item) const;
    /// Greys the rows, saves the caption, opens the form on the contact (owned from now on)
    /// and sends the edit caption.
    void OpenForm(std::unique_ptr<Core::Contact> contact, bool isNew, const wxString& caption);
    void PlaceContactScreen();
    void CreateUpdateContactScreen();
    void DestroyUpdateContactScreen();
    void UpdateCaptionOfScreen(const wxString& text, const wxBitmap& bitmap);
    void StoreState();

    void OnItemActivated(wxDataViewEvent& event);
    void OnItemMenu(wxDataViewEvent& event);
    void OnAddContact(wxCommandEvent& event);
    void OnMessageEdit(wxCommandEvent& event);
    void OnUpdateContactSceenClose(wxCommandEvent& event);
    void OnFillStatistic(wxCommandEvent& event);
    void OnFocus(wxFocusEvent& event);

    wxDataViewItem m_activeItem;
    std::unique_ptr<wxMenu> m_menu;
    wxMenuItem* m_addDealerEntry = nullptr;  // owned by the menu
    wxMenuItem* m_addPrivateEntry = nullptr; // owned by the menu
    Core::Contact::Type m_currentType = Core::Contact::CONTACT_NOT_SET;
    Core::ModelApp* m_model = nullptr;                    // not owned
    ScreenContainer* m_container = nullptr;               // not owned
    ContactScreen* m_contactScreen = nullptr;             // owned, a hidden child of the container
    UpdateContactScreen* m_updateContactScreen = nullptr; // owned, a hidden child of the container
    /// What the open form edits: a new contact, or a copy of a stored one; owned until the
    /// model's list takes a new one. Null while no form is open.
    std::unique_ptr<Core::Contact> m_formContact;
    /// Whether the form adds a contact rather than edits a stored one.
    bool m_formIsNew = false;
    wxBitmap m_icon;
    wxBitmap m_activeIcon;
    wxString m_editCaptionText;
    wxString m_captionText;
    /// Caption pictures indexed by contact kind: dealers, private persons, all.
    std::array<wxBitmap, 3> m_captionBitmaps;
    CaptionStack m_captionStack;
    bool m_filled = false;
    wxDataViewItem m_rootItem;
    wxDataViewItem m_privateItem;
    wxDataViewItem m_dealersItem;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(ContactTree);
    wxDECLARE_EVENT_TABLE();
};

} // namespace Dravnel::UI
