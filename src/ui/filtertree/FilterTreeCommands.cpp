// The search-request page's context menu and request commands: new, copied and edited
// requests in the criteria editor, the vehicle-category wizard, deleting and enabling
// requests, running and stopping pages and sites, and the life of the secondary screens.

#include "core/model/ModelApp.h"
#include "core/model/StorageData.h"
#include "data/ArraySortedSizeT.h"
#include "data/CombinationCriteria.h"
#include "data/CounterHash.h"
#include "data/Priority.h"
#include "data/SearchCriteria.h"
#include "data/WebPage.h"
#include "data/WebSite.h"
#include "data/WebSites.h"
#include "database/DataBaseProvider.h"
#include "ui/controls/ToolBarEvent.h"
#include "ui/filtertree/FilterCriteriaControler.h"
#include "ui/filtertree/FilterTree.h"
#include "ui/filtertree/FilterTreeEvents.h"
#include "ui/filtertree/FilterTreeItemInfoData.h"
#include "ui/messview/MessagesView.h"
#include "ui/screens/ScreenContainer.h"
#include "ui/screens/comparescreen/CompareScreen.h"
#include "ui/screens/delmsgscreen/DeleteMessageScreen.h"
#include "ui/screens/filterscreen/FilterScreen.h"
#include "ui/screens/messagesscreen/MessagesScreen.h"
#include "ui/screens/printscreen/PrintScreen.h"
#include "ui/screens/sitespriorityscreen/SitesPriorityScreen.h"
#include "ui/screens/updatecontactscreen/UpdateContactScreen.h"
#include "ui/screens/wizardscreen/WizardScreen.h"
#include "ui/screens/wxScreenEvent.h"
#include "workflowcore/WorkFlowCore.h"

#include <array>
#include <utility>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/slider.h>
#include <wx/utils.h>

