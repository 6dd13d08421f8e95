// The contacts screen over 10,000 stored contacts: a header click (the model's reload, the
// row count and the first screenful painted) and a search reload through the panel, each
// next to the provider's bare LoadContacts of the same rows in the same run. Real windows:
// run it under xvfb-run.
#include "BenchRatio.h"
#include "BenchViewsHost.h"
#include "QuietModelHost.h"
#include "configuration/Settings.h"
#include "configuration/SettingsFile.h"
#include "core/authent/MemoryAccountStore.h"
#include "core/model/IModelHost.h"
#include "core/model/ModelApp.h"
#include "core/model/ServiceInstallation.h"
#include "core/model/StorageData.h"
#include "core/search/Search.h"
#include "data/Contact.h"
#include "data/ContactItems.h"
#include "data/StandardPaths.h"
#include "database/DataBaseProvider.h"
#include "ui/contactview/ContactView.h"
#include "ui/controls/ContactListBox.h"
#include "ui/controls/SearchCtrl.h"
#include "ui/controls/SearchFilterContactsPanel.h"
#include "ui/controls/SearchFilterStrip.h"
#include "ui/messagedetail/IOfferViewsHost.h"
#include "ui/screens/contactscreen/ContactScreen.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/listctrl.h>
#include <wx/log.h>

using Dravnel::Bench::RatioReporter;
using Dravnel::Core::Contact;
using Dravnel::Core::ContactItems;

namespace
{

// Row k runs from 1 to this count. Row 42, for instance, has type 42 % 2 = 0, country DE since 42
// % 3 is 0, zip code 00042 and an insert date 42 hours back.
constexpr int contactCount = 10000;
/// Matches one contact in ten.
const char* const searchText = "seller 7";

class BenchApp : public wxApp
{
public:
    // Replaces the inherited OnInit, which parses the command line and would reject flags such as
    // --benchmark_filter.
    bool OnInit() override { return true; }
};

// Owns the model and what it is built from. The model is declared after modelHost, accounts and
// installation, so it is destroyed before them. The window pointers are not owned here: the
// toolkit deletes the frame, and the frame its children.
struct Fixture
{
    Fixture()
    {
        model = std::make_unique<Dravnel::Core::ModelApp>(modelHost, accounts, installation);
        model->InitDB("dravnel.db");
        // The host gets its model before it is registered, and both happen before the screen is
        // built.
        host.model = model.get();
        Dravnel::UI::IOfferViewsHost::Set(&host);
        // One statement: 10,000 single inserts would each be a transaction of their own.
        model->GetDataBaseProvider()->RunQuery(wxString::Format(
            "WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < %d) "
            "INSERT INTO Contact(contact_typeID, dateInsert, name, country, zip_code, city, street, mobile1, mail) "
            "SELECT k %% 2, strftime('%%Y-%%m-%%dT%%H:%%M:%%S', 'now', '-' || k || ' hours'), 'Seller ' || k, "
            "CASE k %% 3 WHEN 0 THEN 'DE' WHEN 1 THEN 'FR' ELSE 'AT' END, printf('%%05d', k), 'City ' || (k %% 97), "
            "'Street ' || k, '+49 170 ' || k, 'seller' || k || '@example.test' FROM n",
            contactCount));
        frame = new wxFrame(nullptr, wxID_ANY, "bench", wxPoint(0, 0), wxSize(1000, 760));
        screen = new Dravnel::UI::ContactScreen(frame, wxID_ANY, wxDefaultPosition, wxSize(1000, 760));
        frame->Show();
        screen->Show();
        view = screen->GetView();
        // BareLoad passes the same contact type, so both sides of a ratio read the same rows.
        view->SetContactType(Contact::CONTACT_NOT_SET);
        model->RereadContacts(Contact::CONTACT_NOT_SET);
        view->UpdateList(true);
        // Runs the idle work left over from building the windows now, so that it does not fall
        // into the first timed round.
        wxTheApp->ProcessIdle();
    }
    ~Fixture()
    {
        // Destroy only queues a top-level window for deletion; the idle pass that follows deletes
        // it, while the model and the views host still exist.
        frame->Destroy();
        wxTheApp->ProcessIdle();
        Dravnel::UI::IOfferViewsHost::Set(nullptr);
    }

