// The e-mail digest of 100 and 1,000 found offers (MailDigest::Generate: display texts,
// escaping of the site texts, price colours, time column) against a plain concatenation of
// the same row texts, taken as they are, in the same row format. Goal: within 2x.
#include "BenchRatio.h"
#include "SiteBuilder.h"
#include "data/ArrayCatalogs.h"
#include "data/CatalogItem.h"
#include "data/CatalogItemsInformation.h"
#include "data/IInformer.h"
#include "data/Inform.h"
#include "data/MeasureUI.h"
#include "ui/informer/digest/MailDigest.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <string>
#include <wx/init.h>

using Dravnel::Bench::RatioReporter;
using namespace Dravnel::Core;

namespace
{

// Times the building of a digest mail against a bare concatenation of rows, with both functions
// reading the same offers back through the Inform singleton. Each benchmark function builds its
// own Queue before the timed loop, so making the offers is not measured. When the function ends,
// Queue's destructor deletes the singleton, so the two never share batches. The informer
// registered with the sink does nothing, which keeps windows out of the timing. The main function
// compares the times once both have run.
class QuietInformer : public IInformer
{
public:
    void ShowInformer() override {}
};

/// The sink with `count` offers in batches of 20 of one page's requests.
struct Queue
{
    // The page belongs to the site and each batch's criteria point to it, so the site has to exist
    // before the first batch is made.
    explicit Queue(size_t count) : site("autoland", WebSite::WEB_SITE_CLASSIFIEDS, 2)
    {
        page = site.AddPage(200, "Used");
        Inform* inform = Inform::GetInstance();
        inform->SetInformer(new QuietInformer());
        // A count of 100 gives batches starting at 0, 20, 40, 60 and 80; 1,000 gives fifty. The
        // std::min below cuts the last batch short when the count is no multiple of 20: 50 would
        // give 20, 20 and 10.
        for (size_t first = 0; first < count; first += 20)
        {
            auto* items = new ArrayCatalogs();
            for (size_t id = first; id < std::min(count, first + 20); ++id)
            {
                auto* offer = new CatalogItem();
                offer->SetId(id + 1);
                // One offer in ten has a mark with characters that HTML must escape, so the digest
                // meets both kinds of text.
                offer->SetMark(id % 10 == 0 ? "Mercedes-Benz <AMG> & Co" : "Mercedes-Benz");
                offer->SetModel("C 200");
                offer->SetModelVariant("T-Modell Avantgarde");
                // Seven prices in turn, from 15,000 to 20,400 (15,000 + 6 * 900).
                offer->SetPrice(15000 + static_cast<double>(id % 7) * 900);
                offer->SetCurrencyId(801);
                offer->SetMileage(86500);
                offer->SetPower(115);
                offer->SetColor("obsidian black");
                offer->SetMetallic(id % 2 == 0);
                offer->SetFuelTypeOrGearbox("Diesel");
                offer->SetZipCode("70173");
                offer->SetShortAddress("Stuttgart");
                offer->SetDetailUrls(wxString::Format("https://autoland.test/offer/%zu", id));
                // The running number goes into the seconds, so the times go from 14:30:00 to
                // 14:30:59 and then start again.
                offer->SetDateCreated(
                    wxDateTime(1, wxDateTime::Mar, 2024, 14, 30, static_cast<wxDateTime::wxDateTime_t>(id % 60)));
                items->Add(offer);
            }
            // Request ids start at 1: the batch that begins at offer 40 gets 40 / 20 + 1 = 3.
            inform->AddCatalogInformation(new CatalogItemsInformation(
                new SearchCriteria(first / 20 + 1, "Estate cars", SearchCriteria::SEARCH_CRITERIA_LOCAL, page, 0),
                items));
        }
    }
    // Runs before the members are destroyed, so the sink goes while the site and its page still
    // exist.
    ~Queue() { delete Inform::GetInstance(); }

    Dravnel::Test::SiteBuilder site;
    WebPage* page;
};

void Digest(benchmark::State& state)
{
    const size_t count = static_cast<size_t>(state.range(0));
    Queue queue(count);
    size_t length = 0;
    for (auto _ : state)
    {
        // A new mail for each pass, so no pass appends to the body of the one before.
        Dravnel::UI::MailDigest::Mail mail;
        // The fixed date keeps the input the same from run to run.
        Dravnel::UI::MailDigest::Generate(*Inform::GetInstance(), count, "https://dravnel.test/en",
                                          wxDateTime(5, wxDateTime::Jun, 2024), mail);
        length = mail.body.length();
        benchmark::DoNotOptimize(mail.body);
    }
    state.counters["characters"] = static_cast<double>(length);
}

/// The same rows from the same display texts, concatenated as they are: no escaping, no
/// link check, no price band, the time formatted the same way.
void PlainRows(benchmark::State& state)
{
    const size_t count = static_cast<size_t>(state.range(0));
    Queue queue(count);
    const MeasureUI* measure = MeasureUI::GetInstance();
    size_t length = 0;
    for (auto _ : state)
    {
        wxString body = "<br/><table>";
        // Held until the end of the pass, since the loop walks the sink's own list of batches.
        wxCriticalSectionLocker locker(Inform::GetInstance()->GetLock());
        for (const CatalogItemsInformation* batch : Inform::GetInstance()->GetCatalogInformation())
        {
            body << "<tr class=\"BodyRow\"><td class=\"Category\" colspan=7><strong>" << batch->criteria->GetName()
                 << "</strong></td></tr>";
            for (CatalogItem* offer : *batch->items)
            {
                // Kept inside the timed loop so that the baseline also pays for refreshing the
                // display texts it reads below.
                measure->UpdateUICatalogItem(offer, true);
                body << "<tr class=\"BodyRow\">  <td class=\"Cell3\">" << offer->GetDateCreated().FormatTime()
                     << "</td>  <td class=\"Cell3\"><a href=\"" << offer->GetDetailUrls() << "\">" << offer->GetMark()
                     << " " << offer->GetModel() << " " << offer->GetModelVariant()
                     << "</a></td>  <td class=\"Cell3\"><strong style=\"color:#6a809b;\">" << offer->GetPriceText()
                     << "</strong></td>  <td class=\"Cell3\">" << offer->GetMileageText()
                     << "</td>  <td class=\"Cell3\">" << offer->GetManufactureDateText()
                     << "</td>  <td class=\"Cell3\">" << offer->GetShortAddress() << " " << offer->GetZipCode()
                     << "</td>  <td class=\"Cell4\">" << offer->GetPowerText() << ", " << offer->GetColor() << ", "
                     << offer->GetFuelTypeOrGearbox() << "</td></tr>";
            }
        }
        body << "</table>";
        length = body.length();
        benchmark::DoNotOptimize(body);
    }
    state.counters["characters"] = static_cast<double>(length);
}

// The argument becomes part of the registered name, such as Digest/100, and the main function
// looks the results up by exactly these names.
BENCHMARK(Digest)->Arg(100)->Arg(1000);
BENCHMARK(PlainRows)->Arg(100)->Arg(1000);

} // namespace

int main(int argc, char** argv)
{
    wxInitializer initializer;
    RatioReporter reporter;
    if (!Dravnel::Bench::RunBenchmarks(argc, argv, reporter))
        return 1;
    for (const char* count : {"100", "1000"})
        reporter.PrintTimeRatio(std::string("digest of ") + count + " offers", std::string("Digest/") + count,
                                std::string("PlainRows/") + count, 2.0);
    // Done while the initializer above still keeps the toolkit up.
    MeasureUI::Free();
    return 0;
}
