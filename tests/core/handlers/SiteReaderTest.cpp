/*
 * Reads site-definition and proxy texts through Handlers and checks the objects that come out,
 * down to pages, workflows and commands. DemoSites feeds the global text and then the classifieds
 * text to one reader, because the second text takes values and page links from the site read
 * first. Most tests walk the finished objects, while the parameterised one runs each text fixture
 * and compares what was logged, line by line, with the fixture's log file. The tests address
 * parameters, pages and commands by position, so reordering the demo texts means changing the
 * expected positions here.
 */
#include "SiteTextFixture.h"
#include "core/handlers/Handlers.h"
#include "data/ArrayParamValueItem.h"
#include "data/CommandData.h"
#include "data/NetworkSettings.h"
#include "data/Parameter.h"
#include "data/Proxies.h"
#include "data/ProxyData.h"
#include "data/ValueData.h"
#include "data/WebPage.h"
#include "data/WebSite.h"
#include "data/WorkflowData.h"
#include "data/ocr/OCRBlock.h"
#include "factory/WorkFlowFactory.h"
#include "support/LogCapture.h"
#include "support/TestPaths.h"

#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace Dravnel::Core;
using Dravnel::Test::LogCapture;
using Dravnel::Test::SiteTextFixture;

namespace
{

// Opened in binary so that the field end bytes and line breaks arrive unchanged. A file that
// cannot be opened gives an empty string, not an error, so a wrong name shows up only later, when
// the reader's result is checked.
std::string Demo(const std::string& name)
{
    std::ifstream in(std::string(DRAVNEL_TEST_DATA_DIR "/sitedef/demo/") + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Both arguments are zero-based positions, not ids: the value with id 100 in the global site is
// the one at 0, 0. The pointer is borrowed from the site and must not be used after the site is
// gone.
const ParameterValue* ValueOf(const WebSite& site, size_t parameterPosition, size_t valuePosition)
{
    return site.GetParameters()[parameterPosition]->GetValues()[valuePosition];
}

/// The factory's defaults that the crafted definitions are checked against.
void RegisterDefaults()
{
    // The default goes into the factory's single instance, so it outlives the test that registers
    // it and can be seen by later tests in the same process.
    auto* pageCount = new ValueData(nullptr, ValueData::VALUE_CONSTANT);
    pageCount->SetValue(new ClassValue(1));
    WorkFlowFactory::GetInstance()->AddCommandDefaultValue(COMMAND_TYPE_DOWNLOAD_FILE, "PAGE_COUNT", pageCount);
}

/// The global and the classifieds demo sites, read by one reader.
struct DemoSites
{
    // Declared first and therefore destroyed last: the reader is still alive while both sites are
    // being torn down.
    Handlers reader;
    std::unique_ptr<WebSite> global;
    std::unique_ptr<WebSite> classifieds;

    explicit DemoSites(bool withClassifieds = true)
    {
        // This must come before the classifieds text, whose values and pages refer to the global
        // site the reader keeps. The number passed along reappears as the web site index of the
        // commands: 2 for the classifieds site here.
        global.reset(reader.GetWebSite(Demo("global.site").c_str(), 0));
        if (withClassifieds)
            classifieds.reset(reader.GetWebSite(Demo("classifieds.site").c_str(), 2));
    }
    ~DemoSites()
    {
        // The classifieds pages hang under the global pages: the global site goes last.
        classifieds.reset();
    }
};

} // namespace

TEST(SiteReader, DemoGlobalSiteReadsFully)
{
    DemoSites demo;
    ASSERT_NE(nullptr, demo.global);
    const WebSite& site = *demo.global;
    EXPECT_EQ(demo.global.get(), demo.reader.GetGlobalSite());
    EXPECT_EQ(WebSite::WEB_SITE_GLOBAL, site.GetType());
    EXPECT_EQ("All sites", site.GetName());
    ASSERT_EQ(5u, site.GetParameters().GetCount());
    // Make 3 (of 2.5 and 3), model 1 (scores default to 1), the price pair 1 + 1, fuel 1.
    EXPECT_EQ(3, site.GetParameters()[0]->GetMaxScore());
    // One term for each of the five parameters, 7 in all. A parameter counts with the highest
    // score among its values, not with their sum, so make adds 3 and not 5.5.
    EXPECT_EQ(3 + 1 + 1 + 1 + 1, site.GetSumMaxScore());
    EXPECT_EQ("BMW", ValueOf(site, 0, 1)->GetValue()->GetString()); // parameter values are upper case
    EXPECT_TRUE(ValueOf(site, 0, 2)->IsDefaultValue());
    EXPECT_TRUE(ValueOf(site, 0, 2)->IsAnyValue());
    EXPECT_EQ(Parameter::GetText(Parameter::CMT_MODEL), site.GetParameters()[1]->GetParameterUI()->GetText());
    const Parameter& priceFrom = *site.GetParameters()[2];
    // A range names both ends by parameter position, its own included: the parameter at 2 is the
    // lower end and the one at 3 the upper end.
    ASSERT_NE(nullptr, priceFrom.GetRange());
    EXPECT_EQ(2u, priceFrom.GetRange()->GetIndexFrom());
    EXPECT_EQ(3u, priceFrom.GetRange()->GetIndexTo());
    EXPECT_EQ("Price*", priceFrom.GetParameterUI()->GetText());
    EXPECT_NE(nullptr, priceFrom.GetParameterUI()->GetValidateExpression());
    EXPECT_NE(nullptr, site.GetParameters()[4]->GetParameterUI()->GetDependentChanges());
    // Pointers are compared, so the map keyed by value id has to lead to the same object that the
    // parameter lists, not to an equal copy.
    EXPECT_EQ(ValueOf(site, 0, 0), site.GetParameterValues().at(100));
    // Page 1001 takes the make away: four parameters remain.
    ASSERT_EQ(2u, site.GetWebPages().GetCount());
    EXPECT_EQ(5u, site.GetWebPages()[0]->GetParameterIndexes().GetCount());
    EXPECT_EQ(4u, site.GetWebPages()[1]->GetParameterIndexes().GetCount());
}

TEST(SiteReader, DemoClassifiedsSiteReadsFully)
{
    DemoSites demo;
    ASSERT_NE(nullptr, demo.classifieds);
    const WebSite& site = *demo.classifieds;
    EXPECT_EQ(demo.global.get(), demo.reader.GetGlobalSite());
    EXPECT_EQ(2u, site.GetId());
    EXPECT_EQ(2, site.GetSourceLandId());
    EXPECT_EQ(300, site.GetMinimumRefreshTime());
    EXPECT_EQ("49,43", site.GetProxyCountryIDs());
    EXPECT_DOUBLE_EQ(2.5, site.GetPriority()->GetPower());
    ASSERT_EQ(2u, site.GetAjaxUrls().GetCount()); // the empty field between them is skipped
    EXPECT_EQ("127.0.0.1:8080/js/extra.js", site.GetAjaxUrls()[1]);
    ASSERT_NE(nullptr, site.GetNetworkSettings());
    EXPECT_EQ("GET", site.GetNetworkSettings()->GetHttpMethod());
    EXPECT_EQ("HTTP/1.1", site.GetNetworkSettings()->GetHttpVersion());
    EXPECT_TRUE(site.GetNetworkSettings()->GetKeepAlive());

    // Exception values lean on the global values.
    const ParameterValue& audi = *ValueOf(site, 0, 0);
    // One value carries three spellings: the text as Audi, the value for comparing in upper case,
    // and the send value in lower case. Mixing them up would still look plausible, so each is
    // checked.
    EXPECT_EQ("Audi", audi.GetText());
    EXPECT_DOUBLE_EQ(2.5, audi.GetCompareScore());
    EXPECT_EQ("AUDI", audi.GetValue()->GetString());
    EXPECT_EQ("audi", audi.GetSendValue());
    EXPECT_EQ("bmw", ValueOf(site, 0, 1)->GetValue()->GetString()); // read with the global type, not upper-cased
    EXPECT_EQ("q7", ValueOf(site, 1, 1)->GetText());
    EXPECT_EQ("Q7", ValueOf(site, 1, 1)->GetValue()->GetString());
    EXPECT_EQ(Parameter::GetText(Parameter::CMT_MARK), site.GetParameters()[0]->GetParameterUI()->GetText());
    // An empty compare type is the global parameter's of the same model type.
    EXPECT_EQ(ParameterUI::COMPARE_NOT_SCORED, site.GetParameters()[0]->GetParameterUI()->GetCompareType());
    EXPECT_EQ(ParameterUI::COMPARE_SMALLER_IS_BETTER, site.GetParameters()[2]->GetParameterUI()->GetCompareType());
    // Full values with a global id take text and score from the global value.
    EXPECT_EQ("Diesel", ValueOf(site, 4, 0)->GetText());
    EXPECT_DOUBLE_EQ(0.5, ValueOf(site, 4, 0)->GetCompareScore());
    EXPECT_EQ(1u, ValueOf(site, 4, 0)->GetRange()->GetIndexTo());
    EXPECT_EQ(3 + 1 + 1 + 1, site.GetSumMaxScore());

    // Parse descriptions: the extraction script and the OCR block joined with the site's masks.
    const ParameterParseInfo& phone = *site.GetParameters()[3]->GetParseInfo();
    EXPECT_NE(nullptr, phone.GetExtractScript());
    ASSERT_NE(nullptr, phone.GetScriptOCR());
    EXPECT_FALSE(phone.GetScriptOCR()->GetBlocks().front()->GetMask().GetCount() == 0);
    // The two flags are read independently: the phone is optimistic, while the parameter at 2 is
    // critical without being optimistic.
    EXPECT_TRUE(phone.IsOptimisticSearch());
    EXPECT_TRUE(site.GetParameters()[2]->GetParseInfo()->IsCritical());
    EXPECT_FALSE(site.GetParameters()[2]->GetParseInfo()->IsOptimisticSearch());

    // Pages hang under the global pages; their offered values follow the pairs.
    ASSERT_EQ(2u, site.GetWebPages().GetCount());
    const WebPage& cars = *site.GetWebPages()[0];
    // The link runs both ways: the page knows its global page, and the global page lists it as its
    // first child. That back link is why the order in which the sites are destroyed matters.
    EXPECT_EQ(demo.global->GetWebPages()[0], cars.GetGlobalPage());
    EXPECT_EQ(0, demo.global->GetWebPages()[0]->GetChildren().Index(&cars));
    // Mode 0: the pairs' values, and the phone, which lists no values, by its pair with value 0.
    ASSERT_EQ(4u, cars.GetParameterIndexes().GetCount());
    EXPECT_EQ(2u, cars.GetParameterIndexes()[0]->GetValuesIndexes()->GetCount());
    EXPECT_EQ(2u, cars.GetParameterIndexes()[0]->GetCount()); // both keyed for extraction
    // An entry's position on the page is not the parameter's position in the site: entry 2 stands
    // for parameter 3. Code that needs the parameter has to go through GetParameterIndex.
    EXPECT_EQ(3u, cars.GetParameterIndexes()[2]->GetParameterIndex());
    EXPECT_EQ(0u, cars.GetParameterIndexes()[2]->GetValuesIndexes()->GetCount());
    const WebPage& vans = *site.GetWebPages()[1];
    // Mode 1: the model goes, one fuel value goes; the phone, without values, is offered too.
    ASSERT_EQ(4u, vans.GetParameterIndexes().GetCount());
    EXPECT_EQ(3u, vans.GetParameterIndexes()[2]->GetParameterIndex());
    EXPECT_EQ(0u, vans.GetParameterIndexes()[2]->GetValuesIndexes()->GetCount());
    EXPECT_EQ(1u, vans.GetParameterIndexes()[3]->GetValuesIndexes()->GetCount());

    // Workflows: linked commands, typed values, bindings and stamps.
    const WorkflowData& search = *cars.GetWorkflows()[0];
    ASSERT_EQ(3u, search.GetCommands().GetCount());
    const CommandData& download = *search.GetCommands()[1];
    // The middle one of three commands has one neighbour on each side, which shows that links are
    // filled in both directions.
    EXPECT_EQ(1u, download.GetPreviousCommandIds().GetCount());
    EXPECT_EQ(1u, download.GetNextCommandIds().GetCount());
    ASSERT_NE(nullptr, download.GetSettings());
    EXPECT_EQ(25, download.GetSettings()->GetMaxThreadsNumbers());
    EXPECT_EQ(3, download.GetSettings()->GetRepeatNumbers());
    EXPECT_EQ(10, download.GetSettings()->GetRepeatTimeoutSleep());
    // The command has network settings of its own: it posts, although the site's settings say GET.
    EXPECT_EQ("POST", download.GetSettings()->GetNetworkSettings()->GetHttpMethod());
    EXPECT_EQ(ClassValue::TYPE_INT, download.GetValuesHashMap().Find("PAGE_COUNT")->GetValue()->GetType());
    const CommandData& offers = *search.GetCommands()[2];
    EXPECT_NE(nullptr, offers.GetValuesHashMap().Find("SCRIPT")->GetValue()->GetParserScript());
    // The binding must be the site's own value object, hence the comparison by address with the
    // audi value taken above.
    EXPECT_EQ(&audi, offers.GetValuesHashMap().Find("MAKE")->GetParameterValue());
    EXPECT_TRUE(offers.GetValuesHashMap().Find("MAKE")->IsStable());
    // The stamps tell where a command belongs: 2 is the number given to GetWebSite, and 0 is the
    // position of the cars page.
    EXPECT_EQ(2u, offers.GetWebSiteIndex());
    EXPECT_EQ(0u, offers.GetPageIndex());
    EXPECT_EQ("http://127.0.0.1:8080", search.GetValuesHashMap().Find("BASE_URL")->GetValue()->GetString());
    // This workflow belongs to the site and not to a page, and its commands are stamped with the
    // site's number all the same.
    const CommandData& detail = *site.GetWorkflows()[0]->GetCommands()[1];
    EXPECT_EQ(3u, detail.GetValuesHashMap().Find("IDS")->GetValue()->GetIds()->GetCount());
    EXPECT_EQ(2u, detail.GetWebSiteIndex());
}

// The additional text extends a site that has already been read: the page and the site each end up
// with two workflows. The number passed in, 4, is expected on the page's first workflow as well,
// where the plain read leaves 2, so the stamps of the whole site follow the latest call.
TEST(SiteReader, DemoAdditionalDataAddsWorkflows)
{
    DemoSites demo;
    ASSERT_NE(nullptr, demo.classifieds);
    ASSERT_TRUE(
        demo.reader.FillWorkflowsForWebSite(demo.classifieds.get(), Demo("classifieds_additional.site").c_str(), 4));
    const WebPage& cars = *demo.classifieds->GetWebPages()[0];
    ASSERT_EQ(2u, cars.GetWorkflows().GetCount());
    EXPECT_EQ(1u, cars.GetWorkflows()[1]->GetCommands()[0]->GetWorkflowIndex());
    ASSERT_EQ(2u, demo.classifieds->GetWorkflows().GetCount());
    EXPECT_EQ(4u, demo.classifieds->GetWorkflows()[1]->GetCommands()[0]->GetWebSiteIndex());
    EXPECT_EQ(4u, cars.GetWorkflows()[0]->GetCommands()[0]->GetWebSiteIndex());
}

TEST(SiteReader, ReadingASecondGlobalSiteMakesItTheGlobalSite)
{
    DemoSites demo;
    std::unique_ptr<WebSite> second(demo.reader.GetWebSite(Demo("global.site").c_str(), 3));
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(second.get(), demo.reader.GetGlobalSite());
    // Locals are destroyed in reverse order, so the second global site would go before the
    // classifieds site held by demo. Resetting it here makes the classifieds site go first.
    demo.classifieds.reset();
}

TEST(SiteReader, ProxyList)
{
    Handlers reader;
    Proxies proxies;
    // A status line comes first, then one element per proxy with fields ended by the \v byte. The
    // scheme is cut from the address and the port split off, giving 3128; login and password are
    // the third and fourth fields. The second proxy names no port and gets 80.
    reader.FillProxies("SUCCESS_TRANSACTION\n<wpxs><wpx>http://10.0.0.1:3128\vx\vu\vp\v</wpx>"
                       "<wpx>10.0.0.2\v\v\v\v</wpx></wpxs>",
                       &proxies);
    ASSERT_EQ(2u, proxies.GetCount());
    EXPECT_EQ("10.0.0.1", proxies[0]->GetHost());
    EXPECT_EQ(3128, proxies[0]->GetPort());
    EXPECT_EQ("u", proxies[0]->GetLogin());
    EXPECT_EQ("p", proxies[0]->GetPassword());
    EXPECT_EQ(80, proxies[1]->GetPort());
    for (size_t i = 0; i < proxies.GetCount(); ++i)
        delete proxies[i];
    // Neither a bare status nor a list without its outer element may add entries or clear the
    // list. The entries were freed above but their pointers remain in the list, so from here on
    // only the count may be read.
    reader.FillProxies("SUCCESS", &proxies);
    reader.FillProxies("SUCCESS_TRANSACTION\n<wpx></wpx>", &proxies);
    EXPECT_EQ(2u, proxies.GetCount());
}

// Has no state; it gives the test its parameter, the case name. The name also steers the test: its
// prefix selects the reader call and the expected outcome.
class SiteReaderCase : public testing::TestWithParam<std::string>
{
};

TEST_P(SiteReaderCase, LogsAndRejects)
{
    RegisterDefaults();
    const std::string& name = GetParam();
    // Searching backwards from position 0 can match only at the start, so this is a test for the
    // prefix. The same idiom below recognises the ok_ cases.
    const bool additional = name.rfind("additional_", 0) == 0;
    // A crafted site is read after the global site alone, so that its pages are the only
    // children the global pages can have.
    DemoSites demo(additional);
    ASSERT_NE(nullptr, demo.global);
    const std::string text = SiteTextFixture::Text("site", name);
    // Capturing starts after the demo sites and the fixture have been read, so anything logged
    // during that setup stays out of the comparison.
    LogCapture log;
    if (additional)
    {
        const size_t workflows = demo.classifieds->GetWorkflows().GetCount();
        WebSite* site = name == "additional_null_site" ? nullptr : demo.classifieds.get();
        // Every additional case has to fail. Only names containing "wrong" also demand that the
        // site's workflow count is unchanged; the others promise nothing about it.
        EXPECT_FALSE(demo.reader.FillWorkflowsForWebSite(site, text.c_str(), 1));
        if (name.find("wrong") != std::string::npos)
        {
            EXPECT_EQ(workflows, demo.classifieds->GetWorkflows().GetCount());
        }
    }
    else
    {
        std::unique_ptr<WebSite> site(demo.reader.GetWebSite(text.c_str(), 1));
        // Checks both directions: an ok_ case must give a site and any other name must give null.
        // In the loop below a rejected site is compared as null, so a page left behind under a
        // global page fails there, while an accepted site must own every child found.
        EXPECT_EQ(name.rfind("ok_", 0) == 0, site != nullptr);
        // No page of a rejected site stays reachable from the global pages.
        for (WebPage* global : demo.global->GetWebPages())
            for (WebPage* child : global->GetChildren())
                EXPECT_EQ(site.get(), child->GetWebSite());
        // After a rejection the reader may point at no site or at the global one, but not at the
        // site it gave up.
        if (!site)
        {
            EXPECT_TRUE(demo.reader.GetCurrentSite() == nullptr || demo.reader.GetCurrentSite() == demo.global.get());
        }
        // Holds for accepted texts too: a crafted site must not take over the global role.
        EXPECT_EQ(demo.global.get(), demo.reader.GetGlobalSite());
    }
    // Number, order and wording of the lines all count. A case without a log file expects no
    // lines, since a file that cannot be opened reads as empty.
    EXPECT_EQ(SiteTextFixture::ExpectedLog("site", name), log.Texts());
}

// The case name becomes part of the test name, so fixture files may use only letters, digits and
// underscores in their names.
INSTANTIATE_TEST_SUITE_P(Site, SiteReaderCase, testing::ValuesIn(SiteTextFixture::Cases("site")),
                         [](const testing::TestParamInfo<std::string>& param) { return param.param; });
