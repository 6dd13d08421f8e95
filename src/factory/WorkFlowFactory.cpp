#include "factory/WorkFlowFactory.h"

#include "data/ArraySortedSizeT.h"
#include "data/BannedProxy.h"
#include "data/CommandData.h"
#include "data/Session.h"
#include "data/ValueDataStringHashMap.h"
#include "factory/workflows/Workflow.h"

#include <map>
#include <mutex>

namespace Dravnel::Core
{

namespace
{

/// The creators of command objects by type. Process-wide rather than per factory: the
/// engine deletes and remakes the factory, the registrations stay.
struct CommandCreators
{
    std::mutex lock;
    std::map<int32_t, WorkFlowFactory::CommandCreator> byType;
};

CommandCreators& Creators()
{
    static CommandCreators creators;
    return creators;
}

} // namespace

WorkFlowFactory* WorkFlowFactory::m_factory = nullptr;

WorkFlowFactory* WorkFlowFactory::GetInstance()
{
    if (!m_factory)
        m_factory = new WorkFlowFactory();
    return m_factory;
}

WorkFlowFactory::WorkFlowFactory() : m_defaultValues(100) { InitData(); }

WorkFlowFactory::~WorkFlowFactory()
{
    for (auto& entry : m_defaultValues)
        entry.second->DeleteContents();
    m_defaultValues.clear();
    if (m_factory == this)
        m_factory = nullptr;
}

void WorkFlowFactory::RegisterCommand(CommandType type, CommandCreator creator)
{
    CommandCreators& creators = Creators();
    std::lock_guard<std::mutex> guard(creators.lock);
    if (creator)
        creators.byType[type] = std::move(creator);
    else
        creators.byType.erase(type);
}

ICommand* WorkFlowFactory::GetCommand(CommandData* commandData)
{
    if (!commandData)
        return nullptr;
    CommandCreator creator;
    {
        CommandCreators& creators = Creators();
        std::lock_guard<std::mutex> guard(creators.lock);
        const auto found = creators.byType.find(commandData->GetType());
        if (found == creators.byType.end())
            return nullptr;
        creator = found->second;
    }
    return creator(commandData);
}

IWorkflow* WorkFlowFactory::CreateWorkflow() const { return new Workflow(); }

ValueDataStringHashMap* WorkFlowFactory::GetCommandDefaultValues(CommandType type) const
{
    const auto found = m_defaultValues.find(type);
    return found == m_defaultValues.end() ? nullptr : found->second.get();
}

void WorkFlowFactory::AddCommandDefaultValue(CommandType type, const wxString& name, ValueData* value)
{
    std::unique_ptr<ValueDataStringHashMap>& defaults = m_defaultValues[type];
    if (!defaults)
        defaults = std::make_unique<ValueDataStringHashMap>();
    ValueData*& slot = (*defaults)[name];
    delete slot;
    slot = value;
}

ValueData* WorkFlowFactory::NewValue(ValueData::ValueDataType kind, int value)
{
    auto* data = new ValueData(nullptr, kind);
    data->SetValue(new ClassValue(value));
    return data;
}

ValueData* WorkFlowFactory::NewValue(ValueData::ValueDataType kind, const wxString& value)
{
    auto* data = new ValueData(nullptr, kind);
    data->SetValue(new ClassValue(value));
    return data;
}

ValueData* WorkFlowFactory::NewValue(ValueData::ValueDataType kind, ClassValue::ValueType type)
{
    auto* value = new ClassValue(type);
    if (type == ClassValue::TYPE_IDS || type == ClassValue::TYPE_IDS2)
        value->SetIds(new ArraySortedSizeT());
    auto* data = new ValueData(nullptr, kind);
    data->SetValue(value);
    return data;
}

ValueData* WorkFlowFactory::NewValue(ValueData::ValueDataType kind, Clonable* object)
{
    auto* value = new ClassValue(ClassValue::TYPE_OBJECT);
    value->SetObject(object);
    auto* data = new ValueData(nullptr, kind);
    data->SetValue(value);
    return data;
}

void WorkFlowFactory::InitData()
{
    constexpr auto CONSTANT = ValueData::VALUE_CONSTANT;
    constexpr auto WORKFLOW = ValueData::VALUE_WORKFLOW;
    constexpr auto SITE = ValueData::VALUE_SITE;
    const auto addSessionNames = [this](CommandType type)
    {
        for (const char* name : {"SessionParamNamesInUrl", "SessionParamNamesInCookies", "SessionParamNamesInHeader"})
            AddCommandDefaultValue(type, name, NewValue(CONSTANT, wxString()));
    };
    const auto addMeasures = [this](CommandType type)
    {
        for (const char* name : {"Size", "Distance", "Weight", "Capacity", "Power", "Speed", "FuelRate", "Torque"})
            AddCommandDefaultValue(type, name, NewValue(CONSTANT, 0));
    };

    AddCommandDefaultValue(COMMAND_TYPE_INITIAL, "DownloadNewMessagesNumber", NewValue(WORKFLOW, 0));
    AddCommandDefaultValue(COMMAND_TYPE_INITIAL, "SessionCredantial", NewValue(WORKFLOW, new Session()));
    AddCommandDefaultValue(COMMAND_TYPE_INITIAL, "BannedProxies", NewValue(SITE, new BannedProxy()));
    addSessionNames(COMMAND_TYPE_INITIAL);
    AddCommandDefaultValue(COMMAND_TYPE_INITIAL, "ExpiredSessionTimeInMin", NewValue(CONSTANT, 20));
    AddCommandDefaultValue(COMMAND_TYPE_INITIAL, "ParserScript", NewValue(CONSTANT, ClassValue::TYPE_PARSERSCRIPT));

    AddCommandDefaultValue(COMMAND_TYPE_DOWNLOAD_HTML, "NextCatalogPageUrl", NewValue(WORKFLOW, wxString()));
    AddCommandDefaultValue(COMMAND_TYPE_DOWNLOAD_HTML, "NextCatalogPageParameters", NewValue(WORKFLOW, wxString()));
    addSessionNames(COMMAND_TYPE_DOWNLOAD_HTML);
    AddCommandDefaultValue(COMMAND_TYPE_DOWNLOAD_HTML, "TypePage", NewValue(CONSTANT, 0));
    AddCommandDefaultValue(COMMAND_TYPE_DOWNLOAD_HTML, "PageNumbers", NewValue(CONSTANT, 0));
    AddCommandDefaultValue(COMMAND_TYPE_DOWNLOAD_HTML, "ParserScript",
                           NewValue(CONSTANT, ClassValue::TYPE_PARSERSCRIPT));
    AddCommandDefaultValue(COMMAND_TYPE_DOWNLOAD_HTML, "DeepLevelOfSubPages", NewValue(CONSTANT, 1));
    AddCommandDefaultValue(COMMAND_TYPE_DOWNLOAD_HTML, "IsUpdateNextPageUrl", NewValue(CONSTANT, 0));

    AddCommandDefaultValue(COMMAND_TYPE_DOWNLOAD_FILE, "PageNumbers", NewValue(CONSTANT, 0));
    addSessionNames(COMMAND_TYPE_DOWNLOAD_FILE);
    AddCommandDefaultValue(COMMAND_TYPE_DOWNLOAD_FILE, "TypeFile", NewValue(CONSTANT, 0));
    AddCommandDefaultValue(COMMAND_TYPE_DOWNLOAD_FILE, "TypeFileName", NewValue(CONSTANT, 1));
    AddCommandDefaultValue(COMMAND_TYPE_DOWNLOAD_FILE, "FileNumbers", NewValue(CONSTANT, 5));
    AddCommandDefaultValue(COMMAND_TYPE_DOWNLOAD_FILE, "ParserScript",
                           NewValue(CONSTANT, ClassValue::TYPE_PARSERSCRIPT));

    for (const char* name : {"NextCatalogPageUrl", "NextCatalogPageParameters", "CatalogPageNumber"})
        AddCommandDefaultValue(COMMAND_TYPE_EXTRACT_CATALOG_DATA, name, NewValue(WORKFLOW, wxString()));
    AddCommandDefaultValue(COMMAND_TYPE_EXTRACT_CATALOG_DATA, "DownloadNewMessagesNumber", NewValue(WORKFLOW, 0));
    AddCommandDefaultValue(COMMAND_TYPE_EXTRACT_CATALOG_DATA, "ContentParamsUIDs",
                           NewValue(CONSTANT, ClassValue::TYPE_IDS));
    AddCommandDefaultValue(COMMAND_TYPE_EXTRACT_CATALOG_DATA, "MaxDublicateCarsItems", NewValue(CONSTANT, 1));
    AddCommandDefaultValue(COMMAND_TYPE_EXTRACT_CATALOG_DATA, "MaxErrorsItemsParsing", NewValue(CONSTANT, 51));
    AddCommandDefaultValue(COMMAND_TYPE_EXTRACT_CATALOG_DATA, "ParserScript",
                           NewValue(CONSTANT, ClassValue::TYPE_PARSERSCRIPT));
    addMeasures(COMMAND_TYPE_EXTRACT_CATALOG_DATA);

    AddCommandDefaultValue(COMMAND_TYPE_EXTRACT_PAGE_DATA, "DownloadNewMessagesNumber", NewValue(WORKFLOW, 0));
    AddCommandDefaultValue(COMMAND_TYPE_EXTRACT_PAGE_DATA, "MaxErrorsItemsParsing", NewValue(CONSTANT, 51));
    AddCommandDefaultValue(COMMAND_TYPE_EXTRACT_PAGE_DATA, "ParserScript",
                           NewValue(CONSTANT, ClassValue::TYPE_PARSERSCRIPT));
    AddCommandDefaultValue(COMMAND_TYPE_EXTRACT_PAGE_DATA, "PageContentsNumbers", NewValue(CONSTANT, 0));
    addMeasures(COMMAND_TYPE_EXTRACT_PAGE_DATA);
}

} // namespace Dravnel::Core
