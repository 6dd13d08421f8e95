// The whole road measured: the engine crawling the demo site (catalog, detail pages, phone
// pictures, photos; six search requests; pools of 15) against a plain loop over the same
// pages with the same concurrency, which fetches them with Poco and does the photo work the
// engine does in the plainest way (each photo decoded with libjpeg, fitted into the three
// stored sizes on white with the toolkit's scaling, each size encoded with libjpeg into a
// file); offers stored per second and peak memory per 10 000 offers at growing sizes; the
// time from Stop to idle pools with every worker waiting for the site. Runs under xvfb-run
// (photos are scaled with wx core):
//   road_bench [--load N] [--delay MS] [--crawl] [sizes...]
//       (default sizes 1000 10000 100000; photos off at 100000)
// The crawl rounds run twice. On a quiet machine they give the processor time of the
// engine's own threads (the engine thread, the workflow threads, the three worker pools,
// the network deadlines' watch) against that of the loop's threads for the same pages
// (goal: at most 1.5x); the demo site, which serves both from this process, and the
// bench's main thread count on neither side. Beside one busy process per core this process
// may use (its affinity; --load N for N per core, 0 to skip), standing for the other
// programs of a loaded machine, they give the pages per second (goal: at least 0.8 of the
// loop's); the busy processes' time is not the bench's own and is not counted. The site
// answers every request after 50 ms, as a real site does (the engine's many workers overlap
// the waits, as the loop's do); --delay MS sets another wait, 0 for none. --crawl runs the
// crawl rounds alone. The allocator runs with the program's settings unless the environment
// names a candidate (AllocatorCandidate.h).

#include "AllocatorCandidate.h"
#include "DemoSite.h"
#include "DiscardLog.h"
#include "ResidentMemory.h"
#include "Road.h"
#include "data/CatalogItemImages.h"
#include "factory/commands/AbstractCommand.h"
#include "imaging/JpegErrors.h"
#include "support/BuildFolder.h"
#include "support/TempDir.h"
#include "workflowcore/Manager.h"
#include "workflowcore/WorkFlowCore.h"
#include "workflowcore/data/EngineClock.h"

#include <Poco/Net/HTTPClientSession.h>
#include <Poco/Net/HTTPRequest.h>
#include <Poco/Net/HTTPResponse.h>
#include <Poco/StreamCopier.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <csetjmp>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <jpeglib.h>
#include <map>
#include <memory>
#include <mutex>
#include <sched.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include <wx/app.h>
#include <wx/filename.h>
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

class BenchApp : public wxApp
{
public:
    bool OnInit() override { return true; }
};

