// A long run of found-offer batches from eight engine threads into the sink, as the
// search-request tree hands them over, with the pop-up notifier registered and the e-mail
// digest going to the local SMTP server (aiosmtpd, tests/wxpoco/smtp_peer.py) in the
// quiet second after each burst: once with nothing marking batches seen (the user works in the program and
// selects no offer), once with a main-thread timer marking them seen as an offer
// selection does. Prints the kept offer copies and the resident memory at each quarter of
// the run next to the cap: both level off. Shows a window: run it under xvfb-run.
#include "ExternalPeer.h"
#include "ResidentMemory.h"
#include "SiteBuilder.h"
#include "TestHttpServer.h"
#include "configuration/FieldInfo.h"
#include "configuration/MailingConfig.h"
#include "configuration/Settings.h"
#include "configuration/SettingsFile.h"
#include "core/authent/MemoryAccountStore.h"
#include "data/ArrayCatalogs.h"
#include "data/CatalogItem.h"
#include "data/CatalogItemsInformation.h"
#include "data/Inform.h"
#include "data/MeasureUI.h"
#include "support/TempDir.h"
#include "ui/informer/IInformerOwner.h"
#include "ui/informer/Informer.h"

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>
#include <wx/app.h>
#include <wx/dir.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/timer.h>
#include <wx/utils.h>

using namespace Dravnel;
using namespace Dravnel::Core;

