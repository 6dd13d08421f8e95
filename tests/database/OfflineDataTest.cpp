/*
 * Writes a global site and its pages to a database file through UpdateOfflineData and reads them
 * back with FillOfflineData, one copy per language. The fixture gives each test a new folder with
 * the schema. Store builds a list of sites, hands it to the provider and frees it, so what a test
 * reads afterwards comes from the database. Pages are compared as PageRow values, while hidden
 * rows, which the read skips, are looked up with SQL.
 */
#include "data/ArraySizeT.h"
#include "data/Priority.h"
#include "data/WebPage.h"
#include "data/WebSite.h"
#include "data/WebSites.h"
#include "database/DataBaseProvider.h"
#include "database/DataBaseSchema.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

using Dravnel::Core::ArraySizeT;
using Dravnel::Core::DataBaseProvider;
using Dravnel::Core::DataBaseSchema;
using Dravnel::Core::Priority;
using Dravnel::Core::WebPage;
using Dravnel::Core::WebSite;
using Dravnel::Core::WebSites;

namespace
{

// Filled by position: {11, "Cars", 1, 2} is id 11, icon 1 and group 2, so the field order must
// stay.
struct PageRow
{
    size_t id;
    wxString name;
    int icon;
    int group;
};

/// A site list that deletes its sites, as the model's loaded data does.
class OwnedSites : public WebSites
{
public:
    OwnedSites() = default;
    // A copy would hold the same pointers, and both destructors would delete them.
    OwnedSites(const OwnedSites&) = delete;
    OwnedSites& operator=(const OwnedSites&) = delete;
    ~OwnedSites()
    {
        for (WebSite* site : *this)
            delete site;
    }
};

// The caller owns the site; the tests put it into an OwnedSites at once.
WebSite* MakeSite(const wxString& name, WebSite::WebSiteType type, size_t id, int langId,
                  const std::vector<PageRow>& pages)
{
    auto* site = new WebSite(name, type, 0, false, nullptr, nullptr);
    site->SetId(id);
    site->SetLangId(langId);
    for (const PageRow& row : pages)
    {
        auto* page = new WebPage(row.name, site);
        page->SetId(row.id);
        page->SetIconType(row.icon);
        page->SetGroupType(row.group);
        // Both lists are filled in step, so one index names the same page in each. A row given
        // twice is added twice.
        site->GetWebPages().Add(page);
        site->GetWebPageIds().Add(row.id);
    }
    return site;
}

std::vector<PageRow> PagesOf(const WebSite& site)
{
    std::vector<PageRow> rows;
    for (const WebPage* page : site.GetWebPages())
    {
        // Not an ASSERT: gtest's fatal assertions only compile in functions returning void.
        EXPECT_EQ(page->GetWebSite(), &site);
        rows.push_back({page->GetId(), page->GetName(), page->GetIconType(), page->GetGroupType()});
    }
    return rows;
}

// Lets EXPECT_EQ compare whole vectors of rows, order included.
bool operator==(const PageRow& a, const PageRow& b)
{
    return a.id == b.id && a.name == b.name && a.icon == b.icon && a.group == b.group;
}

// gtest finds this by its name and signature; without it a failed comparison would print the rows
// as raw bytes.
void PrintTo(const PageRow& row, std::ostream* os)
{
    *os << "{" << row.id << ", \"" << row.name.utf8_string() << "\", " << row.icon << ", " << row.group << "}";
}

class OfflineDataTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The file has to be open before the script can run; a failure of either keeps the test
        // body from running.
        ASSERT_TRUE(m_provider.Create(m_dir.Path()));
        ASSERT_TRUE(m_provider.CreateDB(DataBaseSchema::GetScript()));
    }

    /// Stores a global site through the provider, with a classifieds site in front of it.
    void Store(const wxString& name, size_t id, int langId, const std::vector<PageRow>& pages)
    {
        OwnedSites sites;
        // Standing at index 0, this site shows that the provider picks by type and not by
        // position. Page 900 must never reach the table.
        sites.Add(MakeSite("classifieds", WebSite::WEB_SITE_CLASSIFIEDS, 77, langId, {{900, "not global", 1, 1}}));
        sites.Add(MakeSite(name, WebSite::WEB_SITE_GLOBAL, id, langId, pages));
        m_provider.UpdateOfflineData(sites);
    }

    std::vector<size_t> Ids(const wxString& sql)
    {
        ArraySizeT ids;
        EXPECT_TRUE(m_provider.FillArrayCatalogIds(sql, ids));
        return std::vector<size_t>(ids.begin(), ids.end());
    }

    // Declared before the provider, whose initialiser uses it; it is also destroyed after the
    // provider.
    Dravnel::Test::TempDir m_dir;
    DataBaseProvider m_provider{m_dir.File("dravnel.db")};
};

