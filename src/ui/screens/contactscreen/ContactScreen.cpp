/*
 * Lays out a contact list and a notebook with the selected contact's details in one docking
 * manager, and saves the notebook's dock size in the settings between runs. A list selection
 * arrives as an event whose client data is the contact, and the details page is filled from it; a
 * page change queues a new selection event to the list. Edit and recount commands go on to the
 * contact tree's handler, while a deletion runs through the model first and then updates list and
 * counts. Layout changes made while the screen is hidden wait for the next Show.
 */
#include "ui/screens/contactscreen/ContactScreen.h"

#include "configuration/FieldInfo.h"
#include "configuration/Settings.h"
#include "core/model/ModelApp.h"
#include "core/model/StorageData.h"
#include "data/ContactItems.h"
#include "data/ItemOrGroupData.h"
#include "ui/aui/AuiBookNotebook.h"
#include "ui/aui/AuiBookTabArt.h"
#include "ui/contactdetail/ContactDetail.h"
#include "ui/contactview/ContactView.h"
#include "ui/controls/CallPopUpStruct.h"
#include "ui/controls/ContactListBox.h"
#include "ui/controls/ItemEvents.h"
#include "ui/messagedetail/IOfferViewsHost.h"
#include "ui/messview/MessagesViewEvents.h"
#include "ui/navigate/NavigateEvents.h"
#include "ui/popups/CallPopup.h"

#include <wx/aui/auibook.h>
#include <wx/log.h>
#include <wx/msgdlg.h>

namespace Dravnel::UI
{

namespace
{

const char* const DetailPaneName = "NotebookMessage";
const char* const ViewPaneName = "ContactView";
const char* const SettingsClass = "ContactScreen";
const char* const PaneSizeField = "NotebookPaneSize";
/// The list's minimum room, which the notebook's dock leaves it when the screen shrinks.
constexpr int ListMinimum = 50;

// May return null, so callers test the field before they read or write the size.
Configuration::FieldInfo* PaneSizeSetting()
{
    return Configuration::Settings::GetInstance()->GetField(SettingsClass, PaneSizeField);
}

// Null while no host is registered; the caller has to test the result before using it.
Core::ModelApp* Model()
{
    IOfferViewsHost* host = IOfferViewsHost::Get();
    return host ? host->GetModel() : nullptr;
}

} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(ContactScreen, IScreen)
    EVT_LISTBOX(wxID_ANY, ContactScreen::OnSelected)
    EVT_LISTBOX_DCLICK(wxID_ANY, ContactScreen::OnDClick)
    EVT_COMMAND(wxID_ANY, wxEVT_MINIMIZE_DETAIL_EVENT, ContactScreen::OnMimimzeDetail)
    EVT_COMMAND(wxID_ANY, Controls::wxEVT_MESSAGE_CALL_CLICK_EVENT, ContactScreen::OnMessageCall)
    EVT_COMMAND(wxID_ANY, Controls::wxEVT_MESSAGE_EDIT_CLICK_EVENT, ContactScreen::OnMessageEdit)
    EVT_COMMAND(wxID_ANY, Controls::wxEVT_MESSAGE_DELETE_CLICK_EVENT, ContactScreen::OnMessageDelete)
    EVT_MENU(ContactScreen::ID_SHOW_SELLER_OFFERS, ContactScreen::OnShowContactMessages)
    EVT_AUINOTEBOOK_BUTTON(wxID_ANY, ContactScreen::OnButton)
wxEND_EVENT_TABLE()
    // clang-format on

