// The local demo as a new user tries it: the stand-ins on 127.0.0.1 (the demo classifieds
// site and the content service with the demo account), the demo account, settings that start
// monitoring and the seeded search request as scripts/run prepares them, the start-up load,
// then the main window. The request runs, the tree counts its offers, the offer list shows
// them, the meter shows bars and the notifier tells of the new cars.
#include "ContentService.h"
#include "DemoAccount.h"
#include "DemoSite.h"
#include "ModelFixture.h"
#include "TestHttpServer.h"
#include "commands/CommandCreators.h"
#include "configuration/FieldInfo.h"
#include "configuration/Settings.h"
#include "data/CatalogItem.h"
#include "data/Inform.h"
#include "data/ItemOrGroupData.h"
#include "data/MeasureUI.h"
#include "factory/WorkFlowFactory.h"
#include "factory/commands/AbstractCommand.h"
#include "support/GuiTest.h"
#include "support/Screenshot.h"
#include "support/TestPaths.h"
#include "ui/DravnelTaskBarIcon.h"
#include "ui/ITaskBarIconBackend.h"
#include "ui/controls/ActionThreadsCtrl.h"
#include "ui/controls/AggregateFooterCtrl.h"
#include "ui/controls/IControlsHost.h"
#include "ui/controls/MessageListBox.h"
#include "ui/filtertree/FilterTree.h"
#include "ui/informer/Informer.h"
#include "ui/mainframe/MainFrame.h"
#include "ui/messagedetail/IOfferViewsHost.h"
#include "ui/messagedetail/MessageDetail.h"
#include "ui/messagedetail/ModelViewsHost.h"
#include "ui/messview/MessagesView.h"
#include "ui/navigate/NavigateTreeModel.h"
#include "ui/screens/messagesscreen/MessagesScreen.h"
#include "workflowcore/WorkFlowCore.h"

#include <Poco/File.h>
#include <Poco/Process.h>
#include <algorithm>
#include <sqlite3.h>
#include <vector>
#include <wx/display.h>
#include <wx/weakref.h>

