// The local demo as a new user tries it: the stand-ins on 127.0.0.1 (the demo classifieds
// site and the content service with the demo account), the demo account, settings that start
// monitoring and the seeded search request as scripts/run prepares them, the start-up load,
// then the main window. The request runs, the tree counts its offers, the offer list shows
// them, the meter shows bars and the notifier tells of the new cars.
#include "DemoFixture.h"
#include "configuration/FieldInfo.h"
#include "configuration/Settings.h"
#include "data/CatalogItem.h"
#include "data/ItemOrGroupData.h"
#include "data/ItemsInGroupsBase.h"
#include "data/MeasureUI.h"
#include "support/Screenshot.h"
#include "ui/controls/ActionThreadsCtrl.h"
#include "ui/controls/AggregateFooterCtrl.h"
#include "ui/controls/MessageListBox.h"
#include "ui/filtertree/FilterTree.h"
#include "ui/informer/Informer.h"
#include "ui/mainframe/MainFrame.h"
#include "ui/messagedetail/MessageDetail.h"
#include "ui/messview/MessagesView.h"
#include "ui/navigate/NavigateTreeModel.h"
#include "ui/screens/messagesscreen/MessagesScreen.h"
#include "workflowcore/Manager.h"
#include "workflowcore/WorkFlowCore.h"

#include <algorithm>
#include <sqlite3.h>
#include <vector>
#include <wx/display.h>

namespace Dravnel::Test
{

namespace
{

/// The notifier, a top-level window of its own.
UI::Informer* FindInformer()
{
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* informer = dynamic_cast<UI::Informer*>(window))
            return informer;
    return nullptr;
}

/// The offers of the database file that were read from their detail pages (progress 2).
long CompleteOffers(const wxString& file)
{
    return SqlCount(file, "SELECT COUNT(*) FROM CatalogItem WHERE progressStateId=2");
}

class DemoRunTest : public DemoWindowTest
{
protected:
    /// The sum of the meter's finished seconds in its current measure.
    static uint64_t MeterTotal(const UI::Controls::ActionThreadsCtrl& meter)
    {
        uint64_t total = 0;
        const UI::Controls::ArrayOfSpeedStatistic& history = meter.GetHistory();
        for (size_t i = 0; i < history.GetCount(); ++i)
            total += history[i].bytes + history[i].items;
        return total + meter.GetCurrentSecond().bytes + meter.GetCurrentSecond().items;
    }
};

TEST_F(DemoRunTest, TheSeededRequestRunsAndTheWindowShowsItsOffers)
{
    const size_t siteOffers = 30;
    const wxDateTime started = wxDateTime::Now();
    ASSERT_TRUE(OpenDemo(siteOffers, 10));
    Core::ModelApp& model = m_model.Model();
    Configuration::Settings* settings = Configuration::Settings::GetInstance();
    EXPECT_NE("-", settings->GetField("ExchangeRates", "LastUpdateTime")->GetValue().GetString())
        << "the rates' date shows in the options";

    // The tree: the demo site, its page and the request, each with new and total offers.
    UI::FilterTree* tree = m_window->GetFilter();
    const auto row = [this](const std::vector<wxString>& path) { return TreeRow(path); };
    const auto count = [this](const wxDataViewItem& item, unsigned column) { return TreeCount(item, column); };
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
    ActivateTreeRow(request);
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
    // The site's dollars in euros at the demo's rate (one dollar is 0.92 euro), as every
    // price of the list shows; the footer's figures likewise.
    for (const Core::CatalogItem* offer : shownOffers())
        EXPECT_EQ(wxString::Format("%.0f", offer->GetPrice() * 0.92) + wxString::FromUTF8("\xE2\x82\xAC"),
                  offer->GetPriceText())
            << offer->GetMark() << " " << offer->GetModel() << " " << offer->GetPrice();
    // "Last Search" is when the request's run ended, not the newest offer's publication.
    UI::Controls::AggregateFooterCtrl* footer = list->GetAggregateFooter();
    // Before the run has ended it is the newest listed offer's creation time.
    EXPECT_TRUE(WaitFor(
        [&]
        {
            const wxDateTime& searched = footer->GetInformation().lastSearch;
            return searched.IsValid() && searched.GetTicks() >= started.GetTicks();
        },
        60000));
    for (const auto& [label, value] : footer->GetItems())
    {
        if (label.Contains("price"))
        {
            EXPECT_TRUE(value.EndsWith(wxString::FromUTF8("\xE2\x82\xAC"))) << label << value;
        }
    }
    Screenshot(wxDisplay(static_cast<unsigned>(0)).GetGeometry()).Save("DemoRunTest.OfferList");

    // The first shown offer, chosen as a click chooses it once every offer of the run has been
    // read from its detail page: its page fills the price tag with the price and currency,
    // shows the seller's address and the phone read from its picture, and leaves no field
    // marker unfilled.
    int readable = 0; // an offer whose detail page says it has expired stays unread
    for (size_t number = 0; number < siteOffers; ++number)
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

TEST_F(DemoRunTest, TheFirstCrawlListsTheNewestOffersFirstWhenNewOffersGoOnTop)
{
    // A fresh data folder: the first crawl walks the site's pages, newest first, while the
    // list of every site is open.
    const size_t siteOffers = 40;
    ASSERT_TRUE(OpenDemo(static_cast<int>(siteOffers), 10));
    ASSERT_TRUE(
        Configuration::Settings::GetInstance()->GetField("MessagesScreen", "MessageOnTop")->GetValue().GetBool());
    UI::FilterTree* tree = m_window->GetFilter();
    UI::MessagesView* list = tree->GetMessageScreen()->GetItemsView(false);
    const auto dates = [list]
    {
        std::vector<wxDateTime> shown;
        const Core::ItemsInGroupsBase* rows = list->GetBody()->GetMessages();
        for (size_t row = 0; rows && row < rows->GetCount(); ++row)
            if (const Core::ItemOrGroupData* entry = rows->Item(row); !entry->IsGroup() && entry->GetItem())
                shown.push_back(entry->GetItem()->GetCatalogItem()->GetDateCreated());
        return shown;
    };
    const auto newestFirst = [&](const char* when)
    {
        const std::vector<wxDateTime> shown = dates();
        for (size_t row = 1; row < shown.size(); ++row)
            EXPECT_FALSE(shown[row].IsLaterThan(shown[row - 1]))
                << when << ": row " << row << " published " << shown[row].FormatISOCombined(' ') << " below "
                << shown[row - 1].FormatISOCombined(' ');
    };
    Core::Manager& scheduler = *m_model.Model().GetCore()->GetFlowManager();
    ASSERT_TRUE(WaitFor(
        [&]
        {
            return list->GetItemCount() == siteOffers && scheduler.GetFinishedRuns() >= 1 &&
                   scheduler.GetUnfinishedCount() == 0;
        },
        60000))
        << list->GetItemCount() << " rows";
    newestFirst("after the first crawl");
    Screenshot(wxDisplay(static_cast<unsigned>(0)).GetGeometry()).Save("DemoRunTest.FirstCrawlList");

    // Opened again: read from the database in the same order.
    ActivateTreeRow(TreeRow({"Demo classifieds"}));
    ActivateTreeRow(TreeRow({"All sites"}));
    ASSERT_EQ(siteOffers, list->GetItemCount());
    newestFirst("opened again");
}

} // namespace

} // namespace Dravnel::Test
