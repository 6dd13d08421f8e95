#pragma once

#include <wx/string.h>

namespace Dravnel::Core
{

class ArrayFavoriteFolders;
class ArraySizeT;

/// Writes the SQL text behind offer lists, search-request conditions and inserts. Stateless:
/// every call builds a new text, the provider runs it.
class SqlQueryBuilder
{
public:
    /// The ids in array order, each in unsigned decimal from its low 32 bits, joined by ","
    /// without blanks; empty for a missing or empty array.
    wxString GenarateINListIds(const ArraySizeT* ids) const;
    wxString GenarateINListIds(const ArraySizeT& ids) const;
    /// The folders' ids, written the same way.
    wxString GenarateINListIds(const ArrayFavoriteFolders& folders) const;
};

} // namespace Dravnel::Core
