#pragma once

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

} // namespace Dravnel::Core
