// The demo site's definition, written by make_sitedef.py for the running site's address and
// read by the site-definition reader: every procedure of its scripts runs over pages of the
// site and must give the values the offer generator made (cases in
// tests/data/demosite/procedures.txt); the OCR script reads the phone pictures; the content
// service serves the definition from the demo's service settings.
#include "ContentService.h"
#include "DemoSite.h"
#include "Pages.h"
#include "SiteClient.h"
#include "core/handlers/Handlers.h"
#include "data/CommandData.h"
#include "data/DependentChanges.h"
#include "data/DependentChangesItem.h"
#include "data/DependentChangesValues.h"
#include "data/HookValues.h"
#include "data/NetworkSettings.h"
#include "data/Parameter.h"
#include "data/ParameterId.h"
#include "data/ParameterParseInfo.h"
#include "data/ParameterUI.h"
#include "data/ParameterValue.h"
#include "data/ValueData.h"
#include "data/WebPage.h"
#include "data/WebSite.h"
#include "data/WorkflowData.h"
#include "data/ocr/OCRBlock.h"
#include "data/ocr/OCRScript.h"
#include "data/ocr/SimpleOCRPicture.h"
#include "data/ocr/SimpleReader.h"
#include "data/parserscript/ParserScript.h"
#include "data/parserscript/Procedure.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

#include <Poco/Process.h>
#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <set>
#include <sstream>

using namespace Dravnel::Core;
using Dravnel::DemoSite::DemoSite;
using Dravnel::DemoSite::Filter;
using Dravnel::DemoSite::Offer;
namespace Pages = Dravnel::DemoSite::Pages;

namespace
{

// The same conditions are built again as a Filter in FetchPages, and the page_url check rebuilds
// the next-page address from this text. A change here must be made in the filter too, or the
// listed offers no longer match the catalog page.
const char* const CatalogQuery = "make=toyota&make=ford&price_to=30000";

/// One line of procedures.txt.
struct ProcedureCase
{
    std::string script;
    std::string procedure;
    std::string page;
    // A keyword, not the literal result: either one of the loose checks in the test body, such as
    // fires or offers, or a kind that Expected turns into values for the offer on the page.
    std::string expected;
    int line = 0;
};

// GoogleTest finds this by its name and argument type and uses it to print the parameter of a
// failing case.
void PrintTo(const ProcedureCase& c, std::ostream* out)
{
    *out << "line " << c.line << ": " << c.script << ' ' << c.procedure << ' ' << c.page << ' ' << c.expected;
}

// Called when the parameterized tests are registered and again by the coverage test. If the file
// can't be opened the list is empty, and the coverage test then fails because no script has a
// case.
std::vector<ProcedureCase> ReadCases()
{
    std::vector<ProcedureCase> cases;
    std::ifstream in(DRAVNEL_TEST_DATA_DIR "/demosite/procedures.txt");
    std::string text;
    // Counts skipped lines too, so that the number in a failure message is the line to open in
    // procedures.txt.
    for (int line = 1; std::getline(in, text); ++line)
    {
        if (text.empty() || text[0] == '#')
            continue;
        ProcedureCase c;
        std::istringstream fields(text);
        // Fields are split at white space, so none of them can contain a space, and anything after
        // the fourth is ignored.
        fields >> c.script >> c.procedure >> c.page >> c.expected;
        c.line = line;
        cases.push_back(c);
    }
    return cases;
}

std::vector<std::string> Utf8(const wxArrayString& texts)
{
    std::vector<std::string> out;
    for (const wxString& text : texts)
        out.push_back(text.utf8_string());
    return out;
}

/// The pages, the read definition and the expected values, made once for all cases.
class DemoWorld
{
public:
    // Each step needs the one before it: the definition is written for the address of the running
    // site, and pages are cut with the scripts that were read. A failure is left in problem, which
    // each test asserts to be empty before it uses the rest.
    DemoWorld()
    {
        DemoSite::Options options;
        // Fixed so that the same offers are asked for on each run; the listed offers and the ones
        // with rarer features depend on the seed and the offer count.
        options.seed = 11;
        options.offers = 2000;
        options.gzip = false;
        options.variety.twoCurrencies = true;
        std::string error;
        if (!site.Start(options, error))
        {
            problem = "the demo site did not start: " + error;
            return;
        }
        address = site.Address();
        if (!WriteDefinition() || !ReadDefinition())
            return;
        FetchPages();
    }

