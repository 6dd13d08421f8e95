#pragma once

#include <cstddef>
#include <vector>
#include <wx/string.h>

namespace Dravnel::Core
{

class SearchCriteriaParameter;

/// One value of an offer's full index, as one row of table CatalogIndex stores it: a value
/// id, a whole or real number (digitalValue) or a text. The offer's index writer and the
/// duplicate key of a new offer both take the rows from here, so the key built in memory
/// equals the key read back from the stored rows.
struct CatalogIndexValue
{
    enum Kind
    {
        VALUE_ID,
        WHOLE,
        REAL,
        TEXT
    };

    Kind kind = TEXT;
    size_t valueId = 0;
    long whole = 0;
    double real = 0.0;
    wxString text;

    /// The rows one parameter value of an offer is stored as: none for a short-index
    /// parameter, a contact field (map field types 7 to 18) or a parameter that is not
    /// searchable; every chosen value id of a multiple choice; the first chosen value id of
    /// a single choice without range; else the entered value typed by the parameter's
    /// default value.
    static std::vector<CatalogIndexValue> FromEntry(const SearchCriteriaParameter& entry);

    /// The real number as it is written into a statement and into a duplicate key (at most
    /// two decimals); a number that is not finite is written as 0.
    static wxString RealText(double value);
};

} // namespace Dravnel::Core
