#include "configuration/SettingsFile.h"

#include "configuration/ConfigurationClassInfoHendler.h"
#include "configuration/DefaultConfig.h"
#include "configuration/Settings.h"
#include "configuration/SettingsHendler.h"

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>
#include <wx/xml/xml.h>

#include <cstring>
#include <memory>

namespace Dravnel::Configuration
{

bool SettingsFile::Read(const wxString& path)
{
    if (!wxFileName::FileExists(path))
    {
        wxLogError("The settings file \"%s\" does not exist.", path);
        return false;
    }
    wxXmlDocument document;
    if (!document.Load(path, "UTF-8"))
    {
        wxLogError("The settings file \"%s\" is not well-formed XML.", path);
        return false;
    }
    return SettingsHendler::CreateSettings(&document) != nullptr;
}

bool SettingsFile::Load(const wxString& path)
{
    Settings* settings = Settings::GetInstance();
    if (Read(path))
    {
        CompleteFromDefault(settings);
        return true;
    }
    settings->Crear();

    // Keep what the user had, so settings can be recovered by hand.
    if (wxFileName::FileExists(path))
    {
        const wxString backup = path + ".bad";
        if (!wxRenameFile(path, backup, true))
            wxLogError("Cannot keep the unreadable settings file as \"%s\".", backup);
        else
            wxLogWarning("The unreadable settings file was kept as \"%s\".", backup);
    }

    wxFileName::Mkdir(wxFileName(path).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    wxFFile file(path, "wb");
    if (!file.IsOpened() || !file.Write(dravnelDefaultConfig, std::strlen(dravnelDefaultConfig)) || !file.Close())
    {
        wxLogError("Cannot write the default settings file \"%s\".", path);
        return false;
    }
    return Read(path);
}

bool SettingsFile::Save(const wxString& path)
{
    std::unique_ptr<wxXmlDocument> document(SettingsHendler::CreateXmlDocument(Settings::GetInstance()));
    wxFileName::Mkdir(wxFileName(path).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    wxTempFileOutputStream stream(path);
    if (!stream.IsOk() || !document->Save(stream, 2) || !stream.Commit())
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
        auto found = classes.find(node->GetName());
        if (found == classes.end() || !found->second)
        {
            settings->AddClass(node->GetName(), defaults.release());
            continue;
        }
        ConfigurationClassInfo* present = found->second;
        for (const auto& field : defaults->GetHash())
            if (!present->GetField(field.first))
                present->AddField(field.first, new FieldInfo(field.second->GetValue()));
    }
}

} // namespace Dravnel::Configuration
