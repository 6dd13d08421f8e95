// Drives a fetched page through what the engine does with it: the body is read in the charset
// its content type declares (the first byte chooses one, or none), checked by the page
// checks, and run through every script of the demo site's definition, as the program reads
// that definition; the catalog items it finds are read as offers (index values with their
// entities decoded) and the pager is asked for the next page.
#include "FuzzSupport.h"
#include "commands/CommandFixture.h"
#include "commands/ExtractCatalogTextDataCommand.h"
#include "commands/PageResponse.h"
#include "commands/Utils.h"
#include "core/handlers/Handlers.h"
#include "data/Parameter.h"
#include "data/ParameterParseInfo.h"
#include "data/ParameterValue.h"
#include "data/SearchCriteria.h"
#include "data/SearchCriteriaParameter.h"
#include "data/SitePageDetector.h"
#include "data/ValueOfParamItem.h"
#include "data/WebPage.h"
#include "data/WebSite.h"
#include "data/WorkflowData.h"
#include "support/AnyValueRequest.h"

#include <Poco/Process.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace Dravnel::Core;

namespace
{

/// Catalog items read as offers per input: enough to reach every parameter's script.
constexpr size_t OffersPerPage = 4;

std::string ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

/// The demo site's definition, written by the definition tool into a temporary folder
/// and read by the program's reader; every parser script in it; a request on its first
/// page; and an extract catalog command on that request.
struct Definition
{
    Definition()
    {
        const std::filesystem::path folder = std::filesystem::path(std::getenv("DRAVNEL_HOME")) / "sitedef";
        std::filesystem::create_directories(folder);
        const Poco::Process::Args args = {DRAVNEL_SOURCE "/tools/sitedef/make_sitedef.py",
                                          DRAVNEL_SOURCE "/tools/demosite/sitedef/demosite.json", folder.string(),
                                          "--address", "http://127.0.0.1:9"};
        if (Poco::Process::launch("python3", args).wait() != 0)
            Fail("the definition tool failed");
        global.reset(reader.GetWebSite(ReadBytes(folder / "global.site").c_str(), 0));
        demo.reset(reader.GetWebSite(ReadBytes(folder / "demosite.site").c_str(), 1));
        if (!global || !demo || demo->GetWebPages().GetCount() == 0)
            Fail("the demo definition does not read");
        CollectScripts();
        MakeRequest();
        harness = std::make_unique<Dravnel::Test::CommandHarness>(COMMAND_TYPE_EXTRACT_CATALOG_DATA,
                                                                  "http://127.0.0.1:9/cars");
        if (!catalogScript)
            Fail("the demo definition has no catalog script");
        harness->SetConst("ParserScript", new ClassValue(catalogScript->Clone()));
        command = std::make_unique<ExtractCatalogTextDataCommand>(&harness->data);
        command->Create(CommandInputData(request.get(), &harness->context, &harness->data, nullptr));
        command->ExtractMeasures(units);
    }

    [[noreturn]] static void Fail(const char* reason)
    {
        std::fprintf(stderr, "page fuzz set-up: %s\n", reason);
        std::abort();
    }

    void CollectScripts()
    {
        for (const WebPage* page : demo->GetWebPages())
            for (const WorkflowData* workflow : page->GetWorkflows())
                for (const CommandData* data : workflow->GetCommands())
                {
                    const ValueData* value = data->GetValuesHashMap().Find("ParserScript");
                    if (value && value->GetValue() && value->GetValue()->GetParserScript())
                    {
                        scripts.push_back(value->GetValue()->GetParserScript());
                        if (data->GetType() == COMMAND_TYPE_EXTRACT_CATALOG_DATA && !catalogScript)
                            catalogScript = scripts.back();
                        if (data->GetType() == COMMAND_TYPE_DOWNLOAD_HTML && !pageScript)
                            pageScript = scripts.back();
                    }
                }
        const Parameters& parameters = demo->GetParameters();
        for (size_t i = 0; i < parameters.GetCount(); ++i)
            if (parameters[i]->GetParseInfo() && parameters[i]->GetParseInfo()->GetExtractScript())
                scripts.push_back(parameters[i]->GetParseInfo()->GetExtractScript());
    }

    /// Every parameter of the first page with its any-value (or its first allowed value).
    void MakeRequest() { request = Dravnel::Test::AnyValueRequest(*demo, demo->GetWebPages()[0], 1); }

    Handlers reader;
    std::unique_ptr<WebSite> global;
    std::unique_ptr<WebSite> demo;
    std::vector<const ParserScript*> scripts; // owned by the definition
    const ParserScript* catalogScript = nullptr;
    const ParserScript* pageScript = nullptr;
    std::unique_ptr<SearchCriteria> request;
    std::unique_ptr<Dravnel::Test::CommandHarness> harness;
    std::unique_ptr<ExtractCatalogTextDataCommand> command;
    wxArrayInt units;
};

Definition* g_definition = nullptr;

void SetUp()
{
    Dravnel::Test::UseTemporaryHome();
    g_definition = new Definition();
}

void ReadPage(const std::string& bytes, const wxString& contentType)
{
    Definition& definition = *g_definition;
    const wxString text = DecodePageBody(bytes, contentType);
    for (const ParserScript* script : definition.scripts)
        for (const wxString& result : script->Execute(text))
            DecodeHtmlEntities(result);
    if (definition.pageScript)
    {
        wxString content = text;
        CheckPageContent(content, definition.pageScript);
    }
    const Procedure* items = definition.catalogScript->GetProcedure("PS_CATALOG_ITEMS");
    const wxArrayString offers = items ? items->Execute(text) : wxArrayString();
    for (size_t i = 0; i < offers.size() && i < OffersPerPage; ++i)
        delete definition.command->ParseCatalogItem(definition.request.get(), offers[i], offers[i], definition.units);
    wxString number;
    wxString url;
    wxString parameters;
    definition.command->ParseNextCatalogPage(text, number, url, parameters);
}

void Utf8Page(const Dravnel::Test::FuzzInput& input) { ReadPage(input.text, "text/html; charset=utf-8"); }
void Cp1251Page(const Dravnel::Test::FuzzInput& input) { ReadPage(input.text, "text/html; charset=windows-1251"); }
void Latin1Page(const Dravnel::Test::FuzzInput& input) { ReadPage(input.text, "text/html; charset=iso-8859-1"); }
void UndeclaredPage(const Dravnel::Test::FuzzInput& input) { ReadPage(input.text, "text/html"); }

} // namespace

const Dravnel::Test::FuzzTarget& Dravnel::Test::GetFuzzTarget()
{
    static const FuzzTarget target{SetUp, {Utf8Page, Cp1251Page, Latin1Page, UndeclaredPage}};
    return target;
}