    /// Scripts by the file name the definition source gives them.
    ParserScript* Script(const std::string& file) const
    {
        // Uses find rather than the index operator so that an unknown name doesn't add an entry.
        // Null means either an unknown name or a command that held no script.
        const auto found = scripts.find(file);
        return found == scripts.end() ? nullptr : found->second;
    }

    /// Answers a GET with the session cookie; the body (the site sends UTF-8 here).
    std::string Get(const std::string& target, std::string* location = nullptr)
    {
        // The first call, for /session, is made while session is still empty; later calls carry
        // the value FetchPages took from the site.
        Dravnel::Test::SiteRequest request;
        request.target = target;
        request.session = session;
        request.acceptGzip = false;
        const Dravnel::Test::SiteAnswer answer = Dravnel::Test::AskSite(site.Port(), request);
        if (location)
            *location = answer.location;
        return answer.body;
    }

    /// The pages of one kind, and the offer each one shows (null where none).
    struct Input
    {
        wxString text;
        // Points into DemoWorld::offers, so it is valid only as long as the world is.
        const Offer* offer = nullptr;
        // Index from 0 within the page kind. For pager entries it stands for the page number:
        // position 0 is page 1.
        size_t position = 0;
    };
    std::vector<Input> Inputs(const std::string& page) const
    {
        // An unknown page kind gives an empty list, which the test must reject itself, since a
        // loop over it would check nothing.
        const auto found = pages.find(page);
        return found == pages.end() ? std::vector<Input>() : found->second;
    }

    DemoSite site;
    std::string problem;
    std::string address;
    std::string session;
    Dravnel::Test::TempDir dir;
    // Declared before global and demo so that it is destroyed after them; demo, whose page points
    // to a page of global, goes first.
    Handlers reader;
    std::unique_ptr<WebSite> global;
    std::unique_ptr<WebSite> demo;
    // Raw pointers to scripts reached through demo; they must not be used after demo is reset.
    std::map<std::string, ParserScript*> scripts;
    const Parameter* phone = nullptr;
    // Warnings first and then errors, not in the order they were logged. A definition may be
    // accepted and still leave texts here, so the reader test checks separately that the list is
    // empty.
    std::vector<wxString> readerErrors;
    std::map<std::string, std::vector<Input>> pages;
    // A map, because inputs keep pointers to its offers and map elements don't move when others
    // are added.
    std::map<size_t, Offer> offers;
    // Numbers of the offers expected on the first catalog page, in page order, at most 20.
    std::vector<size_t> listed;

private:
    // Runs the Python tool and waits for it to end, so that global.site and demosite.site are
    // complete in dir before ReadDefinition opens them. It needs python3 on the search path.
    bool WriteDefinition()
    {
        const std::string source = DRAVNEL_SOURCE_DIR "/tools/demosite/sitedef/demosite.json";
        const Poco::Process::Args args = {DRAVNEL_SOURCE_DIR "/tools/sitedef/make_sitedef.py", source,
                                          dir.Path().utf8_string(), "--address", address};
        const int status = Poco::Process::launch("python3", args).wait();
        if (status != 0)
            problem = "make_sitedef.py ended with " + std::to_string(status);
        return status == 0;
    }

    static std::string ReadFile(const wxString& path) { return Dravnel::Test::ReadBytes(path); }

