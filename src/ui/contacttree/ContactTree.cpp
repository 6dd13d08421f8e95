/*
 * Shows three rows (all contacts, car dealers, private persons) with their counts, and drives a
 * contact list screen and an add or edit form placed in a separate container. Activating a row
 * sets the current type, has the model reread its contacts for that type and refreshes the list.
 * Adding and editing share one form, working on a contact this tree owns until the form's close
 * event arrives; then the listed contacts, the counts and the caption are updated and the form is
 * deleted. SetContainer comes before opening a form, and Fill before using the rows.
 */
#include "ui/contacttree/ContactTree.h"

#include "configuration/ui/DataViewCtrlConfig.h"
#include "core/model/ModelApp.h"
#include "core/model/StorageData.h"
#include "data/ContactItems.h"
#include "data/ItemOrGroupData.h"
#include "database/DataBaseProvider.h"
#include "ui/artwork/Artwork.h"
#include "ui/contacttree/ContactTreeItemData.h"
#include "ui/contactview/ContactView.h"
#include "ui/controls/ItemEvents.h"
#include "ui/messagedetail/IOfferViewsHost.h"
#include "ui/messview/MessagesViewEvents.h"
#include "ui/navigate/CaptionInfo.h"
#include "ui/navigate/NavigateEvents.h"
#include "ui/navigate/wxDataViewBitmapText.h"
#include "ui/screens/ScreenContainer.h"
#include "ui/screens/contactscreen/ContactScreen.h"
#include "ui/screens/updatecontactscreen/UpdateContactScreen.h"
#include "ui/screens/wxScreenEvent.h"

#include <wx/datetime.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/utils.h>

