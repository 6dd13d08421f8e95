/*
 * Reads and writes one boolean field of the shared settings and imports its value from an older
 * key file. The field is looked up again on each call, so no copy of the choice is held here. The
 * import stores through the same setter and deletes the old key only after that succeeds.
 */
#include "appextends/DockIconChoice.h"

#include "configuration/FieldInfo.h"
#include "configuration/Settings.h"

#include <memory>
#include <wx/fileconf.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/variant.h>

namespace Dravnel
{

namespace
{

const char* const HideKey = "HideDockIcon";

Configuration::FieldInfo* HideField() { return Configuration::Settings::GetInstance()->GetField("MainFrame", HideKey); }

} // namespace

DockIconChoice::DockIconChoice(const wxString& legacyFile) : m_legacyFile(legacyFile) {}

bool DockIconChoice::IsHidden() const
{
    Configuration::FieldInfo* field = HideField();
    // A value of another type counts as not hidden instead of being converted.
    return field && field->GetValue().GetType() == "bool" && field->GetValue().GetBool();
}

bool DockIconChoice::SetHidden(bool hidden) const
{
    Configuration::FieldInfo* field = HideField();
    if (!field)
    {
        wxLogError("The settings have no field \"MainFrame\".\"%s\": the choice is not kept.", HideKey);
        return false;
    }
    field->GetValue() = wxVariant(hidden);
    return true;
}

bool DockIconChoice::TakeOverLegacy() const
{
    if (!wxFileName::FileExists(m_legacyFile))
        return false;
    auto config = std::make_unique<wxFileConfig>(wxString(), wxString(), m_legacyFile, wxString(),
                                                 wxCONFIG_USE_LOCAL_FILE, wxConvUTF8);
    bool hidden = false;
    if (!config->Read(HideKey, &hidden))
        return false;
    if (!SetHidden(hidden))
        return false;
    config->DeleteEntry(HideKey);
    // Both counts include subgroups, so a leftover group keeps the file even without entries.
    const bool empty = config->GetNumberOfEntries(true) == 0 && config->GetNumberOfGroups(true) == 0;
    if (!empty && !config->Flush())
        wxLogWarning("The old choice \"%s\" cannot be removed from \"%s\".", HideKey, m_legacyFile);
    // Destroying the config writes pending changes, here the deleted key, so it must happen before
    // the removal or the file would be created again.
    config.reset();
    if (empty && !wxRemoveFile(m_legacyFile))
        wxLogWarning("The old file \"%s\" cannot be removed.", m_legacyFile);
    wxLogMessage("The choice \"%s\" was moved from \"%s\" into the settings.", HideKey, m_legacyFile);
    return true;
}

} // namespace Dravnel
