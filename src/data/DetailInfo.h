#pragma once

#include "data/DetailInfoItems.h"
#include "data/ExtendedHash.h"

#include <memory>
#include <wx/string.h>

namespace Dravnel::Core
{

class Contact;

/// The detail of one offer: its detail lines, its named free texts (the description and
/// its translations), the seller contact and whether the original description is shown.
/// Owned by its offer record; used by one thread at a time and handed between threads
/// as a clone or as its stored text.
class DetailInfo
{
public:
    DetailInfo();
    ~DetailInfo();
    DetailInfo(const DetailInfo&) = delete;
    DetailInfo& operator=(const DetailInfo&) = delete;

    /// Appends a line; the detail owns it.
    void AddItem(DetailInfoItem* item);
    /// Stores an entry under the name, replacing (and destroying) one stored before.
    void AddExtendedItem(const wxString& name, const wxString& text, int language);
    bool IsExistsExtendedItem(const wxString& name) const;
    /// Destroys the entry of the name, if any.
    void RemoveExtendedItem(const wxString& name);
    /// The entry of the name, still owned by the detail (callers may change its text); null
    /// when there is none.
    ExtendedData* GetExtendedItem(const wxString& name) const;
    const ExtendedHash& GetExtendedItems() const { return m_extended; }
    /// The lines; items added or removed here by a view are owned by the detail while in
    /// the list.
    DetailInfoItems& GetItems() { return m_items; }
    const DetailInfoItems& GetItems() const { return m_items; }
    /// The seller contact (owned), null when none.
    Contact* GetContact() const { return m_contact.get(); }
    /// Attaches a seller: a given contact replaces the one held (the detail owns it);
    /// without one, a contact is built from the lines unless the detail has one already.
    void FillContact(Contact* contact);

    bool ShowOriginalDescription() const { return m_showOriginal; }
    void SetOriginalDescriptionFlag(bool showOriginal) { m_showOriginal = showOriginal; }

    /// A deep copy owned by the caller.
    DetailInfo* Clone() const;

private:
    /// Builds the contact from the lines' map fields.
    void BuildContactFromItems();

    std::unique_ptr<Contact> m_contact;
    DetailInfoItems m_items;
    ExtendedHash m_extended;
    bool m_showOriginal = false;
};

} // namespace Dravnel::Core
