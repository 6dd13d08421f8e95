/*
 * Tests how favourite folders and their links to offers are stored, through the provider of the
 * storage fixture. Folders are built in memory, added under a parent and given their row ids by
 * the provider; links then tie offer ids to those folders. Results are checked by loading the
 * folders again and by counting rows with plain SQL. The top folder is row 1 of a new file, and
 * m_root is its counterpart in memory. Ids follow the order of adding, from 2 on, and many
 * expected numbers below rest on that.
 */
#include "StorageFixture.h"
#include "data/ArrayFavoriteFolders.h"
#include "data/ArraySizeT.h"
#include "data/ArraySortedSizeT.h"
#include "data/FavoriteFolder.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace Dravnel::Core;

namespace
{

/// Folders loaded from the database, deleted with the list.
class OwnedFolders : public ArrayFavoriteFolders
{
public:
    OwnedFolders() = default;
    // Two copies would hold the same pointers and delete each folder twice.
    OwnedFolders(const OwnedFolders&) = delete;
    OwnedFolders& operator=(const OwnedFolders&) = delete;
    ~OwnedFolders()
    {
        for (FavoriteFolder* folder : *this)
            delete folder;
    }

    std::vector<wxString> Names() const
    {
        std::vector<wxString> names;
        for (const FavoriteFolder* folder : *this)
            names.push_back(folder->GetName());
        return names;
    }
};

// The list borrows its folders and does not delete them, so it may hold members of the fixture
// next to folders owned elsewhere.
ArrayFavoriteFolders ListOf(std::initializer_list<FavoriteFolder*> folders)
{
    ArrayFavoriteFolders list;
    for (FavoriteFolder* folder : folders)
        list.Add(folder);
    return list;
}

class FavoritesStorageTest : public Dravnel::Test::StorageFixture
{
protected:
    // The top folder is not written here: a new file already has it as row 1, and m_root just
    // carries the same id so that it can serve as a parent.
    void SetUp() override
    {
        StorageFixture::SetUp();
        m_root.SetId(1);
        m_root.SetName("All");
    }

    /// A new stored folder, owned by the fixture.
    FavoriteFolder* Add(const wxString& name, FavoriteFolder* parent, const wxString& notes = wxString())
    {
        auto folder = std::make_unique<FavoriteFolder>();
        folder->SetName(name);
        folder->SetNotes(notes);
        folder->SetParent(parent);
        // Storing the folder also sets its id from the new row. The check is not fatal because a
        // fatal one needs a function that returns nothing.
        EXPECT_TRUE(m_provider.AddNewFavoriteFolder(folder.get())) << name;
        // The vector moves the owning pointers when it grows, not the folders, so pointers
        // returned earlier stay valid, also as parents.
        m_folders.push_back(std::move(folder));
        return m_folders.back().get();
    }

    // Gives the number in the first column of the query's first row. That is a count just when the
    // query asks for one.
    size_t Count(const wxString& sql)
    {
        size_t count = 0;
        EXPECT_TRUE(m_provider.GetCount(sql, count)) << sql;
        return count;
    }

    size_t Links() { return Count("SELECT COUNT(*) FROM FavoriteCatalogItem"); }
    size_t Folders() { return Count("SELECT COUNT(*) FROM FavoriteFolders"); }

    FavoriteFolder m_root;
    std::vector<std::unique_ptr<FavoriteFolder>> m_folders;
};

} // namespace

// The top folder comes with the schema, so even an unused file has one folder to hang others on.
TEST_F(FavoritesStorageTest, NewFileLoadsTheTopFolderAlone)
{
    OwnedFolders folders;
    ASSERT_TRUE(m_provider.LoadFavoriteFolders(&folders));
    ASSERT_EQ(folders.GetCount(), 1u);
    EXPECT_EQ(folders[0]->GetId(), 1u);
    EXPECT_EQ(folders[0]->GetName(), "All");
    EXPECT_EQ(folders[0]->GetNotes(), "All folders");
    EXPECT_EQ(folders[0]->GetParent(), nullptr);
}

