// The OCR reader on phone-number pictures as classifieds sites show them (DejaVu Sans at
// 11, 13 and 16 pixels, with grey anti-aliasing and in two colours), with masks made by the
// mask generator from the same font, and with masks captured from a sample picture of the
// characters drawn the same way. Reference: Debian's tesseract-ocr on the same files in
// the same run (one single-threaded process for each set, single-line mode, the same
// characters allowed).
// Figures: pictures per second, the share of characters read correctly and of pictures read
// exactly. Run under a display (xvfb-run): fonts are rendered with memory device contexts.
#include "PhonePictureSet.h"
#include "data/ocr/SimpleReader.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <wx/app.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/tokenzr.h>

using namespace Dravnel;
using namespace Dravnel::Bench;

namespace
{

constexpr int kPicturesPerSet = 40;
const double kThreshold = 25.0; // a script block's default

class BenchApp : public wxApp
{
public:
    bool OnInit() override { return true; }
};

struct Score
{
    int correct = 0;
    size_t total = 0;
    int exact = 0;

    void Add(const wxString& expected, const wxString& read)
    {
        const int right = CorrectCharacters(expected, read);
        correct += right;
        total += ScoredLength(expected);
        exact += right == static_cast<int>(ScoredLength(expected)) &&
                         CorrectCharacters(read, expected) == static_cast<int>(ScoredLength(read))
                     ? 1
                     : 0;
    }
    void Report(benchmark::State& state, size_t pictures) const
    {
        state.counters["chars_ok_%"] = total ? 100.0 * correct / total : 0;
        state.counters["exact_%"] = pictures ? 100.0 * exact / pictures : 0;
    }
};

void ReadWithSimpleReader(benchmark::State& state, const PhonePictureSet* set, bool captured)
{
    Core::SimpleReader reader;
    reader.SetMask(captured ? *set->capturedMasks : *set->masks);
    Score score;
    for (auto _ : state)
    {
        score = Score();
        for (const PhonePicture& picture : set->pictures)
        {
            wxString out;
            reader.Read(picture.file, out, kThreshold, true, 127);
            score.Add(picture.text, out);
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * set->pictures.size()));
    score.Report(state, set->pictures.size());
}

std::string RunCommand(const std::string& command)
{
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r"))
    {
        char buffer[4096];
        size_t read = 0;
        while ((read = fread(buffer, 1, sizeof buffer, pipe)) > 0)
            output.append(buffer, read);
        pclose(pipe);
    }
    return output;
}

bool HaveTesseract() { return RunCommand("tesseract --version 2>&1").find("tesseract") != std::string::npos; }

// One tesseract process reads the whole set from a list file; its pages are separated by
// form feeds. The paths are the benchmark's own temporary files.
void ReadWithTesseract(benchmark::State& state, const PhonePictureSet* set, const wxString& folder)
{
    if (!HaveTesseract())
    {
        state.SkipWithError("tesseract-ocr is not installed: no reference figure");
        return;
    }
    const wxString list =
        wxFileName(folder, wxString::Format("list_%d_%d.txt", set->pixelSize, set->antiAliased)).GetFullPath();
    {
        std::ofstream out(list.utf8_string());
        for (const PhonePicture& picture : set->pictures)
            out << picture.file.utf8_string() << "\n";
    }
    const std::string command = "OMP_THREAD_LIMIT=1 tesseract '" + list.utf8_string() +
                                "' stdout --psm 7 -c tessedit_char_whitelist='0123456789+-() ' 2>/dev/null";
    Score score;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        const wxArrayString pages = wxSplit(wxString::FromUTF8(RunCommand(command)), '\f', '\0');
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        score = Score();
        for (size_t i = 0; i < set->pictures.size(); ++i)
            score.Add(set->pictures[i].text, i < pages.GetCount() ? pages[i] : wxString());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * set->pictures.size()));
    score.Report(state, set->pictures.size());
}

} // namespace

wxIMPLEMENT_APP_NO_MAIN(BenchApp);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit())
    {
        std::fprintf(stderr, "This benchmark renders fonts: run it under a display (xvfb-run).\n");
        return 1;
    }
    wxInitAllImageHandlers();
    char folderTemplate[] = "/tmp/dravnel_ocr_bench_XXXXXX";
    const wxString folder = wxString::FromUTF8(mkdtemp(folderTemplate));
    const std::vector<PhonePictureSet> sets = MakePhonePictureSets(folder, kPicturesPerSet);

    for (const PhonePictureSet& set : sets)
    {
        const std::string name = std::to_string(set.pixelSize) + "px/" + (set.antiAliased ? "grey" : "two_colours");
        benchmark::RegisterBenchmark(("SimpleReader/generated_masks/" + name).c_str(), ReadWithSimpleReader, &set,
                                     false)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("SimpleReader/captured_masks/" + name).c_str(), ReadWithSimpleReader, &set, true)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Tesseract/" + name).c_str(), ReadWithTesseract, &set, folder)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(1);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
    wxTheApp->OnExit();
    wxEntryCleanup();
    return 0;
}
