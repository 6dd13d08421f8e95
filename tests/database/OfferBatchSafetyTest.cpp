/*
 * Checks that a batch of offers is stored whole or not at all. The fixture builds offers with a
 * known number of index rows, and the tests then break the write: by a refusing trigger, by a file
 * that may not grow, by prices that are no finite number, and by killing a writing process. After
 * each break the row counts are compared, and HalfStored looks for offers that lack a part. The
 * last test uses a second file and a forked writer that reports its finished batches through a
 * pipe.
 */
#include "OfferStoreFixture.h"
#include "QueryTestSite.h"
#include "data/TextNumbers.h"
#include "support/LogCapture.h"

#include <chrono>
#include <cmath>
#include <csignal>
#include <random>
#include <set>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <wx/log.h>

namespace Dravnel::Test
{
namespace
{

using Core::CatalogItem;
using Core::ClassValue;
using Core::Parameter;
using Core::ParameterUI;
using Core::SearchCriteriaParameter;

/// Long index rows each test offer gets: two chosen values of a check-list box and a free text.
constexpr size_t longRowsPerOffer = 3;

class OfferBatchSafetyTest : public OfferStoreFixture
{
protected:
    // The parameters are made after the base set-up and are shared by all offers of a test. Value
    // 42, the second of the check-list box, is also the one that the refusing trigger below waits
    // for.
    void SetUp() override
    {
        OfferStoreFixture::SetUp();
        extras = site.Add(40, 0, ParameterUI::UI_CHECKLISTBOX,
                          {{41, new ClassValue(wxString("abs"))}, {42, new ClassValue(wxString("esp"))}});
        note = site.Add(50, 0, ParameterUI::UI_TEXT, {{51, new ClassValue(wxString()), false, true}});
        price = site.Add(60, Parameter::CMT_PRICE, ParameterUI::UI_TEXT);
        mileage = site.Add(70, Parameter::CMT_MILEAGE, ParameterUI::UI_TEXT);
    }

    /// A new offer whose values give it longRowsPerOffer long rows, detail lines and words.
    std::unique_ptr<CatalogItem> ValuedOffer(const wxString& mark, const wxString& detailUrls = wxString())
    {
        auto item = NewOffer(mark);
        // Values 41 and 42 become two long rows of one parameter, and the free text below makes
        // the third. That is the count in longRowsPerOffer, which has to change with this code.
        auto* chosen = new SearchCriteriaParameter(extras, extras->GetValues()[0], nullptr, 0, true);
        chosen->GetValues().Add(extras->GetValues()[1]);
        item->AddIndex(chosen, "abs");
        auto* text = new SearchCriteriaParameter(note, nullptr, note->GetValues()[0], 0, true);
        // The value is set through the wxVariant base, which leaves the parameter and the value
        // pointers from the constructor as they are.
        static_cast<wxVariant&>(*text) = "note " + mark;
        item->AddIndex(text, "note " + mark);
        item->SetDetailUrls(detailUrls);
        return item;
    }

    /// Offers whose short row, long rows or detail text are not all there.
    size_t HalfStored()
    {
        // NULL needs its own test, as comparing it with an empty text is not true in SQL. The
        // search starts from the offers, so it gives 0 for an empty table and does not see index
        // rows without an offer; callers therefore compare the row counts too.
        return Count("CatalogItem c",
                     wxString::Format("(SELECT count(*) FROM ShortCatalogIndex s WHERE s.catalogItemID = c.catalogId) "
                                      "!= 1 OR (SELECT count(*) FROM CatalogIndex i WHERE i.catalogItemID = "
                                      "c.catalogId) != %zu OR c.fullInfo IS NULL OR c.fullInfo = ''",
                                      longRowsPerOffer));
    }

