// The OCR reader on phone-number pictures as classifieds sites show them (DejaVu Sans at
// 11, 13 and 16 pixels, with grey anti-aliasing and in two colours), with masks made by the
// mask generator from the same font, and with masks captured from a sample picture of the
// characters drawn the same way. Reference: Debian's tesseract-ocr on the same files in
// the same run (one single-threaded process over all pictures, single-line mode, the same
// characters allowed), so that its start-up is paid once; a second process over a single
// picture measures that start-up, which the marginal figure leaves out.
// Figures: pictures per second, the share of characters read correctly and of pictures read
// exactly, then the time per picture of each reader and its ratio to tesseract's. Run under
// a display (xvfb-run): fonts are rendered with memory device contexts.
#include "PhonePictureSet.h"
#include "RateReporter.h"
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
        state.counters["chars_ok"] = correct;
        state.counters["chars"] = static_cast<double>(total);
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

/// The command's standard output; succeeded tells whether the shell ran it and it ended with 0.
std::string RunCommand(const std::string& command, bool* succeeded = nullptr)
{
    std::string output;
    int status = -1;
    if (FILE* pipe = popen(command.c_str(), "r"))
    {
        char buffer[4096];
        size_t read = 0;
        while ((read = fread(buffer, 1, sizeof buffer, pipe)) > 0)
            output.append(buffer, read);
        status = pclose(pipe);
    }
    if (succeeded)
        *succeeded = status == 0;
    return output;
}

/// A shell that cannot find the program answers with its own message and a non-zero
/// status ("tesseract: not found"), which names the program too: only the status counts.
bool HaveTesseract()
{
    bool succeeded = false;
    RunCommand("tesseract --version >/dev/null 2>&1", &succeeded);
    return succeeded;
}

// One tesseract process reads every picture from a list file; its pages are separated by
// form feeds. The paths are the benchmark's own temporary files. Returns the seconds taken.
double RunTesseract(const std::vector<const PhonePicture*>& pictures, const wxString& list, wxArrayString* pages)
{
    {
        std::ofstream out(list.utf8_string());
        for (const PhonePicture* picture : pictures)
            out << picture->file.utf8_string() << "\n";
    }
    const std::string command = "OMP_THREAD_LIMIT=1 tesseract '" + list.utf8_string() +
                                "' stdout --psm 7 -c tessedit_char_whitelist='0123456789+-() ' 2>/dev/null";
    const auto start = std::chrono::steady_clock::now();
    const std::string output = RunCommand(command);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    *pages = wxSplit(wxString::FromUTF8(output), '\f', '\0');
    return seconds;
}

/// Tesseract over the pictures of every set at once; per-set scores go to scores.
void ReadWithTesseract(benchmark::State& state, const std::vector<PhonePictureSet>* sets, const wxString& folder,
                       std::vector<Score>* scores, double* startup)
{
    std::vector<const PhonePicture*> all;
    for (const PhonePictureSet& set : *sets)
        for (const PhonePicture& picture : set.pictures)
            all.push_back(&picture);
    Score total;
    for (auto _ : state)
    {
        wxArrayString pages;
        state.SetIterationTime(RunTesseract(all, wxFileName(folder, "list_all.txt").GetFullPath(), &pages));
        scores->assign(sets->size(), Score());
        total = Score();
        size_t page = 0;
        for (size_t s = 0; s < sets->size(); ++s)
            for (const PhonePicture& picture : (*sets)[s].pictures)
            {
                const wxString read = page < pages.GetCount() ? pages[page] : wxString();
                (*scores)[s].Add(picture.text, read);
                total.Add(picture.text, read);
                ++page;
            }
    }
    wxArrayString ignored;
    *startup = RunTesseract({all.front()}, wxFileName(folder, "list_one.txt").GetFullPath(), &ignored);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * all.size()));
    total.Report(state, all.size());
}

std::string SetName(const PhonePictureSet& set)
{
    return std::to_string(set.pixelSize) + "px/" + (set.antiAliased ? "grey" : "two_colours");
}

