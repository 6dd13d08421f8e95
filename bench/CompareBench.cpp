// The comparison page of two offers with every row of the page (74 rows, every option on):
// the template copy filled by the comparison filler and shown by the HTML window, against
// showing the same already-filled text, in one run. Shows a window: run it under xvfb-run.
#include "BenchRatio.h"
#include "configuration/Settings.h"
#include "configuration/SettingsFile.h"
#include "data/CatalogItem.h"
#include "data/DetailInfo.h"
#include "data/StandardPaths.h"
#include "ui/controls/ExtendedHtmlWindows.h"
#include "ui/htmldetaiupdater/ComparePageTemplate.h"
#include "ui/htmldetaiupdater/HtmlDetaiUpdater.h"
#include "ui/screens/comparescreen/ComparedOffers.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>

using Dravnel::Bench::RatioReporter;
using Dravnel::Core::CatalogItem;
using Dravnel::UI::ComparePageTemplate;
using Dravnel::UI::HtmlDetaiUpdater;

namespace
{

class BenchApp : public wxApp
{
public:
    bool OnInit() override { return true; }
};

/// Two full offers of one site, resolved, and a shown page window the size of the screen.
struct Fixture
{
    Fixture()
    {
        site = Dravnel::Test::MakeComparedSite(1, 1000);
        for (auto [offer, seed] : {std::pair{&first, 1}, std::pair{&second, 2}})
        {
            offer->SetId(static_cast<size_t>(seed));
            offer->SetDetailInfo(Dravnel::Test::MakeDetail(
                1000, Dravnel::Test::FullValues(seed), wxString::Format("Offer %d.\r\nFull service history.", seed)));
            offer->GetDetailInfo()->GetItems().Fill(site->GetParameters(), site->GetParametersIndexs());
        }
        frame = new wxFrame(nullptr, wxID_ANY, "compare", wxPoint(0, 0), wxSize(900, 700));
        window = new Dravnel::UI::Controls::ExtendedHtmlWindows(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                                                wxVSCROLL | wxHSCROLL, "exHtmlWindow");
        frame->Show();
        filled = Fill();
    }
    ~Fixture() { frame->Destroy(); }

    wxString Fill()
    {
        wxString page = ComparePageTemplate::ForRendering(text);
        HtmlDetaiUpdater::FillCompare(page, &first, &second, 400);
        return page;
    }

    std::unique_ptr<Dravnel::Core::WebSite> site;
    CatalogItem first, second;
    const wxString text = ComparePageTemplate::Build();
    wxFrame* frame = nullptr;
    Dravnel::UI::Controls::ExtendedHtmlWindows* window = nullptr;
    wxString filled;
};

Fixture* g_fixture = nullptr;

void FillAndShow(benchmark::State& state)
{
    for (auto _ : state)
        g_fixture->window->SetPage(g_fixture->Fill());
}

void ShowFilledText(benchmark::State& state)
{
    for (auto _ : state)
        g_fixture->window->SetPage(g_fixture->filled);
}

BENCHMARK(FillAndShow)->Unit(benchmark::kMillisecond);
BENCHMARK(ShowFilledText)->Unit(benchmark::kMillisecond);

} // namespace

wxIMPLEMENT_APP_NO_MAIN(BenchApp);

int main(int argc, char** argv)
{
    // The paths object reads the user data folder: a temporary one.
    const std::filesystem::path home =
        std::filesystem::temp_directory_path() / ("dravnel_compare_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(home);
    setenv("DRAVNEL_HOME", home.c_str(), 1);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit())
    {
        std::fprintf(stderr, "This benchmark needs a display for the page window: run it under xvfb-run.\n");
        return 1;
    }
    delete wxLog::SetActiveTarget(new wxLogStderr());
    // The page's pictures are PNG files.
    wxInitAllImageHandlers();
    Dravnel::Configuration::SettingsFile::CompleteFromDefault(Dravnel::Configuration::Settings::GetInstance());
    Dravnel::Core::StandardPaths::GetInstance();
    int status = 0;
    {
        Fixture fixture;
        g_fixture = &fixture;
        RatioReporter reporter;
        if (Dravnel::Bench::RunBenchmarks(argc, argv, reporter))
        {
            std::printf("\n");
            reporter.PrintTimeRatio("Comparison page of two full offers filled and shown against the filled text shown",
                                    "FillAndShow", "ShowFilledText", 1.5);
        }
        else
            status = 2;
        g_fixture = nullptr;
    }
    wxTheApp->OnExit();
    wxEntryCleanup();
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    return status;
}
