// The print screen on 100 completed offers (about 60 detail lines and a 2 KB description
// each): the settings popup's Ok (every page text, then document and preview) against the
// offer page fillers alone on the same offers plus a toolkit preview of the same document;
// a tick change (document and preview) against the toolkit preview alone. Each preview is
// measured until its first page is painted (into a bitmap): the toolkit lays the document out
// only then. Prints the peak memory of the run. Makes windows: run it under xvfb-run.
#include "BenchRatio.h"
#include "configuration/Settings.h"
#include "configuration/SettingsFile.h"
#include "data/CatalogItem.h"
#include "data/DetailInfo.h"
#include "data/DetailInfoItem.h"
#include "data/ExchangeRateInfo.h"
#include "data/StandardPaths.h"
#include "ui/controls/PritnCheckListBox.h"
#include "ui/htmldetaiupdater/HtmlDetaiUpdater.h"
#include "ui/screens/printscreen/PreviewCanvas.h"
#include "ui/screens/printscreen/PrintScreen.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <wx/app.h>
#include <wx/cmndata.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/html/htmprint.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/prntbase.h>

using Dravnel::Bench::RatioReporter;
using Dravnel::Core::CatalogItem;
using Dravnel::UI::PrintScreen;

namespace
{

constexpr size_t kOffers = 100;

class BenchApp : public wxApp
{
public:
    bool OnInit() override { return true; }
};

struct Line
{
    int type;
    int area;
    int ui;
    const char* value;
    const char* label;
};

const Line kLines[] = {
    {1, 1, 8, "12", "Volkswagen"},   {2, 1, 8, "120", "Passat"},      {3, 1, 5, "2.0 TDI", "2.0 TDI Comfortline"},
    {5, 1, 5, "2016-03", "03/2016"}, {6, 1, 5, "86000", "86 000 km"}, {7, 1, 5, "110", "110 kW (150 PS)"},
    {8, 1, 5, "17950", "17 950"},    {12, 1, 8, "801", "EUR"},        {13, 1, 7, "1", ""},
    {14, 1, 8, "2", "Diesel"},       {15, 1, 8, "3", "Automatic"},
};

CatalogItem* MakeOffer(size_t n)
{
    auto* offer = new CatalogItem();
    offer->SetId(n + 1);
    offer->SetMark("Volkswagen");
    offer->SetPrice(17950);
    offer->SetCurrencyId(801);
    auto* detail = new Dravnel::Core::DetailInfo();
    auto add = [detail](int type, int area, int ui, const wxString& value, const wxString& label, const wxString& name)
    {
        auto* item = new Dravnel::Core::DetailInfoItem(0, 0, value);
        item->SetModelType(type);
        item->SetArea(area);
        item->SetUIType(ui);
        item->SetValueLabel(label);
        item->SetName(name);
        detail->AddItem(item);
    };
    for (const Line& line : kLines)
        add(line.type, line.area, line.ui, line.value, line.label, wxString());
    for (int i = 0; i < 48; ++i)
        add(0, 2 + i % 4, i % 3 == 0 ? 5 : 7, "1", "", wxString::Format("Equipment item %d with climate control", i));
    wxString description;
    while (description.length() < 2000)
        description << "Well kept car, full service history, new tyres and brakes. Diesel, garage kept.\r\n";
    detail->AddExtendedItem("Description", description, 2);
    offer->SetDetailInfo(detail);
    return offer;
}

struct Fixture
{
    Fixture()
    {
        frame = new wxFrame(nullptr, wxID_ANY, "print", wxPoint(0, 0), wxSize(1000, 700));
        screen = new PrintScreen(frame, 32306, wxPoint(0, 0), wxSize(1000, 700), 0);
        frame->Show();
        for (size_t i = 0; i < kOffers; ++i)
            screen->GetCatalogItems().Add(MakeOffer(i));
        screen->FillScreen();
        document = screen->CreateHtml();
    }
    ~Fixture() { frame->Destroy(); }

