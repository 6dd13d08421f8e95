// Offers stored per second by the extract catalog data command on the demo site's catalog
// pages of 20 and 50 new offers (the catalog script, key reservation in the duplicate index,
// the insert, the counters), next to the same pages cut by the same procedures called
// directly (the offer's own and its parameters' procedures through the offer parser, and
// the pager's) and stored by the same insert. The ratio is printed at the end.
//
// Reads the demo site's definition through the site tools: run it from anywhere inside the
// build folder's tree.

#include "BenchRatio.h"
#include "DemoCatalog.h"
#include "commands/Utils.h"
#include "data/ArrayCatalogs.h"
#include "database/DataBaseSchema.h"
#include "support/BuildFolder.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <wx/init.h>
#include <wx/log.h>

using namespace Dravnel::Test;
using Dravnel::DemoSite::OfferGenerator;

namespace
{

/// The demo site's definition and a database made by the schema, with the command service
/// holders over it; each benchmark stores into a database of its own.
class Storage
{
public:
    explicit Storage(const DemoDefinition& definition) : m_provider(m_dir.File("dravnel.db")), m_definition(definition)
    {
        m_ready = m_provider.Create(m_dir.Path()) && m_provider.CreateDB(DataBaseSchema::GetScript());
        m_services = std::make_unique<CommandServices>(&m_provider, definition.Page());
        m_criteria = definition.Request(1);
        m_services->AddRequest(m_criteria.get());
    }
    ~Storage() { m_services.reset(); }

    bool Ready() const { return m_ready && m_definition.demo != nullptr; }
    SearchCriteria* Criteria() const { return m_criteria.get(); }
    const DataBaseProvider& Provider() const { return m_provider; }

private:
    TempDir m_dir;
    DataBaseProvider m_provider;
    const DemoDefinition& m_definition;
    bool m_ready = false;
    std::unique_ptr<CommandServices> m_services;
    std::unique_ptr<SearchCriteria> m_criteria;
};

DemoDefinition* g_definition = nullptr;

/// A page of `size` offers that none of the earlier pages had.
wxString NextPage(OfferGenerator& offers, size_t size)
{
    offers.Add(size);
    return CatalogPage(offers, size);
}

void BM_ThroughCommand(benchmark::State& state)
{
    const auto size = static_cast<size_t>(state.range(0));
    Storage storage(*g_definition);
    if (!storage.Ready())
    {
        state.SkipWithError("the demo site's definition or the database is missing");
        return;
    }
    CatalogRun run(*g_definition, storage.Criteria());
    OfferGenerator offers(11, 0);
    for (auto _ : state)
    {
        state.PauseTiming();
        const wxString page = NextPage(offers, size);
        state.ResumeTiming();
        if (!run.Run(page) || run.PageNumbers() != static_cast<int>(size))
        {
            state.SkipWithError("the command did not store the page");
            return;
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * size));
}

void BM_DirectPath(benchmark::State& state)
{
    const auto size = static_cast<size_t>(state.range(0));
    Storage storage(*g_definition);
    if (!storage.Ready())
    {
        state.SkipWithError("the demo site's definition or the database is missing");
        return;
    }
    // The command serves only as the offer parser here; it never runs.
    CatalogRun parser(*g_definition, storage.Criteria());
    auto* command = new ExtractCatalogTextDataCommand(&parser.Harness().data);
    parser.Harness().command.reset(command);
    const ParserScript* script = g_definition->CatalogScript();
    const Procedure* items = script->GetProcedure("PS_CATALOG_ITEMS");
    const Procedure* detailUrl = script->GetProcedure("PS_DETAIL_URL");
    const Procedure* images = script->GetProcedure("PS_GET_IMAGES");
    const Procedure* sold = script->GetProcedure("PS_IS_CAR_SOLD");
    const Procedure* published = script->GetProcedure("PS_DATE_PUBLISHED");
    const Procedure* pagerItems = script->GetProcedure("PS_NEXT_CATALOG_PAGE_ITEM");
    const Procedure* pageNumber = script->GetProcedure("PS_CATALOG_PAGE_NUMBER");
    const Procedure* pageUrl = script->GetProcedure("PS_NEXT_CATALOG_PAGE_URL");
    const auto timeZone = static_cast<wxDateTime::TZ>(g_definition->demo->GetTimeZone());
    wxArrayInt units;
    command->ExtractMeasures(units);

    OfferGenerator offers(13, 0);
    for (auto _ : state)
    {
        state.PauseTiming();
        const wxString page = NextPage(offers, size);
        state.ResumeTiming();
        ArrayCatalogs stored;
        for (const wxString& text : items->Execute(page))
        {
            CatalogItem* item = command->ParseCatalogItem(storage.Criteria(), text, text, units);
            if (!item)
                continue;
            const wxArrayString url = detailUrl->Execute(text);
            item->SetDetailUrls(url.empty() ? wxString() : url[0]);
            const wxArrayString photo = images->Execute(text);
            benchmark::DoNotOptimize(photo);
            const wxArrayString soldText = sold->Execute(text);
            item->SetStateId(
                static_cast<CatalogItem::CatalogCommerceState>(soldText.empty() ? 0 : wxAtoi(soldText[0])));
            const wxArrayString date = published->Execute(text);
            if (!date.empty())
                item->SetDateCreated(GetLocalTime(timeZone, date[0]));
            stored.Add(item);
        }
        // The pager procedures, as the command reads the next page after storing.
        for (const wxString& entry : pagerItems->Execute(page))
        {
            benchmark::DoNotOptimize(pageNumber->Execute(entry));
            benchmark::DoNotOptimize(pageUrl->Execute(entry));
        }
        const bool ok = stored.GetCount() == size && storage.Provider().AddCatalogItems(stored);
        for (CatalogItem* item : stored)
            delete item;
        if (!ok)
        {
            state.SkipWithError("the direct path did not store the page");
            return;
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * size));
}

BENCHMARK(BM_ThroughCommand)->Arg(20)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectPath)->Arg(20)->Arg(50)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    wxInitializer initializer;
    if (!initializer.IsOk() || !EnterBuildFolder())
        return 1;
    // Offers log what they cannot read; the figures are what this program prints.
    wxLog::SetActiveTarget(nullptr);
    wxLog::EnableLogging(false);
    g_definition = new DemoDefinition();
    Dravnel::Bench::RatioReporter reporter;
    const bool ran = Dravnel::Bench::RunBenchmarks(argc, argv, reporter);
    for (const char* size : {"20", "50"})
    {
        // Time per page: the same number of offers on both sides, so the ratio of times is
        // the inverse ratio of offers per second.
        const std::string command = std::string("BM_ThroughCommand/") + size;
        const std::string direct = std::string("BM_DirectPath/") + size;
        std::printf("Offers per second, pages of %s: command %.0f, direct %.0f\n", size,
                    reporter.Counter(command, "items_per_second"), reporter.Counter(direct, "items_per_second"));
        reporter.PrintTimeRatio(std::string("Catalog page of ") + size + " offers, command against direct", command,
                                direct, 1.3);
    }
    delete g_definition;
    return ran ? 0 : 1;
}