TEST_F(FavoritesStorageTest, TreeLoadsParentsFirstGroupedByParent)
{
    // The ids become A 2, B 3, C 4, D 5 and E 6, with the tree A(B(D), E) and C under the top
    // folder.
    FavoriteFolder* a = Add("A", &m_root);
    FavoriteFolder* b = Add("B", a);
    Add("C", &m_root);
    Add("D", b);
    Add("E", a);
    EXPECT_EQ(a->GetId(), 2u);
    EXPECT_EQ(b->GetId(), 3u);

    OwnedFolders folders;
    ASSERT_TRUE(m_provider.LoadFavoriteFolders(&folders));
    // Folders are ordered by their parent's id and then by their own: A and C under 1, B and E
    // under 2, D under 3. That puts D last although its id is lower than E's.
    EXPECT_EQ(folders.Names(), (std::vector<wxString>{"All", "A", "C", "B", "E", "D"}));
    // The parents are objects of the same list, compared by address, so the list has to live as
    // long as its folders are used.
    EXPECT_EQ(folders[1]->GetParent(), folders[0]);
    EXPECT_EQ(folders[2]->GetParent(), folders[0]);
    EXPECT_EQ(folders[3]->GetParent(), folders[1]);
    EXPECT_EQ(folders[4]->GetParent(), folders[1]);
    EXPECT_EQ(folders[5]->GetParent(), folders[3]);

    // The loaded order is the one the folder list searches in.
    for (size_t i = 0; i < folders.GetCount(); ++i)
        EXPECT_EQ(FavoriteFolder::IndexOf(folders, folders[i], 0), i);
    // The result starts with the folder itself and goes down each branch before the next: A, B, D,
    // E. This differs from the loaded order, where E comes before D.
    const ArrayFavoriteFolders underA = FavoriteFolder::GetChildren(folders, folders[1], nullptr);
    ASSERT_EQ(underA.GetCount(), 4u);
    EXPECT_EQ(underA[1]->GetName(), "B");
    EXPECT_EQ(underA[2]->GetName(), "D");
    EXPECT_EQ(underA[3]->GetName(), "E");
}