namespace Dravnel::UI
{

namespace
{

// A null site answers false, so callers can pass the result of GetWebSite() without checking it
// first.
bool IsClassifieds(const Core::WebSite* site) { return site && site->GetType() == Core::WebSite::WEB_SITE_CLASSIFIEDS; }

/// The scroll event types of the editor's priority slider that move the shares live (top,
/// bottom and changed are left out).
std::array<wxEventTypeTag<wxScrollEvent>, 6> SliderScrollTypes()
{
    return {wxEVT_SCROLL_LINEUP,   wxEVT_SCROLL_LINEDOWN,   wxEVT_SCROLL_PAGEUP,
            wxEVT_SCROLL_PAGEDOWN, wxEVT_SCROLL_THUMBTRACK, wxEVT_SCROLL_THUMBRELEASE};
}

void ShowError(const wxString& text, wxWindow* parent) { wxMessageBox(text, _("Error"), wxOK | wxICON_ERROR, parent); }

} // namespace

// ---- the secondary screens ----

void FilterTree::AdoptScreen(wxScreen* screen)
{
    screen->SetCaller(this);
    screen->Hide();
    m_container->RemoveChild(screen);
}

// Callers clear their own member before calling this, so nothing that runs during the disposal,
// such as PlaceMessagesScreen, can reach the dying window through the tree. During teardown
// (m_destroying) the offer screen is not put back. Without a container the screen is simply
// destroyed.
void FilterTree::DisposeScreen(wxScreen* screen)
{
    if (m_container)
    {
        // The container must never be left showing a destroyed screen.
        if (m_container->GetCurrentScreen() == screen && m_messagesScreen && !m_destroying)
            PlaceMessagesScreen();
        m_container->RemoveChild(screen);
    }
    screen->Destroy();
}

// Puts the offer list back as the visible screen, fits it to the container's current size and
// attaches this tree's controller to its item view again. Does nothing until both the container
// and the offer screen exist.
void FilterTree::PlaceMessagesScreen()
{
    if (!m_container || !m_messagesScreen)
        return;
    m_container->PlaceScreen(m_messagesScreen);
    m_messagesScreen->SetSize(m_container->GetSize());
    m_messagesScreen->GetItemsView(false)->SetControler(m_controler.get());
}

// Creates the editor at most once; a second call returns at the first check. The new-request tool
// button goes off as soon as the editor exists, and DestroyFilterScreen switches it on again, so
// the two calls have to stay paired. The editor remains hidden until OpenEditor fills and shows
// it.
void FilterTree::CreateFilterScreen()
{
    if (m_filterScreen || !m_container)
        return;
    m_filterScreen =
        new FilterScreen(m_container, ID_FILTER_SCREEN, wxPoint(0, 0), wxSize(1, 1), wxTAB_TRAVERSAL, "filterScreen");
    if (m_model)
    {
        m_filterScreen->SetModel(m_model);
        // The editor stores the request itself, so that a refused save keeps it open with
        // the user's input and the reason.
        m_filterScreen->SetSaveStep(FilterScreen::SaveThroughModel(*m_model));
    }
    AdoptScreen(m_filterScreen);
    EnableWizardToolButton(false);
}

void FilterTree::CreateDeleteMessageScreen()
{
    if (m_deleteScreen || !m_container)
        return;
    m_deleteScreen =
        new DeleteMessageScreen(m_container, ID_DELETE_SCREEN, wxPoint(0, 0), wxSize(1, 1), 0, "deleteMessageScreen");
    AdoptScreen(m_deleteScreen);
}

void FilterTree::CreateSitesPriorityScreen()
{
    if (m_sitesPriorityScreen || !m_container)
        return;
    // Without a model or loaded storage the screen receives a null site list. Otherwise it points
    // at the storage's own collection, not at a copy made here.
    Core::WebSites* sites = m_model && m_model->GetStorageData() ? &m_model->GetStorageData()->GetSites() : nullptr;
    m_sitesPriorityScreen = new SitesPriorityScreen(m_container, sites, ID_SITES_PRIORITY_SCREEN, wxPoint(0, 0),
                                                    wxSize(1, 1), 0, "SitesPriorityScreen");
    AdoptScreen(m_sitesPriorityScreen);
}

void FilterTree::CreatePrintScreen()
{
    if (m_printScreen || !m_container)
        return;
    m_printScreen = new PrintScreen(m_container, ID_PRINT_SCREEN, wxPoint(0, 0), wxSize(1, 1), 0);
    AdoptScreen(m_printScreen);
}

void FilterTree::CreateWizardScreen()
{
    if (m_wizardScreen || !m_container)
        return;
    m_wizardScreen = new WizardScreen(m_container, ID_WIZARD_SCREEN, wxPoint(0, 0), wxSize(1, 1), 0, "WizardScreen");
    AdoptScreen(m_wizardScreen);
}

void FilterTree::CreateCompareScreen()
{
    if (m_compareScreen || !m_container)
        return;
    m_compareScreen =
        new CompareScreen(m_container, ID_COMPARE_SCREEN, wxPoint(0, 0), wxSize(1, 1), 0, "CompareScreen");
    m_compareScreen->SetEventHandler(GetEventHandler());
    AdoptScreen(m_compareScreen);
}

void FilterTree::CreateUpdateContactScreen()
{
    if (m_contactScreen || !m_container)
        return;
    m_contactScreen = new UpdateContactScreen(m_container, ID_CONTACT_SCREEN, wxDefaultPosition, wxSize(1, 1), 0,
                                              "UpdateContactScreen");
    if (m_model)
        m_contactScreen->SetSaveStep(UpdateContactScreen::SaveThroughModel(*m_model));
    AdoptScreen(m_contactScreen);
}

// The member is cleared before the window goes, so IsAnyScreenActive no longer asks this screen.
// The tool button is switched back on except during teardown, when no more events should go to the
// parent.
void FilterTree::DestroyFilterScreen()
{
    if (!m_filterScreen)
        return;
    FilterScreen* screen = m_filterScreen;
    m_filterScreen = nullptr;
    DisposeScreen(screen);
    if (!m_destroying)
        EnableWizardToolButton(true);
}

// The exchange empties the member and hands over the old pointer in one step, which makes a
// repeated call harmless. The other secondary screens below are destroyed in the same way.
void FilterTree::DestroyDeleteMessageScreen()
{
    if (DeleteMessageScreen* screen = std::exchange(m_deleteScreen, nullptr))
        DisposeScreen(screen);
}

void FilterTree::DestroySitesPriorityScreen()
{
    if (SitesPriorityScreen* screen = std::exchange(m_sitesPriorityScreen, nullptr))
        DisposeScreen(screen);
}

void FilterTree::DestroyPrintScreen()
{
    if (PrintScreen* screen = std::exchange(m_printScreen, nullptr))
        DisposeScreen(screen);
}

void FilterTree::DestroyWizardScreen()
{
    if (WizardScreen* screen = std::exchange(m_wizardScreen, nullptr))
        DisposeScreen(screen);
}

void FilterTree::DestroyCompareScreen()
{
    if (CompareScreen* screen = std::exchange(m_compareScreen, nullptr))
        DisposeScreen(screen);
}

void FilterTree::DestroyUpdateContactScreen()
{
    if (UpdateContactScreen* screen = std::exchange(m_contactScreen, nullptr))
        DisposeScreen(screen);
}

// Covers the seven secondary screens; the offer screen is not among them. Screens that were never
// created are skipped by the null check in each call.
void FilterTree::DestroyAllScreens()
{
    DestroyFilterScreen();
    DestroyDeleteMessageScreen();
    DestroySitesPriorityScreen();
    DestroyPrintScreen();
    DestroyWizardScreen();
    DestroyCompareScreen();
    DestroyUpdateContactScreen();
}

// The offer screen is deliberately absent from this list, because it is the normal state. A true
// result blocks the context menu and the wizard. A new secondary screen has to be added both here
// and in GetActiveScreen, or the two will disagree.
bool FilterTree::IsAnyScreenActive() const
{
    const wxScreen* screens[] = {m_filterScreen, m_deleteScreen,  m_sitesPriorityScreen, m_printScreen,
                                 m_wizardScreen, m_compareScreen, m_contactScreen};
    for (const wxScreen* screen : screens)
        if (screen && screen->IsActivate())
            return true;
    return false;
}

wxScreen* FilterTree::GetActiveScreen() const
{
    wxScreen* screens[] = {m_filterScreen, m_deleteScreen,  m_sitesPriorityScreen, m_printScreen,
                           m_wizardScreen, m_compareScreen, m_contactScreen};
    for (wxScreen* screen : screens)
        if (screen && screen->IsActivate())
            return screen;
    return nullptr;
}

// The screen is filled while still hidden, so the user does not see it half built. Both the
// container and the screen must exist, as neither is checked; an editor must already have been
// given its request through InitScreen.
void FilterTree::ShowScreen(wxScreen* screen)
{
    m_container->PlaceScreen(screen);
    screen->FillScreen();
    screen->Show();
}

// ---- look of the tree while a screen is open ----

void FilterTree::EnableAction(bool enable)
{
    Controls::NavigateTreeModel* store = GetStore();
    wxDataViewItemArray sites;
    store->GetChildren(wxDataViewItem(), sites);
    // Stopped sites, pages and requests find their grey picture by adding this offset, which
    // relies on the grey variant coming directly after the normal one in the icon list. A
    // request's picture is ICON_CRITERIA + 0 when unlocked and ICON_CRITERIA + 1 when locked.
    // Inserting an icon between such a pair would show the wrong picture.
    const int off = enable ? 0 : 1;
    // Rows are greyed through the model: the native data view ignores a text colour set on
    // the control.
    const auto setIcon = [this, store, enable](const wxDataViewItem& item, int closed, int open)
    {
        SetItemBitmap(item, closed);
        SetItemExpandedBitmap(item, open);
        store->SetEnable(item, enable);
    };
    for (size_t s = sites.GetCount(); s > 0; --s)
    {
        const wxDataViewItem siteItem = sites[s - 1];
        const Core::CombinationCriteria* siteNode = GetNode(siteItem);
        const Core::WebSite* site = siteNode ? siteNode->GetSite() : nullptr;
        if (!site)
            continue;
        int closed = ICON_STOPPED_SITE_CLOSED + off;
        int open = ICON_STOPPED_SITE_OPEN + off;
        if (site->GetType() == Core::WebSite::WEB_SITE_GLOBAL)
        {
            closed = enable ? ICON_GLOBAL_CLOSED : ICON_GLOBAL_CLOSED_DISABLED;
            open = enable ? ICON_GLOBAL_OPEN : ICON_GLOBAL_OPEN_DISABLED;
        }
        else if (site->IsEnabled())
        {
            closed = enable ? ICON_SITE_CLOSED : ICON_SITE_CLOSED_DISABLED;
            open = enable ? ICON_SITE_OPEN : ICON_SITE_OPEN_DISABLED;
        }
        setIcon(siteItem, closed, open);
        // Collapsed sites too: a new request's page is expanded while the tree is locked.
        wxDataViewItemArray pages;
        store->GetChildren(siteItem, pages);
        for (size_t p = pages.GetCount(); p > 0; --p)
        {
            const wxDataViewItem pageItem = pages[p - 1];
            // A negative image index means the page has no picture of its own. Adding the offset
            // to -1 would give 0 and show an unrelated icon, so such rows are left alone.
            if (const auto* data = static_cast<FilterTreeItemInfoData*>(GetItemData(pageItem));
                data && data->GetImageIndex() >= 0)
                setIcon(pageItem, data->GetImageIndex() + off, data->GetImageIndex() + off);
            wxDataViewItemArray requests;
            store->GetChildren(pageItem, requests);
            for (size_t r = requests.GetCount(); r > 0; --r)
            {
                const Core::CombinationCriteria* node = GetNode(requests[r - 1]);
                const Core::SearchCriteria* criteria = node ? node->GetCriteria() : nullptr;
                if (!criteria)
                    continue;
                const int icon = (criteria->IsEnabled() ? ICON_CRITERIA : ICON_CRITERIA_STOPPED) + off;
                setIcon(requests[r - 1], icon, icon);
            }
        }
    }
    SetForegroundColour(enable ? *wxBLACK : wxColour(128, 128, 128));
    Refresh();
}

// Every path that opens an editor or the wizard locks first and leaves the tree locked; the
// matching close handler unlocks it. A path that gives up before a screen appears has to unlock
// the tree itself.
void FilterTree::LockTree(bool lock)
{
    EnableAction(!lock);
    Enable(!lock);
}

// Tells the parent window through a command event, with 1 for on and 0 for off, so the tree needs
// no knowledge of the toolbar. ProcessEvent runs the handler at once, so the button has been dealt
// with when this returns.
void FilterTree::EnableWizardToolButton(bool enable)
{
    wxWindow* parent = GetParent();
    if (!parent)
        return;
    wxCommandEvent event(wxEVT_TOOLBAR_BUTTON_EVENT, ID_NEW_SEARCH_REQUEST);
    event.SetInt(enable ? 1 : 0);
    event.SetEventObject(this);
    parent->GetEventHandler()->ProcessEvent(event);
}

// Pushes the current caption before replacing it, so each call needs one RestoreCaption later.
// With an invalid bitmap the present picture stays and only the text changes.
void FilterTree::SaveCaption(const wxString& text, const wxBitmap& bitmap)
{
    m_savedCaptions.Push(m_captionText, m_captionBitmap);
    m_captionText = text;
    if (bitmap.IsOk())
        m_captionBitmap = bitmap;
    UpdateCaptionOfScreen();
}

// Pass false when another caption follows immediately. The members are then restored without the
// old caption being shown in between.
void FilterTree::RestoreCaption(bool send)
{
    m_savedCaptions.Pop(m_captionText, m_captionBitmap);
    if (send)
        UpdateCaptionOfScreen();
}

// The icon type is checked against the image list on both sides. With 5 images, types 0 to 4 are
// used, while -1 or 5 keeps the previous picture and only the text changes.
void FilterTree::SetPageCaption(const Core::WebPage* page, const wxString& text)
{
    if (m_captionIcons && page && page->GetIconType() >= 0 && page->GetIconType() < m_captionIcons->GetImageCount())
        m_captionBitmap = m_captionIcons->GetBitmap(page->GetIconType());
    m_captionText = text;
    UpdateCaptionOfScreen();
}

// ---- the context menu ----

wxMenu* FilterTree::BuildContextMenu(const wxDataViewItem& item)
{
    if (IsAnyScreenActive() || !item.IsOk())
        return nullptr;
    Core::CombinationCriteria* node = GetNode(item);
    if (!node)
        return nullptr;
    // The command handlers act on the selection, not on the clicked row, so the row must be
    // selected before any of them can run.
    Select(item);
    m_contextMenu = std::make_unique<wxMenu>();
    wxMenu* menu = m_contextMenu.get();
    if (node->IsSite())
    {
        Core::WebSite* site = node->GetSite();
        if (IsClassifieds(site))
        {
            const size_t loaded =
                m_model && m_model->GetStorageData() ? m_model->GetStorageData()->GetSites().GetCount() : 0;
            // A priority order is offered only from three loaded sites on: with 2 the entry is
            // missing, with 3 it appears.
            if (loaded > 2)
                menu->Append(ID_SITES_PRIORITY, _("Change priority"));
            menu->AppendCheckItem(ID_STOP_SITE, _("Stop monitoring"))->Check(!site->IsEnabled());
        }
        // For a site that is not a classifieds site nothing has been added so far, and the check
        // keeps the menu from starting with a separator.
        if (menu->GetMenuItemCount() > 0)
            menu->AppendSeparator();
    }
    else if (node->IsPage())
    {
        Core::WebPage* page = node->GetPage();
        if (!m_readOnly && page && IsClassifieds(page->GetWebSite()))
        {
            menu->Append(ID_NEW_CRITERIA, _("New search request") + "\tCtrl+N");
            // One enabled request is enough to offer "Disable monitoring". With two stopped and
            // one running the entry stops the page, and "Enable monitoring" appears only when none
            // runs, which includes a page without requests.
            bool anyEnabled = false;
            for (const Core::SearchCriteria* criteria : page->GetCriterias())
                anyEnabled = anyEnabled || criteria->IsEnabled();
            if (anyEnabled)
                menu->Append(ID_STOP_PAGE, _("Disable monitoring"));
            else
                menu->Append(ID_RUN_PAGE, _("Enable monitoring"));
            menu->AppendSeparator();
        }
    }
    else if (node->IsCriteria() && node->GetCriteria())
    {
        menu->Append(ID_COPY_CRITERIA, _("Copy the search request"));
        menu->AppendSeparator();
        menu->Append(ID_EDIT_CRITERIA, _("Edit search request"));
        menu->Append(ID_DELETE_CRITERIA, _("Delete search request"));
        menu->AppendCheckItem(ID_DISABLE_CRITERIA, _("Disable search request"))
            ->Check(!node->GetCriteria()->IsEnabled());
        menu->AppendSeparator();
    }
    wxVariant total;
    // Column 2 holds the number of offers of the row. The delete entry is always present but
    // greyed when that number is 0.
    GetStore()->GetValue(total, item, 2);
    menu->Append(ID_DELETE_MESSAGES, _("Delete car offers"))->Enable(total.GetLong() > 0);
    return menu;
}

void FilterTree::OnItemMenu(wxDataViewEvent& event)
{
    if (wxMenu* menu = BuildContextMenu(event.GetItem()))
        PopupMenu(menu);
}

// ---- new, copied and edited requests ----

void FilterTree::OnAddNewCriteria(wxCommandEvent&)
{
    Core::CombinationCriteria* node = GetSelectedItem();
    AddNewCriteriaOn(node ? node->GetPage() : nullptr);
}

// CreateNewCriteria reports nothing back; m_editedCriteria tells whether an editor came up. If it
// is set, the tree stays locked until OnFilterSceenClose. If not, no close event will follow, and
// the lock has to be released here.
void FilterTree::AddNewCriteriaOn(Core::WebPage* page)
{
    wxBusyCursor busy;
    LockTree(true);
    CreateNewCriteria(page);
    if (!m_editedCriteria)
        LockTree(false);
}

// Builds a request with id 0, adds it to its page and to the tree, then opens the editor on it. It
// is already part of the page while being edited, so that it counts in the shares; cancelling has
// to take it out again through DropNewCriteria. Callers lock the tree beforehand and look at
// m_editedCriteria afterwards.
void FilterTree::CreateNewCriteria(Core::WebPage* page)
{
    if (!page || !m_container)
        return;
    CreateFilterScreen();
    const bool global = page->GetWebSite() && page->GetWebSite()->GetType() == Core::WebSite::WEB_SITE_GLOBAL;
    auto* criteria = new Core::SearchCriteria(
        0, FilterScreen::DefaultName(),
        global ? Core::SearchCriteria::SEARCH_CRITERIA_GLOBAL : Core::SearchCriteria::SEARCH_CRITERIA_LOCAL, page, 0);
    page->GetCriterias().Add(criteria);
    if (m_model)
        m_model->InitializeNewCriteria(criteria);

    const wxDataViewItem item = AddItem(criteria);
    if (!item.IsOk())
    {
        // The page has no row (its site is hidden): there is nothing to show the request in.
        page->GetCriterias().Remove(criteria);
        delete criteria;
        DestroyFilterScreen();
        return;
    }
    SetItemText(item, _("New search request"));
    EnsureVisible(item);
    Select(item);
    // The row that was active is remembered, so that a cancelled request can hand the selection
    // back to it.
    m_previousItem = m_activeItem;
    m_activeItem = item;
    SetPageCaption(page, _("New search request"));
    OpenEditor(criteria, item, true);
}

// Shared by new, copied and existing requests. The editor must already exist. It is filled and
// shown first, then the edit state is recorded, and the slider is connected last, because its
// handler ignores events until m_editedCriteria and m_editedItem are set.
void FilterTree::OpenEditor(Core::SearchCriteria* criteria, const wxDataViewItem& item, bool isNew)
{
    m_filterScreen->InitScreen(criteria);
    ShowScreen(m_filterScreen);

    m_editedCriteria = criteria;
    m_editedItem = item;
    m_editedIsNew = isNew;
    // The slider writes into the request while the user drags it, so these values are kept from
    // before any change. If the power is 50 here and the user drags to 80, the request holds 80 at
    // once, and cancelling puts 50 back.
    m_savedPower = criteria->GetPriority()->GetPower();
    m_savedRefreshPeriod = criteria->GetRefreshTimePeriod();
    m_savedMessageLimit = criteria->GetMaxMessagesCount();
    m_savedEnabled = criteria->IsEnabled();

    m_prioritySlider = m_filterScreen->GetPrioritySlider();
    m_priorityText = m_filterScreen->GetPriorityText();
    if (m_prioritySlider)
        m_prioritySlider->SetValue(static_cast<int>(criteria->GetPriority()->GetPower()));
    ConectPrioritySlider();
    if (isNew)
    {
        // The shares include the new request at once.
        wxScrollEvent scroll(wxEVT_SCROLL_THUMBRELEASE, wxID_ANY, m_prioritySlider ? m_prioritySlider->GetValue() : 0);
        OnPrioritySliderScroll(scroll);
    }
    else if (m_priorityText)
        m_priorityText->SetLabel(wxString::Format("%.1lf%%", GetStore()->GetPriority(item)));
}

// Finds the page's row through a temporary node and appends the request below it. An invalid item
// means that the request has no page or the page has no row; nothing was added then, and the
// request still belongs to the caller.
wxDataViewItem FilterTree::AddItem(Core::SearchCriteria* criteria)
{
    if (!criteria || !criteria->GetPage())
        return wxDataViewItem();
    Core::CombinationCriteria pageNode(criteria->GetPage());
    const wxDataViewItem pageItem = FindTreeItemByCriteria(&pageNode);
    if (!pageItem.IsOk())
        return wxDataViewItem();
    // A page without requests is shown as a plain row and has to become a container before its
    // first child is appended. DelItem reverses this when the last child goes.
    if (GetStore()->GetChildrenCount(pageItem) == 0)
        MakeContainerItem(pageItem, true);
    const wxDataViewItem item =
        AppendItem(pageItem, criteria->GetName(), ICON_CRITERIA_DISABLED, ICON_CRITERIA_DISABLED,
                   new FilterTreeItemInfoData(new Core::CombinationCriteria(criteria)));
    SetItemCriteria(item);
    return item;
}

// The kept items are cleared and the parent is looked up before the deletion, since the handle
// cannot be used afterwards. A page that loses its last request is collapsed and turned back into
// a plain row. This removes only the row; the request itself is left to the caller.
bool FilterTree::DelItem(const wxDataViewItem& item)
{
    if (!item.IsOk())
        return false;
    ForgetItem(item);
    const wxDataViewItem parent = GetStore()->GetParent(item);
    DeleteItem(item);
    if (parent.IsOk() && GetStore()->GetChildrenCount(parent) == 0)
    {
        Collapse(parent);
        MakeContainerItem(parent, false);
    }
    return true;
}

// A wxDataViewItem is only an opaque handle and does not notice when its row is deleted. Any kept
// copy of it must therefore be emptied, or a later selection would use a dead row.
void FilterTree::ForgetItem(const wxDataViewItem& item)
{
    for (wxDataViewItem* kept : {&m_activeItem, &m_previousItem, &m_editedItem})
        if (*kept == item)
            *kept = wxDataViewItem();
}

void FilterTree::ModifyItem(Core::SearchCriteria* criteria)
{
    Core::CombinationCriteria node(criteria);
    const wxDataViewItem item = FindTreeItemByCriteria(&node);
    if (!item.IsOk())
        return;
    SetItemText(item, criteria->GetName());
    wxBusyCursor busy;
    FillStatistic(item);
}

// The tree is locked before the selection is checked, so the early exit has to unlock it. On
// success it stays locked until the editor closes.
void FilterTree::OnEditCriteria(wxCommandEvent&)
{
    wxBusyCursor busy;
    LockTree(true);
    Core::CombinationCriteria* node = GetSelectedItem();
    if (!node || !node->IsCriteria() || !node->GetCriteria() || !m_container)
    {
        LockTree(false);
        return;
    }
    CreateFilterScreen();
    OpenEditor(node->GetCriteria(), GetSelection(), false);
}

// The copy is put on the original's page and opened as a new request, so cancelling removes and
// deletes it like any other new one. As in CreateNewCriteria, a page without a row undoes all
// steps, here including the lock.
void FilterTree::OnDuplicateCriteria(wxCommandEvent&)
{
    wxBusyCursor busy;
    LockTree(true);
    Core::CombinationCriteria* node = GetSelectedItem();
    Core::SearchCriteria* original = node ? node->GetCriteria() : nullptr;
    if (!original || !original->GetPage() || !m_container)
    {
        LockTree(false);
        return;
    }
    CreateFilterScreen();
    Core::SearchCriteria* copy = original->Clone();
    copy->SetNewId();
    copy->SetAutoName(true);
    copy->GetPage()->GetCriterias().Add(copy);
    const wxDataViewItem item = AddItem(copy);
    if (!item.IsOk())
    {
        copy->GetPage()->GetCriterias().Remove(copy);
        delete copy;
        DestroyFilterScreen();
        LockTree(false);
        return;
    }
    // Only the row and the caption get this text: "Vans" is shown as "Vans - Copy". The copy's own
    // name is not set from it, and ModifyItem writes the request's real name into the row after
    // saving.
    const wxString name = wxString::Format(_("%s - Copy"), original->GetName());
    SetItemText(item, name);
    Select(item);
    m_previousItem = m_activeItem;
    m_activeItem = item;
    SetPageCaption(copy->GetPage(), name);
    OpenEditor(copy, item, true);
}

// Reloads the offer counters of one request after it was stored or changed. Without a database, or
// when the query fails, the old counters stay as they are.
void FilterTree::InitCriteriaCounts(Core::SearchCriteria* criteria)
{
    Core::DataBaseProvider* database = m_model ? m_model->GetDataBaseProvider() : nullptr;
    if (!database)
        return;
    Core::CombinationCriteria node(criteria);
    Core::ArraySortedSizeT all(Core::CompareIds), fresh(Core::CompareIds), binned(Core::CompareIds),
        binnedFresh(Core::CompareIds);
    if (!database->FillCatalogIds(&node, all, fresh, binned, binnedFresh))
        return;
    Core::CounterHash* counters = Core::CounterHash::GetInstance();
    // The argument order differs from the query above: FillCatalogIds fills all before fresh,
    // while the counters take fresh before all. The four lists have the same type, so the compiler
    // would not notice a mix-up. They are moved and must not be used after this.
    counters->InitCounts(criteria, std::move(fresh), std::move(all));
    counters->InitDeletedCounts(criteria, std::move(binnedFresh), std::move(binned));
}

// Undoes a new request that was cancelled or could not be saved: the row goes first, then the
// entry in the page, then the object. The caller must not touch the request afterwards. The
// selection returns to the row that was active before.
void FilterTree::DropNewCriteria(const wxDataViewItem& item, Core::SearchCriteria* criteria)
{
    DelItem(item);
    if (criteria->GetPage())
        criteria->GetPage()->GetCriterias().Remove(criteria);
    delete criteria;
    SelectItem(m_previousItem);
}

// Call this after any change to which requests exist, whether they are enabled or how they are
// weighted. Without a model or a running core there is nothing to update.
void FilterTree::UpdateEnginePriorities()
{
    if (Core::WorkFlowCore* core = m_model ? m_model->GetCore() : nullptr)
        core->UpdatePriorities();
}

// Ends every edit, whether new, copied or existing, and is the place where the lock set on opening
// is released. The result and m_editedIsNew choose between four outcomes: keep the new request,
// drop it, apply the edit or restore the old values.
void FilterTree::OnFilterSceenClose(wxScreenEvent& event)
{
    wxBusyCursor busy;
    Core::SearchCriteria* criteria = m_filterScreen ? m_filterScreen->GetData() : m_editedCriteria;
    const wxDataViewItem edited = m_editedItem;
    // The parent is read now because a dropped request loses its row below, and the page's shares
    // still have to be recalculated after that.
    const wxDataViewItem parent = edited.IsOk() ? GetStore()->GetParent(edited) : wxDataViewItem();
    const bool isNew = m_editedIsNew;

    // The editor goes first: it refers to the request, which a cancelled new one loses.
    DisconnectPrioritySlider();
    PlaceMessagesScreen();
    DestroyFilterScreen();
    m_editedCriteria = nullptr;
    m_editedItem = wxDataViewItem();
    m_editedIsNew = false;

    if (criteria && event.GetResult() == wxID_OK)
    {
        if (isNew)
        {
            // The editor stored it; without its save step the request is stored here.
            if (criteria->GetId() != 0 || (m_model && m_model->InsertCriteria(criteria)))
            {
                ModifyItem(criteria);
                UpdateEnginePriorities();
                InitCriteriaCounts(criteria);
                if (m_activeItem == edited)
                    m_activeItem = m_previousItem;
                SelectItem(edited);
            }
            else
            {
                wxLogError("m_pModel->InsertCriteria(%d,%d,\"%s\") failed!",
                           criteria->GetPage() ? static_cast<int>(criteria->GetPage()->GetId()) : 0,
                           static_cast<int>(criteria->GetId()), criteria->GetName());
                // The log line and the reason are taken before DropNewCriteria, which deletes the
                // request.
                const wxString reason = m_model ? m_model->GetErrorInfo() : wxString();
                DropNewCriteria(edited, criteria);
                ShowError(_("The search request could not be saved.") + (reason.empty() ? "" : "\n" + reason), this);
            }
        }
        else
        {
            ModifyItem(criteria);
            UpdateEnginePriorities();
            InitCriteriaCounts(criteria);
            // The edited row is then activated as if by a double click, with no row marked as
            // active. The handler is called directly, so it has finished before the tree is
            // unlocked below.
            m_activeItem = wxDataViewItem();
            if (edited.IsOk())
            {
                wxDataViewEvent activate(wxEVT_DATAVIEW_ITEM_ACTIVATED, this, edited);
                activate.SetId(GetId());
                OnItemActivated(activate);
            }
        }
    }
    else if (criteria)
    {
        if (isNew)
            DropNewCriteria(edited, criteria);
        else
        {
            // Only these four values are put back from the copies made in OpenEditor. They include
            // the power, which the slider has already written into the request.
            criteria->GetPriority()->SetPower(m_savedPower);
            criteria->SetRefreshTimePeriod(m_savedRefreshPeriod);
            criteria->SetMaxMessagesCount(static_cast<size_t>(m_savedMessageLimit));
            criteria->SetEnabled(m_savedEnabled);
        }
        // The shares were moving with the slider, so both a dropped request and a restored power
        // need them recalculated for the page.
        FillPriority(parent);
    }
    LockTree(false);
    FillStatistic(wxDataViewItem());
}

// ---- the priority slider ----

void FilterTree::ConectPrioritySlider()
{
    if (!m_prioritySlider)
        return;
    for (const auto& type : SliderScrollTypes())
        m_prioritySlider->Bind(type, &FilterTree::OnPrioritySliderScroll, this);
}

void FilterTree::DisconnectPrioritySlider()
{
    if (m_prioritySlider)
        for (const auto& type : SliderScrollTypes())
            m_prioritySlider->Unbind(type, &FilterTree::OnPrioritySliderScroll, this);
    // Both controls belong to the editor, so the pointers are dropped before it is destroyed.
    m_prioritySlider = nullptr;
    m_priorityText = nullptr;
}

// Writes the slider position into the request in memory only, then recalculates the shares and
// shows the edited row's share in the editor. A share of 12.34 appears as "12.3%". The event is
// skipped so that the slider's normal handling goes on.
void FilterTree::OnPrioritySliderScroll(wxScrollEvent& event)
{
    event.Skip();
    if (!m_editedCriteria || !m_editedItem.IsOk())
        return;
    m_editedCriteria->GetPriority()->SetPower(event.GetPosition());
    FillPriority(m_editedItem);
    if (m_priorityText)
        m_priorityText->SetLabel(wxString::Format("%.1lf%%", GetStore()->GetPriority(m_editedItem)));
    Select(m_editedItem);
}

// ---- delete, enable, run and stop ----

void FilterTree::OnDeleteCriteria(wxCommandEvent&)
{
    wxBusyCursor busy;
    const wxDataViewItem item = GetSelection();
    Core::CombinationCriteria* node = GetNode(item);
    Core::SearchCriteria* criteria = node && node->IsCriteria() ? node->GetCriteria() : nullptr;
    if (!criteria)
        return;
    if (wxMessageBox(wxString::Format(_("Do you want to delete search request [%s] ?"), criteria->GetName()),
                     wxString(), wxYES_NO | wxICON_QUESTION, this) != wxYES)
        return;
    // The database comes first. If it refuses, the request, its row and its counters are all still
    // in place, and the user only sees the message.
    if (!m_model || !m_model->DeleteCriteria(criteria))
    {
        ShowError(wxString::Format(_("The search request [%s] could not be deleted."), criteria->GetName()), this);
        return;
    }
    // The request leaves the page before the engine recalculates, so it no longer counts there.
    // The counters are found through the request, so they are removed while it still exists.
    if (criteria->GetPage())
        criteria->GetPage()->GetCriterias().Remove(criteria);
    UpdateEnginePriorities();
    Core::CounterHash::GetInstance()->RemoveCriteriaCounts(criteria);
    delete criteria;
    m_activeItem = wxDataViewItem();
    DelItem(item);
    FillPriority(wxDataViewItem());
    SelectItem(m_previousItem);
}

// Sets the flag, saves it and takes it back if the save fails or there is no model. The reason is
// appended to error on its own line, so a caller can gather several failures, such as "Vans:
// reason" and below it "Trucks: reason", and show them in one box.
bool FilterTree::StoreEnabled(Core::SearchCriteria* criteria, bool enabled, wxString& error)
{
    const bool before = criteria->IsEnabled();
    criteria->SetEnabled(enabled);
    if (m_model && m_model->UpdateCriteria(criteria, false))
        return true;
    // Memory follows the database: the engine must not run what the tree shows disabled.
    criteria->SetEnabled(before);
    if (!error.empty())
        error << "\n";
    error << wxString::Format("%s: %s", criteria->GetName(), m_model ? m_model->GetErrorInfo() : wxString());
    return false;
}

void FilterTree::OnEnableCriteria(wxCommandEvent&)
{
    const wxDataViewItem item = GetSelection();
    Core::CombinationCriteria* node = GetNode(item);
    Core::SearchCriteria* criteria = node && node->IsCriteria() ? node->GetCriteria() : nullptr;
    if (!criteria)
        return;
    // Only switching on is refused for a request with errors; the user is sent to the editor
    // instead. Switching off is always tried.
    if (!criteria->IsEnabled() && criteria->HasErrors())
    {
        wxMessageBox(_("Unfortunately, we have detected errors in this search request. You need to reconfigure it "
                       "manually."),
                     _("Information"), wxOK | wxICON_INFORMATION | wxCENTRE, this);
        wxCommandEvent edit(wxEVT_MENU, ID_EDIT_CRITERIA);
        OnEditCriteria(edit);
        return;
    }
    wxString error;
    if (!StoreEnabled(criteria, !criteria->IsEnabled(), error))
    {
        ShowError(error, this);
        return;
    }
    const int icon = criteria->IsEnabled() ? ICON_CRITERIA : ICON_CRITERIA_STOPPED;
    SetItemBitmap(item, icon);
    SetItemExpandedBitmap(item, icon);
    FillPriority(item);
    UpdateEnginePriorities();
}

// Works on the selected page and does nothing for other rows. Each request is saved separately, so
// one failure does not hold up the rest, and all reasons are shown together at the end.
void FilterTree::SetPageRequestsEnabled(bool enable)
{
    const wxDataViewItem pageItem = GetSelection();
    Core::CombinationCriteria* node = GetNode(pageItem);
    if (!node || !node->IsPage())
        return;
    wxDataViewItemArray requests;
    GetStore()->GetChildren(pageItem, requests);
    wxString error;
    bool changed = false;
    for (const wxDataViewItem& request : requests)
    {
        Core::CombinationCriteria* requestNode = GetNode(request);
        Core::SearchCriteria* criteria = requestNode ? requestNode->GetCriteria() : nullptr;
        // Requests already in the wanted state are not saved again, and those with errors are
        // passed over without a message when enabling. Of one running, one faulty and one stopped
        // request, only the stopped one is saved.
        if (!criteria || criteria->IsEnabled() == enable || (enable && criteria->HasErrors()))
            continue;
        if (!StoreEnabled(criteria, enable, error))
            continue;
        changed = true;
        const int icon = enable ? ICON_CRITERIA : ICON_CRITERIA_STOPPED;
        SetItemBitmap(request, icon);
        SetItemExpandedBitmap(request, icon);
    }
    // The shares and the engine are updated once after the loop, and not at all when no request
    // changed.
    if (changed)
    {
        FillPriority(pageItem);
        UpdateEnginePriorities();
    }
    if (!error.empty())
        ShowError(error, this);
}

void FilterTree::OnStopCriteriaOfPage(wxCommandEvent&) { SetPageRequestsEnabled(false); }

void FilterTree::OnRunCriteriaOfPage(wxCommandEvent&) { SetPageRequestsEnabled(true); }

void FilterTree::OnStopSite(wxCommandEvent&)
{
    const wxDataViewItem item = GetSelection();
    Core::CombinationCriteria* node = GetNode(item);
    Core::WebSite* site = node && node->IsSite() ? node->GetSite() : nullptr;
    if (!site)
        return;
    // Only in memory: every start begins with all sites monitored.
    site->SetEnabled(!site->IsEnabled());
    SetItemBitmap(item, site->IsEnabled() ? ICON_SITE_CLOSED : ICON_STOPPED_SITE_CLOSED);
    SetItemExpandedBitmap(item, site->IsEnabled() ? ICON_SITE_OPEN : ICON_STOPPED_SITE_OPEN);
    // An invalid item stands for the whole tree: stopping one site changes the shares beyond its
    // own rows.
    FillPriority(wxDataViewItem());
    UpdateEnginePriorities();
}

// ---- the wizard and the new-request key ----

void FilterTree::OnWizard()
{
    // An open screen keeps the tree locked; a second opening would stack its caption.
    if (IsAnyScreenActive())
        return;
    LockTree(true);
    if (m_filterScreen)
        return;
    wxBusyCursor busy;
    Core::CombinationCriteria* node = GetSelectedItem();
    wxDataViewItem siteItem = GetSelection();
    const auto unlock = [this] { LockTree(false); };
    // A request searches one site: with "All sites" (or one of its pages, or no row) chosen,
    // the only site that has pages is meant; with several the user is asked to choose, as
    // nothing here could tell which.
    const Core::WebSite* chosenSite = !node                               ? nullptr
                                      : node->IsSite()                    ? node->GetSite()
                                      : node->IsPage() && node->GetPage() ? node->GetPage()->GetWebSite()
                                                                          : nullptr;
    // A selected request skips this branch and its own page is used further down. Otherwise
    // siteItem and node move together to the only suitable site, because the page list below is
    // read from siteItem.
    if (!node || ((node->IsSite() || node->IsPage()) && !IsClassifieds(chosenSite)))
    {
        siteItem = TheOnlySiteWithPages();
        node = GetNode(siteItem);
        if (!node)
        {
            // Unlocked before the message box, so the user can select a site as soon as it is
            // closed.
            unlock();
            wxMessageBox(_("A search request is made for one web site: select the web site in the list, then create "
                           "the new search request."),
                         _("Information"), wxOK | wxICON_INFORMATION, this);
            return;
        }
    }
    if (node->IsSite())
    {
        Core::WebSite* site = node->GetSite();
        wxDataViewItemArray pages;
        GetStore()->GetChildren(siteItem, pages);
        // With a single page there is nothing to choose, so the wizard is left out.
        if (pages.GetCount() == 1)
        {
            const Core::CombinationCriteria* page = GetNode(pages[0]);
            CreateNewCriteria(page ? page->GetPage() : nullptr);
            if (!m_editedCriteria)
                unlock();
            return;
        }
        if (!m_container)
        {
            unlock();
            return;
        }
        // OnWizardSceenClose takes this caption off the stack again, whichever way the wizard
        // ends.
        SaveCaption(_("Create new search request"));
        CreateWizardScreen();
        m_container->PlaceScreen(m_wizardScreen);
        // The site is set before FillScreen, so the wizard is filled for the chosen site, and it
        // is shown only after that.
        m_wizardScreen->SetWebSite(site);
        m_wizardScreen->FillScreen();
        m_wizardScreen->Show();
        return;
    }
    Core::WebPage* page = node->GetPage();
    if (node->IsPage() && (!page || !IsClassifieds(page->GetWebSite())))
    {
        unlock();
        return;
    }
    CreateNewCriteria(page);
    if (!m_editedCriteria)
        unlock();
}

// Looks at the top rows for classifieds sites that have pages. Exactly one match is returned; none
// or a second one gives an invalid item. With sites A and B both having pages the search stops at
// B, and the user has to choose.
wxDataViewItem FilterTree::TheOnlySiteWithPages() const
{
    wxDataViewItemArray rows;
    GetStore()->GetChildren(wxDataViewItem(), rows);
    wxDataViewItem found;
    for (const wxDataViewItem& row : rows)
    {
        const Core::CombinationCriteria* node = GetNode(row);
        if (!node || !node->IsSite() || !IsClassifieds(node->GetSite()) || node->GetSite()->GetWebPages().IsEmpty())
            continue;
        if (found.IsOk())
            return wxDataViewItem();
        found = row;
    }
    return found;
}

// The wizard passes the chosen page as the event's client data. With Ok and a page the editor
// follows and the tree simply stays locked; in the other cases the offer screen returns and the
// tree is unlocked.
void FilterTree::OnWizardSceenClose(wxScreenEvent& event)
{
    auto* page = static_cast<Core::WebPage*>(event.GetClientData());
    if (event.GetResult() == wxID_OK && page)
    {
        // The saved caption is taken back without showing it, because CreateNewCriteria sets the
        // page's caption right away. If no editor comes up, it is shown after all further down.
        RestoreCaption(false);
        wxBusyCursor busy;
        CreateNewCriteria(page);
        if (m_editedCriteria)
            return;
        // No editor came up: the page is shown as before.
        UpdateCaptionOfScreen();
        PlaceMessagesScreen();
        LockTree(false);
        return;
    }
    RestoreCaption(true);
    // An Ok without a page does not give the focus back: the offer screen is placed here.
    if (!IsAnyScreenActive())
        PlaceMessagesScreen();
    LockTree(false);
}

void FilterTree::OnChar(wxKeyEvent& event)
{
    // Depending on the kind of key event, Ctrl+N arrives either as the control character or as the
    // letter with Ctrl held down, so both forms are accepted.
    const bool ctrlN = event.GetKeyCode() == WXK_CONTROL_N ||
                       (event.ControlDown() && (event.GetKeyCode() == 'N' || event.GetKeyCode() == 'n'));
    if (!ctrlN)
    {
        event.Skip();
        return;
    }
    // The key is swallowed here without Skip, so a read-only tree neither creates a request nor
    // passes Ctrl+N on.
    if (m_readOnly)
        return;
    Core::CombinationCriteria* active = GetActiveItem();
    // The active row decides here, not the selected one. If it is a page, the request is made
    // there directly; otherwise the parent gets the same event as from the toolbar's new-request
    // button and decides what happens.
    if (active && active->IsPage())
    {
        AddNewCriteriaOn(active->GetPage());
        return;
    }
    wxWindow* parent = GetParent();
    if (!parent)
        return;
    Controls::ToolBarEvent press(Controls::wxEVT_COMMAND_DRAVNELTOOLBAR_TOOL_DROPDOWN, ID_NEW_SEARCH_REQUEST);
    press.SetToolId(ID_NEW_SEARCH_REQUEST);
    press.SetEventObject(this);
    parent->GetEventHandler()->ProcessEvent(press);
}

} // namespace Dravnel::UI
