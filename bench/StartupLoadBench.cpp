// The start over 10 000, 100 000 and 1 000 000 stored offers of about a kilobyte each, with
// the program's own progress path: the start-up sequence's splash window on the display.
//
// In this process, each size after a first untimed pass:
// - the part of the start-up load that reads the database (search requests, page-to-site
//   table, duplicate index, contacts, counters, favourite index), the sites loaded as if the
//   content service had answered, its progress counted by a sink that does nothing; next to
//   a bare sqlite3_step scan of the same index tables with the same selects (goal: at most
//   4x, and at most 1.5x per offer from the smallest to the largest size);
// - the same load with its progress shown where the program shows it, on the start-up
//   sequence's splash window (goal at the largest size, where the bar's 75 repaints weigh
//   least: at most 1.2x the load with the sink);
// - the start-up check of the database (every page read on a worker, waited for) and the
//   check by dropping the tables kept for maintenance.
// Then, in a fresh process of its own for each size, the whole start as the start-up
// sequence runs it (database opened, its check begun, temporary files cleared, the load's
// reads on the splash window beside the check, the check's verdict and the clean-up's bound
// before the first write, the engine, the favourite folders) up to the main window shown,
// the talk with the content service left out, with the
// resident size before and after. Printed against the load plus the check (goal: at most 3x
// at 1 000 000), and the resident growth against twice the indexes' heap plus a base: the
// growth of the smallest start and the connection's page cache of 64 MB. At the largest
// size one more start runs the full check first instead, for comparison. The unlinked rows
// are cleared after the window shows, as in the program, and so are not timed. Run it under
// xvfb-run; bench/startup-program times the program itself, warm and cold.

#include "BenchRatio.h"
#include "BenchViewsHost.h"
#include "QuietModelHost.h"
#include "StoredOffers.h"
#include "commands/CommandCreators.h"
#include "configuration/Settings.h"
#include "configuration/SettingsFile.h"
#include "core/IStartupDialogs.h"
#include "core/InitProcess.h"
#include "core/authent/MemoryAccountStore.h"
#include "core/model/ModelApp.h"
#include "core/model/ServiceInstallation.h"
#include "core/model/StorageData.h"
#include "data/CombinationCriteria.h"
#include "data/ContactHash.h"
#include "data/CounterHash.h"
#include "data/ExistMessageHash.h"
#include "data/FavoriteHash.h"
#include "data/Inform.h"
#include "data/SitePageDetector.h"
#include "data/StandardPaths.h"
#include "database/DataBaseProvider.h"
#include "database/SqlQueryBuilder.h"
#include "ui/DravnelTaskBarIcon.h"
#include "ui/ITaskBarIconBackend.h"
#include "ui/SplashDlg.h"
#include "ui/controls/IControlsHost.h"
#include "ui/mainframe/MainFrame.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/log.h>

using namespace Dravnel::Bench;
namespace Configuration = Dravnel::Configuration;
namespace UI = Dravnel::UI;

namespace
{

const int64_t SIZES[] = {10000, 100000, 1000000};
/// The detail text of each stored offer: the engine stores about a kilobyte per offer.
constexpr size_t DESCRIPTION_BYTES = 1000;
/// The connection's page cache (cache_size = -65536): the most its pages can hold.
constexpr double PAGE_CACHE_MB = 64.0;
const char START_FLAG[] = "--start";
const char FULL_CHECK_START_FLAG[] = "--start-full-check";
const char STARTS_FLAG[] = "--starts=";

StoredOffers& Offers(size_t count) { return SharedStoredOffers(count, DESCRIPTION_BYTES); }

/// Bytes the C heap hands out now, large blocks it maps on their own included.
size_t HeapInUse()
{
    const struct mallinfo2 heap = mallinfo2();
    return heap.uordblks + heap.hblkhd;
}

/// The process's resident size and its peak, in MB.
void Resident(double& now, double& peak)
{
    now = peak = 0.0;
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
    {
        if (line.rfind("VmRSS:", 0) == 0)
            now = std::atof(line.c_str() + 6) / 1024.0;
        else if (line.rfind("VmHWM:", 0) == 0)
            peak = std::atof(line.c_str() + 6) / 1024.0;
    }
}

double Since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

/// The model opens "dravnel.db" in the user data folder.
void UseDataFolder(const std::string& folder)
{
    setenv("DRAVNEL_HOME", folder.c_str(), 1);
    delete StandardPaths::GetInstance();
}

/// The start in a benchmark meets no damaged database and no failed load: no dialog opens.
class NoDialogs : public IStartupDialogs
{
public:
    int ShowRepairDataBase(bool&) override { return RESULT_EXIT; }
    int ShowServerFail() override { return RESULT_OFFLINE_MODE; }
    int ShowCrash(bool) override { return RESULT_EXIT; }
    int ShowSendReport(const wxString&, wxString&) override { return RESULT_EXIT; }
    void ShowError(const wxString& text, const wxString&) override
    {
        std::fprintf(stderr, "start-up error: %s\n", text.utf8_str().data());
    }
};

/// Counts what the splash window would be told.
class CountingLoading : public ILoading
{
public:
    int GetProgressWeight() override { return 1000; }
    int GetStep() override { return steps; }
    void DoProgress(int n) override { steps += n; }
    void SetStatusText(const wxString&) override {}
    void Update() override {}

