// The offer and contact screens of the search-request page: deleting a node's offers, the
// site priorities, printing and comparing the selected offers, and the contact form.

#include "core/model/ModelApp.h"
#include "data/ArrayCatalogs.h"
#include "data/ArraySizeT.h"
#include "data/CatalogItem.h"
#include "data/CatalogItems.h"
#include "data/CombinationCriteria.h"
#include "data/Contact.h"
#include "data/ContactHash.h"
#include "data/CounterHash.h"
#include "data/Inform.h"
#include "data/ItemOrGroupData.h"
#include "data/WebSite.h"
#include "database/DataBaseProvider.h"
#include "ui/contacttree/ContactTree.h"
#include "ui/favoritetree/FavoriteTree.h"
#include "ui/filtertree/FilterCriteriaControler.h"
#include "ui/filtertree/FilterTree.h"
#include "ui/messview/MessagesView.h"
#include "ui/screens/ScreenContainer.h"
#include "ui/screens/comparescreen/CompareScreen.h"
#include "ui/screens/delmsgscreen/DeleteMessageScreen.h"
#include "ui/screens/messagesscreen/MessagesScreen.h"
#include "ui/screens/printscreen/PrintScreen.h"
#include "ui/screens/sitespriorityscreen/SitesPriorityScreen.h"
#include "ui/screens/updatecontactscreen/UpdateContactScreen.h"
#include "ui/screens/wxScreenEvent.h"

#include <wx/msgdlg.h>
#include <wx/utils.h>

