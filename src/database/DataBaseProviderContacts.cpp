/*
 * Stores contacts in the Contact table and keeps the offers in CatalogItem tied to them through
 * contactId. Loading builds one SELECT from type, search, filter and sort order, and GetContact
 * turns a row into an object by column position. Those positions follow from "ROWID,*" and the
 * value order AddNewContact writes, so the SELECTs, the INSERT and ContactTexts have to change
 * together. A contactId of 0 means that an offer has no contact: adding a contact claims matching
 * offers that hold 0, and deleting one sets its offers back to 0.
 */
#include "data/ArraySizeT.h"
#include "data/Contact.h"
#include "data/ContactItems.h"
#include "data/CountryInformation.h"
#include "data/ShortIndexStruct.h"
#include "database/DataBase.h"
#include "database/DataBaseProvider.h"
#include "database/SqlQueryBuilder.h"

#include <array>
#include <memory>
#include <utility>
#include <vector>
#include <wx/datetime.h>

namespace Dravnel::Core
{

namespace
{

/// The columns a contact quick search looks in, in condition order.
const char* const SEARCH_COLUMNS[] = {"name",   "information", "state",   "zip_code", "city", "street", "address",
                                      "phone1", "phone2",      "mobile1", "mobile2",  "fax1", "fax2",   "url",
                                      "mail",   "skype",       "aol",     "msn",      "icq"};

/// Every text column from country to icq, in table order, with the contact's value.
std::array<std::pair<const char*, const wxString*>, 18> ContactTexts(const Contact* contact)
{
    // The order matters: AddNewContact writes these values by position after the first five
    // columns, so they come back as result columns 6 to 23, where GetContact reads them.
    // UpdateContact takes the column names from the same list. The pointers refer to strings the
    // contact returns by reference, so the array must not outlive the contact.
    return {{{"country", &contact->GetCountry()},
             {"state", &contact->GetState()},
             {"zip_code", &contact->GetZipCode()},
             {"city", &contact->GetCity()},
             {"street", &contact->GetStreet()},
             {"address", &contact->GetAddress()},
             {"phone1", &contact->GetPhone1()},
             {"phone2", &contact->GetPhone2()},
             {"mobile1", &contact->GetMobile1()},
             {"mobile2", &contact->GetMobile2()},
             {"fax1", &contact->GetFax1()},
             {"fax2", &contact->GetFax2()},
             {"url", &contact->GetUrl()},
             {"mail", &contact->GetMail()},
             {"skype", &contact->GetSkype()},
             {"aol", &contact->GetAol()},
             {"msn", &contact->GetMsn()},
             {"icq", &contact->GetIcq()}}};
}

/// The ORDER BY of a sort column. A descending sort by the full address reverses each of
/// its columns: with one " DESC" at the end only the street would be reversed.
void AppendContactOrder(ContactItems::SORT_BY sortBy, bool ascending, wxString& sql)
{
    std::vector<const char*> columns;
    switch (sortBy)
    {
    case ContactItems::SORT_DATE:
        columns = {"dateInsert"};
        break;
    case ContactItems::SORT_NAME:
        columns = {"name"};
        break;
    case ContactItems::SORT_COUNTRY:
        columns = {"country"};
        break;
    case ContactItems::SORT_CITY:
        columns = {"city"};
        break;
    // Descending gives " ORDER BY country DESC, state DESC, city DESC, street DESC"; ascending
    // gives the same list without DESC.
    case ContactItems::SORT_ADDRESS:
        columns = {"country", "state", "city", "street"};
        break;
    case ContactItems::SORT_RATING:
        columns = {"rating"};
        break;
    // No clause is appended, so the order of the rows is left to SQLite.
    case ContactItems::SORT_NONE:
        return;
    }
    for (size_t i = 0; i < columns.size(); ++i)
    {
        sql << (i == 0 ? " ORDER BY " : ", ") << columns[i];
        if (!ascending)
            sql << " DESC";
    }
}

} // namespace

bool DataBaseProvider::LoadContacts(Contact::Type type, ContactItems* items)
{
    // WHERE 1 is true for every row and lets the type, search and filter conditions each start
    // with AND, whichever of them are present.
    wxString sql = "SELECT ROWID,* FROM Contact WHERE 1";
    if (type != Contact::CONTACT_NOT_SET)
        sql << wxString::Format(" AND contact_typeID = %d", static_cast<int>(type));
    // Conditions have to be appended before the sort, as SQL accepts them only ahead of ORDER BY.
    InitSearchFilterQueryPart(items, sql);
    AppendContactOrder(items->GetSortedBy(), items->GetSortedAscending(), sql);

    sqlite3_stmt* stmt = nullptr;
    if (!m_database->SelectQuery(sql, &stmt))
        return false;
    // SelectQuery leaves the statement on the first row, which is why GetContactById can read
    // without a step. The reset rewinds it; otherwise the loop's first step would skip that row.
    sqlite3_reset(stmt);
    while (sqlite3_step(stmt) == SQLITE_ROW)
        items->Add(GetContact(stmt));
    m_database->CloseRecordSet(stmt);
    return true;
}

// Search and filter play no part here: the count covers the whole table or one contact type, so it
// can exceed what LoadContacts returns for a narrowed list.
bool DataBaseProvider::ShowContactsCount(Contact::Type type, size_t& count)
{
    if (type == Contact::CONTACT_NOT_SET)
        return GetCount("SELECT COUNT(*) FROM Contact", count);
    return GetCount(wxString::Format("SELECT COUNT(*) FROM Contact WHERE contact_typeID = %d", static_cast<int>(type)),
                    count);
}

// Returns a new object that the caller owns, or nullptr both when the query fails and when no row
// has this id.
Contact* DataBaseProvider::GetContactById(size_t contactId)
{
    sqlite3_stmt* stmt = nullptr;
    if (!m_database->SelectQuery(wxString::Format("SELECT ROWID,* FROM Contact WHERE ROWID = %zu", contactId), &stmt))
        return nullptr;
    // A data count of 0 means that the statement is not on a row, so nothing was found.
    Contact* contact = sqlite3_data_count(stmt) > 0 ? GetContact(stmt) : nullptr;
    m_database->CloseRecordSet(stmt);
    return contact;
}

// Expects the statement on a row of "SELECT ROWID,* FROM Contact", where column 0 is the ROWID and
// column 1 the type. The caller owns the returned object; until the release at the end, the
// unique_ptr frees it if a setter throws.
Contact* DataBaseProvider::GetContact(sqlite3_stmt* stmt)
{
    auto contact = std::make_unique<Contact>(static_cast<Contact::Type>(DataBase::GetFieldInt(1, stmt)));
    contact->SetId(DataBase::GetId(0, stmt));
    contact->SetDateInsert(DataBase::GetFieldDateTime(2, stmt, wxDateTime::Now()));
    contact->SetName(DataBase::GetFieldString(3, stmt));
    contact->SetInformation(DataBase::GetFieldString(4, stmt));
    contact->SetRating(static_cast<short>(DataBase::GetFieldInt(5, stmt)));
    contact->SetCountry(DataBase::GetFieldString(6, stmt));
    // The table holds just the country code, so the name is looked up on each load. A negative
    // index means that the code is unknown, and the country name is then not set.
    const CountryInformation* countries = CountryInformation::GetInstance();
    const int row = countries->GetCountryIndexByISOCode(contact->GetCountry());
    if (row >= 0)
        contact->SetCountryName(countries->GetName(static_cast<size_t>(row)));
    contact->SetState(DataBase::GetFieldString(7, stmt));
    contact->SetZipCode(DataBase::GetFieldString(8, stmt));
    contact->SetCity(DataBase::GetFieldString(9, stmt));
    contact->SetStreet(DataBase::GetFieldString(10, stmt));
    contact->SetAddress(DataBase::GetFieldString(11, stmt));
    contact->SetPhone1(DataBase::GetFieldString(12, stmt));
    contact->SetPhone2(DataBase::GetFieldString(13, stmt));
    contact->SetMobile1(DataBase::GetFieldString(14, stmt));
    contact->SetMobile2(DataBase::GetFieldString(15, stmt));
    contact->SetFax1(DataBase::GetFieldString(16, stmt));
    contact->SetFax2(DataBase::GetFieldString(17, stmt));
    contact->SetUrl(DataBase::GetFieldString(18, stmt));
    contact->SetMail(DataBase::GetFieldString(19, stmt));
    contact->SetSkype(DataBase::GetFieldString(20, stmt));
    contact->SetAol(DataBase::GetFieldString(21, stmt));
    contact->SetMsn(DataBase::GetFieldString(22, stmt));
    contact->SetIcq(DataBase::GetFieldString(23, stmt));
    return contact.release();
}

bool DataBaseProvider::AddNewContact(Contact* contact)
{
    // The values go in by position, without column names: five here and eighteen from
    // ContactTexts, 23 in all. ROWID is not among them, so SQLite assigns it.
    wxString sql = wxString::Format(
        "INSERT INTO Contact VALUES(%d, %s, %s, %s, %d", static_cast<int>(contact->GetType()),
        DataBase::QuoteText(wxDateTime::Now().FormatISOCombined('T')), DataBase::QuoteText(contact->GetName()),
        DataBase::QuoteText(contact->GetInformation()), static_cast<int>(contact->GetRating()));
    for (const auto& entry : ContactTexts(contact))
        sql << ", " << DataBase::QuoteText(*entry.second);
    sql << ");";
    {
        // The command threads insert offers meanwhile: the new ROWID must be this insert's.
        wxCriticalSectionLocker lock(m_database->GetSection());
        int64_t id = 0;
        if (!m_database->ExecuteNonQuery(sql, id, &m_errorText))
            return false;
        contact->SetId(static_cast<size_t>(id));
    }
    // This needs the new id, which it writes into the offers, so it comes after SetId. Its result
    // is ignored because false can simply mean that no offer matched, and the contact is stored
    // either way.
    UpdateContactIdInCatalogItems(contact);
    return true;
}

// dateInsert is left out of the SET list, so a contact keeps the time at which it was added.
// Offers are not matched again here, even if a phone number or mail address has changed.
bool DataBaseProvider::UpdateContact(const Contact* contact)
{
    wxString sql =
        wxString::Format("UPDATE Contact SET contact_typeID=%d, name=%s, information=%s, rating=%d",
                         static_cast<int>(contact->GetType()), DataBase::QuoteText(contact->GetName()),
                         DataBase::QuoteText(contact->GetInformation()), static_cast<int>(contact->GetRating()));
    for (const auto& [column, text] : ContactTexts(contact))
        sql << ", " << column << "=" << DataBase::QuoteText(*text);
    sql << wxString::Format(" WHERE ROWID = %zu;", contact->GetId());
    // This form of the call is used for its error text; the id it hands back is of no use after an
    // UPDATE.
    int64_t ignored = 0;
    return m_database->ExecuteNonQuery(sql, ignored, &m_errorText);
}

bool DataBaseProvider::DeleteContact(const Contact* contact)
{
    // One transaction: stopping between the two statements must not leave offers pointing
    // at a contact that is gone.
    const size_t id = contact->GetId();
    int64_t ignored = 0;
    return m_database->ExecuteNonQuery(
        wxString::Format(
            "DELETE FROM Contact WHERE ROWID = %zu;\nUPDATE CatalogItem SET contactId=0 WHERE contactId = %zu;", id,
            id),
        ignored, &m_errorText);
}

bool DataBaseProvider::DeleteContacts(const ArraySizeT& contactIds)
{
    // The same id list serves both statements, so the offers released are those of the contacts
    // deleted.
    const wxString ids = m_queryBuilder->GenarateINListIds(contactIds);
    int64_t ignored = 0;
    return m_database->ExecuteNonQuery(wxString::Format("DELETE FROM Contact WHERE ROWID IN (%s);         UPDATE "
                                                        "CatalogItem SET contactId=0 WHERE contactId IN (%s);",
                                                        ids, ids),
                                       ignored, &m_errorText);
}

// Links the contact to offers that have none yet; offers already linked elsewhere are not selected
// and keep their contact. False covers a failed query as well as no match.
bool DataBaseProvider::UpdateContactIdInCatalogItems(Contact* contact) const
{
    sqlite3_stmt* stmt = nullptr;
    if (!m_database->SelectQuery(
            "SELECT indxURL, indxMAIL, indxSKYPE, indxAOL, indxMSN, indxICQ,         indxMOBILE1, indxMOBILE2, "
            "indxPHONE1, indxPHONE2, indxFAX1, indxFAX2, catalogItemID FROM ShortCatalogIndex INNER JOIN CatalogItem "
            "ON CatalogItem.catalogId=ShortCatalogIndex.catalogItemID WHERE CatalogItem.contactId = 0;",
            &stmt))
        return false;
    // Matching ids are collected first and written in one UPDATE after the record set is closed,
    // so CatalogItem is not changed while it is being read.
    ArraySizeT matched;
    sqlite3_reset(stmt);
    while (sqlite3_step(stmt) == SQLITE_ROW)
    {
        ShortIndexStruct row;
        // The order must mirror the SELECT list: fields[0] takes column 0 (indxURL), fields[11]
        // takes column 11 (indxFAX2), and the offer id follows as column 12. A column added on one
        // side alone would shift values into the wrong fields.
        wxString* fields[] = {&row.indxURL,    &row.indxMAIL,   &row.indxSKYPE,   &row.indxAOL,
                              &row.indxMSN,    &row.indxICQ,    &row.indxMOBILE1, &row.indxMOBILE2,
                              &row.indxPHONE1, &row.indxPHONE2, &row.indxFAX1,    &row.indxFAX2};
        for (size_t i = 0; i < WXSIZEOF(fields); ++i)
            *fields[i] = DataBase::GetFieldString(static_cast<int>(i), stmt);
        if (Compare(contact, &row))
            matched.Add(DataBase::GetId(12, stmt));
    }
    m_database->CloseRecordSet(stmt);
    if (matched.IsEmpty())
        return false;
    return m_database->ExecuteNonQuery(
        wxString::Format("UPDATE CatalogItem SET contactId = %zu WHERE catalogId IN(%s);", contact->GetId(),
                         m_queryBuilder->GenarateINListIds(matched)));
}

void DataBaseProvider::InitSearchFilterQueryPart(ContactItems* items, wxString& sql) const
{
    if (items->IsSearch())
    {
        wxString conditions;
        for (const char* column : SEARCH_COLUMNS)
        {
            if (!conditions.empty())
                conditions << " OR ";
            conditions << SqlQueryBuilder::FillSearchTemplate(items->GetSearchRequest(), column);
        }
        // The parentheses hold the OR chain together. AND binds tighter, so without them "type = 2
        // AND name ... OR city ..." would let in contacts of other types through the city.
        sql << " AND (" << conditions << ")";
    }
    // The filter narrows the result further, by exact equality; an empty field adds no condition.
    const ContactFilter* filter = items->GetFilter();
    if (!filter->GetCity().empty())
        sql << " AND city = " << DataBase::QuoteText(filter->GetCity());
    if (!filter->GetZipCode().empty())
        sql << " AND zip_code = " << DataBase::QuoteText(filter->GetZipCode());
    if (!filter->GetCountryCode().empty())
        sql << " AND country = " << DataBase::QuoteText(filter->GetCountryCode());
}

} // namespace Dravnel::Core
