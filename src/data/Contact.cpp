/*
 * Copies contacts, joins their phone numbers and decides whether two contacts match. Clone and
 * CopyData share CopyTexts for the address and communication fields, so a new field of that kind
 * belongs there. Clone also carries over the id, insertion date and logo address, whereas CopyData
 * leaves those and the type of the target as they are. Compare needs just one matching phone, fax,
 * mobile, url, mail or skype; names and addresses play no part.
 */
#include "data/Contact.h"

namespace Dravnel::Core
{

namespace
{

bool EqualsAny(const wxString& text, std::initializer_list<const wxString*> others)
{
    // Without this check two contacts that both lack a number would match on the empty text.
    if (text.empty())
        return false;
    for (const wxString* other : others)
        if (text == *other)
            return true;
    return false;
}

/// A pair of numbers of `a` (the second counts only when the first is set) found among
/// `others`.
bool PairMatches(const wxString& first, const wxString& second, std::initializer_list<const wxString*> others)
{
    return !first.empty() && (EqualsAny(first, others) || EqualsAny(second, others));
}

// Testing one side for emptiness is enough, since a non-empty text cannot equal an empty one.
bool SameIgnoringCase(const wxString& a, const wxString& b) { return !a.empty() && a.IsSameAs(b, false); }

} // namespace

Contact::Contact(Type type) : m_type(type) {}

Contact::Contact(Type type, const wxString& name) : m_type(type), m_name(name) {}

Contact* Contact::Clone() const
{
    auto* copy = new Contact(m_type, m_name);
    copy->SetId(m_id);
    copy->m_dateInsert = m_dateInsert;
    copy->m_information = m_information;
    copy->m_rating = m_rating;
    copy->CopyTexts(*this);
    copy->m_logoAddress = m_logoAddress;
    return copy;
}

void Contact::CopyData(const Contact* from)
{
    if (!from || from == this)
        return;
    m_name = from->m_name;
    m_information = from->m_information;
    m_rating = from->m_rating;
    CopyTexts(*from);
}

void Contact::CopyTexts(const Contact& from)
{
    m_countryName = from.m_countryName;
    m_country = from.m_country;
    m_state = from.m_state;
    m_zipCode = from.m_zipCode;
    m_city = from.m_city;
    m_street = from.m_street;
    m_address = from.m_address;
    m_phone1 = from.m_phone1;
    m_phone2 = from.m_phone2;
    m_mobile1 = from.m_mobile1;
    m_mobile2 = from.m_mobile2;
    m_fax1 = from.m_fax1;
    m_fax2 = from.m_fax2;
    m_url = from.m_url;
    m_mail = from.m_mail;
    m_skype = from.m_skype;
    m_aol = from.m_aol;
    m_msn = from.m_msn;
    m_icq = from.m_icq;
}

wxString Contact::GetAllPhone(const Contact* contact)
{
    wxString all;
    if (!contact)
        return all;
    for (const wxString* phone : {&contact->m_phone1, &contact->m_phone2, &contact->m_mobile1, &contact->m_mobile2})
    {
        if (phone->empty())
            continue;
        // The comma goes in front of later numbers, so skipped ones leave no gap: phone1 11 and
        // mobile1 33 give 11,33.
        if (!all.empty())
            all << ',';
        all << *phone;
    }
    return all;
}

bool Contact::Compare(const Contact* a, const Contact* b)
{
    if (!a || !b)
        return false;
    // The order of the arguments matters: faxes and mobiles of a are also sought among the phones
    // of b, but not the reverse. If a has fax1 55 and b has phone1 55 and nothing else is set,
    // Compare(a, b) is true and Compare(b, a) is false.
    return PairMatches(a->m_phone1, a->m_phone2, {&b->m_phone1, &b->m_phone2}) ||
           SameIgnoringCase(a->m_url, b->m_url) || SameIgnoringCase(a->m_mail, b->m_mail) ||
           SameIgnoringCase(a->m_skype, b->m_skype) ||
           PairMatches(a->m_fax1, a->m_fax2, {&b->m_fax1, &b->m_fax2, &b->m_phone1, &b->m_phone2}) ||
           PairMatches(a->m_mobile1, a->m_mobile2, {&b->m_mobile1, &b->m_mobile2, &b->m_phone1, &b->m_phone2});
}

} // namespace Dravnel::Core
