/*
 * Empties, restores and lists the bin of offers, checking database rows and photo files together.
 * Most cases start with StoreBin, which stores five offers, and then address them by their index 0
 * to 4 through IdOf, Gone and Kept. Removals report to Record, which keeps its calls in globals
 * and can ask for a stop. The last two cases delete photos only and need no stored offers.
 */
#include "OfferStoreFixture.h"
#include "data/CatalogItemImages.h"
#include "data/CatalogItemImagesHandler.h"
#include "data/CatalogItems.h"

#include <utility>

namespace Dravnel::Test
{
namespace
{

using Core::ArraySizeT;
using Core::CatalogItem;

/// Progress calls of the last removal; the call numbered stopAt (from 1) answers false.
std::vector<std::pair<int, int>> g_calls;
// 0 never stops: Record adds its call before comparing, so the size is at least 1 by then.
size_t g_stopAt = 0;

// True means go on. With g_stopAt at 10 the tenth call is still recorded and answers false; an
// eleventh answers true again.
bool Record(int position, int range)
{
    g_calls.emplace_back(position, range);
    return g_calls.size() != g_stopAt;
}

class BinStorageTest : public OfferStoreFixture
{
protected:
    void SetUp() override
    {
        OfferStoreFixture::SetUp();
        // The globals outlive the fixture object, so calls and a stop left by an earlier test have
        // to be cleared here.
        g_calls.clear();
        g_stopAt = 0;
    }

    /// Three binned offers of page 200 (the second also read, the third a favourite), one
    /// binned offer of page 300 and one offer of page 200 outside the bin, with photos.
    void StoreBin()
    {
        // The states are bits: 2 is the bin and 1 is read, so 3 is a read offer in the bin and 0
        // is neither.
        const int states[] = {2, 3, 2, 2, 0};
        const size_t pages[] = {200, 200, 200, 300, 200};
        for (int i = 0; i < 5; ++i)
        {
            offers.push_back(NewOffer(wxString::Format("offer%d", i), pages[i], states[i]));
            offers.back()->GetIndexs(); // no parameter values: one short row each
            photos.push_back(GivePhotos(*offers.back(), wxString::Format("o%d", i)));
        }
        ASSERT_TRUE(Store(offers));
        Exec(wxString::Format("INSERT INTO FavoriteCatalogItem VALUES (1, %zu)", offers[2]->GetId()));
        // The offers have no parameter values, so offer 0 gets its CatalogIndex row by hand. Only
        // through it can Gone(0) show that such rows are removed too.
        Exec(wxString::Format("INSERT INTO CatalogIndex VALUES (200, 100, 9, 1, NULL, NULL, %zu)", offers[0]->GetId()));
    }

    size_t IdOf(int i) const { return offers[i]->GetId(); }
    wxString Where(int i) const { return wxString::Format("catalogItemID=%zu", IdOf(i)); }
    // True only if the offer row, both kinds of index rows and all photos are gone. After a
    // partial removal both Gone and Kept answer false.
    bool Gone(int i)
    {
        return Count("CatalogItem", wxString::Format("catalogId=%zu", IdOf(i))) == 0 &&
               Count("ShortCatalogIndex", Where(i)) == 0 && Count("CatalogIndex", Where(i)) == 0 &&
               Existing(photos[i]) == 0;
    }
    // CatalogIndex is left out, because offers other than 0 have no row there even when untouched.
    bool Kept(int i)
    {
        return Count("CatalogItem", wxString::Format("catalogId=%zu", IdOf(i))) == 1 &&
               Count("ShortCatalogIndex", Where(i)) == 1 && Existing(photos[i]) == photos[i].size();
    }

