// The engine's tuning from settings class "Model": filled when the engine is made, and each
// later change passed on at once through the field setters.
#include "configuration/FieldInfo.h"
#include "configuration/Settings.h"
#include "core/model/ModelApp.h"
#include "core/model/StorageData.h"
#include "data/CatalogItem.h"
#include "database/DataBaseProvider.h"
#include "factory/FilesRoot.h"
#include "workflowcore/Manager.h"
#include "workflowcore/WorkFlowCore.h"
#include "workflowcore/data/CoreContext.h"

#include <wx/filename.h>
#include <wx/log.h>

namespace Dravnel::Core
{

namespace
{

using Configuration::FieldInfo;

/// Unfinished offers completed after a start, the newest first; older ones wait for the
/// user to open them.
constexpr size_t UnfinishedOffersAtStart = 200;

FieldInfo* ModelField(const wxString& name) { return Configuration::Settings::GetInstance()->GetField("Model", name); }

bool ReadBool(const wxString& className, const wxString& name, bool fallback)
{
    FieldInfo* field = Configuration::Settings::GetInstance()->GetField(className, name);
    return field && field->GetValue().GetType() == "bool" ? field->GetValue().GetBool() : fallback;
}

long ReadLong(const wxString& name, long fallback)
{
    FieldInfo* field = ModelField(name);
    return field && field->GetValue().GetType() == "long" ? field->GetValue().GetLong() : fallback;
}

/// The proposed value as the field's type; false, logged, when it is of another type.
bool TakeBool(const wxVariant& value, bool& out)
{
    if (value.GetType() != "bool")
    {
        wxLogError("An engine switch cannot take the value \"%s\" of type \"%s\".", value.MakeString(),
                   value.GetType());
        return false;
    }
    out = value.GetBool();
    return true;
}

bool TakeLong(const wxVariant& value, long& out)
{
    if (value.GetType() != "long")
    {
        wxLogError("An engine number cannot take the value \"%s\" of type \"%s\".", value.MakeString(),
                   value.GetType());
        return false;
    }
    out = value.GetLong();
    return true;
}

} // namespace

void ModelApp::FillManagerSettings(ManagerSettings& settings)
{
    ManagerSettings defaults;
    settings = defaults;
    settings.isolatedThreads = static_cast<int>(ReadLong("IsolatedThreads", defaults.isolatedThreads));
    settings.groupsThreads = static_cast<int>(ReadLong("GroupsThreads", defaults.groupsThreads));
    settings.htmlPoolSize = static_cast<int>(ReadLong("HtmlPoolSize", defaults.htmlPoolSize));
    settings.filePoolSize = static_cast<int>(ReadLong("FilePoolSize", defaults.filePoolSize));
    settings.detailPoolSize = static_cast<int>(ReadLong("DetailPoolSize", defaults.detailPoolSize));
    FieldInfo* path = ModelField("DataFilesPath");
    settings.filesPath = GetFullPath(path ? path->GetValue().GetString() : wxString("files"), true);
    settings.usedShortWorkFlows = ReadBool("Model", "SearchResultTypeFast", false);
    settings.disableDownloadImages = !ReadBool("Model", "DownCarPhoto", true);
    settings.hideLocalSites = ReadBool("FilterTree", "HideLocalSites", false);
    settings.priceFilter = ReadBool("Model", "ExcludePrice", true);
    settings.lessPrice = ReadLong("LessPrice", 1);
    settings.morePrice = ReadLong("MorePrice", 1000000);
}

bool ModelApp::CreateEngine()
{
    struct Binding
    {
        const char* name;
        bool (ModelApp::*setter)(const wxVariant&);
    };
    static const Binding bindings[] = {
        {"SearchResultTypeFast", &ModelApp::SetSearchResultType},
        {"DownCarPhoto", &ModelApp::SetDownCarPhoto},
        {"LessPrice", &ModelApp::SetLessPrice},
        {"MorePrice", &ModelApp::SetMorePrice},
        {"ExcludePrice", &ModelApp::SetUsePriceFilter},
        {"IsolatedThreads", &ModelApp::SetIsolatedThreads},
        {"GroupsThreads", &ModelApp::SetGroupsThreads},
        {"HtmlPoolSize", &ModelApp::SetHtmlPoolSize},
        {"FilePoolSize", &ModelApp::SetFilePoolSize},
        {"DetailPoolSize", &ModelApp::SetDetailPoolSize},
    };
    // A field calls each listener it was given: a second load must not add them again.
    if (!m_settersBound)
        for (const Binding& binding : bindings)
            if (FieldInfo* field = ModelField(binding.name))
                field->AddListener(this, binding.setter);

    // The resolved folder goes straight into the value: it is the same folder, so no
    // setter may see it as a change.
    if (FieldInfo* field = ModelField("DataFilesPath"))
    {
        const wxString stored = field->GetValue().GetString();
        // Workers make the day folders below the data-files folder, not the folder itself: on
        // a first start it is made here, which also gives the stored path its separator.
        const wxString folder = GetFullPath(stored, false);
        if (!wxDirExists(folder) && !wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL))
            wxLogError("Cannot make the data files folder \"%s\"", folder);
        const wxString resolved = GetFullPath(stored, true);
        if (resolved != stored)
            field->GetValue() = wxVariant(resolved, field->GetValue().GetName());
        if (!m_settersBound)
            field->AddListener(this, &ModelApp::SetDataPath);
    }
    m_settersBound = true;

