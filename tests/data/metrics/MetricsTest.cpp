/*
 * Checks the metrics report on its way from counters to stored text and back, and the system
 * description that fills part of it. A Metrics object becomes an XML document with one element per
 * id, which is then compressed and encoded as Base64. Reading goes the other way into an existing
 * object, and input that cannot be read leaves that object's values as they were. The tests
 * therefore clear and fill their object first, so that an untouched value can be told from one
 * that was read.
 */
#include "data/metrics/Metrics.h"

#include "data/metrics/MetricsHendler.h"
#include "data/metrics/SystemInformation.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>
#include <memory>
#include <wx/base64.h>
#include <wx/mstream.h>
#include <wx/sstream.h>
#include <wx/utils.h>
#include <wx/xml/xml.h>
#include <wx/zstream.h>

using Dravnel::Test::LogCapture;

namespace
{

/// The report text behind the stored form, read back with wx's own decoders.
wxString ReportText(const wxString& stored)
{
    // The storing steps are undone in reverse: Base64, then zlib, then UTF-8. Strict mode rejects
    // even white space, so a stored form with line breaks would fail here.
    const wxMemoryBuffer compressed = wxBase64Decode(stored, wxBase64DecodeMode_Strict);
    // The stream reads from the buffer without copying it, so `compressed` has to live as long as
    // the stream.
    wxMemoryInputStream source(compressed.GetData(), compressed.GetDataLen());
    wxZlibInputStream zlib(source, wxZLIB_ZLIB);
    // Without a target string the stream collects the text in one of its own, which GetString
    // returns.
    wxStringOutputStream text(nullptr, wxConvUTF8);
    zlib.Read(text);
    return text.GetString();
}

// The values are chosen to strain the round trip: markup characters in the system name, a two-byte
// UTF-8 letter in the processor, and counters that all differ from zero.
std::unique_ptr<Metrics> FilledMetrics()
{
    auto metrics = std::make_unique<Metrics>();
    metrics->Clear();
    metrics->SetEnabled(true);
    metrics->SetValue(Metrics::OSName, "Linux & <friends>");
    metrics->SetValue(Metrics::CPU, wxString::FromUTF8("Prozessor \xc3\xbc 3 GHz"));
    metrics->SetValue(Metrics::ScreenResolution, "1280 x 1024");
    metrics->SetNumberOfSearchCriterias(12);
    metrics->IncNumberOfUnparsedMessages(3);
    metrics->IncNumberOfParsedMessages(40);
    // Increments add up: 40 and 2 make the 42 checked below.
    metrics->IncNumberOfParsedMessages(2);
    metrics->IncNumberOfAppCrash();
    metrics->SetTime(wxDateTime(7, wxDateTime::Mar, 2015, 18, 5, 0));
    return metrics;
}

} // namespace

TEST(MetricsReport, HoldsThirteenElementsInIdOrderAndNoUnusedIds)
{
    auto metrics = FilledMetrics();
    const std::unique_ptr<wxXmlDocument> document(MetricsHendler::CreateXmlDocument(metrics.get()));
    const wxXmlNode* root = document->GetRoot();
    ASSERT_NE(nullptr, root);
    EXPECT_EQ("info", root->GetName());
    EXPECT_EQ("2015-03-07T18:05:00", root->GetAttribute("d"));

    std::vector<wxString> names;
    for (const wxXmlNode* child = root->GetChildren(); child; child = child->GetNext())
        names.push_back(child->GetName());
    // The numbers left out, 6, 12 to 18 and 21 to 28, belong to no metric and must not appear as
    // empty elements.
    const std::vector<wxString> expected = {"e1", "e2",  "e3",  "e4",  "e5",  "e7", "e8",
                                            "e9", "e10", "e11", "e19", "e20", "e29"};
    EXPECT_EQ(expected, names);
    EXPECT_EQ("42", metrics->GetValue(Metrics::NumberOfParsedMessages));
    // Ids in the gaps, 0 and ids past 29 all give this fixed text, spelled as the code returns it,
    // rather than an empty string.
    for (int id : {0, 6, 12, 18, 21, 28, 30, 99})
        EXPECT_EQ("No emun", metrics->GetValue(id)) << id;
}