/// What the main thread does while the engine works: hands the workers' log lines on and
/// waits a little.
void Pump()
{
    wxLog::FlushActive();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

/// Processor seconds of the whole process so far, user and system (the demo site included).
double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

/// Waits until every request ran once; false after `seconds`.
bool WaitForRuns(Road& road, uint64_t runs, int seconds)
{
    const auto end = Clock::now() + std::chrono::seconds(seconds);
    while (road.Scheduler()->GetFinishedRuns() < runs)
    {
        if (Clock::now() > end)
            return false;
        Pump();
    }
    return true;
}

/// What the threads of one name used so far: processor seconds (the scheduler's nanoseconds
/// on a processor, which the ticks of the threads' stat round away) and context switches.
struct ThreadUse
{
    double seconds = 0;
    double switches = 0;
};

/// This process's threads so far, summed by thread name.
std::map<std::string, ThreadUse> ThreadUses()
{
    std::map<std::string, ThreadUse> uses;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
    {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        ThreadUse& use = uses[name];
        std::ifstream schedstat(task.path() / "schedstat");
        double nanoseconds = 0;
        if (schedstat >> nanoseconds)
            use.seconds += nanoseconds / 1e9;
        std::ifstream status(task.path() / "status");
        std::string line;
        while (std::getline(status, line))
            if (line.find("ctxt_switches:") != std::string::npos)
                use.switches += std::stod(line.substr(line.find(':') + 1));
    }
    return uses;
}

/// The threads the program runs the engine on, by the names it gives them: the engine
/// thread, the workflow threads, the three worker pools and the watch of the network
/// deadlines. Every other thread of this process is the demo site's or the bench's main
/// thread.
bool IsEngineThread(const std::string& name)
{
    for (const char* engine : {"engine", "workflow", "DownloadHtml", "DownloadFile", "RenderPage", "deadlines"})
        if (name == engine)
            return true;
    return false;
}

struct RoadRun
{
    double seconds = 0;
    /// Processor seconds of the whole process during the crawl, and of the engine's own
    /// threads alone.
    double cpu = 0;
    double engineCpu = 0;
    /// The crawl's use by thread name (threads that ended meanwhile missing).
    std::map<std::string, ThreadUse> threads;
    size_t requests = 0;
    size_t offers = 0;
    std::vector<std::string> targets;
    std::string cookie;
    bool ok = false;
};

/// One engine crawl of the site with `requests` search requests; the folder is fresh.
RoadRun Crawl(DemoSite& site, size_t requests, size_t maxOffers, bool photos, int timeoutSeconds)
{
    RoadRun run;
    Dravnel::Test::TempDir folder;
    Road::Options options;
    options.address = site.Address();
    options.folder = folder.Path();
    options.photos = photos;
    options.requests = requests;
    options.maxOffers = maxOffers;
    {
        Road road(options);
        std::string error;
        if (!road.Prepare(error))
        {
            std::cerr << "road_bench: " << error << std::endl;
            return run;
        }
        site.ClearRequests();
        const auto start = Clock::now();
        const double cpu = CpuSeconds();
        const std::map<std::string, ThreadUse> threads = ThreadUses();
        road.Start();
        run.ok = WaitForRuns(road, requests, timeoutSeconds);
        run.seconds = Seconds(Clock::now() - start);
        run.cpu = CpuSeconds() - cpu;
        for (const auto& [name, use] : ThreadUses())
        {
            const auto before = threads.find(name);
            const ThreadUse none;
            const ThreadUse& was = before == threads.end() ? none : before->second;
            run.threads[name] = {use.seconds - was.seconds, use.switches - was.switches};
            if (IsEngineThread(name))
                run.engineCpu += use.seconds - was.seconds;
        }
        road.Stop();
        size_t count = 0;
        road.Database().GetCount("SELECT COUNT(*) FROM CatalogItem", count);
        run.offers = count;
    }
    for (const auto& request : site.Requests())
    {
        run.targets.push_back(request.target);
        if (!request.cookie.empty())
            run.cookie = request.cookie;
    }
    run.requests = run.targets.size();
    return run;
}

/// Processor seconds of the calling thread so far.
double ThreadCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

/// A JPEG in memory decoded with libjpeg into a picture; invalid when it cannot be.
wxImage DecodeJpeg(const std::string& bytes)
{
    jpeg_decompress_struct info;
    Dravnel::Core::JpegErrors errors;
    errors.Attach(info);
    wxImage image;
    if (setjmp(errors.exit))
    {
        jpeg_destroy_decompress(&info);
        return wxImage();
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    image.Create(static_cast<int>(info.output_width), static_cast<int>(info.output_height), false);
    const size_t stride = size_t(info.output_width) * 3;
    while (info.output_scanline < info.output_height)
    {
        JSAMPROW row = image.GetData() + stride * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return image;
}

/// A picture encoded with libjpeg's defaults into a file; false when it cannot be written.
bool EncodeJpeg(const wxImage& image, const wxString& path)
{
    FILE* file = std::fopen(path.utf8_str(), "wb");
    if (!file)
        return false;
    jpeg_compress_struct info;
    Dravnel::Core::JpegErrors errors;
    errors.Attach(info);
    if (setjmp(errors.exit))
    {
        jpeg_destroy_compress(&info);
        std::fclose(file);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = static_cast<JDIMENSION>(image.GetWidth());
    info.image_height = static_cast<JDIMENSION>(image.GetHeight());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_start_compress(&info, TRUE);
    const size_t stride = size_t(image.GetWidth()) * 3;
    while (info.next_scanline < info.image_height)
    {
        JSAMPROW row = image.GetData() + stride * info.next_scanline;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return std::fclose(file) == 0;
}

/// The engine's photo work done plainly: the photo decoded once, then for each stored size
/// (full, medium, small) scaled to fit it with the toolkit (box averaging to shrink,
/// bilinear to enlarge), pasted on a white canvas of that size and encoded into a file of
/// the folder. False when the photo cannot be decoded or a file written.
bool PlainPhotoWork(const std::string& jpeg, const wxString& folder, size_t number)
{
    using Dravnel::Core::CatalogItemImages;
    const wxImage photo = DecodeJpeg(jpeg);
    if (!photo.IsOk())
        return false;
    bool made = true;
    for (const auto size :
         {CatalogItemImages::IMAGE_FULL, CatalogItemImages::IMAGE_MEDIUM, CatalogItemImages::IMAGE_SMALL})
    {
        const wxSize canvasSize = CatalogItemImages::GetImageSize(size);
        const double factor =
            std::min(double(canvasSize.x) / photo.GetWidth(), double(canvasSize.y) / photo.GetHeight());
        const int width = std::max(1, int(photo.GetWidth() * factor));
        const int height = std::max(1, int(photo.GetHeight() * factor));
        const bool shrinks = width <= photo.GetWidth() && height <= photo.GetHeight();
        const wxImage scaled =
            photo.Scale(width, height, shrinks ? wxIMAGE_QUALITY_BOX_AVERAGE : wxIMAGE_QUALITY_BILINEAR);
        wxImage canvas(canvasSize.x, canvasSize.y, false);
        canvas.SetRGB(wxRect(canvasSize), 255, 255, 255);
        canvas.Paste(scaled, (canvasSize.x - width) / 2, (canvasSize.y - height) / 2);
        made = EncodeJpeg(canvas, wxString::Format("%s/%zu-%d.jpg", folder, number, int(size))) && made;
    }
    return made;
}

/// What the plain loop used: the seconds it took, the processor seconds of the whole
/// process and those of its own threads (fetching and the photo work); the rest is the
/// site's and the bench's main thread's.
struct LoopRun
{
    double seconds = 0;
    double cpu = 0;
    double clients = 0;
    size_t photos = 0;
};

/// The same pages fetched by `threads` threads in a plain loop, each photo taken through
/// the plain photo work into a folder of its own.
LoopRun FetchLoop(const DemoSite& site, const std::vector<std::string>& targets, const std::string& cookie, int threads)
{
    LoopRun run;
    Dravnel::Test::TempDir folder;
    const double cpuStart = CpuSeconds();
    std::atomic<size_t> next{0};
    std::atomic<size_t> photos{0};
    std::mutex clientLock;
    const auto start = Clock::now();
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back(
            [&]
            {
                const double cpu = ThreadCpuSeconds();
                for (size_t i = next++; i < targets.size(); i = next++)
                {
                    std::string body;
                    try
                    {
                        Poco::Net::HTTPClientSession session("127.0.0.1", site.Port());
                        session.setKeepAlive(false);
                        Poco::Net::HTTPRequest request(Poco::Net::HTTPRequest::HTTP_GET, targets[i],
                                                       Poco::Net::HTTPMessage::HTTP_1_1);
                        // The engine's own request headers, so that the site does the same
                        // work for both (a compressed page, for one); the loop keeps the
                        // bytes as they come.
                        request.set("Cookie", cookie);
                        request.set("Accept-Encoding", "gzip,deflate");
                        request.set("Accept", "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8");
                        session.sendRequest(request);
                        Poco::Net::HTTPResponse response;
                        std::ostringstream stream;
                        Poco::StreamCopier::copyStream(session.receiveResponse(response), stream);
                        body = stream.str();
                    }
                    catch (const Poco::Exception& e)
                    {
                        std::cerr << "fetch " << targets[i] << ": " << e.displayText() << std::endl;
                    }
                    if (targets[i].compare(0, 7, "/photo/") == 0)
                    {
                        if (PlainPhotoWork(body, folder.Path(), i))
                            ++photos;
                        else
                            std::cerr << "the photo work failed for " << targets[i] << std::endl;
                    }
                }
                const double used = ThreadCpuSeconds() - cpu;
                std::lock_guard<std::mutex> guard(clientLock);
                run.clients += used;
            });
    for (std::thread& worker : workers)
        worker.join();
    run.seconds = Seconds(Clock::now() - start);
    run.cpu = CpuSeconds() - cpuStart;
    run.photos = photos;
    return run;
}

void PrintRatio(const char* what, double project, double baseline, double goal, bool higherIsBetter)
{
    const double ratio = baseline > 0 ? project / baseline : 0;
    const bool met = higherIsBetter ? ratio >= goal : ratio <= goal;
    std::printf("%-58s %10.2f against %10.2f: ratio %.2f (goal %s %.2f) %s\n", what, project, baseline, ratio,
                higherIsBetter ? ">=" : "<=", goal, met ? "met" : "NOT MET");
}

/// One round's figures: the engine's pages per second against the loop's, and the
/// engine's processor time against the loop's for the same pages.
struct CrawlRatios
{
    double pagesPerSecond = 0;
    double processor = 0;
};

/// One crawl of the engine and then of the plain loop over the same fresh site; zeros when
/// the site did not start.
CrawlRatios CrawlRound(int round, int delayMs)
{
    DemoSite site;
    DemoSite::Options options;
    options.seed = 3;
    options.offers = 120;
    options.pageSize = 10;
    std::string error;
    if (!site.Start(options, error))
        return {};
    if (delayMs > 0)
        site.SetFault("/", Fault::Held(delayMs));
    const RoadRun run = Crawl(site, 6, 1000, true, 600);
    if (!run.ok)
        std::printf("crawl: the engine did not finish within its time\n");
    const LoopRun loop = FetchLoop(site, run.targets, run.cookie, 15);
    const auto perSecond = [&run](double seconds)
    { return seconds > 0 ? static_cast<double>(run.requests) / seconds : 0.0; };
    CrawlRatios ratios;
    ratios.pagesPerSecond = run.seconds > 0 ? loop.seconds / run.seconds : 0;
    ratios.processor = loop.clients > 0 ? run.engineCpu / loop.clients : 0;
    std::printf("crawl %d: %zu requests, %zu offers; engine %.2f s, %.1f pages/s, its threads' processor %.2f s; "
                "plain loop %.2f s, %.1f pages/s, its threads' processor %.2f s (%zu photos made); pages/s ratio %.2f, "
                "processor ratio %.2f\n",
                round, run.requests, run.offers, run.seconds, perSecond(run.seconds), run.engineCpu, loop.seconds,
                perSecond(loop.seconds), loop.clients, loop.photos, ratios.pagesPerSecond, ratios.processor);
    std::map<std::string, size_t> kinds;
    for (const std::string& target : run.targets)
        ++kinds[target.substr(0, target.find_first_of("/?", 1))];
    std::printf("  requests by kind:");
    for (const auto& [kind, count] : kinds)
        std::printf(" %s %zu;", kind.c_str(), count);
    std::printf("\n  counted on neither side (the site, the bench's main thread): %.2f s beside the engine, %.2f s "
                "beside the loop\n",
                run.cpu - run.engineCpu, loop.cpu - loop.clients);
    std::printf("  the engine's crawl by thread (processor time, context switches):");
    for (const auto& [name, use] : run.threads)
        if (use.seconds >= 0.005)
            std::printf(" %s%s %.2f s %.0f;", name.c_str(), IsEngineThread(name) ? "" : " (not the engine's)",
                        use.seconds, use.switches);
    std::printf("\n");
    return ratios;
}

/// The machine's load averages over 1, 5 and 15 minutes, as /proc/loadavg gives them.
std::string LoadAverage()
{
    std::ifstream file("/proc/loadavg");
    std::string one, five, fifteen;
    file >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

/// The cores this process may run on (its affinity), at least one.
long AllowedCores()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) != 0)
        return std::max(1L, sysconf(_SC_NPROCESSORS_ONLN));
    return std::max(1, CPU_COUNT(&set));
}

/// The engine's crawl against the plain loop, several rounds one after the other;
/// the goals are judged on the median round, as other programs on the machine slow single
/// rounds down by a third or more. Quiet rounds judge the processor time, loaded rounds the
/// pages per second.
void CrawlAgainstFetchLoop(const char* how, int delayMs, bool loaded)
{
    constexpr int Rounds = 5;
    std::vector<double> ratios;
    std::vector<double> processor;
    std::printf("crawl rounds %s, the site answering %s (load average %s):\n", how,
                delayMs > 0 ? ("after " + std::to_string(delayMs) + " ms").c_str() : "at once", LoadAverage().c_str());
    for (int round = 1; round <= Rounds; ++round)
    {
        const CrawlRatios figures = CrawlRound(round, delayMs);
        ratios.push_back(figures.pagesPerSecond);
        processor.push_back(figures.processor);
    }
    std::sort(ratios.begin(), ratios.end());
    std::sort(processor.begin(), processor.end());
    const double pages = ratios[Rounds / 2];
    const double time = processor[Rounds / 2];
    if (loaded)
        std::printf("crawl pages per second %s, engine against plain loop: median ratio %.2f of %d rounds (%.2f to "
                    "%.2f) (goal >= 0.80) %s\n",
                    how, pages, Rounds, ratios.front(), ratios.back(), pages >= 0.8 ? "met" : "NOT MET");
    else
        std::printf("crawl pages per second %s, engine against plain loop: median ratio %.2f of %d rounds (%.2f to "
                    "%.2f)\n",
                    how, pages, Rounds, ratios.front(), ratios.back());
    if (loaded)
        std::printf("crawl processor time %s, the engine's threads against the plain loop's for the same pages and "
                    "photos: median ratio %.2f (%.2f to %.2f)\n",
                    how, time, processor.front(), processor.back());
    else
        std::printf("crawl processor time %s, the engine's threads against the plain loop's for the same pages and "
                    "photos: median ratio %.2f (%.2f to %.2f) (goal <= 1.50) %s\n",
                    how, time, processor.front(), processor.back(), time <= 1.5 ? "met" : "NOT MET");
}

/// Busy processes standing for the other programs of a loaded machine, ended with the
/// object: `perCore` for each core this process may use, on the same cores (a child keeps
/// its parent's affinity). Forked before any thread starts; each child only spins.
class BackgroundLoad
{
public:
    explicit BackgroundLoad(int perCore)
    {
        const long cores = AllowedCores();
        for (long i = 0; i < perCore * cores; ++i)
        {
            const pid_t child = fork();
            if (child == 0)
            {
                volatile unsigned long spin = 0;
                for (;;)
                    spin = spin + 1;
            }
            if (child > 0)
                m_children.push_back(child);
        }
    }
    ~BackgroundLoad()
    {
        for (const pid_t child : m_children)
            kill(child, SIGKILL);
        for (const pid_t child : m_children)
            waitpid(child, nullptr, 0);
    }
    BackgroundLoad(const BackgroundLoad&) = delete;
    BackgroundLoad& operator=(const BackgroundLoad&) = delete;
    size_t Count() const { return m_children.size(); }

private:
    std::vector<pid_t> m_children;
};

void StopToIdle()
{
    DemoSite site;
    DemoSite::Options options;
    options.offers = 40;
    options.pageSize = 20;
    std::string error;
    if (!site.Start(options, error))
        return;
    Fault held;
    held.kind = FaultKind::Slow;
    held.count = 0;
    held.delayMs = 30000;
    site.SetFault("/offer/", held);
    Dravnel::Test::TempDir folder;
    Road::Options roadOptions;
    roadOptions.address = site.Address();
    roadOptions.folder = folder.Path();
    Road road(roadOptions);
    if (!road.Prepare(error))
        return;
    road.Start();
    const auto end = Clock::now() + std::chrono::seconds(60);
    while (Clock::now() < end)
    {
        size_t waiting = 0;
        for (const auto& request : site.Requests())
            waiting += request.target.compare(0, 7, "/offer/") == 0;
        if (waiting >= options.pageSize)
            break;
        Pump();
    }
    const auto before = Clock::now();
    road.Stop();
    const double stop = Seconds(Clock::now() - before);
    Dravnel::Core::AbstractCommand::WaitPools();
    const double idle = Seconds(Clock::now() - before);
    std::printf("stop with every detail worker waiting: Stop returned after %.3f s, pools idle after %.2f s "
                "(network time-out 20 s)\n",
                stop, idle);
}

void Growth(const std::vector<size_t>& sizes)
{
    double firstTime = 0;
    double firstMemory = 0;
    for (size_t size : sizes)
    {
        DemoSite site;
        DemoSite::Options options;
        options.seed = 9;
        options.offers = size;
        options.pageSize = 50;
        options.gzip = false;
        std::string error;
        if (!site.Start(options, error))
            return;
        const bool photos = size < 100000;
        // The memory an offer costs is the peak above what the process held before the run.
        const bool reset = ResetPeak();
        const long before = StatusKilobytes("VmRSS:");
        const RoadRun run = Crawl(site, 1, size + 1, photos, 3600);
        const long peak = StatusKilobytes("VmHWM:");
        const double perOffer = run.offers ? run.seconds / double(run.offers) : 0;
        const double memoryPer10k = run.offers ? double(std::max(peak - before, 0L)) * 10000.0 / double(run.offers) : 0;
        std::printf("%zu offers (photos %s): %zu stored in %.1f s, %.0f offers/s, %.3f ms per offer; VmHWM %ld kB "
                    "(%ld kB resident before%s), %.0f kB per 10 000 offers above that%s\n",
                    size, photos ? "on" : "off", run.offers, run.seconds,
                    run.seconds > 0 ? double(run.offers) / run.seconds : 0.0, perOffer * 1000, peak, before,
                    reset ? "" : "; the peak could not be reset", memoryPer10k, run.ok ? "" : " (did not finish)");
        if (firstTime == 0)
        {
            firstTime = perOffer;
            firstMemory = memoryPer10k;
        }
        else
        {
            PrintRatio(("time per offer, " + std::to_string(size) + " against the first size").c_str(), perOffer * 1000,
                       firstTime * 1000, 1.5, false);
            PrintRatio(("memory per offer, " + std::to_string(size) + " against the first size").c_str(), memoryPer10k,
                       firstMemory, 1.5, false);
        }
    }
}

} // namespace

wxIMPLEMENT_APP_NO_MAIN(BenchApp);

int main(int argc, char** argv)
{
    int loadPerCore = 1;
    int delayMs = 50;
    bool crawlOnly = false;
    std::vector<size_t> sizes;
    for (int i = 1; i < argc; ++i)
    {
        const std::string argument = argv[i];
        if (argument == "--load" && i + 1 < argc)
            loadPerCore = std::stoi(argv[++i]);
        else if (argument == "--delay" && i + 1 < argc)
            delayMs = std::stoi(argv[++i]);
        else if (argument == "--crawl")
            crawlOnly = true;
        else
            sizes.push_back(std::stoul(argument));
    }
    std::unique_ptr<BackgroundLoad> load;
    if (loadPerCore > 0)
        load = std::make_unique<BackgroundLoad>(loadPerCore);
    if (!Dravnel::Test::EnterBuildFolder() || !wxEntryStart(argc, argv) || !wxTheApp->CallOnInit())
        return 2;
    wxInitAllImageHandlers();
    // The commands log their steps as in the program, but no line is written out.
    delete wxLog::SetActiveTarget(new DiscardLog);
    std::printf("allocator: %s\n", Dravnel::Bench::ApplyAllocatorCandidate().c_str());
    if (sizes.empty())
        sizes = {1000, 10000, 100000};
    // The clock stands still: a request that finished does not run again while others run.
    Dravnel::Core::EngineClock::UseSystemTime();
    Dravnel::Core::EngineClock::SetFixedTime(Dravnel::Core::EngineClock::Now());

    std::printf("road_bench: %ld cores allowed of %ld online\n", AllowedCores(), sysconf(_SC_NPROCESSORS_ONLN));
    if (load)
    {
        const std::string how = "beside " + std::to_string(load->Count()) + " busy processes (" +
                                std::to_string(loadPerCore) + " per allowed core)";
        CrawlAgainstFetchLoop(how.c_str(), delayMs, true);
        load.reset();
    }
    CrawlAgainstFetchLoop("with no busy processes of the bench's own", delayMs, false);
    if (!crawlOnly)
    {
        StopToIdle();
        Growth(sizes);
    }

    wxLog::FlushActive();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return 0;
}
