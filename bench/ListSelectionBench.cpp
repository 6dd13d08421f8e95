// The refill of the owner-drawn list with every row selected: the saved entries found again
// in the model and selected, against selecting the same row numbers directly (what the
// toolkit must do in any case). Needs a display: run it under xvfb-run.
#include "NumberGroupedList.h"
#include "configuration/Settings.h"
#include "configuration/SettingsFile.h"
#include "ui/controls/BaseVListBox.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>

using Dravnel::Test::NumberGroupedList;
using Dravnel::Test::NumberItem;

namespace
{

class BenchApp : public wxApp
{
public:
    bool OnInit() override { return true; }
};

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
        list->SetItems(&model, true);
        list->SetItemCount(rows);
        list->SelectAll();
        list->SaveSelected();
    }
    ~Fixture() { delete frame; }

    NumberGroupedList model;
    wxFrame* frame = nullptr;
    BenchList* list = nullptr;
};

void RefillKeepingTheSelection(benchmark::State& state)
{
    const auto rows = static_cast<size_t>(state.range(0));
    Fixture fixture(rows);
    for (auto _ : state)
        fixture.list->SetItemCount(rows);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * rows));
}

void BaselineSelectingRowNumbers(benchmark::State& state)
{
    const auto rows = static_cast<size_t>(state.range(0));
    Fixture fixture(rows);
    for (auto _ : state)
    {
        fixture.list->DeselectAll();
        for (size_t row = 0; row < rows; ++row)
            fixture.list->wxVListBox::SetSelection(static_cast<int>(row));
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * rows));
}

BENCHMARK(RefillKeepingTheSelection)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BaselineSelectingRowNumbers)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace

wxIMPLEMENT_APP_NO_MAIN(BenchApp);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit())
    {
        std::fprintf(stderr, "This benchmark shows a window: run it under a display (xvfb-run).\n");
        return 1;
    }
    Dravnel::Configuration::SettingsFile::CompleteFromDefault(Dravnel::Configuration::Settings::GetInstance());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return 0;
}