    bool ReadDefinition()
    {
        // Must exist before the two reads below, or their messages would be missed.
        Dravnel::Test::LogCapture log;
        global.reset(reader.GetWebSite(ReadFile(dir.File("global.site")).c_str(), 0));
        demo.reset(reader.GetWebSite(ReadFile(dir.File("demosite.site")).c_str(), 1));
        readerErrors = log.Texts(wxLOG_Warning);
        for (const wxString& error : log.Texts(wxLOG_Error))
            readerErrors.push_back(error);
        // Only a rejected definition stops the setup; the collected messages go into problem so
        // that the failing tests show the reader's reasons.
        if (!global || !demo)
        {
            problem = "the reader rejected the definition:";
            for (const wxString& error : readerErrors)
                problem += "\n" + error.utf8_string();
            return false;
        }
        // The scripts as the commands and parameters hold them.
        const WorkflowData& search = *demo->GetWebPages()[0]->GetWorkflows()[0];
        // Gives null when the command has no ParserScript value; the null is stored under the file
        // name and reported by the coverage test.
        const auto scriptOf = [](const CommandData& command)
        {
            const ValueData* value = command.GetValuesHashMap().Find("ParserScript");
            return value && value->GetValue() ? value->GetValue()->GetParserScript() : nullptr;
        };
        // The positions follow the command order in the definition. The reader test expects the
        // types 1, 200, 400, 200, 500, 300, so 0, 2 and 4 are the commands of types 1, 400 and
        // 500. If commands are added or moved, these indices must move too.
        scripts["pages.ps"] = scriptOf(*search.GetCommands()[0]);
        scripts["catalog.ps"] = scriptOf(*search.GetCommands()[2]);
        scripts["detail.ps"] = scriptOf(*search.GetCommands()[4]);
        for (size_t p = 0; p < demo->GetParameters().GetCount(); ++p)
        {
            const Parameter* parameter = demo->GetParameters()[p];
            // Scripts are named after their parameter; a range's (price, mileage) after the range.
            const std::string name = parameter->GetRange() ? parameter->GetRange()->GetText().utf8_string()
                                                           : parameter->GetName().utf8_string();
            // Parameters without parse information get no entry and so need no cases. Two
            // parameters of one range write the same key, and the later one stays.
            if (parameter->GetParseInfo())
                scripts[name + ".ps"] = parameter->GetParseInfo()->GetExtractScript();
            if (parameter->GetName() == "phone")
                phone = parameter;
        }
        return true;
    }

    // emplace keeps an offer that is already stored, so a number that is both listed and picked
    // for a rare feature yields the same pointer twice.
    const Offer* Remember(size_t number) { return &offers.emplace(number, site.Generator().Get(number)).first->second; }

    void Add(const std::string& page, const std::string& text, const Offer* offer = nullptr, size_t position = 0)
    {
        pages[page].push_back({wxString::FromUTF8(text), offer, position});
    }

    void FetchPages()
    {
        std::string location;
        // Must be the first request: the redirect address it returns becomes the location page,
        // and the session it opens is sent with the requests that follow.
        Get("/session", &location);
        Add("location", location);
        if (site.Sessions().empty())
        {
            problem = "no session";
            return;
        }
        session = site.Sessions().back();

        // Repeats CatalogQuery for the generator, which gives the expected offers independently of
        // the page.
        Filter filter;
        filter.makes = {"toyota", "ford"};
        filter.priceTo = 30000;
        const std::vector<size_t> found = site.Generator().Find(filter);
        // 20 has to equal the number of offers the site puts on a catalog page, because the offers
        // check compares the counts. With 57 matches the first 20 are taken; with 12, all 12. The
        // pager check also expects a second page, so the query must match more than 20.
        listed.assign(found.begin(), found.begin() + std::min<size_t>(20, found.size()));
        Add("catalog", Get(std::string("/cars?") + CatalogQuery));
        Add("fuzzy", Get("/cars?make=trabant"));
        Add("nothing", Get("/cars?price_from=900000"));
        // Offers are numbered from 0 to the count minus 1, so this number lies past the last one.
        Add("missing", Get("/offer/" + std::to_string(site.OfferCount() + 5) + ".html"));

        // The listed offers' texts as the catalog script cuts them, in page order.
        const wxArrayString items =
            scripts["catalog.ps"]->GetProcedure("PS_CATALOG_ITEMS")->Execute(pages["catalog"][0].text);
        // The i-th text is paired with the i-th listed offer. The loop stops at the shorter list,
        // so a wrong number of cut items doesn't read past the end; the offers check is what
        // compares the counts.
        for (size_t i = 0; i < items.size() && i < listed.size(); ++i)
            pages["offer"].push_back({items[i], Remember(listed[i]), i});
        const wxArrayString entries =
            scripts["catalog.ps"]->GetProcedure("PS_NEXT_CATALOG_PAGE_ITEM")->Execute(pages["catalog"][0].text);
        // Entries have no offer; position 0 is the current page and position 1 the link to the
        // next.
        for (size_t i = 0; i < entries.size(); ++i)
            pages["pager"].push_back({entries[i], nullptr, i});

        // Detail pages: the listed offers and offers with the rarer features.
        std::vector<size_t> numbers = listed;
        // Searches from offer 0 upwards for the first one with the feature. Without a match it
        // gives the offer count, which is no offer, so the seed and count above have to provide at
        // least one of each.
        const auto first = [this](auto has)
        {
            size_t number = 0;
            while (number < site.OfferCount() && !has(site.Generator().Get(number)))
                ++number;
            return number;
        };
        numbers.push_back(first([](const Offer& o) { return o.sold; }));
        numbers.push_back(first([](const Offer& o) { return o.photos == 0; }));
        numbers.push_back(first([](const Offer& o) { return o.description.size() == 6; }));
        // Kept out of numbers, because this offer gets a page kind of its own and the cases for
        // detail pages must not run over it.
        const size_t expired = first([](const Offer& o) { return o.expired; });
        for (size_t i = 0; i < numbers.size(); ++i)
        {
            const Offer* offer = Remember(numbers[i]);
            Add("detail", Get("/offer/" + std::to_string(numbers[i]) + ".html"), offer, i);
            // Cuts the address out of the page added just above, so the Add call has to come
            // first.
            const wxArrayString addressText =
                scripts["detail.ps"]->GetProcedure("PS_GET_ADDRESS")->Execute(pages["detail"].back().text);
            // A page without a cut address still gets an entry with empty text, so that there is
            // one address for each detail page and a failing cut shows up instead of being
            // skipped.
            pages["address"].push_back({addressText.empty() ? wxString() : addressText[0], offer, i});
        }
        Add("expired", Get("/offer/" + std::to_string(expired) + ".html"), Remember(expired));
        Add("more", Get("/offer/" + std::to_string(listed[0]) + "/more.html"), Remember(listed[0]));
    }
};

// Shared by all tests of a suite; the tests read it and don't change what others rely on.
DemoWorld* g_world = nullptr;

class DemoSiteDefinition : public testing::TestWithParam<ProcedureCase>
{
protected:
    // GoogleTest treats the TEST_P cases and the TEST_F tests as two suites, so a world is built
    // once for each of them and deleted in between, not once per test.
    static void SetUpTestSuite() { g_world = new DemoWorld(); }
    static void TearDownTestSuite()
    {
        delete g_world;
        g_world = nullptr;
    }

