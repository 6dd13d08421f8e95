#include "StorageFixture.h"
#include "data/Contact.h"
#include "data/FavoriteFolder.h"

#include <atomic>
#include <thread>
#include <vector>

using Dravnel::Core::Contact;
using Dravnel::Core::FavoriteFolder;

namespace
{

class InsertIdsTest : public Dravnel::Test::StorageFixture
{
protected:
    /// Keeps inserting rows on the shared connection, as the command threads do with index
    /// rows and detail updates, until stopped.
    void StartNoise()
    {
        m_noise = std::thread(
            [this]
            {
                while (m_running)
                    m_provider.RunQuery("INSERT INTO CatalogIndex VALUES (1, 1, 1, 1, NULL, NULL, 999999);");
            });
    }

    void StopNoise()
    {
        m_running = false;
        m_noise.join();
    }

    std::atomic<bool> m_running{true};
    std::thread m_noise;
};

// Each new row's id must be read from its own insert, not from whatever another thread
// inserted right after it on the same connection.
TEST_F(InsertIdsTest, NewContactsAndFoldersGetTheIdsOfTheirOwnRows)
{
    constexpr int count = 150;
    FavoriteFolder root;
    root.SetId(1);
    std::vector<std::pair<size_t, wxString>> contacts;
    std::vector<std::pair<size_t, wxString>> folders;
    StartNoise();
    for (int i = 0; i < count; ++i)
    {
        Contact contact(Contact::CONTACT_DEALER, wxString::Format("dealer %d", i));
        ASSERT_TRUE(m_provider.AddNewContact(&contact));
        contacts.emplace_back(contact.GetId(), contact.GetName());

        FavoriteFolder folder;
        folder.SetName(wxString::Format("folder %d", i));
        folder.SetParent(&root);
        ASSERT_TRUE(m_provider.AddNewFavoriteFolder(&folder));
        folders.emplace_back(folder.GetId(), folder.GetName());
    }
    StopNoise();

    for (const auto& [id, name] : contacts)
        EXPECT_EQ(name, Value(wxString::Format("SELECT name FROM Contact WHERE ROWID = %zu", id)));
    for (const auto& [id, name] : folders)
        EXPECT_EQ(name, Value(wxString::Format("SELECT name FROM FavoriteFolders WHERE ROWID = %zu", id)));
}

} // namespace
