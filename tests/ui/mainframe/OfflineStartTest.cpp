// A start without the content service after a session with it: the search-request tree, its
// counts and the offer list come from the names the last load stored and from the offers in
// the database, and the favourites and contacts stay readable.
#include "DemoFixture.h"
#include "core/model/StorageData.h"
#include "data/ArrayFavoriteFolders.h"
#include "data/Contact.h"
#include "data/FavoriteFolder.h"
#include "ui/contacttree/ContactTree.h"
#include "ui/controls/AggregateFooterCtrl.h"
#include "ui/favoritetree/FavoriteTree.h"
#include "ui/filtertree/FilterTree.h"
#include "ui/mainframe/MainFrame.h"
#include "ui/messview/MessagesView.h"
#include "ui/navigate/NavigateTreeModel.h"
#include "ui/screens/messagesscreen/MessagesScreen.h"
#include "workflowcore/WorkFlowCore.h"

#include <iostream>
#include <ostream>
#include <sqlite3.h>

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

class OfflineStartTest : public DemoWindowTest, public testing::WithParamInterface<OfflineCase>
{
};

TEST_P(OfflineStartTest, RegressionOffLineStartShowsTheStoredSiteOffersFavouritesAndContacts)
{
    const size_t offers = 40;
    ASSERT_TRUE(OpenDemo(offers, 10));
    Core::ModelApp& online = m_model.Model();
    const wxString db = online.GetDataDir() + "dravnel.db";
    ASSERT_TRUE(WaitFor([&] { return SqlCount(db, "SELECT COUNT(*) FROM CatalogItem") == long(offers); }, 60000))
        << SqlCount(db, "SELECT COUNT(*) FROM CatalogItem") << " offers stored";
    online.GetCore()->Stop();
    Core::ArrayFavoriteFolders* folders = online.GetStorageData()->GetFavoriteFolders();
    ASSERT_FALSE(folders->IsEmpty());
    const size_t favourite = size_t(SqlCount(db, "SELECT MIN(catalogId) FROM CatalogItem"));
    ASSERT_TRUE(online.AddNewFavorite(Core::ArrayFavoriteFolders(), (*folders)[0], favourite));
    Core::Contact dealer(Core::Contact::CONTACT_DEALER, "Demo Cars Berlin");
    dealer.SetPhone1("030123456");
    ASSERT_TRUE(online.AddNewContact(&dealer));
    EndProgram();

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
    UI::MessagesView* list = m_window->GetFilter()->GetMessageScreen()->GetItemsView(false);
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
