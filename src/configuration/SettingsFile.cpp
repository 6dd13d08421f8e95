#include "configuration/SettingsFile.h"

#include "configuration/ConfigurationClassInfoHendler.h"
#include "configuration/DefaultConfig.h"
#include "configuration/Settings.h"
#include "configuration/SettingsHendler.h"
#include "data/ReplaceFile.h"

#include <cstring>
#include <expat.h>
#include <memory>
#include <string>
#include <wx/file.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/xml/xml.h>

namespace Dravnel::Configuration
{

namespace
{

/// Far deeper than any settings file the program writes (root, class, field, value and a few
/// nested lists). A deeper document is taken as damaged: the reader would build, walk and free
/// its nodes recursively, and a few hundred thousand levels overflow the stack.
const int maxDepth = 64;

/// Element depth seen by the scan, stopped as soon as it passes `maxDepth`.
struct DepthScan
{
    XML_Parser parser;
    int depth = 0;
    bool tooDeep = false;
};

void XMLCALL EnterElement(void* data, const XML_Char*, const XML_Char**)
{
    auto* scan = static_cast<DepthScan*>(data);
    if (++scan->depth > maxDepth && !scan->tooDeep)
    {
        scan->tooDeep = true;
        XML_StopParser(scan->parser, XML_FALSE);
    }
}

void XMLCALL LeaveElement(void* data, const XML_Char*) { --static_cast<DepthScan*>(data)->depth; }

/// True when the text nests elements deeper than `maxDepth`. The scan builds nothing, so any
/// depth is safe; other faults of the text are left to the document reader to report.
bool NestsTooDeep(const std::string& bytes)
{
    DepthScan scan;
    scan.parser = XML_ParserCreate(nullptr);
    if (!scan.parser)
        return false;
    XML_SetUserData(scan.parser, &scan);
    XML_SetElementHandler(scan.parser, EnterElement, LeaveElement);
    XML_Parse(scan.parser, bytes.data(), static_cast<int>(bytes.size()), XML_TRUE);
    XML_ParserFree(scan.parser);
    return scan.tooDeep;
}

/// Reads settings text into `document`; false, with the reason in `error`, for text that nests
/// too deep or is not well-formed XML.
bool ParseDocument(const std::string& bytes, wxXmlDocument& document, wxString& error)
{
    if (NestsTooDeep(bytes))
    {
        error = wxString::Format("it nests elements deeper than %d levels", maxDepth);
        return false;
    }
    wxMemoryInputStream stream(bytes.data(), bytes.size());
    if (!document.Load(stream, "UTF-8"))
    {
        error = "it is not well-formed XML";
        return false;
    }
    return true;
}

bool ReadFileBytes(const wxString& path, std::string& bytes)
{
    wxFile file;
    if (!file.Open(path))
        return false;
    const wxFileOffset length = file.Length();
    if (length == wxInvalidOffset)
        return false;
    bytes.assign(static_cast<size_t>(length), '\0');
    return file.Read(bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
}

/// Moves an unreadable settings file aside, so that the user can recover settings by hand;
/// false when it cannot be moved. Backups are never overwritten: a later damaged file, or a
/// start that failed after keeping one, takes the next free number. An empty file holds
/// nothing to recover and is simply replaced.
bool KeepDamaged(const wxString& path)
{
    if (wxFileName::GetSize(path) == wxULongLong(0))
        return true;
    wxString backup = path + ".bad";
    for (int number = 1; wxFileName::Exists(backup); ++number)
        backup = wxString::Format("%s.bad.%d", path, number);
    if (!wxRenameFile(path, backup, false))
    {
        wxLogError("Cannot keep the unreadable settings file as \"%s\": the file is left as it is.", backup);
        return false;
    }
    // A file of an older release may have been readable by all users.
    wxFileName(backup).SetPermissions(wxS_IRUSR | wxS_IWUSR);
    wxLogWarning("The unreadable settings file was kept as \"%s\".", backup);
    return true;
}

} // namespace

bool SettingsFile::Read(const wxString& path)
{
    if (!wxFileName::FileExists(path))
    {
        wxLogError("The settings file \"%s\" does not exist.", path);
        return false;
    }
    std::string bytes;
    if (!ReadFileBytes(path, bytes))
    {
        wxLogError("The settings file \"%s\" cannot be read.", path);
        return false;
    }
    wxXmlDocument document;
    wxString error;
    if (!ParseDocument(bytes, document, error))
    {
        wxLogError("The settings file \"%s\" is damaged: %s.", path, error);
        return false;
    }
    return SettingsHendler::CreateSettings(&document) != nullptr;
}

bool SettingsFile::Load(const wxString& path, bool* restored)
{
    if (restored)
        *restored = false;
    Settings* settings = Settings::GetInstance();
    if (Read(path))
    {
        CompleteFromDefault(settings);
        return true;
    }
    settings->Crear();

    // What cannot be kept is not replaced either.
    if (wxFileName::FileExists(path) && !KeepDamaged(path))
        return false;
    if (!Core::ReplaceFile(path, dravnelDefaultConfig, std::strlen(dravnelDefaultConfig)))
    {
        wxLogError("Cannot write the default settings file \"%s\".", path);
        return false;
    }
    if (restored)
        *restored = true;
    return Read(path);
}

bool SettingsFile::Save(const wxString& path)
{
    std::unique_ptr<wxXmlDocument> document(SettingsHendler::CreateXmlDocument(Settings::GetInstance()));
    wxMemoryOutputStream stream;
    if (!document->Save(stream, 2))
    {
        wxLogError("Cannot write the settings file \"%s\".", path);
        return false;
    }
    std::string bytes(stream.GetLength(), '\0');
    stream.CopyTo(bytes.data(), bytes.size());

    // The next start must be able to read what is written, or it would reset every setting.
    wxXmlDocument check;
    wxString error;
    if (!ParseDocument(bytes, check, error))
    {
        wxLogError("The settings are not written to \"%s\": their text would not read back, %s.", path, error);
        return false;
    }
    if (!Core::ReplaceFile(path, bytes.data(), bytes.size()))
    {
        wxLogError("Cannot write the settings file \"%s\".", path);
        return false;
    }
    return true;
}

void SettingsFile::CompleteFromDefault(Settings* settings)
{
    wxMemoryInputStream stream(dravnelDefaultConfig, std::strlen(dravnelDefaultConfig));
    wxXmlDocument document;
    if (!document.Load(stream, "UTF-8"))
        return;
    const ConfClassInfoHashMap classes = settings->GetHash();
    for (wxXmlNode* node = document.GetRoot()->GetChildren(); node; node = node->GetNext())
    {
        std::unique_ptr<ConfigurationClassInfo> defaults(ConfigurationClassInfoHendler::CreateConfClass(node));
        if (!defaults)
            continue;
        const wxString className = node->GetName();
        auto found = classes.find(className);
        if (found == classes.end() || !found->second)
        {
            settings->AddClass(className, defaults.release());
            continue;
        }
        ConfigurationClassInfo* present = found->second;
        for (const auto& field : defaults->GetHash())
        {
            const wxVariant& standard = field.second->GetValue();
            FieldInfo* own = present->GetField(field.first);
            if (!own)
            {
                present->AddField(field.first, new FieldInfo(standard));
                continue;
            }
            // Readers take the type for granted (a port held as text would read as 0). The value
            // is replaced in place, so that the field and its listeners stay.
            if (own->GetValue().GetType() != standard.GetType())
            {
                wxLogWarning("The setting \"%s\".\"%s\" holds the %s \"%s\" where a %s is expected: the default "
                             "value is used.",
                             className, field.first, own->GetValue().GetType(), own->GetValue().MakeString(),
                             standard.GetType());
                own->GetValue() = standard;
            }
        }
    }
}

} // namespace Dravnel::Configuration
