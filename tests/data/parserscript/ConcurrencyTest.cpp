/*
 * Runs the catalog script over generated pages, first on one thread against literal values, then
 * on eight threads that share one parsed script. ProcessCatalogPage cuts a page into offers and
 * returns one line for each field of each offer, so whole pages are compared as lists of lines.
 * The threaded test computes its expected lists before any thread starts. After that the script,
 * pages and lists are read without a lock, and each thread writes only its own mismatch counter.
 */
#include "CatalogPage.h"
#include "data/parserscript/ParserScript.h"
#include "data/parserscript/ParserScriptHandler.h"
#include "support/LogCapture.h"
#include "support/TestPaths.h"

#include <atomic>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <thread>
#include <vector>

using namespace Dravnel;

namespace
{

std::unique_ptr<Core::ParserScript> ReadCatalogScript()
{
    std::ifstream in(DRAVNEL_TEST_DATA_DIR "/parserscript/catalog.ps", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return std::unique_ptr<Core::ParserScript>(Core::ParserScriptHandler::GetParserScript(text.str().c_str()));
}

} // namespace

TEST(ParserScriptConcurrency, CatalogScriptReadsEveryField)
{
    std::unique_ptr<Core::ParserScript> script = ReadCatalogScript();
    ASSERT_NE(nullptr, script);
    // The description is built from whole sentences of 65 characters until 120 are reached, so it
    // holds two, which the script joins with " / ".
    const std::vector<wxString> lines =
        Dravnel::Test::ProcessCatalogPage(*script, Dravnel::Test::MakeCatalogPage(3, 120));
    ASSERT_EQ(3 * Dravnel::Test::CatalogFields().size(), lines.size());
    const std::vector<wxString> first(lines.begin(), lines.begin() + Dravnel::Test::CatalogFields().size());
    const wxString description = wxString::FromUTF8(
        "PS_GET_DESCRIPTION=Gepflegter Zustand, Scheckheft, T\xc3\xbcV neu. "
        "\xd0\x9e\xd1\x82\xd0\xbb\xd0\xb8\xd1\x87\xd0\xbd\xd0\xbe\xd0\xb5 "
        "\xd1\x81\xd0\xbe\xd1\x81\xd1\x82\xd0\xbe\xd1\x8f\xd0\xbd\xd0\xb8\xd0\xb5. / Gepflegter Zustand, Scheckheft, "
        "T\xc3\xbcV neu. \xd0\x9e\xd1\x82\xd0\xbb\xd0\xb8\xd1\x87\xd0\xbd\xd0\xbe\xd0\xb5 "
        "\xd1\x81\xd0\xbe\xd1\x81\xd1\x82\xd0\xbe\xd1\x8f\xd0\xbd\xd0\xb8\xd0\xb5.");
    // Values of offer 0: the price "5 000 EUR" is reduced to 5000, VW is mapped to Volkswagen,
    // there is 1 + 0 % 5 = 1 photo, and it is sold because 0 % 3 == 0.
    const std::vector<wxString> expected = {"PS_DETAIL_URL=/offer/0.html",
                                            "PS_TITLE=Car number 0",
                                            "PS_PRICE=5000",
                                            "PS_MAKE=Volkswagen",
                                            "PS_YEAR=1995",
                                            "PS_GET_IMAGES=/img/0_0.jpg",
                                            "PS_GET_ADDRESS=City 0, District 0",
                                            "PS_IS_CAR_SOLD=1",
                                            description};
    EXPECT_EQ(expected, first);
    // Offer 2 has 1 + 2 % 5 = 3 photos. With nine fields to an offer and images at index 5, its
    // line is 2 * 9 + 5 = 23.
    EXPECT_EQ("PS_GET_IMAGES=/img/2_0.jpg|/img/2_1.jpg|/img/2_2.jpg",
              lines[2 * Dravnel::Test::CatalogFields().size() + 5]);
}

// One parsed script is shared by every workflow of a site: eight threads run it over the
// same pages at once and must each get exactly what one thread alone gets.
TEST(ParserScriptConcurrency, EightThreadsShareOneScript)
{
    std::unique_ptr<Core::ParserScript> script = ReadCatalogScript();
    ASSERT_NE(nullptr, script);
    std::vector<wxString> pages;
    std::vector<std::vector<wxString>> expected;
    for (int seed = 0; seed < 4; ++seed)
    {
        // The seed changes the offer ids and the offer count (12 to 15), so a result that strays
        // from one page into another shows as a mismatch.
        pages.push_back(Dravnel::Test::MakeCatalogPage(12 + seed, 300, seed));
        expected.push_back(Dravnel::Test::ProcessCatalogPage(*script, pages.back()));
    }

    constexpr int kThreads = 8;
    std::atomic<int> ready{0};
    std::vector<int> mismatches(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        threads.emplace_back(
            [&, t]
            {
                ++ready;
                // Holds each thread until all eight have started; otherwise the first could finish
                // before the last begins and little would overlap.
                while (ready < kThreads)
                    std::this_thread::yield();
                for (int round = 0; round < 3; ++round)
                {
                    for (size_t page = 0; page < pages.size(); ++page)
                    {
                        // Each thread starts at a different offset: thread 1 takes pages 1, 2, 3,
                        // 0. Threads t and t + 4 follow the same order, so the script meets both
                        // equal and different pages at once.
                        const size_t which = (page + t) % pages.size();
                        if (Dravnel::Test::ProcessCatalogPage(*script, pages[which]) != expected[which])
                            ++mismatches[t];
                    }
                }
            });
    }
    // The joins must come before the counters are read and before the locals that the threads hold
    // by reference go away.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(std::vector<int>(kThreads, 0), mismatches);
}
