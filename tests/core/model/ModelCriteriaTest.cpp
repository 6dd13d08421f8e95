/*
 * Checks how the model prepares, stores and deletes search requests, reloads the bin, finds sites
 * and pages, and builds an offer's detail. The fixture assembles a small tree of sites and pages
 * by hand in the model's storage data, where classifieds pages point to global pages by id. Tests
 * then hang workflows and parameters on page 200 before they ask the model for a request, because
 * the request takes its defaults from its page at that moment. Settings and the page-to-site hash
 * are reached through singletons.
 */
#include "ModelFixture.h"
#include "configuration/FieldInfo.h"
#include "configuration/Settings.h"
#include "core/model/StorageData.h"
#include "data/ArraySizeT.h"
#include "data/CatalogItem.h"
#include "data/ClassValue.h"
#include "data/Contact.h"
#include "data/DateTimeIndex.h"
#include "data/DetailInfo.h"
#include "data/DetailInfoHendler.h"
#include "data/Parameter.h"
#include "data/ParameterValue.h"
#include "data/Priority.h"
#include "data/SearchCriteria.h"
#include "data/SearchCriteriaParameter.h"
#include "data/ShortIndexStruct.h"
#include "data/SitePageDetector.h"
#include "data/WebPage.h"
#include "data/WebPages.h"
#include "data/WebSite.h"
#include "data/WorkflowData.h"
#include "database/DataBaseProvider.h"
#include "support/LogCapture.h"
#include "workflowcore/Manager.h"
#include "workflowcore/WorkFlowCore.h"

#include <wx/datetime.h>

namespace Dravnel::Test
{

namespace
{

using Core::CatalogItems;
using Core::ParameterValue;
using Core::SearchCriteria;
using Core::WebPage;
using Core::WebSite;
using Core::WorkflowData;

/// A global site (id 1, page 100), a classifieds site (id 2, pages 200 and 201 for the
/// global pages 100 and 101) and a second one (id 3, page 300 for global page 101).
class ModelCriteriaTest : public ModelFixture
{
protected:
    void SetUp() override
    {
        ModelFixture::SetUp();
        ASSERT_TRUE(Model().InitDB("dravnel.db"));
        WebSite* global = AddSite(1, WebSite::WEB_SITE_GLOBAL);
        // Page 100 is itself a global page, so its own global id is 0.
        AddPage(global, 100, 0);
        WebSite* demo = AddSite(2, WebSite::WEB_SITE_CLASSIFIEDS);
        // Kept in m_page: the helpers for parameters and requests work on this page.
        m_page = AddPage(demo, 200, 100);
        AddPage(demo, 201, 101);
        AddPage(AddSite(3, WebSite::WEB_SITE_CLASSIFIEDS), 300, 101);
    }

    WebSite* AddSite(size_t id, WebSite::WebSiteType type)
    {
        auto* site = new WebSite(wxString::Format("site %zu", id), type, static_cast<unsigned long>(id), false,
                                 new Core::Priority(Core::Priority::PRIORITY_TYPE_NORMAL, 1), nullptr);
        site->SetId(id);
        Model().GetStorageData()->GetSites().Add(site);
        return site;
    }

    WebPage* AddPage(WebSite* site, size_t id, size_t globalId)
    {
        auto* page = new WebPage(wxString::Format("page %zu", id), site);
        page->SetId(id);
        page->SetGlobalPageId(globalId);
        site->GetWebPages().Add(page);
        // Maps the page id to the site id, for example 201 to 2. The site must have its id by now,
        // which AddSite() sees to.
        Core::SitePageDetector::GetInstance()->GetHash()[id] = site->GetId();
        return page;
    }

    static WorkflowData* AddWorkflow(WebPage* page, WorkflowData::WorkflowType type,
                                     WorkflowData::WorkflowActionType action)
    {
        auto* workflow = new WorkflowData(type, action, Core::Priority::PRIORITY_TYPE_NORMAL, nullptr);
        page->GetWorkflows().Add(workflow);
        return workflow;
    }

