#pragma once

// The demo classifieds site's definition read as the program reads it, with catalog pages
// of the site's offer generator (in-process, no HTTP), stored by the extract catalog data
// command into a real database file through the command service holders.

#include "../CommandFixture.h"
#include "OfferGenerator.h"
#include "Pages.h"
#include "commands/CommandsCounterHashProvider.h"
#include "commands/CommandsDataBaseProvider.h"
#include "commands/CommandsHashProvider.h"
#include "commands/ExtractCatalogTextDataCommand.h"
#include "core/handlers/Handlers.h"
#include "data/CounterHash.h"
#include "data/ExistMessageHash.h"
#include "data/MeasureNS.h"
#include "data/Parameter.h"
#include "data/ParameterValue.h"
#include "data/SearchCriteria.h"
#include "data/SearchCriteriaParameter.h"
#include "data/SitePageDetector.h"
#include "data/ValueOfParamItem.h"
#include "data/WebPage.h"
#include "data/WebSite.h"
#include "data/WorkflowData.h"
#include "database/DataBaseProvider.h"
#include "support/AnyValueRequest.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

#include <Poco/Process.h>
#include <memory>
#include <regex>
#include <string>

namespace Dravnel::Test
{

/// The demo site's definition, written for the site's address (a placeholder by default)
/// and read once.
class DemoDefinition
{
public:
    explicit DemoDefinition(const std::string& address = "http://127.0.0.1:9")
    {
        const std::string source = DRAVNEL_SOURCE_DIR "/tools/demosite/sitedef/demosite.json";
        const Poco::Process::Args args = {DRAVNEL_SOURCE_DIR "/tools/sitedef/make_sitedef.py", source,
                                          m_dir.Path().utf8_string(), "--address", address};
        if (Poco::Process::launch("python3", args).wait() != 0)
            return;
        global.reset(m_reader.GetWebSite(ReadBytes(m_dir.File("global.site")).c_str(), 0));
        demo.reset(m_reader.GetWebSite(ReadBytes(m_dir.File("demosite.site")).c_str(), 1));
    }
    ~DemoDefinition() { delete SitePageDetector::GetInstance(); }

    WebPage* Page() const { return demo->GetWebPages()[0]; }
    /// The catalog script of the search workflow (its third command).
    ParserScript* CatalogScript() const
    {
        const WorkflowData& search = *demo->GetWebPages()[0]->GetWorkflows()[0];
        const ValueData* value = search.GetCommands()[2]->GetValuesHashMap().Find("ParserScript");
        return value && value->GetValue() ? value->GetValue()->GetParserScript() : nullptr;
    }

    /// A request on the page choosing every parameter's any-value (or first allowed value).
    std::unique_ptr<SearchCriteria> Request(size_t id) const
    {
        std::unique_ptr<SearchCriteria> criteria = AnyValueRequest(*demo, Page(), id);
        criteria->SetMaxMessagesCount(100000);
        return criteria;
    }

