// Pages per second of a catalog walk (offers cut out, then nine fields read per offer)
// run by the parser-script engine, next to the same regular-expression calls written
// directly against wxRegEx. The engine lends each thread its own compiled expression and
// copies lists between commands; the baseline keeps one set of expressions per thread.

#include "CatalogPage.h"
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

namespace
{

using List = std::vector<wxString>;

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

const int kFlags = wxRE_ADVANCED | wxRE_ICASE;

wxString Trim(const wxString& text)
{
    const wxString blanks = " \t\n\v\f\r";
    const size_t first = text.find_first_not_of(blanks);
    return first == wxString::npos ? wxString() : text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

List Find(const wxRegEx& re, const List& items)
{
    List out;
    for (const wxString& item : items)
    {
        wxString rest = item;
        size_t start, length;
        while (!rest.empty() && re.Matches(rest) && re.GetMatch(&start, &length) && length)
        {
            out.push_back(Trim(rest.substr(start, length)));
            rest.erase(0, start + length);
        }
    }
    return out;
}

List Split(const wxRegEx& re, const List& items)
{
    List out;
    for (const wxString& item : items)
    {
        wxString rest = item;
        size_t start, length;
        while (!rest.empty() && re.Matches(rest) && re.GetMatch(&start, &length) && length)
        {
            out.push_back(Trim(rest.substr(0, start)));
            rest.erase(0, start + length);
        }
        if (!rest.empty())
            out.push_back(Trim(rest));
    }
    return out;
}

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

wxString Join(const List& items) { return wxJoin(wxArrayString(items.size(), items.data()), '|'); }

/// The regular expressions of catalog.ps, compiled once per thread.
struct DirectCatalog
{
    wxRegEx items{"<div class=\"items\">.*<!--/items-->", kFlags}, offer{"<div class=\"offer\"", kFlags},
        dataId{"data-id=", kFlags}, url{"<a class=\"title\" href=\"[^\"]*\"", kFlags},
        urlTrim{"^.*href=\"|\"$", kFlags}, title{"<a class=\"title\"[^>]*>[^<]*</a>", kFlags}, tag{"<[^>]*>", kFlags},
        price{"<span class=\"price\">[^<]*</span>", kFlags}, priceTrim{"<[^>]*>|[^0-9]", kFlags},
        make{"<li class=\"make\">[^<]*</li>", kFlags}, year{"<li class=\"year\">\\d{4}</li>", kFlags},
        digits{"\\d{4}", kFlags}, image{"<img src=\"[^\"]+\"", kFlags}, imageTrim{"^<img src=\"|\"$", kFlags},
        address{"<div class=\"addr\">.*?</div>", kFlags}, blanks{"\\s+", kFlags},
        state{"<span class=\"state\">[^<]*</span>", kFlags}, sold{"sold", kFlags},
        description{"<p class=\"descr\">.*?</p>", kFlags}, lineBreak{"<br>", kFlags};
    std::map<wxString, wxString> makes{{"vw", "Volkswagen"}, {"bmw", "BMW"}, {"mb", "Mercedes-Benz"}};

    std::vector<wxString> Process(const wxString& page) const
    {
        std::vector<wxString> lines;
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
            lines.push_back("PS_YEAR=" + Join(NonEmpty(Find(digits, Find(year, one)))));
            List images = Replace(imageTrim, "", Find(image, one));
            images.resize(std::min<size_t>(images.size(), 3));
            lines.push_back("PS_GET_IMAGES=" + Join(NonEmpty(images)));
            lines.push_back("PS_GET_ADDRESS=" +
                            Join(NonEmpty(Replace(blanks, " ", Replace(tag, "", Find(address, one))))));
            List states = Find(state, one);
            for (wxString& item : states)
                item = sold.Matches(item) ? "1" : "0";
            lines.push_back("PS_IS_CAR_SOLD=" + Join(NonEmpty(states)));
            List parts = NonEmpty(Replace(tag, "", Split(lineBreak, Find(description, one))));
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
    size_t page = size_t(state.thread_index());
    size_t bytes = 0;
    for (auto _ : state)
    {
        const wxString& text = data.pages[page++ % data.pages.size()];
        benchmark::DoNotOptimize(Dravnel::Test::ProcessCatalogPage(*data.script, text));
        bytes += text.utf8_str().length();
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(int64_t(bytes));
}

void BM_DirectWxRegEx(benchmark::State& state)
{
    const Pages& data = Data();
    const DirectCatalog direct;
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
BENCHMARK(BM_DirectWxRegEx)->Threads(1)->Threads(8)->UseRealTime()->Unit(benchmark::kMillisecond);

/// Prints the console table and remembers the pages per second of each run.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
        {
            auto rate = run.counters.find("items_per_second");
            if (rate != run.counters.end())
                m_rates[run.benchmark_name()] = rate->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void PrintRatios() const
    {
        for (const char* threads : {"1", "8"})
        {
            const std::string suffix = std::string("/real_time/threads:") + threads;
            auto script = Find("BM_ParserScript" + suffix);
            auto direct = Find("BM_DirectWxRegEx" + suffix);
            if (script == m_rates.end() || direct == m_rates.end() || script->second <= 0)
                continue;
            std::printf("%s thread(s): script %.1f pages/s, direct wxRegEx %.1f pages/s, direct/script = %.2fx "
                        "(goal <= 1.5x)\n",
                        threads, script->second, direct->second, direct->second / script->second);
        }
    }

private:
    /// The median of repeated runs when there is one, else the single run.
    std::map<std::string, double>::const_iterator Find(const std::string& name) const
    {
        auto median = m_rates.find(name + "_median");
        return median != m_rates.end() ? median : m_rates.find(name);
    }

    std::map<std::string, double> m_rates;
};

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
    // Both walks must do the same work: compare their results once.
    const DirectCatalog direct;
    for (const wxString& page : data.pages)
    {
        std::printf("page: %zu KB, %zu offers\n", page.utf8_str().length() / 1024,
                    Dravnel::Test::ProcessCatalogPage(*data.script, page).size() /
                        Dravnel::Test::CatalogFields().size());
        if (Dravnel::Test::ProcessCatalogPage(*data.script, page) != direct.Process(page))
        {
            std::fprintf(stderr, "the direct walk differs from the script's results\n");
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    wxInitializer initializer;
    if (!initializer.IsOk() || !Prepare())
        return 1;
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
