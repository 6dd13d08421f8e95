#pragma once

#include <wx/string.h>

namespace Dravnel::Core
{

class Contact;
class SearchCriteriaParameter;
struct ShortIndexStruct;

/// Stand-ins for the query builder's stored-value insert and the provider's contact match,
/// which the offer-index work adds as members. Callers switch to those members when they
/// land and this file goes.
namespace Pending
{

/// One INSERT of a stored search-request value: the site parameter's id, valueId, the
/// parameter's number, the entered value as a text literal, dateInsert (Unix seconds) and
/// criteriaId, ending with ";".
wxString GetInsertCriteriaValue(const SearchCriteriaParameter* parameter, unsigned long valueId,
                                unsigned long criteriaId, long dateInsert);

/// True when an offer's indexed contact fields belong to the contact: equal web address or
/// e-mail (ignoring case), or one of the contact's numbers ending with one of the offer's.
bool Compare(const Contact* contact, const ShortIndexStruct* index);

} // namespace Pending
} // namespace Dravnel::Core
