#pragma once

// The local demo as scripts/run prepares it, for window tests: the stand-ins on 127.0.0.1
// (the demo classifieds site and the content service with the demo account), the demo
// account, settings that start monitoring and the seeded search request, the start-up load,
// then the main window.
#include "ContentService.h"
#include "DemoSite.h"
#include "DemoStandIns.h"
#include "ModelFixture.h"
#include "support/GuiTest.h"
#include "ui/controls/IControlsHost.h"
#include "ui/htmldetaiupdater/IHtmlDetailHost.h"
#include "ui/messagedetail/ModelViewsHost.h"

#include <string>
#include <wx/dataview.h>
#include <wx/weakref.h>

namespace Dravnel::Core
{
class Manager;
class SearchCriteria;
} // namespace Dravnel::Core

namespace Dravnel::UI
{
class FilterTree;
class MainFrame;
class MessagesView;
} // namespace Dravnel::UI

namespace Dravnel::Test
{

/// The first column of the first row of a query on the database file, read through a
/// read-only connection of its own; -1 when it fails, with SQLite's reason in `error`.
long SqlCount(const wxString& file, const std::string& sql, std::string* error = nullptr);

/// The application as the controls and the offer pages see it.
class DemoControlsHost : public UI::Controls::IControlsHost, public UI::IHtmlDetailHost
{
public:
    int GetServerLanguge() const override { return 2; }
    const Core::WebSite* FindSiteByPageId(size_t pageId) const override;
    Core::DataBaseProvider* GetDataBaseProvider() override { return model ? model->GetDataBaseProvider() : nullptr; }
    bool Process(Core::CatalogItem*) override { return false; }
    wxString GetISOLang() const override { return "en"; }
    wxString GetFullPath(const wxString& path, bool separator) const override;
    void RegisterContact(UI::Controls::SellerPopup*) override {}
    void UnRegisterContact(UI::Controls::SellerPopup*) override {}
    void Restart(const wxString&) override {}
    Core::ModelApp* model = nullptr;
};

/// Window tests over the demo: `OpenDemo` starts the stand-ins, prepares the data folder as
/// the demo set-up does, loads the sites and opens the main window with monitoring on.
class DemoWindowTest : public GuiTest
{
protected:
    DemoWindowTest();
    ~DemoWindowTest() override;

    /// The demo site with this many offers, listed this many a page; the main window open
    /// and monitoring. Fails the test (false) when a step fails.
    bool OpenDemo(int offers, int pageSize);
    /// OpenDemo in its steps, for a test that does something between them: the demo site
    /// started with the options; the stand-ins and the demo's settings; the program started
    /// and monitoring. Each fails the test (false) when a step fails.
    bool StartDemoSite(const DemoSite::DemoSite::Options& options);
    /// The stand-ins over the definition (the demo's unless told otherwise) and the demo's
    /// settings.
    bool PrepareDemo(const StandInDefinition& definition = StandInDefinition::Demo());
    bool OpenWindow();
    /// The program starts over the data folder as it is: the start-up load (with the
    /// service or without it), then the main window. Fails the test (false) when a step fails.
    bool StartProgram();
    /// The program ends: the main window, then the model (its engine included); the data
    /// folder and the settings stay for the next start.
    void EndProgram();
    /// The row of the search-request tree at the path of row names from the top, or an
    /// invalid item.
    wxDataViewItem TreeRow(const std::vector<wxString>& path) const;
    /// A column's number in a row of the tree (1 new, 2 total).
    long TreeCount(const wxDataViewItem& item, unsigned column) const;
    /// The search-request tree and the offer list beside it.
    UI::FilterTree* Tree() const;
    UI::MessagesView* OfferList() const;
    /// Activates the row of the search-request tree, as a double click does.
    void ActivateTreeRow(const wxDataViewItem& item);

    /// The scheduler of the running program.
    Core::Manager& Scheduler();
    /// Holds the engine's clock still from now on: the requests run again only when the test
    /// moves it past their period (`RunAgain`).
    void HoldEngineClock();
    /// Waits until no run is under way and no unfinished offer waits; false after 90 s.
    bool SettleRuns();
    /// Lets the request run once more: the engine's clock passes its period (the requests
    /// with longer periods wait). False when no run started or the runs did not settle.
    bool RunAgain(const Core::SearchCriteria* request);

    DemoModel m_model;
    DemoSite::DemoSite m_site;
    ContentService::ContentService m_service;
    ModelViewsHost m_viewsHost;
    DemoControlsHost m_controlsHost;
    wxWeakRef<UI::MainFrame> m_window;
    /// The engine clock's time when it was held, and how far the test moved it since.
    int64_t m_start = 0;
    int64_t m_moved = 0;
};

} // namespace Dravnel::Test