TEST(MetricsReport, StoredFormRoundTripsThroughZlibAndBase64)
{
    auto metrics = FilledMetrics();
    const wxString stored = MetricsHendler::CreateZipBase64(metrics.get());
    ASSERT_FALSE(stored.empty());
    EXPECT_EQ(wxNOT_FOUND, stored.Find('\n'));

    // The stored form is plain zlib under standard Base64, readable by any decoder.
    const wxString text = ReportText(stored);
    EXPECT_TRUE(text.StartsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")) << text;
    EXPECT_NE(wxNOT_FOUND, text.Find("\n  <e1>Linux &amp; &lt;friends&gt;</e1>")) << text;
    EXPECT_NE(wxNOT_FOUND, text.Find("<e29>1</e29>")) << text;

    Metrics restored;
    restored.Clear();
    MetricsHendler::FillMetricsBase64(stored, &restored);
    // Runs over the unused ids as well; both objects answer those with the same fixed text.
    for (int id = 0; id <= Metrics::LastMetricId; ++id)
        EXPECT_EQ(metrics->GetValue(id), restored.GetValue(id)) << id;
    EXPECT_EQ(metrics->GetTime(), restored.GetTime());
}

TEST(MetricsReport, SwitchedOffReportIsStoredEmpty)
{
    auto metrics = FilledMetrics();
    metrics->SetEnabled(false);
    // Being switched off wins over the filled counters. The empty string is also what reading
    // accepts without a message.
    EXPECT_EQ("", MetricsHendler::CreateZipBase64(metrics.get()));
}

TEST(MetricsReport, DamagedStoredFormLogsAndKeepsTheClearedCounters)
{
    Metrics metrics;
    metrics.Clear();
    // One crash is counted so that a reset to 0 by the failed read would show.
    metrics.IncNumberOfAppCrash();
    const wxDateTime start = metrics.GetTime();
    LogCapture log;
    MetricsHendler::FillMetricsBase64("not Base64 at all!", &metrics);
    // The failed decoding does not end the read: it goes on and then reports the missing root,
    // hence two messages in this order.
    EXPECT_EQ((std::vector<wxString>{"Can't decode provided string", "Root node is NULL!"}), log.Texts());
    EXPECT_EQ("1", metrics.GetValue(Metrics::NumberOfAppCrash));
    EXPECT_EQ(start, metrics.GetTime());

    log.Clear();
    // Empty means that no report was stored, which is no error.
    MetricsHendler::FillMetricsBase64("", &metrics);
    EXPECT_TRUE(log.Texts().empty());
}

TEST(MetricsReport, ReadsStoredDocumentsLeniently)
{
    struct Case
    {
        const char* xml;
        wxString searchCriterias;
        std::vector<wxString> errors;
    };
    // An element without a leading number is read as 0 and "12abc" as 12, while unused ids and
    // unknown names are skipped silently. A wrong root or one without children is logged, and the
    // counter keeps the 3 set beforehand.
    const Case cases[] = {
        {"<info d=\"2020-01-02T03:04:05\"><e11>abc</e11></info>", "0", {}},
        {"<info><e11>12abc</e11><e6>ignored</e6><e99>1</e99><x>1</x></info>", "12", {}},
        {"<report><e11>5</e11></report>", "3", {"Invalid root node in XML metric file!"}},
        {"<info d=\"garbage\"/>", "3", {"It has no child in the metrics xml!"}},
    };
    for (const Case& c : cases)
    {
        Metrics metrics;
        metrics.Clear();
        metrics.SetNumberOfSearchCriterias(3);
        wxStringInputStream source(c.xml);
        wxXmlDocument document(source);
        // Capturing starts after the parsing, so only messages from FillMetrics are compared.
        LogCapture log;
        MetricsHendler::FillMetrics(&document, &metrics);
        EXPECT_EQ(c.searchCriterias, metrics.GetValue(Metrics::NumberOfSearchCriterias)) << c.xml;
        EXPECT_EQ(c.errors, log.Texts()) << c.xml;
    }
}

TEST(MetricsReport, ClearRefillsTheDescriptionAndZeroesTheCounters)
{
    auto metrics = FilledMetrics();
    metrics->SetValue(Metrics::TimeZone, "stale");
    const wxDateTime before = wxDateTime::Now();
    metrics->Clear();
    EXPECT_TRUE(metrics->IsEnabled());
    // Now counts in whole seconds, so both times are usually equal and a strict comparison would
    // fail.
    EXPECT_GE(metrics->GetTime(), before);
    EXPECT_EQ(SystemInformation::GetInstance()->GetTimeZone(), metrics->GetValue(Metrics::TimeZone));
    // These are the four counters, which held 12, 3, 42 and 1 in some order before the clearing.
    for (int id : {11, 19, 20, 29})
        EXPECT_EQ("0", metrics->GetValue(id)) << id;
}

TEST(SystemDescription, LinuxProbesAreFilled)
{
    SystemInformation* system = SystemInformation::GetInstance();
    EXPECT_FALSE(system->GetCPU().empty());
    EXPECT_TRUE(system->GetToatalRam().Matches("* MB")) << system->GetToatalRam();
    // The pattern above would accept zero as well, so a probe that read nothing is ruled out here.
    EXPECT_NE("0 MB", system->GetToatalRam());
    EXPECT_FALSE(system->GetTimeZone().empty());
    EXPECT_FALSE(system->GetOSName().empty());
    EXPECT_TRUE(system->GetDisckSpace().Matches("Total : * MB, Free: * MB")) << system->GetDisckSpace();
    EXPECT_TRUE(system->GetLocale().StartsWith("App lang name: '', OS lang name: '")) << system->GetLocale();
    // Holds only until InitScreenResolution is called, so this check has to stay above that call.
    EXPECT_EQ("", system->GetScreenResolution());
    system->InitScreenResolution(1280, 1024);
    EXPECT_EQ("1280 x 1024", system->GetScreenResolution());
}

TEST(SystemDescription, TimeZoneComesFromTzOrTheLocaltimeLink)
{
    // The zone is whatever follows "zoneinfo/", inner slash included, for absolute and relative
    // links alike; a path without that directory gives an empty string.
    EXPECT_EQ("Europe/Berlin", SystemInformation::ZoneFromLink("/usr/share/zoneinfo/Europe/Berlin"));
    EXPECT_EQ("UTC", SystemInformation::ZoneFromLink("../usr/share/zoneinfo/UTC"));
    EXPECT_EQ("", SystemInformation::ZoneFromLink("/etc/some-file"));

    wxString previous;
    // Remembers whether TZ was set at all, since an unset variable and an empty one are different
    // states to restore.
    const bool had = wxGetEnv("TZ", &previous);
    // The leading colon is a form POSIX allows in TZ and is not part of the zone's name.
    wxSetEnv("TZ", ":Asia/Tokyo");
    EXPECT_EQ("Asia/Tokyo", SystemInformation::GetInstance()->GetTimeZone());
    // The environment belongs to the whole process, so later tests would otherwise run in Tokyo
    // time.
    if (had)
        wxSetEnv("TZ", previous);
    else
        wxUnsetEnv("TZ");
}