    ContactScreen::ContactScreen(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size,
                                 long style, const wxString& name)
    : m_manager(nullptr, wxAUI_MGR_DEFAULT)
{
    Create(parent, id, position, size, style, name);
}

ContactScreen::~ContactScreen()
{
    // The size has to be read before UnInit, while the manager still holds the notebook's pane.
    if (m_pNotebook)
        if (Configuration::FieldInfo* field = PaneSizeSetting())
            field->SetValue(wxVariant(static_cast<long>(GetDetailPaneSize())));
    // The manager sits in this window's chain of event handlers and must be taken out before the
    // window is destroyed.
    m_manager.UnInit();
    // The popup is opened with this screen as its argument, so it goes while the screen still
    // exists.
    m_pCallPopup.reset();
    // The header is nobody's child but while the screen container shows it; deleting it
    // takes it out of that list too.
    delete m_pHeader;
    m_pHeader = nullptr;
}

bool ContactScreen::Create(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size, long style,
                           const wxString& name)
{
    if (!IScreen::Create(parent, id, position, size, style, name))
        return false;
    // Without a parent no header is created, which is why the methods using it test for null.
    if (parent)
    {
        // The header belongs to the screen's parent, not to the screen, so showing or hiding it
        // changes the parent's layout.
        m_pHeader = new Controls::SearchFilterContactsPanel(parent, wxID_ANY, wxDefaultPosition, wxSize(0, 30), 0,
                                                            "SearchFilterContactsPanel");
        m_pHeader->Hide();
        // Once off the child list, the header is no longer destroyed with the parent; the
        // destructor deletes it instead.
        parent->RemoveChild(m_pHeader);
    }
    m_manager.SetManagedWindow(this);

    m_pContactView = new ContactView(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE, "ContactView");
    m_pContactView->SetSearchFilter(m_pHeader);
    // As the centre pane, the list gets whatever room the notebook's dock leaves.
    m_manager.AddPane(m_pContactView, wxAuiPaneInfo()
                                          .Name(ViewPaneName)
                                          .CentrePane()
                                          .Dockable(false)
                                          .MinSize(ListMinimum, ListMinimum)
                                          .CaptionVisible(false)
                                          .CloseButton(false)
                                          .Resizable(true)
                                          .Floatable(false));

    m_pNotebook = new AuiBookNotebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                      wxAUI_NB_TOP | AuiBookTabArt::MaximizeButtonStyle | wxBORDER_NONE);
    // ToggleMaximizeDetail casts the provider back to this type to tell it whether the pane is
    // maximized.
    m_pNotebook->SetArtProvider(new AuiBookTabArt());
    m_pNotebook->SetFont(wxFont(12, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD));
    m_pNotebook->SetTabCtrlHeight(35);
    // A page change leads to UpdateDetails, which uses the list without a test, so the list has to
    // exist before this handler is bound.
    m_pNotebook->Bind(wxEVT_AUINOTEBOOK_PAGE_CHANGED, &ContactScreen::OnAuiNoteBookPageChanged, this);

    // The page's own link handler opens its links in the browser.
    m_pContactDetail = new ContactDetail(m_pNotebook);
    m_pContactDetail->SetType(Core::ItemsInGroupsBase::CATALOG_NONE);
    m_pContactDetail->SetEventHandler(m_pNotebook->GetEventHandler());
    m_pNotebook->AddPage(m_pContactDetail, _("Detailed information"), true);

    // The manager keeps its own copy of this description once the pane is added; later changes
    // have to go through GetPane or a new AddPane.
    m_detailPane = wxAuiPaneInfo()
                       .Name(DetailPaneName)
                       .Bottom()
                       .MinSize(ListMinimum, ListMinimum)
                       .TopDockable(false)
                       .BottomDockable(false)
                       .CaptionVisible(false)
                       .CloseButton(false)
                       .DestroyOnClose(false)
                       .Resizable(true)
                       .Floatable(false);
    m_manager.AddPane(m_pNotebook, m_detailPane);
    // The stored size can be applied only after AddPane, since the pane is looked up by name among
    // those the manager knows. Without the setting the manager's own size stays.
    if (Configuration::FieldInfo* field = PaneSizeSetting())
        m_manager.SetSizePane(m_manager.GetPane(DetailPaneName), static_cast<int>(field->GetValue().GetLong()));
    // When the screen shrinks below the notebook's dock, the dock gives the list its room
    // back, as the end of a sash drag would.
    m_manager.SetClampedPane(DetailPaneName, ListMinimum);
    m_manager.Update();

    m_manager.Bind(wxEVT_AUI_PANE_BUTTON, &ContactScreen::OnAuiPaneButton, this);
    // Handlers bound at run time are tried before the manager's own event table, so OnSize sees
    // the event first and must skip it for the panes to be laid out.
    m_manager.Bind(wxEVT_SIZE, &ContactScreen::OnSize, this);
    // Makes the first Show lay the panes out again and send the list a size event.
    m_bNeedUpdate = true;
    return true;
}

void ContactScreen::SetContactTree(wxEvtHandler* tree)
{
    // Call only after a successful Create: the list is used without a test. The handler is not
    // owned and may be null, in which case edit and recount commands do nothing.
    m_pContactTree = tree;
    m_pContactView->SetContactTree(tree);
}

bool ContactScreen::Show(bool show)
{
    // Remembered here because the flag is cleared before the list's size event is decided on.
    const bool laidOut = m_bNeedUpdate;
    if (m_bNeedUpdate)
    {
        m_bNeedUpdate = false;
        m_manager.Update();
    }
    const bool changed = IScreen::Show(show);
    // The list skips size changes while it is not on screen.
    if (show && laidOut && m_pContactView)
        m_pContactView->SendSizeEvent();
    return changed;
}

