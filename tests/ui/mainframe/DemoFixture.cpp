/*
 * Runs the desktop program inside the test process against a local demo site and service, and
 * gives tests handles to its search tree, offer list and scheduler. The site has to start first,
 * because the preparation step passes its address to the service; the window comes last, over the
 * settings and data folder prepared by then. A test that wants control of time holds the engine's
 * clock, and each later rerun pushes that held time forward and waits for the scheduler to go
 * idle. Setup steps record failures as test expectations and return whether the test has failed so
 * far.
 */
#include "DemoFixture.h"

#include "commands/CommandCreators.h"
#include "configuration/FieldInfo.h"
#include "configuration/Settings.h"
#include "data/ExchangeRateInfo.h"
#include "data/Inform.h"
#include "data/SearchCriteria.h"
#include "data/WebPage.h"
#include "data/WebSite.h"
#include "database/DataBaseProvider.h"
#include "ui/DravnelTaskBarIcon.h"
#include "ui/ITaskBarIconBackend.h"
#include "ui/filtertree/FilterTree.h"
#include "ui/mainframe/MainFrame.h"
#include "ui/messagedetail/IOfferViewsHost.h"
#include "ui/messview/MessagesView.h"
#include "ui/screens/messagesscreen/MessagesScreen.h"
#include "workflowcore/Manager.h"
#include "workflowcore/WorkFlowCore.h"
#include "workflowcore/data/EngineClock.h"
#include "workflowcore/data/SearchCriteriaExecuteItem.h"

#include <algorithm>
#include <sqlite3.h>

