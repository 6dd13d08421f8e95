/*
 * Keeps the lines of a detail page, extended texts filed by name, and one contact. The contact is
 * either handed in through FillContact or built there on demand: each line is copied into the
 * field its map type names, then comma-separated number lists are spread over the numbered fields.
 * Lines, texts and contact are owned here and deleted with the object.
 */
#include "data/DetailInfo.h"

#include "data/Contact.h"

#include <vector>

namespace Dravnel::Core
{

namespace
{

/// Contact columns filled from the lines, by the line's map field.
enum ContactMapField
{
    // These numbers are compared with the line's GetMapType, so they cannot be renumbered freely;
    // a number without a name here, such as 8 or 10, is skipped by CopyLine.
    FIELD_TYPE = 1,
    FIELD_NAME = 2,
    FIELD_COUNTRY = 3,
    FIELD_STATE = 4,
    FIELD_ZIP = 5,
    FIELD_CITY = 6,
    FIELD_PHONE = 7,
    FIELD_MOBILE = 9,
    FIELD_FAX = 11,
    FIELD_URL = 13,
    FIELD_MAIL = 14,
    FIELD_SKYPE = 15,
    FIELD_AOL = 16,
    FIELD_MSN = 17,
    FIELD_ICQ = 18,
    FIELD_ADDRESS = 20,
    FIELD_LOGO = 21
};

std::vector<wxString> SplitAtComma(const wxString& text)
{
    // Starting with one empty token means the result is never empty, so callers may read tokens[0]
    // unchecked. "a,,b" gives "a", "" and "b"; blanks around a comma are kept.
    std::vector<wxString> tokens(1);
    for (wxUniChar c : text)
    {
        if (c == ',')
            tokens.emplace_back();
        else
            tokens.back() += c;
    }
    return tokens;
}

Contact::Type ReadContactType(const wxString& text)
{
    long value = 0;
    // The range is checked before the cast; text that is not a whole number, or is out of range,
    // reads as CONTACT_NOT_SET.
    if (text.ToLong(&value) && value >= Contact::CONTACT_DEALER && value <= Contact::CONTACT_NOT_SET)
        return static_cast<Contact::Type>(value);
    return Contact::CONTACT_NOT_SET;
}

void CopyLine(Contact& contact, const DetailInfoItem& item)
{
    const wxString& text = item.GetValueText();
    switch (item.GetMapType())
    {
    case FIELD_TYPE:
        // An empty type line leaves the type alone, while the other fields pass empty text on to
        // their setters.
        if (!text.empty())
            contact.SetType(ReadContactType(text));
        break;
    case FIELD_NAME:
        contact.SetName(text);
        break;
    case FIELD_COUNTRY:
        contact.SetCountry(text);
        break;
    case FIELD_STATE:
        contact.SetState(text);
        break;
    case FIELD_ZIP:
        contact.SetZipCode(text);
        break;
    case FIELD_CITY:
        // The city is the one field taken from the line's label instead of its text.
        contact.SetCity(item.GetValueLabel());
        break;
    case FIELD_PHONE:
        contact.SetPhone1(text);
        break;
    case FIELD_MOBILE:
        contact.SetMobile1(text);
        break;
    case FIELD_FAX:
        contact.SetFax1(text);
        break;
    case FIELD_URL:
        contact.SetUrl(text);
        break;
    case FIELD_MAIL:
        contact.SetMail(text);
        break;
    case FIELD_SKYPE:
        contact.SetSkype(text);
        break;
    case FIELD_AOL:
        contact.SetAol(text);
        break;
    case FIELD_MSN:
        contact.SetMsn(text);
        break;
    case FIELD_ICQ:
        contact.SetIcq(text);
        break;
    case FIELD_ADDRESS:
        contact.SetAddress(text);
        break;
    case FIELD_LOGO:
        contact.SetLogoAddress(text);
        break;
    default:
        break;
    }
}

/// Tokens 3 and 4 of a mobile or fax list are ordinary numbers: each fills phone1 when it
/// is still empty, else phone2.
void SpreadToPhones(Contact& contact, const std::vector<wxString>& tokens)
{
    // With phone1 empty, the list "a,b,c,d" puts c into phone1 and d into phone2. Tokens after the
    // fourth are dropped.
    for (size_t i = 2; i < 4 && i < tokens.size(); ++i)
    {
        if (contact.GetPhone1().empty())
            contact.SetPhone1(tokens[i]);
        else
            contact.SetPhone2(tokens[i]);
    }
}

/// A site gives several numbers of one kind as one comma-separated value: spread them
/// over the numbered fields.
void SpreadNumberLists(Contact& contact)
{
    if (!contact.GetMobile1().empty())
    {
        const std::vector<wxString> tokens = SplitAtComma(contact.GetMobile1());
        contact.SetMobile1(tokens[0]);
        if (tokens.size() > 1)
            contact.SetMobile2(tokens[1]);
        SpreadToPhones(contact, tokens);
    }
    if (!contact.GetFax1().empty())
    {
        const std::vector<wxString> tokens = SplitAtComma(contact.GetFax1());
        contact.SetFax1(tokens[0]);
        if (tokens.size() > 1)
            contact.SetFax2(tokens[1]);
        SpreadToPhones(contact, tokens);
    }
    // Comes last, so a second number in the phone value itself replaces one that the mobile or fax
    // list put into phone2.
    if (!contact.GetPhone1().empty())
    {
        const std::vector<wxString> tokens = SplitAtComma(contact.GetPhone1());
        contact.SetPhone1(tokens[0]);
        if (tokens.size() > 1)
            contact.SetPhone2(tokens[1]);
    }
}

} // namespace

DetailInfo::DetailInfo() = default;

DetailInfo::~DetailInfo()
{
    for (size_t i = 0; i < m_items.GetCount(); ++i)
        delete m_items[i];
}

void DetailInfo::AddItem(DetailInfoItem* item)
{
    if (item)
        m_items.Add(item);
}

void DetailInfo::AddExtendedItem(const wxString& name, const wxString& text, int language)
{
    // An entry already filed under the name is deleted, so a pointer GetExtendedItem returned for
    // it earlier must not be used any more.
    m_extended[name] = std::make_unique<ExtendedData>(text, language);
}

bool DetailInfo::IsExistsExtendedItem(const wxString& name) const { return m_extended.count(name) > 0; }

void DetailInfo::RemoveExtendedItem(const wxString& name) { m_extended.erase(name); }

ExtendedData* DetailInfo::GetExtendedItem(const wxString& name) const
{
    const auto found = m_extended.find(name);
    return found == m_extended.end() ? nullptr : found->second.get();
}

void DetailInfo::FillContact(Contact* contact)
{
    if (contact)
    {
        // Takes ownership of the contact. Without the test, handing back the contact already held
        // would make reset delete it and keep a dangling pointer.
        if (contact != m_contact.get())
            m_contact.reset(contact);
        return;
    }
    // A contact that exists is not rebuilt, so lines added after the first build do not reach it.
    if (!m_contact)
        BuildContactFromItems();
}

void DetailInfo::BuildContactFromItems()
{
    m_contact = std::make_unique<Contact>();
    for (size_t i = 0; i < m_items.GetCount(); ++i)
        CopyLine(*m_contact, *m_items[i]);
    SpreadNumberLists(*m_contact);
}

// A deep copy that the caller must delete; it shares no line, text or contact with this object.
DetailInfo* DetailInfo::Clone() const
{
    auto* copy = new DetailInfo();
    for (size_t i = 0; i < m_items.GetCount(); ++i)
        copy->AddItem(m_items[i]->Clone());
    for (const auto& [name, data] : m_extended)
        copy->m_extended[name].reset(data->Clone());
    if (m_contact)
        copy->m_contact.reset(m_contact->Clone());
    copy->m_showOriginal = m_showOriginal;
    return copy;
}

} // namespace Dravnel::Core