namespace
{

// Feeds the sink from several threads while the main thread dispatches a GUI event loop by hand,
// and reports how many offers and how much memory stay in use. The main function prepares the
// toolkit, temporary settings and a local mail server process, then calls Run twice, without and
// with the clearing timer. Both runs share the Inform singleton, the settings and one page, so Run
// must empty the sink before it returns. It ends in a fixed order: threads, timers, mail,
// notifier, batches, window.
constexpr int Threads = 8;
// Split into four quarters of 6 s, each covering three of the 2 s burst cycles.
constexpr int RunSeconds = 24;
constexpr size_t OffersPerBatch = 20;

using Dravnel::Bench::StatusKilobytes;

// What the notifier asks of its host. The frame is only borrowed: Run creates it, sets it before
// the notifier is made and destroys it at the end.
class Owner : public UI::IInformerOwner
{
public:
    wxTopLevelWindow* GetOwnerWindow() override { return frame; }
    bool IsProgramInFront() override { return true; }
    void ActivateFilter() override {}
    void ShowFoundOffers(CombinationCriteria&, size_t) override {}
    ModelApp* GetModel() override { return nullptr; }
    wxString GetBaseUrl() const override { return "https://dravnel.test/en"; }
    wxFrame* frame = nullptr;
};

// Called by the engine threads at the same time; it builds new objects on each call and shares
// nothing but the page pointer.
CatalogItemsInformation* MakeBatch(WebPage* page, size_t request, size_t firstId)
{
    auto* items = new ArrayCatalogs();
    for (size_t id = firstId; id < firstId + OffersPerBatch; ++id)
    {
        auto* offer = new CatalogItem();
        offer->SetId(id);
        offer->SetMark("Mercedes-Benz");
        offer->SetModel("C 200");
        offer->SetModelVariant("T-Modell Avantgarde");
        offer->SetPrice(15000);
        offer->SetCurrencyId(801);
        offer->SetShortAddress("Stuttgart");
        offer->SetZipCode("70173");
        offer->SetDetailUrls("https://autoland.test/offer");
        offer->SetDateCreated(wxDateTime::Now());
        items->Add(offer);
    }
    return new CatalogItemsInformation(
        new SearchCriteria(request, "Estate cars", SearchCriteria::SEARCH_CRITERIA_LOCAL, page, 0), items);
}

/// One run: returns after RunSeconds, printing a line per quarter.
void Run(bool markSeen, WebPage* page, unsigned short smtpPort)
{
    Inform* inform = Inform::GetInstance();
    Owner owner;
    owner.frame = new wxFrame(nullptr, wxID_ANY, "owner");
    owner.frame->Show();
    // The plain pointer is kept to ask about a mail under way, and must not be used after
    // RemoveInformer. The owner lives on this function's stack, so the notifier has to go before
    // Run returns.
    auto* informer = new UI::Informer(&owner);
    inform->SetInformer(informer);
    auto* settings = Configuration::Settings::GetInstance();
    // Set here because the port is known only once the server process has started.
    settings->GetField("Mailing", "SmtpPort")->GetValue() = static_cast<long>(smtpPort);

    std::atomic<bool> stop{false};
    std::atomic<size_t> batches{0};
    // The threads hold references to locals of this function, so they must be joined before it
    // returns. Only the thread number is copied, because the loop goes on changing it.
    std::vector<std::thread> engine;
    for (int t = 0; t < Threads; ++t)
        engine.emplace_back(
            [&, t]
            {
                // Gives each thread its own range of offer ids: thread 0 starts at 1, thread 3 at
                // 300,000,001. A range lasts for five million batches, far more than a run can
                // raise with a 5 ms pause after each.
                size_t next = static_cast<size_t>(t) * 100000000 + 1;
                const auto begin = std::chrono::steady_clock::now();
                while (!stop)
                {
                    // Bursts of 400 ms, then a quiet 1.6 s in which the digest's 1 s
                    // countdown runs out.
                    const auto now = std::chrono::steady_clock::now() - begin;
                    // At 4,300 ms the remainder is 300 and a batch is sent; at 4,500 ms it is 500
                    // and the thread stays quiet.
                    if (std::chrono::duration_cast<std::chrono::milliseconds>(now).count() % 2000 < 400)
                    {
                        // Eight threads share four request ids, so threads 0 and 4 both deliver
                        // for request 1.
                        inform->AddCatalogInformation(MakeBatch(page, static_cast<size_t>(t % 4 + 1), next));
                        next += OffersPerBatch;
                        ++batches;
                    }
                    // Limits a thread to about 80 batches per burst and lets it notice the stop
                    // flag quickly in the quiet part too.
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                }
            });

    wxGUIEventLoop loop;
    // Makes this loop the active one for the rest of the function, since the application's own
    // main loop is never started.
    wxEventLoopActivator activator(&loop);
    wxTimer seen;
    // Bound in both runs but started only when marking is wanted; without the start it never
    // fires.
    seen.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { inform->ClearCatalogInformation(Inform::MARK_SHOWN, nullptr); });
    if (markSeen)
        seen.Start(200);
    // Both peaks go back to zero after each printed line, so a line shows the highest sample of
    // its own quarter, not of the whole run.
    size_t peakKept = 0;
    long peakRss = 0;
    int quarter = 0;
    const wxLongLong start = wxGetLocalTimeMillis();
    wxTimer sample;
    sample.Bind(wxEVT_TIMER,
                [&](wxTimerEvent&)
                {
                    peakKept = std::max(peakKept, inform->GetKeptOffers());
                    peakRss = std::max(peakRss, StatusKilobytes("VmRSS:"));
                    const long elapsed = (wxGetLocalTimeMillis() - start).ToLong();
                    // RunSeconds * 250 is a quarter in milliseconds: 24 * 250 = 6,000, so lines
                    // are due at 6, 12, 18 and 24 s.
                    if (elapsed >= (quarter + 1) * RunSeconds * 250)
                    {
                        ++quarter;
                        std::printf("%s, quarter %d: %zu batches raised, peak kept offers %zu (cap %zu), peak "
                                    "resident memory %ld KB\n",
                                    markSeen ? "marking seen" : "nothing marks seen", quarter, batches.load(), peakKept,
                                    Inform::DefaultKeptOffersLimit, peakRss);
                        // Shows each line at once even when the output goes to a pipe or file.
                        std::fflush(stdout);
                        peakKept = 0;
                        peakRss = 0;
                    }
                });
    sample.Start(50);
    // Dispatched by hand: the run ends after its fourth quarter whatever the queue holds.
    while (quarter < 4)
    {
        // Returns after 20 ms even without an event, so the loop condition is checked again.
        loop.DispatchTimeout(20);
        wxTheApp->ProcessPendingEvents();
    }
    // The threads end first, because they use the sink, the page and the locals above.
    stop = true;
    for (std::thread& thread : engine)
        thread.join();
    seen.Stop();
    // Left running, this timer would print a fifth line if the wait below lasted past 30 s.
    sample.Stop();
    // Let the last digest end before the notifier goes.
    while (informer->IsMailUnderWay())
    {
        // Keeps handling main-thread events during the wait, which a plain sleep would hold up.
        loop.DispatchTimeout(20);
        wxTheApp->ProcessPendingEvents();
    }
    inform->RemoveInformer();
    // The second run then starts with no offers left over from the first.
    inform->ClearCatalogInformation(Inform::CLEAR_ALL, nullptr);
    // A top-level window is not deleted at once, so the remaining events are worked off here while
    // the loop still exists.
    owner.frame->Destroy();
    wxTheApp->ProcessPendingEvents();
    while (loop.Pending())
        loop.Dispatch();
}

