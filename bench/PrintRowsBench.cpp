// The HTML of 1,000 rows of the print list (the list's own row builder, escaping of every
// offer text included) against wxString::Format of the same row format with the same texts
// left unescaped. Makes a window: run it under xvfb-run.
#include "BenchRatio.h"
#include "data/ArrayCatalogs.h"
#include "data/CatalogItem.h"
#include "ui/controls/PritnCheckListBox.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <vector>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>

using Dravnel::Bench::RatioReporter;
using Dravnel::Core::CatalogItem;
using Dravnel::UI::Controls::PritnCheckListBox;

namespace
{

// Times two ways of turning the same offers into HTML rows and prints how their times compare.
// main starts the toolkit by hand, builds one Fixture with the offers, a frame and the list, and
// publishes it through g_fixture, from which both benchmark functions read. The fixture has to
// exist before the benchmarks run and go before the toolkit is shut down.
constexpr size_t kRows = 1000;

class BenchApp : public wxApp
{
public:
    bool OnInit() override { return true; }
};

// Republishes OnGetItem as public, so that a row's HTML can be asked for directly, with no
// painting in the measured time.
class PrintList : public PritnCheckListBox
{
public:
    using PritnCheckListBox::OnGetItem;
    using PritnCheckListBox::PritnCheckListBox;
};

struct Fixture
{
    Fixture()
    {
        for (size_t i = 0; i < kRows; ++i)
        {
            // The unique_ptr owns the offer and keeps its address fixed when the vector regrows,
            // so the raw pointer handed to the array below stays valid.
            offers.push_back(std::make_unique<CatalogItem>());
            CatalogItem* offer = offers.back().get();
            offer->SetMark("Mercedes-Benz");
            // The model repeats every five rows: i = 0 to 4 gives C 180, C 200, C 220, C 240 and C
            // 260.
            offer->SetModel(wxString::Format("C %zu", 180 + i % 5 * 20));
            // Some texts carry markup characters, as site texts do.
            offer->SetModelVariant(i % 10 == 0 ? "T-Modell <Avantgarde> & AMG" : "T-Modell Avantgarde");
            offer->SetCategory("Estate car");
            offer->SetManufactureDateText("05/2014");
            offer->SetMileageText("86,500 km");
            offer->SetPowerText("115 kW(156 HP)");
            offer->SetColor("obsidian black");
            offer->SetMetallic(i % 2 == 0);
            offer->SetZipCode("70173");
            offer->SetShortAddress("Stuttgart");
            offer->SetPriceText(wxString::FromUTF8("18,900\xE2\x82\xAC"));
            array.Add(offer);
        }
        frame = new wxFrame(nullptr, wxID_ANY, "print list", wxPoint(0, 0), wxSize(300, 600));
        list = new PrintList(frame, false);
        list->SetItems(&array);
    }
    // Destroying the frame also deletes the list, its child window, so the list needs no delete of
    // its own.
    ~Fixture() { frame->Destroy(); }

    std::vector<std::unique_ptr<CatalogItem>> offers;
    Dravnel::Core::ArrayCatalogs array;
    wxFrame* frame = nullptr;
    PrintList* list = nullptr;
};

// Benchmark functions receive only their State, so the shared data reaches them through this
// pointer; it is set only while main's fixture lives.
Fixture* g_fixture = nullptr;

void PrintListRows(benchmark::State& state)
{
    for (auto _ : state)
        for (size_t row = 0; row < kRows; ++row)
            benchmark::DoNotOptimize(g_fixture->list->OnGetItem(row));
    // One iteration builds all rows, so 3 iterations count as 3,000 items.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kRows));
}

void BaselineFormatUnescaped(benchmark::State& state)
{
    // Fetched once outside the timed loop, so only the formatting is measured.
    const wxString& format = PritnCheckListBox::GetItemTemplate();
    for (auto _ : state)
        for (size_t row = 0; row < kRows; ++row)
        {
            const CatalogItem* offer = g_fixture->offers[row].get();
            // The arguments must match the template's placeholders in number, order and type.
            benchmark::DoNotOptimize(wxString::Format(
                format, "checked.png", offer->GetMark(), offer->GetModel(), offer->GetModelVariant(),
                offer->GetCategory(), offer->GetManufactureDateText(), offer->GetMileageText(), offer->GetPowerText(),
                offer->GetColor(), offer->IsMetallic() ? wxString("metallic") : wxString(), offer->GetZipCode(),
                offer->GetShortAddress(), offer->GetPriceText(), wxString()));
        }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kRows));
}

BENCHMARK(PrintListRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BaselineFormatUnescaped)->Unit(benchmark::kMillisecond);

} // namespace

wxIMPLEMENT_APP_NO_MAIN(BenchApp);

int main(int argc, char** argv)
{
    // The order matters: wxTheApp is used only once wxEntryStart has succeeded.
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit())
    {
        std::fprintf(stderr, "This benchmark makes a window: run it under a display (xvfb-run).\n");
        return 1;
    }
    // Warnings go to the terminal: a message box would wait for a click at exit.
    delete wxLog::SetActiveTarget(new wxLogStderr());
    wxInitAllImageHandlers();
    // Exit status: 0 after a run, 1 when the toolkit does not start, 2 when RunBenchmarks returns
    // false.
    int status = 0;
    {
        Fixture fixture;
        g_fixture = &fixture;
        RatioReporter reporter;
        if (Dravnel::Bench::RunBenchmarks(argc, argv, reporter))
        {
            std::printf("\n");
            reporter.PrintTimeRatio("HTML of 1,000 print rows against the unescaped format", "PrintListRows",
                                    "BaselineFormatUnescaped", 2.0);
        }
        else
            status = 2;
        g_fixture = nullptr;
    }
    wxTheApp->OnExit();
    wxEntryCleanup();
    return status;
}