namespace Dravnel::UI
{

// ---- deleting a node's offers ----

void FilterTree::OnDeleteMessages(wxCommandEvent&)
{
    Core::CombinationCriteria* node = GetSelectedItem();
    if (!node || !m_container || IsAnyScreenActive())
        return;
    // From here on the page is locked under a borrowed caption until OnDeleteSceenClose undoes
    // both, so every check that can refuse comes before this line.
    LockTree(true);
    SaveCaption(_("Delete car offers"));
    CreateDeleteMessageScreen();
    // The close handler takes the node back from the screen, so the deletion applies to the node
    // chosen here and not to whatever is selected by then.
    m_deleteScreen->SetItemData(node);
    m_deleteScreen->SetStringInfo(node->GetName());
    ShowScreen(m_deleteScreen);
}

void FilterTree::OnDeleteSceenClose(wxScreenEvent& event)
{
    if (!m_deleteScreen)
        return;
    wxBusyCursor busy;
    RestoreCaption(true);
    LockTree(false);
    const bool removeFavorites = m_deleteScreen->IsRemoveFavorites();
    m_deleteScreen->Freeze();
    Core::CombinationCriteria* node = m_deleteScreen->GetItemData();
    Core::DataBaseProvider* database = m_model ? m_model->GetDataBaseProvider() : nullptr;
    if (event.GetResult() == wxID_OK && node)
    {
        // Starts empty and goes through DeleteCatalogItems; the counters and Inform then work from
        // this same list, which keeps both in step with the database.
        Core::ArraySizeT ids;
        // A missing database ends in the same error box as a failed delete, and in both cases the
        // counters and lists stay untouched.
        if (database && database->DeleteCatalogItems(node, m_deleteScreen->GetFrom(), m_deleteScreen->GetTo(), ids,
                                                     removeFavorites))
        {
            Core::CounterHash* counters = Core::CounterHash::GetInstance();
            // The kind of node picks the overload, so the counters are told the same scope as the
            // database: a whole site, one page or one request.
            if (node->IsSite() && node->GetSite())
                counters->DeleteMessage(node->GetSite(), ids);
            else if (node->IsPage() && node->GetPage())
                counters->DeleteMessage(node->GetPage(), ids);
            else if (node->IsCriteria() && node->GetCriteria())
                counters->DeleteMessage(node->GetCriteria(), ids);
            Core::Inform::GetInstance()->RemoveDataFromCatalogInformation(ids);
            m_controler->ReadStoredItems();
            if (m_messagesScreen)
                m_messagesScreen->GetItemsView(true)->UpdateList(0, true);
            // Must follow the counter updates above: FillStatistic rereads only rows whose counter
            // record has changed since their last count.
            FillStatistic(wxDataViewItem());
            m_controler->RefreshBin();
        }
        else
            wxMessageBox(_("Error occurred in car offers cache. Failed to delete data!"), _("Error"),
                         wxOK | wxICON_ERROR, this);
    }
    m_deleteScreen->Thaw();
    PlaceMessagesScreen();
    // Destroyed last, because the node, the dates and the favorites choice are all read from the
    // screen above.
    DestroyDeleteMessageScreen();
}

// ---- site priorities ----

void FilterTree::OnSitesPriority(wxCommandEvent&)
{
    Core::CombinationCriteria* node = GetSelectedItem();
    // Page and request nodes give null here, so the command opens only from a classifieds site's
    // own row.
    Core::WebSite* site = node && node->IsSite() ? node->GetSite() : nullptr;
    if (!site || site->GetType() != Core::WebSite::WEB_SITE_CLASSIFIEDS || !m_container || IsAnyScreenActive())
        return;
    LockTree(true);
    SaveCaption(_("Car websites monitoring priority:"));
    CreateSitesPriorityScreen();
    ShowScreen(m_sitesPriorityScreen);
    m_sitesPriorityScreen->SelectSite(site);
}

// An invalid item recalculates every site, which is needed because a classifieds site's share
// depends on the sum of all enabled ones: powers 1 and 3 show 25 and 75, and raising the 1 to 3
// makes both 50.
void FilterTree::OnSitesPrioritySceenModifying(wxScreenEvent&) { FillPriority(wxDataViewItem()); }

void FilterTree::OnSitesPrioritySceenClose(wxScreenEvent& event)
{
    wxBusyCursor busy;
    RestoreCaption(true);
    LockTree(false);
    // Anything but OK leaves the engine alone and recalculates the shares, since the modifying
    // handler may have redrawn them while the screen was open.
    if (event.GetResult() == wxID_OK)
        UpdateEnginePriorities();
    else
        FillPriority(wxDataViewItem());
    PlaceMessagesScreen();
    DestroySitesPriorityScreen();
}

// ---- printing and comparing the selected offers ----

void FilterTree::CollectSelectedOffers(std::vector<Core::CatalogItem*>& offers, size_t limit)
{
    // Cleared before the check, so without a messages screen the caller gets an empty list and
    // never its old contents.
    offers.clear();
    if (!m_messagesScreen)
        return;
    Core::ArrayCatalogs copies;
    // The collected copies become the caller's: it must hand each one on or delete it, as
    // OnCompareMessage does with those it does not compare.
    m_messagesScreen->GetItemsView(false)->FillCatalogsSelectedMessages(copies, limit);
    for (size_t i = 0; i < copies.GetCount(); ++i)
        offers.push_back(copies[i]);
}

void FilterTree::OnPreviewMessage(wxCommandEvent& event)
{
    if (!m_container || !m_messagesScreen || IsAnyScreenActive())
        return;
    LockTree(true);
    SaveCaption(_("Print"), m_printCaption);
    CreatePrintScreen();

    std::vector<Core::CatalogItem*> offers;
    CollectSelectedOffers(offers, MaxPrintedOffers);
    // A selection that fills the limit may have been cut to it: the user is told either way.
    const bool atLimit = offers.size() >= MaxPrintedOffers;
    // A reference to the screen's own array, so adding the offers hands them over and the count
    // below is what the screen holds.
    Core::ArrayCatalogs& printed = m_printScreen->GetCatalogItems();
    for (Core::CatalogItem* offer : offers)
        printed.Add(offer);

    if (!m_printScreen->FillScreen())
    {
        // The screen frees its copies and closes itself; the close handler gives the page back.
        wxCommandEvent cancel(wxEVT_BUTTON, wxID_CANCEL);
        cancel.SetEventObject(m_printScreen);
        // ProcessEvent runs the handlers before it returns, so the screen may already be closed
        // afterwards; the return keeps the code below from showing it again.
        m_printScreen->GetEventHandler()->ProcessEvent(cancel);
        return;
    }
    m_container->PlaceScreen(m_printScreen);
    // The event's number is a position in the printed list. With three offers, 2 leaves just the
    // last one checked, while -1 or 3 leaves the checks as FillScreen set them.
    const int position = event.GetInt();
    if (position >= 0 && static_cast<size_t>(position) < printed.GetCount())
    {
        m_printScreen->UnCheckAll();
        m_printScreen->Check(static_cast<size_t>(position), true);
    }
    m_printScreen->Show();
    m_printScreen->Refresh();
    if (atLimit)
        wxMessageBox(_("Too many cars are selected, we can print only 100 if them."), _("Information"),
                     wxOK | wxICON_INFORMATION, this);
}

void FilterTree::OnPreviewSceenClose(wxScreenEvent&)
{
    RestoreCaption(true);
    LockTree(false);
    // The offer list returns only when no other screen has taken the place.
    if (!IsAnyScreenActive())
        PlaceMessagesScreen();
}

void FilterTree::OnCompareMessage(wxCommandEvent&)
{
    if (!m_container || !m_messagesScreen || IsAnyScreenActive())
        return;
    std::vector<Core::CatalogItem*> offers;
    CollectSelectedOffers(offers, 0);
    // Decided before the tree is locked, so this path has no lock or caption to undo, only the
    // single copy, if there is one, to delete.
    if (offers.size() < 2)
    {
        for (Core::CatalogItem* offer : offers)
            delete offer;
        wxMessageBox(_("Select two car offers to compare."), _("Information"), wxOK | wxICON_INFORMATION, this);
        return;
    }
    // Two are compared; the copies of the others are not needed.
    for (size_t i = 2; i < offers.size(); ++i)
        delete offers[i];
    LockTree(true);
    SaveCaption(_("Compare"), m_compareCaption);
    CreateCompareScreen();
    // With A, B and C selected, A and B arrive here and C has already been deleted.
    m_compareScreen->SetCarInformation(offers[0], offers[1]);
    ShowScreen(m_compareScreen);
}

void FilterTree::OnCompareSceenClose(wxScreenEvent&)
{
    RestoreCaption(true);
    if (m_messagesScreen)
        m_messagesScreen->GetItemsView(false)->RefreshSelectedLines();
    LockTree(false);
    if (!IsAnyScreenActive())
        PlaceMessagesScreen();
}

void FilterTree::OnUpdateFavorites(wxCommandEvent&)
{
    if (m_favoriteTree)
        m_favoriteTree->UpdateMessageView();
    if (m_compareScreen)
        m_compareScreen->UpdateState();
}

// ---- the contact form ----

void FilterTree::OpenContactScreen(Core::Contact* contact, const wxString& caption, const wxBitmap& bitmap)
{
    // Both handlers below open the form through here; a null contact or another open screen leaves
    // the page as it was.
    if (!contact || !m_container || IsAnyScreenActive())
        return;
    LockTree(true);
    SaveCaption(caption, bitmap);
    CreateUpdateContactScreen();
    m_contactScreen->SetContact(contact);
    ShowScreen(m_contactScreen);
}

void FilterTree::OnMessageEdit(wxCommandEvent& event)
{
    // Client data is an untyped pointer and the cast checks nothing, so whoever sends this event
    // must put a Core::Contact in it.
    OpenContactScreen(static_cast<Core::Contact*>(event.GetClientData()), _("Edit contact"), m_contactCaption);
}

void FilterTree::OnAddContact(wxCommandEvent& event)
{
    // Other ids end here without Skip(), so the event is not passed on to further handlers.
    if (event.GetId() != ID_ADD_DEALER && event.GetId() != ID_ADD_DEALER_2)
        return;
    OpenContactScreen(static_cast<Core::Contact*>(event.GetClientData()), _("Contact"), wxBitmap());
}

void FilterTree::OnUpdateContactSceenClose(wxScreenEvent& event)
{
    if (!m_contactScreen)
        return;
    wxBusyCursor busy;
    LockTree(false);
    RestoreCaption(true);
    // The form's save step has stored the contact (a new one with its id and insertion date).
    if (event.GetResult() == wxID_OK && m_contactScreen->GetContact())
    {
        if (m_contactTree)
            m_contactTree->UpdateMessageView();
        // The saved contact may belong to offers already listed, so the loaded rows are linked in
        // place instead of being read again.
        if (Core::CatalogItems* items = m_controler->GetItemsView())
        {
            const Core::ContactHash* contacts = Core::ContactHash::GetInstance();
            for (size_t row = 0; row < items->GetCount(); ++row)
            {
                Core::ItemOrGroupData* entry = (*items)[row];
                if (entry->IsGroup())
                    continue;
                Core::CatalogItem* offer = entry->GetItem()->GetCatalogItem();
                // Only offers without a contact (id 0) are looked up; one that already carries id
                // 7 keeps it.
                if (offer && offer->GetContactId() == 0)
                    offer->SetContactId(contacts->GetContactId(*offer));
            }
        }
        // Comes after the loop, so that the details are refreshed with the new contact ids in
        // place.
        if (m_messagesScreen)
            m_messagesScreen->UpdateDetails(true);
    }
    // The form lets go of the contact before it is destroyed, so GetContact() has to be checked
    // above this line.
    m_contactScreen->SetContact(nullptr);
    if (!IsAnyScreenActive())
        PlaceMessagesScreen();
    DestroyUpdateContactScreen();
}

} // namespace Dravnel::UI
