// The offer screen's detail pages of one full offer (detail page, three photos, seller read
// from the database): rebuilding them against the offer detail page alone
// (`MessageDetail::SetCatalog`) of the same offers, and showing the shown offer again against
// the rebuild. Two offers take turns, so that every page is built anew. Real windows: run it
// under xvfb-run.
#include "BenchRatio.h"
#include "BenchViewsHost.h"
#include "QuietModelHost.h"
#include "configuration/Settings.h"
#include "configuration/SettingsFile.h"
#include "core/authent/MemoryAccountStore.h"
#include "core/model/IModelHost.h"
#include "core/model/ModelApp.h"
#include "core/model/ServiceInstallation.h"
#include "data/CatalogItem.h"
#include "data/CatalogItemImages.h"
#include "data/CatalogItemImagesHandler.h"
#include "data/Contact.h"
#include "data/StandardPaths.h"
#include "database/DataBaseProvider.h"
#include "ui/htmldetaiupdater/FixtureOffer.h"
#include "ui/messagedetail/IOfferViewsHost.h"
#include "ui/messagedetail/MessageDetail.h"
#include "ui/screens/messagesscreen/MessagesScreen.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <wx/app.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>

using Dravnel::Bench::RatioReporter;
using Dravnel::Core::CatalogItem;

namespace
{

class BenchApp : public wxApp
{
public:
    // The base wxApp::OnInit parses the command line and would refuse the benchmark library's own
    // flags, so it is not called.
    bool OnInit() override { return true; }
};

struct Fixture
{
    explicit Fixture(const wxString& home)
    {
        model = std::make_unique<Dravnel::Core::ModelApp>(modelHost, accounts, installation);
        model->InitDB("dravnel.db");
        // The host gets its model before it is registered, and is registered before the windows
        // below are created.
        host.model = model.get();
        Dravnel::UI::IOfferViewsHost::Set(&host);

        const wxString folder = home + "/photos/";
        wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        wxImage picture(680, 505);
        picture.SetRGB(wxRect(0, 0, 680, 505), 90, 140, 90);
        wxArrayString names;
        // Nine files come out, p0_98x76.png to p2_680x505.png. The suffix changes but each picture
        // keeps its 680 x 505 pixels; the image lists below get the bare names p0, p1 and p2.
        for (int i = 0; i < 3; ++i)
        {
            names.Add(wxString::Format("p%d", i));
            for (const char* size : {"_98x76", "_256x182", "_680x505"})
                picture.SaveFile(folder + names.Last() + size + ".png", wxBITMAP_TYPE_PNG);
        }
        for (int i = 0; i < 2; ++i)
        {
            // Two sellers, so that each turn builds the seller page anew too.
            Dravnel::Core::Contact contact(Dravnel::Core::Contact::CONTACT_DEALER, wxString::Format("Autohaus %d", i));
            contact.SetCity("Berlin");
            contact.SetPhone1("0301234");
            contact.SetMail("info@nord.test");
            // The contact is stored before its id goes into the offer. The local object ends with
            // this turn of the loop, so the offer refers to its seller by id.
            model->GetDataBaseProvider()->AddNewContact(&contact);
            offers[i] = Dravnel::Test::FixtureOffer();
            offers[i]->SetId(static_cast<size_t>(100 + i));
            offers[i]->SetContactId(contact.GetId());
            offers[i]->SetStateTypeId(CatalogItem::STATE_READ);
            auto* images = new Dravnel::Core::CatalogItemImages(folder);
            images->SetRawNames(names);
            offers[i]->SetImageList(images);
        }
        frame = new wxFrame(nullptr, wxID_ANY, "bench", wxPoint(0, 0), wxSize(1000, 760));
        screen = new Dravnel::UI::MessagesScreen(frame, wxID_ANY, wxDefaultPosition, wxSize(1000, 760));
        screen->SetType(Dravnel::Core::ItemsInGroupsBase::CATALOG_FAVORITE);
        frame->Show();
        screen->Show();
        detailFrame = new wxFrame(nullptr, wxID_ANY, "detail", wxPoint(0, 0), wxSize(1000, 760));
        detail = new Dravnel::UI::MessageDetail(detailFrame);
        detailFrame->Show();
    }
    // The screen drops its offer while the offers still exist. Destroy only schedules a frame for
    // deletion, and ProcessIdle then deletes the pending ones, so the windows are gone before the
    // host is unregistered and the members below are destroyed.
    ~Fixture()
    {
        screen->ShowDetail(nullptr, false, false);
        frame->Destroy();
        detailFrame->Destroy();
        wxTheApp->ProcessIdle();
        Dravnel::UI::IOfferViewsHost::Set(nullptr);
    }

