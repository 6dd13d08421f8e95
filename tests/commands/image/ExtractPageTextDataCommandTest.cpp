// The extract page data command on the demo site: catalog offers stored by the catalog
// command into a real database file, their detail pages as the site writes them, and the
// phone pictures fetched from the running site and read with its masks.

#include "commands/ExtractPageTextDataCommand.h"

#include "../../database/StorageFixture.h"
#include "DemoCatalog.h"
#include "DemoSite.h"
#include "Pages.h"
#include "commands/ExtractPageTextDataItemThread.h"
#include "commands/OfferTextLimit.h"
#include "data/IHtmlExecutor.h"
#include "data/PageScript.h"
#include "data/ParameterParseInfo.h"
#include "data/metrics/Metrics.h"
#include "data/ocr/OCRBlock.h"
#include "data/ocr/OCRScript.h"
#include "factory/commands/ThreadPool.h"
#include "support/LogCapture.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <utility>
#include <wx/dir.h>
#include <wx/filename.h>

namespace
{

using namespace Dravnel::Test;
using Dravnel::DemoSite::DemoSite;
using Dravnel::DemoSite::Offer;

/// The script of a command of the demo page's search workflow (from 0).
ParserScript* WorkflowScript(const DemoDefinition& definition, size_t command)
{
    const WorkflowData& search = *definition.Page()->GetWorkflows()[0];
    const ValueData* value = search.GetCommands()[command]->GetValuesHashMap().Find("ParserScript");
    return value && value->GetValue() ? value->GetValue()->GetParserScript() : nullptr;
}

/// The demo site's parameter with that name.
const Parameter* SiteParameter(const DemoDefinition& definition, const wxString& name)
{
    const Parameters& parameters = definition.demo->GetParameters();
    for (size_t i = 0; i < parameters.GetCount(); ++i)
        if (parameters[i]->GetName() == name)
            return parameters[i];
    return nullptr;
}

/// The offer number in a detail address "/offer/<i>.html".
size_t OfferNumber(const wxString& detailUrl)
{
    return static_cast<size_t>(wxAtol(detailUrl.AfterLast('/').BeforeFirst('.')));
}

/// A value of the kind the download command hands on.
void PutValue(CommandResultData& result, ValueData::ValueDataType kind, const wxString& name, ClassValue* value)
{
    auto* entry = new ValueData(nullptr, kind);
    entry->SetValue(value);
    ValueData*& slot = result.GetOutputValues()[name];
    delete slot;
    slot = entry;
}

/// A counter of the metrics report.
size_t Counter(int id) { return static_cast<size_t>(wxAtol(::Metrics::GetInstance()->GetValue(id))); }

/// Points the temporary folder of downloads at a folder of the test while it lives.
class TempFolder
{
public:
    TempFolder()
    {
        const char* old = std::getenv("TMPDIR");
        m_old = old ? old : "";
        m_had = old != nullptr;
        setenv("TMPDIR", m_dir.Path().utf8_string().c_str(), 1);
    }
    ~TempFolder()
    {
        if (m_had)
            setenv("TMPDIR", m_old.c_str(), 1);
        else
            unsetenv("TMPDIR");
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    size_t Files() const
    {
        wxArrayString files;
        return wxDir::GetAllFiles(m_dir.Path(), &files);
    }

private:
    TempDir m_dir;
    std::string m_old;
    bool m_had = false;
};

/// A browser engine that counts its documents, answers empty text and does what the test
/// asks at each document.
class CountingBrowser : public IHtmlExecutor
{
public:
    explicit CountingBrowser(std::function<void()> onDocument) : m_onDocument(std::move(onDocument))
    {
        PageScript::SetExecutor(this);
    }
    ~CountingBrowser() override { PageScript::SetExecutor(nullptr); }
    CountingBrowser(const CountingBrowser&) = delete;
    CountingBrowser& operator=(const CountingBrowser&) = delete;

    wxString ExecuteJavaInWebKit(const wxString&) override
    {
        ++calls;
        m_onDocument();
        return wxString();
    }

    std::atomic<int> calls{0};

private:
    std::function<void()> m_onDocument;
};

class ExtractPage : public StorageFixture
{
protected:
    static void SetUpTestSuite()
    {
        LogCapture log;
        s_site = new DemoSite();
        DemoSite::Options options;
        options.seed = 11;
        options.offers = 40;
        std::string error;
        if (!s_site->Start(options, error))
            ADD_FAILURE() << error;
        s_definition = new DemoDefinition(s_site->Address());
    }
    static void TearDownTestSuite()
    {
        delete s_definition;
        s_definition = nullptr;
        delete s_site;
        s_site = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(s_definition->demo) << "the demo site definition was not read";
        StorageFixture::SetUp();
        m_services = std::make_unique<CommandServices>(&m_provider, s_definition->Page());
        m_criteria = s_definition->Request(1);
        m_services->AddRequest(m_criteria.get());
        m_catalog = std::make_unique<CatalogRun>(*s_definition, m_criteria.get());
        m_data.GetValuesHashMap()["ParserScript"] = Constant(new ClassValue(WorkflowScript(*s_definition, 4)->Clone()));
        // The units of the catalog command's run, so that both read measures alike.
        for (const char* unit : {"Size", "Distance", "Weight", "Capacity", "Power", "Speed", "FuelRate", "Torque"})
            m_data.GetValuesHashMap()[unit] =
                Constant(new ClassValue(m_catalog->Harness().data.GetValuesHashMap().Find(unit)->GetValue()->GetInt()));
    }
    void TearDown() override
    {
        m_command.reset();
        m_catalog.reset();
        m_services.reset();
    }