/// Per-picture times of the readers over all sets, their ratios to tesseract's, and the
/// share of characters each kind of mask read.
void PrintSummary(const Dravnel::Bench::RateReporter& reporter, const std::vector<PhonePictureSet>& sets,
                  const std::vector<Score>& tesseractScores, double tesseractStartup)
{
    const double tesseractRate = reporter.Counter("Tesseract/all_sets/iterations:1/manual_time", "items_per_second");
    size_t pictures = 0;
    for (const PhonePictureSet& set : sets)
        pictures += set.pictures.size();
    for (const char* masks : {"generated_masks", "captured_masks"})
    {
        double seconds = 0;
        Score score;
        for (const PhonePictureSet& set : sets)
        {
            const std::string run = std::string("SimpleReader/") + masks + "/" + SetName(set);
            const double rate = reporter.Counter(run, "items_per_second");
            seconds += rate > 0 ? set.pictures.size() / rate : 0;
            score.correct += static_cast<int>(reporter.Counter(run, "chars_ok") + 0.5);
            score.total += static_cast<size_t>(reporter.Counter(run, "chars") + 0.5);
        }
        const double perPicture = seconds / pictures;
        std::printf("SimpleReader with %s: %.1f us per picture, %.2f %% of characters read", masks, perPicture * 1e6,
                    score.total ? 100.0 * score.correct / score.total : 0.0);
        if (std::string(masks) == "generated_masks")
            std::printf(" (goal >= 99.9 %%)");
        std::printf("\n");
        if (tesseractRate > 0)
        {
            const double tesseractPerPicture = 1 / tesseractRate;
            const double marginal = (tesseractPerPicture * pictures - tesseractStartup) / pictures;
            std::printf("  tesseract: %.1f us per picture over %zu pictures in one process (%.1f us without its "
                        "start-up of %.0f ms); tesseract/SimpleReader = %.0fx (%.0fx without start-up)\n",
                        tesseractPerPicture * 1e6, pictures, marginal * 1e6, tesseractStartup * 1e3,
                        tesseractPerPicture / perPicture, marginal / perPicture);
        }
    }
    for (size_t s = 0; s < sets.size(); ++s)
    {
        const PhonePictureSet& set = sets[s];
        std::printf("%s: characters read with generated masks %.1f %%", SetName(set).c_str(),
                    reporter.Counter("SimpleReader/generated_masks/" + SetName(set), "chars_ok_%"));
        if (s < tesseractScores.size() && tesseractScores[s].total)
            std::printf(", by tesseract %.1f %%", 100.0 * tesseractScores[s].correct / tesseractScores[s].total);
        const wxString cut = CharactersCutDifferently(set.pixelSize);
        if (!set.antiAliased && !cut.empty())
            std::printf("; a pixel of lightness 127, ink in these pictures but not at the reader's level, in '%s'",
                        cut.utf8_string().c_str());
        std::printf("\n");
    }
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

    std::vector<Score> tesseractScores;
    double tesseractStartup = 0;
    for (const PhonePictureSet& set : sets)
    {
        const std::string name = SetName(set);
        benchmark::RegisterBenchmark(("SimpleReader/generated_masks/" + name).c_str(), ReadWithSimpleReader, &set,
                                     false)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("SimpleReader/captured_masks/" + name).c_str(), ReadWithSimpleReader, &set, true)
            ->Unit(benchmark::kMillisecond);
    }
    if (HaveTesseract())
        benchmark::RegisterBenchmark("Tesseract/all_sets", ReadWithTesseract, &sets, folder, &tesseractScores,
                                     &tesseractStartup)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(1);
    else
        std::printf("tesseract-ocr is not installed: no reference row\n");
    Dravnel::Bench::RateReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintSummary(reporter, sets, tesseractScores, tesseractStartup);
    benchmark::Shutdown();

    wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
    wxTheApp->OnExit();
    wxEntryCleanup();
    return 0;
}
