#pragma once

#include <wx/string.h>

namespace Dravnel::Core
{

/// What the connection found out about its file when it was opened or checked. Only a
/// damaged file calls for a repair: a file in use or one that cannot be written is reported
/// and left as it is.
enum class DataBaseState
{
    Sound,
    /// A table cannot be read: a repair may rebuild the file.
    Damaged,
    /// Another connection (another program) holds a lock on the file.
    InUse,
    /// The file, or the folder SQLite keeps its "-wal" and "-shm" files in, is read-only.
    NotWritable
};

/// What a failed read or write says about the file, from SQLite's result code: a lock held
/// elsewhere or a read-only file is no damage, and a repair would only replace a file
/// another program is writing.
DataBaseState StateOfError(int code);

/// The reason told to the user for a state other than sound, quoting the file and SQLite's
/// own words; empty for a sound file.
wxString DescribeState(DataBaseState state, const wxString& file, const wxString& reason);

} // namespace Dravnel::Core
