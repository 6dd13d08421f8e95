/*
 * Sorts SQLite failures into the few states the program tells apart and words each one for the
 * user.
 */
#include "database/DataBaseState.h"

#include <sqlite3.h>
#include <wx/intl.h>

namespace Dravnel::Core
{

DataBaseState StateOfError(int code)
{
    // The low byte is the primary code, so extended codes count as their base:
    // SQLITE_BUSY_SNAPSHOT, 517, becomes 5, SQLITE_BUSY.
    switch (code & 0xFF)
    {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return DataBaseState::InUse;
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
        return DataBaseState::NotWritable;
    // SQLITE_OK would land here too, so pass in failures only.
    default:
        return DataBaseState::Damaged;
    }
}

wxString DescribeState(DataBaseState state, const wxString& file, const wxString& reason)
{
    switch (state)
    {
    case DataBaseState::InUse:
        return wxString::Format(_("The database \"%s\" is in use by another program (%s)."), file, reason);
    case DataBaseState::NotWritable:
        return wxString::Format(_("The database \"%s\" cannot be written to (%s)."), file, reason);
    case DataBaseState::Damaged:
        return wxString::Format(_("The database \"%s\" is damaged (%s)."), file, reason);
    case DataBaseState::Sound:
        break;
    }
    return wxString();
}

} // namespace Dravnel::Core