    /// A site parameter whose values are flagged by the letters: 'd' default, 'a' any,
    /// '-' neither; the page allows every one of them.
    Core::Parameter* AddParameter(const wxString& name, const char* flags)
    {
        WebSite* site = m_page->GetWebSite();
        auto* parameter = new Core::Parameter(Core::Parameter::SEND_PARAMETER, 1, name, nullptr,
                                              Core::Parameter::RANGE_SIGN_NONE, nullptr, nullptr);
        // Gives the first parameter of the site id 10, the second 11, and so on, which keeps them
        // distinct.
        parameter->SetId(site->GetParameters().GetCount() + 10);
        // One value per letter. "-da" makes three values, built with 100, 101 and 102, of which
        // the second is the default and the third the any-value.
        for (int i = 0; flags[i]; ++i)
            parameter->GetValues().Add(new ParameterValue(100 + i, 0, 1.0, i, nullptr, name, name,
                                                          new Core::ClassValue(i), flags[i] == 'd', flags[i] == 'a'));
        // Taken before Add(), so it is the position the parameter is about to get. The page refers
        // to a value by the pair of parameter position and value position.
        const size_t position = site->GetParameters().GetCount();
        site->GetParameters().Add(parameter);
        for (int i = 0; flags[i]; ++i)
            m_page->GetParameterIndexes().Add(position, static_cast<size_t>(i));
        return parameter;
    }

    /// A new request of the page, with its defaults, stored and scheduled on the page.
    SearchCriteria* StoredRequest()
    {
        // The defaults are filled in before the insert so that they are stored too. The request
        // joins the page after that, when it has its database id.
        auto* criteria = new SearchCriteria(0, "golf", SearchCriteria::SEARCH_CRITERIA_LOCAL, m_page, 0);
        Model().InitializeNewCriteria(criteria);
        EXPECT_TRUE(Model().InsertCriteria(criteria));
        m_page->GetCriterias().Add(criteria);
        return criteria;
    }

    size_t StoreOffer(size_t pageId, int state) { return ModelFixture::StoreOffer(pageId, 100, state); }