    std::unique_ptr<WebSite> global;
    std::unique_ptr<WebSite> demo;

private:
    TempDir m_dir;
    Handlers m_reader;
};

/// Catalog page `page` (from 1) of the generator's newest offers, as the site sends it.
inline wxString CatalogPage(const DemoSite::OfferGenerator& offers, size_t pageSize, size_t page = 1,
                            const DemoSite::Pages::Style& style = {})
{
    DemoSite::Pages::CatalogRequest request;
    request.page = page;
    return wxString::FromUTF8(DemoSite::Pages::Catalog(offers, request, pageSize, "utf-8", style));
}

/// The page with the make of its first `count` offers replaced by one the site does not
/// list, so that reading those offers fails.
inline wxString UnknownMakes(const wxString& page, size_t count)
{
    std::string text = page.utf8_string();
    const std::regex title("(<a class=\"title\"[^>]*>)[^ <]+");
    std::string out;
    auto from = text.cbegin();
    for (std::sregex_iterator match(text.cbegin(), text.cend(), title), end; match != end && count > 0;
         ++match, --count)
    {
        out.append(from, (*match)[0].first);
        out += (*match)[1].str() + "Trabant";
        from = (*match)[0].second;
    }
    out.append(from, text.cend());
    return wxString::FromUTF8(out);
}

/// A previous command's result that hands the page on as "CatalogPageText".
inline std::unique_ptr<CommandResultData> PageResult(const wxString& page)
{
    auto result = std::make_unique<CommandResultData>();
    auto* value = new ValueData(nullptr, ValueData::VALUE_VARIABLE);
    value->SetValue(new ClassValue(page));
    result->GetOutputValues()["CatalogPageText"] = value;
    return result;
}

/// One run of the extract command around one request: its definition with the demo's
/// catalog script, the run's shared values and the engine's context.
class CatalogRun
{
public:
    CatalogRun(const DemoDefinition& definition, SearchCriteria* criteria)
        : m_harness(COMMAND_TYPE_EXTRACT_CATALOG_DATA, "http://127.0.0.1:9/cars"), m_criteria(criteria)
    {
        m_harness.SetConst("ParserScript", new ClassValue(definition.CatalogScript()->Clone()));
        m_harness.SetConst("MaxErrorsItemsParsing", new ClassValue(51));
        m_harness.SetConst("MaxDublicateCarsItems", new ClassValue(1));
        // The site's units are the base units of their groups (the demo site gives none).
        const char* const units[] = {"Size", "Distance", "Weight", "Capacity", "Power", "Speed", "FuelRate", "Torque"};
        for (int k = 0; k < 8; ++k)
            m_harness.SetConst(units[k], new ClassValue(k == 0 ? int(MeasureNS::GROUP_SIZE) : k * 100));
    }

    /// Runs a new command of the definition on the page; the command stays for inspection.
    bool Run(const wxString& page)
    {
        std::unique_ptr<CommandResultData> previous = PageResult(page);
        m_harness.command = std::make_unique<ExtractCatalogTextDataCommand>(&m_harness.data);
        m_harness.command->Create(CommandInputData(m_criteria, &m_harness.context, &m_harness.data, previous.get()));
        const bool ok = m_harness.command->Execute();
        m_previous = std::move(previous);
        return ok;
    }

    CommandResultData* Result() const { return m_harness.command->GetResult(); }
    int PageNumbers() const
    {
        const wxString text = m_harness.Output("PageNumbers");
        return text == "<none>" ? -1 : wxAtoi(text);
    }
    wxString RunText(const wxString& name) const
    {
        const ValueData* value = m_harness.runValues.GetValueData(0, name);
        return value && value->GetValue() ? value->GetValue()->GetString() : wxString("<none>");
    }

    CommandHarness& Harness() { return m_harness; }

private:
    CommandHarness m_harness;
    SearchCriteria* m_criteria; // not owned
    std::unique_ptr<CommandResultData> m_previous;
};

/// The command service holders filled for a test: the provider over the fixture's
/// database, a fresh duplicate index and fresh counters with the requests' records.
class CommandServices
{
public:
    CommandServices(const DataBaseProvider* database, const WebPage* page)
    {
        CommandsDataBaseProvider::GetInstance()->SetDataBaseProvider(database);
        CommandsHashProvider::GetInstance()->SetHash(&hash);
        CommandsCounterHashProvider::GetInstance()->SetHash(&counters);
        counters.InitCounts(page->GetWebSite());
        counters.InitCounts(page, ArraySortedSizeT(), ArraySortedSizeT());
    }
    ~CommandServices()
    {
        delete CommandsDataBaseProvider::GetInstance();
        delete CommandsHashProvider::GetInstance();
        delete CommandsCounterHashProvider::GetInstance();
    }
    CommandServices(const CommandServices&) = delete;
    CommandServices& operator=(const CommandServices&) = delete;

    void AddRequest(const SearchCriteria* criteria)
    {
        counters.InitCounts(criteria, ArraySortedSizeT(), ArraySortedSizeT());
    }

    ExistMessageHash hash;
    CounterHash counters;
};

} // namespace Dravnel::Test
