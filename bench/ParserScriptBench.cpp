// Pages per second of a catalog walk (offers cut out, then nine fields read per offer)
// run by the parser-script engine, next to the same regular-expression calls written
// directly against the libraries. The engine lends each thread its own compiled expression
// and copies lists between commands; the baselines keep one set of expressions per thread.
//
// Two baselines: the finds and splits walked with PCRE2 (the engine under wxRegEx) from an
// offset in the text, which is the goal's reference, and walked with wxRegEx, which can
// only search a whole string and so copies the rest of the text for every match. Replaces
// and filters go through wxRegEx in all three.

#include "CatalogPage.h"
#include "RateReporter.h"
#include "data/parserscript/ParserScript.h"
#include "data/parserscript/ParserScriptHandler.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>
#include <wx/init.h>
#include <wx/regex.h>

// pcre2.h needs the width set before it is included. At 32 the plain pcre2_ names take four-byte
// units, so OffsetWalk can hand over wchar_t text by a cast alone, which relies on wchar_t being
// four bytes.
#define PCRE2_CODE_UNIT_WIDTH 32
#include <pcre2.h>

namespace
{

using List = std::vector<wxString>;

// Filled once by Prepare before the benchmarks start and only read afterwards, so the benchmark
// threads share the script and the pages without a lock.
struct Pages
{
    std::unique_ptr<Dravnel::Core::ParserScript> script;
    std::vector<wxString> pages;
    size_t bytes = 0;
};

Pages& Data()
{
    static Pages data;
    return data;
}

// OffsetWalk's compile options have to stay in step with these flags, or the two walkers would
// find different matches.
const int kFlags = wxRE_ADVANCED | wxRE_ICASE;

// Returns an empty string for blank text. For " ab " the first and last kept positions are 1 and
// 2, so the length is 2 - 1 + 1 = 2.
wxString Trim(const wxString& text)
{
    const wxString blanks = " \t\n\v\f\r";
    const size_t first = text.find_first_not_of(blanks);
    return first == wxString::npos ? wxString() : text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

/// A find or split pattern searched with wxRegEx on a copy of each rest of the text.
class CopyWalk
{
public:
    explicit CopyWalk(const char* pattern) : m_regex(pattern, kFlags) {}

    /// Calls onMatch(from, start, length) with positions in text for every non-empty match;
    /// returns where the text after the last one begins.
    template <typename OnMatch> size_t Walk(const wxString& text, OnMatch onMatch) const
    {
        // offset is the position in text where rest begins. With offset 10, a match at 4 of length
        // 3 is reported at 14 and the next rest begins at 17.
        wxString rest = text;
        size_t offset = 0;
        size_t start, length;
        // The order of the tests matters: GetMatch is valid only after a successful Matches, and
        // length is set only by GetMatch. An empty match ends the walk, since it would cut nothing
        // off.
        while (!rest.empty() && m_regex.Matches(rest) && m_regex.GetMatch(&start, &length) && length)
        {
            onMatch(offset, offset + start, length);
            rest.erase(0, start + length);
            offset += start + length;
        }
        return offset;
    }

private:
    wxRegEx m_regex;
};

/// The same pattern compiled with PCRE2 as wxRegEx compiles it (none of the catalog's
/// patterns uses an escape that wxRegEx rewrites), searched in place from each offset.
class OffsetWalk
{
public:
    explicit OffsetWalk(const char* pattern)
    {
        const wxString text(pattern);
        int error = 0;
        PCRE2_SIZE at = 0;
        // DOTALL lets a pattern such as the address one run across line ends, and CASELESS answers
        // to wxRE_ICASE.
        m_code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(text.wc_str()), text.length(),
                               PCRE2_UTF | PCRE2_DOTALL | PCRE2_CASELESS | PCRE2_ALT_BSUX, &error, &at, nullptr);
    }
    ~OffsetWalk() { pcre2_code_free(m_code); }
    // The destructor frees m_code, so a copy would free the same compiled pattern twice.
    OffsetWalk(const OffsetWalk&) = delete;
    OffsetWalk& operator=(const OffsetWalk&) = delete;

    template <typename OnMatch> size_t Walk(const wxString& text, OnMatch onMatch) const
    {
        // The match data is made per call because matching writes to it; the compiled pattern is
        // only read, which lets Walk be const.
        pcre2_match_data* data = pcre2_match_data_create_from_pattern(m_code, nullptr);
        const auto subject = reinterpret_cast<PCRE2_SPTR>(text.wc_str());
        size_t offset = 0;
        // The moved subject pointer makes each rest look like a text of its own, so anchors behave
        // as they do in CopyWalk. The first search checks the whole text as UTF, and later ones
        // skip that check because they cover tails of the same text. A negative result, whether no
        // match or an error, ends the walk.
        while (offset < text.length() && pcre2_match(m_code, subject + offset, text.length() - offset, 0,
                                                     offset ? PCRE2_NO_UTF_CHECK : 0, data, nullptr) >= 0)
        {
            const PCRE2_SIZE* match = pcre2_get_ovector_pointer(data);
            // An empty match at the start of the rest would leave offset where it is and repeat
            // forever; CopyWalk stops on the same condition.
            if (match[1] == match[0])
                break;
            onMatch(offset, offset + match[0], match[1] - match[0]);
            offset += match[1];
        }
        pcre2_match_data_free(data);
        return offset;
    }

private:
    pcre2_code* m_code = nullptr;
};

// Matches from all items go into one flat list in text order; an item without a match adds
// nothing.
template <typename Walker> List Find(const Walker& re, const List& items)
{
    List out;
    for (const wxString& item : items)
        re.Walk(item, [&](size_t, size_t start, size_t length) { out.push_back(Trim(item.substr(start, length))); });
    return out;
}

// The lambda keeps the text before each match, and the tail is added only if there is one.
// "a<br>b<br>" gives "a" and "b", with the walk ending at 10, the length. "<br>a" gives an empty
// piece first, which callers drop with NonEmpty.
template <typename Walker> List Split(const Walker& re, const List& items)
{
    List out;
    for (const wxString& item : items)
    {
        const size_t rest = re.Walk(item, [&](size_t from, size_t start, size_t)
                                    { out.push_back(Trim(item.substr(from, start - from))); });
        if (rest < item.length())
            out.push_back(Trim(item.substr(rest)));
    }
    return out;
}

// Works on its own copy of the list. An item that becomes empty stays in its place until NonEmpty
// removes it.
List Replace(const wxRegEx& re, const wxString& value, List items)
{
    for (wxString& item : items)
    {
        re.ReplaceAll(&item, value);
        item = Trim(item);
    }
    return items;
}

List Keep(const wxRegEx& re, const List& items)
{
    List out;
    for (const wxString& item : items)
        if (re.Matches(item))
            out.push_back(item);
    return out;
}

List NonEmpty(const List& items)
{
    List out;
    for (const wxString& item : items)
        if (!item.empty())
            out.push_back(item);
    return out;
}

// wxJoin puts a backslash before a '|' that is already inside an item, so "a|b" and "c" become
// "a\|b|c". An empty list gives an empty string.
wxString Join(const List& items) { return wxJoin(wxArrayString(items.size(), items.data()), '|'); }

/// The regular expressions of catalog.ps, compiled once per thread; finds and splits walk
/// with Walker.
template <typename Walker> struct DirectCatalog
{
    // The items pattern is greedy and runs to the last closing mark, while the address and
    // description patterns stop at the first closing tag.
    Walker items{"<div class=\"items\">.*<!--/items-->"}, offer{"<div class=\"offer\""},
        url{"<a class=\"title\" href=\"[^\"]*\""}, title{"<a class=\"title\"[^>]*>[^<]*</a>"},
        price{"<span class=\"price\">[^<]*</span>"}, make{"<li class=\"make\">[^<]*</li>"},
        year{"<li class=\"year\">\\d{4}</li>"}, digits{"\\d{4}"}, image{"<img src=\"[^\"]+\""},
        address{"<div class=\"addr\">.*?</div>"}, state{"<span class=\"state\">[^<]*</span>"},
        description{"<p class=\"descr\">.*?</p>"}, lineBreak{"<br>"};
    // The trims cut what Find had to match around a value: <a class="title" href="/car/7" becomes
    // /car/7. In priceTrim the tag alternative comes first, so digits inside a tag go with it, and
    // "12 500" becomes 12500.
    wxRegEx dataId{"data-id=", kFlags}, urlTrim{"^.*href=\"|\"$", kFlags}, tag{"<[^>]*>", kFlags},
        priceTrim{"<[^>]*>|[^0-9]", kFlags}, imageTrim{"^<img src=\"|\"$", kFlags}, blanks{"\\s+", kFlags},
        sold{"sold", kFlags};
    // Keys must be in lower case, because Process looks up item.Lower(). A make that is not listed
    // stays as the page writes it.
    std::map<wxString, wxString> makes{{"vw", "Volkswagen"}, {"bmw", "BMW"}, {"mb", "Mercedes-Benz"}};

    // Adds nine lines per offer, even for fields with no match, whose value is then empty. Prepare
    // compares the list with the script's, so the names and order of the lines must agree with it.
    std::vector<wxString> Process(const wxString& page) const
    {
        std::vector<wxString> lines;
        // Read from the inside out: cut out the items block, split it at each offer's opening tag,
        // then keep the pieces with a data-id. That last step drops the text before the first
        // offer when it has none.
        for (const wxString& o : NonEmpty(Keep(dataId, Split(offer, Find(items, {page})))))
        {
            const List one{o};
            lines.push_back("PS_DETAIL_URL=" + Join(NonEmpty(Replace(urlTrim, "", Find(url, one)))));
            lines.push_back("PS_TITLE=" + Join(NonEmpty(Replace(tag, "", Find(title, one)))));
            lines.push_back("PS_PRICE=" + Join(NonEmpty(Replace(priceTrim, "", Find(price, one)))));
            List m = Replace(tag, "", Find(make, one));
            for (wxString& item : m)
            {
                auto found = makes.find(item.Lower());
                if (found != makes.end())
                    item = found->second;
            }
            lines.push_back("PS_MAKE=" + Join(NonEmpty(m)));
            // Digits are searched only inside the year element, so a four-digit number elsewhere
            // in the offer is not taken.
            lines.push_back("PS_YEAR=" + Join(NonEmpty(Find(digits, Find(year, one)))));
            List images = Replace(imageTrim, "", Find(image, one));
            // The minimum makes this a cut only: a plain resize to 3 would pad a shorter list with
            // empty strings.
            images.resize(std::min<size_t>(images.size(), 3));
            lines.push_back("PS_GET_IMAGES=" + Join(NonEmpty(images)));
            // Tags go before blanks are merged, so the blanks on both sides of a removed tag
            // become one.
            lines.push_back("PS_GET_ADDRESS=" +
                            Join(NonEmpty(Replace(blanks, " ", Replace(tag, "", Find(address, one))))));
            List states = Find(state, one);
            for (wxString& item : states)
                item = sold.Matches(item) ? "1" : "0";
            lines.push_back("PS_IS_CAR_SOLD=" + Join(NonEmpty(states)));
            List parts = NonEmpty(Replace(tag, "", Split(lineBreak, Find(description, one))));
            // wxJoin takes a single character as separator, so the parts are joined with \x01
            // first and that is then widened to " / ".
            const wxString joined = parts.size() > 1 ? wxJoin(wxArrayString(parts.size(), parts.data()), '\x01') : "";
            if (parts.size() > 1)
            {
                wxString combined = joined;
                combined.Replace("\x01", " / ");
                parts = {combined};
            }
            lines.push_back("PS_GET_DESCRIPTION=" + Join(NonEmpty(parts)));
        }
        return lines;
    }
};

void BM_ParserScript(benchmark::State& state)
{
    const Pages& data = Data();
    // Threads start on different pages: with three pages, thread 4 begins at page 1.
    size_t page = size_t(state.thread_index());
    size_t bytes = 0;
    for (auto _ : state)
    {
        const wxString& text = data.pages[page++ % data.pages.size()];
        benchmark::DoNotOptimize(Dravnel::Test::ProcessCatalogPage(*data.script, text));
        // The UTF-8 conversion is inside the timed loop here and in BM_Direct, so both carry the
        // same extra cost.
        bytes += text.utf8_str().length();
    }
    // One iteration is one page, which makes items_per_second the pages per second that
    // PrintRatios reads.
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(int64_t(bytes));
}

template <typename Walker> void BM_Direct(benchmark::State& state)
{
    const Pages& data = Data();
    // Built by each thread before its loop, so compiling the expressions is not timed.
    const DirectCatalog<Walker> direct;
    size_t page = size_t(state.thread_index());
    size_t bytes = 0;
    for (auto _ : state)
    {
        const wxString& text = data.pages[page++ % data.pages.size()];
        benchmark::DoNotOptimize(direct.Process(text));
        bytes += text.utf8_str().length();
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(int64_t(bytes));
}

BENCHMARK(BM_ParserScript)->Threads(1)->Threads(8)->UseRealTime()->Unit(benchmark::kMillisecond);
// PrintRatios looks results up by these names plus a suffix that comes from UseRealTime and
// Threads; changing either here means changing it there.
BENCHMARK_TEMPLATE(BM_Direct, OffsetWalk)
    ->Name("BM_DirectPcre2Offset")
    ->Threads(1)
    ->Threads(8)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Direct, CopyWalk)
    ->Name("BM_DirectWxRegExCopies")
    ->Threads(1)
    ->Threads(8)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void PrintRatios(const Dravnel::Bench::RateReporter& reporter)
{
    for (const char* threads : {"1", "8"})
    {
        const std::string suffix = std::string("/real_time/threads:") + threads;
        const double script = reporter.Counter("BM_ParserScript" + suffix, "items_per_second");
        const double pcre = reporter.Counter("BM_DirectPcre2Offset" + suffix, "items_per_second");
        const double copies = reporter.Counter("BM_DirectWxRegExCopies" + suffix, "items_per_second");
        // A thread count is skipped unless all three rates are positive, which also keeps the
        // divisions below from dividing by zero. Script 40 and PCRE2 60 pages/s would print 1.50x,
        // just within the goal.
        if (script <= 0 || pcre <= 0 || copies <= 0)
            continue;
        std::printf("%s thread(s): script %.1f pages/s, PCRE2 by offset %.1f pages/s, wxRegEx on copies %.1f "
                    "pages/s; PCRE2/script = %.2fx (goal <= 1.5x), wxRegEx copies/script = %.2fx\n",
                    threads, script, pcre, copies, pcre / script, copies / script);
    }
}

bool Prepare()
{
    std::ifstream in(DRAVNEL_CATALOG_SCRIPT, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    Pages& data = Data();
    data.script.reset(Dravnel::Core::ParserScriptHandler::GetParserScript(text.str().c_str()));
    if (!data.script)
        return false;
    // About 200, 350 and 500 KB of UTF-8.
    for (int offers : {60, 100, 140})
    {
        data.pages.push_back(Dravnel::Test::MakeCatalogPage(offers, 2400, offers));
        data.bytes += data.pages.back().utf8_str().length();
    }
    // Every walk must do the same work: compare their results once.
    const DirectCatalog<OffsetWalk> pcre;
    const DirectCatalog<CopyWalk> copies;
    for (const wxString& page : data.pages)
    {
        // The result has one line per field and offer, so 540 lines over nine fields are 60
        // offers.
        std::printf("page: %zu KB, %zu offers\n", page.utf8_str().length() / 1024,
                    Dravnel::Test::ProcessCatalogPage(*data.script, page).size() /
                        Dravnel::Test::CatalogFields().size());
        const std::vector<wxString> lines = Dravnel::Test::ProcessCatalogPage(*data.script, page);
        if (lines != pcre.Process(page) || lines != copies.Process(page))
        {
            std::fprintf(stderr, "the direct walk differs from the script's results\n");
            return false;
        }
    }
    return true;
}

} // namespace

// wxWidgets must be up before Prepare builds strings and expressions. If the script does not load
// or the walks disagree, the program ends with 1 before any benchmark runs.
int main(int argc, char** argv)
{
    wxInitializer initializer;
    if (!initializer.IsOk() || !Prepare())
        return 1;
    benchmark::Initialize(&argc, argv);
    Dravnel::Bench::RateReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintRatios(reporter);
    benchmark::Shutdown();
    return 0;
}
