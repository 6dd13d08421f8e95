/*
 * Keeps sorted lists for phones, web addresses, e-mails and Skype names, each pairing a text with
 * a contact id, and finds the contact behind a text by binary search. AddToHash enters a contact's
 * texts, RemoveFromHash takes them out by id, and the combined lookups stop at the first text that
 * matches. Two locks divide the work: m_lock covers an object's lists, g_instanceLock the pointer
 * to the single object. A changed contact has to be removed before it is added again, since adding
 * does not clear the entries of its old texts.
 */
#include "data/ContactHash.h"

#include "data/CatalogItem.h"
#include "data/Contact.h"
#include "data/ShortIndexStruct.h"

#include <mutex>

namespace Dravnel::Core
{

ContactHash* ContactHash::m_instance = nullptr;

namespace
{

/// Guards the single instance: pool workers that store offers may be the first to ask for it.
std::mutex g_instanceLock;

} // namespace

void ContactHash::TextIds::Add(const wxString& text, size_t id)
{
    if (text.empty())
        return;
    // The sorted list returns the position it gave the text, and the id goes in at the same one.
    // With texts a, c and ids 4, 9, adding b with id 6 yields position 1 and the ids 4, 6, 9.
    ids.Insert(id, texts.Add(text));
}

size_t ContactHash::TextIds::Find(const wxString& text) const
{
    if (text.empty())
        return 0;
    // When several contacts hold the text, one of their ids is returned; callers cannot choose
    // which.
    const int position = texts.Index(text);
    return position == wxNOT_FOUND ? 0 : ids[static_cast<size_t>(position)];
}

void ContactHash::TextIds::RemoveAll(size_t id)
{
    // Walking from the end keeps the positions still to be visited unchanged when an entry goes.
    for (size_t i = ids.GetCount(); i > 0; --i)
    {
        if (ids[i - 1] != id)
            continue;
        texts.RemoveAt(i - 1);
        ids.RemoveAt(i - 1);
    }
}

void ContactHash::TextIds::RemoveLast(size_t id)
{
    for (size_t i = ids.GetCount(); i > 0; --i)
    {
        if (ids[i - 1] != id)
            continue;
        texts.RemoveAt(i - 1);
        ids.RemoveAt(i - 1);
        return;
    }
}

void ContactHash::TextIds::Clear()
{
    texts.Clear();
    ids.Clear();
}

ContactHash::~ContactHash()
{
    {
        // This lock is released before the instance lock is taken, so the two are not held
        // together here.
        wxCriticalSectionLocker lock(m_lock);
        m_phones.Clear();
        m_urls.Clear();
        m_mails.Clear();
        m_skypes.Clear();
    }
    std::lock_guard<std::mutex> lock(g_instanceLock);
    if (m_instance == this)
        m_instance = nullptr;
}

ContactHash* ContactHash::GetInstance()
{
    std::lock_guard<std::mutex> lock(g_instanceLock);
    if (!m_instance)
        m_instance = new ContactHash();
    return m_instance;
}

bool ContactHash::SetInstance(ContactHash* index)
{
    std::lock_guard<std::mutex> lock(g_instanceLock);
    if (m_instance)
        return false;
    m_instance = index;
    return true;
}

void ContactHash::Free()
{
    // The destructor resets m_instance, and a null pointer is fine because delete ignores it.
    ContactHash* instance = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_instanceLock);
        instance = m_instance;
    }
    // Outside the lock: the destructor takes it to forget the instance.
    delete instance;
}

void ContactHash::AddToHash(const Contact& contact)
{
    wxCriticalSectionLocker lock(m_lock);
    const size_t id = contact.GetId();
    // Fax numbers share the list with phones, so an offer's phone can match a contact's fax. Two
    // equal numbers of one contact make two entries, which is why phones are removed with
    // RemoveAll.
    for (const wxString* phone : {&contact.GetMobile1(), &contact.GetMobile2(), &contact.GetFax1(), &contact.GetFax2(),
                                  &contact.GetPhone1(), &contact.GetPhone2()})
        m_phones.Add(*phone, id);
    m_urls.Add(contact.GetUrl(), id);
    m_mails.Add(contact.GetMail(), id);
    m_skypes.Add(contact.GetSkype(), id);
}

void ContactHash::RemoveFromHash(const Contact& contact)
{
    ArraySizeT ids;
    ids.Add(contact.GetId());
    RemoveFromHash(ids);
}

void ContactHash::RemoveFromHash(const ArraySizeT& ids)
{
    wxCriticalSectionLocker lock(m_lock);
    for (size_t id : ids)
        m_phones.RemoveAll(id);
    // A contact has one web address, e-mail address and Skype name at most.
    for (TextIds* list : {&m_urls, &m_mails, &m_skypes})
        for (size_t id : ids)
            list->RemoveLast(id);
}

size_t ContactHash::GetContactIdByPhone(const wxString& phone) const
{
    wxCriticalSectionLocker lock(m_lock);
    return m_phones.Find(phone);
}

size_t ContactHash::GetContactIdByUrl(const wxString& url) const
{
    wxCriticalSectionLocker lock(m_lock);
    return m_urls.Find(url);
}

size_t ContactHash::GetContactIdByMail(const wxString& mail) const
{
    wxCriticalSectionLocker lock(m_lock);
    return m_mails.Find(mail);
}

size_t ContactHash::GetContactIdBySkype(const wxString& skype) const
{
    wxCriticalSectionLocker lock(m_lock);
    return m_skypes.Find(skype);
}

size_t ContactHash::FindFirst(const wxString* const phones[6], const wxString& url, const wxString& mail,
                              const wxString& skype) const
{
    wxCriticalSectionLocker lock(m_lock);
    // A phone match outranks the rest: if the second number belongs to contact 7 and the web
    // address to contact 3, the result is 7. One lock spans all lookups, so no other thread can
    // change the lists between them.
    for (size_t i = 0; i < 6; ++i)
        if (const size_t id = m_phones.Find(*phones[i]))
            return id;
    if (const size_t id = m_urls.Find(url))
        return id;
    if (const size_t id = m_mails.Find(mail))
        return id;
    return m_skypes.Find(skype);
}

size_t ContactHash::GetContactId(const ShortIndexStruct& index) const
{
    const wxString* const phones[6] = {&index.indxPHONE1,  &index.indxPHONE2, &index.indxMOBILE1,
                                       &index.indxMOBILE2, &index.indxFAX1,   &index.indxFAX2};
    return FindFirst(phones, index.indxURL, index.indxMAIL, index.indxSKYPE);
}

size_t ContactHash::GetContactId(const Contact& contact) const
{
    // The getters return references to the contact's members, so these pointers stay valid during
    // the call.
    const wxString* const phones[6] = {&contact.GetPhone1(),  &contact.GetPhone2(), &contact.GetMobile1(),
                                       &contact.GetMobile2(), &contact.GetFax1(),   &contact.GetFax2()};
    return FindFirst(phones, contact.GetUrl(), contact.GetMail(), contact.GetSkype());
}

size_t ContactHash::GetContactId(const CatalogItem& offer) const
{
    // Every token counts, empty ones included (they find nothing); no escape character.
    const wxArrayString numbers = wxSplit(offer.GetPhone(), ',', '\0');
    // Locked only after the split. For "111,,222" the tokens are 111, an empty text and 222; the
    // empty one yields 0 and the loop goes on.
    wxCriticalSectionLocker lock(m_lock);
    for (const wxString& number : numbers)
        if (const size_t id = m_phones.Find(number))
            return id;
    return 0;
}

} // namespace Dravnel::Core