    std::vector<std::unique_ptr<CatalogItem>> offers;
    std::vector<std::vector<wxString>> photos;
};

TEST_F(BinStorageTest, EmptyingTheBinKeepsFavouritesAndRemovesRowsIndexRowsAndPhotos)
{
    StoreBin();
    ArraySizeT deleted;
    // A null page list stands for all pages, so offer 3 of page 300 goes as well.
    ASSERT_TRUE(m_provider.CleanBin(nullptr, deleted, Record));
    ASSERT_EQ(3u, deleted.GetCount());
    EXPECT_EQ(IdOf(0), deleted[0]);
    EXPECT_EQ(IdOf(1), deleted[1]);
    EXPECT_EQ(IdOf(3), deleted[2]);
    EXPECT_TRUE(Gone(0));
    EXPECT_TRUE(Gone(1));
    EXPECT_TRUE(Gone(3));
    EXPECT_TRUE(Kept(2));
    EXPECT_TRUE(Kept(4));
    // The favourite is spared but not restored: it stays in the bin.
    EXPECT_EQ("2", Value(wxString::Format("SELECT stateTypeId FROM CatalogItem WHERE catalogId=%zu", IdOf(2))));
    EXPECT_TRUE(g_calls.empty()) << "few offers go without a progress display";

    // The temporary table is gone: the bin can be emptied again.
    ArraySizeT again;
    EXPECT_TRUE(m_provider.CleanBin(nullptr, again, Record));
    EXPECT_EQ(0u, again.GetCount());

    Core::CatalogItems favourites;
    ASSERT_TRUE(m_provider.ShowBinFavoriteItemsByPages(nullptr, &favourites, false));
    // Offer 4 is neither binned nor a favourite, so only offer 2 of these two may be listed.
    ArraySizeT ids = Ids({IdOf(2), IdOf(4)});
    Core::CatalogItems chosen;
    ASSERT_TRUE(m_provider.ShowBinFavoriteItemsByIds(&ids, &chosen));
    EXPECT_EQ(1u, chosen.GetCount());
    EXPECT_EQ(1u, favourites.GetCount());
}

TEST_F(BinStorageTest, EmptyingTheBinOfOneSiteTouchesOnlyItsPages)
{
    StoreBin();
    ArraySizeT deleted;
    ArraySizeT pages = Ids({300});
    ASSERT_TRUE(m_provider.CleanBin(&pages, deleted, Record));
    ASSERT_EQ(1u, deleted.GetCount());
    EXPECT_EQ(IdOf(3), deleted[0]);
    EXPECT_TRUE(Gone(3));
    for (int i : {0, 1, 2, 4})
        EXPECT_TRUE(Kept(i)) << i;
}

TEST_F(BinStorageTest, RestoringKeepsTheReadBitAndReturnsTheIds)
{
    StoreBin();
    ArraySizeT restored;
    ASSERT_TRUE(m_provider.RestoreBin(nullptr, restored));
    // Restoring makes no exception for favourites: offer 2 is among the four.
    EXPECT_EQ(4u, restored.GetCount());
    const auto rows = Query("SELECT stateTypeId FROM CatalogItem ORDER BY catalogId");
    ASSERT_EQ(5u, rows.size());
    // States 2, 3, 2, 2, 0 lose the bin bit and become 0, 1, 0, 0, 0.
    const char* expected[] = {"0", "1", "0", "0", "0"};
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(expected[i], rows[i][0]) << i;

    // Puts all five offers into the bin as read ones. Restoring page 300 then frees offer 3 alone
    // and leaves four with state 3.
    Exec("UPDATE CatalogItem SET stateTypeId=3");
    ArraySizeT one;
    ArraySizeT pages = Ids({300});
    ASSERT_TRUE(m_provider.RestoreBin(&pages, one));
    ASSERT_EQ(1u, one.GetCount());
    EXPECT_EQ(IdOf(3), one[0]);
    EXPECT_EQ(4u, Count("CatalogItem", "stateTypeId=3"));
}

TEST_F(BinStorageTest, ChosenOffersAreDeletedOrRestored)
{
    StoreBin();
    // An empty choice is refused by deleting and listing, while restoring nothing counts as
    // success.
    const ArraySizeT none;
    EXPECT_FALSE(m_provider.DeleteBinItems(&none, Record));
    EXPECT_FALSE(m_provider.DeleteBinItems(nullptr, Record));
    EXPECT_TRUE(m_provider.RestoreBinItems(&none));
    Core::CatalogItems list;
    EXPECT_FALSE(m_provider.ShowBinFavoriteItemsByIds(&none, &list));

    const ArraySizeT restore = Ids({IdOf(1)});
    ASSERT_TRUE(m_provider.RestoreBinItems(&restore));
    EXPECT_EQ("1", Value(wxString::Format("SELECT stateTypeId FROM CatalogItem WHERE catalogId=%zu", IdOf(1))));

    // A favourite's links are the caller's business.
    const ArraySizeT remove = Ids({IdOf(0), IdOf(2)});
    ASSERT_TRUE(m_provider.DeleteBinItems(&remove, Record));
    EXPECT_TRUE(Gone(0));
    EXPECT_TRUE(Gone(2));
    EXPECT_EQ(1u, Count("FavoriteCatalogItem"));
    for (int i : {1, 3, 4})
        EXPECT_TRUE(Kept(i)) << i;
}

// States 2 and 3 both count as binned. Offer 4 of page 200 has state 0 and must be missing from
// both lists, which leaves four offers in all and three on the page.
TEST_F(BinStorageTest, BinListsLoadTheBinnedOffers)
{
    StoreBin();
    Core::CatalogItems all;
    ASSERT_TRUE(m_provider.ShowAllBinItems(&all));
    EXPECT_EQ(4u, all.GetCount());
    Core::CatalogItems page;
    const ArraySizeT pages = Ids({200});
    ASSERT_TRUE(m_provider.ShowBinItems(&pages, &page));
    EXPECT_EQ(3u, page.GetCount());
}

TEST_F(BinStorageTest, ManyOffersReportProgressAndCanBeStopped)
{
    // The offers exist only as image texts with one small photo each; no database rows are
    // involved. 1000 offers at one move per four make 250 moves, and the range is one more, 251.
    wxArrayString texts;
    std::vector<wxString> files;
    for (int i = 0; i < 1000; ++i)
    {
        const wxString name = wxString::Format("n%d", i);
        files.push_back(Touch(m_photos + "S" + name + ".jpg"));
        texts.Add("0;;" + m_photos + ";" + name);
    }
    g_stopAt = 10;
    m_provider.DeleteCatalogsImages(texts, Record);

    // (0, 251) opens the display, then every fourth offer moves it; the tenth call stops.
    ASSERT_EQ(11u, g_calls.size());
    EXPECT_EQ(std::make_pair(0, 251), g_calls[0]);
    EXPECT_EQ(std::make_pair(0, 251), g_calls[1]);
    // Call index n belongs to offer 4 * (n - 1): index 9, the tenth call, reports position 8 at
    // offer 32.
    for (int call = 2; call < 10; ++call)
        EXPECT_EQ(std::make_pair(call - 1, 251), g_calls[call]);
    // The closing call at full range comes even after a stop.
    EXPECT_EQ(std::make_pair(251, 251), g_calls[10]);
    // Offers 0 to 31 went before the stop at offer 32.
    EXPECT_EQ(1000u - 32u, Existing(files));
    EXPECT_FALSE(wxFileExists(files[31]));
    EXPECT_TRUE(wxFileExists(files[32]));

    g_calls.clear();
    g_stopAt = 0;
    // Runs over the whole list again, so the 32 offers whose files are already gone must not
    // disturb it. One opening call, 250 moves and one closing call make 252; the last move is 249,
    // at offer 996.
    m_provider.DeleteCatalogsImages(texts, Record);
    EXPECT_EQ(0u, Existing(files));
    ASSERT_EQ(2u + 250u, g_calls.size());
    EXPECT_EQ(std::make_pair(249, 251), g_calls[250]);
    EXPECT_EQ(std::make_pair(251, 251), g_calls.back());
}

TEST_F(BinStorageTest, RotatedPhotosLoseEveryTurn)
{
    // A folder that itself holds "_r" and the turn's digit must not be mistaken for a
    // rotation mark.
    const wxString folder = m_dir.File("car_r2") + wxFileName::GetPathSeparator();
    ASSERT_TRUE(wxFileName::Mkdir(folder + "temp", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    std::vector<wxString> rotated, plain, temporary;
    for (const char* size : {"S", "M", "F"})
    {
        for (const char* turn : {"0", "1", "2", "3"})
            rotated.push_back(Touch(folder + size + "abc_r" + turn + ".jpg"));
        plain.push_back(Touch(folder + size + "plain.jpg"));
        temporary.push_back(Touch(folder + "temp" + wxFileName::GetPathSeparator() + size + "plain.jpg"));
    }
    const std::vector<wxString> other = {Touch(folder + "Sother.jpg")};
    // The text names turn 2 only, yet turns 0 to 3 have to go in all three sizes. The name
    // "missing" has no file and must not keep "plain" after it from being deleted.
    std::unique_ptr<Core::CatalogItemImages> images(
        Core::CatalogItemImagesHandler::GetImages("0;;" + folder + ";abc_r2,missing,plain"));

    // With true only the files in the temp subfolder go; the call with false below removes the
    // photos themselves.
    m_provider.DeleteCatalogImages(images.get(), true);
    EXPECT_EQ(0u, Existing(temporary));
    EXPECT_EQ(rotated.size(), Existing(rotated));
    EXPECT_EQ(plain.size(), Existing(plain));

    m_provider.DeleteCatalogImages(images.get(), false);
    EXPECT_EQ(0u, Existing(rotated));
    EXPECT_EQ(0u, Existing(plain));
    // A photo in the same folder that the text doesn't name is left alone.
    EXPECT_EQ(1u, Existing(other));
}

} // namespace
} // namespace Dravnel::Test
