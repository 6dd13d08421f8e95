// Resident memory of detail pages in flight: the engine walking the demo site (40 offers on
// pages of 20, so a detail step of twenty pages; photos off) whose detail pages are padded
// to a size and compressed on the wire, against the plain run over the site's own pages of
// a few kilobytes. Each run is a process of its own, so that what one run left in the
// allocator does not count in the next. Prints each run's peak resident memory and what it
// holds once the pass is over, the peak above the plain run's per MB of pages in flight,
// and the goals: with pages just under the limit of an offer's page (4 MiB) a peak at most
// 400 MB above the plain run's, with 30 MB pages a peak below 1 GB, after a pass of 10 MB
// pages at most 100 MB more than after the plain pass. Pages above the limit are refused
// before they are decoded; 3 MB pages and those just under the limit are read whole. The
// allocator runs with the program's settings unless the environment names a candidate
// (AllocatorCandidate.h).
//   page_memory_bench [page sizes in MB, "under" for just under the limit (default 3 under 10 30)]

#include "AllocatorCandidate.h"
#include "DemoSite.h"
#include "DiscardLog.h"
#include "ResidentMemory.h"
#include "Road.h"
#include "commands/DownloadLimits.h"
#include "support/BuildFolder.h"
#include "support/TempDir.h"
#include "workflowcore/Manager.h"
#include "workflowcore/data/EngineClock.h"

#include <Poco/Pipe.h>
#include <Poco/PipeStream.h>
#include <Poco/Process.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sqlite3.h>
#include <sstream>
#include <string>
#include <thread>
#include <vector>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>