    int steps = 0;
};

/// Empties what the load fills, as each pass of the start-up load does before it starts.
void EmptyIndexes(ModelApp& model)
{
    ExistMessageHash::GetInstance()->Clear();
    CounterHash::GetInstance()->Cliar();
    FavoriteHash::GetInstance()->GetHash().Clear();
    SitePageDetector::GetInstance()->GetHash().clear();
    ContactHash::Free();
    model.GetContacts().ClearAll();
}

/// The load, its progress going to the splash window when onSplash, else to a sink.
void Load(benchmark::State& state, bool onSplash)
{
    const size_t count = static_cast<size_t>(state.range(0));
    StoredOffers& offers = Offers(count);
    UseDataFolder(offers.Folder());
    QuietModelHost host;
    MemoryAccountStore accounts;
    auto model = std::make_unique<ModelApp>(host, accounts, ServiceInstallation());
    if (!model->InitDB("dravnel.db"))
    {
        state.SkipWithError("the database cannot be opened");
        return;
    }
    model->GetStorageData()->GetSites().Add(StoredOffers::MakeSite().release());
    NoDialogs dialogs;
    std::unique_ptr<InitProcess> start;
    CountingLoading sink;
    ILoading* loading = &sink;
    if (onSplash)
    {
        // Where the program's progress goes: the start-up sequence's splash window.
        start = std::make_unique<InitProcess>(*model, dialogs);
        start->GetSplash()->DoUpdateAction();
        loading = start.get();
    }
    // One pass before the timed ones, so that every size is timed with SQLite's page cache
    // filled as far as it goes and the heap grown: the first pass of a process pays for
    // both, whatever the size, and a large size is timed once where a small one is timed
    // many times.
    sqlite3_memory_highwater(1);
    model->BuildLoadedIndexes(*loading);
    const sqlite3_int64 peak = sqlite3_memory_highwater(0);
    size_t keys = 0;
    double bytes = 0;
    const int firstSteps = loading->GetStep();
    for (auto _ : state)
    {
        state.PauseTiming();
        EmptyIndexes(*model);
        const double before = static_cast<double>(HeapInUse()) - static_cast<double>(sqlite3_memory_used());
        state.ResumeTiming();
        model->BuildLoadedIndexes(*loading);
        state.PauseTiming();
        // What the indexes hold, without what SQLite keeps in its page cache.
        bytes = static_cast<double>(HeapInUse()) - static_cast<double>(sqlite3_memory_used()) - before;
        keys = ExistMessageHash::GetInstance()->GetCount(PAGE);
        state.ResumeTiming();
    }
    start.reset();
    EmptyIndexes(*model);
    model.reset();
    ExistMessageHash::Free();
    CounterHash::Free();
    FavoriteHash::Free();
    delete SitePageDetector::GetInstance();
    delete StandardPaths::GetInstance();
    if (keys != count)
        state.SkipWithError("the duplicate index does not hold every stored key");
    state.counters["keys"] = static_cast<double>(keys);
    state.counters["heap_bytes_per_offer"] = bytes / static_cast<double>(count);
    state.counters["sqlite_peak_MB"] = static_cast<double>(peak) / 1048576.0;
    state.counters["progress_steps_per_pass"] = static_cast<double>(firstSteps);
}

void BM_StartupLoad(benchmark::State& state) { Load(state, false); }

void BM_StartupLoadOnSplash(benchmark::State& state) { Load(state, true); }

/// The start-up check or the full check of a connection opened on the file.
void Check(benchmark::State& state, bool full)
{
    const size_t count = static_cast<size_t>(state.range(0));
    DataBaseProvider provider(wxString::FromUTF8(Offers(count).File()));
    if (!provider.Create(wxString::FromUTF8(Offers(count).Folder())))
    {
        state.SkipWithError("the database cannot be opened");
        return;
    }
    bool sound = true;
    for (auto _ : state)
        sound = (full ? provider.CheckDB() : provider.StartCheckDB() && provider.FinishCheckDB()) && sound;
    if (!sound)
        state.SkipWithError("the check failed");
}

void BM_StartupCheck(benchmark::State& state) { Check(state, false); }

void BM_FullCheck(benchmark::State& state) { Check(state, true); }

/// Steps a select to its end, reading every column by its stored type.
void Scan(sqlite3* db, const std::string& sql, sqlite3_int64& sum)
{
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
    {
        std::fprintf(stderr, "cannot prepare %s: %s\n", sql.c_str(), sqlite3_errmsg(db));
        return;
    }
    StepReadingEveryColumn(stmt, sum);
    sqlite3_finalize(stmt);
}

void BM_BareScan(benchmark::State& state)
{
    const size_t count = static_cast<size_t>(state.range(0));
    StoredOffers& offers = Offers(count);
    CombinationCriteria node(offers.Page());
    // The selects the load runs over the page: its duplicate keys, its offers' states for
    // the counters and the favourite offers.
    std::vector<std::string> selects(std::begin(KEY_SELECTS), std::end(KEY_SELECTS));
    selects.push_back(std::string(SqlQueryBuilder().GetMessageIdsAndStateQuery(&node).utf8_str()));
    selects.push_back("SELECT catalogItemID FROM FavoriteCatalogItem;");
    sqlite3* db = nullptr;
    sqlite3_open(offers.File().c_str(), &db);
    // The page cache the program's connection uses.
    sqlite3_exec(db, "PRAGMA cache_size = -65536;", nullptr, nullptr, nullptr);
    const auto scanAll = [&]()
    {
        sqlite3_int64 sum = 0;
        for (const std::string& sql : selects)
            Scan(db, sql, sum);
        benchmark::DoNotOptimize(sum);
    };
    // One pass before the timed ones, as the load gets: a fresh connection's first pass
    // fills its page cache, which at the large sizes (timed once) would be most of the time.
    scanAll();
    for (auto _ : state)
        scanAll();
    sqlite3_close(db);
}

void Sizes(benchmark::internal::Benchmark* bench)
{
    for (int64_t count : SIZES)
        bench->Arg(count);
    bench->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_BareScan)->Apply(Sizes);
BENCHMARK(BM_StartupLoad)->Apply(Sizes);
BENCHMARK(BM_StartupLoadOnSplash)->Apply(Sizes);
BENCHMARK(BM_StartupCheck)->Apply(Sizes)->UseRealTime();
BENCHMARK(BM_FullCheck)->Apply(Sizes);

std::string Name(const char* bench, int64_t count) { return std::string(bench) + "/" + std::to_string(count); }

class BenchApp : public wxApp
{
public:
    bool OnInit() override { return true; }
};

/// The tray as the main window sees it on a display without one.
class NoTray : public UI::ITaskBarIconBackend
{
public:
    void SetOwner(UI::DravnelTaskBarIcon*) override {}
    bool IsAvailable() const override { return false; }
    bool SetIcon(const wxBitmapBundle&, const wxString&) override { return true; }
    bool RemoveIcon() override { return true; }
};

class ControlsHost : public UI::Controls::IControlsHost
{
public:
    DataBaseProvider* GetDataBaseProvider() override { return model ? model->GetDataBaseProvider() : nullptr; }
    bool Process(CatalogItem*) override { return false; }
    wxString GetISOLang() const override { return "en"; }
    wxString GetFullPath(const wxString& path, bool separator) const override
    {
        return ModelApp::GetFullPath(path, separator);
    }
    void RegisterContact(UI::Controls::SellerPopup*) override {}
    void UnRegisterContact(UI::Controls::SellerPopup*) override {}
    void Restart(const wxString&) override {}
    ModelApp* model = nullptr;
};

/// Handles what is pending now, then what the idle handlers ask for, until nothing is left.
void Settle()
{
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    for (int round = 0; loop && round < 200; ++round)
    {
        while (loop->Pending())
            loop->Dispatch();
        if (!loop->ProcessIdle())
            break;
    }
}

/// One start over the database in the folder, as the start-up sequence runs it, up to the
/// main window shown: the figures on one line of the standard output. The step list follows
/// InitProcess::InitDravnel and DravnelApp::BuildMainWindow; the talk with the content
/// service is left out and its sites given instead.
int RunStart(const std::string& folder, bool fullCheck)
{
    UseDataFolder(folder);
    Configuration::SettingsFile::CompleteFromDefault(Configuration::Settings::GetInstance());
    RegisterSiteCommands();
    Inform::GetInstance();
    double residentBefore = 0.0, peak = 0.0;
    Resident(residentBefore, peak);
    const double cpuBefore = CpuSeconds();
    const auto wallBefore = std::chrono::steady_clock::now();

    QuietModelHost host;
    MemoryAccountStore accounts;
    auto model = std::make_unique<ModelApp>(host, accounts, ServiceInstallation());
    NoDialogs dialogs;
    auto start = std::make_unique<InitProcess>(*model, dialogs);
    if (!start->InitParam())
        return 1;
    start->DoProgress(1);
    // As the start-up sequence: the check reads every page on a worker while the temporary
    // files go, the content service is asked (left out here) and the load reads the stored
    // data; its verdict comes before the load's first write, and with it the bound of the
    // clean-up of unlinked rows, which runs only after the window shows. The full check, for
    // comparison, comes first as the start made it before.
    if (fullCheck && !model->GetDataBaseProvider()->CheckDB())
    {
        std::fprintf(stderr, "the database check failed\n");
        return 1;
    }
    if (!fullCheck)
        model->StartDataBaseCheck();
    start->SetStatusText("Temporary files are being deleted...");
    model->RemoveTempImages();
    model->GetStorageData()->GetSites().Add(StoredOffers::MakeSite().release());
    const double heapBefore = static_cast<double>(HeapInUse()) - static_cast<double>(sqlite3_memory_used());
    const double cleared = Since(wallBefore);
    model->GetDataBaseProvider()->WaitForFileRead([&start] { start->Update(); });
    if (!model->ReadStoredData(*start))
        return 1;
    const double read = Since(wallBefore);
    const double indexBytes =
        static_cast<double>(HeapInUse()) - static_cast<double>(sqlite3_memory_used()) - heapBefore;
    if (!fullCheck && !model->CheckDataBase(start.get()))
    {
        std::fprintf(stderr, "the database check failed\n");
        return 1;
    }
    if (model->HasMissingIndexes())
        model->AddMissingIndexes(start.get());
    model->PrepareCleanUp();
    start->DoProgress(1);
    const double loaded = Since(wallBefore);
    model->CreateEngine();
    model->LoadFavoriteFolders();
    start->DoProgress(start->GetProgressWeight());
    const double engine = Since(wallBefore);

    BenchViewsHost viewsHost;
    viewsHost.model = model.get();
    UI::IOfferViewsHost::Set(&viewsHost);
    ControlsHost controlsHost;
    controlsHost.model = model.get();
    UI::Controls::IControlsHost::Set(&controlsHost);
    new UI::DravnelTaskBarIcon(std::make_unique<NoTray>());
    auto* frame = new UI::MainFrame(model.get());
    if (!frame->Create("DRAVNEL v. 1.1.4b."))
        return 1;
    start->GetProgressDialog()->Hide();
    start.reset();
    frame->Show();
    Settle();

    const double wall = Since(wallBefore);
    const double cpu = CpuSeconds() - cpuBefore;
    double residentAfter = 0.0;
    Resident(residentAfter, peak);
    std::printf("wall=%.3f cpu=%.3f resident_before=%.1f resident_after=%.1f resident_peak=%.1f index_MB=%.1f "
                "keys=%zu\n",
                wall, cpu, residentBefore, residentAfter, peak, indexBytes / 1048576.0,
                ExistMessageHash::GetInstance()->GetCount(PAGE));
    std::fprintf(stderr,
                 "%zu offers: %.3f s to the temporary files cleared, %.3f s stored data read, %.3f s more to the "
                 "check's verdict, %.3f s engine and folders, %.3f s main window shown\n",
                 ExistMessageHash::GetInstance()->GetCount(PAGE), cleared, read - cleared, loaded - read,
                 engine - loaded, wall - engine);
    std::fflush(stdout);
    // The figures are out; the end of the program is not part of the start.
    _exit(0);
}

struct StartFigures
{
    double wall = 0.0, cpu = 0.0, residentBefore = 0.0, residentAfter = 0.0, residentPeak = 0.0, indexMB = 0.0;
    size_t keys = 0;
    int runs = 0;
};

/// Runs a fresh process for each of the starts over the size's database: the best times, and
/// the resident sizes of the run with the best wall time.
StartFigures FreshStarts(const char* program, int64_t count, int starts, bool fullCheck = false)
{
    StartFigures best;
    for (int run = 0; run < starts; ++run)
    {
        const std::string command = std::string("'") + program + "' " +
                                    (fullCheck ? FULL_CHECK_START_FLAG : START_FLAG) + " '" + Offers(count).Folder() +
                                    "'";
        FILE* child = popen(command.c_str(), "r");
        if (!child)
            break;
        char line[512] = {0};
        StartFigures figures;
        bool read = false;
        while (std::fgets(line, sizeof(line), child))
            read = std::sscanf(line,
                               "wall=%lf cpu=%lf resident_before=%lf resident_after=%lf resident_peak=%lf "
                               "index_MB=%lf keys=%zu",
                               &figures.wall, &figures.cpu, &figures.residentBefore, &figures.residentAfter,
                               &figures.residentPeak, &figures.indexMB, &figures.keys) == 7 ||
                   read;
        if (pclose(child) != 0 || !read)
        {
            std::fprintf(stderr, "the start over %lld offers failed\n", static_cast<long long>(count));
            continue;
        }
        if (best.runs == 0 || figures.wall < best.wall)
        {
            const double cpu = best.runs == 0 ? figures.cpu : std::min(best.cpu, figures.cpu);
            const int runs = best.runs;
            best = figures;
            best.cpu = cpu;
            best.runs = runs;
        }
        else
            best.cpu = std::min(best.cpu, figures.cpu);
        ++best.runs;
    }
    return best;
}

void PrintStart(int64_t size, const char* how, const StartFigures& start)
{
    std::printf("%lld offers%s: main window after %.3f s (%.3f s processor time, best of %d fresh starts), "
                "resident %.1f MB before the start, %.1f MB after (peak %.1f MB), indexes %.1f MB, %zu keys\n",
                static_cast<long long>(size), how, start.wall, start.cpu, start.runs, start.residentBefore,
                start.residentAfter, start.residentPeak, start.indexMB, start.keys);
}

int RunBenchmarksAndStarts(int argc, char** argv)
{
    int starts = 3;
    std::vector<char*> arguments;
    for (int i = 0; i < argc; ++i)
        if (std::strncmp(argv[i], STARTS_FLAG, std::strlen(STARTS_FLAG)) == 0)
            starts = std::atoi(argv[i] + std::strlen(STARTS_FLAG));
        else
            arguments.push_back(argv[i]);
    int count = static_cast<int>(arguments.size());
    RatioReporter reporter;
    if (!RunBenchmarks(count, arguments.data(), reporter))
        return 1;
    const auto perOffer = [&](const char* bench, int64_t size)
    { return reporter.Seconds(Name(bench, size)) / static_cast<double>(size); };
    for (int64_t size : SIZES)
    {
        const std::string load = Name("BM_StartupLoad", size);
        if (reporter.Seconds(load) <= 0.0)
            continue;
        std::printf("%lld offers: load %.3f us per offer, bare scan %.3f us per offer, %.1f heap bytes per offer "
                    "held by the indexes, SQLite peak %.1f MB during the first pass, %.0f progress steps a pass\n",
                    static_cast<long long>(size), perOffer("BM_StartupLoad", size) * 1e6,
                    perOffer("BM_BareScan", size) * 1e6, reporter.Counter(load, "heap_bytes_per_offer"),
                    reporter.Counter(load, "sqlite_peak_MB"), reporter.Counter(load, "progress_steps_per_pass"));
        RatioReporter::PrintRatio("start-up load of " + std::to_string(size) + " offers against the bare scan",
                                  perOffer("BM_StartupLoad", size), perOffer("BM_BareScan", size), 4.0, "us", 1e6);
        RatioReporter::PrintRatio("start-up load of " + std::to_string(size) +
                                      " offers shown on the splash window against the load with a sink",
                                  reporter.Seconds(Name("BM_StartupLoadOnSplash", size)), reporter.Seconds(load),
                                  size == SIZES[sizeof(SIZES) / sizeof(SIZES[0]) - 1] ? 1.2 : 0.0);
        std::printf("%lld offers: start-up check %.3f ms, full check %.3f ms\n", static_cast<long long>(size),
                    reporter.RealSeconds(Name("BM_StartupCheck", size) + "/real_time") * 1e3,
                    reporter.Seconds(Name("BM_FullCheck", size)) * 1e3);
    }
    const int64_t smallest = SIZES[0];
    const int64_t largest = SIZES[sizeof(SIZES) / sizeof(SIZES[0]) - 1];
    for (const char* bench : {"BM_StartupLoad", "BM_BareScan"})
        RatioReporter::PrintRatio(std::string(bench) + " per offer, " + std::to_string(largest) + " against " +
                                      std::to_string(smallest),
                                  perOffer(bench, largest), perOffer(bench, smallest),
                                  std::string(bench) == "BM_StartupLoad" ? 1.5 : 0.0, "us", 1e6);
    if (starts <= 0)
        return 0;

    // The whole start, each in a process of its own; the smallest gives the base of the
    // resident size.
    double baseGrowth = 0.0;
    for (int64_t size : SIZES)
    {
        // Only the sizes the filter let through, with the figures to compare with.
        if (reporter.RealSeconds(Name("BM_StartupLoad", size)) <= 0.0)
            continue;
        const StartFigures start = FreshStarts(argv[0], size, starts);
        if (start.runs == 0)
            continue;
        const double growth = start.residentAfter - start.residentBefore;
        if (size == smallest)
            baseGrowth = growth;
        PrintStart(size, "", start);
        const double loadAndCheck = reporter.RealSeconds(Name("BM_StartupLoad", size)) +
                                    reporter.RealSeconds(Name("BM_StartupCheck", size) + "/real_time");
        RatioReporter::PrintRatio("main window over " + std::to_string(size) +
                                      " offers against the load plus the start-up check",
                                  start.wall, loadAndCheck, size == largest ? 3.0 : 0.0);
        const double base = baseGrowth + PAGE_CACHE_MB;
        RatioReporter::PrintRatio("resident growth of the start over " + std::to_string(size) + " offers against " +
                                      "twice the indexes plus a base of " + std::to_string(static_cast<int>(base)) +
                                      " MB (the smallest start's growth and the page cache)",
                                  growth, 2.0 * start.indexMB + base, 1.0, "MB", 1.0);
    }
    // The check the maintenance makes, which reads and dirties the whole file, before the load.
    if (reporter.RealSeconds(Name("BM_StartupLoad", largest)) > 0.0)
    {
        const StartFigures start = FreshStarts(argv[0], largest, 1, true);
        if (start.runs > 0)
            PrintStart(largest, " with the full check instead", start);
    }
    return 0;
}

} // namespace

wxIMPLEMENT_APP_NO_MAIN(BenchApp);

int main(int argc, char** argv)
{
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit())
    {
        std::fprintf(stderr, "no display: run the benchmark under xvfb-run\n");
        return 1;
    }
    wxLog::EnableLogging(false);
    // The splash window and the main window need an active loop, as at the program's start.
    wxGUIEventLoop loop;
    wxEventLoopActivator activator(&loop);
    int result = 0;
    if (argc == 3 && std::strcmp(argv[1], START_FLAG) == 0)
        result = RunStart(argv[2], false);
    else if (argc == 3 && std::strcmp(argv[1], FULL_CHECK_START_FLAG) == 0)
        result = RunStart(argv[2], true);
    else
        result = RunBenchmarksAndStarts(argc, argv);
    wxEntryCleanup();
    return result;
}