    // The engine can be made once per process; one made by an earlier load stays stopped,
    // keeps its settings through the setters and is given the schedule of the sites now
    // loaded.
    if (m_engineMade)
    {
        m_core->UpdatePriorities();
        return true;
    }
    ManagerSettings settings;
    FillManagerSettings(settings);
    m_core = WorkFlowCore::GetInstance();
    if (!m_core->Create(ManagerSettings(settings), &m_storage->GetSites()))
    {
        // The offers read for it are read again for the engine a later load makes.
        DropUnfinishedRead();
        wxLogError("The monitoring engine cannot be created.");
        return false;
    }
    m_engineMade = true;
    m_core->UpdatePriorities();
    // Offers that an earlier run left unfinished (stopped, killed, a failed download) are
    // completed once monitoring runs.
    std::vector<std::unique_ptr<CatalogItem>> unfinished;
    bool read = false;
    if (m_unfinishedRead.valid())
    {
        read = m_unfinishedRead.get();
        unfinished = std::move(m_unfinishedOffers);
        m_unfinishedOffers.clear();
        if (!read)
        {
            wxLogMessage("The unfinished offers are read again on the shared connection.");
            unfinished.clear();
        }
    }
    if (!read)
        read = m_provider && m_provider->GetUnfinishedCatalogItems(!settings.disableDownloadImages.load(),
                                                                   UnfinishedOffersAtStart, unfinished);
    if (read)
        m_core->GetFlowManager()->ResumeOffers(std::move(unfinished));
    return true;
}

void ModelApp::StartUnfinishedRead()
{
    if (m_engineMade || !m_provider || m_unfinishedRead.valid())
        return;
    ManagerSettings settings;
    FillManagerSettings(settings);
    const bool photos = !settings.disableDownloadImages.load();
    const DataBaseProvider* provider = m_provider.get();
    m_unfinishedOffers.clear();
    m_unfinishedRead = std::async(
        std::launch::async, [this, provider, photos]
        { return provider->GetUnfinishedCatalogItemsAside(photos, UnfinishedOffersAtStart, m_unfinishedOffers); });
}

ManagerSettings* ModelApp::GetEngineSettings() const
{
    Manager* manager = m_core ? m_core->GetFlowManager() : nullptr;
    return manager ? &manager->GetSettings() : nullptr;
}

void ModelApp::ApplyEngineSettings()
{
    if (Manager* manager = m_core ? m_core->GetFlowManager() : nullptr)
        manager->SetSettings(ManagerSettings(manager->GetSettings()));
}