    /// What the procedure must give for one input; `exact` false for the checks that only
    /// look at some of the results.
    std::vector<std::string> Expected(const std::string& kind, const DemoWorld::Input& input,
                                      const std::vector<std::string>& actual)
    {
        const std::string& a = g_world->address;
        const Offer* o = input.offer;
        // Empty where the page shows no offer. The kinds that read o directly, such as sold or
        // price, may only be paired in procedures.txt with pages that carry an offer: offer,
        // detail, address, expired or more.
        const std::string n = o ? std::to_string(o->number) : std::string();
        if (kind == "session")
            return {g_world->session};
        if (kind == "nothing")
            return {};
        if (kind == "more_url")
            return {a + "/offer/" + n + "/more.html"};
        if (kind == "detail_url")
            return {a + "/offer/" + n + ".html"};
        // A procedure reports a sold offer with 1 and an unsold one with no result at all, not
        // with 0.
        if (kind == "sold")
            return o->sold ? std::vector<std::string>{"1"} : std::vector<std::string>{};
        if (kind == "published")
        {
            // The date and its format, as the publication-date reader takes them.
            std::string date = o->published;
            // For example, 2024-01-01 12:57 becomes 2024-01-01T12:57, followed by a space and the
            // format text.
            std::replace(date.begin(), date.end(), ' ', 'T');
            return {date + " %Y-%m-%dT%H:%M"};
        }
        if (kind == "thumbnail")
            return o->photos > 0 ? std::vector<std::string>{a + "/photo/" + n + "/0.jpg"} : std::vector<std::string>{};
        if (kind == "page_number")
            return {std::to_string(input.position + 1)};
        if (kind == "page_url")
        {
            // The first pager entry is the current page, which is no link and so has no address.
            if (input.position == 0)
                return {};
            // The address is expected as it stands in the HTML, before entities are decoded, hence
            // the escaped query and the written-out ampersand.
            return {a + "/cars?" + Pages::Escape(CatalogQuery) + "&amp;page=2"};
        }
        if (kind == "description")
        {
            const std::string html = Pages::DescriptionHtml(*o);
            const std::string open = "<div class=\"description\">";
            // Takes what lies between the opening tag and the last closing tag. The opening tag
            // has 25 characters, so with abc inside, the last closing tag starts at 28 and 28 - 25
            // = 3 characters remain. Inner div elements stay in the result.
            return {html.substr(open.size(), html.rfind("</div>") - open.size())};
        }
        if (kind == "address")
            return {o->city + ", " + o->street};
        if (kind == "photos")
        {
            std::vector<std::string> photos;
            // Photos are numbered from 0: three photos give 0.jpg, 1.jpg and 2.jpg, and none gives
            // an empty list.
            for (int k = 0; k < o->photos; ++k)
                photos.push_back(a + "/photo/" + n + "/" + std::to_string(k) + ".jpg");
            return photos;
        }
        if (kind == "make")
            return {o->make};
        if (kind == "model")
            return {o->model};
        if (kind == "year")
            return {std::to_string(o->year)};
        if (kind == "price")
            return {std::to_string(o->price)};
        if (kind == "mileage")
            return {std::to_string(o->mileage)};
        if (kind == "currency")
            return {o->currency};
        if (kind == "fuel")
            return {o->fuel};
        if (kind == "gearbox")
            return {o->gearbox};
        if (kind == "phone")
            return {a + "/phone/" + n + ".png"};
        ADD_FAILURE() << "unknown expected value '" << kind << "'";
        // Returning the actual values makes the caller's comparison succeed, so an unknown keyword
        // is reported once and not also as a mismatch.
        return actual;
    }
};

TEST_P(DemoSiteDefinition, ProcedureGivesTheGeneratorsValues)
{
    const ProcedureCase& c = GetParam();
    ASSERT_TRUE(g_world->problem.empty()) << g_world->problem;
    const ParserScript* script = g_world->Script(c.script);
    ASSERT_NE(nullptr, script) << c.script;
    const Procedure* procedure = script->GetProcedure(c.procedure);
    ASSERT_NE(nullptr, procedure) << c.script << " " << c.procedure;
    // The procedure must exist but hold no commands. The case ends before the page is looked up,
    // so its page field has no effect.
    if (c.expected == "no_commands")
    {
        EXPECT_TRUE(procedure->IsEmpty()) << "line " << c.line;
        return;
    }
    // Without this, a case that expects no result would also pass for a procedure that does
    // nothing.
    EXPECT_FALSE(procedure->IsEmpty()) << "line " << c.line;
    const std::vector<DemoWorld::Input> inputs = g_world->Inputs(c.page);
    // Guards against a misspelled page kind, for which the loop below would pass without checking
    // anything.
    ASSERT_FALSE(inputs.empty()) << "no page '" << c.page << "'";
    for (const DemoWorld::Input& input : inputs)
    {
        const std::vector<std::string> actual = Utf8(procedure->Execute(input.text));
        const std::string where = "line " + std::to_string(c.line) + ", " + c.page + " " +
                                  std::to_string(input.position) +
                                  (input.offer ? ", offer " + std::to_string(input.offer->number) : "");
        if (c.expected == "fires")
            EXPECT_FALSE(actual.empty()) << where;
        else if (c.expected == "content")
        {
            ASSERT_EQ(1u, actual.size()) << where;
            // The single result must run from the opening tag to the closing comment, both
            // included; 15 is the length of that comment, so it has to be the very end of the
            // text.
            EXPECT_EQ(0u, actual[0].find("<div id=\"content\">")) << where;
            EXPECT_EQ(actual[0].size() - 15, actual[0].rfind("<!--/content-->")) << where;
        }
        else if (c.expected == "offers")
        {
            // Asserted before the loop, which indexes listed by the position in actual.
            ASSERT_EQ(g_world->listed.size(), actual.size()) << where;
            for (size_t i = 0; i < actual.size(); ++i)
                EXPECT_EQ(0u, actual[i].find("data-id=\"" + std::to_string(g_world->listed[i]) + "\"")) << where;
        }
        else if (c.expected == "pager_entries")
        {
            // On the first page there is no link back, so the entries are just the current page
            // and the next link.
            ASSERT_EQ(2u, actual.size()) << where;
            EXPECT_EQ("<b class=\"current\">1</b>", actual[0]) << where;
            EXPECT_EQ(0u, actual[1].find("<a class=\"next\" ")) << where;
        }
        else
            EXPECT_EQ(Expected(c.expected, input, actual), actual) << where;
    }
}

// GoogleTest needs unique names made of letters, digits and underscores. Script, procedure and
// page make up the name, so two lines of procedures.txt that differ only in the expected value
// would clash.
std::string CaseName(const testing::TestParamInfo<ProcedureCase>& info)
{
    std::string name =
        info.param.script.substr(0, info.param.script.find('.')) + "_" + info.param.procedure + "_" + info.param.page;
    for (char& ch : name)
        if (!isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
}

// The cases are read while tests are registered, before any DemoWorld exists, so ReadCases may
// depend on nothing but the file.
INSTANTIATE_TEST_SUITE_P(Procedures, DemoSiteDefinition, testing::ValuesIn(ReadCases()), CaseName);

TEST_F(DemoSiteDefinition, TheCasesCoverEveryProcedureOfEveryScript)
{
    ASSERT_TRUE(g_world->problem.empty()) << g_world->problem;
    // Sets, so that a procedure tried on several pages counts once.
    std::map<std::string, std::set<std::string>> covered;
    for (const ProcedureCase& c : ReadCases())
        covered[c.script].insert(c.procedure);
    // Has to come before the loop, whose index operator adds an empty set for a script without
    // cases and would make the sizes agree.
    EXPECT_EQ(g_world->scripts.size(), covered.size());
    for (const auto& entry : g_world->scripts)
    {
        ASSERT_NE(nullptr, entry.second) << entry.first;
        // Comparing counts is enough, because the parameterized test already fails for a case
        // whose procedure doesn't exist in the script.
        EXPECT_EQ(entry.second->GetProcedureCount(), covered[entry.first].size()) << entry.first;
    }
}

TEST_F(DemoSiteDefinition, TheReaderTakesTheDefinitionForTheSitesAddress)
{
    ASSERT_TRUE(g_world->problem.empty()) << g_world->problem;
    // The message is evaluated only when the check fails, so front is not called on an empty list.
    EXPECT_TRUE(g_world->readerErrors.empty()) << g_world->readerErrors.front();
    const WebSite& site = *g_world->demo;
    EXPECT_EQ(g_world->global.get(), g_world->reader.GetGlobalSite());
    ASSERT_NE(nullptr, site.GetNetworkSettings());
    ASSERT_EQ(1u, site.GetWebPages().GetCount());
    const WebPage& cars = *site.GetWebPages()[0];
    EXPECT_EQ("Cars", cars.GetName());
    // Compares pointers: the page must be linked to the very page object of the global site, not
    // to an equal one.
    EXPECT_EQ(g_world->global->GetWebPages()[0], cars.GetGlobalPage());

    struct Flow
    {
        const WorkflowData* workflow;
        std::vector<int> types;
    };
    ASSERT_EQ(1u, cars.GetWorkflows().GetCount());
    ASSERT_EQ(1u, site.GetWorkflows().GetCount());
    // The page's own workflow has six commands, the site-wide one four; both begin with type 1 and
    // end with 300, so the same checks serve for both.
    for (const Flow& flow :
         {Flow{cars.GetWorkflows()[0], {1, 200, 400, 200, 500, 300}}, Flow{site.GetWorkflows()[0], {1, 200, 500, 300}}})
    {
        const CommandsData& commands = flow.workflow->GetCommands();
        ASSERT_EQ(flow.types.size(), commands.GetCount());
        for (size_t i = 0; i < commands.GetCount(); ++i)
        {
            EXPECT_EQ(flow.types[i], static_cast<int>(commands[i]->GetType())) << i;
            // Each command hands on to the next one of the list first.
            if (i + 1 < commands.GetCount())
            {
                // Only the first following id is compared; a command may have further ones.
                ASSERT_FALSE(commands[i]->GetNextCommandIds().IsEmpty()) << i;
                EXPECT_EQ(commands[i + 1]->GetNumber(), commands[i]->GetNextCommandIds()[0].GetNumber()) << i;
            }
            else
                EXPECT_TRUE(commands[i]->GetNextCommandIds().IsEmpty());
        }
        // The session command asks the start page of this very site.
        const CommandData& start = *commands[0];
        ASSERT_NE(nullptr, start.GetSettings());
        ASSERT_NE(nullptr, start.GetSettings()->GetNetworkSettings());
        EXPECT_EQ("dsid", start.GetValuesHashMap().Find("SessionParamNamesInCookies")->GetValue()->GetString());
    }
    // Positions 1 and 3 are the two commands of type 200, told apart by TypePage: 0 for the
    // catalog and 1 for the detail pages.
    const CommandData& catalog = *cars.GetWorkflows()[0]->GetCommands()[1];
    EXPECT_EQ(0, catalog.GetValuesHashMap().Find("TypePage")->GetValue()->GetInt());
    const CommandData& detail = *cars.GetWorkflows()[0]->GetCommands()[3];
    EXPECT_EQ(1, detail.GetValuesHashMap().Find("TypePage")->GetValue()->GetInt());
    EXPECT_EQ(2, detail.GetValuesHashMap().Find("DeepLevelOfSubPages")->GetValue()->GetInt());
}

TEST_F(DemoSiteDefinition, ChoosingAMakeOffersThatMakesModelsAsTheCatalogKnowsThem)
{
    ASSERT_TRUE(g_world->problem.empty()) << g_world->problem;
    // On both the global site and the demo site, each make offers exactly the models the
    // offer generator makes for it (send values as the catalog takes them) and "Any model";
    // "Any make" offers every model.
    for (const WebSite* site : {g_world->global.get(), g_world->demo.get()})
    {
        SCOPED_TRACE(site->GetName().utf8_string());
        const auto named = [site](const char* name)
        {
            for (size_t p = 0; p < site->GetParameters().GetCount(); ++p)
                if (site->GetParameters()[p]->GetName() == name)
                    return site->GetParameters()[p];
            // The cast gives both return statements the same type, which the lambda's deduced
            // return type requires.
            return static_cast<Parameter*>(nullptr);
        };
        const Parameter* make = named("make");
        const Parameter* model = named("model");
        ASSERT_TRUE(make && model);
        // Translates a value id into the text sent to the site. An unknown id gives a question
        // mark, which then shows up in the comparison of the maps.
        const auto send = [](const Parameter* parameter, size_t id)
        {
            for (size_t k = 0; k < parameter->GetValues().GetCount(); ++k)
                if (parameter->GetValues()[k]->GetId() == id)
                    return parameter->GetValues()[k]->GetSendValue().utf8_string();
            return std::string("?");
        };
        ASSERT_NE(nullptr, make->GetParameterUI()->GetDependentChanges());
        // The dependent changes are kept per web page, so they are asked for with the id of the
        // site's first page.
        const DependentChangesItems* items =
            make->GetParameterUI()->GetDependentChanges()->GetItems(site->GetWebPages()[0]->GetId());
        ASSERT_NE(nullptr, items);
        std::map<std::string, std::set<std::string>> offered;
        for (size_t i = 0; i < items->GetCount(); ++i)
        {
            const DependentChangesItem& item = *(*items)[i];
            // Each entry must react to exactly one make and change exactly one parameter, which
            // lets the code below take element 0 of both lists.
            ASSERT_EQ(1u, item.GetHookValues()->GetValuesIds().GetCount());
            ASSERT_TRUE(item.GetValues()->IsShow());
            ASSERT_EQ(1u, item.GetValues()->GetValuesIds().GetCount());
            const ParameterId& entry = *item.GetValues()->GetValuesIds()[0];
            EXPECT_EQ(model->GetId(), entry.GetParameterId());
            std::set<std::string>& models = offered[send(make, item.GetHookValues()->GetValuesIds()[0])];
            for (size_t id : entry.GetValuesIds())
                models.insert(send(model, id));
        }
        std::map<std::string, std::set<std::string>> expected;
        const std::vector<std::string>& makes = Dravnel::DemoSite::OfferGenerator::Makes();
        const std::vector<std::string>& models = Dravnel::DemoSite::OfferGenerator::Models();
        for (size_t m = 0; m < makes.size(); ++m)
            expected[makes[m]] = {"", models[m * 3], models[m * 3 + 1], models[m * 3 + 2]};
        expected[""] = std::set<std::string>(models.begin(), models.end());
        // The list of models has no empty value, so the choice of any model is added separately
        // here too.
        expected[""].insert("");
        EXPECT_EQ(expected, offered);
    }
}

TEST_F(DemoSiteDefinition, TheDateProceduresWriteARelativeDayAsTheReaderTakesIt)
{
    ASSERT_TRUE(g_world->problem.empty()) << g_world->problem;
    // "yesterday 23:49" and "today 09:05" become a day count and the time of that day.
    struct Case
    {
        const char* script;
        const char* page;
        const char* expected;
    };
    // Relative days are tried with fixed texts. The last case shows that an absolute date goes
    // through the same procedure but comes out with its format appended.
    const Case cases[] = {
        {"catalog.ps", "<span class=\"date\">yesterday 23:49</span>", "1 day 23:49"},
        {"catalog.ps", "<span class=\"date\">Today 09:05</span>", "0 day 09:05"},
        {"detail.ps", "<div class=\"date\">Published: yesterday 23:49</div>", "1 day 23:49"},
        {"detail.ps", "<div class=\"date\">Published: 2024-01-01 12:57</div>", "2024-01-01T12:57 %Y-%m-%dT%H:%M"},
    };
    for (const Case& c : cases)
    {
        const Procedure* procedure = g_world->Script(c.script)->GetProcedure("PS_DATE_PUBLISHED");
        ASSERT_NE(nullptr, procedure) << c.script;
        EXPECT_EQ(std::vector<std::string>{c.expected}, Utf8(procedure->Execute(c.page))) << c.script << " " << c.page;
    }
}

// Reads a grey PNG into ink and background by the reader's own rule (dark is ink).
bool ReadPicture(const std::string& bytes, SimpleOCRPicture& picture)
{
    int width = 0;
    int height = 0;
    const std::vector<unsigned char> pixels = Dravnel::Test::ReadGreyPng(bytes, width, height);
    // No pixels means the PNG couldn't be read; picture is then left as it was.
    if (pixels.empty())
        return false;
    picture = SimpleOCRPicture(width, height);
    // Pixels lie row by row, so with a width of 100 the point x = 5, y = 2 is at index 205. Below
    // 127 is ink: 126 sets the bit, 127 doesn't.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.SetBit(x, y, pixels[static_cast<size_t>(y * width + x)] < 127);
    return true;
}

TEST_F(DemoSiteDefinition, TheOcrScriptReadsThePhonePicturesOfTheDetailPages)
{
    ASSERT_TRUE(g_world->problem.empty()) << g_world->problem;
    ASSERT_NE(nullptr, g_world->phone);
    const OCRScript* ocr = g_world->phone->GetParseInfo()->GetScriptOCR();
    ASSERT_NE(nullptr, ocr);
    // Only the first block of the script is used, for its mask and its threshold.
    const OCRBlock* block = ocr->GetFirstBlock();
    ASSERT_NE(nullptr, block);
    const Procedure* picture = g_world->Script("phone.ps")->GetProcedure("PS_GET_PARAM_FROM_DATAIL");
    for (const DemoWorld::Input& input : g_world->Inputs("detail"))
    {
        const wxArrayString addresses = picture->Execute(input.text);
        ASSERT_EQ(1u, addresses.size());
        // The procedure gives a full address while Get wants only the target, so the site's
        // address is cut off the front and /phone/ with the picture's name remains.
        const std::string target = addresses[0].utf8_string().substr(g_world->address.size());
        SimpleOCRPicture bits;
        ASSERT_TRUE(ReadPicture(g_world->Get(target), bits)) << target;
        // A fresh reader for each picture, so that nothing carries over from the one before; the
        // mask must be set before Read.
        SimpleReader reader;
        reader.SetMask(block->GetMask());
        wxString text;
        reader.Read(bits, text, block->GetTreshold());
        // The reader ends the line it read with a carriage return and line feed, which the
        // generator's phone number doesn't have.
        EXPECT_EQ(input.offer->phone + "\r\n", text.utf8_string()) << target;
    }
}

TEST_F(DemoSiteDefinition, TheContentServiceServesTheDefinitionFromTheDemoSettings)
{
    ASSERT_TRUE(g_world->problem.empty()) << g_world->problem;
    // The settings are copied next to the written definitions. This path is the only option given
    // to the service that leads to that directory.
    const wxString accounts = g_world->dir.File("demosite.accounts");
    ASSERT_TRUE(Dravnel::Test::WriteBytes(
        accounts, Dravnel::Test::ReadBytes(DRAVNEL_SOURCE_DIR "/tools/demosite/sitedef/demosite.accounts")));
    Dravnel::ContentService::ContentService service;
    Dravnel::ContentService::ContentService::Options options;
    options.accountsFile = accounts.utf8_string();
    options.certificateFile = DRAVNEL_TEST_DATA_DIR "/tls/server.pem";
    options.keyFile = DRAVNEL_TEST_DATA_DIR "/tls/server.key";
    std::string error;
    ASSERT_TRUE(service.Start(options, error)) << error;
    // Held while the service's data is compared. As it is declared after service, it is released
    // before the service is destroyed.
    std::lock_guard<std::mutex> guard(service.Data().lock);
    // The order matters too: the global definition comes first and the demo site, with id 5,
    // second, both byte for byte as the tool wrote them.
    ASSERT_EQ(2u, service.Data().sites.size());
    EXPECT_EQ(Dravnel::Test::ReadBytes(g_world->dir.File("global.site")), service.Data().sites[0].definition);
    EXPECT_EQ(5, service.Data().sites[1].siteId);
    EXPECT_EQ(Dravnel::Test::ReadBytes(g_world->dir.File("demosite.site")), service.Data().sites[1].definition);
}

} // namespace
