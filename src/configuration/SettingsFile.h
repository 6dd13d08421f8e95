#pragma once

#include <wx/string.h>

namespace Dravnel::Configuration
{

class Settings;

/// Loading and saving of the settings file as a whole, with the fallback to the
/// built-in default. The application object calls it, under its settings lock.
class SettingsFile
{
public:
    /// Reads the file into the store. A file that cannot be read, is not well-formed or nests
    /// elements deeper than a settings file does is kept as "<file>.bad" (".bad.1", ".bad.2"...
    /// when that exists: a backup is never overwritten; an empty file is not kept) and replaced
    /// by the built-in default, which is then read; a file from an older release is completed
    /// from the default. False when the damaged file cannot be kept (it is then left as it is)
    /// or the default cannot be written or read; the store is then empty. `restored` (may be
    /// null) tells whether the default replaced the file.
    static bool Load(const wxString& path, bool* restored = nullptr);
    /// Writes the whole store to the file, readable by its owner alone. The file is replaced
    /// only once the new text is complete on disk and known to read back; on failure (a full
    /// disk) it stays as it was.
    static bool Save(const wxString& path);
    /// Adds to the store every class and field of the built-in default that it lacks, keeping
    /// the values it has; a field whose type differs from the default's takes the default's
    /// value, in place, with a warning that quotes what it held.
    static void CompleteFromDefault(Settings* settings);

private:
    static bool Read(const wxString& path);
};

} // namespace Dravnel::Configuration