void ContactScreen::FillButtonsState(ExtendedButtonStateHash& states)
{
    for (int id : {ID_EXT_RESTORE, ID_EXT_COMPARE, ID_EXT_PRINT, ID_EXT_SEPARATOR2, ID_EXT_CLOSE})
        states[id] = EXT_BUTTON_HIDDEN;
    states[ID_EXT_SEPARATOR1] = EXT_BUTTON_DISABLED;
    states[ID_EXT_DELETE] = m_pContactView->IsContactSelected() ? EXT_BUTTON_ENABLED : EXT_BUTTON_DISABLED;
    // Tested first below, so the header is not touched when it is null, and a hidden header leaves
    // both buttons unchecked.
    const bool panelShown = m_pHeader && m_pHeader->IsShown();
    // Combines two independent facts: an active filter whose row is shown gives APPLIED with
    // CHECKED, an active one whose row is hidden gives APPLIED alone, and an inactive hidden one
    // gives plain ENABLED.
    const auto mark = [&states](int id, bool active, bool shown)
    { states[id] = (active ? EXT_BUTTON_APPLIED : EXT_BUTTON_ENABLED) | (shown ? EXT_BUTTON_CHECKED : 0); };
    mark(ID_EXT_FILTER, m_pContactView->FilterIsActive(), panelShown && m_pHeader->IsFilterShown());
    mark(ID_EXT_SEARCH, m_pContactView->SearchIsActive(), panelShown && m_pHeader->IsSearchShown());
}

bool ContactScreen::IsHeaderVisible() { return m_pHeader && m_pHeader->WasVisible(); }

void ContactScreen::PositionDetail(bool bottom)
{
    // Taken as a copy, and the size read with it, because DetachPane removes the manager's entry.
    wxAuiPaneInfo pane = m_manager.GetPane(m_pNotebook);
    const int size = GetDetailPaneSize();
    m_manager.DetachPane(m_pNotebook);
    pane.Direction(bottom ? wxAUI_DOCK_BOTTOM : wxAUI_DOCK_RIGHT);
    m_detailPane = pane;
    m_manager.AddPane(m_pNotebook, pane);
    // The new dock starts at the size of the old one, not at the notebook's minimum.
    if (size > 0)
        m_manager.SetSizePane(m_manager.GetPane(m_pNotebook), size);
    // A hidden screen is not laid out now; the flag hands the work to the next Show.
    if (IsShown())
        m_manager.Update();
    else
        m_bNeedUpdate = true;
}

void ContactScreen::UpdateDetails()
{
    // Queued rather than processed at once, so it runs after the current event; wxQueueEvent takes
    // ownership of it. It carries no client data and reaches the list's own handler first.
    auto* event = new wxCommandEvent(wxEVT_LISTBOX, 0);
    event->SetEventObject(m_pContactView);
    wxQueueEvent(m_pContactView->GetEventHandler(), event);
}

// ---- selection and the notebook ----

void ContactScreen::OnSelected(wxCommandEvent& event)
{
    if (!m_pContactDetail)
        return;
    // The search text goes along with the contact; without a header it is empty.
    const wxString searchText = m_pHeader ? m_pHeader->GetSearchText() : wxString();
    m_pContactDetail->SetContact(static_cast<Core::Contact*>(event.GetClientData()), searchText);
}

bool ContactScreen::IsDetailMaximized() { return m_manager.GetPane(m_pNotebook).IsMaximized(); }

void ContactScreen::ToggleMaximizeDetail()
{
    // A reference to the manager's own entry, so the calls below act on the live pane. An unknown
    // window yields an entry that is not ok.
    wxAuiPaneInfo& pane = m_manager.GetPane(m_pNotebook);
    if (!pane.IsOk())
        return;
    // The art gets the new state before the layout, and the final Refresh repaints the tabs with
    // it. With another kind of art provider only the pane changes.
    auto* art = dynamic_cast<AuiBookTabArt*>(m_pNotebook->GetArtProvider());
    if (pane.IsMaximized())
    {
        if (art)
            art->SetAsMaximaize(false);
        m_manager.RestorePane(pane);
    }
    else
    {
        if (art)
            art->SetAsMaximaize(true);
        m_manager.MaximizePane(pane);
    }
    m_manager.Update();
    m_pNotebook->Refresh();
}

void ContactScreen::OnButton(wxAuiNotebookEvent& event)
{
    // Other notebook buttons are skipped so that the notebook's default handling still gets them.
    if (event.GetInt() != ID_MAXIMIZE_BUTTON)
    {
        event.Skip();
        return;
    }
    ToggleMaximizeDetail();
}

void ContactScreen::OnDClick(wxCommandEvent&) { ToggleMaximizeDetail(); }

void ContactScreen::OnMimimzeDetail(wxCommandEvent&)
{
    // The test makes this a one-way command: without it, a request to minimize would maximize a
    // pane of normal size.
    if (IsDetailMaximized())
        ToggleMaximizeDetail();
}

