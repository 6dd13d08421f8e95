#pragma once

#include "data/ArraySizeT.h"

#include <wx/arrstr.h>
#include <wx/string.h>
#include <wx/thread.h>

namespace Dravnel::Core
{

class CatalogItem;
class Contact;
struct ShortIndexStruct;

/// The process-wide index from the contacts' phone numbers, web addresses, e-mail
/// addresses and Skype names to the contacts' ids, so that a found offer's seller is
/// known without a database query. Texts compare exactly (character codes, case-
/// sensitive); a text held by several contacts has one entry per contact. Every operation
/// holds the index's recursive lock: the main thread changes it while the threads that
/// store offers look sellers up.
class ContactHash
{
public:
    ContactHash() = default;
    /// Empties the lists and forgets the single instance if this is it.
    ~ContactHash();
    ContactHash(const ContactHash&) = delete;
    ContactHash& operator=(const ContactHash&) = delete;

    /// Created empty on first use; any thread may ask.
    static ContactHash* GetInstance();
    /// Makes `index` the single instance, owned from then on, when there is none yet;
    /// otherwise nothing changes, the caller keeps it and false is returned.
    static bool SetInstance(ContactHash* index);
    /// Deletes the single instance at shut-down.
    static void Free();

    /// Indexes the contact's id under each of its non-empty numbers and addresses.
    void AddToHash(const Contact& contact);
    /// Removes the entries of the contact's id, whatever texts the contact holds now.
    void RemoveFromHash(const Contact& contact);
    /// Removes the entries of every given contact id.
    void RemoveFromHash(const ArraySizeT& ids);

    /// The id stored with an equal text; 0 for an empty text or none.
    size_t GetContactIdByPhone(const wxString& phone) const;
    size_t GetContactIdByUrl(const wxString& url) const;
    size_t GetContactIdByMail(const wxString& mail) const;
    size_t GetContactIdBySkype(const wxString& skype) const;

    /// The seller of an offer by its index row: phone1, phone2, mobile1, mobile2, fax1,
    /// fax2, then web address, e-mail and Skype name; the first match wins, 0 for none.
    size_t GetContactId(const ShortIndexStruct& index) const;
    /// A stored contact sharing a text with `contact`, searched in the same order.
    size_t GetContactId(const Contact& contact) const;
    /// The seller of an offer by its phone text: each ","-separated number in turn.
    size_t GetContactId(const CatalogItem& offer) const;

private:
    /// Texts in ascending order with the contact id of each at the same position.
    struct TextIds
    {
        wxSortedArrayString texts;
        ArraySizeT ids;

        void Add(const wxString& text, size_t id);
        size_t Find(const wxString& text) const;
        /// Removes every entry of the id.
        void RemoveAll(size_t id);
        /// Removes the last entry of the id only.
        void RemoveLast(size_t id);
        void Clear();
    };

    /// The first non-zero id of the texts looked up as phones, then of url, mail and skype.
    size_t FindFirst(const wxString* const phones[6], const wxString& url, const wxString& mail,
                     const wxString& skype) const;

    TextIds m_phones;
    TextIds m_urls;
    TextIds m_mails;
    TextIds m_skypes;
    mutable wxCriticalSection m_lock{wxCRITSEC_DEFAULT}; // recursive

    static ContactHash* m_instance;
};

} // namespace Dravnel::Core