    static ValueData* Constant(ClassValue* value)
    {
        auto* entry = new ValueData(nullptr, ValueData::VALUE_CONSTANT);
        entry->SetValue(value);
        entry->SetStable(true);
        return entry;
    }

    /// Stores the site's first catalog page; returns the offers' numbers in slot order.
    std::vector<size_t> StoreCatalog()
    {
        std::vector<size_t> numbers;
        if (!m_catalog->Run(CatalogPage(s_site->Generator(), 20)))
            return numbers;
        for (const CatalogItem* offer : m_catalog->Result()->GetOutputData())
            numbers.push_back(OfferNumber(offer->GetDetailUrls()));
        return numbers;
    }

    /// The detail page of each offer number, as the site sends it.
    static std::vector<wxString> DetailPages(const std::vector<size_t>& numbers)
    {
        std::vector<wxString> pages;
        for (size_t number : numbers)
            pages.push_back(wxString::FromUTF8(Dravnel::DemoSite::Pages::Detail(s_site->Generator(), number, "utf-8")));
        return pages;
    }

    /// Runs the command on the pages after the catalog command, as the download command
    /// hands them on.
    bool Run(const std::vector<wxString>& pages) { return Run(pages, *m_catalog->Result()); }
    bool Run(const std::vector<wxString>& pages, CommandResultData& previous)
    {
        PutValue(previous, ValueData::VALUE_CONSTANT, "PageContentsNumbers",
                 new ClassValue(static_cast<int>(pages.size())));
        for (size_t i = 0; i < pages.size(); ++i)
        {
            PutValue(previous, ValueData::VALUE_VARIABLE, wxString::Format("PageContent_%d", int(i)),
                     new ClassValue(pages[i]));
            const CatalogItem* offer = previous.GetOutputData()[i];
            PutValue(previous, ValueData::VALUE_VARIABLE, wxString::Format("DownloadPageUrl_%d", int(i)),
                     new ClassValue(offer->GetDetailUrls()));
        }
        m_command = std::make_unique<ExtractPageTextDataCommand>(&m_data);
        m_command->Create(CommandInputData(m_criteria.get(), &m_catalog->Harness().context, &m_data, &previous));
        return m_command->Execute();
    }

    /// Adds a parameter of the test's own, with the extraction script's text, to the request.
    void AddBrowserParameter(const std::string& script)
    {
        m_extra = std::make_unique<Parameter>(
            Parameter::SEND_NONE, 40, "equipment", nullptr, Parameter::RANGE_SIGN_NONE, nullptr,
            new ParameterParseInfo(false, ParameterParseInfo::FIND_EXACT, script.c_str(), script.size(), wxString()));
        ASSERT_TRUE(m_extra->GetParseInfo()->GetExtractScript());
        m_criteria->GetParameters().Add(
            new SearchCriteriaParameter(m_extra.get(), nullptr, nullptr, m_criteria->GetParameters().GetCount(), true));
    }

    wxString Output(const wxString& name) const
    {
        const ValueData* value = m_command->GetResult()->GetOutputValues().Find(name);
        return value && value->GetValue() ? value->GetValue()->GetString() : wxString("<none>");
    }
    CatalogItem* OfferAt(size_t slot) const { return m_command->GetResult()->GetOutputData()[slot]; }
    /// The stored column of the offer in a slot.
    wxString Stored(size_t slot, const wxString& column)
    {
        return Value(
            wxString::Format("SELECT %s FROM CatalogItem WHERE catalogId=%zu", column, OfferAt(slot)->GetId()));
    }