class BenchApp : public wxApp
{
public:
    bool OnInit() override { return true; }
};

} // namespace

int main(int argc, char** argv)
{
    // The application object has to be set before wxEntryStart, as no macro in this file provides
    // one.
    wxApp::SetInstance(new BenchApp());
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit())
        return 1;
    wxInitAllImageHandlers();
    // Log lines go to the error output: the toolkit's own target would open message boxes.
    delete wxLog::SetActiveTarget(new wxLogStderr());
    Test::TempDir home(true);
    // Set before the settings are first fetched, so that the run works in the temporary folder and
    // not in the user's own.
    wxSetEnv("XDG_CONFIG_HOME", home.Path());
    Test::TrustTestAuthority();
    Configuration::SettingsFile::CompleteFromDefault(Configuration::Settings::GetInstance());
    // Lives on this stack, so it is detached from MailingConfig again before the function ends.
    MemoryAccountStore accounts;
    Configuration::MailingConfig::SetAccountStore(&accounts);
    auto* settings = Configuration::Settings::GetInstance();
    settings->GetField("Mailing", "UseSendByMail")->GetValue() = true;
    settings->GetField("Mailing", "DravnelAccount")->GetValue() = false;
    settings->GetField("Mailing", "OwnAccount")->GetValue() = true;
    settings->GetField("Mailing", "SmptServer")->GetValue() = "127.0.0.1";
    settings->GetField("Mailing", "UserName")->GetValue() = "digest@dravnel.test";
    settings->GetField("Mailing", "Sender")->GetValue() = "monitor@dravnel.test";
    settings->GetField("Mailing", "SendTimeInterval")->GetValue() = 1L;
    settings->GetField("Authentication", "EmailValue")->GetValue() = "buyer@dravnel.test";
    Configuration::MailingConfig::GetInstance();
    settings->GetField("Mailing", "Password")->SetValue(wxVariant("s3cret-pass"));

    // Declared before the server process that writes into it, so the folder is removed after the
    // process object is gone.
    Test::TempDir mails;
    Test::ExternalPeer peer(DRAVNEL_PYTHON, {DRAVNEL_SMTP_PEER, "--out", std::string(mails.Path().utf8_str()), "--user",
                                             "digest@dravnel.test", "--password", "s3cret-pass", "--cert",
                                             Test::TlsFile("server.pem"), "--key", Test::TlsFile("server.key")});
    std::string line;
    // The server's first line must name its port: for "PORT 40123" the text from position 5 on
    // gives 40123.
    if (!peer.ReadLine(line) || line.rfind("PORT ", 0) != 0)
    {
        std::printf("aiosmtpd did not start\n");
        return 1;
    }
    const unsigned short port = static_cast<unsigned short>(std::stoi(line.substr(5)));
    {
        Test::SiteBuilder site("autoland", WebSite::WEB_SITE_CLASSIFIEDS, 2);
        WebPage* page = site.AddPage(200, "Used");
        std::printf("resident memory before the runs: %ld KB\n", StatusKilobytes("VmRSS:"));
        for (bool markSeen : {false, true})
            Run(markSeen, page, port);
        wxArrayString files;
        std::printf("digests received by the SMTP server: %zu\n",
                    wxDir::GetAllFiles(mails.Path(), &files, "message-*.eml"));
        // The batches point to the site's page, so the sink is deleted before this block ends and
        // the site with it.
        delete Inform::GetInstance();
    }
    Configuration::MailingConfig::Free();
    Configuration::MailingConfig::SetAccountStore(nullptr);
    MeasureUI::Free();
    delete Configuration::Settings::GetInstance();
    wxEntryCleanup();
    return 0;
}