namespace
{

CoreContext* EngineContext(WorkFlowCore* core)
{
    Manager* manager = core ? core->GetFlowManager() : nullptr;
    return manager ? manager->GetContext() : nullptr;
}

} // namespace

bool ModelApp::SetSwitch(const wxVariant& value, bool negate, std::atomic<bool> ManagerSettings::*field,
                         void (AbstractContext::*apply)(bool))
{
    bool on = false;
    if (!TakeBool(value, on))
        return false;
    on = on != negate;
    if (ManagerSettings* settings = GetEngineSettings())
        settings->*field = on;
    if (CoreContext* context = EngineContext(m_core))
        (context->*apply)(on);
    return true;
}

bool ModelApp::SetPrice(const wxVariant& value, std::atomic<int64_t> ManagerSettings::*field,
                        void (AbstractContext::*apply)(int64_t))
{
    long price = 0;
    if (!TakeLong(value, price))
        return false;
    if (ManagerSettings* settings = GetEngineSettings())
        settings->*field = price;
    if (CoreContext* context = EngineContext(m_core))
        (context->*apply)(price);
    return true;
}

bool ModelApp::SetCount(const wxVariant& value, int ManagerSettings::*field)
{
    long count = 0;
    if (!TakeLong(value, count))
        return false;
    if (ManagerSettings* settings = GetEngineSettings())
        settings->*field = static_cast<int>(count);
    ApplyEngineSettings();
    return true;
}

bool ModelApp::SetSearchResultType(const wxVariant& value)
{
    return SetSwitch(value, false, &ManagerSettings::usedShortWorkFlows, &AbstractContext::SetUsedShortWorkFlows);
}

bool ModelApp::SetDownCarPhoto(const wxVariant& value)
{
    // The engine keeps the opposite: a switch that stops photo downloads.
    return SetSwitch(value, true, &ManagerSettings::disableDownloadImages, &AbstractContext::SetDisableDownloadImages);
}

bool ModelApp::SetUsePriceFilter(const wxVariant& value)
{
    return SetSwitch(value, false, &ManagerSettings::priceFilter, &AbstractContext::SetPriceFilter);
}

bool ModelApp::SetLessPrice(const wxVariant& value)
{
    return SetPrice(value, &ManagerSettings::lessPrice, &AbstractContext::SetLessPrice);
}

bool ModelApp::SetMorePrice(const wxVariant& value)
{
    return SetPrice(value, &ManagerSettings::morePrice, &AbstractContext::SetMorePrice);
}

bool ModelApp::SetIsolatedThreads(const wxVariant& value) { return SetCount(value, &ManagerSettings::isolatedThreads); }

bool ModelApp::SetGroupsThreads(const wxVariant& value) { return SetCount(value, &ManagerSettings::groupsThreads); }

bool ModelApp::SetHtmlPoolSize(const wxVariant& value) { return SetCount(value, &ManagerSettings::htmlPoolSize); }

bool ModelApp::SetFilePoolSize(const wxVariant& value) { return SetCount(value, &ManagerSettings::filePoolSize); }

bool ModelApp::SetDetailPoolSize(const wxVariant& value) { return SetCount(value, &ManagerSettings::detailPoolSize); }

bool ModelApp::SetDataPath(const wxVariant& value)
{
    if (value.GetType() != "string")
    {
        wxLogError("The data-files folder cannot take the value \"%s\" of type \"%s\".", value.MakeString(),
                   value.GetType());
        return false;
    }
    // Every writer of the running engine, runs under way included, writes into the new folder
    // from now on; the files already there are moved by MoveImages.
    const wxString folder = GetFullPath(value.GetString(), true);
    if (ManagerSettings* settings = GetEngineSettings())
        settings->filesPath = folder;
    if (CoreContext* context = EngineContext(m_core))
        context->GetFilesRoot().Set(folder);
    ApplyEngineSettings();
    return true;
}

} // namespace Dravnel::Core