// The icon and group values all differ, so swapped columns or rows would show, and one name holds
// a quote.
const std::vector<PageRow> kPages = {
    {11, "Cars", 1, 2}, {12, "O'Neil's trucks", 3, 4}, {13, "Vans", 5, 6}, {14, "Bikes", 7, 8}};

} // namespace

TEST_F(OfflineDataTest, StoredSiteIsReadBackAsTheGlobalSite)
{
    Store("All sites", 5, 2, kPages);
    // Same site id and page id as above in another language: neither copy may overwrite the other.
    Store("Alle Seiten", 5, 3, {{11, "Autos", 9, 9}});

    OwnedSites sites;
    ASSERT_TRUE(m_provider.FillOfflineData(sites, 2));
    ASSERT_EQ(sites.GetCount(), 1u);
    const WebSite& site = *sites[0];
    EXPECT_EQ(site.GetName(), "All sites");
    EXPECT_EQ(site.GetType(), WebSite::WEB_SITE_GLOBAL);
    EXPECT_EQ(site.GetId(), 5u);
    EXPECT_EQ(site.GetLangId(), 2);
    // MakeSite gave the site no priority, so this one is made by the read.
    ASSERT_NE(site.GetPriority(), nullptr);
    EXPECT_EQ(site.GetPriority()->GetType(), Priority::PRIORITY_TYPE_NONE);
    EXPECT_EQ(site.GetPriority()->GetPower(), 1.0);
    EXPECT_EQ(site.GetNetworkSettings(), nullptr);
    EXPECT_EQ(PagesOf(site), kPages);
    EXPECT_EQ(std::vector<size_t>(site.GetWebPageIds().begin(), site.GetWebPageIds().end()),
              (std::vector<size_t>{11, 12, 13, 14}));

    // The list still holds the first site: the read appends, it does not replace.
    ASSERT_TRUE(m_provider.FillOfflineData(sites, 3)) << "each language keeps its own copy";
    ASSERT_EQ(sites.GetCount(), 2u);
    EXPECT_EQ(sites[1]->GetName(), "Alle Seiten");
    EXPECT_EQ(PagesOf(*sites[1]), (std::vector<PageRow>{{11, "Autos", 9, 9}}));
    EXPECT_EQ(Ids("SELECT pageId FROM OffLinePage WHERE pageId = 900"), std::vector<size_t>{})
        << "only the global site is stored";
}

TEST_F(OfflineDataTest, LanguageWithoutSiteRowAddsNothing)
{
    Store("All sites", 5, 2, kPages);
    OwnedSites sites;
    EXPECT_FALSE(m_provider.FillOfflineData(sites, 0));
    EXPECT_EQ(sites.GetCount(), 0u);

    OwnedSites onlyClassifieds;
    onlyClassifieds.Add(MakeSite("classifieds", WebSite::WEB_SITE_CLASSIFIEDS, 77, 0, {{900, "x", 1, 1}}));
    // The language is 0 here too, so a classifieds site stored by mistake would make the next read
    // succeed.
    m_provider.UpdateOfflineData(onlyClassifieds);
    EXPECT_FALSE(m_provider.FillOfflineData(sites, 0)) << "a list without a global site stores nothing";
    EXPECT_EQ(Ids("SELECT siteId FROM OffLineSite"), std::vector<size_t>{5});
}

TEST_F(OfflineDataTest, StoredLanguagesComeTheLastWrittenSiteFirst)
{
    std::vector<int> languages;
    // An empty table is a success with no languages, not a failure.
    ASSERT_TRUE(m_provider.GetOfflineLanguages(languages));
    EXPECT_TRUE(languages.empty());

    Store("All sites", 5, 1, kPages);
    Store("Alle Seiten", 5, 3, kPages);
    // Language 1 was stored first and is only updated here, so language 3 remains the newest row
    // and comes first.
    Store("Every site", 5, 1, kPages);
    ASSERT_TRUE(m_provider.GetOfflineLanguages(languages));
    EXPECT_EQ((std::vector<int>{3, 1}), languages) << "an update leaves the row where it was";

    // A new site id makes a new row for language 1, which now comes before 3; the language is
    // still listed once.
    Store("Another global site", 6, 1, kPages);
    languages.clear();
    ASSERT_TRUE(m_provider.GetOfflineLanguages(languages));
    EXPECT_EQ((std::vector<int>{1, 3}), languages);
}

