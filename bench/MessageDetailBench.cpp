// The detail page of 1,000 completed offers (about 60 detail lines and a 5 KB description
// each) made by the detail view from its template, against plain string concatenation of
// the same texts into HTML; without search words and with three. Measures no window, but
// the page code is window code: run it under xvfb-run.
#include "BenchRatio.h"
#include "configuration/Settings.h"
#include "configuration/SettingsFile.h"
#include "data/CatalogItem.h"
#include "data/DetailInfo.h"
#include "data/DetailInfoItem.h"
#include "data/ExtendedData.h"
#include "data/ParameterUI.h"
#include "data/StandardPaths.h"
#include "ui/messagedetail/MessageDetail.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>
#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>

using Dravnel::Bench::RatioReporter;
using Dravnel::Core::CatalogItem;
using Dravnel::UI::MessageDetail;

namespace
{

// Times the making of detail pages for a fixed set of offers, without and with search words,
// against a simple HTML concatenation of the same lines. One Fixture holds the offers for all
// three benchmarks, which reach it through a global pointer. The main function points the program
// at a temporary folder before starting the toolkit, creates the Fixture, runs the benchmarks,
// prints the ratios and removes the folder. One iteration handles every offer, so a reported time
// is for 1,000 pages.
constexpr size_t kOffers = 1000;

class BenchApp : public wxApp
{
public:
    bool OnInit() override { return true; }
};

/// The main, comfort, security and further lines of a completed offer: model type, area,
/// kind of control, value, label and name.
struct Line
{
    int type;
    int area;
    int ui;
    const char* value;
    const char* label;
    const char* name;
};

// The value is the stored form and the label the text for display, such as 86000 and "86 000 km".
// The names are empty, so the baseline writes an empty first cell for these lines.
const Line kLines[] = {
    {1, 1, 8, "12", "Volkswagen", ""},
    {2, 1, 8, "120", "Passat", ""},
    {3, 1, 5, "2.0 TDI", "2.0 TDI Comfortline", ""},
    {5, 1, 5, "2016-03", "03/2016", ""},
    {6, 1, 5, "86000", "86 000 km", ""},
    {7, 1, 5, "110", "110 kW (150 PS)", ""},
    {8, 1, 5, "17950", "17 950", ""},
    {12, 1, 8, "801", "EUR", ""},
    {14, 1, 8, "2", "Diesel", ""},
    {15, 1, 8, "3", "Automatic", ""},
    {16, 1, 5, "5", "5 doors", ""},
    {17, 1, 8, "4", "Silver metallic", ""},
};

struct Fixture
{
    Fixture()
    {
        for (size_t i = 0; i < kOffers; ++i)
        {
            offers.push_back(std::make_unique<CatalogItem>());
            CatalogItem* offer = offers.back().get();
            offer->SetId(i + 1);
            offer->SetPhone("+4930123456");
            offer->SetDetailUrls(wxString::Format("https://cars.test/offer?id=%zu", i));
            auto* detail = new Dravnel::Core::DetailInfo();
            // These twelve lines, the 48 pieces of equipment and the description make 61 entries
            // per offer. The equipment is spread evenly over areas 2 to 5, twelve in each, and
            // every third piece gets the other control type.
            for (const Line& line : kLines)
                Add(*detail, line.type, line.area, line.ui, line.value, line.label, line.name);
            // Comfort, security and further equipment, named by the site.
            for (int n = 0; n < 48; ++n)
                Add(*detail, 0, 2 + n % 4, n % 3 == 0 ? 5 : 7, "1", "",
                    wxString::Format("Equipment item %d with climate control", n));
            // The sentence has 81 characters with its line end, so 62 copies are appended and the
            // text ends at 5,022 characters.
            wxString description;
            while (description.length() < 5000)
                description << "Well kept car, full service history, new tyres and brakes. Diesel, garage kept.\r\n";
            // The baseline looks the text up under this same name and uses the result without a
            // check, so every offer must have it.
            detail->AddExtendedItem("Description", description, 3);
            offer->SetDetailInfo(detail);
        }
    }

    static void Add(Dravnel::Core::DetailInfo& detail, int type, int area, int ui, const wxString& value,
                    const wxString& label, const wxString& name)
    {
        auto* item = new Dravnel::Core::DetailInfoItem(0, 0, value);
        item->SetModelType(type);
        item->SetArea(area);
        item->SetUIType(ui);
        item->SetValueLabel(label);
        item->SetName(name);
        detail.AddItem(item);
    }

