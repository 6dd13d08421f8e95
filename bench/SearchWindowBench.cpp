// Pattern searches over long texts that lack the pattern's first character after their start
// (a page whose text is one long attribute: photo links, an inline picture), through the
// windowed search of the parser scripts (`OffsetRegEx` under a `SearchBudget`), next to the
// baseline of one call of PCRE2's interpreter over the whole text, which looks at every
// character once. Each is run quiet and then beside busy processes (one spinning process per
// processor, for the machine of a user whose other programs are busy). Prints the processor
// and wall time of each search, and whether the search budget ran out (the page would be
// refused). A run that takes longer than a minute is stopped.
//   search_window_bench [text sizes in millions of characters (default 3 6)]

#include "data/parserscript/OffsetRegEx.h"
#include "data/parserscript/SearchBudget.h"

#include <Poco/Process.h>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>
#include <wx/init.h>
#include <wx/log.h>

#define PCRE2_CODE_UNIT_WIDTH 32
#include <pcre2.h>

namespace
{

using Dravnel::Core::OffsetRegEx;
using Dravnel::Core::SearchBudget;
using Clock = std::chrono::steady_clock;

/// Patterns of the page checks and the detail parsing, none of which matches the text.
const char* const Patterns[] = {"<h1 class=\"error\">[^<]*not found</h1>", "\"price\":\\s*([0-9]+)",
                                "<div class=\"description\">(.*?)</div>"};

/// A page of `characters` characters whose text after its first few dozen is one attribute
/// of photo links, without "<" or a quote.
wxString LongAttributePage(size_t characters)
{
    std::string page = "<html><body><div class=\"gallery\" data-photos=\"";
    const std::string link = "/photo/1234/5.jpg;";
    while (page.size() < characters)
        page += link;
    page += "\"></div></body></html>";
    return wxString::FromUTF8(page);
}

double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

struct Timing
{
    double processor = 0;
    double wall = 0;
    bool over = false;
};

/// The windowed search of the whole text, as a page check runs it.
Timing Windowed(const OffsetRegEx& regex, const wxString& text)
{
    Timing timing;
    const auto start = Clock::now();
    const double processor = ThreadSeconds();
    SearchBudget budget([start] { return Clock::now() - start > std::chrono::minutes(1); });
    OffsetRegEx::Search search(regex, text);
    size_t at = 0;
    size_t length = 0;
    search.Find(0, &at, &length);
    timing.processor = ThreadSeconds() - processor;
    timing.wall = std::chrono::duration<double>(Clock::now() - start).count();
    timing.over = budget.IsOver();
    return timing;
}

/// One call of PCRE2's interpreter over the whole text, with the same pattern and options.
Timing OneCall(const wxString& pattern, const wxString& text)
{
    Timing timing;
    const wxString translated = OffsetRegEx::ToPcrePattern(pattern);
    int error = 0;
    PCRE2_SIZE offset = 0;
    pcre2_code* code =
        pcre2_compile(reinterpret_cast<PCRE2_SPTR32>(translated.wc_str()), translated.length(),
                      PCRE2_UTF | PCRE2_DOTALL | PCRE2_CASELESS | PCRE2_ALT_BSUX, &error, &offset, nullptr);
    pcre2_match_data* data = code ? pcre2_match_data_create_from_pattern(code, nullptr) : nullptr;
    if (!data)
    {
        pcre2_code_free(code);
        return timing;
    }
    const auto start = Clock::now();
    const double processor = ThreadSeconds();
    pcre2_match(code, reinterpret_cast<PCRE2_SPTR32>(text.wc_str()), text.length(), 0, 0, data, nullptr);
    timing.processor = ThreadSeconds() - processor;
    timing.wall = std::chrono::duration<double>(Clock::now() - start).count();
    pcre2_match_data_free(data);
    pcre2_code_free(code);
    return timing;
}

void RunAll(const std::vector<size_t>& sizes, const char* load)
{
    for (const size_t millions : sizes)
    {
        const wxString text = LongAttributePage(millions * 1000000);
        for (const char* pattern : Patterns)
        {
            OffsetRegEx regex;
            if (!regex.Compile(pattern))
                continue;
            const Timing windowed = Windowed(regex, text);
            const Timing baseline = OneCall(pattern, text);
            std::printf("%-5s %zu M characters  %-40s windowed %8.4f s processor %8.4f s wall%s | one interpreter "
                        "call %8.4f s processor %8.4f s wall | ratio %.2f\n",
                        load, millions, pattern, windowed.processor, windowed.wall,
                        windowed.over ? " (budget ran out)" : "", baseline.processor, baseline.wall,
                        baseline.processor > 0 ? windowed.processor / baseline.processor : 0.0);
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::string(argv[1]) == "--spin")
    {
        const auto end = Clock::now() + std::chrono::minutes(10);
        volatile unsigned long counter = 0;
        while (Clock::now() < end)
            for (int i = 0; i < 1000000; ++i)
                counter = counter + 1;
        return 0;
    }
    wxInitializer initializer;
    wxLog::EnableLogging(false);
    std::vector<size_t> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(std::stoul(argv[i]));
    if (sizes.empty())
        sizes = {3, 6};

    RunAll(sizes, "quiet");

    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const unsigned spinners = std::max(1u, std::thread::hardware_concurrency());
    std::vector<Poco::ProcessHandle> busy;
    for (unsigned i = 0; i < spinners; ++i)
        busy.push_back(Poco::Process::launch(self, {"--spin"}));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    RunAll(sizes, "busy");
    for (Poco::ProcessHandle& process : busy)
    {
        Poco::Process::kill(process);
        process.wait();
    }
    std::printf("busy: beside %u spinning processes\n", spinners);
    return 0;
}