    // Member order matters: the model is constructed from the three objects above it, and reverse
    // destruction ends the offers first, then the host, then the model, and these three last.
    Dravnel::Bench::QuietModelHost modelHost{2, {3, 0}};
    Dravnel::Core::MemoryAccountStore accounts;
    Dravnel::Core::ServiceInstallation installation;
    std::unique_ptr<Dravnel::Core::ModelApp> model;
    Dravnel::Bench::BenchViewsHost host;
    std::unique_ptr<CatalogItem> offers[2];
    wxFrame* frame = nullptr;
    Dravnel::UI::MessagesScreen* screen = nullptr;
    wxFrame* detailFrame = nullptr;
    Dravnel::UI::MessageDetail* detail = nullptr;
};

// Registered benchmarks are plain functions without a fixture argument, so they reach it here. It
// is set only inside the inner block of main.
Fixture* g_fixture = nullptr;

void RebuildPages(benchmark::State& state)
{
    // The turn counter picks offers[1], offers[0], offers[1] and so on, so two successive
    // iterations get different offers.
    size_t turn = 0;
    for (auto _ : state)
        g_fixture->screen->ShowDetail(g_fixture->offers[++turn % 2].get(), true, false);
}

void OfferPageAlone(benchmark::State& state)
{
    size_t turn = 0;
    for (auto _ : state)
        g_fixture->detail->SetCatalog(g_fixture->offers[++turn % 2].get(), wxString(), 0);
}

void ShowTheShownOffer(benchmark::State& state)
{
    // Shown once outside the timed loop, so that the first measured call already finds this offer
    // on the screen.
    g_fixture->screen->ShowDetail(g_fixture->offers[0].get(), true, false);
    for (auto _ : state)
        g_fixture->screen->ShowDetail(g_fixture->offers[0].get(), false, false);
}

BENCHMARK(RebuildPages)->Unit(benchmark::kMillisecond);
BENCHMARK(OfferPageAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(ShowTheShownOffer)->Unit(benchmark::kMillisecond);

} // namespace

// Defines the factory with which wxEntryStart creates BenchApp, but leaves main to this file.
wxIMPLEMENT_APP_NO_MAIN(BenchApp);

int main(int argc, char** argv)
{
    // The process id keeps the folders of simultaneous runs apart.
    const std::filesystem::path home =
        std::filesystem::temp_directory_path() / ("dravnel_screen_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(home);
    // Set before the settings and StandardPaths are first asked for below.
    setenv("DRAVNEL_HOME", home.c_str(), 1);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit())
    {
        std::fprintf(stderr, "This benchmark needs a display: run it under xvfb-run.\n");
        return 1;
    }
    // The fixture saves PNG files, which needs the PNG handler registered first.
    wxInitAllImageHandlers();
    // SetActiveTarget hands back the previous target, which the caller must delete. Messages then
    // go to stderr instead of message boxes that would wait for a click.
    delete wxLog::SetActiveTarget(new wxLogStderr());
    Dravnel::Configuration::SettingsFile::CompleteFromDefault(Dravnel::Configuration::Settings::GetInstance());
    Dravnel::Core::StandardPaths::GetInstance();
    int status = 0;
    {
        // The enclosing block ends the fixture, and with it the windows, before wxWidgets is shut
        // down.
        Fixture fixture(wxString(home.string()));
        g_fixture = &fixture;
        RatioReporter reporter;
        if (Dravnel::Bench::RunBenchmarks(argc, argv, reporter))
        {
            std::printf("\n");
            reporter.PrintTimeRatio("Rebuilding the detail pages of one offer against its offer page alone",
                                    "RebuildPages", "OfferPageAlone", 2.5);
            RatioReporter::PrintRatio("Showing the shown offer again against the rebuild",
                                      reporter.Seconds("ShowTheShownOffer"), reporter.Seconds("RebuildPages"), 0.0);
            // With 10 ms for showing again and 40 ms for the rebuild this is 0.25, which meets the
            // goal.
            const double reshow = reporter.Seconds("ShowTheShownOffer") / reporter.Seconds("RebuildPages");
            std::printf("  (goal under 0.33x: %s)\n", reshow < 1.0 / 3.0 ? "met" : "NOT met");
        }
        else
            status = 2;
        g_fixture = nullptr;
    }
    // wxEntryStart was called directly instead of wxEntry, so OnExit and the cleanup have to be
    // called by hand too.
    wxTheApp->OnExit();
    wxEntryCleanup();
    // The error_code overload does not throw, so a folder that cannot be removed leaves the exit
    // status unchanged.
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    return status;
}
