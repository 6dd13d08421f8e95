// A start without the content service after a session with it: the search-request tree, its
// counts and the offer list come from the names the last load stored and from the offers in
// the database, the favourites and contacts stay readable, and the stored exchange rates show
// every price and price footer as the session with the service did.
#include "DemoFixture.h"
#include "core/model/StorageData.h"
#include "data/ArrayFavoriteFolders.h"
#include "data/CatalogItem.h"
#include "data/Contact.h"
#include "data/ExchangeRateInfo.h"
#include "data/FavoriteFolder.h"
#include "data/ItemOrGroupData.h"
#include "data/MeasureUI.h"
#include "ui/contacttree/ContactTree.h"
#include "ui/controls/AggregateFooterCtrl.h"
#include "ui/controls/MessageListBox.h"
#include "ui/favoritetree/FavoriteTree.h"
#include "ui/filtertree/FilterTree.h"
#include "ui/mainframe/MainFrame.h"
#include "ui/messview/MessagesView.h"
#include "ui/navigate/AuiNavigate.h"
#include "ui/navigate/NavigateTreeModel.h"
#include "ui/screens/messagesscreen/MessagesScreen.h"
#include "workflowcore/WorkFlowCore.h"

#include <iostream>
#include <map>
#include <ostream>
#include <sqlite3.h>
#include <tuple>

namespace Dravnel::Test
{
namespace
{

/// How the program is told to work without the service.
struct OfflineCase
{
    const char* name;
    /// The service cannot be reached: the no-connection dialog's Off-Line Mode (or its close
    /// box) lets the start go on. Otherwise the service runs, the account store is empty and
    /// the account dialog is answered with Off-Line Mode (its close box answers the same).
    bool serviceGone;
};

void PrintTo(const OfflineCase& c, std::ostream* os) { *os << c.name; }

/// The prices a user reads: each listed offer's, and the figures of two footers.
struct ShownPrices
{
    std::map<size_t, wxString> offers;
    Core::AggregateInformation all;
    Core::AggregateInformation favourites;
};

class OfflineStartTest : public DemoWindowTest, public testing::WithParamInterface<OfflineCase>
{
protected:
    /// The prices of "All sites" (listed as `count` offers) and the footer of the favourites'
    /// first folder.
    ShownPrices Prices(long count)
    {
        ShownPrices shown;
        UI::MessagesView* list = OfferList();
        ActivateTreeRow(TreeRow({"All sites"}));
        EXPECT_TRUE(WaitFor([&] { return list->GetAggregateFooter()->GetInformation().count == count; }, 20000));
        for (size_t row = 0; row < list->GetItemCount(); ++row)
            if (const Core::ItemOrGroupData* entry = list->GetBody()->GetMessages()->Item(row);
                entry && !entry->IsGroup() && entry->GetItem())
                if (const Core::CatalogItem* offer = entry->GetItem()->GetCatalogItem())
                    // A row's texts are made as it is drawn, by this call.
                    shown.offers[offer->GetId()] =
                        Core::MeasureUI::GetPriceText(offer->GetPrice(), offer->GetCurrencyId(), false);
        shown.all = list->GetAggregateFooter()->GetInformation();

        UI::FavoriteTree* favourites = m_window->GetFavoriteTree();
        favourites->SetFocus();
        m_window->GetNavigator()->ActivatePane(favourites);
        Core::FavoriteFolder* folder = (*m_model.Model().GetStorageData()->GetFavoriteFolders())[0];
        const wxDataViewItem row = favourites->ToDataViewItem(favourites->FindTreeItemIdByFolder(folder));
        favourites->Select(row);
        wxDataViewEvent activated(wxEVT_DATAVIEW_ITEM_ACTIVATED, favourites, row);
        favourites->GetEventHandler()->ProcessEvent(activated);
        UI::MessagesView* kept = favourites->GetMessageScreen()->GetItemsView(false);
        EXPECT_TRUE(WaitFor([&] { return !kept->IsReadingRows() && kept->GetItemCount() == 1; }, 20000))
            << "the favourite is not listed";
        shown.favourites = kept->GetAggregateFooter()->GetInformation();
        m_window->GetNavigator()->ActivatePane(m_window->GetFilter());
        return shown;
    }

