/*
 * Carries each change of a contact from the database to whatever else depends on it: picture
 * files, the ContactHash index and the entries in the registered seller popups. The database
 * always goes first; if it refuses or is not open, the error is kept in m_lastError and nothing
 * else is touched. The popups must hold the same entries in the same order, because a position
 * looked up in the first one is used for all of them. A popup is filled when it registers and
 * follows every later change until it is unregistered.
 */
#include "core/model/DataFilesFolder.h"
#include "core/model/IModelHost.h"
#include "core/model/ModelApp.h"
#include "core/model/StorageData.h"
#include "core/views/ISellerEntryList.h"
#include "data/ArraySizeT.h"
#include "data/CatalogItem.h"
#include "data/Contact.h"
#include "data/ContactHash.h"
#include "data/ContactItems.h"
#include "database/DataBaseProvider.h"

#include <algorithm>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>

namespace Dravnel::Core
{

namespace
{

/// The folder of the contacts' map pictures and logos, under the data-files folder, with a
/// trailing separator.
wxString MapsFolder() { return DataFilesFolder() + "maps" + wxFileName::GetPathSeparator(); }

/// Deletes the contact's map picture and logo; a file that is not there is no error.
void RemovePictureFiles(size_t contactId)
{
    // For contact 42 the two names are "42.png" and "logo_42", the second without an extension.
    // AddNewContact builds the logo name the same way, so the two must change together.
    const wxString folder = MapsFolder();
    for (const wxString& name : {wxString::Format("%zu.png", contactId), wxString::Format("logo_%zu", contactId)})
        if (wxFileExists(folder + name))
            wxRemoveFile(folder + name);
}

// Does not refresh the item count; the caller does that once its entries are in.
void AddEntry(ISellerEntryList* popup, bool isPrivate, const wxString& name, uint64_t id)
{
    if (isPrivate)
        popup->AddPrivate(name, id);
    else
        popup->AddDealer(name, id);
}

/// Position of the contact's entry in the popup; false when it has none.
bool FindEntry(const ISellerEntryList& popup, uint64_t contactId, size_t& position)
{
    // When nothing is found, position ends at the entry count, which is no valid index, so use it
    // only after a true result.
    for (position = 0; position < popup.GetEntryCount(); ++position)
        if (popup.GetEntryId(position) == contactId)
            return true;
    return false;
}

/// Removes the contact's entry from every popup: it stands at the same position in each.
void RemoveEntry(const ArraySellerPopups& popups, uint64_t contactId)
{
    // Only the first popup is searched. If the contact stands at position 2 there, RemoveAt(2)
    // runs on each popup, and one with a different order would lose another contact.
    size_t position = 0;
    if (popups.empty() || !FindEntry(*popups.front(), contactId, position))
        return;
    for (ISellerEntryList* popup : popups)
    {
        popup->RemoveAt(position);
        popup->UpdateItemCount();
    }
}

} // namespace

// Expects an empty popup that is not registered yet, as entries are appended and positions must
// match those of the other popups. The bare pointer is kept, so the popup has to be unregistered
// before it is destroyed.
void ModelApp::RegisterContact(ISellerEntryList* popup)
{
    // Without a popup to copy from, the entries come from m_contacts, where group rows are skipped
    // because they stand for no contact.
    if (!m_sellerPopups.empty())
    {
        // Every popup holds the same entries: the first one has the contacts added since
        // start-up too.
        const ISellerEntryList& first = *m_sellerPopups.front();
        for (size_t position = 0; position < first.GetEntryCount(); ++position)
            AddEntry(popup, first.IsEntryPrivate(position), first.GetEntryName(position), first.GetEntryId(position));
    }
    else
        for (size_t row = 0; row < m_contacts.GetCount(); ++row)
            if (const Contact* contact =
                    m_contacts[row]->IsGroup() ? nullptr : m_contacts[row]->GetItem()->GetContact())
                AddEntry(popup, contact->GetType() != Contact::CONTACT_DEALER, contact->GetName(), contact->GetId());
    popup->UpdateItemCount();
    m_sellerPopups.push_back(popup);
}

void ModelApp::UnRegisterContact(ISellerEntryList* popup)
{
    // Pointers are only compared, nothing is called on the popup, and one that was never
    // registered changes nothing.
    m_sellerPopups.erase(std::remove(m_sellerPopups.begin(), m_sellerPopups.end(), popup), m_sellerPopups.end());
}

// The contact's id is read for the logo name, the offer and the popups only after the provider has
// stored the contact. Keep that order.
bool ModelApp::AddNewContact(Contact* contact)
{
    if (!m_provider || !m_provider->AddNewContact(contact))
    {
        KeepContactError(contact);
        return false;
    }
    if (!contact->GetLogoAddress().empty())
    {
        // With wxPATH_MKDIR_FULL missing parent folders are created too, and a folder that already
        // exists counts as success.
        const wxString folder = MapsFolder();
        // A logo that cannot be fetched is no reason to refuse the contact.
        if (wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL))
            m_host.SavePictureAsPng(contact->GetLogoAddress(), folder + wxString::Format("logo_%zu", contact->GetId()));
    }
    if (CatalogItem* offer = contact->GetSourceCatalogItem())
        offer->SetContactId(contact->GetId());
    ContactHash::GetInstance()->AddToHash(*contact);
    for (ISellerEntryList* popup : m_sellerPopups)
    {
        AddEntry(popup, contact->GetType() != Contact::CONTACT_DEALER, contact->GetName(), contact->GetId());
        popup->UpdateItemCount();
    }
    return true;
}