void ContactScreen::OnSize(wxSizeEvent& event)
{
    // The docking manager stands first among the screen's handlers and lays the panes out
    // without passing the size on, keeping a dock's size even when the window has shrunk
    // below it. Once that layout is done, a list left without room gets it back as at the
    // end of a sash drag.
    event.Skip();
    // Runs from the event loop after the manager's layout. A call still pending when the screen is
    // destroyed is dropped with it.
    CallAfter(
        [this]
        {
            if (!m_pContactView)
                return;
            const wxSize list = m_pContactView->GetSize();
            // One missing dimension is enough to go on: a list of 400 by 0 gets its dock clamped,
            // one of 400 by 50 is left alone.
            if (list.x > 0 && list.y > 0)
                return;
            m_manager.ClampDock(m_manager.GetPane(DetailPaneName), ListMinimum);
            m_manager.Update();
        });
}

void ContactScreen::OnAuiNoteBookPageChanged(wxAuiNotebookEvent& event)
{
    UpdateDetails();
    event.Skip();
}

int ContactScreen::GetDetailPaneSize()
{
    // Gives -1 without a notebook; PositionDetail applies only sizes above zero.
    return m_pNotebook ? m_manager.GetSizePane(m_manager.GetPane(m_pNotebook)) : -1;
}

void ContactScreen::SetDetailPaneSize(int size)
{
    // Lays out at once even when the screen is hidden, unlike PositionDetail.
    m_manager.SetSizePane(m_manager.GetPane(m_pNotebook), size);
    m_manager.Update();
}

// ---- commands ----

void ContactScreen::OnMessageCall(wxCommandEvent& event)
{
    // The payload lives only while the event is processed; the popup copies what it needs.
    if (const auto* call = static_cast<const Core::CallPopUpStruct*>(event.GetClientData()))
        CallPopup::OpenFor(m_pCallPopup, *call, this, this);
}

void ContactScreen::OnMessageEdit(wxCommandEvent& event)
{
    // ProcessEvent finishes before it returns, so the event's payload is still valid in the tree's
    // handler.
    if (m_pContactTree)
        m_pContactTree->ProcessEvent(event);
}

void ContactScreen::OnShowContactMessages(wxCommandEvent& event)
{
    if (m_pEventHandler)
        m_pEventHandler->ProcessEvent(event);
}

void ContactScreen::RecountTree()
{
    if (!m_pContactTree)
        return;
    // Can live on the stack because the tree handles it before ProcessEvent returns.
    wxCommandEvent recount(Controls::wxEVT_FILL_STATISTIC_EVENT, GetId());
    recount.SetEventObject(this);
    m_pContactTree->ProcessEvent(recount);
}

void ContactScreen::OnMessageDelete(wxCommandEvent& event)
{
    // The client data points to a row number in the storage's contact items, not to a contact.
    // With 5 items, row 5 is already refused below.
    const auto* index = static_cast<const size_t*>(event.GetClientData());
    Core::ModelApp* model = Model();
    Core::ContactItems* items = model && model->GetStorageData() ? model->GetStorageData()->GetContacts() : nullptr;
    if (!index || !items || *index >= items->GetCount())
        return;
    // Copied so that the later removal does not depend on the sender's variable after the model
    // has run.
    const size_t row = *index;
    Core::ItemOrGroupData* entry = (*items)[row];
    if (entry->IsGroup() || !entry->GetItem() || !entry->GetItem()->GetContact())
        return;
    // The model deletes first and the row goes only on success; the entry is not used after this
    // point.
    if (!model->DeleteContact(entry->GetItem()->GetContact()))
    {
        // Nothing was deleted: list, page and counts stay as they are.
        wxMessageBox(_("The contact could not be deleted.") + "\n" + model->GetErrorInfo(), _("Error"),
                     wxOK | wxICON_ERROR);
        return;
    }
    // The row has to be gone before the list is updated and the tree recounts.
    items->RemoveItem(row);
    m_pContactView->UpdateList(true);
    RecountTree();
}

void ContactScreen::OnAuiPaneButton(wxAuiManagerEvent& event)
{
    switch (event.GetButton())
    {
    case ID_EXT_DELETE:
        m_pContactView->DeleteSelectedItems();
        break;
    case ID_EXT_FILTER:
    case ID_EXT_SEARCH:
    {
        // The header is shown in the parent, so the parent is frozen and laid out again. Layout
        // comes before Thaw so that only the finished arrangement is painted, and each Freeze
        // needs its Thaw.
        wxWindow* parent = GetParent();
        if (parent)
            parent->Freeze();
        if (event.GetButton() == ID_EXT_FILTER)
            m_pContactView->ShowHideFilter();
        else
            m_pContactView->ShowHideSearch();
        if (parent)
        {
            parent->Layout();
            parent->Thaw();
        }
        break;
    }
    default:
        break;
    }
}

} // namespace Dravnel::UI