    static DemoSite* s_site;
    static DemoDefinition* s_definition;
    LogCapture m_log;
    /// A parameter of a test's own, outliving the request that names it.
    std::unique_ptr<Parameter> m_extra;
    std::unique_ptr<CommandServices> m_services;
    std::unique_ptr<SearchCriteria> m_criteria;
    std::unique_ptr<CatalogRun> m_catalog;
    CommandData m_data{COMMAND_TYPE_EXTRACT_PAGE_DATA, 5, "detail data", nullptr};
    std::unique_ptr<ExtractPageTextDataCommand> m_command;
};

DemoSite* ExtractPage::s_site = nullptr;
DemoDefinition* ExtractPage::s_definition = nullptr;

TEST_F(ExtractPage, CompletesEveryOfferFromItsDetailPage)
{
    const std::vector<size_t> numbers = StoreCatalog();
    ASSERT_EQ(20u, numbers.size()) << m_catalog->Result()->GetCommandError();
    const size_t parsedBefore = Counter(::Metrics::NumberOfParsedMessages);
    ASSERT_TRUE(Run(DetailPages(numbers))) << m_command->GetResult()->GetCommandError();
    EXPECT_EQ("20", Output("PageNumbers"));
    EXPECT_EQ(parsedBefore + 20, Counter(::Metrics::NumberOfParsedMessages));

    for (size_t slot = 0; slot < numbers.size(); ++slot)
    {
        const Offer offer = s_site->Generator().Get(numbers[slot]);
        SCOPED_TRACE(numbers[slot]);
        EXPECT_EQ(2, OfferAt(slot)->GetProgressStateId());
        // The phone picture was read: the stored number is the picture's, cleaned; the
        // seller's address is the page's.
        wxString phone = wxString::FromUTF8(offer.phone);
        CatalogItem::ClearPhone(phone);
        EXPECT_EQ(phone, Stored(slot, "phone"));
        EXPECT_EQ(wxString::FromUTF8(offer.city + ", " + offer.street), Stored(slot, "shortAddress"));
        EXPECT_EQ(offer.sold ? "1" : "0", Stored(slot, "stateId"));
        // Every section of the description is stored as the plain text the page shows: no
        // tags, no entities ("&" rather than "&amp;").
        for (const std::string& section : offer.description)
            EXPECT_TRUE(Stored(slot, "fullInfo").Contains(wxString::FromUTF8(section))) << section;
        EXPECT_FALSE(Stored(slot, "fullInfo").Contains("<p>"));
        EXPECT_FALSE(Stored(slot, "fullInfo").Contains("&amp;"));
        // The first photo goes on to the photo download, the others are kept.
        const wxString photos = s_site->Address() + wxString::Format("/photo/%zu/", numbers[slot]);
        EXPECT_EQ(offer.photos > 0 ? photos + "0.jpg" : wxString(),
                  Output(wxString::Format("DownloadFileUrl_%zu", slot)));
        // Until the photo command stores the first photo, the offer is stored as one whose
        // photos are still to come, with every photo's address.
        wxString all;
        for (int k = 0; k < offer.photos; ++k)
            all += (k > 0 ? ";" : "") + photos + wxString::Format("%d.jpg", k);
        EXPECT_EQ(all, Stored(slot, "bigImagesUrls"));
        EXPECT_EQ(offer.photos > 0 ? "66" : "2", Stored(slot, "progressStateId"));
        EXPECT_EQ(all.AfterFirst(';'), OfferAt(slot)->GetBigImagesUrls());
    }
}

TEST_F(ExtractPage, DescriptionCleanUp)
{
    struct Case
    {
        const char* page;
        const char* clean;
    };
    const Case cases[] = {
        // A paragraph end and three line breaks make four, and one pass halves them.
        {"a</p>\r\n\r\n\r\nb", "a\r\n\r\nb"},
        {"a\r\n\r\n\r\nb", "a\r\n\r\nb"},
        {"a <b>word</b> b", "a word b"},
        {"a<BR />b", "a\r\nb"},
        {"a<br/>b<BR>c", "a\r\nb\r\nc"},
        // A mixed-case line break is only a tag: it goes without a line break.
        {"a<Br>b", "ab"},
        {"<ul><li>one<LI>two</ul>", "\r\n-one\r\n-two"},
        {"<p>a</p><P>b</P>", "\r\na\r\nb\r\n"},
        {"a < b", "a < b"},
        // Entities are the page's way of writing its text; an escaped tag stays text.
        {"Service &amp; Pickerl neu.", "Service & Pickerl neu."},
        {"&lt;b&gt; &quot;x&quot; &#252;", "<b> \"x\" \xc3\xbc"},
    };
    ExtractPageTextDataItemThread worker;
    for (const Case& c : cases)
        EXPECT_EQ(wxString::FromUTF8(c.clean), worker.CleanDescription(wxString::FromUTF8(c.page))) << c.page;
}

TEST_F(ExtractPage, PhonePicturesAreReadAndAFailedOneLeavesItsValueEmpty)
{
    TempFolder temp;
    const std::vector<size_t> numbers = StoreCatalog();
    ASSERT_FALSE(numbers.empty());
    // A command of the run without pages: the worker is driven on the test's thread.
    ASSERT_TRUE(Run({}));
    ExtractPageTextDataItemThread worker;
    worker.Init(m_command.get(), wxString(), 0);

    const Parameter* phone = SiteParameter(*s_definition, "phone");
    const Parameter* make = SiteParameter(*s_definition, "make");
    ASSERT_TRUE(phone && make);
    const wxString picture = s_site->Address() + "/phone/3.png";
    const wxString missing = s_site->Address() + "/phone/9999.png";
    // The number alone, without the line end the reader puts after each line.
    const wxString expected = wxString::FromUTF8(s_site->Generator().Get(3).phone);

    wxArrayString values;
    values.Add(picture);
    values.Add(missing);
    LogCapture log;
    EXPECT_TRUE(worker.OCRAction(&values, phone));
    ASSERT_EQ(2u, values.size());
    EXPECT_EQ(expected, values[0]);
    // The picture's address is no phone number: the value is empty, and the log says why.
    EXPECT_EQ("", values[1]);
    EXPECT_TRUE(log.Contains("The picture '" + missing + "' of parameter 'phone' could not be downloaded"));
    EXPECT_EQ(0u, temp.Files());

    // A parameter without an OCR script downloads nothing.
    const size_t requests = s_site->Requests().size();
    wxArrayString untouched;
    untouched.Add(picture);
    EXPECT_FALSE(worker.OCRAction(&untouched, make));
    EXPECT_EQ(picture, untouched[0]);
    EXPECT_EQ(requests, s_site->Requests().size());
    wxArrayString none;
    EXPECT_FALSE(worker.OCRAction(&none, phone));

    // A picture without a symbol above the threshold (a photo, no symbol scoring 101 %):
    // the value is empty, the picture file is gone.
    OCRBlock* block = phone->GetParseInfo()->GetScriptOCR()->GetFirstBlock();
    const double threshold = block->GetTreshold();
    block->SetTreshold(101);
    const wxString photo = s_site->Address() + "/photo/3/0.jpg";
    wxArrayString unread;
    unread.Add(photo);
    EXPECT_TRUE(worker.OCRAction(&unread, phone));
    block->SetTreshold(threshold);
    EXPECT_EQ("", unread[0]);
    EXPECT_EQ(0u, temp.Files());
}

TEST_F(ExtractPage, ARefusedPhonePictureCostsThePhoneOnly)
{
    // The site refuses two offers' phone pictures for good. Each offer is stored whole from
    // its page with an empty phone and its first photo handed on; the picture is kept to be
    // asked again alone, or, for the offer asked at the last start, given up.
    struct Case
    {
        const char* name;
        unsigned startsBefore;
        bool givenUp;
    };
    const Case cases[] = {{"first refusal", 0, false}, {"refused at the last start", 3, true}};
    const int shift = CatalogItem::REFUSED_FILE_STARTS_SHIFT;
    const std::vector<size_t> numbers = StoreCatalog();
    ASSERT_EQ(20u, numbers.size());
    std::vector<size_t> slots;
    for (size_t slot = 0; slot < numbers.size() && slots.size() < std::size(cases); ++slot)
        if (s_site->Generator().Get(numbers[slot]).photos > 0)
            slots.push_back(slot);
    ASSERT_EQ(std::size(cases), slots.size());
    Dravnel::DemoSite::Fault refused;
    refused.kind = Dravnel::DemoSite::FaultKind::Forbidden;
    refused.count = 0;
    for (size_t k = 0; k < slots.size(); ++k)
    {
        s_site->SetFault("/phone/" + std::to_string(numbers[slots[k]]) + ".png", refused);
        m_catalog->Result()->GetOutputData()[slots[k]]->SetRefusedFileStarts(cases[k].startsBefore);
    }
    const bool ran = Run(DetailPages(numbers));
    s_site->ClearFaults();
    ASSERT_TRUE(ran) << m_command->GetResult()->GetCommandError();

    for (size_t k = 0; k < slots.size(); ++k)
    {
        const Case& c = cases[k];
        const size_t slot = slots[k];
        SCOPED_TRACE(c.name);
        const Offer offer = s_site->Generator().Get(numbers[slot]);
        const wxString picture = s_site->Address() + wxString::Format("/phone/%zu.png", offer.number);
        const int later = c.givenUp ? 0 : 128;
        EXPECT_EQ(2 | later, OfferAt(slot)->GetProgressStateId());
        EXPECT_EQ(wxString::Format("%d", 66 | later | (c.givenUp ? 0 : 1 << shift)), Stored(slot, "progressStateId"));
        EXPECT_EQ("", Stored(slot, "phone"));
        EXPECT_EQ(wxString::FromUTF8(offer.city + ", " + offer.street), Stored(slot, "shortAddress"));
        for (const std::string& section : offer.description)
            EXPECT_TRUE(Stored(slot, "fullInfo").Contains(wxString::FromUTF8(section))) << section;
        EXPECT_EQ(s_site->Address() + wxString::Format("/photo/%zu/0.jpg", offer.number),
                  Output(wxString::Format("DownloadFileUrl_%zu", slot)));
        EXPECT_EQ(!c.givenUp, Stored(slot, "fullInfo").Contains(picture));
        EXPECT_TRUE(m_log.Contains("The picture '" + picture + "' of parameter 'phone' could not be downloaded"));
        EXPECT_EQ(!c.givenUp,
                  m_log.Contains("is stored without 1 of its values: the picture '" + picture, wxLOG_Warning));
        EXPECT_EQ(c.givenUp, m_log.Contains("gives up the picture '" + picture, wxLOG_Warning));
    }
    // The other offers have their phones.
    for (size_t slot = 0; slot < numbers.size(); ++slot)
        if (std::find(slots.begin(), slots.end(), slot) == slots.end())
        {
            EXPECT_FALSE(Stored(slot, "phone").empty()) << numbers[slot];
            EXPECT_EQ(2, OfferAt(slot)->GetProgressStateId()) << numbers[slot];
        }
}

TEST_F(ExtractPage, NoPagesRunsNoWorkerAndChoosesTheNextCommand)
{
    struct Case
    {
        const char* name;
        size_t maximum;
        std::vector<CommandType> previous;
        std::vector<CommandType> next;
        const char* nextPage;
        CommandType chosen;
    };
    const CommandType none = CommandTypeID::GetEmpty().GetType();
    // No offer stored in the run: a maximum of 0 counts as reached.
    const Case cases[] = {
        {"reached, last", 0, {COMMAND_TYPE_INITIAL}, {}, "next", none},
        {"reached, photos follow",
         0,
         {},
         {COMMAND_TYPE_INITIAL, COMMAND_TYPE_DOWNLOAD_FILE},
         "",
         COMMAND_TYPE_DOWNLOAD_FILE},
        {"reached, first follower", 0, {}, {COMMAND_TYPE_INITIAL}, "", COMMAND_TYPE_INITIAL},
        {"last, no next page", 10, {COMMAND_TYPE_INITIAL, COMMAND_TYPE_DOWNLOAD_HTML}, {}, "", none},
        {"last, next page",
         10,
         {COMMAND_TYPE_INITIAL, COMMAND_TYPE_DOWNLOAD_HTML},
         {},
         "http://x/2",
         COMMAND_TYPE_INITIAL},
        {"last, page download before", 10, {COMMAND_TYPE_DOWNLOAD_HTML}, {}, "", COMMAND_TYPE_DOWNLOAD_HTML},
        {"photos follow",
         10,
         {COMMAND_TYPE_INITIAL},
         {COMMAND_TYPE_INITIAL, COMMAND_TYPE_DOWNLOAD_FILE},
         "",
         COMMAND_TYPE_DOWNLOAD_FILE},
        {"first follower", 10, {}, {COMMAND_TYPE_DOWNLOAD_HTML}, "", COMMAND_TYPE_DOWNLOAD_HTML},
    };
    const size_t requests = s_site->Requests().size();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_data.GetPreviousCommandIds().Clear();
        m_data.GetNextCommandIds().Clear();
        for (CommandType type : c.previous)
            m_data.GetPreviousCommandIds().Add(CommandTypeID(type, 1));
        for (CommandType type : c.next)
            m_data.GetNextCommandIds().Add(CommandTypeID(type, 7));
        m_criteria->SetMaxMessagesCount(c.maximum);
        m_catalog->Harness().SetRunText("NextCatalogPageUrl", c.nextPage);
        CommandResultData previous;
        ASSERT_TRUE(Run({}, previous));
        EXPECT_EQ(ResultData::RESULT_OK, m_command->GetResult()->GetResult());
        EXPECT_EQ("0", Output("PageNumbers"));
        EXPECT_EQ(c.chosen, m_command->GetResult()->GetNextCommandId().GetType());
        EXPECT_TRUE(m_command->IsWorkFinished());
        m_command.reset();
    }
    EXPECT_EQ(requests, s_site->Requests().size());
}

TEST_F(ExtractPage, ADetailValueUnlikeTheCatalogMarksTheOfferFake)
{
    const std::vector<size_t> numbers = StoreCatalog();
    ASSERT_EQ(20u, numbers.size());
    std::vector<wxString> pages = DetailPages(numbers);
    // Slot 0 gets the page of an offer of another make.
    const std::string make = s_site->Generator().Get(numbers[0]).make;
    size_t other = 0;
    while (s_site->Generator().Get(other).make == make)
        ++other;
    pages[0] = DetailPages({other})[0];
    const size_t unparsedBefore = Counter(::Metrics::NumberOfUnparsedMessages);

    ASSERT_TRUE(Run(pages)) << m_command->GetResult()->GetCommandError();
    EXPECT_TRUE(m_log.Contains("Fake message. Value of parameter[Name:make] is different '" + wxString::FromUTF8(make) +
                               "'!='" + wxString::FromUTF8(s_site->Generator().Get(other).make) + "'."));
    EXPECT_EQ(unparsedBefore + 1, Counter(::Metrics::NumberOfUnparsedMessages));
    // Read again: bit 16 joins the catalog's bit 1, and the workflow's bit 8 goes.
    EXPECT_EQ(16 | 1, OfferAt(0)->GetProgressStateId());
    EXPECT_EQ("17", Stored(0, "progressStateId"));
    // Its photos are not read; the other offers are complete (66: with photos still to come).
    EXPECT_EQ("<none>", Output("DownloadFileUrl_0"));
    EXPECT_EQ("", Stored(0, "bigImagesUrls"));
    EXPECT_EQ("19", Value("SELECT COUNT(*) FROM CatalogItem WHERE progressStateId IN (2, 66)"));
}

TEST_F(ExtractPage, AStoppedCommandAsksTheBrowserNothingMore)
{
    const std::vector<size_t> numbers = StoreCatalog();
    ASSERT_EQ(20u, numbers.size());
    // A parameter that the detail page gives only after its script ran in the browser.
    AddBrowserParameter("<PS \"2.0\"><\"PS_GET_PARAM_FROM_DATAIL\">find=>\"<td class=\"\"model\"\">[^<]*</td>\""
                        "</\"PS_GET_PARAM_FROM_DATAIL\"><\"PS_GET_PARAM_FROM_BROWSER\">find=>\"equipment\""
                        "</\"PS_GET_PARAM_FROM_BROWSER\"></PS>");
    // One worker: pages are read one after the other.
    AbstractCommand::GetDetailPool()->SetPoolSize(1);
    CountingBrowser browser([this] { m_command->Stop(); });

    ASSERT_TRUE(Run(DetailPages(numbers))) << m_command->GetResult()->GetCommandError();
    EXPECT_EQ(1, browser.calls.load());
    EXPECT_TRUE(m_command->IsWorkFinished());
    EXPECT_TRUE(m_log.Contains("ExtractPageTextDataItemThread::RenderDetailPage - TestDestroy so set error status."));
    EXPECT_EQ(16 | 1, OfferAt(0)->GetProgressStateId());
    EXPECT_EQ("17", Stored(0, "progressStateId"));
    EXPECT_EQ("19", Value("SELECT COUNT(*) FROM CatalogItem WHERE progressStateId=1"));
}

TEST_F(ExtractPage, AStoppedCatalogCommandAsksTheBrowserNothingMore)
{
    // A parameter that the catalog page gives only after its script ran in the browser.
    AddBrowserParameter("<PS \"2.0\"><\"PS_GET_PARAM_FROM_CATALOG\">find=>\"<a class=\"\"title\"\"[^>]*>[^<]*</a>\""
                        "</\"PS_GET_PARAM_FROM_CATALOG\"><\"PS_GET_PARAM_FROM_BROWSER\">find=>\"equipment\""
                        "</\"PS_GET_PARAM_FROM_BROWSER\"></PS>");
    CountingBrowser browser([] {});
    const wxString page = CatalogPage(s_site->Generator(), 20);
    ASSERT_TRUE(m_catalog->Run(page));
    EXPECT_EQ(20, browser.calls.load());

    auto& command = static_cast<ExtractCatalogTextDataCommand&>(*m_catalog->Harness().command);
    command.Stop();
    wxArrayInt units;
    command.ExtractMeasures(units);
    EXPECT_EQ(nullptr, command.ParseCatalogItem(m_criteria.get(), page, page, units));
    EXPECT_EQ(20, browser.calls.load());
}

TEST_F(ExtractPage, EmptyPagesAreReadAgainAndOnlyAllEmptyFailsTheCommand)
{
    const std::vector<size_t> numbers = StoreCatalog();
    ASSERT_EQ(20u, numbers.size());
    std::vector<wxString> pages = DetailPages(numbers);
    pages[1].clear();
    ASSERT_TRUE(Run(pages)) << m_command->GetResult()->GetCommandError();
    EXPECT_TRUE(m_log.Contains("ExtractPageTextDataItemThread Content is empty."));
    EXPECT_EQ(16 | 1, OfferAt(1)->GetProgressStateId());
    // The empty page's row is not written; the photo download gets nothing for it.
    EXPECT_EQ("1", Stored(1, "progressStateId"));
    EXPECT_EQ("", Output("DownloadFileUrl_1"));
    EXPECT_EQ("19", Value("SELECT COUNT(*) FROM CatalogItem WHERE progressStateId IN (2, 66)"));
}

TEST_F(ExtractPage, EntitiesOfNoCharacterAndControlsInOnePageCostNoOfferItsDetail)
{
    // One detail page with entities above U+10FFFF, past any range and of surrogates in its
    // description, and control characters around its city: its text once failed the whole
    // batch of the page's offers, and every offer was marked read all the same.
    const std::vector<size_t> numbers = StoreCatalog();
    ASSERT_EQ(20u, numbers.size());
    std::vector<wxString> pages = DetailPages(numbers);
    pages[4] = wxString::FromUTF8(Dravnel::DemoSite::Pages::WithHostileTexts(
        Dravnel::DemoSite::Pages::Detail(s_site->Generator(), numbers[4], "utf-8")));
    ASSERT_TRUE(Run(pages)) << m_command->GetResult()->GetCommandError();
    EXPECT_FALSE(m_log.Contains("were not stored"));
    EXPECT_EQ("20", Value("SELECT COUNT(*) FROM CatalogItem WHERE progressStateId IN (2, 66)"));

    const Offer offer = s_site->Generator().Get(numbers[4]);
    EXPECT_TRUE(Stored(4, "fullInfo").Contains(wxString::FromUTF8(Dravnel::DemoSite::Pages::HostileParagraphText)));
    for (const std::string& section : offer.description)
        EXPECT_TRUE(Stored(4, "fullInfo").Contains(wxString::FromUTF8(section))) << section;
    EXPECT_EQ(wxString::FromUTF8(offer.city + ", " + offer.street), Stored(4, "shortAddress"));
    // Stored as valid UTF-8 (no surrogate's ED A0 80) and without the page's control
    // characters, in the offer's own row and its full-text index.
    for (const char* column : {"CatalogItem.fullInfo", "CatalogItem.shortAddress", "ShortCatalogIndex.indxFullText"})
    {
        const wxString hex = Value(wxString::Format(
            "SELECT hex(%s) FROM CatalogItem JOIN ShortCatalogIndex ON catalogItemID = catalogId WHERE catalogId=%zu",
            column, OfferAt(4)->GetId()));
        std::string bytes;
        for (size_t at = 0; at + 1 < hex.length(); at += 2)
            bytes += static_cast<char>(std::stoi(hex.Mid(at, 2).ToStdString(), nullptr, 16));
        ASSERT_FALSE(bytes.empty()) << column;
        EXPECT_TRUE(wxString::FromUTF8(bytes.data(), bytes.size()).utf8_string() == bytes) << column;
        EXPECT_EQ(std::string::npos, bytes.find("\xed\xa0")) << column;
        EXPECT_EQ(std::string::npos, bytes.find_first_of("\x07\x1b")) << column;
    }
}

TEST_F(ExtractPage, AnOfferWhoseDetailCannotBeStoredStaysUnfinishedAndTakesNoOtherWithIt)
{
    // The store refuses one offer's detail: that offer's statements fail, and with them once
    // the batch of every offer of the page, each of which was marked read all the same.
    const std::vector<size_t> numbers = StoreCatalog();
    ASSERT_EQ(20u, numbers.size());
    Exec("CREATE TRIGGER refuse BEFORE UPDATE OF fullInfo ON CatalogItem WHEN NEW.fullInfo LIKE '%refused here%' "
         "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    std::vector<wxString> pages = DetailPages(numbers);
    const wxString start = "<div class=\"description\">";
    pages[3].Replace(start, start + "<p>refused here</p>", false);

    ASSERT_TRUE(Run(pages)) << m_command->GetResult()->GetCommandError();
    EXPECT_TRUE(m_log.Contains("The detail pages of 1 of the offers of request"));
    EXPECT_EQ("19", Value("SELECT COUNT(*) FROM CatalogItem WHERE progressStateId IN (2, 66)"));
    // The refused offer is as the catalog stored it, also in memory, so that the photo
    // command's write leaves it so; it fetches no photo for it.
    EXPECT_EQ("1", Stored(3, "progressStateId"));
    EXPECT_EQ(1, OfferAt(3)->GetProgressStateId());
    EXPECT_EQ("", Output("DownloadFileUrl_3"));
    EXPECT_FALSE(Stored(3, "fullInfo").Contains("refused"));
    for (size_t slot : {size_t(0), size_t(2), size_t(4), size_t(19)})
        EXPECT_TRUE(Stored(slot, "fullInfo")
                        .Contains(wxString::FromUTF8(s_site->Generator().Get(numbers[slot]).description[0])))
            << slot;
    // A later pass finds it among the unfinished offers, with its detail page to read.
    std::vector<std::unique_ptr<CatalogItem>> unfinished;
    ASSERT_TRUE(m_provider.GetUnfinishedCatalogItems(false, 100, unfinished));
    ASSERT_EQ(1u, unfinished.size());
    EXPECT_EQ(OfferAt(3)->GetId(), unfinished[0]->GetId());
}

TEST_F(ExtractPage, EveryPageEmptyFailsTheCommand)
{
    const std::vector<size_t> numbers = StoreCatalog();
    ASSERT_EQ(20u, numbers.size());
    m_log.Clear();
    EXPECT_FALSE(Run(std::vector<wxString>(numbers.size())));
    EXPECT_EQ("Too many errors in extract threads!", m_command->GetResult()->GetCommandError());
    EXPECT_EQ("20", Value("SELECT COUNT(*) FROM CatalogItem WHERE progressStateId=1"));
}

} // namespace

// Hostile detail pages: a 4 MB description (of three-byte characters, so that the limit
// falls inside one), a 100 000-deep nesting of tags inside the description and around the
// whole page. Each is parsed, and the stored description is cut at a character boundary.
TEST_F(ExtractPage, HugeDescriptionsAreCutAtACharacterAndDeepNestingIsParsed)
{
    const std::vector<size_t> numbers = StoreCatalog();
    ASSERT_LE(3u, numbers.size()) << m_catalog->Result()->GetCommandError();
    std::vector<wxString> pages = DetailPages(numbers);
    const wxString start = "<div class=\"description\">";
    ASSERT_TRUE(pages[0].Contains(start));
    wxString huge;
    huge.Append(wxUniChar(0x20AC), 4 * 1024 * 1024 / 3); // the euro sign, three bytes in UTF-8
    pages[0].Replace(start, start + "x" + huge, false);
    wxString open;
    wxString close;
    for (int i = 0; i < 100000; ++i)
    {
        open += "<div>";
        close += "</div>";
    }
    pages[1].Replace(start, start + open + "deep", false);
    pages[2] = open + pages[2] + close;

    ASSERT_TRUE(Run(pages)) << m_command->GetResult()->GetCommandError();
    for (size_t slot = 0; slot < 3; ++slot)
        EXPECT_EQ(2, OfferAt(slot)->GetProgressStateId()) << slot;

    const wxString stored = Stored(0, "fullInfo");
    const wxScopedCharBuffer utf8 = stored.utf8_str();
    EXPECT_LT(utf8.length(), OfferTextLimit::MaxDescriptionBytes + 4096);
    // x and 21845 euro signs: 65 536 bytes.
    wxString kept = "x";
    kept.Append(wxUniChar(0x20AC), (OfferTextLimit::MaxDescriptionBytes - 1) / 3);
    EXPECT_TRUE(stored.Contains(kept));
    EXPECT_FALSE(stored.Contains(kept + wxUniChar(0x20AC)));
    EXPECT_TRUE(m_log.Contains("Description was cut", wxLOG_Warning));
    EXPECT_TRUE(Stored(1, "fullInfo").Contains("deep"));
    const Offer offer = s_site->Generator().Get(numbers[2]);
    EXPECT_TRUE(Stored(2, "fullInfo").Contains(wxString::FromUTF8(offer.description[0])));
}

// A site that changed its layout: a critical value is no longer where the script looks for
// it. The failure used to log the whole page, megabytes a line, for every offer of every
// pass; the line now carries the page's address, its length and its start.
TEST_F(ExtractPage, RegressionACriticalValueMissingLogsTheStartOfThePageNotThePage)
{
    const std::vector<size_t> numbers = StoreCatalog();
    ASSERT_LE(1u, numbers.size()) << m_catalog->Result()->GetCommandError();
    std::vector<wxString> pages = DetailPages(numbers);
    pages.resize(1);
    ASSERT_TRUE(pages[0].Replace("<td class=\"make\">", "<td class=\"maker\">") > 0);
    pages[0] += wxString('x', 2 * 1024 * 1024);
    m_log.Clear();
    Run(pages);

    bool named = false;
    for (const wxString& line : m_log.Texts(wxLOG_Error))
    {
        SCOPED_TRACE(line.Left(300).utf8_string());
        EXPECT_LT(line.length(), 1024u);
        if (!line.Contains("Cannot find renderResults for critical parameter"))
            continue;
        named = true;
        EXPECT_TRUE(line.Contains(OfferAt(0)->GetDetailUrls()));
        EXPECT_TRUE(line.Contains(" characters: "));
        EXPECT_FALSE(line.Contains("\n"));
    }
    EXPECT_TRUE(named);
}

// Detail pages with a photo address far longer than any real one, and with so many photos
// that their addresses together outgrow an offer: the first offer is refused (no address of
// it stored, its detail page left to be read again), the second keeps the photos whose
// addresses fit.
TEST_F(ExtractPage, AnOverLongPhotoAddressRefusesTheOfferAndTooManyPhotosAreCut)
{
    const std::vector<size_t> numbers = StoreCatalog();
    ASSERT_LE(3u, numbers.size()) << m_catalog->Result()->GetCommandError();
    std::vector<wxString> pages = DetailPages(numbers);
    const wxString photos = "<div class=\"photos\">";
    ASSERT_TRUE(pages[0].Contains(photos));
    pages[0].Replace(photos, photos + "<a href=\"/photo/0/9.jpg?ref=" + wxString('x', 1024 * 1024) + "\"></a>", false);
    wxString many;
    for (int k = 0; k < 5000; ++k)
        many += wxString::Format("<a href=\"/photo/%zu/%d.jpg\"></a>", numbers[1], 100 + k);
    pages[1].Replace(photos, photos + many, false);

    ASSERT_TRUE(Run(pages)) << m_command->GetResult()->GetCommandError();
    EXPECT_TRUE(m_log.Contains("An offer is refused: its photo address is"));
    EXPECT_EQ(16, OfferAt(0)->GetProgressStateId() & 16);
    EXPECT_LT(Stored(0, "bigImagesUrls").length(), 1024u);
    EXPECT_EQ(2, OfferAt(1)->GetProgressStateId());
    const wxString kept = Stored(1, "bigImagesUrls");
    EXPECT_LE(kept.utf8_str().length(), OfferTextLimit::MaxPhotoAddressesBytes);
    EXPECT_TRUE(kept.StartsWith(s_site->Address() + wxString::Format("/photo/%zu/100.jpg;", numbers[1])));
    EXPECT_TRUE(m_log.Contains("keeps", wxLOG_Warning));
    EXPECT_EQ(2, OfferAt(2)->GetProgressStateId());
}

TEST(OfferTextLimit, AddressesFitUpToTheLimitOfTheirUtf8Form)
{
    const size_t limit = OfferTextLimit::MaxAddressBytes;
    const wxString euro(wxUniChar(0x20AC)); // three bytes
    struct Case
    {
        wxString address;
        bool fits;
    };
    const Case cases[] = {
        {wxString('a', limit), true},
        {wxString('a', limit + 1), false},
        {wxString('a', limit - 3) + euro, true},
        {wxString('a', limit - 2) + euro, false},
        {"", true},
    };
    for (const Case& c : cases)
    {
        LogCapture log;
        EXPECT_EQ(c.fits, OfferTextLimit::FitsAddress(c.address, "detail address")) << c.address.length();
        EXPECT_EQ(!c.fits, log.Contains("its detail address is")) << c.address.length();
    }
}

TEST(OfferTextLimit, CutsAtACharacterBoundaryOfTheUtf8Form)
{
    struct Case
    {
        wxString text;
        size_t limit;
        wxString kept;
    };
    const wxString euro(wxUniChar(0x20AC));
    const wxString clef(wxUniChar(0x1D11E)); // four bytes
    const Case cases[] = {
        {"abcdef", 6, "abcdef"},
        {"abcdefg", 6, "abcdef"},
        {"ab" + euro + euro, 6, "ab" + euro},        // the second euro would end at byte 8
        {"ab" + euro + euro, 8, "ab" + euro + euro}, // exactly the limit
        {"a" + clef + "b", 4, "a"},
        {wxString::FromUTF8("\xc3\xbc\xc3\xbc\xc3\xbc"), 5, wxString::FromUTF8("\xc3\xbc\xc3\xbc")},
        {"", 0, ""},
    };
    for (const Case& c : cases)
    {
        wxString text = c.text;
        LogCapture log;
        EXPECT_EQ(c.text != c.kept, OfferTextLimit::Bound(text, c.limit, "Price")) << c.text;
        EXPECT_EQ(c.kept, text) << c.text;
        EXPECT_LE(text.utf8_str().length(), c.limit);
        EXPECT_EQ(c.text != c.kept, log.Contains("Price was cut", wxLOG_Warning)) << c.text;
    }
}