    wxFrame* frame = nullptr;
    PrintScreen* screen = nullptr;
    wxString document;
};

Fixture* g_fixture = nullptr;

/// Shows the preview's current page on the screen's canvas as a paint would, into a bitmap:
/// the printout lays the document out on its first page, so this is what makes a preview
/// ready to show.
void PaintCurrentPage(wxPrintPreviewBase& preview)
{
    wxPreviewCanvas* canvas = g_fixture->screen->GetCanvas();
    wxBitmap bitmap(canvas->GetClientSize());
    wxMemoryDC dc(bitmap);
    // The canvas renders the page when idle, then paints it.
    preview.UpdatePageRendering();
    preview.PaintPage(canvas, dc);
}

/// A toolkit preview of the document over two printouts, on the screen's canvas, showing its
/// first page at 110 %, as an application makes one.
void ToolkitPreview(const wxString& document)
{
    // The screen's printouts: the toolkit's own stops at the template's 710-pixel table.
    wxHtmlPrintout* forPreview = g_fixture->screen->CreatePrintout();
    wxHtmlPrintout* forPrinting = g_fixture->screen->CreatePrintout();
    forPreview->SetHtmlText(document, wxString(), true);
    forPrinting->SetHtmlText(document, wxString(), true);
    wxPrintDialogData data(*g_fixture->screen->GetPrintData());
    wxPrintPreview preview(forPreview, forPrinting, &data);
    benchmark::DoNotOptimize(preview.IsOk());
    preview.SetCanvas(g_fixture->screen->GetCanvas());
    preview.SetZoom(110);
    PaintCurrentPage(preview);
    preview.SetCanvas(nullptr);
}

void PopupOk(benchmark::State& state)
{
    for (auto _ : state)
    {
        g_fixture->screen->CreateStringItems();
        benchmark::DoNotOptimize(g_fixture->screen->UpdateScreen());
        PaintCurrentPage(*g_fixture->screen->GetPrintPreview());
    }
}

void BaselineFillersAndPreview(benchmark::State& state)
{
    const wxArrayString words;
    for (auto _ : state)
    {
        wxString document = "<html><body><font size=1 face=\"Arial, Lucida Sans, Helvetica\">";
        for (size_t i = 0; i < kOffers; ++i)
        {
            const CatalogItem* offer = g_fixture->screen->GetCatalogItems()[i];
            wxString page = PrintScreen::GetTemplate();
            Dravnel::UI::HtmlDetaiUpdater::FillMainPart(page, offer, words);
            Dravnel::UI::HtmlDetaiUpdater::FillComfortPart(page, offer, words);
            Dravnel::UI::HtmlDetaiUpdater::FillSecurityPart(page, offer, words);
            Dravnel::UI::HtmlDetaiUpdater::FillOthersPart(page, offer, words);
            Dravnel::UI::HtmlDetaiUpdater::FillSellerInfo(page, offer, 0, words);
            document << page;
        }
        document << "</body></html>";
        ToolkitPreview(document);
    }
}

void TickChange(benchmark::State& state)
{
    bool tick = false;
    for (auto _ : state)
    {
        g_fixture->screen->Check(kOffers - 1, tick);
        PaintCurrentPage(*g_fixture->screen->GetPrintPreview());
        tick = !tick;
    }
}

void BaselinePreview(benchmark::State& state)
{
    for (auto _ : state)
        ToolkitPreview(g_fixture->document);
}

BENCHMARK(PopupOk)->Unit(benchmark::kMillisecond);
BENCHMARK(BaselineFillersAndPreview)->Unit(benchmark::kMillisecond);
BENCHMARK(TickChange)->Unit(benchmark::kMillisecond);
BENCHMARK(BaselinePreview)->Unit(benchmark::kMillisecond);

/// The process's peak resident memory in MB, from /proc.
double PeakMegabytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    return 0.0;
}

} // namespace

wxIMPLEMENT_APP_NO_MAIN(BenchApp);

int main(int argc, char** argv)
{
    const std::filesystem::path home =
        std::filesystem::temp_directory_path() / ("dravnel_print_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(home);
    setenv("DRAVNEL_HOME", home.c_str(), 1);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit())
    {
        std::fprintf(stderr, "This benchmark makes windows: run it under xvfb-run.\n");
        return 1;
    }
    delete wxLog::SetActiveTarget(new wxLogStderr());
    wxInitAllImageHandlers();
    Dravnel::Configuration::SettingsFile::CompleteFromDefault(Dravnel::Configuration::Settings::GetInstance());
    Dravnel::Core::StandardPaths::GetInstance();
    Dravnel::Core::ExchangeRateInfo::GetInstance()->SetSystemCurrency(801);
    int status = 0;
    {
        Fixture fixture;
        g_fixture = &fixture;
        RatioReporter reporter;
        if (Dravnel::Bench::RunBenchmarks(argc, argv, reporter))
        {
            std::printf("\n");
            reporter.PrintTimeRatio("Popup Ok on 100 offers against the fillers and a toolkit preview", "PopupOk",
                                    "BaselineFillersAndPreview", 1.3);
            reporter.PrintTimeRatio("Tick change against a toolkit preview of the same document", "TickChange",
                                    "BaselinePreview", 1.2);
            std::printf("Peak memory of the run: %.1f MB\n", PeakMegabytes());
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