    QueryTestSite site;
    Parameter* extras = nullptr;
    Parameter* note = nullptr;
    Parameter* price = nullptr;
    Parameter* mileage = nullptr;
};

// One way to make a batch fail, with the SQL that sets it up and the SQL that ends it, so that the
// same offers can be stored again afterwards.
struct FailureCase
{
    const char* name;
    /// Makes the next batch fail part-way ("%s" stands for the file's page count); remove
    /// takes that away again.
    const char* inject;
    const char* remove;
    const char* error;
};

} // namespace

TEST_F(OfferBatchSafetyTest, AFailedWriteStoresNoneOfTheBatchAndTheRetryStoresItWhole)
{
    // Long texts make each offer need new pages, so that a file that may not grow fails the
    // batch as a full disk does.
    const wxString longText = wxString('x', 100000);
    // Every offer has a row with value 42, so the trigger stops the batch after work on it has
    // begun. The second case caps the file at its present size, and the long texts then find no
    // room.
    const std::vector<FailureCase> cases = {
        {"index row refused",
         "CREATE TRIGGER refuse BEFORE INSERT ON CatalogIndex WHEN NEW.valueID = 42 BEGIN "
         "SELECT RAISE(ABORT, 'refused'); END;",
         "DROP TRIGGER refuse;", "refused"},
        {"full disk", "PRAGMA max_page_count = %s;", "PRAGMA max_page_count = 1073741823;", "database or disk is full"},
    };
    // Offers stored by the cases before: 0 for the first, 5 for the second. The counts after a
    // failure must equal it exactly, 5 offers and 15 long rows in the second case.
    size_t before = 0;
    for (const FailureCase& test : cases)
    {
        SCOPED_TRACE(test.name);
        std::vector<std::unique_ptr<CatalogItem>> offers;
        for (int i = 0; i < 5; ++i)
            offers.push_back(ValuedOffer(wxString::Format("%s %d", test.name, i), longText));
        // Taken before the failing write, to see that the attempt leaves the offer's index text in
        // memory unchanged.
        const wxString words = offers[0]->GetShortIndex()->indxFullText;
        {
            LogCapture log;
            wxString inject = test.inject;
            // The page count is read just before use, so the cap leaves no room to grow. The
            // trigger's text has no placeholder and passes unchanged.
            inject.Replace("%s", Value("PRAGMA page_count"));
            Exec(inject);
            EXPECT_FALSE(Store(offers));
            EXPECT_TRUE(log.Contains(test.error));
        }
        // An id from an undone insert would point at no row, so the offers must look new again for
        // the retry.
        for (const auto& offer : offers)
            EXPECT_EQ(0u, offer->GetId());
        EXPECT_EQ(before, Count("CatalogItem"));
        EXPECT_EQ(before, Count("ShortCatalogIndex"));
        EXPECT_EQ(before * longRowsPerOffer, Count("CatalogIndex"));
        EXPECT_EQ(words, offers[0]->GetShortIndex()->indxFullText) << "the words are not added twice";

        Exec(test.remove);
        // The same objects are stored again, not fresh ones, so anything the failed attempt left
        // in them would show in the checks below.
        ASSERT_TRUE(Store(offers));
        before += offers.size();
        EXPECT_EQ(before, Count("CatalogItem"));
        EXPECT_EQ(0u, HalfStored());
        const wxString stored = Value(wxString::Format(
            "SELECT indxFullText FROM ShortCatalogIndex WHERE catalogItemID = %zu", offers[0]->GetId()));
        // For the full disk case this is "abs note full disk 0 " with the 0 from the first offer's
        // mark. Each word stands once, so the retry did not append the words again.
        EXPECT_EQ(wxString::Format("abs note %s 0 ", test.name), stored);
    }
}

TEST_F(OfferBatchSafetyTest, ANonFinitePriceFromAPageIsStoredAsZeroWithTheRestOfItsBatch)
{
    struct PageNumber
    {
        const char* text;
        /// A whole number is read from the text's leading digits, as ever.
        const char* mileage;
    };
    // 1e999 is written like a number but is too large for a double. As a price it becomes 0, while
    // the whole number stops at the e and gives 1.
    const std::vector<PageNumber> texts = {
        {"nan", "0"}, {"NaN", "0"}, {"inf", "0"}, {"-Infinity", "0"}, {"1e999", "1"}};
    std::vector<std::unique_ptr<CatalogItem>> offers;
    for (const PageNumber& number : texts)
    {
        // Starts at 1 so that the 0 expected below must have been written by the failed read.
        double read = 1.0;
        EXPECT_FALSE(Core::ReadCDouble(number.text, read)) << number.text;
        EXPECT_EQ(0.0, read) << number.text;
        auto offer = ValuedOffer(number.text);
        for (const Parameter* parameter : {price, mileage})
        {
            auto* entry = new SearchCriteriaParameter(parameter, nullptr, nullptr, 0, true);
            static_cast<wxVariant&>(*entry) = wxString(number.text);
            offer->AddIndex(entry, number.text);
        }
        offers.push_back(std::move(offer));
    }
    // An ordinary offer goes last into the same batch, to show that the bad numbers before it
    // neither stop the batch nor change its own price.
    auto good = ValuedOffer("good");
    auto* entry = new SearchCriteriaParameter(price, nullptr, nullptr, 0, true);
    static_cast<wxVariant&>(*entry) = wxString("1500.5");
    good->AddIndex(entry, "1500.5");
    offers.push_back(std::move(good));

    LogCapture log;
    ASSERT_TRUE(Store(offers));
    EXPECT_EQ(std::vector<wxString>{}, log.Texts());
    EXPECT_EQ(offers.size(), Count("CatalogItem"));
    for (const PageNumber& number : texts)
    {
        const auto rows = Query(wxString::Format("SELECT price, mileage, indxPRICE, indxMILEAGE FROM CatalogItem "
                                                 "INNER JOIN ShortCatalogIndex ON catalogItemID = catalogId WHERE "
                                                 "mark = '%s'",
                                                 number.text));
        ASSERT_EQ(1u, rows.size()) << number.text;
        // The price and the mileage are each stored twice, with the offer and in the short index,
        // and both places must agree: for 1e999 that is 0.0, 1, 0.0, 1.
        EXPECT_EQ((std::vector<wxString>{"0.0", number.mileage, "0.0", number.mileage}), rows[0]) << number.text;
    }
    EXPECT_EQ("1500.5", Value("SELECT price FROM CatalogItem WHERE mark = 'good'"));
}

// A child process writes batches and names each one through a pipe once it is stored; the parent
// kills it at some moment and inspects the file. A reported offer must be there, and no offer may
// be there in part. An offer that is stored but not reported is allowed, as the kill can fall
// between the two.
TEST_F(OfferBatchSafetyTest, AKilledWriterLosesNoReportedOfferAndLeavesNoneHalfStored)
{
    // A second file, never open in this process while a writer is forked: a connection
    // carried across fork would share its lock records with the child's.
    const wxString file = m_dir.File("killed.db");
    {
        Core::DataBaseProvider setup(file);
        ASSERT_TRUE(setup.Create(m_dir.Path()));
        ASSERT_TRUE(setup.CreateDB(Core::DataBaseSchema::GetScript()));
    }
    // The counts and queries below have to look into this file and not into the fixture's own.
    m_queryFile = file;
    constexpr int rounds = 20;
    constexpr int perBatch = 6;
    // A fixed seed repeats the waiting times from run to run, though the exact point of the kill
    // still depends on the system.
    std::mt19937 random(20261216);
    // Both sets grow over all rounds, so each round checks the offers of earlier rounds again.
    std::set<wxString> reported;
    std::set<wxString> withPhotos;
    for (int round = 0; round < rounds; ++round)
    {
        SCOPED_TRACE(round);
        int pipeFds[2];
        ASSERT_EQ(0, pipe(pipeFds));
        const pid_t pid = fork();
        // The child leaves through _exit alone, so it does not run the parent's clean-up, such as
        // destructors and the rest of the tests. The exit codes 2, 3 and 4 tell which step failed
        // and appear in the message below.
        if (pid == 0)
        {
            close(pipeFds[0]);
            wxLogNull quiet;
            Core::DataBaseProvider writer(file);
            if (!writer.Create(m_dir.Path()))
                _exit(2);
            // Bounded: the parent kills it long before this ends.
            for (int batch = 0; batch < 100000; ++batch)
            {
                std::vector<std::unique_ptr<CatalogItem>> offers;
                Core::ArrayCatalogs array;
                for (int i = 0; i < perBatch; ++i)
                {
                    // Round, batch and index make each mark unique, so a mark stands for exactly
                    // one offer in the sets.
                    offers.push_back(ValuedOffer(wxString::Format("r%d-b%d-i%d", round, batch, i)));
                    GivePhotos(*offers.back(), offers.back()->GetMark());
                    array.Add(offers.back().get());
                }
                // The report follows a successful write, not the other way round; otherwise a kill
                // in between would make a lost offer look reported.
                if (!writer.AddCatalogItems(array))
                    _exit(3);
                std::string lines;
                for (const auto& offer : offers)
                    lines += offer->GetMark().utf8_string() + "\n";
                if (write(pipeFds[1], lines.data(), lines.size()) != static_cast<ssize_t>(lines.size()))
                    _exit(4);
            }
            _exit(0);
        }
        ASSERT_GT(pid, 0);
        // The parent has to close its copy of the writing end. With it open, the reading loop
        // below would wait forever instead of seeing the end of the pipe when the child is dead.
        close(pipeFds[1]);
        // Once the first batch is reported the writer is in its loop; it dies at a random
        // point of a later one.
        char first = 0;
        ASSERT_EQ(1, read(pipeFds[0], &first, 1));
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 30000)(random)));
        kill(pid, SIGKILL);
        int status = 0;
        // Waiting makes sure that the child is gone, and its locks on the file with it, before the
        // file is looked at.
        ASSERT_EQ(pid, waitpid(pid, &status, 0));
        EXPECT_TRUE(WIFSIGNALED(status)) << "the writer failed by itself: " << WEXITSTATUS(status);
        // The byte taken as the start signal goes back in front; without it the first line,
        // r0-b0-i0, would be read as 0-b0-i0.
        std::string text(1, first);
        char buffer[4096];
        for (ssize_t got; (got = read(pipeFds[0], buffer, sizeof(buffer))) > 0;)
            text.append(buffer, static_cast<size_t>(got));
        close(pipeFds[0]);
        // A line cut by the kill is not a report.
        for (const wxString& line : wxSplit(wxString::FromUTF8(text.substr(0, text.rfind('\n') + 1)), '\n'))
            if (!line.empty())
                reported.insert(line);

        // Counted before another provider opens the file, so a half-stored offer cannot be tidied
        // away unseen by the clean-up that follows.
        EXPECT_EQ(0u, HalfStored()) << "before the clean-up";
        Core::DataBaseProvider next(file);
        ASSERT_TRUE(next.Create(m_dir.Path()));
        const size_t stored = Count("CatalogItem");
        ASSERT_TRUE(next.DeleteUnLinkedCatalogAndIndexes(nullptr));
        // An equal count means that the kill left nothing behind for the clean-up, and that the
        // clean-up took no good offer.
        EXPECT_EQ(stored, Count("CatalogItem")) << "the clean-up found nothing to remove";
        EXPECT_EQ(0u, HalfStored());
        EXPECT_EQ("ok", Value("PRAGMA integrity_check"));
        std::set<wxString> marks;
        for (const auto& row : Query("SELECT mark FROM CatalogItem"))
            marks.insert(row[0]);
        for (const wxString& mark : reported)
            EXPECT_EQ(1u, marks.count(mark)) << mark;
        for (const wxString& mark : marks)
            withPhotos.insert(mark);
    }
    // Each round waits for its first batch, and its six short lines go into the pipe in one write,
    // so 20 rounds report at least 120 offers. This guards against passing with nothing checked.
    EXPECT_GE(reported.size(), static_cast<size_t>(rounds * perBatch));
    // The photos of every stored offer are still on disk.
    for (const wxString& mark : withPhotos)
        EXPECT_TRUE(wxFileExists(m_photos + "S" + mark + "list.jpg")) << mark;
}

} // namespace Dravnel::Test
