#pragma once

class wxXmlDocument;

namespace Dravnel::Configuration
{

class Settings;

/// Reads the settings document into the store and writes the store as a document.
class SettingsHendler
{
public:
    /// Fills the single store from the document: the store, or null (logged) when the
    /// document is not a valid settings file, in which case the store is left empty.
    static Settings* CreateSettings(wxXmlDocument* document);
    /// A new document holding the whole store, classes in name order; the caller owns it.
    static wxXmlDocument* CreateXmlDocument(Settings* settings);
};

} // namespace Dravnel::Configuration