    Dravnel::Bench::QuietModelHost modelHost{2, {3, 0}};
    Dravnel::Core::MemoryAccountStore accounts;
    Dravnel::Core::ServiceInstallation installation;
    std::unique_ptr<Dravnel::Core::ModelApp> model;
    Dravnel::Bench::BenchViewsHost host;
    wxFrame* frame = nullptr;
    Dravnel::UI::ContactScreen* screen = nullptr;
    Dravnel::UI::ContactView* view = nullptr;
};

// Benchmark functions receive only their state, so they reach the fixture through this pointer. It
// is set only while main runs the benchmarks.
Fixture* g_fixture = nullptr;

ContactItems& Stored() { return *g_fixture->model->GetStorageData()->GetContacts(); }

/// The same rows, sort and search as the stored list, read by the provider alone.
void BareLoad(benchmark::State& state, const wxString& request)
{
    ContactItems items;
    // Takes the sort the stored list has at this moment, so the result depends on which benchmarks
    // ran before.
    items.SetSortedBy(Stored().GetSortedBy());
    items.SetSortedAscending(Stored().GetSortedAscending());
    if (!request.empty())
        items.SetSearchRequest(request);
    for (auto _ : state)
    {
        // Clearing is part of the timed round, so dropping the previous round's rows is counted
        // too.
        items.ClearAll();
        g_fixture->model->GetDataBaseProvider()->LoadContacts(Contact::CONTACT_NOT_SET, &items);
    }
    state.counters["rows"] = static_cast<double>(items.GetGroupCount());
}

void HeaderClick(benchmark::State& state)
{
    Dravnel::UI::ContactView* view = g_fixture->view;
    for (auto _ : state)
    {
        // The name column: each click reverses the direction, as the user's second click does.
        wxListEvent click(wxEVT_LIST_COL_CLICK, view->GetId());
        click.SetEventObject(view);
        click.m_col = 1;
        // ProcessEvent runs the handlers before it returns, so their work falls inside the timed
        // round; a queued event would wait for an event loop that is not running here.
        view->GetEventHandler()->ProcessEvent(click);
        // Paints the invalidated area at once; otherwise the painting would be left out of the
        // time.
        view->GetBody()->Update();
    }
    state.counters["rows"] = static_cast<double>(view->GetItemCount());
}

void BareLoadSorted(benchmark::State& state) { BareLoad(state, wxString()); }

void SearchReload(benchmark::State& state)
{
    Dravnel::UI::Controls::SearchFilterContactsPanel* panel = g_fixture->screen->GetHeader();
    wxWindow* find = panel->FindWindow(Dravnel::UI::Controls::SearchFilterStrip::ID_FIND);
    // Incremented before use: round 1 searches for "seller 7", round 2 for "seller 8". Both digits
    // occur equally often in the numbers 1 to 10,000, so the rounds are alike in size.
    size_t turn = 0;
    for (auto _ : state)
    {
        // Two texts in turn, so that every press is a new search.
        panel->GetSearchBox()->SetValue(++turn % 2 ? searchText : "seller 8");
        wxCommandEvent press(wxEVT_BUTTON, find->GetId());
        press.SetEventObject(find);
        find->GetEventHandler()->ProcessEvent(press);
        g_fixture->view->GetBody()->Update();
    }
    state.counters["rows"] = static_cast<double>(g_fixture->view->GetItemCount());
}

// Converts the same text SearchReload types first, so that the bare load filters alike.
void BareLoadSearched(benchmark::State& state) { BareLoad(state, Dravnel::Core::Search::GetRequestString(searchText)); }

// Benchmarks run in the order registered here by default, so BareLoadSearched takes over the sort
// that the header clicks left behind.
BENCHMARK(BareLoadSorted)->Unit(benchmark::kMillisecond);
BENCHMARK(HeaderClick)->Unit(benchmark::kMillisecond);
BENCHMARK(BareLoadSearched)->Unit(benchmark::kMillisecond);
BENCHMARK(SearchReload)->Unit(benchmark::kMillisecond);

} // namespace

// Defines the application factory without a main, so the main below starts and ends the toolkit
// itself.
wxIMPLEMENT_APP_NO_MAIN(BenchApp);

int main(int argc, char** argv)
{
    // The process id keeps simultaneous runs apart: process 4321 works in
    // dravnel_contact_bench_4321.
    const std::filesystem::path home =
        std::filesystem::temp_directory_path() / ("dravnel_contact_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(home);
    // Set before the settings and standard paths are first requested below, replacing any value
    // inherited from the shell.
    setenv("DRAVNEL_HOME", home.c_str(), 1);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit())
    {
        std::fprintf(stderr, "This benchmark needs a display: run it under xvfb-run.\n");
        return 1;
    }
    wxInitAllImageHandlers();
    // SetActiveTarget hands back the previous target, which the caller must delete. Writing to
    // stderr also keeps log messages from opening dialogs that would wait for a click.
    delete wxLog::SetActiveTarget(new wxLogStderr());
    Dravnel::Configuration::SettingsFile::CompleteFromDefault(Dravnel::Configuration::Settings::GetInstance());
    Dravnel::Core::StandardPaths::GetInstance();
    int status = 0;
    {
        // The inner scope ends the fixture before wxEntryCleanup, because its destructor still
        // needs wxTheApp and live windows.
        Fixture fixture;
        g_fixture = &fixture;
        RatioReporter reporter;
        if (Dravnel::Bench::RunBenchmarks(argc, argv, reporter))
        {
            std::printf("\n");
            // The names must equal the registered function names; a run filtered down to one of
            // the pair lacks the other's time.
            reporter.PrintTimeRatio("A header click (reload, row count, first screenful) against the bare load",
                                    "HeaderClick", "BareLoadSorted", 1.5);
            reporter.PrintTimeRatio("A search reload against the bare load of the same search", "SearchReload",
                                    "BareLoadSearched", 1.5);
        }
        else
            status = 2;
        g_fixture = nullptr;
    }
    // Called by hand, as no wxEntry call does it here.
    wxTheApp->OnExit();
    wxEntryCleanup();
    std::error_code ignored;
    // The error_code overload does not throw, so a folder that cannot be removed leaves the exit
    // status unchanged.
    std::filesystem::remove_all(home, ignored);
    return status;
}
