// The photo viewer over twelve 680 x 505 JPEG photos made by the photo scaler: opening it
// (made, photos set, first photo shown and painted) and turning a page, against what any
// viewer must do for a photo: load the file into a wxImage and make a wxBitmap of it.
// Needs a display: run it under xvfb-run.
#include "BenchRatio.h"
#include "imaging/ImgConvertor.h"
#include "ui/bigimage/BigImage.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <random>
#include <wx/app.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/init.h>

namespace
{

class BenchApp : public wxApp
{
public:
    bool OnInit() override { return true; }
};

const int photoCount = 12;

/// Twelve photos with noise and gradients (so that JPEG has real work), scaled from
/// camera size by the photo scaler into a temporary folder.
wxArrayString& Photos()
{
    static wxArrayString paths;
    if (!paths.empty())
        return paths;
    const wxString folder = wxFileName::CreateTempFileName("dravnel-viewer-bench");
    wxRemoveFile(folder);
    wxMkdir(folder);
    std::mt19937 random(7);
    for (int n = 0; n < photoCount; ++n)
    {
        wxImage camera(1600, 1200);
        unsigned char* data = camera.GetData();
        for (int y = 0; y < 1200; ++y)
            for (int x = 0; x < 1600; ++x)
            {
                unsigned char* pixel = data + (y * 1600 + x) * 3;
                const int noise = static_cast<int>(random() % 40);
                pixel[0] = static_cast<unsigned char>((x / 8 + n * 20 + noise) % 256);
                pixel[1] = static_cast<unsigned char>((y / 6 + noise) % 256);
                pixel[2] = static_cast<unsigned char>(((x + y) / 12 + n * 7) % 256);
            }
        const wxString source = wxString::Format("%s/camera%d.png", folder, n);
        const wxString target = wxString::Format("%s/photo%d.jpg", folder, n);
        camera.SaveFile(source, wxBITMAP_TYPE_PNG);
        Dravnel::Core::ImgConvertor::GetInstance()->ConvertAndSave(source, target, wxSize(680, 505), true,
                                                                   wxBITMAP_TYPE_JPEG);
        paths.Add(target);
    }
    return paths;
}

wxFrame* Frame()
{
    static wxFrame* frame = nullptr;
    if (!frame)
    {
        frame = new wxFrame(nullptr, wxID_ANY, "bench", wxPoint(0, 0), wxSize(400, 300));
        frame->Show();
    }
    return frame;
}

std::unique_ptr<Dravnel::UI::BigImage> OpenViewer()
{
    auto viewer =
        std::make_unique<Dravnel::UI::BigImage>(Frame(), wxID_ANY, "Offer photos", wxDefaultPosition, wxSize(710, 615));
    viewer->SetImages(&Photos());
    viewer->GotoPage(1);
    viewer->Show();
    viewer->Update();
    return viewer;
}

void ViewerOpen(benchmark::State& state)
{
    Photos();
    for (auto _ : state)
        benchmark::DoNotOptimize(OpenViewer());
}

void ViewerPageTurn(benchmark::State& state)
{
    std::unique_ptr<Dravnel::UI::BigImage> viewer = OpenViewer();
    int page = 1;
    for (auto _ : state)
    {
        page = page % photoCount + 1;
        viewer->GotoPage(page);
        viewer->Update();
    }
}

void BaselineLoadAndBitmap(benchmark::State& state)
{
    const wxArrayString& paths = Photos();
    size_t next = 0;
    for (auto _ : state)
    {
        wxImage image(paths[next], wxBITMAP_TYPE_ANY);
        wxBitmap bitmap(image);
        benchmark::DoNotOptimize(bitmap);
        next = (next + 1) % paths.size();
    }
}

BENCHMARK(ViewerOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(ViewerPageTurn)->Unit(benchmark::kMillisecond);
BENCHMARK(BaselineLoadAndBitmap)->Unit(benchmark::kMillisecond);

} // namespace

wxIMPLEMENT_APP_NO_MAIN(BenchApp);

int main(int argc, char** argv)
{
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit())
    {
        std::fprintf(stderr, "This benchmark shows a window: run it under a display (xvfb-run).\n");
        return 1;
    }
    wxInitAllImageHandlers();
    Dravnel::Bench::RatioReporter reporter;
    if (!Dravnel::Bench::RunBenchmarks(argc, argv, reporter))
        return 1;
    reporter.PrintTimeRatio("Page turn", "ViewerPageTurn", "BaselineLoadAndBitmap", 1.5);
    reporter.PrintTimeRatio("Opening", "ViewerOpen", "BaselineLoadAndBitmap", 12.0);
    for (const wxString& path : Photos())
        wxRemoveFile(path);
    wxRmdir(wxFileName(Photos()[0]).GetPath());
    delete Frame();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return 0;
}
