/*
 * Checks page and site lookups, the priority sum over requests, the names of search tree nodes and
 * the parsing of mask sets. The first three use the TestSites fixture, adding further sites where
 * one is not enough. Pages added through SiteBuilder are also recorded in the shared
 * SitePageDetector table, which the fixture deletes at its end. Sites added in a test are declared
 * after the fixture and so are destroyed before it.
 */
#include "SiteBuilder.h"
#include "data/CombinationCriteria.h"
#include "data/WebSites.h"

#include <gtest/gtest.h>

using namespace Dravnel::Core;
using Dravnel::Test::SiteBuilder;
using Dravnel::Test::TestSites;

TEST(WebSite, PageAndSiteLookups)
{
    TestSites sites;
    SiteBuilder third("third", WebSite::WEB_SITE_CLASSIFIEDS, 3);
    WebPage* first = third.AddPage(300, "first", sites.globalPage);
    // Has the same id as the page before it, so the lookup has to return the one added first.
    third.AddPage(300, "duplicate");

    EXPECT_EQ(first, third.Site()->FindPageByPageId(300));
    // Page 200 exists, but on another site: this lookup covers the site's own pages only.
    EXPECT_EQ(nullptr, third.Site()->FindPageByPageId(200));

    WebSites list;
    list.Add(sites.global.Site());
    list.Add(sites.site.Site());
    list.Add(third.Site());
    EXPECT_EQ(sites.site.Site(), list.FindSiteByPageId(200));
    EXPECT_EQ(third.Site(), list.FindSiteByPageId(300));
    EXPECT_EQ(nullptr, list.FindSiteByPageId(999));
    // The lookup adds nothing to the table.
    EXPECT_EQ(0u, (*SitePageDetector::GetInstance())[999]);
    EXPECT_EQ(0u, SitePageDetector::GetInstance()->GetHash().count(999));

    // Children of a global page come in the order their sites were read.
    ASSERT_EQ(2u, sites.globalPage->GetChildren().GetCount());
    EXPECT_EQ(sites.page, sites.globalPage->GetChildren()[0]);
    EXPECT_EQ(first, sites.globalPage->GetChildren()[1]);
    // The classifieds page goes before the global site does.
    sites.globalPage->GetChildren().Remove(first);
}

// Expects 2.5, the enabled request alone. The disabled one (5) and the child (7) are left out;
// counting everything would give 14.5.
TEST(WebSite, SumOfCriteriaPrioritiesCountsEnabledTopLevelRequests)
{
    TestSites sites;
    EXPECT_EQ(0.0, sites.site.Site()->GetSumCriteriasPriority());

    SearchCriteria* enabled = SiteBuilder::MakeCriteria(sites.page, 1, "enabled");
    enabled->GetPriority()->SetPower(2.5);
    SearchCriteria* disabled = SiteBuilder::MakeCriteria(sites.page, 2, "disabled");
    disabled->GetPriority()->SetPower(5);
    disabled->SetEnabled(false);
    SearchCriteria* child = SiteBuilder::MakeCriteria(sites.page, 3, "child");
    child->GetPriority()->SetPower(7);
    // The child is reachable only through its parent, not through the page's own list.
    enabled->GetChildren().Add(child);
    sites.page->GetCriterias().Add(enabled);
    sites.page->GetCriterias().Add(disabled);

    EXPECT_EQ(2.5, sites.site.Site()->GetSumCriteriasPriority());
}

TEST(WebSite, NamesOfSearchTreeNodes)
{
    TestSites sites;
    std::unique_ptr<SearchCriteria> criteria(SiteBuilder::MakeCriteria(sites.page, 1, "My Search"));
    SiteBuilder unnamed("", WebSite::WEB_SITE_CLASSIFIEDS, 4);
    WebPage* unnamedPage = unnamed.AddPage(400, "Trucks");

    const CombinationCriteria siteNode(sites.site.Site()), pageNode(sites.page), criteriaNode(criteria.get()),
        unnamedNode(unnamedPage);
    // Only the site name is put in upper case; page and request names keep theirs. An empty site
    // name still leaves its slash, as in "/Trucks".
    EXPECT_EQ("AUTOLAND", siteNode.GetName());
    EXPECT_EQ("AUTOLAND/Used", pageNode.GetName());
    EXPECT_EQ("AUTOLAND/Used/My Search", criteriaNode.GetName());
    EXPECT_EQ("/Trucks", unnamedNode.GetName());

    EXPECT_EQ(sites.site.Site(), criteriaNode.GetSite());
    EXPECT_EQ(sites.page, criteriaNode.GetPage());
    // A node answers for the levels above it and gives null for those below.
    EXPECT_EQ(nullptr, siteNode.GetPage());
    EXPECT_EQ(nullptr, pageNode.GetCriteria());
    // A site node covers all of its site's pages, a request node just the page it is on.
    EXPECT_EQ(sites.site.Site()->GetWebPageIds(), siteNode.GetPageIds());
    ASSERT_EQ(1u, criteriaNode.GetPageIds().GetCount());
    EXPECT_EQ(200u, criteriaNode.GetPageIds()[0]);
}

TEST(WebSite, OwnsItsMaskSets)
{
    // Deleting the site frees every mask set (the sanitizer build checks nothing leaks).
    auto site = std::make_unique<Dravnel::Core::WebSite>("masks", Dravnel::Core::WebSite::WEB_SITE_CLASSIFIEDS, 0,
                                                         false, nullptr, nullptr);
    // The \x0b character separates the two sets, and the dashed line splits "phone" into two
    // blocks. A hex escape takes in every hex digit that follows, so it ends here only because "n"
    // is not one; a following letter from a to f would be swallowed.
    site->GetMainMasksHash().Parse("name=>phone\r\n1\n.\n--------\n2\n..\n\x0bname=>other\r\n7\n.\n");
    EXPECT_EQ(2u, site->GetMainMasksHash().size());
    EXPECT_NE(nullptr, site->GetMainMasksHash()["phone"]);
}