TEST_F(FavoritesStorageTest, UserTextsAreStoredAndReadBackExactly)
{
    // The texts hold what could upset a statement or a format string: quotes, a closing quote with
    // a second statement, percent signs, backslashes, a line break, letters outside ASCII and
    // nothing at all.
    const std::vector<wxString> texts = {"O'Brien's 'cars'",
                                         "100% sure %s %zu %d",
                                         wxString::FromUTF8("Избранное «лучшее»"),
                                         wxString::FromUTF8("お気に入り ✓"),
                                         "''; DROP TABLE FavoriteFolders; --",
                                         "back\\slash \"double\"\nnew line",
                                         ""};
    for (const wxString& text : texts)
    {
        FavoriteFolder* folder = Add(text, &m_root, "notes: " + text);
        const std::unique_ptr<FavoriteFolder> read = m_provider.GetFavoriteFolder(folder->GetId());
        ASSERT_NE(read, nullptr) << text;
        EXPECT_EQ(read->GetId(), folder->GetId());
        EXPECT_EQ(read->GetName(), text);
        EXPECT_EQ(read->GetNotes(), "notes: " + text);
        // A folder read alone carries no parent, although its row has one; parents are linked when
        // the whole list is loaded.
        EXPECT_EQ(read->GetParent(), nullptr);

        folder->SetName("renamed " + text);
        folder->SetNotes(text + " %");
        ASSERT_TRUE(m_provider.UpdateFavoriteFolder(folder)) << text;
        const std::unique_ptr<FavoriteFolder> updated = m_provider.GetFavoriteFolder(folder->GetId());
        EXPECT_EQ(updated->GetName(), "renamed " + text);
        EXPECT_EQ(updated->GetNotes(), text + " %");
    }
    OwnedFolders folders;
    ASSERT_TRUE(m_provider.LoadFavoriteFolders(&folders));
    ASSERT_EQ(folders.GetCount(), texts.size() + 1);
    // All folders lie under the top one and so come in the order of adding, shifted by one for the
    // top folder itself.
    for (size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ(folders[i + 1]->GetName(), "renamed " + texts[i]);
}

TEST_F(FavoritesStorageTest, RefusedChangesLeaveTheFileAsItWas)
{
    Dravnel::Test::LogCapture log;
    FavoriteFolder top;
    top.SetName("second top");
    // A folder without a parent would be a second top folder. It is refused, its id stays 0 and
    // the log names it.
    EXPECT_FALSE(m_provider.AddNewFavoriteFolder(&top));
    EXPECT_EQ(top.GetId(), 0u);
    EXPECT_EQ(Folders(), 1u);
    EXPECT_TRUE(log.Contains("second top"));

    FavoriteFolder missing;
    missing.SetId(42);
    missing.SetName("gone");
    // An update that matches no row is no error to SQLite, so the false answer shows that the
    // provider looks at whether a row was changed.
    EXPECT_FALSE(m_provider.UpdateFavoriteFolder(&missing)) << "nothing was saved";
    EXPECT_TRUE(log.Contains("42"));
    EXPECT_EQ(m_provider.GetFavoriteFolder(42), nullptr);
    EXPECT_EQ(Folders(), 1u);
}

TEST_F(FavoritesStorageTest, SameOfferTwiceInOneFolderIsRefusedCountsAreDistinct)
{
    FavoriteFolder* a = Add("A", &m_root);
    FavoriteFolder* b = Add("B", &m_root);
    EXPECT_TRUE(m_provider.MarkCatalogItemAsFavorite(10, a));
    {
        Dravnel::Test::LogCapture log;
        EXPECT_FALSE(m_provider.MarkCatalogItemAsFavorite(10, a));
    }
    EXPECT_TRUE(m_provider.MarkCatalogItemAsFavorite(10, b));
    EXPECT_TRUE(m_provider.MarkCatalogItemAsFavorite(11, b));
    // The links are 10 in A, 10 in B and 11 in B; the refused repeat added none.
    EXPECT_EQ(Links(), 3u);

    // Starts at a number that no answer below equals, so a call that leaves it untouched is
    // noticed.
    size_t count = 99;
    EXPECT_TRUE(m_provider.ShowCountFavorite(ListOf({a, b}), count));
    EXPECT_EQ(count, 2u) << "offer 10 counts once over both folders";
    EXPECT_TRUE(m_provider.ShowCountFavorite(ListOf({a}), count));
    EXPECT_EQ(count, 1u);
    EXPECT_TRUE(m_provider.ShowCountFavorite(ListOf({&m_root}), count));
    EXPECT_EQ(count, 0u) << "a folder counts only its own links";
    count = 7;
    EXPECT_TRUE(m_provider.ShowCountFavorite(ArrayFavoriteFolders(), count));
    // An empty list of folders is a success that leaves the caller's number alone; it is not set
    // to 0.
    EXPECT_EQ(count, 7u);

    ArraySortedSizeT ids(CompareSizeT);
    m_provider.FillFavoriteIds(ids);
    // One entry for each link, in order, so offer 10 is listed twice; the distinct counting above
    // does not apply here.
    EXPECT_EQ(std::vector<size_t>(ids.begin(), ids.end()), (std::vector<size_t>{10, 10, 11}));
}

TEST_F(FavoritesStorageTest, ClearingAndRemovingOffersTouchOnlyTheirLinks)
{
    FavoriteFolder* a = Add("A", &m_root);
    FavoriteFolder* b = Add("B", &m_root);
    for (size_t offer : {1, 2, 3})
    {
        EXPECT_TRUE(m_provider.MarkCatalogItemAsFavorite(offer, a));
        EXPECT_TRUE(m_provider.MarkCatalogItemAsFavorite(offer, b));
    }
    // An empty list answers false and removes nothing, so it does not stand for all folders.
    EXPECT_FALSE(m_provider.ClearFavoriteFolder(ArrayFavoriteFolders()));
    EXPECT_TRUE(m_provider.ClearFavoriteFolder(ListOf({a})));
    // B has id 3. Its three links are all that is left of the six, so clearing A did not touch the
    // same offers in B.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM FavoriteCatalogItem WHERE folderID = 3"), 3u);
    EXPECT_EQ(Links(), 3u);

    ArraySizeT offers;
    EXPECT_FALSE(m_provider.DeleteFavoriteCatalogItems(nullptr));
    EXPECT_FALSE(m_provider.DeleteFavoriteCatalogItems(&offers));
    offers.Add(1);
    offers.Add(3);
    EXPECT_TRUE(m_provider.DeleteFavoriteCatalogItems(&offers));
    // This query asks for an id and not for a count: the 2 is the offer of the one link left,
    // after offers 1 and 3 were removed.
    EXPECT_EQ(Count("SELECT catalogItemID FROM FavoriteCatalogItem"), 2u);
    EXPECT_EQ(Links(), 1u);
    EXPECT_EQ(Folders(), 3u);
}

TEST_F(FavoritesStorageTest, DeletingAFolderTakesItsDescendantsAndLinksButNotTheOffers)
{
    ASSERT_TRUE(m_provider.CreateDB("INSERT INTO CatalogItem(pageID, globalPageId, stateTypeId, progressStateId, "
                                    "dateCreated, currencyId, mark, model, modelVariant) VALUES(1, 1, 0, 0, 0, 800, "
                                    "'M', 'X', 'V'), (1, 1, 0, 0, 0, 800, 'M', 'X', 'V');"));
    // A, B and C get the ids 2, 3 and 4, and B lies inside A. The four links below give each
    // folder one, the top folder included.
    FavoriteFolder* a = Add("A", &m_root);
    FavoriteFolder* b = Add("B", a);
    FavoriteFolder* c = Add("C", &m_root);
    EXPECT_TRUE(m_provider.MarkCatalogItemAsFavorite(1, &m_root));
    EXPECT_TRUE(m_provider.MarkCatalogItemAsFavorite(1, a));
    EXPECT_TRUE(m_provider.MarkCatalogItemAsFavorite(2, b));
    EXPECT_TRUE(m_provider.MarkCatalogItemAsFavorite(2, c));

    EXPECT_FALSE(m_provider.DeleteFavoriteFolder(ArrayFavoriteFolders()));
    // The top folder cannot be deleted. The checks after it make sure that its links were not
    // removed before the refusal.
    EXPECT_FALSE(m_provider.DeleteFavoriteFolder(ListOf({&m_root})));
    EXPECT_EQ(Links(), 4u) << "a refused deletion keeps the top folder's links";
    EXPECT_EQ(Folders(), 4u);

    OwnedFolders folders;
    ASSERT_TRUE(m_provider.LoadFavoriteFolders(&folders));
    // The loaded order is All, A, C, B, so index 1 is A, and its subtree is A with B.
    // DeleteFavoriteFolder is given the descendants explicitly.
    const ArrayFavoriteFolders subtree = FavoriteFolder::GetChildren(folders, folders[1], nullptr);
    ASSERT_EQ(subtree.GetCount(), 2u);
    EXPECT_TRUE(m_provider.DeleteFavoriteFolder(subtree));
    EXPECT_EQ(Folders(), 2u);
    // Rows 1 and 4, the top folder and C, keep their links to offers 1 and 2. Both offers also
    // stay in their own table, although offer 2 lost its link from B.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM FavoriteFolders WHERE ROWID IN (1, 4)"), 2u);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM FavoriteCatalogItem WHERE folderID IN (1, 4)"), 2u);
    EXPECT_EQ(Links(), 2u);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CatalogItem"), 2u);
}

TEST_F(FavoritesStorageTest, FailedFolderDeletionKeepsTheLinksToo)
{
    FavoriteFolder* a = Add("A", &m_root);
    EXPECT_TRUE(m_provider.MarkCatalogItemAsFavorite(5, a));
    // The trigger aborts the removal of a folder row. The link that goes with it must then stay as
    // well, which holds only if both removals are one transaction.
    ASSERT_TRUE(m_provider.CreateDB("CREATE TRIGGER keep BEFORE DELETE ON FavoriteFolders BEGIN SELECT "
                                    "RAISE(ABORT, 'kept'); END;"));
    Dravnel::Test::LogCapture log;
    EXPECT_FALSE(m_provider.DeleteFavoriteFolder(ListOf({a})));
    EXPECT_TRUE(log.Contains("kept"));
    EXPECT_EQ(Links(), 1u);
    EXPECT_EQ(Folders(), 2u);
}

TEST_F(FavoritesStorageTest, FolderWithoutItsParentRowGoesUnderTheTopFolder)
{
    Add("A", &m_root);
    Add("Z", &m_root);
    // Rows 4 and 5 lost their parent 99 (a foreign damage; the program never writes it).
    ASSERT_TRUE(m_provider.CreateDB("INSERT INTO FavoriteFolders(ROWID, parentID, name, notes) VALUES(4, 99, "
                                    "'orphan', ''), (5, 4, 'under orphan', ''), (6, 6, 'own parent', '');"));
    Dravnel::Test::LogCapture log;
    OwnedFolders folders;
    ASSERT_TRUE(m_provider.LoadFavoriteFolders(&folders));
    // Rows 4 and 6 are moved under the top folder: the parent of one is missing, and the other
    // names itself and would not be reached from the top. Row 5 keeps its parent 4, which does
    // exist, and so comes last.
    EXPECT_EQ(folders.Names(), (std::vector<wxString>{"All", "A", "Z", "orphan", "own parent", "under orphan"}));
    EXPECT_EQ(folders[3]->GetParent(), folders[0]);
    EXPECT_EQ(folders[4]->GetParent(), folders[0]);
    EXPECT_EQ(folders[5]->GetParent(), folders[3]);
    // One warning for each moved folder, none for row 5.
    EXPECT_EQ(log.Texts(wxLOG_Warning).size(), 2u);
    for (size_t i = 0; i < folders.GetCount(); ++i)
        EXPECT_EQ(FavoriteFolder::IndexOf(folders, folders[i], 0), i);
}

TEST_F(FavoritesStorageTest, FailingQueriesAnswerFalseAndAddNothing)
{
    // With both tables gone each query below fails in SQLite itself, not on a check of its
    // arguments. The null list is the exception.
    ASSERT_TRUE(m_provider.CreateDB("DROP TABLE FavoriteFolders; DROP TABLE FavoriteCatalogItem;"));
    Dravnel::Test::LogCapture log;
    OwnedFolders folders;
    EXPECT_FALSE(m_provider.LoadFavoriteFolders(&folders));
    EXPECT_EQ(folders.GetCount(), 0u);
    EXPECT_FALSE(m_provider.LoadFavoriteFolders(nullptr));
    EXPECT_EQ(m_provider.GetFavoriteFolder(1), nullptr);
    size_t count = 3;
    EXPECT_FALSE(m_provider.ShowCountFavorite(ListOf({&m_root}), count));
    ArraySortedSizeT ids(CompareSizeT);
    // Judged by the list alone: after a failed query it has to be as empty as before.
    m_provider.FillFavoriteIds(ids);
    EXPECT_EQ(ids.GetCount(), 0u);
    FavoriteFolder child;
    child.SetParent(&m_root);
    EXPECT_FALSE(m_provider.AddNewFavoriteFolder(&child));
    EXPECT_EQ(child.GetId(), 0u);
}
