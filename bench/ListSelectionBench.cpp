// The refill of the owner-drawn list with every row selected: the saved entries found again
// in the model and selected, against the same refill done the plain way on the same list
// (one map from entry to row, runs of rows selected, the selected entries saved again). Needs a
// display: run it under xvfb-run.
#include "BenchRatio.h"
#include "NumberGroupedList.h"
#include "PlainRefill.h"
#include "configuration/Settings.h"
#include "configuration/SettingsFile.h"
#include "ui/controls/BaseVListBox.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>

using Dravnel::Test::NumberGroupedList;
using Dravnel::Test::NumberItem;

namespace
{

// Measures how long a list box takes to set its row count while every row is selected, next to a
// plain refill of an equal list. Each benchmark function builds its own Fixture before the timed
// loop, so filling and showing the list is not counted. The main function starts the toolkit by
// hand because the lists need a real window, fills in the settings, runs both sizes and prints the
// ratio for each.
class BenchApp : public wxApp
{
public:
    bool OnInit() override { return true; }
};

// Empty drawing and a fixed row height of 20 keep the cost of real rows out of the timing.
class BenchList : public Dravnel::UI::Controls::BaseVListBox
{
public:
    explicit BenchList(wxWindow* parent) : BaseVListBox(parent, true) {}

protected:
    void OnDrawItem(wxDC&, const wxRect&, size_t) const override {}
    wxCoord OnMeasureItem(size_t) const override { return 20; }
    void SetActiveButtons(size_t) override {}
    void DoButtonAction(Dravnel::UI::Controls::HtmlButtonAction, wxMouseEvent&) override {}
};

/// A shown list of `rows` items, every row selected and saved.
struct Fixture
{
    explicit Fixture(size_t rows) : model(NumberGroupedList::COLUMN_NONE)
    {
        frame = new wxFrame(nullptr, wxID_ANY, "bench", wxPoint(0, 0), wxSize(400, 600));
        list = new BenchList(frame);
        frame->Show();
        model.Load(true);
        for (size_t i = 0; i < rows; ++i)
            model.Add(new NumberItem(i + 1, static_cast<int>(i)));
        // The order matters: the list needs its items and count before all rows can be selected,
        // and the selection must exist before it is saved.
        list->SetItems(&model, true);
        list->SetItemCount(rows);
        list->SelectAll();
        list->SaveSelected();
    }
    // Deleting the frame deletes the list, its child. The model is a member and is destroyed only
    // afterwards, so the list never outlives it.
    ~Fixture() { delete frame; }

    NumberGroupedList model;
    wxFrame* frame = nullptr;
    BenchList* list = nullptr;
};

void RefillKeepingTheSelection(benchmark::State& state)
{
    const auto rows = static_cast<size_t>(state.range(0));
    Fixture fixture(rows);
    // The count stays the same; what is timed is finding and selecting the saved entries again.
    for (auto _ : state)
        fixture.list->SetItemCount(rows);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * rows));
}

void BaselinePlainRefill(benchmark::State& state)
{
    const auto rows = static_cast<size_t>(state.range(0));
    Fixture fixture(rows);
    std::vector<const Dravnel::Core::ItemOrGroupData*> saved = Dravnel::Bench::AllEntries(fixture.model);
    size_t selected = 0;
    for (auto _ : state)
        selected = Dravnel::Bench::PlainRefill(*fixture.list, fixture.model, saved);
    // Shows how many rows the last pass selected, so that a baseline that skipped work would be
    // noticed.
    state.counters["selected"] = static_cast<double>(selected);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * rows));
}

BENCHMARK(RefillKeepingTheSelection)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BaselinePlainRefill)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace

wxIMPLEMENT_APP_NO_MAIN(BenchApp);

int main(int argc, char** argv)
{
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit())
    {
        std::fprintf(stderr, "This benchmark shows a window: run it under a display (xvfb-run).\n");
        return 1;
    }
    Dravnel::Configuration::SettingsFile::CompleteFromDefault(Dravnel::Configuration::Settings::GetInstance());
    Dravnel::Bench::RatioReporter reporter;
    const bool ran = Dravnel::Bench::RunBenchmarks(argc, argv, reporter);
    if (ran)
        for (const char* rows : {"1000", "20000"})
            reporter.PrintTimeRatio(
                std::string("Refill of ") + rows + " rows keeping every row selected against the plain refill",
                std::string("RefillKeepingTheSelection/") + rows, std::string("BaselinePlainRefill/") + rows, 2.0);
    // Called by hand, because wxEntry, which would otherwise do it, is not used here.
    wxTheApp->OnExit();
    wxEntryCleanup();
    return ran ? 0 : 1;
}
