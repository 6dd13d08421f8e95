/*
 * Turns one entered search value into SQL text and tests an offer's index row against a contact.
 * The two functions share no state and never touch the database themselves. The match tries web
 * address, then e-mail, then the number pairs, and stops at the first hit.
 */
#include "database/PendingFromIndexes.h"

#include "data/Contact.h"
#include "data/Parameter.h"
#include "data/SearchCriteriaParameter.h"
#include "data/ShortIndexStruct.h"
#include "database/DataBase.h"

#include <initializer_list>

namespace Dravnel::Core::Pending
{

namespace
{

/// The number is not empty and ends with a non-empty field, letters compared exactly.
bool EndsWithAny(const wxString& number, std::initializer_list<const wxString*> fields)
{
    if (number.empty())
        return false;
    // Every string ends with the empty string, so a blank field would match any number. The test
    // runs one way: "0301234567" matches the field "1234567", but not the reverse.
    for (const wxString* field : fields)
        if (!field->empty() && number.EndsWith(*field))
            return true;
    return false;
}

/// The first number ends with a field; the second counts only when the first is set.
bool PairEndsWithAny(const wxString& first, const wxString& second, std::initializer_list<const wxString*> fields)
{
    return EndsWithAny(first, fields) || (!first.empty() && EndsWithAny(second, fields));
}

} // namespace

wxString GetInsertCriteriaValue(const SearchCriteriaParameter* parameter, unsigned long valueId,
                                unsigned long criteriaId, long dateInsert)
{
    const Parameter* site = parameter->GetParameter();
    // No columns are named, so the values must keep the table's column order. QuoteText supplies
    // the quotes around %s.
    return wxString::Format("INSERT INTO SearchCriteriaParameters VALUES(%zu, %lu, %d, %s, %ld, %lu);", site->GetId(),
                            valueId, site->GetNumber(), DataBase::QuoteText(parameter->MakeString()), dateInsert,
                            criteriaId);
}

bool Compare(const Contact* contact, const ShortIndexStruct* index)
{
    // Without the empty check, two missing addresses would count as equal.
    if (!contact->GetUrl().empty() && contact->GetUrl().IsSameAs(index->indxURL, false))
        return true;
    if (!contact->GetMail().empty() && contact->GetMail().IsSameAs(index->indxMAIL, false))
        return true;
    const auto numbers = {&index->indxMOBILE1, &index->indxMOBILE2, &index->indxPHONE1, &index->indxPHONE2};
    if (PairEndsWithAny(contact->GetMobile1(), contact->GetMobile2(), numbers))
        return true;
    if (PairEndsWithAny(contact->GetFax1(), contact->GetFax2(), numbers))
        return true;
    // Phones are compared with the offer's phone fields only, while mobile and fax numbers are
    // also tried against its mobile fields.
    return PairEndsWithAny(contact->GetPhone1(), contact->GetPhone2(), {&index->indxPHONE1, &index->indxPHONE2});
}

} // namespace Dravnel::Core::Pending