namespace Dravnel::Test
{

namespace
{

// Reports the tray as unavailable but lets setting and removing an icon succeed, so the task bar
// icon object can exist without a desktop tray.
class QuietTray : public UI::ITaskBarIconBackend
{
public:
    void SetOwner(UI::DravnelTaskBarIcon*) override {}
    bool IsAvailable() const override { return false; }
    bool SetIcon(const wxBitmapBundle&, const wxString&) override { return true; }
    bool RemoveIcon() override { return true; }
};

class StartupLoading : public Core::ILoading
{
public:
    int GetProgressWeight() override { return 1000; }
    int GetStep() override { return 0; }
    void DoProgress(int) override {}
    void SetStatusText(const wxString&) override {}
    void Update() override {}
};

} // namespace

// Runs the query on its own connection and returns the first column of the first row, or -1 when
// opening, preparing or stepping fails.
long SqlCount(const wxString& file, const std::string& sql, std::string* error)
{
    sqlite3* db = nullptr;
    long count = -1;
    // Read-only mode without the create flag makes a missing file fail here instead of leaving an
    // empty database behind.
    if (sqlite3_open_v2(file.utf8_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
    {
        // The engine may be writing to the same file; a lock is waited out for up to five seconds
        // before the query fails.
        sqlite3_busy_timeout(db, 5000);
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
            count = sqlite3_column_int(stmt, 0);
        sqlite3_finalize(stmt);
    }
    // The message belongs to the connection, so it is copied before the close. SQLite leaves the
    // handle null only when it cannot allocate one.
    if (count < 0 && error)
        *error = db ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_close(db);
    return count;
}

wxString DemoControlsHost::GetFullPath(const wxString& path, bool separator) const
{
    return Core::ModelApp::GetFullPath(path, separator);
}

const Core::WebSite* DemoControlsHost::FindSiteByPageId(size_t pageId) const
{
    return model ? model->FindSiteByPageId(pageId) : nullptr;
}

DemoWindowTest::DemoWindowTest()
{
    m_model.Start();
    TrustTestAuthority();
}

// The held clock and the host pointers outlive a single test, so both are reset here. The window
// goes before the hosts it was created with, and the model ends before the service and site it
// talks to are stopped.
DemoWindowTest::~DemoWindowTest()
{
    Core::EngineClock::UseSystemTime();
    if (m_window)
        delete m_window.get();
    Pump();
    delete Core::Inform::GetInstance();
    UI::Controls::IControlsHost::Set(nullptr);
    UI::IHtmlDetailHost::Set(nullptr);
    UI::IOfferViewsHost::Set(nullptr);
    EndDemoModel(m_model);
    m_service.Stop();
    m_site.Stop();
}

bool DemoWindowTest::OpenDemo(int offers, int pageSize)
{
    DemoSite::DemoSite::Options siteOptions;
    siteOptions.offers = offers;
    siteOptions.pageSize = pageSize;
    return StartDemoSite(siteOptions) && PrepareDemo() && OpenWindow();
}

// The result reflects the whole test, so an expectation that failed earlier also makes this return
// false.
bool DemoWindowTest::StartDemoSite(const DemoSite::DemoSite::Options& options)
{
    std::string error;
    EXPECT_TRUE(m_site.Start(options, error)) << error;
    return !testing::Test::HasFailure();
}

bool DemoWindowTest::PrepareDemo(const StandInDefinition& definition)
{
    // The stand-ins, as scripts/run starts them: the site first, its definition written for
    // the address it got, then the service over that definition and its demo account.
    StartStandIns(m_site.Address(), definition, m_model, m_service);
    // Monitoring on by itself, as the demo's settings have it.
    Configuration::Settings* settings = Configuration::Settings::GetInstance();
    // OpenWindow relies on this setting when it expects the engine to be running already.
    settings->GetField("MainFrame", "AutoSearch")->GetValue() = wxVariant(true);
    // The demo's rates come from its own source; the site's dollars show in euros, the
    // display currency of the built-in settings, as the application sets it at start.
    settings->GetField("ExchangeRates", "SourceId")->GetValue() = wxVariant("demo", "SourceId");
    Core::ExchangeRateInfo::GetInstance()->SetSystemCurrency(801);
    // The window stays in front, so the pop-up is asked for at any time.
    settings->GetField("Informer", "WhenShowInformer")->GetValue() = wxVariant(1L);
    return !testing::Test::HasFailure();
}

bool DemoWindowTest::OpenWindow()
{
    if (!StartProgram())
        return false;
    EXPECT_TRUE(m_model.Model().IsDBFullyUpdated());
    EXPECT_TRUE(m_model.Model().GetCore()->IsRunning()) << "AutoSearch starts monitoring";
    return !testing::Test::HasFailure();
}

// Uses EXPECT with an explicit failure check because the ASSERT macros cannot be used in a
// function that returns a value. A failed load returns before any host is set or window created.
bool DemoWindowTest::StartProgram()
{
    // The start-up load, then the main window; the engine makes each site's commands by type
    // from the program's table, as the application fills it before the load.
    Core::RegisterSiteCommands();
    Core::ModelApp& model = m_model.Model();
    EXPECT_TRUE(model.InitDB("dravnel.db")) << model.GetErrorInfo();
    // The start's clean-up of what an ended or killed session left.
    model.RemoveTempImages();
    EXPECT_TRUE(model.GetDataBaseProvider() && model.GetDataBaseProvider()->DeleteUnLinkedCatalogAndIndexes(nullptr));
    StartupLoading loading;
    EXPECT_TRUE(model.LoadWebSites(&loading)) << model.GetErrorInfo();
    if (testing::Test::HasFailure())
        return false;
    m_viewsHost.model = &model;
    UI::IOfferViewsHost::Set(&m_viewsHost);
    m_controlsHost.model = &model;
    UI::Controls::IControlsHost::Set(&m_controlsHost);
    UI::IHtmlDetailHost::Set(&m_controlsHost);
    Core::Inform::GetInstance();

    new UI::DravnelTaskBarIcon(std::make_unique<QuietTray>());
    m_window = new UI::MainFrame(&model);
    EXPECT_TRUE(m_window->Create("DRAVNEL v. 1.1.4b."));
    m_window->Show();
    return !testing::Test::HasFailure();
}

// Ends the window and model but leaves the site and service running, unlike the destructor.
void DemoWindowTest::EndProgram()
{
    if (m_window)
        delete m_window.get();
    Pump();
    m_model.End();
}

// Walks down from the invisible root, one name per level: {"Demo classifieds", "Cars"} finds the
// site, then its page. A missing name or an empty path gives an invalid item; among siblings with
// the same name the last one wins.
wxDataViewItem DemoWindowTest::TreeRow(const std::vector<wxString>& path) const
{
    UI::FilterTree* tree = m_window->GetFilter();
    wxDataViewItem item;
    for (const wxString& name : path)
    {
        wxDataViewItemArray children;
        tree->GetStore()->GetChildren(item, children);
        wxDataViewItem found;
        for (const wxDataViewItem& child : children)
            if (tree->GetStore()->GetItemText(child) == name)
                found = child;
        if (!found.IsOk())
            return found;
        item = found;
    }
    return item;
}

long DemoWindowTest::TreeCount(const wxDataViewItem& item, unsigned column) const
{
    wxVariant value;
    m_window->GetFilter()->GetStore()->GetValue(value, item, column);
    return value.GetLong();
}

// ProcessEvent runs the handlers before it returns, so the message screen is looked up only
// afterwards. With no screen there is nothing to wait for.
void DemoWindowTest::ActivateTreeRow(const wxDataViewItem& item)
{
    UI::FilterTree* tree = m_window->GetFilter();
    tree->Select(item);
    wxDataViewEvent activated(wxEVT_DATAVIEW_ITEM_ACTIVATED, tree, item);
    activated.SetId(tree->GetId());
    tree->GetEventHandler()->ProcessEvent(activated);
    // The rows are read off the main thread.
    UI::MessagesView* view = tree->GetMessageScreen() ? tree->GetMessageScreen()->GetItemsView(false) : nullptr;
    EXPECT_TRUE(WaitFor([view] { return !view || !view->IsReadingRows(); })) << "the offer list's rows never came";
}

UI::FilterTree* DemoWindowTest::Tree() const { return m_window->GetFilter(); }

UI::MessagesView* DemoWindowTest::OfferList() const { return Tree()->GetMessageScreen()->GetItemsView(false); }

Core::Manager& DemoWindowTest::Scheduler() { return *m_model.Model().GetCore()->GetFlowManager(); }

// Returns to system time first, since Now would otherwise repeat a time held earlier.
void DemoWindowTest::HoldEngineClock()
{
    Core::EngineClock::UseSystemTime();
    m_start = Core::EngineClock::Now();
    m_moved = 0;
    Core::EngineClock::SetFixedTime(m_start);
}

// Idle means nothing unfinished, nothing pending and every started run finished: with 3 started
// and 2 finished it keeps waiting, for up to 90 seconds.
bool DemoWindowTest::SettleRuns()
{
    return WaitFor(
        [&]
        {
            Core::Manager& scheduler = Scheduler();
            return scheduler.GetUnfinishedCount() == 0 && scheduler.GetFinishedRuns() >= scheduler.GetStartedRuns() &&
                   !scheduler.HasPending();
        },
        90000);
}

// Needs HoldEngineClock first, as time is counted from m_start. The longer of the site's minimum
// and the request's own period decides the step: with 600 and 300 the clock moves 601, and a
// second call brings the total to 1202.
bool DemoWindowTest::RunAgain(const Core::SearchCriteria* request)
{
    const int64_t period =
        std::max<int64_t>(request->GetPage()->GetWebSite()->GetMinimumRefreshTime(),
                          Core::SearchCriteriaExecuteItem::GetRefreshPeriod(request->GetRefreshTimePeriod()));
    // Read before the clock moves, or a run that starts at once would already be in the count and
    // the wait would miss it. Runs of other requests count too.
    const uint64_t started = Scheduler().GetStartedRuns();
    m_moved += period + 1;
    Core::EngineClock::SetFixedTime(m_start + m_moved);
    return WaitFor([&] { return Scheduler().GetStartedRuns() > started; }, 90000) && SettleRuns();
}

} // namespace Dravnel::Test