    // Owns the offers; the benchmarks only borrow them and reuse them in every pass.
    std::vector<std::unique_ptr<CatalogItem>> offers;
};

// Benchmark functions receive nothing but the state, so the offers reach them this way. Valid only
// while the Fixture in the main function exists.
Fixture* g_fixture = nullptr;

void DetailPages(benchmark::State& state, const wxString& search)
{
    for (auto _ : state)
    {
        // Adding up the lengths gives a result that depends on every page, so the compiler cannot
        // drop the work.
        size_t length = 0;
        for (const auto& offer : g_fixture->offers)
            length += MessageDetail::MakeFullCatalogInformation(offer.get(), search,
                                                                Dravnel::Core::ItemsInGroupsBase::CATALOG_CRITERIA)
                          .length();
        benchmark::DoNotOptimize(length);
    }
}

void DetailPagesWithoutSearch(benchmark::State& state) { DetailPages(state, wxString()); }
// All three words occur in each offer: the first two in the description, the third in the 48
// equipment names.
void DetailPagesWithThreeWords(benchmark::State& state) { DetailPages(state, "diesel garage climate"); }

void BaselineConcatenation(benchmark::State& state)
{
    for (auto _ : state)
    {
        // Starts at zero in each pass, as in DetailPages, so both sides do the same summing.
        size_t length = 0;
        for (const auto& offer : g_fixture->offers)
        {
            const Dravnel::Core::DetailInfo* detail = offer->GetDetailInfo();
            wxString page = "<html><body><table>";
            const auto& items = detail->GetItems();
            for (size_t i = 0; i < items.GetCount(); ++i)
                page << "<tr><td>" << items[i]->GetName() << "</td><td>" << items[i]->GetValueLabel() << "</td></tr>";
            page << "</table><p>" << detail->GetExtendedItem("Description")->GetText() << "</p></body></html>";
            length += page.length();
        }
        benchmark::DoNotOptimize(length);
    }
}

// The main function finds the results by these function names, so renaming one means changing it
// there too.
BENCHMARK(DetailPagesWithoutSearch)->Unit(benchmark::kMillisecond);
BENCHMARK(DetailPagesWithThreeWords)->Unit(benchmark::kMillisecond);
BENCHMARK(BaselineConcatenation)->Unit(benchmark::kMillisecond);

} // namespace

// Supplies the application object but no main function, since the one below has to set the
// environment first.
wxIMPLEMENT_APP_NO_MAIN(BenchApp);

int main(int argc, char** argv)
{
    // The paths object reads the user data folder: a temporary one.
    const std::filesystem::path home =
        std::filesystem::temp_directory_path() / ("dravnel_detail_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(home);
    // Must come before the paths object is created below; the last argument replaces a value that
    // is already set.
    setenv("DRAVNEL_HOME", home.c_str(), 1);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit())
    {
        std::fprintf(stderr, "This benchmark needs a display for the page code: run it under xvfb-run.\n");
        return 1;
    }
    // SetActiveTarget returns the previous target, which the caller has to delete.
    delete wxLog::SetActiveTarget(new wxLogStderr());
    Dravnel::Configuration::SettingsFile::CompleteFromDefault(Dravnel::Configuration::Settings::GetInstance());
    // Fetched once before the benchmarks, so that creating it does not fall into the first timed
    // page.
    Dravnel::Core::StandardPaths::GetInstance();
    int status = 0;
    {
        // The inner block destroys the offers before the toolkit is shut down.
        Fixture fixture;
        g_fixture = &fixture;
        RatioReporter reporter;
        if (Dravnel::Bench::RunBenchmarks(argc, argv, reporter))
        {
            std::printf("\n");
            reporter.PrintTimeRatio("Detail pages of 1,000 offers against plain concatenation",
                                    "DetailPagesWithoutSearch", "BaselineConcatenation", 40.0);
            reporter.PrintTimeRatio("The same with three search words", "DetailPagesWithThreeWords",
                                    "BaselineConcatenation", 0.0);
        }
        else
            status = 2;
        // The Fixture ends with this block, so the pointer is cleared rather than left dangling.
        g_fixture = nullptr;
    }
    wxTheApp->OnExit();
    wxEntryCleanup();
    std::error_code ignored;
    // With an error code passed in, a failed removal neither throws nor changes the exit status.
    std::filesystem::remove_all(home, ignored);
    return status;
}