TEST_F(OfflineDataTest, HiddenRowsAreSkippedInRowOrder)
{
    // CreateDB runs any script, here one that writes rows directly. The second column is the
    // language and the fifth the hidden flag, so page 10 is hidden.
    ASSERT_TRUE(m_provider.CreateDB("INSERT INTO OffLineSite VALUES(5, 1, 'G');"
                                    "INSERT INTO OffLinePage VALUES(30, 1, 1, 1, 0, 'c');"
                                    "INSERT INTO OffLinePage VALUES(10, 1, 2, 2, 1, 'a');"
                                    "INSERT INTO OffLinePage VALUES(20, 1, 3, 3, 0, 'b');"));
    OwnedSites sites;
    ASSERT_TRUE(m_provider.FillOfflineData(sites, 1));
    // Page 30 comes before 20 because it was inserted first; sorting by id would turn them round.
    EXPECT_EQ(PagesOf(*sites[0]), (std::vector<PageRow>{{30, "c", 1, 1}, {20, "b", 3, 3}}));
}

TEST_F(OfflineDataTest, LostPageStaysHiddenAndChangedPagesAreUpdated)
{
    Store("All sites", 5, 2, kPages);
    // Against kPages, 12 and 13 are gone, 14 is changed, 15 is new and 11 is given twice. The lost
    // pages keep their rows with the flag set, and 11 must neither fail the update nor appear
    // twice.
    Store("Every site", 5, 2,
          {{14, "Motorbikes", 70, 80}, {11, "Cars", 1, 2}, {15, "Buses", 9, 9}, {11, "Cars", 1, 2}});

    EXPECT_EQ(Ids("SELECT pageId FROM OffLinePage WHERE isHidden = 1 ORDER BY pageId"), (std::vector<size_t>{12, 13}));
    EXPECT_EQ(Ids("SELECT pageId FROM OffLinePage WHERE isHidden = 0 ORDER BY pageId"),
              (std::vector<size_t>{11, 14, 15}));
    OwnedSites sites;
    ASSERT_TRUE(m_provider.FillOfflineData(sites, 2));
    EXPECT_EQ(sites[0]->GetName(), "Every site");
    // Page 14 led the new list but keeps the place of its old row, after 11; 15 is appended.
    EXPECT_EQ(PagesOf(*sites[0]),
              (std::vector<PageRow>{{11, "Cars", 1, 2}, {14, "Motorbikes", 70, 80}, {15, "Buses", 9, 9}}))
        << "pages come in the order they were first stored";
    size_t count = 0;
    EXPECT_TRUE(m_provider.GetCount("SELECT count(*) FROM OffLineSite", count));
    EXPECT_EQ(count, 1u);
}

TEST_F(OfflineDataTest, OutsideNamesCannotChangeTheStatements)
{
    // The quote would end an SQL string and the percent signs would act in a format string. The
    // NUL is joined on separately because a literal converted to wxString ends at its first NUL.
    const wxString hostile = wxString("x'); DROP TABLE OffLinePage; --") + wxUniChar(0) + L"%s %d \u00e9";
    Store(hostile, 5, 2, {{11, hostile, 1, 2}});

    OwnedSites sites;
    ASSERT_TRUE(m_provider.FillOfflineData(sites, 2));
    const wxString stored = L"x'); DROP TABLE OffLinePage; --%s %d \u00e9";
    EXPECT_EQ(sites[0]->GetName(), stored) << "quotes kept, the NUL dropped";
    EXPECT_EQ(PagesOf(*sites[0]), (std::vector<PageRow>{{11, stored, 1, 2}}));
    // The check fails when a table is missing, so this also shows that the DROP did not run.
    EXPECT_TRUE(m_provider.CheckDB());
}

// Regression: the copy used to be written as many transactions, the first hiding every
// page; a later failure left pages of the current site hidden for the next off-line start.
TEST_F(OfflineDataTest, FailedUpdateKeepsThePreviousCopyWhole)
{
    Store("All sites", 5, 2, kPages);
    // The trigger makes SQLite refuse page 99 alone, so the update fails on one of its rows while
    // the others are valid.
    ASSERT_TRUE(m_provider.CreateDB("CREATE TRIGGER refuse BEFORE INSERT ON OffLinePage WHEN NEW.pageId = 99 "
                                    "BEGIN SELECT RAISE(ABORT, 'refused'); END;"));
    // Created after the set-up, so that it holds just the messages of the failing update.
    Dravnel::Test::LogCapture log;
    Store("Renamed", 5, 2, {{11, "Renamed cars", 1, 2}, {99, "refused", 1, 1}});

    const std::vector<wxString> errors = log.Texts();
    // Has to be fatal, since both messages are read by index below: first the failed call, then
    // SQLite's reason.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_TRUE(errors[0].StartsWith("Failed: CDatabase::ExecuteNonQuery(")) << errors[0];
    EXPECT_TRUE(errors[1].Contains("refused")) << errors[1];
    OwnedSites sites;
    ASSERT_TRUE(m_provider.FillOfflineData(sites, 2));
    EXPECT_EQ(sites[0]->GetName(), "All sites");
    // Had part of the update stayed, page 11 would be renamed or pages 12 to 14, absent from the
    // new list, would be hidden.
    EXPECT_EQ(PagesOf(*sites[0]), kPages);
}