bool ModelApp::UpdateContact(const Contact* contact)
{
    if (!m_provider || !m_provider->UpdateContact(contact))
    {
        KeepContactError(contact);
        return false;
    }
    // Its numbers and addresses may have changed.
    ContactHash* index = ContactHash::GetInstance();
    // Removal has to come first; the other way round it would take out what was just added.
    index->RemoveFromHash(*contact);
    index->AddToHash(*contact);
    size_t position = 0;
    // The entry keeps its position and only its name changes, so the popups stay aligned. A
    // contact without an entry is passed over.
    if (!m_sellerPopups.empty() && FindEntry(*m_sellerPopups.front(), contact->GetId(), position))
        for (ISellerEntryList* popup : m_sellerPopups)
            popup->SetEntryName(position, contact->GetName());
    return true;
}

// Call it right after the failed provider call, since the text is taken from the provider's last
// exception. It also covers a missing provider, which has no text to give.
void ModelApp::KeepContactError(const Contact* contact)
{
    m_lastError = m_provider ? m_provider->GetExceptionInfo() : wxString(_("The database is not open."));
    wxLogError("The contact \"%s\" (id %zu) was not stored: %s", contact->GetName(), contact->GetId(), m_lastError);
}

void ModelApp::KeepDeleteError(const wxString& contactIds)
{
    m_lastError = m_provider ? m_provider->GetExceptionInfo() : wxString(_("The database is not open."));
    wxLogError("The contacts %s were not deleted: %s", contactIds, m_lastError);
}

// Files, index and popup entries go only after the database has let go of the contact, so a failed
// deletion leaves it complete.
bool ModelApp::DeleteContact(const Contact* contact)
{
    if (!m_provider || !m_provider->DeleteContact(contact))
    {
        KeepDeleteError(wxString::Format("%zu", contact->GetId()));
        return false;
    }
    RemovePictureFiles(contact->GetId());
    ContactHash::GetInstance()->RemoveFromHash(*contact);
    RemoveEntry(m_sellerPopups, contact->GetId());
    return true;
}

bool ModelApp::DeleteContacts(const ArraySizeT& contactIds)
{
    if (!m_provider || !m_provider->DeleteContacts(contactIds))
    {
        wxString ids;
        // Joins the ids for the log: 3, 7 and 12 become "3,7,12".
        for (size_t id : contactIds)
            ids << (ids.empty() ? "" : ",") << id;
        KeepDeleteError(ids);
        return false;
    }
    for (size_t id : contactIds)
        RemovePictureFiles(id);
    ContactHash::GetInstance()->RemoveFromHash(contactIds);
    // Each id is looked up afresh because a removal shifts the entries behind it: with contacts 5
    // and 9 at positions 1 and 2, removing 5 moves 9 to position 1.
    for (size_t id : contactIds)
        RemoveEntry(m_sellerPopups, id);
    return true;
}

bool ModelApp::RereadContacts(Contact::Type type)
{
    ContactItems* contacts = m_storage->GetContacts();
    // Cleared before the provider is checked, so without an open database the result is false and
    // the list stays empty.
    contacts->ClearAll();
    return m_provider && m_provider->LoadContacts(type, contacts);
}

} // namespace Dravnel::Core