namespace Dravnel::UI
{

namespace
{

// Owner selects the pictures in Artwork and SettingsClass the stored column settings. The texts
// are equal but serve separate lookups, so changing one does not call for changing the other.
const char* const Owner = "ContactTree";
const char* const SettingsClass = "ContactTree";

/// The row pictures in the order of the image list.
const char* const RowIcons[] = {"all_png",     "dealer_png",     "private_png",
                                "all_dis_png", "dealer_dis_png", "private_dis_png"};

/// The full-list row of the stored contact with the id in the list; -1 when it is not there.
int FindContactRow(const Core::ContactItems& contacts, size_t id)
{
    // A linear search that passes over group rows, so the result counts groups too and can index
    // the same list directly, as the close handler does.
    for (size_t row = 0; row < contacts.GetCount(); ++row)
    {
        const Core::ItemOrGroupData* data = contacts[row];
        if (!data->IsGroup() && data->GetItem() && data->GetItem()->GetId() == id)
            return static_cast<int>(row);
    }
    return -1;
}

} // namespace

wxIMPLEMENT_ABSTRACT_CLASS(ContactTree, Controls::wxNavigateTreeCtrl);

// clang-format off
wxBEGIN_EVENT_TABLE(ContactTree, Controls::wxNavigateTreeCtrl)
    EVT_DATAVIEW_ITEM_ACTIVATED(wxID_ANY, ContactTree::OnItemActivated)
    EVT_DATAVIEW_ITEM_CONTEXT_MENU(wxID_ANY, ContactTree::OnItemMenu)
    EVT_MENU(ContactTree::ID_ADD_DEALER, ContactTree::OnAddContact)
    EVT_MENU(ContactTree::ID_ADD_PRIVATE_PERSON, ContactTree::OnAddContact)
    EVT_COMMAND(wxID_ANY, Controls::wxEVT_MESSAGE_EDIT_CLICK_EVENT, ContactTree::OnMessageEdit)
    wx__DECLARE_EVT1(wxEVT_SCREEN_CLOSE, ContactTree::ID_UPDATE_CONTACT_SCREEN,
                     wxCommandEventHandler(ContactTree::OnUpdateContactSceenClose))
    EVT_COMMAND(wxID_ANY, Controls::wxEVT_FILL_STATISTIC_EVENT, ContactTree::OnFillStatistic)
    EVT_SET_FOCUS(ContactTree::OnFocus)
wxEND_EVENT_TABLE();
// clang-format on

ContactTree::ContactTree(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                         const wxValidator& validator)
    : Controls::wxNavigateTreeCtrl(parent, id, pos, size, style, validator)
{
    m_icon = Artwork::GetBitmap(Owner, "contact_png");
    m_activeIcon = m_icon;
    if (IOfferViewsHost* host = IOfferViewsHost::Get())
        m_model = host->GetModel();
}

// The column settings are stored first, while the control still exists. The form goes before the
// contact screen, and both are detached from the container before they are deleted.
ContactTree::~ContactTree()
{
    StoreState();
    DestroyUpdateContactScreen();
    if (m_contactScreen)
    {
        if (m_container)
            m_container->RemoveChild(m_contactScreen);
        // At once: the screen's list would otherwise call this tree after it is gone.
        delete m_contactScreen;
        m_contactScreen = nullptr;
    }
}

// Only remembers the text; the pane shows it at the next SetFocus, unless a form is being edited.
void ContactTree::SetCaptionText(const wxString& text) { m_captionText = text; }

// Moves the tree to another container. The screens belonging to the old one are deleted first, an
// open form with its unsaved contact included; null therefore just takes the screens down.
void ContactTree::SetContainer(ScreenContainer* container)
{
    if (m_container)
    {
        DestroyUpdateContactScreen();
        if (m_contactScreen)
        {
            m_container->RemoveChild(m_contactScreen);
            delete m_contactScreen;
            m_contactScreen = nullptr;
        }
        // Whatever else the old container still holds goes with the tree's screens.
        wxWindowList children = m_container->GetChildren();
        // The loop runs over a copy of the child list, because destroying a child takes it out of
        // the container's own list.
        for (wxWindow* child : children)
            child->Destroy();
    }
    m_container = container;
    if (m_contactScreen || !m_container)
        return;
    m_contactScreen =
        new ContactScreen(m_container, wxID_ANY, wxDefaultPosition, m_container->GetSize(), 0, "contactScreen");
    // Both the tree link and the event handler of the screen lead back here, which is why the
    // screen must not outlive this tree.
    m_contactScreen->SetContactTree(GetEventHandler());
    m_contactScreen->SetEventHandler(GetEventHandler());
    m_contactScreen->Hide();
    // The screen is created inside the container, then hidden and detached. PlaceContactScreen
    // puts it back when it is wanted, and until then this tree alone has to delete it.
    m_container->RemoveChild(m_contactScreen);
}

// The order matters: FillForm adds the count column, FillContent makes the rows and restores the
// settings for both columns, and FillStatistic writes into that column. The flag is set last, so
// StoreState cannot overwrite stored settings from a tree that was never filled.
void ContactTree::Fill()
{
    FillForm();
    FillContent();
    FillStatistic(wxDataViewItem());
    m_filled = true;
}

void ContactTree::FillForm()
{
    // Pictures are added in the order of RowIcons, and rows refer to them by position through the
    // ICON_ constants, so the two orders must stay in step.
    auto* images = new ArrayOfBitmaps();
    for (const char* name : RowIcons)
        images->Add(Artwork::GetBitmap(Owner, name));
    SetImageList(images);

    // The array is indexed by contact type, which lets GetCaptionBitmap look up the picture
    // directly from the current type.
    m_captionBitmaps[Core::Contact::CONTACT_DEALER] = Artwork::GetBitmap(Owner, "dealer_big_png");
    m_captionBitmaps[Core::Contact::CONTACT_PRIVATE] = Artwork::GetBitmap(Owner, "private_big_png");
    // The picture of all contacts is the one the search-request page shows for a contact.
    m_captionBitmaps[Core::Contact::CONTACT_NOT_SET] = Artwork::GetBitmap("FilterTree", "all_big_png");

    if (wxDataViewColumn* name = GetColumn(0))
    {
        name->SetMinWidth(150);
        name->SetWidth(204);
        name->SetTitle(_("Contact type"));
    }
    // Model column 1 holds the count. The renderer's type "long" has to match the variant that
    // SetItemStatistic writes.
    auto* total = new wxDataViewColumn(_("Total"), new wxDataViewTextRenderer("long", wxDATAVIEW_CELL_INERT), 1, 40,
                                       wxALIGN_LEFT, wxDATAVIEW_COL_RESIZABLE);
    total->SetMinWidth(10);
    AppendColumn(total);
}

void ContactTree::FillContent()
{
    // The root is a container and the other two rows are leaves below it. Each row carries its
    // contact type as item data, which TypeOf reads back.
    m_rootItem = AppendContainerItem(wxDataViewItem(), _("All contacts"), ICON_ALL, ICON_ALL,
                                     new ContactTreeItemData(Core::Contact::CONTACT_NOT_SET));
    m_dealersItem = AppendItem(m_rootItem, _("Car dealers"), ICON_DEALER, ICON_DEALER,
                               new ContactTreeItemData(Core::Contact::CONTACT_DEALER));
    m_privateItem = AppendItem(m_rootItem, _("Private persons"), ICON_PRIVATE, ICON_PRIVATE,
                               new ContactTreeItemData(Core::Contact::CONTACT_PRIVATE));
    // Restored only now, when the count column already exists and can receive its settings.
    Configuration::DataViewCtrlConfig(SettingsClass).Restore(this);
}

void ContactTree::StoreState()
{
    if (m_filled)
        Configuration::DataViewCtrlConfig(SettingsClass).Store(this);
}

// An invalid item, such as an empty selection, counts as all contacts, so callers need no check of
// their own.
Core::Contact::Type ContactTree::TypeOf(const wxDataViewItem& item) const
{
    if (!item.IsOk())
        return Core::Contact::CONTACT_NOT_SET;
    // Every row is made here, always with this data.
    const auto* data = static_cast<const ContactTreeItemData*>(GetItemData(item));
    return data ? data->GetType() : Core::Contact::CONTACT_NOT_SET;
}

// The reverse of TypeOf; a type without a row of its own gives the root. The items are invalid
// until FillContent has run.
wxDataViewItem ContactTree::GetItemOfType(Core::Contact::Type type) const
{
    switch (type)
    {
    case Core::Contact::CONTACT_DEALER:
        return m_dealersItem;
    case Core::Contact::CONTACT_PRIVATE:
        return m_privateItem;
    default:
        return m_rootItem;
    }
}

const wxBitmap& ContactTree::GetCaptionBitmap() const
{
    // A type outside the picture array falls back to the picture of all contacts instead of
    // indexing past the end.
    size_t index = static_cast<size_t>(m_currentType);
    if (index >= m_captionBitmaps.size())
        index = Core::Contact::CONTACT_NOT_SET;
    return m_captionBitmaps[index];
}

Core::Contact::Type ContactTree::GetSelectedType() const { return TypeOf(GetSelection()); }

// Recounts rows and refreshes the screen's details. An invalid item means the whole tree; a valid
// one means itself and, if it is a container, the rows below it. Activating "Car dealers"
// therefore recounts one row, while activating the root recounts its children too.
void ContactTree::FillStatistic(const wxDataViewItem& item)
{
    if (m_contactScreen)
        m_contactScreen->UpdateDetails();
    wxDataViewItemArray items;
    if (item.IsOk())
    {
        SetItemStatistic(item);
        if (!GetStore()->IsContainer(item))
            return;
        BuildArrayToFill(GetStore()->FindNode(item), items);
    }
    else
        BuildArrayToFill(GetStore()->GetRoot(), items);
    for (const wxDataViewItem& row : items)
        SetItemStatistic(row);
}

void ContactTree::SetItemStatistic(const wxDataViewItem& item)
{
    size_t count = 0;
    Core::DataBaseProvider* database = m_model ? m_model->GetDataBaseProvider() : nullptr;
    // The count is set back to 0 when the query fails, so a failed count looks the same as an
    // empty type.
    if (!database || !database->ShowContactsCount(TypeOf(item), count))
        count = 0;
    GetStore()->SetValue(wxVariant(static_cast<long>(count)), item, 1);
    // Writing the value changes only the store; this call tells the view to redraw the cell.
    GetStore()->ValueChanged(item, 1);
}

// The model's list is read again before the view refreshes, since the view would otherwise show
// the contacts of the previous reading.
void ContactTree::UpdateMessageView()
{
    if (m_model)
        m_model->RereadContacts(m_currentType);
    if (m_contactScreen)
        m_contactScreen->GetView()->UpdateList(true);
}

void ContactTree::PositionDetail(bool bottom)
{
    if (m_contactScreen)
        m_contactScreen->PositionDetail(bottom);
}

// Greys or restores the rows, their pictures and the text colour. It does not block input to the
// control by itself: OpenForm and the close handler pair it with Enable.
void ContactTree::EnableAction(bool enable)
{
    for (const wxDataViewItem& item : {m_rootItem, m_dealersItem, m_privateItem})
        if (item.IsOk())
        {
            SetEnable(item, enable);
            GetStore()->ItemChanged(item);
        }
    if (m_rootItem.IsOk())
    {
        SetItemBitmap(m_rootItem, enable ? ICON_ALL : ICON_ALL_DISABLED);
        SetItemExpandedBitmap(m_rootItem, enable ? ICON_ALL : ICON_ALL_DISABLED);
        if (IsExpanded(m_rootItem))
        {
            SetItemBitmap(m_dealersItem, enable ? ICON_DEALER : ICON_DEALER_DISABLED);
            SetItemBitmap(m_privateItem, enable ? ICON_PRIVATE : ICON_PRIVATE_DISABLED);
        }
    }
    SetForegroundColour(enable ? *wxBLACK : wxColour(128, 128, 128, 255));
    Refresh();
}

void ContactTree::EnableWizardToolButton(bool enable)
{
    wxWindow* parent = GetParent();
    if (!parent)
        return;
    wxCommandEvent event(wxEVT_TOOLBAR_BUTTON_EVENT, ID_NEW_SEARCH_REQUEST);
    // The button state travels as the event's integer, 1 for enabled and 0 for disabled.
    event.SetInt(enable ? 1 : 0);
    event.SetEventObject(this);
    parent->GetEventHandler()->ProcessEvent(event);
}

void ContactTree::UpdateCaptionOfScreen(const wxString& text, const wxBitmap& bitmap)
{
    wxWindow* parent = GetParent();
    if (!parent)
        return;
    // The frame borrows both for the duration of the event only.
    wxString shownText = text;
    wxBitmap shownBitmap = bitmap;
    CaptionInfo info;
    info.text = &shownText;
    info.bitmap = &shownBitmap;
    wxCommandEvent event(Controls::wxEVT_SHOW_PANE_EVENT, 0);
    event.SetClientData(&info);
    event.SetEventObject(parent);
    // Has to be processed synchronously: the event carries pointers to local variables, which a
    // queued event would find gone.
    parent->GetEventHandler()->ProcessEvent(event);
}

// False as soon as the form has sent its result, although the form object still exists until the
// close event is handled. Code that must not open a second form tests the pointer instead.
bool ContactTree::IsEditing() const { return m_updateContactScreen && m_updateContactScreen->IsActivate(); }

void ContactTree::OnItemActivated(wxDataViewEvent& event)
{
    const wxDataViewItem item = event.GetItem();
    // Activating the row already shown does nothing, so the contacts are not read again;
    // UpdateMessageView does that.
    if (!item.IsOk() || item == m_activeItem)
        return;
    if (m_contactScreen)
    {
        wxBusyCursor busy;
        // Set before the caption is updated, because GetCaptionBitmap chooses its picture by this
        // type.
        m_currentType = TypeOf(item);
        m_captionText = GetStore()->GetItemText(item);
        if (IsEditing())
        {
            // A selection made just before the form opened is activated late: the form keeps
            // the pane's caption, and the node's caption is the one that comes back after it.
            wxString saved;
            wxBitmap savedBitmap;
            // Pop followed by Push replaces the top entry; the popped text and picture are
            // dropped.
            m_captionStack.Pop(saved, savedBitmap);
            m_captionStack.Push(m_captionText, GetCaptionBitmap());
        }
        else
            UpdateCaptionOfScreen(m_captionText, GetCaptionBitmap());
        if (m_model)
            m_model->RereadContacts(m_currentType);
        ContactView* view = m_contactScreen->GetView();
        // The view learns the new type before it rebuilds its list from the contacts just reread.
        view->SetContactType(m_currentType);
        view->UpdateList(true);
        FillStatistic(item);
    }
    m_activeItem = item;
    if (m_contactScreen)
    {
        wxCommandEvent minimize(wxEVT_MINIMIZE_DETAIL_EVENT, 0);
        minimize.SetEventObject(this);
        m_contactScreen->GetEventHandler()->ProcessEvent(minimize);
    }
}

// Gives null when no menu is to be shown: during editing or beside the rows. The menu is built
// once and stays owned by this tree, so callers must not delete it.
wxMenu* ContactTree::PrepareContextMenu(const wxDataViewItem& item)
{
    if (IsEditing() || !item.IsOk())
        return nullptr;
    Select(item);
    if (!m_menu)
    {
        m_menu = std::make_unique<wxMenu>();
        m_addDealerEntry = m_menu->Append(ID_ADD_DEALER, _("Add dealer"), wxString());
        m_addPrivateEntry = m_menu->Append(ID_ADD_PRIVATE_PERSON, _("Add private person"), wxString());
    }
    const Core::Contact::Type type = TypeOf(item);
    // Each entry is disabled only on the opposite row: "All contacts" offers both, "Car dealers"
    // only the dealer entry, "Private persons" only the other.
    m_addDealerEntry->Enable(type != Core::Contact::CONTACT_PRIVATE);
    m_addPrivateEntry->Enable(type != Core::Contact::CONTACT_DEALER);
    return m_menu.get();
}

void ContactTree::ShowContextMenu(wxMenu* menu) { PopupMenu(menu); }

void ContactTree::OnItemMenu(wxDataViewEvent& event)
{
    if (wxMenu* menu = PrepareContextMenu(event.GetItem()))
        ShowContextMenu(menu);
}

// Takes the same path as the menu command, including its refusal while a form exists.
void ContactTree::AddContact(bool dealer)
{
    wxCommandEvent command(wxEVT_MENU, dealer ? ID_ADD_DEALER : ID_ADD_PRIVATE_PERSON);
    command.SetEventObject(this);
    OnAddContact(command);
}

void ContactTree::OnAddContact(wxCommandEvent& event)
{
    // One form at a time: a second command would drop what the open form holds.
    if (m_updateContactScreen)
        return;
    auto contact = std::make_unique<Core::Contact>();
    if (event.GetId() == ID_ADD_DEALER)
        contact->SetType(Core::Contact::CONTACT_DEALER);
    else if (event.GetId() == ID_ADD_PRIVATE_PERSON)
    {
        contact->SetType(Core::Contact::CONTACT_PRIVATE);
        // A private person starts with a placeholder name ending in the current date and time, so
        // that entries begun at different seconds can be told apart. A dealer starts without a
        // name from here.
        contact->SetName(_("Unknown") + " " + wxDateTime::Now().FormatISOCombined(' '));
    }
    else
        return;
    OpenForm(std::move(contact), true, _("Add new contact"));
}

void ContactTree::EditContact(Core::Contact* contact)
{
    if (!contact || m_updateContactScreen)
        return;
    // The form works on a copy: the model's list may be read again while the form is open
    // (another page stores a contact), which frees the listed contact.
    OpenForm(std::unique_ptr<Core::Contact>(contact->Clone()), false, _("Edit contact"));
}

void ContactTree::OnMessageEdit(wxCommandEvent& event)
{
    // The client data is cast unchecked, so senders must put a Core::Contact pointer there, as
    // ContactDetail does for its edit button. EditContact ignores null.
    EditContact(static_cast<Core::Contact*>(event.GetClientData()));
}

// Locks the tree, switches the caption and shows the form. The container must be set by now, as
// the form is created in it. The steps are undone in OnUpdateContactSceenClose.
void ContactTree::OpenForm(std::unique_ptr<Core::Contact> contact, bool isNew, const wxString& caption)
{
    EnableAction(false);
    Enable(false);
    // The node's caption is saved before the form's caption replaces it; the close handler pops it
    // again.
    m_captionStack.Push(m_captionText, GetCaptionBitmap());
    m_editCaptionText = caption;
    UpdateCaptionOfScreen(m_editCaptionText, GetCaptionBitmap());
    CreateUpdateContactScreen();
    // This tree keeps the ownership and the form gets a plain pointer, so the contact must live
    // until the form has let go of it.
    m_formContact = std::move(contact);
    m_formIsNew = isNew;
    m_updateContactScreen->SetContact(m_formContact.get());
    if (m_container)
        m_container->PlaceScreen(m_updateContactScreen);
    // Filling comes after SetContact, since the form shows that contact's data.
    m_updateContactScreen->FillScreen();
    m_updateContactScreen->Show();
}

void ContactTree::CreateUpdateContactScreen()
{
    // An existing form is kept. The new one is handled like the contact screen: created in the
    // container, hidden and detached until PlaceScreen shows it.
    if (m_updateContactScreen || !m_container)
        return;
    m_updateContactScreen = new UpdateContactScreen(m_container, ID_UPDATE_CONTACT_SCREEN, wxDefaultPosition,
                                                    wxSize(1, 1), 0, "UpdateContactScreen");
    m_updateContactScreen->SetCaller(this);
    // With a model the form saves through it; without one no save step is set here.
    if (m_model)
        m_updateContactScreen->SetSaveStep(UpdateContactScreen::SaveThroughModel(*m_model));
    m_updateContactScreen->Hide();
    m_container->RemoveChild(m_updateContactScreen);
}

void ContactTree::DestroyUpdateContactScreen()
{
    if (!m_updateContactScreen)
        return;
    // The form drops its contact pointer before anything is freed, and the contact itself is
    // released last, after the form is gone.
    m_updateContactScreen->SetContact(nullptr);
    if (m_container)
        m_container->RemoveChild(m_updateContactScreen);
    // Destroyed at once: the form's own events are all handled by now, and a later
    // destruction would let it outlive the container it was made in.
    delete m_updateContactScreen;
    m_updateContactScreen = nullptr;
    m_formContact.reset();
}

void ContactTree::OnUpdateContactSceenClose(wxCommandEvent& event)
{
    // Without a form there is nothing to close, and popping the caption stack again would take an
    // entry that does not belong to this form.
    if (!m_updateContactScreen)
        return;
    wxBusyCursor busy;
    EnableAction(true);
    Enable(true);
    wxString caption = m_captionText;
    wxBitmap bitmap = GetCaptionBitmap();
    m_captionStack.Pop(caption, bitmap);
    m_captionText = caption;
    // Only the text comes from the stack; the picture follows the current type.
    UpdateCaptionOfScreen(m_captionText, GetCaptionBitmap());

    const auto* close = dynamic_cast<const wxScreenEvent*>(&event);
    // A plain command event without a result counts as cancelled, so the list and the counts stay
    // as they are.
    const bool stored = close && close->GetResult() == wxID_OK && m_formContact;
    Core::ContactItems* contacts =
        m_model && m_model->GetStorageData() ? m_model->GetStorageData()->GetContacts() : nullptr;
    // The form closes with OK only after the model stored the contact.
    if (stored && m_formIsNew)
    {
        const Core::Contact::Type type = m_formContact->GetType();
        // The new contact joins the list only if the shown type includes it. A dealer added while
        // "Private persons" is shown changes just the counts, and its object is freed together
        // with the form.
        if (contacts && (m_currentType == Core::Contact::CONTACT_NOT_SET || m_currentType == type))
        {
            // Ownership passes to the list here, so the later reset in DestroyUpdateContactScreen
            // finds nothing to free.
            contacts->AddOnTop(m_formContact.release());
            if (m_contactScreen)
                m_contactScreen->GetView()->UpdateList(false);
        }
        FillStatistic(wxDataViewItem());
    }
    else if (stored)
    {
        // The edited copy is matched to the listed contact by id, because the list may have been
        // reread meanwhile. With -1 the list is left alone and only the counts and the view are
        // refreshed.
        const int row = contacts ? FindContactRow(*contacts, m_formContact->GetId()) : -1;
        if (row >= 0)
        {
            auto* listed = static_cast<Core::Contact*>((*contacts)[static_cast<size_t>(row)]->GetItem());
            listed->SetType(m_formContact->GetType());
            listed->CopyData(m_formContact.get());
            // An edit can move a contact out of the shown type: a dealer changed to a private
            // person leaves the "Car dealers" list but stays under "All contacts".
            if (m_currentType != Core::Contact::CONTACT_NOT_SET && m_currentType != listed->GetType())
                contacts->RemoveItem(static_cast<size_t>(row));
        }
        FillStatistic(wxDataViewItem());
        if (m_contactScreen)
            m_contactScreen->GetView()->UpdateList(false);
    }

    // The contact screen takes the form's place before the form goes.
    PlaceContactScreen();
    // Comes after the last use of the form's contact, which is freed here unless the list has
    // taken it.
    DestroyUpdateContactScreen();
    EnableWizardToolButton(true);
}

void ContactTree::OnFillStatistic(wxCommandEvent&)
{
    wxBusyCursor busy;
    FillStatistic(wxDataViewItem());
}

void ContactTree::DoPlaceScreens()
{
    if (!m_container)
        return;
    // The form is active from its filling until it sends its result; once it has, the
    // contact screen takes its place although the close event is still on its way.
    if (m_updateContactScreen && m_updateContactScreen->IsActivate())
    {
        m_container->PlaceScreen(m_updateContactScreen);
        return;
    }
    // Also reached when a form exists but is no longer active.
    PlaceContactScreen();
}

void ContactTree::PlaceContactScreen()
{
    if (!m_container || !m_contactScreen)
        return;
    m_container->PlaceScreen(m_contactScreen);
    // The container may have been resized while the screen was detached, so it takes the present
    // size and lays out its children again.
    m_contactScreen->SetSize(m_container->GetSize());
    m_contactScreen->Layout();
}

// Brings the whole pane in line with this tree: the right screen, a selected row, the caption and
// the toolbar button. The first row is selected only while no row has been activated yet, so a
// later return keeps the user's row.
void ContactTree::SetFocus()
{
    Controls::wxNavigateTreeCtrl::SetFocus();
    DoPlaceScreens();
    if (!m_activeItem.IsOk())
        SelectFirstItem();
    UpdateCaptionOfScreen(IsEditing() ? m_editCaptionText : m_captionText, GetCaptionBitmap());
    EnableWizardToolButton(!(m_updateContactScreen && m_updateContactScreen->IsShown()));
    wxFocusEvent focus(wxEVT_SET_FOCUS, 0);
    focus.SetEventObject(this);
    // The event is queued as a copy, so OnFocus places the screens once more after the current
    // handling has finished.
    GetEventHandler()->AddPendingEvent(focus);
}

void ContactTree::OnFocus(wxFocusEvent& event)
{
    DoPlaceScreens();
    // Skipping lets the base control's own focus handling run as well.
    event.Skip();
}

} // namespace Dravnel::UI
