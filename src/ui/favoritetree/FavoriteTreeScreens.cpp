// The favourites page's offer commands: print, compare and the seller's contact, each in a
// secondary screen during which the page's rows are grey and its caption is the screen's.

#include "core/model/ModelApp.h"
#include "core/model/StorageData.h"
#include "data/ArrayCatalogs.h"
#include "data/CatalogItem.h"
#include "data/CatalogItems.h"
#include "data/Contact.h"
#include "data/ContactHash.h"
#include "data/ItemOrGroupData.h"
#include "ui/favoritetree/FavoriteTree.h"
#include "ui/favoritetree/FavoriteViewControler.h"
#include "ui/messview/MessagesView.h"
#include "ui/screens/ScreenContainer.h"
#include "ui/screens/comparescreen/CompareScreen.h"
#include "ui/screens/messagesscreen/MessagesScreen.h"
#include "ui/screens/printscreen/PrintScreen.h"
#include "ui/screens/updatecontactscreen/UpdateContactScreen.h"
#include "ui/screens/wxScreenEvent.h"

#include <wx/msgdlg.h>
#include <wx/utils.h>

namespace Dravnel::UI
{

void FavoriteTree::OpenScreen(const wxString& caption, const wxBitmap& bitmap)
{
    // The rows are shut off before anything else of the screen is set up. Each call pushes one
    // caption, so it needs one CloseScreen to take it off again, also when the screen turns out to
    // have nothing to show.
    EnableAction(false);
    Enable(false);
    // The caption in use is saved before the next line replaces it. With print opened from the
    // comparison, the stack holds the page's caption below the comparison's, and closing print
    // brings back the comparison's first.
    m_captionStack.Push(m_currentCaptionText, m_currentCaptionBitmap);
    UpdateCaptionOfScreen(caption, bitmap);
}

void FavoriteTree::CloseScreen()
{
    // A screen opened from another one (print from the comparison) leaves that one open.
    if (!IsSecondaryScreenActive())
    {
        EnableAction(true);
        Enable(true);
    }
    wxString text;
    wxBitmap bitmap;
    // Pop gives false when no caption was saved, and the caption then stays as it is instead of
    // turning empty.
    if (m_captionStack.Pop(text, bitmap))
        UpdateCaptionOfScreen(text, bitmap);
    DoPlaceScreens();
}

// Makes a newly built screen the page's own: it reports to this page, starts hidden and is off the
// container's child list until PlaceScreen puts it in. RemoveChild does not destroy the window, so
// the page's pointer stays good.
void FavoriteTree::AdoptScreen(wxScreen* screen)
{
    screen->SetCaller(this);
    screen->Hide();
    m_container->RemoveChild(screen);
}

// Prints the selected offers. The event's integer is the position of the one offer to leave
// checked; a position outside the list leaves the checks as FillScreen set them.
void FavoriteTree::OnPreviewMessage(wxCommandEvent& event)
{
    if (!m_container || !m_messagesScreen)
        return;
    OpenScreen(_("Print"), m_printCaption);
    if (!m_printScreen)
    {
        m_printScreen = new PrintScreen(m_container, ID_PRINT_SCREEN, wxPoint(0, 0), wxSize(1, 1), 0);
        AdoptScreen(m_printScreen);
    }
    Core::ArrayCatalogs& offers = m_printScreen->GetCatalogItems();
    // The offers go straight into the print screen's own array, so nothing has to be freed here on
    // any way out.
    m_messagesScreen->GetItemsView(false)->FillCatalogsSelectedMessages(offers, PrintLimit);
    if (!m_printScreen->FillScreen())
    {
        // The screen frees the copies and reports its end, which brings the page back.
        wxCommandEvent cancel(wxEVT_BUTTON, wxID_CANCEL);
        // ProcessEvent runs the handlers before it returns. The screen has therefore dealt with
        // the cancel by the next line, and it was never placed or shown.
        cancel.SetEventObject(m_printScreen);
        m_printScreen->GetEventHandler()->ProcessEvent(cancel);
        return;
    }
    m_container->PlaceScreen(m_printScreen);
    const int position = event.GetInt();
    // The sign is tested before the cast, since -1 as size_t would be a huge number. With three
    // offers, position 1 leaves just the second checked, while -1 and 3 change nothing.
    if (position >= 0 && static_cast<size_t>(position) < offers.GetCount())
    {
        m_printScreen->UnCheckAll();
        m_printScreen->Check(static_cast<size_t>(position), true);
    }
    m_printScreen->Show();
    m_printScreen->Refresh();
    if (offers.GetCount() >= PrintLimit)
        wxMessageBox(_("Too many cars are selected, we can print only 100 if them."), _("Information"),
                     wxOK | wxICON_INFORMATION, this);
}

// Compares the first two selected offers. Until SetCarInformation takes them, the offers in the
// local array belong to this method, which has to delete those it does not pass on.
void FavoriteTree::OnCompareMessage(wxCommandEvent&)
{
    if (!m_container || !m_messagesScreen)
        return;
    Core::ArrayCatalogs offers;
    m_messagesScreen->GetItemsView(false)->FillCatalogsSelectedMessages(offers, 0);
    if (offers.GetCount() < 2)
    {
        // Nothing to compare: the page stays as it is.
        for (Core::CatalogItem* offer : offers)
            delete offer;
        return;
    }
    // Opened only once two offers are certain, so the early return above needs no CloseScreen.
    OpenScreen(_("Compare"), m_compareCaption);
    if (!m_compareScreen)
    {
        m_compareScreen = new CompareScreen(m_container, ID_COMPARE_SCREEN, wxPoint(0, 0), wxSize(1, 1), 0);
        m_compareScreen->SetEventHandler(GetEventHandler());
        AdoptScreen(m_compareScreen);
    }
    // The screen keeps the first two; the others are not shown.
    for (size_t k = 2; k < offers.GetCount(); ++k)
        delete offers[k];
    // With four offers selected, numbers 2 and 3 were deleted just above, and 0 and 1 go to the
    // screen here, before FillScreen shows them.
    m_compareScreen->SetCarInformation(offers[0], offers[1]);
    m_container->PlaceScreen(m_compareScreen);
    m_compareScreen->FillScreen();
    m_compareScreen->Show();
}

// Common path of editing and adding a contact. The form works on a clone, so cancelling it leaves
// the caller's record untouched. A null contact, or a page without container or model, opens
// nothing.
void FavoriteTree::OpenContactScreen(const Core::Contact* contact, const wxString& caption)
{
    if (!m_container || !contact || !m_model)
        return;
    OpenScreen(caption, m_contactCaption);
    if (!m_contactScreen)
    {
        // Unlike the print and comparison screens, this form is destroyed at each close, so it is
        // built and given its save step again for the next contact.
        m_contactScreen = new UpdateContactScreen(m_container, ID_CONTACT_SCREEN, wxDefaultPosition, wxSize(1, 1), 0,
                                                  "UpdateContactScreen");
        // The form stores through the model and stays open with the model's reason when
        // that fails.
        m_contactScreen->SetSaveStep(UpdateContactScreen::SaveThroughModel(*m_model));
        AdoptScreen(m_contactScreen);
    }
    // m_editedContact owns the clone and the form only borrows it, so the clone has to outlive the
    // form's use of it.
    m_editedContact.reset(contact->Clone());
    // Id 0 marks a contact not stored yet. This is noted now because the save may give the clone
    // its id, and the close handler could then no longer tell a new contact from an edited one.
    m_contactWasNew = contact->GetId() == 0;
    m_contactScreen->SetContact(m_editedContact.get());
    m_container->PlaceScreen(m_contactScreen);
    m_contactScreen->FillScreen();
    m_contactScreen->Show();
}

void FavoriteTree::OnMessageEdit(wxCommandEvent& event)
{
    // The client data is cast unchecked, so the sender must put a Core::Contact there or null,
    // which OpenContactScreen turns away.
    OpenContactScreen(static_cast<const Core::Contact*>(event.GetClientData()), _("Contact"));
}

void FavoriteTree::OnAddContact(wxCommandEvent& event)
{
    OpenContactScreen(static_cast<const Core::Contact*>(event.GetClientData()), _("Add new contact"));
}

// The print screen itself is kept, and the next print command fills it again.
void FavoriteTree::OnPreviewSceenClose(wxScreenEvent&) { CloseScreen(); }

void FavoriteTree::OnCompareSceenClose(wxScreenEvent&)
{
    CloseScreen();
    if (m_messagesScreen)
        m_messagesScreen->GetItemsView(false)->RefreshSelectedLines();
}

// Ends the contact form: the page comes back first, then a stored contact is carried into the
// offers or the seller page, and last the form lets go of the clone and is destroyed. Any result
// but wxID_OK skips the middle part.
void FavoriteTree::OnUpdateContactSceenClose(wxScreenEvent& event)
{
    if (!m_contactScreen)
        return;
    wxBusyCursor busy;
    CloseScreen();
    if (event.GetResult() == wxID_OK && m_editedContact)
    {
        // The form has stored the contact already.
        const Core::Contact& stored = *m_editedContact;
        // A new contact may belong to offers that had no seller so far, so the contact index is
        // asked again for the listed offers whose contact id is still 0. Offers already linked
        // keep their seller.
        if (m_contactWasNew && stored.GetId() != 0)
        {
            Core::CatalogItems* list = m_controler->GetItemsView();
            Core::ContactHash* index = Core::ContactHash::GetInstance();
            if (list && index)
                for (size_t k = 0; k < list->GetCount(); ++k)
                {
                    const Core::ItemOrGroupData* row = (*list)[k];
                    // Group rows carry no offer and are passed over.
                    auto* offer = row && !row->IsGroup() ? static_cast<Core::CatalogItem*>(row->GetItem()) : nullptr;
                    if (offer && offer->GetContactId() == 0)
                        offer->SetContactId(index->GetContactId(*offer));
                }
        }
        else if (m_messagesScreen)
        {
            // The seller page shows the record it read: it gets the saved fields.
            Core::Contact* shown = m_messagesScreen->GetContact();
            if (shown && shown->GetId() == stored.GetId())
                shown->CopyData(&stored);
        }
        if (m_messagesScreen)
            m_messagesScreen->UpdateDetails(true);
    }
    // The form drops its borrowed pointer before the clone is freed on the next line.
    m_contactScreen->SetContact(nullptr);
    m_editedContact.reset();
    // Another screen is placed by now: the form can go.
    UpdateContactScreen* screen = m_contactScreen;
    // Cleared before Destroy, so a further close event returns at the check on top and the next
    // contact command builds a new form.
    m_contactScreen = nullptr;
    screen->Destroy();
}

} // namespace Dravnel::UI