namespace Dravnel::Test
{

namespace
{

class DemoModel : public ModelHolder
{
public:
    const TempDir& HomeDir() const { return m_home; }
    Core::MemoryAccountStore& Accounts() { return m_accounts; }
    void ReadInstallation() { m_installation = Core::ServiceInstallation::Read(); }
};

class DemoControlsHost : public UI::Controls::IControlsHost
{
public:
    Core::DataBaseProvider* GetDataBaseProvider() override { return model ? model->GetDataBaseProvider() : nullptr; }
    bool Process(Core::CatalogItem*) override { return false; }
    wxString GetISOLang() const override { return "en"; }
    wxString GetFullPath(const wxString& path, bool separator) const override
    {
        return Core::ModelApp::GetFullPath(path, separator);
    }
    void RegisterContact(UI::Controls::SellerPopup*) override {}
    void UnRegisterContact(UI::Controls::SellerPopup*) override {}
    void Restart(const wxString&) override {}
    Core::ModelApp* model = nullptr;
};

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

/// The notifier, a top-level window of its own.
UI::Informer* FindInformer()
{
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* informer = dynamic_cast<UI::Informer*>(window))
            return informer;
    return nullptr;
}

/// The offers of the database file that were read from their detail pages (progress 2).
int CompleteOffers(const wxString& file)
{
    sqlite3* db = nullptr;
    int count = -1;
    if (sqlite3_open_v2(file.utf8_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
    {
        sqlite3_busy_timeout(db, 5000);
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM CatalogItem WHERE progressStateId=2", -1, &stmt, nullptr) ==
                SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            count = sqlite3_column_int(stmt, 0);
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return count;
}

class DemoRunTest : public GuiTest
{
protected:
    DemoRunTest()
    {
        m_model.Start();
        TrustTestAuthority();
    }
    ~DemoRunTest() override
    {
        if (m_window)
            delete m_window.get();
        Pump();
        delete Core::Inform::GetInstance();
        UI::Controls::IControlsHost::Set(nullptr);
        UI::IOfferViewsHost::Set(nullptr);
        m_model.Stop();
        // As the application does at its end: the worker pools outlive the engine.
        Core::AbstractCommand::WaitPools();
        Core::AbstractCommand::RemovePools();
        for (Core::CommandType type :
             {Core::COMMAND_TYPE_INITIAL, Core::COMMAND_TYPE_DOWNLOAD_HTML, Core::COMMAND_TYPE_EXTRACT_CATALOG_DATA,
              Core::COMMAND_TYPE_EXTRACT_PAGE_DATA, Core::COMMAND_TYPE_DOWNLOAD_FILE})
            Core::WorkFlowFactory::RegisterCommand(type, nullptr);
        m_service.Stop();
        m_site.Stop();
    }

    /// The sum of the meter's finished seconds in its current measure.
    static uint64_t MeterTotal(const UI::Controls::ActionThreadsCtrl& meter)
    {
        uint64_t total = 0;
        const UI::Controls::ArrayOfSpeedStatistic& history = meter.GetHistory();
        for (size_t i = 0; i < history.GetCount(); ++i)
            total += history[i].bytes + history[i].items;
        return total + meter.GetCurrentSecond().bytes + meter.GetCurrentSecond().items;
    }

    DemoModel m_model;
    DemoSite::DemoSite m_site;
    ContentService::ContentService m_service;
    ModelViewsHost m_viewsHost;
    DemoControlsHost m_controlsHost;
    wxWeakRef<UI::MainFrame> m_window;
};

TEST_F(DemoRunTest, TheSeededRequestRunsAndTheWindowShowsItsOffers)
{
    // The stand-ins, as scripts/run starts them: the site first, its definition written for
    // the address it got, then the service over that definition and its demo account.
    DemoSite::DemoSite::Options siteOptions;
    siteOptions.offers = 30;
    siteOptions.pageSize = 10;
    std::string error;
    ASSERT_TRUE(m_site.Start(siteOptions, error)) << error;
    const wxString sitedef = m_model.HomeDir().File("run/sitedef");
    ASSERT_TRUE(wxFileName::Mkdir(sitedef, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    const Poco::Process::Args args = {DRAVNEL_SOURCE_DIR "/tools/sitedef/make_sitedef.py",
                                      DRAVNEL_SOURCE_DIR "/tools/demosite/sitedef/demosite.json", sitedef.utf8_string(),
                                      "--address", m_site.Address()};
    ASSERT_EQ(0, Poco::Process::launch("python3", args).wait());
    Poco::File(DRAVNEL_SOURCE_DIR "/tools/demosite/sitedef/demosite.accounts").copyTo(sitedef.utf8_string());
    const wxString accounts = sitedef + "/demosite.accounts";

    ContentService::ContentService::Options serviceOptions;
    serviceOptions.accountsFile = accounts.utf8_string();
    serviceOptions.certificateFile = TlsFile("server.pem");
    serviceOptions.keyFile = TlsFile("server.key");
    ASSERT_TRUE(m_service.Start(serviceOptions, error)) << error;
    ASSERT_TRUE(
        WriteBytes(m_model.HomeDir().File("installation.ini"), "[Service]\nEndpoint=" + m_service.Url() + "\n"));
    m_model.ReadInstallation();

    // What the demo set-up writes: the account, monitoring on by itself, one request.
    wxString setupError;
    ASSERT_NE(DemoAccount::DemoAccount::FAILED,
              DemoAccount::DemoAccount::StoreAccount(accounts, m_model.Accounts(), setupError))
        << setupError;
    ASSERT_EQ(DemoAccount::DemoAccount::WRITTEN, DemoAccount::DemoAccount::AddSearchRequest(sitedef, setupError))
        << setupError;
    Configuration::Settings* settings = Configuration::Settings::GetInstance();
    settings->GetField("MainFrame", "AutoSearch")->GetValue() = wxVariant(true);
    // The window stays in front, so the pop-up is asked for at any time.
    settings->GetField("Informer", "WhenShowInformer")->GetValue() = wxVariant(1L);

    // The start-up load, then the main window; the engine makes each site's commands by type
    // from the program's table, as the application fills it before the load.
    Core::RegisterSiteCommands();
    Core::ModelApp& model = m_model.Model();
    ASSERT_TRUE(model.InitDB("dravnel.db")) << model.GetErrorInfo();
    StartupLoading loading;
    ASSERT_TRUE(model.LoadWebSites(&loading)) << model.GetErrorInfo();
    ASSERT_TRUE(model.IsDBFullyUpdated());
    m_viewsHost.model = &model;
    UI::IOfferViewsHost::Set(&m_viewsHost);
    m_controlsHost.model = &model;
    UI::Controls::IControlsHost::Set(&m_controlsHost);
    Core::Inform::GetInstance();

    new UI::DravnelTaskBarIcon(std::make_unique<QuietTray>());
    m_window = new UI::MainFrame(&model);
    ASSERT_TRUE(m_window->Create("DRAVNEL v. 1.1.4b."));
    m_window->Show();
    ASSERT_TRUE(model.GetCore()->IsRunning()) << "AutoSearch starts monitoring";

    // The tree: the demo site, its page and the request, each with new and total offers.
    UI::FilterTree* tree = m_window->GetFilter();
    const auto row = [tree](const std::vector<wxString>& path)
    {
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
    };
    const auto count = [tree](const wxDataViewItem& item, unsigned column)
    {
        wxVariant value;
        tree->GetStore()->GetValue(value, item, column);
        return value.GetLong();
    };
    const auto bold = [tree](const wxDataViewItem& item)
    {
        wxDataViewItemAttr attr;
        tree->GetStore()->GetAttr(item, 1, attr);
        return attr.GetBold();
    };
    const std::vector<std::vector<wxString>> paths = {
        {"Demo classifieds"}, {"Demo classifieds", "Cars"}, {"Demo classifieds", "Cars", "Cars"}};
    // What the window shows, for a failure message.
    const auto describe = [&]
    {
        wxString text;
        for (const std::vector<wxString>& path : paths)
        {
            const wxDataViewItem item = row(path);
            text << path.back() << ": "
                 << (item.IsOk() ? wxString::Format("%ld/%ld", count(item, 1), count(item, 2)) : wxString("no row"))
                 << "; ";
        }
        const UI::Informer* shown = FindInformer();
        text << "pop-up: " << (shown ? (shown->IsShown() ? "\"" + shown->GetCarPage() + "\"" : "hidden") : "none");
        text << "; meter: " << MeterTotal(*m_window->GetActivityMeter());
        return text.utf8_string();
    };

    // In the order a user sees them: the meter's bars while the pages come in (they scroll
    // out of its history later), then the pop-up (it closes by itself after a while).
    EXPECT_TRUE(WaitFor([&] { return MeterTotal(*m_window->GetActivityMeter()) > 0; }, 60000)) << describe();
    UI::Informer* informer = nullptr;
    const bool popped = WaitFor(
        [&]
        {
            informer = FindInformer();
            return informer && informer->IsShown() && informer->GetCarPage().Contains("new cars");
        },
        60000);
    Screenshot screen(wxDisplay(static_cast<unsigned>(0)).GetGeometry());
    EXPECT_FALSE(screen.Save().empty());
    ASSERT_TRUE(popped) << describe();
    EXPECT_TRUE(informer->GetCarPage().Contains("Found")) << informer->GetCarPage();

    // The rows below the site are counted once the user opens them.
    tree->Expand(row(paths[0]));
    tree->Expand(row(paths[1]));
    const auto counted = [&]
    {
        for (const std::vector<wxString>& path : paths)
        {
            const wxDataViewItem item = row(path);
            if (!item.IsOk() || count(item, 1) <= 0 || count(item, 2) < count(item, 1) || !bold(item))
                return false;
        }
        return true;
    };
    ASSERT_TRUE(WaitFor(counted, 20000)) << describe();

    // The list of the open row, then of the request chosen in the tree: each offer listed
    // once, and the footer counting what is listed.
    UI::MessagesView* list = tree->GetMessageScreen()->GetItemsView(false);
    const auto listed = [&](const wxDataViewItem& item)
    {
        const long total = count(item, 2);
        const bool shown = WaitFor([&] { return list->GetItemCount() == static_cast<size_t>(total); }, 20000) &&
                           WaitFor([&] { return list->GetAggregateFooter()->GetInformation().count == total; }, 20000);
        EXPECT_TRUE(shown) << list->GetItemCount() << " rows and " << list->GetAggregateFooter()->GetInformation().count
                           << " in the footer for " << total << " offers";
    };
    listed(row({"All sites"}));
    const wxDataViewItem request = row(paths[2]);
    tree->Select(request);
    wxDataViewEvent activated(wxEVT_DATAVIEW_ITEM_ACTIVATED, tree, request);
    activated.SetId(tree->GetId());
    tree->GetEventHandler()->ProcessEvent(activated);
    EXPECT_EQ(request, tree->GetActiveTreeItem());
    listed(request);
    // The list's rows hold only the list columns; each shown row is completed from the database
    // in a step after its paint, which paints the row again. The picture waits for those
    // repaints, so that it shows the rows as the user sees them: price, mileage and photo.
    UI::Controls::MessageListBox* body = list->GetBody();
    const auto shownOffers = [body]
    {
        std::vector<const Core::CatalogItem*> offers;
        for (size_t line = body->GetVisibleRowsBegin(); line < body->GetVisibleRowsEnd() && line < body->GetItemCount();
             ++line)
        {
            const Core::ItemOrGroupData* entry = body->GetMessages()->Item(body->GetMessages()->ConvertIndex(line));
            if (entry->GetItem() && entry->GetItem()->GetCatalogItem())
                offers.push_back(entry->GetItem()->GetCatalogItem());
        }
        return offers;
    };
    Settle(m_window);
    EXPECT_TRUE(WaitFor(
        [&]
        {
            const std::vector<const Core::CatalogItem*> offers = shownOffers();
            return !offers.empty() && std::all_of(offers.begin(), offers.end(),
                                                  [](const Core::CatalogItem* offer) { return offer->IsLoaded(); });
        },
        20000));
    Settle(m_window);
    for (const Core::CatalogItem* offer : shownOffers())
        EXPECT_FALSE(offer->GetPriceText().empty()) << offer->GetMark() << " " << offer->GetModel();
    Screenshot(wxDisplay(static_cast<unsigned>(0)).GetGeometry()).Save("DemoRunTest.OfferList");

    // The first shown offer, chosen as a click chooses it once every offer of the run has been
    // read from its detail page: its page fills the price tag with the price and currency,
    // shows the seller's address and the phone read from its picture, and leaves no field
    // marker unfilled.
    int readable = 0; // an offer whose detail page says it has expired stays unread
    for (size_t number = 0; number < siteOptions.offers; ++number)
        readable += m_site.Generator().Get(number).expired ? 0 : 1;
    ASSERT_TRUE(WaitFor([&] { return CompleteOffers(model.GetDataDir() + "dravnel.db") == readable; }, 60000))
        << CompleteOffers(model.GetDataDir() + "dravnel.db") << " of " << readable;
    // Offers stored in the same moment list in the order their threads stored them: the
    // expired offer, which stays unread, may come first, and the first readable one is taken.
    const auto offerOf = [&](size_t line)
    {
        const Core::ItemOrGroupData* entry = body->GetMessages()->Item(body->GetMessages()->ConvertIndex(line));
        return entry->GetItem() ? entry->GetItem()->GetCatalogItem() : nullptr;
    };
    const auto numberOf = [](const Core::CatalogItem* item)
    { return std::stoul(item->GetDetailUrls().AfterLast('/').BeforeFirst('.').ToStdString()); };
    // The window may show a single row: a row below it is scrolled into view and read first.
    size_t first = body->GetVisibleRowsBegin();
    for (; first < body->GetItemCount(); ++first)
    {
        body->ScrollToRow(first);
        ASSERT_TRUE(WaitFor([&] { return !offerOf(first) || offerOf(first)->IsLoaded(); }, 20000)) << first;
        if (offerOf(first) && !m_site.Generator().Get(numberOf(offerOf(first))).expired)
            break;
    }
    ASSERT_LT(first, body->GetItemCount());
    const wxString price = offerOf(first)->GetPriceText();
    const DemoSite::Offer offer = m_site.Generator().Get(numberOf(offerOf(first)));
    body->SetSelection(static_cast<int>(first));
    wxCommandEvent chosen(wxEVT_LISTBOX, body->GetId());
    chosen.SetEventObject(body);
    chosen.SetInt(static_cast<int>(first));
    body->GetEventHandler()->ProcessEvent(chosen);
    const UI::MessageDetail* detail = tree->GetMessageScreen()->GetMessageDetail();
    ASSERT_TRUE(WaitFor([&] { return !detail->GetHtml().empty(); }, 20000));
    EXPECT_TRUE(detail->GetHtml().Contains("LABEL='" + price + "'")) << price;
    EXPECT_FALSE(detail->GetHtml().Contains("*Item_"));
    wxString phone = wxString::FromUTF8(offer.phone);
    Core::CatalogItem::ClearPhone(phone);
    const wxString html = detail->GetHtml();
    EXPECT_TRUE(html.Contains(">" + Core::MeasureUI::GetFormatedPhone(phone) + "<"))
        << Core::MeasureUI::GetFormatedPhone(phone) << " in " << html;
    EXPECT_TRUE(html.Contains(wxString::FromUTF8(offer.city + ", " + offer.street))) << offer.city << " in " << html;
    Pump();
    Screenshot(wxDisplay(static_cast<unsigned>(0)).GetGeometry()).Save("DemoRunTest.OfferPage");
}

} // namespace

} // namespace Dravnel::Test