    WebPage* m_page = nullptr;
};

TEST_F(ModelCriteriaTest, NewRequestGetsTheSettingsAndItsPagesDefaults)
{
    // Has to be set before the request is initialised. The 5 is not the limit itself: the request
    // ends up with 50 messages.
    Configuration::Settings::GetInstance()->GetField("Model", "DefMessageCount")->GetValue() = wxVariant(5L);
    AddWorkflow(m_page, WorkflowData::WORKFLOW_TYPE_REFRESH_ITEM, WorkflowData::WORKFLOW_ACTION_REFRESH_ITEM);
    // The request must get this workflow: it is neither the first of the page nor the last, but
    // the first one that searches.
    WorkflowData* search =
        AddWorkflow(m_page, WorkflowData::WORKFLOW_TYPE_SEARCH, WorkflowData::WORKFLOW_ACTION_SEARCH);
    AddWorkflow(m_page, WorkflowData::WORKFLOW_TYPE_SEARCH, WorkflowData::WORKFLOW_ACTION_SEARCH);
    // The three parameters cover the choice of a value: "color" has both a default and an
    // any-value, and the default wins; "body" has no default, so its any-value is taken; "fuel"
    // has neither and stays without a value.
    const Core::Parameter* color = AddParameter("color", "-da");
    const Core::Parameter* body = AddParameter("body", "a-");
    AddParameter("fuel", "-");

    SearchCriteria criteria(0, "new", SearchCriteria::SEARCH_CRITERIA_LOCAL, m_page, 0);
    // Read before the call, so the request's start time can be equal or later. Ticks are whole
    // seconds, and both often fall into the same one.
    const int64_t before = wxDateTime::Now().GetTicks();
    Model().InitializeNewCriteria(&criteria);

    ASSERT_EQ(1u, criteria.GetDateTimeIndexes().GetCount());
    EXPECT_GE(criteria.GetDateTimeIndexes()[0]->time, before);
    EXPECT_EQ(0u, criteria.GetDateTimeIndexes()[0]->number);
    EXPECT_DOUBLE_EQ(3.0, criteria.GetPriority()->GetPower());
    EXPECT_EQ(50u, criteria.GetMaxMessagesCount());
    EXPECT_EQ(8, criteria.GetRefreshTimePeriod());
    EXPECT_EQ(search, criteria.GetWorkflowData());

    ASSERT_EQ(3u, criteria.GetParameters().GetCount());
    const Core::SearchCriteriaParameter* first = criteria.GetParameters()[0];
    EXPECT_EQ(color, first->GetParameter());
    EXPECT_EQ(color->GetValues()[1], first->GetValue());
    EXPECT_EQ(color->GetValues()[1], first->GetDefaultValue());
    EXPECT_TRUE(first->IsNew());
    const Core::SearchCriteriaParameter* second = criteria.GetParameters()[1];
    EXPECT_EQ(body->GetValues()[0], second->GetValue()) << "the any-value when there is no default";
    // The any-value fills the value but is not passed off as a default.
    EXPECT_EQ(nullptr, second->GetDefaultValue());
    EXPECT_EQ(1u, second->GetParameterIndex());
    const Core::SearchCriteriaParameter* third = criteria.GetParameters()[2];
    EXPECT_EQ(nullptr, third->GetValue());
    EXPECT_EQ(nullptr, third->GetDefaultValue());
}

TEST_F(ModelCriteriaTest, ADefaultPeriodPastTheTableGivesANewRequestTheNearestPeriodOfTheTable)
{
    // An older options page had 21 positions: its settings may hold up to 20.
    Configuration::FieldInfo* period = Configuration::Settings::GetInstance()->GetField("Model", "DefRefreshTime");
    // Positions outside the table are pulled to its nearer end: 20 becomes 15 and -2 becomes 0,
    // while 15, the last valid one, is kept.
    for (const auto& [stored, expected] : {std::pair<long, int>{20, 15}, {15, 15}, {-2, 0}})
    {
        period->GetValue() = wxVariant(stored);
        SearchCriteria criteria(0, "new", SearchCriteria::SEARCH_CRITERIA_LOCAL, m_page, 0);
        Model().InitializeNewCriteria(&criteria);
        EXPECT_EQ(expected, criteria.GetRefreshTimePeriod()) << stored;
    }
}

TEST_F(ModelCriteriaTest, PageWithoutASearchWorkflowLeavesTheRequestWithout)
{
    // The type says search but the action does not, and that is not enough for the request to take
    // this workflow.
    AddWorkflow(m_page, WorkflowData::WORKFLOW_TYPE_SEARCH, WorkflowData::WORKFLOW_ACTION_REFRESH_ITEM);
    SearchCriteria criteria(0, "new", SearchCriteria::SEARCH_CRITERIA_LOCAL, m_page, 0);
    Model().InitializeNewCriteria(&criteria);
    EXPECT_EQ(nullptr, criteria.GetWorkflowData());
}

TEST_F(ModelCriteriaTest, RunStateIsMarkedDeletedOnlyAfterTheDatabaseDeleted)
{
    AddWorkflow(m_page, WorkflowData::WORKFLOW_TYPE_SEARCH, WorkflowData::WORKFLOW_ACTION_SEARCH);
    SearchCriteria* criteria = StoredRequest();
    ASSERT_NE(0u, criteria->GetId());
    ASSERT_TRUE(Model().CreateEngine());
    Core::Manager* manager = Model().GetCore()->GetFlowManager();
    ASSERT_EQ(criteria, manager->GetNextCriteriaAcordingExecuteList()) << "gives the request its run state";

    // Makes the database refuse the deletion. If the run state were marked first, the manager
    // would regard a request as deleted that is still stored.
    ASSERT_TRUE(Model().GetDataBaseProvider()->RunQuery(
        "CREATE TRIGGER KeepRequests BEFORE DELETE ON SearchCriteria BEGIN SELECT RAISE(ABORT, 'kept'); END;"));
    LogCapture log;
    EXPECT_FALSE(Model().DeleteCriteria(criteria));
    EXPECT_FALSE(manager->IsDeleted(criteria->GetId()));

    ASSERT_TRUE(Model().GetDataBaseProvider()->RunQuery("DROP TRIGGER KeepRequests;"));
    // The request object survives its deletion from the database; its id is read from it right
    // afterwards.
    EXPECT_TRUE(Model().DeleteCriteria(criteria));
    EXPECT_TRUE(manager->IsDeleted(criteria->GetId()));
}

TEST_F(ModelCriteriaTest, BinReloadTakesTheWholeBinWithoutPages)
{
    // Three offers have state 2, which the bin takes, and one has state 0, which it leaves out.
    // That gives 3 without a page filter and 1 for page 300.
    StoreOffer(200, 2);
    StoreOffer(200, 2);
    StoreOffer(300, 2);
    StoreOffer(200, 0);
    CatalogItems& bin = Model().GetStorageData()->GetBinItems();
    Core::ArraySizeT empty;
    Core::ArraySizeT pages;
    pages.Add(300);
    struct Case
    {
        const Core::ArraySizeT* pages;
        size_t expected;
    };
    // A null list and an empty one both mean no filter. Running the cases one after another also
    // shows that a reload replaces the rows; appended, the counts would be 3, 6 and 7.
    for (const Case& c : {Case{nullptr, 3}, Case{&empty, 3}, Case{&pages, 1}})
    {
        // Unsorted, the list holds no group rows: one row per offer.
        ASSERT_TRUE(Model().RereadBinItems(c.pages, CatalogItems::SORT_NONE, false));
        EXPECT_EQ(c.expected, bin.GetCount());
    }

    // A failed reload leaves the list empty, with the new order set.
    ASSERT_TRUE(Model().GetDataBaseProvider()->RunQuery("DROP TABLE CatalogItem;"));
    LogCapture log;
    EXPECT_FALSE(Model().RereadBinItems(nullptr, CatalogItems::SORT_YEAR, true));
    EXPECT_EQ(0u, bin.GetCount());
    EXPECT_EQ(CatalogItems::SORT_YEAR, bin.GetSortedBy());
}

TEST_F(ModelCriteriaTest, SitesAndPagesAreFoundAcrossTheLoadedSites)
{
    EXPECT_EQ(1u, Model().GetGlobalSite()->GetId());
    EXPECT_EQ(3u, Model().FindSiteByPageId(300)->GetId());
    EXPECT_EQ(nullptr, Model().FindSiteByPageId(999));

    // The loaded pages 201 and 300 name global page 101 already, but the fixture does not create
    // it.
    WebPage* global101 = new WebPage("global 101", Model().GetGlobalSite());
    global101->SetId(101);
    Model().GetGlobalSite()->GetWebPages().Add(global101);
    const std::unique_ptr<Core::WebPages> supported = Model().GetSupportedPages(global101);
    ASSERT_EQ(2u, supported->GetCount());
    // The result follows the order of the sites: page 201 of site 2 comes before page 300 of site
    // 3.
    EXPECT_EQ(201u, (*supported)[0]->GetId());
    EXPECT_EQ(300u, (*supported)[1]->GetId());
    // Page 200 is the one page that names global page 100.
    EXPECT_EQ(1u, Model().GetSupportedPages(Model().GetGlobalSite()->GetWebPages()[0])->GetCount());

    Core::WebSites& sites = Model().GetStorageData()->GetSites();
    WebSite* global = sites[0];
    // Takes the pointer out without destroying the site, which is put back at position 0 below. In
    // between just classifieds sites are left, and the lookup must give null.
    sites.RemoveAt(0);
    EXPECT_EQ(nullptr, Model().GetGlobalSite());
    sites.Insert(global, 0);
}

TEST_F(ModelCriteriaTest, DetailOfAnOfferWithoutStoredContactBuildsItsOwnContact)
{
    Core::DetailInfo detail;
    Core::CatalogItem offer;
    // No contact with this id is stored, so the detail cannot take one from the database.
    offer.SetContactId(77);
    // The detail travels as text inside the offer, and the model parses it back from there.
    offer.SetFullInfo(Core::DetailInfoHendler::CreateString(&detail));
    Model().FillDatailInfo(&offer);
    ASSERT_NE(nullptr, offer.GetDetailInfo());
    ASSERT_NE(nullptr, offer.GetDetailInfo()->GetContact());
    EXPECT_EQ(&offer, offer.GetDetailInfo()->GetContact()->GetSourceCatalogItem());

    // Comparing pointers shows that the detail is not built anew, so pointers held from the first
    // call stay usable.
    Core::DetailInfo* kept = offer.GetDetailInfo();
    Model().FillDatailInfo(&offer);
    EXPECT_EQ(kept, offer.GetDetailInfo()) << "a second call keeps what the first made";
}

} // namespace

} // namespace Dravnel::Test
