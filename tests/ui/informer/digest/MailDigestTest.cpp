/*
 * Checks the text of the digest mail and the marking of the batches it reported. The tests queue
 * batches of made-up offers in the Inform singleton, let MailDigest::Generate write subject, title
 * and body from them, and look for fragments or count cell markers in the HTML. Generate does not
 * mark anything: MarkMailed does so later, from the newestBatch the mail carries. Tests can
 * therefore change the queue between the two calls, as the program may while a mail is under way.
 * Smaller tests call the column helpers directly, without a queue.
 */
#include "ui/informer/digest/MailDigest.h"

#include "FoundOffers.h"
#include "data/IInformer.h"
#include "data/MeasureUI.h"
#include "data/PinnedLocale.h"
#include "support/TextCount.h"

#include <gtest/gtest.h>
#include <wx/regex.h>

namespace Dravnel::Test
{
namespace
{

using UI::MailDigest;

/// Wakes nobody, so the queue keeps its flags.
class QuietInformer : public IInformer
{
public:
    void ShowInformer() override {}
};

class MailDigestTest : public testing::Test
{
protected:
    MailDigestTest() : inform(Inform::GetInstance()) { inform->SetInformer(new QuietInformer()); }
    ~MailDigestTest() override
    {
        // This body runs before the members are destroyed, so the queue goes while the offers
        // member its batches were made from still exists. The next test's GetInstance then starts
        // with an empty queue.
        delete Inform::GetInstance();
        Core::MeasureUI::Free();
    }

    // Uses a fixed moment, which the title test expects back as 2024-06-05 09:08:07. The result of
    // Generate is dropped, so a test that needs it calls Generate itself.
    MailDigest::Mail Build(size_t limit = 100)
    {
        MailDigest::Mail mail;
        MailDigest::Generate(*inform, limit, "https://dravnel.test/en", wxDateTime(5, wxDateTime::Jun, 2024, 9, 8, 7),
                             mail);
        return mail;
    }

    /// The queue's mailed flags, oldest first.
    wxString Mailed()
    {
        // The list is walked under the queue's lock. A result of "mm-" means that the two oldest
        // batches are mailed and the newest still waits.
        wxCriticalSectionLocker locker(inform->GetLock());
        wxString flags;
        for (const CatalogItemsInformation* batch : inform->GetCatalogInformation())
            flags << (batch->mailed ? "m" : "-");
        return flags;
    }

