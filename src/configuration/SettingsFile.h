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
    /// Reads the file into the store. A file that cannot be read is kept as
    /// "<file>.bad" and replaced by the built-in default, which is then read; a file
    /// from an older release is completed with the default's missing classes and
    /// fields. False only when even the default cannot be written or read.
    static bool Load(const wxString& path);
    /// Writes the whole store to the file, replacing it only once the new text is complete.
    static bool Save(const wxString& path);
    /// Adds to the store every class and field of the built-in default that it lacks,
    /// keeping the values it has.
    static void CompleteFromDefault(Settings* settings);

private:
    static bool Read(const wxString& path);
};

} // namespace Dravnel::Configuration