namespace
{

using Clock = std::chrono::steady_clock;
using Dravnel::Bench::DiscardLog;
using Dravnel::Bench::ResetPeak;
using Dravnel::Bench::StatusKilobytes;
using Dravnel::DemoSite::DemoSite;
using Dravnel::DemoSite::Fault;
using Dravnel::DemoSite::FaultKind;
using Dravnel::Test::Road;

constexpr size_t Offers = 40;
constexpr size_t PageSize = 20;
/// The page size of "under": just under the limit of an offer's page.
constexpr size_t UnderTheLimit = Dravnel::Core::DownloadLimits::MaxDetailPageBytes - 32 * 1024;

/// The bytes of a page size as given on the command line.
size_t PageBytes(const std::string& size)
{
    return size == "under" ? UnderTheLimit : static_cast<size_t>(std::stod(size) * 1024 * 1024);
}

class BenchApp : public wxApp
{
public:
    bool OnInit() override { return true; }
};

/// What one run measured, in kB and seconds.
struct Figures
{
    long before = 0;
    long peak = 0;
    long after = 0;
    size_t stored = 0;
    size_t givenUp = 0;
    double seconds = 0;
    bool ok = false;
};

/// The number the query counts, read over a connection of its own.
size_t Count(const wxString& file, const char* sql)
{
    size_t count = 0;
    sqlite3* db = nullptr;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_open_v2(file.utf8_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW)
        count = static_cast<size_t>(sqlite3_column_int64(statement, 0));
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return count;
}

/// One pass over the site with detail pages of `bytes` (0: the site's own), in this process;
/// prints the figures on one line for the parent.
int Child(size_t bytes)
{
    DemoSite site;
    DemoSite::Options options;
    options.seed = 3;
    options.offers = Offers;
    options.pageSize = PageSize;
    std::string error;
    if (!site.Start(options, error))
    {
        std::cerr << "page_memory_bench: " << error << std::endl;
        return 1;
    }
    if (bytes > 0)
    {
        Fault big;
        big.kind = FaultKind::BigPage;
        big.count = 0;
        big.hugeBytes = bytes;
        for (size_t number = 0; number < Offers; ++number)
            site.SetFault("/offer/" + std::to_string(number) + ".html", big);
    }
    Dravnel::Test::TempDir folder;
    Road::Options roadOptions;
    roadOptions.address = site.Address();
    roadOptions.folder = folder.Path();
    roadOptions.photos = false;
    roadOptions.maxOffers = Offers + 1;
    Figures figures;
    {
        Road road(roadOptions);
        if (!road.Prepare(error))
        {
            std::cerr << "page_memory_bench: " << error << std::endl;
            return 1;
        }
        ResetPeak();
        figures.before = StatusKilobytes("VmRSS:");
        const auto start = Clock::now();
        road.Start();
        const auto end = start + std::chrono::minutes(10);
        while (road.Scheduler()->GetFinishedRuns() < 1 && Clock::now() < end)
        {
            wxLog::FlushActive();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        figures.ok = road.Scheduler()->GetFinishedRuns() >= 1;
        figures.seconds = std::chrono::duration<double>(Clock::now() - start).count();
        figures.peak = StatusKilobytes("VmHWM:");
        // The engine idle after its pass, as the program between two passes.
        figures.after = StatusKilobytes("VmRSS:");
        road.Stop();
        figures.stored = Count(road.DatabaseFile(), "SELECT COUNT(*) FROM CatalogItem WHERE (progressStateId & 2) = 2");
        figures.givenUp = Count(road.DatabaseFile(), "SELECT COUNT(*) FROM CatalogItem WHERE progressStateId = 32");
    }
    std::printf("figures %ld %ld %ld %zu %zu %.2f %d\n", figures.before, figures.peak, figures.after, figures.stored,
                figures.givenUp, figures.seconds, figures.ok ? 1 : 0);
    return 0;
}

/// Runs `Child` in a process of its own.
Figures Run(const std::string& self, size_t bytes)
{
    Figures figures;
    Poco::Pipe output;
    Poco::ProcessHandle child =
        Poco::Process::launch(self, {"--child", std::to_string(bytes)}, nullptr, &output, nullptr);
    Poco::PipeInputStream stream(output);
    std::string line;
    while (std::getline(stream, line))
    {
        std::istringstream words(line);
        std::string tag;
        int ok = 0;
        if (words >> tag && tag == "figures")
        {
            words >> figures.before >> figures.peak >> figures.after >> figures.stored >> figures.givenUp >>
                figures.seconds >> ok;
            figures.ok = ok != 0;
        }
    }
    const int status = child.wait();
    if (status != 0)
        std::fprintf(stderr, "page_memory_bench: the run of pages of %zu bytes ended with %d\n", bytes, status);
    return figures;
}

void Print(const char* name, const Figures& figures)
{
    std::printf("%-16s peak %7ld kB, after the pass %7ld kB (%ld kB before it); %zu offers complete, %zu given up, "
                "%.1f s%s\n",
                name, figures.peak, figures.after, figures.before, figures.stored, figures.givenUp, figures.seconds,
                figures.ok ? "" : " (did not finish)");
}

} // namespace

wxIMPLEMENT_APP_NO_MAIN(BenchApp);

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "--child")
    {
        if (!Dravnel::Test::EnterBuildFolder() || !wxEntryStart(argc, argv) || !wxTheApp->CallOnInit())
            return 2;
        wxInitAllImageHandlers();
        delete wxLog::SetActiveTarget(std::getenv("PAGE_MEMORY_BENCH_LOG") ? static_cast<wxLog*>(new wxLogStderr)
                                                                           : new DiscardLog);
        Dravnel::Bench::ApplyAllocatorCandidate();
        Dravnel::Core::EngineClock::UseSystemTime();
        Dravnel::Core::EngineClock::SetFixedTime(Dravnel::Core::EngineClock::Now());
        const int status = Child(std::stoul(argv[2]));
        wxTheApp->OnExit();
        wxEntryCleanup();
        return status;
    }
    std::vector<std::string> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(argv[i]);
    if (sizes.empty())
        sizes = {"3", "under", "10", "30"};
    std::printf("allocator: %s\n", Dravnel::Bench::ApplyAllocatorCandidate().c_str());
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const Figures plain = Run(self, 0);
    Print("plain pages", plain);
    bool met = true;
    for (const std::string& size : sizes)
    {
        const size_t bytes = PageBytes(size);
        const double megabytes = double(bytes) / 1024 / 1024;
        const Figures run = Run(self, bytes);
        char name[64];
        std::snprintf(name, sizeof name, "%.2f MB pages", megabytes);
        Print(name, run);
        // The detail pages of a catalog page are fetched in one step.
        const double inFlight = megabytes * double(std::min(PageSize, Offers));
        std::printf("%-16s peak %+ld kB against the plain run: %.1f MB resident above it per MB of pages in a "
                    "detail step (%.0f MB); after the pass %+ld kB against the plain run\n",
                    "", run.peak - plain.peak, double(run.peak - plain.peak) / 1024.0 / inFlight, inFlight,
                    run.after - plain.after);
        if (bytes <= Dravnel::Core::DownloadLimits::MaxDetailPageBytes && bytes > 3 * 1024 * 1024 &&
            run.peak - plain.peak > 400 * 1024)
        {
            std::printf("goal missed: with pages of %.2f MB the peak is more than 400 MB above the plain run's\n",
                        megabytes);
            met = false;
        }
        if (megabytes >= 30 && run.peak >= 1024 * 1024)
        {
            std::printf("goal missed: the peak with %.0f MB pages is 1 GB or more\n", megabytes);
            met = false;
        }
        if (megabytes >= 10 && run.after - plain.after > 100 * 1024)
        {
            std::printf("goal missed: after a pass of %.0f MB pages the process holds more than 100 MB above the plain "
                        "run\n",
                        megabytes);
            met = false;
        }
        met = met && run.ok;
    }
    std::printf("%s\n", met ? "goals met" : "goals missed");
    return met ? 0 : 1;
}