    FoundOffers offers;
    Inform* inform;
};

TEST_F(MailDigestTest, NothingNewMeansNoMailAndTextsLeftAlone)
{
    MailDigest::Mail mail;
    // A text put in beforehand shows that Generate leaves the mail untouched when it returns
    // false.
    mail.subject = "kept";
    EXPECT_FALSE(MailDigest::Generate(*inform, 100, "", wxDateTime::Now(), mail));
    EXPECT_TRUE(mail.body.empty());
    EXPECT_EQ("kept", mail.subject);

    // The numbers are the request, the first offer id and the count: request 7 gets the offers 1
    // and 2.
    offers.Queue(offers.used, 7, 1, 2);
    inform->ClearCatalogInformation(Inform::MARK_MAILED, nullptr);
    EXPECT_FALSE(MailDigest::Generate(*inform, 100, "", wxDateTime::Now(), mail));
}

TEST_F(MailDigestTest, SubjectAndTitleCountInTheSingularAndThePlural)
{
    offers.Queue(offers.used, 7, 1, 1);
    // The moment of the mail is ISO text whatever the locale.
    PinnedLocale locale(wxLANGUAGE_GERMAN);
    MailDigest::Mail one = Build();
    EXPECT_EQ("Dravnel: 1 car was found", one.subject);
    EXPECT_EQ("<strong>1 CAR WAS FOUND<br><font color='#999999' size=2>2024-06-05 09:08:07</font></strong>", one.title);

    // The first batch was never marked, so the next mail reports it again together with this one:
    // 1 + 1 = 2.
    offers.Queue(offers.used, 7, 2, 1);
    MailDigest::Mail two = Build();
    EXPECT_EQ("Dravnel: 2 cars were found", two.subject);
    EXPECT_TRUE(two.title.StartsWith("<strong>2 CARS WERE FOUND<br>"));
    EXPECT_EQ(2u, two.count);
    // Newest batch first.
    EXPECT_EQ((std::vector<size_t>{2, 1}), two.mailedIds);
}

TEST_F(MailDigestTest, LimitWritesItsRowsThenTheNoteOnTheOffersLeftOut)
{
    // 130 offers in four batches, newest last; the limit cuts inside the second oldest, and
    // the oldest gets no row at all.
    offers.Queue(offers.used, 6, 301, 10);
    offers.Queue(offers.used, 7, 1, 40);
    offers.Queue(offers.vans, 8, 101, 50);
    offers.Queue(offers.used, 9, 201, 30);
    // Newest first, the mail takes 30 rows of request 9 (201 to 230), 50 of request 8 (101 to 150)
    // and the first 20 of request 7 (1 to 20), which makes 100. Left out are 20 of request 7 and
    // all 10 of request 6, the 30 in the note.
    const MailDigest::Mail mail = Build(100);
    EXPECT_EQ("Dravnel: 130 cars were found", mail.subject);
    // Cell4 is the class of an offer row's last cell, so counting it counts the offers; the
    // Category cell stands once above each batch.
    EXPECT_EQ(100u, CountOccurrences(mail.body, "<td class=\"Cell4\">"));
    EXPECT_EQ(3u, CountOccurrences(mail.body, "<td class=\"Category\" colspan=7><strong>"));
    EXPECT_NE(wxString::npos, mail.body.find("<strong>AUTOLAND/Used/Request 9</strong>"));
    EXPECT_NE(wxString::npos, mail.body.find("<strong>AUTOLAND/Vans/Request 8</strong>"));
    EXPECT_NE(wxString::npos, mail.body.find("<strong>AUTOLAND/Used/Request 7</strong>"));
    EXPECT_EQ(wxString::npos, mail.body.find("Request 6"));
    EXPECT_NE(wxString::npos, mail.body.find("<h2>...</h2>Not all cars were shown in this report, from them 30 were "
                                             "not included in this report."));
    EXPECT_NE(wxString::npos, mail.body.find("href='https://dravnel.test/en/user-manual.aspx#all-cars'>link</a>"));
    EXPECT_TRUE(mail.body.EndsWith("</td></tr></table>"));
    ASSERT_EQ(100u, mail.mailedIds.size());
    EXPECT_EQ(201u, mail.mailedIds.front());
    EXPECT_EQ(20u, mail.mailedIds.back());

    // All 130 are marked, the 30 left out too: the note told the user about them.
    MailDigest::MarkMailed(*inform, mail.newestBatch);
    EXPECT_EQ("mmmm", Mailed());
}

TEST_F(MailDigestTest, HeaderAndOfferRowAreWrittenAsTheMailFormatGoes)
{
    offers.Queue(offers.used, 7, 1, 1);
    const MailDigest::Mail mail = Build();
    EXPECT_TRUE(mail.body.StartsWith(
        "<br/><table width='100%' cellpadding=0 cellspacing=0><tr class='HeadRow'>\t<td class='Cell1' "
        "width='5%'><strong>Time</strong></td>    <td class='Cell1' width='30%'><strong>Mark, Model and "
        "Variant</strong></td>    <td class='Cell1' width='5%'><strong>Price</strong></td>    <td class='Cell1' "
        "width='5%'><strong>Mileage</strong></td>    <td class='Cell1' width='5%'><strong>Year</strong></td>    <td "
        "class='Cell1' width='10%'><strong>Address</strong></td>    <td class='Cell2'><strong>Information</strong>"
        "</td></tr><tr class=\"BodyRow\"><td class=\"Category\" colspan=7><strong>AUTOLAND/Used/Request "
        "7</strong></td></tr><tr class=\"BodyRow\">  <td class=\"Cell3\">"))
        << mail.body;
    // Price and mileage are matched only as some text, while the markup around them is fixed. A
    // lone offer is its own average, so its price has the colour of the middle range.
    wxRegEx row("<td class=\"Cell3\"><a href=\"https://autoland.test/offer/1\">AUDI A4 Avant</a></td>  <td "
                "class=\"Cell3\"><strong style=\"color:#6a809b;\">[^<]+</strong></td>  <td class=\"Cell3\">[^<]+</td>  "
                "<td class=\"Cell3\">-</td>  <td class=\"Cell3\">Berlin 10115</td>  <td class=\"Cell4\">-</td></tr>",
                wxRE_ADVANCED);
    EXPECT_TRUE(row.Matches(mail.body)) << mail.body;
}

TEST_F(MailDigestTest, PricesAreColouredAgainstTheirBatchsAverage)
{
    // Mean 1333.33, band 400: 1000 is not below 932.33, 2000 is above 1734.33.
    auto* batch = FoundOffers::Batch(offers.used, 7, {});
    for (size_t id = 1; id <= 3; ++id)
        batch->items->Add(FoundOffers::Offer(id, id == 3 ? 2000 : 1000));
    inform->AddCatalogInformation(batch);
    wxString body = Build().body;
    EXPECT_EQ(2u, CountOccurrences(body, "color:#6a809b;"));
    EXPECT_EQ(1u, CountOccurrences(body, "color:#b90009;"));
    EXPECT_EQ(0u, CountOccurrences(body, "color:#347130;"));

    // The mean here is (100 + 3 * 3000) / 4 = 2275, and 100 lies far below it. The first batch is
    // still unmarked and stands in the same mail, so the count of one also shows that its prices
    // are not measured against this batch: a mean over both would be 13100 / 7, about 1871, and
    // would move its two offers at 1000 towards the low side.
    auto* cheap = FoundOffers::Batch(offers.used, 8, {});
    cheap->items->Add(FoundOffers::Offer(11, 100));
    for (size_t id = 12; id <= 14; ++id)
        cheap->items->Add(FoundOffers::Offer(id, 3000));
    inform->AddCatalogInformation(cheap);
    body = Build().body;
    EXPECT_EQ(1u, CountOccurrences(body, "color:#347130;"));
}

TEST_F(MailDigestTest, SiteTextsAreEscapedAndOnlyWebAddressesBecomeLinks)
{
    auto* batch = FoundOffers::Batch(offers.used, 7, {1, 2, 3});
    CatalogItem* hostile = (*batch->items)[0];
    hostile->SetMark("<b>A&B</b>");
    hostile->SetDetailUrls("javascript:alert(1)");
    hostile->SetShortAddress("<script>x</script>");
    (*batch->items)[1]->SetDetailUrls("https://autoland.test/a?x=1&y=\"2\"");
    (*batch->items)[2]->SetDetailUrls("HTTP://autoland.test/upper");
    inform->AddCatalogInformation(batch);
    const wxString body = Build().body;
    // With its address refused, the offer keeps its row but the name stands in the cell without a
    // link.
    EXPECT_NE(wxString::npos, body.find("<td class=\"Cell3\">&lt;b&gt;A&amp;B&lt;/b&gt; A4 Avant</td>")) << body;
    EXPECT_EQ(wxString::npos, body.find("javascript:"));
    EXPECT_EQ(wxString::npos, body.find("<script>"));
    EXPECT_NE(wxString::npos, body.find("&lt;script&gt;x&lt;/script&gt; 10115"));
    // Inside the attribute the quotes must be escaped as well, or the first one would end the href
    // early.
    EXPECT_NE(wxString::npos, body.find("<a href=\"https://autoland.test/a?x=1&amp;y=&quot;2&quot;\">"));
    // The scheme is recognised in capitals too, and the address is written as it was given.
    EXPECT_NE(wxString::npos, body.find("<a href=\"HTTP://autoland.test/upper\">"));
}

TEST_F(MailDigestTest, InformationAndAddressColumnsFollowTheFieldsThatAreThere)
{
    struct Case
    {
        const char* power;
        const char* colour;
        bool metallic;
        const char* fuel;
        const char* information;
    };
    // Power, colour and fuel are joined by commas and empty ones are skipped without leaving a
    // comma behind. Metallic follows the colour after a space, or stands alone when there is no
    // colour, and a lone dash means that no field was there. The last column is the expected text
    // and also names the case in a failure.
    const Case cases[] = {
        {"110 kW(150 HP)", "red", true, "Diesel", "110 kW(150 HP), red metallic, Diesel"},
        {"110 kW(150 HP)", "", false, "Diesel", "110 kW(150 HP), Diesel"},
        {"", "", false, "Petrol", "Petrol"},
        {"", "", true, "Petrol", "metallic, Petrol"},
        {"", "<i>blue</i>", false, "A&T", "&lt;i&gt;blue&lt;/i&gt;, A&amp;T"},
        {"", "", false, "", "-"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.information);
        // These offers never enter a queue, so the test owns and frees them.
        std::unique_ptr<CatalogItem> offer(FoundOffers::Offer(1));
        offer->SetPowerText(c.power);
        offer->SetColor(c.colour);
        offer->SetMetallic(c.metallic);
        offer->SetFuelTypeOrGearbox(c.fuel);
        EXPECT_EQ(c.information, MailDigest::Information(*offer));
    }
    const std::pair<std::pair<const char*, const char*>, const char*> addresses[] = {
        {{"Berlin", "10115"}, "Berlin 10115"}, {{"", "10115"}, "10115"}, {{"", ""}, "-"}};
    for (const auto& [given, shown] : addresses)
    {
        std::unique_ptr<CatalogItem> offer(FoundOffers::Offer(1));
        offer->SetShortAddress(given.first);
        offer->SetZipCode(given.second);
        EXPECT_EQ(shown, MailDigest::Address(*offer));
    }
}

TEST_F(MailDigestTest, MidnightShowsTheDateAndAnyOtherTimeTheTimeOfDay)
{
    const wxDateTime midnight(1, wxDateTime::Mar, 2024, 0, 0, 0);
    // Half a minute past midnight has hour and minute zero, so a check that ignored the seconds
    // would wrongly show the date.
    const wxDateTime halfMinute(1, wxDateTime::Mar, 2024, 0, 0, 30);
    EXPECT_EQ(midnight.FormatDate(), MailDigest::OfferTime(midnight));
    EXPECT_EQ(halfMinute.FormatTime(), MailDigest::OfferTime(halfMinute));
    EXPECT_NE(MailDigest::OfferTime(midnight), MailDigest::OfferTime(halfMinute));
    // A default wxDateTime is invalid and cannot be formatted, so it has to be caught first.
    EXPECT_EQ("-", MailDigest::OfferTime(wxDateTime()));
}

TEST_F(MailDigestTest, MarkingFindsTheMailedOffersAgainByIdAndLeavesLaterBatchesWaiting)
{
    offers.Queue(offers.used, 7, 1, 2);
    offers.Queue(offers.used, 7, 3, 2);
    const MailDigest::Mail mail = Build();
    // While the mail is under way: a batch arrives, and the newest mailed offer (the anchor)
    // is deleted by the user, which frees nothing else of its batch.
    offers.Queue(offers.used, 7, 5, 1);
    Core::ArraySizeT deleted;
    // Offer 3 is the first of the newer batch and so the first the mail lists. Offer 4 stays,
    // which keeps the batch in the queue to be found.
    deleted.Add(3);
    inform->RemoveDataFromCatalogInformation(deleted);
    MailDigest::MarkMailed(*inform, mail.newestBatch);
    EXPECT_EQ("mm-", Mailed());

    // Nothing of the mail left in the queue: nothing is marked.
    const MailDigest::Mail next = Build();
    Core::ArraySizeT all;
    all.Add(5);
    inform->RemoveDataFromCatalogInformation(all);
    MailDigest::MarkMailed(*inform, next.newestBatch);
    // Deleting its only offer took the third batch out of the queue, so two flags are left, both
    // from the first marking.
    EXPECT_EQ("mm", Mailed());
}

TEST_F(MailDigestTest, BatchesWhoseCopiesTheCapFreesDuringTheSendAreMarkedAndNotMailedAgain)
{
    offers.Queue(offers.used, 7, 1, 2);
    offers.Queue(offers.vans, 8, 3, 2);
    const MailDigest::Mail mail = Build();
    ASSERT_EQ(4u, mail.count);
    // While the mail is under way the engine queues more than the cap keeps: both mailed
    // batches lose their offer copies.
    inform->SetKeptOffersLimit(3);
    // Three new copies join the four already mailed. The cap of 3 leaves room for just the new
    // ones, so the batches of requests 7 and 8 stay queued without any copy, and marking cannot
    // rely on finding their offers.
    offers.Queue(offers.used, 9, 5, 3);
    ASSERT_EQ(3u, inform->GetKeptOffers());

    MailDigest::MarkMailed(*inform, mail.newestBatch);
    EXPECT_EQ("mm-", Mailed());
    const MailDigest::Mail next = Build();
    EXPECT_EQ("Dravnel: 3 cars were found", next.subject);
    EXPECT_EQ(wxString::npos, next.body.find("Request 7"));
    EXPECT_EQ(wxString::npos, next.body.find("Request 8"));
}

// The mail counted only the offers whose copies the queue still held, and a digest whose
// copies were all freed was never sent: the user was not told of offers that were found.
TEST_F(MailDigestTest, EveryFoundOfferCountsAlsoWhenTheQueueFreedItsCopy)
{
    struct Case
    {
        const char* name;
        /// The copies the queue keeps.
        size_t kept;
        size_t limit;
        size_t rows;
        /// The batches walked before the limit, by their category rows.
        size_t categories;
        /// The note's number of offers left out; 0: no note.
        int leftOut;
    };
    // Each case queues offers 1 to 3 for request 7, then 4 and 5 for request 8, and the number
    // left out is 5 less the rows. With 2 copies kept, request 8 has two rows and request 7 only
    // its heading, so 3 are left out. With a limit of 1 the walk ends inside request 8: one row,
    // one heading, 4 left out. With no copies the limit is never reached, so both headings stand
    // without rows.
    const Case cases[] = {
        {"every copy kept", 100, 100, 5, 2, 0},
        {"the older batch's copies freed", 2, 100, 2, 2, 3},
        {"copies freed and the limit", 2, 1, 1, 1, 4},
        {"every copy freed", 0, 100, 0, 2, 5},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case needs a queue without the batches and cap of the one before. The member must
        // be set again because the old pointer is dead and the later calls go through it.
        delete Inform::GetInstance();
        inform = Inform::GetInstance();
        inform->SetInformer(new QuietInformer());
        inform->SetKeptOffersLimit(c.kept);
        offers.Queue(offers.used, 7, 1, 3);
        offers.Queue(offers.vans, 8, 4, 2);
        MailDigest::Mail mail;
        // Must return true even when no copy is left and the mail has no offer row, since the
        // found offers are still to be reported.
        ASSERT_TRUE(MailDigest::Generate(*inform, c.limit, "https://dravnel.test/en",
                                         wxDateTime(5, wxDateTime::Jun, 2024, 9, 8, 7), mail));
        EXPECT_EQ(5u, mail.count);
        EXPECT_EQ("Dravnel: 5 cars were found", mail.subject);
        EXPECT_TRUE(mail.title.StartsWith("<strong>5 CARS WERE FOUND<br>")) << mail.title;
        EXPECT_EQ(c.rows, CountOccurrences(mail.body, "<td class=\"Cell4\">"));
        EXPECT_EQ(c.rows, mail.mailedIds.size());
        EXPECT_EQ(c.categories, CountOccurrences(mail.body, "<td class=\"Category\" colspan=7><strong>"));
        const wxString note = wxString::Format("from them %d were not included", c.leftOut);
        // Compares two truths, so the note must be there when offers are left out and must be
        // missing when none are.
        EXPECT_EQ(c.leftOut > 0, mail.body.find(note) != wxString::npos) << mail.body;
        EXPECT_EQ(c.leftOut > 0, mail.body.find("Not all cars") != wxString::npos);

        // Once mailed, every batch is marked, those without copies too.
        MailDigest::MarkMailed(*inform, mail.newestBatch);
        // Released at the end of each round, before the next one deletes the Inform the lock
        // belongs to.
        wxCriticalSectionLocker locker(inform->GetLock());
        for (const CatalogItemsInformation* batch : inform->GetCatalogInformation())
            EXPECT_TRUE(batch->mailed);
    }
}

TEST_F(MailDigestTest, WebAddressesAreHttpAndHttpsOnly)
{
    for (const char* url : {"http://a.test/", "https://a.test/x", "HTTPS://A.TEST"})
        EXPECT_TRUE(MailDigest::IsWebAddress(url)) << url;
    // The address with a space in front is refused too: the scheme has to be at the very start,
    // and nothing is trimmed.
    for (const char* url : {"javascript:alert(1)", "", "ftp://a.test/", " http://a.test", "data:text/html,x"})
        EXPECT_FALSE(MailDigest::IsWebAddress(url)) << url;
}

} // namespace
} // namespace Dravnel::Test