    static void Print(const char* when, const ShownPrices& shown)
    {
        const auto figures = [](const Core::AggregateInformation& footer)
        {
            return wxString::Format("%lld of %lld priced, min %.2f, middle %.2f, max %.2f",
                                    static_cast<long long>(footer.pricedCount), static_cast<long long>(footer.count),
                                    footer.minimumPrice, footer.middlePrice, footer.maximumPrice)
                .utf8_string();
        };
        std::cout << when << ": \"All sites\" " << figures(shown.all) << "; favourites " << figures(shown.favourites)
                  << "\n";
    }
};

TEST_P(OfflineStartTest, RegressionOffLineStartShowsTheStoredSiteOffersFavouritesAndContacts)
{
    // Offers in dollars and in euros, shown in euros.
    const size_t offers = 40;
    DemoSite::DemoSite::Options siteOptions;
    siteOptions.offers = offers;
    siteOptions.pageSize = 10;
    siteOptions.variety.twoCurrencies = true;
    ASSERT_TRUE(StartDemoSite(siteOptions) && PrepareDemo() && OpenWindow());
    Core::ModelApp& online = m_model.Model();
    const wxString db = online.GetDataDir() + "dravnel.db";
    ASSERT_TRUE(WaitFor([&] { return SqlCount(db, "SELECT COUNT(*) FROM CatalogItem") == long(offers); }, 60000))
        << SqlCount(db, "SELECT COUNT(*) FROM CatalogItem") << " offers stored";
    online.GetCore()->Stop();
    ASSERT_GT(SqlCount(db, "SELECT COUNT(*) FROM CatalogItem WHERE currencyId = 801"), 0);
    Core::ArrayFavoriteFolders* folders = online.GetStorageData()->GetFavoriteFolders();
    ASSERT_FALSE(folders->IsEmpty());
    const size_t favourite = size_t(SqlCount(db, "SELECT MIN(catalogId) FROM CatalogItem WHERE currencyId = 800"));
    ASSERT_TRUE(online.AddNewFavorite(Core::ArrayFavoriteFolders(), (*folders)[0], favourite));
    Core::Contact dealer(Core::Contact::CONTACT_DEALER, "Demo Cars Berlin");
    dealer.SetPhone1("030123456");
    ASSERT_TRUE(online.AddNewContact(&dealer));
    const ShownPrices onlinePrices = Prices(long(offers));
    EndProgram();
    // The next start is a new process: it knows no rate before the load reads them, and the
    // application sets the display currency of the settings.
    Core::ExchangeRateInfo::Free();
    Core::ExchangeRateInfo::GetInstance()->SetSystemCurrency(801);

    const OfflineCase& c = GetParam();
    if (c.serviceGone)
        m_service.Stop();
    else
    {
        ASSERT_TRUE(m_model.Accounts().Erase());
        m_model.m_host.accountAnswers.push_back({Core::IModelHost::ACCOUNT_OFFLINE, wxString(), wxString()});
    }
    ASSERT_TRUE(StartProgram());
    Core::ModelApp& offline = m_model.Model();
    EXPECT_FALSE(offline.IsDBFullyUpdated());
    EXPECT_FALSE(offline.GetCore()->IsRunning());

    // What the database holds, and what the tree, the list and its footer show.
    const long stored = SqlCount(db, "SELECT COUNT(*) FROM CatalogItem WHERE stateTypeId IN (0, 1)");
    const long unread = SqlCount(db, "SELECT COUNT(*) FROM CatalogItem WHERE stateTypeId = 0");
    const wxDataViewItem all = TreeRow({"All sites"});
    ASSERT_TRUE(all.IsOk()) << "the navigator is empty";
    UI::MessagesView* list = OfferList();
    ActivateTreeRow(all);
    const bool listed = WaitFor(
        [&] {
            return list->GetItemCount() == size_t(stored) &&
                   list->GetAggregateFooter()->GetInformation().count == stored;
        },
        20000);
    std::cout << c.name << ": database " << stored << " offers (" << unread << " unread); \"All sites\" "
              << TreeCount(all, 1) << "/" << TreeCount(all, 2) << "; list " << list->GetItemCount() << " rows, "
              << "\"Number: " << list->GetAggregateFooter()->GetInformation().count << "\"\n";
    EXPECT_EQ(long(offers), stored);
    EXPECT_TRUE(listed);
    EXPECT_EQ(unread, TreeCount(all, 1));
    EXPECT_EQ(stored, TreeCount(all, 2));
    Shoot(m_window);

    // Every price and both footers as on line: the dollars in euros through the stored rate,
    // the dollar favourite among the footer's figures.
    const ShownPrices offlinePrices = Prices(stored);
    Print("on line", onlinePrices);
    Print(c.name, offlinePrices);
    EXPECT_EQ(long(offers), long(onlinePrices.offers.size()));
    EXPECT_EQ(onlinePrices.offers, offlinePrices.offers);
    for (const auto& [footer, before, after] :
         {std::make_tuple("\"All sites\"", onlinePrices.all, offlinePrices.all),
          std::make_tuple("favourites", onlinePrices.favourites, offlinePrices.favourites)})
    {
        EXPECT_EQ(before.count, before.pricedCount) << footer << ": every price shown in euros on line";
        EXPECT_EQ(before.pricedCount, after.pricedCount) << footer;
        EXPECT_DOUBLE_EQ(before.minimumPrice, after.minimumPrice) << footer;
        EXPECT_DOUBLE_EQ(before.middlePrice, after.middlePrice) << footer;
        EXPECT_DOUBLE_EQ(before.maximumPrice, after.maximumPrice) << footer;
    }

    // The favourite and the contact, as their pages count them.
    size_t favourites = 0;
    Core::ArrayFavoriteFolders* kept = offline.GetStorageData()->GetFavoriteFolders();
    ASSERT_FALSE(kept->IsEmpty());
    EXPECT_TRUE(offline.ShowCountFavorite((*kept)[0], favourites));
    EXPECT_EQ(1u, favourites);
    UI::ContactTree* contacts = m_window->GetContactTree();
    wxVariant contactCount;
    contacts->GetStore()->GetValue(contactCount, contacts->GetAllItem(), 1);
    EXPECT_EQ(1L, contactCount.GetLong());
}

const OfflineCase offlineCases[] = {
    {"NoConnection", true},
    {"AccountDialog", false},
};

INSTANTIATE_TEST_SUITE_P(Starts, OfflineStartTest, testing::ValuesIn(offlineCases),
                         [](const testing::TestParamInfo<OfflineCase>& param)
                         { return std::string(param.param.name); });

} // namespace
} // namespace Dravnel::Test
