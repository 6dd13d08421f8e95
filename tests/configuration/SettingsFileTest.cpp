/*
 * Checks how the settings file is loaded, saved, completed from the built-in default and replaced
 * when it is damaged. The tests write a file into a temporary folder or read a text from memory,
 * then look at the fields in the store, the log and the files left behind. A damaged file is
 * expected to be kept as a backup while the default takes its place, and the load still succeeds
 * if that default can be written. The store is shared, so it is deleted after each test, and also
 * between two loads so that the values checked come from the file.
 */
#include "configuration/SettingsFile.h"

#include "configuration/DefaultConfig.h"
#include "configuration/Settings.h"
#include "configuration/SettingsHendler.h"
#include "data/wxVariantDataDate.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

#include <clocale>
#include <csignal>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/mstream.h>
#include <wx/sstream.h>
#include <wx/xml/xml.h>

using namespace Dravnel::Configuration;
using namespace Dravnel::Test;

namespace
{

// The store as the text the writer makes of it: classes and fields in name order.
std::string Dump()
{
    std::unique_ptr<wxXmlDocument> document(SettingsHendler::CreateXmlDocument(Settings::GetInstance()));
    wxStringOutputStream out;
    // The expected texts below count on this indent of two spaces: a field stands at four, its
    // value at six and an entry of a list at eight.
    document->Save(out, 2);
    return out.GetString().utf8_string();
}

// The dump of a store that holds the built-in default and nothing else. It deletes the store
// before and after, so it must be called before the load under test, never between the load and
// its checks.
std::string DefaultDump()
{
    delete Settings::GetInstance();
    wxMemoryInputStream in(dravnelDefaultConfig, std::strlen(dravnelDefaultConfig));
    wxXmlDocument document(in, "UTF-8");
    // The settings go into the shared store, where Dump finds them; the returned pointer only
    // tells whether the text was accepted.
    EXPECT_NE(nullptr, SettingsHendler::CreateSettings(&document));
    std::string text = Dump();
    delete Settings::GetInstance();
    return text;
}

// Reads settings without a file, so no backup is made and no defaults are added: the store holds
// what the text gives. Null means that the text was rejected.
Settings* ReadText(const std::string& xml)
{
    wxMemoryInputStream in(xml.data(), xml.size());
    wxXmlDocument document(in, "UTF-8");
    return SettingsHendler::CreateSettings(&document);
}

// Puts the fields into one class "A", where Field looks them up. Wrap("<x><long>1</long></x>")
// gives a field "x" with the long value 1.
std::string Wrap(const std::string& fields)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<settings version=\"1.0.0.0\">\n<A>\n" + fields +
           "\n</A>\n</settings>\n";
}

// The field must exist, since the pointer is used unchecked. The variant is returned by value, so
// assigning to the result does not change the store.
wxVariant Field(const wxString& name) { return Settings::GetInstance()->GetField("A", name)->GetValue(); }

/// The names in a folder, sorted.
std::vector<wxString> Entries(const wxString& path)
{
    std::vector<wxString> names;
    wxDir dir(path);
    wxString name;
    // Without a filter, wxDir also gives hidden files and folders, so a temporary file left behind
    // by a save would be seen.
    for (bool more = dir.GetFirst(&name); more; more = dir.GetNext(&name))
        names.push_back(name);
    // wxDir promises no order, and the callers compare with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

// The permission bits alone, without the file type. A file that cannot be examined gives -1, which
// equals no mode.
int Mode(const wxString& path)
{
    struct stat status;
    return stat(path.fn_str(), &status) == 0 ? static_cast<int>(status.st_mode & 0777) : -1;
}

/// While it lives, every write into a file past `bytes` fails as on a full disk (with EFBIG
/// instead of ENOSPC; the signal the kernel sends as well is ignored).
class FileSizeLimit
{
public:
    // The limit counts for the whole process and not just for the settings file, so an object of
    // this class should live no longer than the calls it is meant for.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_previous);
        // The default action of this signal ends the process, so it must be ignored before the
        // limit is lowered.
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_previous;
        // Only the soft limit is lowered. A process without privileges cannot raise its hard limit
        // again, and the destructor could not undo the change.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        // The limit is lifted before the handler returns, so no write can meet the limit while the
        // signal is deadly again.
        setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_handler);
    }
    // A copy would restore the limit a second time, perhaps while another object still relies on
    // its own.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_previous;
    void (*m_handler)(int);
};

class SettingsFileTest : public testing::Test
{
protected:
    void TearDown() override { delete Settings::GetInstance(); }
    // The test framework builds a new fixture object for each test, so each test has a folder of
    // its own.
    TempDir dir;
};

} // namespace

// Every damaged file of tests/data/settings/invalid: the log chain of its ".log" file
// in order, the file kept as ".bad", and the built-in default in the store and on disk.
class InvalidSettingsFile : public testing::TestWithParam<std::string>
{
protected:
    void TearDown() override { delete Settings::GetInstance(); }
};

TEST_P(InvalidSettingsFile, IsReplacedByTheDefaultAndKept)
{
    const wxString fixture = wxString(DRAVNEL_TEST_DATA_DIR) + "/settings/invalid/" + GetParam();
    const std::string original = ReadBytes(fixture + ".config");
    std::vector<wxString> expected;
    {
        std::ifstream lines((fixture + ".log").utf8_string());
        for (std::string line; std::getline(lines, line);)
            expected.push_back(wxString::FromUTF8(line));
    }
    // Taken before the load, because DefaultDump deletes the store that the last check reads.
    const std::string defaults = DefaultDump();

    TempDir dir;
    const wxString path = dir.File("dravnel.config");
    ASSERT_TRUE(WriteBytes(path, original));
    LogCapture log;
    ASSERT_TRUE(SettingsFile::Load(path));

    const std::vector<wxString> errors = log.Texts();
    size_t next = 0;
    // The expected lines need to occur in order, each as a part of a logged line, and other
    // messages may stand between them. With "a" and "b" expected, the log "a1", "x", "b2" moves
    // next to 2 and passes, while "b2", "a1" stops at 1 and fails.
    for (const wxString& line : errors)
        if (next < expected.size() && line.Contains(expected[next]))
            ++next;
    EXPECT_EQ(expected.size(), next) << "log lines matched in order: " << next << ", first errors: "
                                     << (errors.empty() ? std::string() : errors.front().utf8_string());
    // The backup holds the damaged file byte for byte, so nothing the user had in it is lost.
    EXPECT_EQ(original, ReadBytes(path + ".bad"));
    EXPECT_EQ(std::string(dravnelDefaultConfig), ReadBytes(path));
    EXPECT_EQ(defaults, Dump());
}

INSTANTIATE_TEST_SUITE_P(Fixtures, InvalidSettingsFile,
                         testing::ValuesIn(
                             []
                             {
                                 std::vector<std::string> names;
                                 wxDir dir(wxString(DRAVNEL_TEST_DATA_DIR) + "/settings/invalid");
                                 wxString name;
                                 for (bool more = dir.GetFirst(&name, "*.config"); more; more = dir.GetNext(&name))
                                     names.push_back(wxFileName(name).GetName().utf8_string());
                                 // Sorted, so that the numbers of the test cases do not depend on
                                 // the order in which the folder is read.
                                 std::sort(names.begin(), names.end());
                                 return names;
                             }()));

TEST_F(SettingsFileTest, MissingFileGetsTheDefaultWithoutBackup)
{
    // Nothing has made the folder "rc" yet, so the load has to create it along with the file.
    const wxString path = dir.File("rc/dravnel.config");
    LogCapture log;
    ASSERT_TRUE(SettingsFile::Load(path));
    EXPECT_FALSE(wxFileName::FileExists(path + ".bad"));
    EXPECT_EQ(std::string(dravnelDefaultConfig), ReadBytes(path));
    EXPECT_EQ(0, Settings::GetInstance()->GetField("Application", "Language")->GetValue().GetLong());
}

TEST_F(SettingsFileTest, DocumentWithoutRootIsRejected)
{
    LogCapture log;
    wxXmlDocument empty;
    EXPECT_EQ(nullptr, SettingsHendler::CreateSettings(&empty));
    EXPECT_EQ(std::vector<wxString>{"Root node is NULL!"}, log.Texts());
    // Called after the log has been compared, so only the null result is required here and not
    // whether a message is logged.
    EXPECT_EQ(nullptr, SettingsHendler::CreateSettings(nullptr));
}

TEST_F(SettingsFileTest, ValueTextsAreReadLeniently)
{
    // A number is read as far as it goes: "12abc" gives 12, "abc" gives 0 and "2.5e3x" gives 2500.
    // A bool is read as a number too, so "true" is false and "2" is true. A char takes the first
    // character, or code 0 when empty, and a double accepts a comma as its decimal point.
    ASSERT_NE(nullptr, ReadText(Wrap("<l1><long>12abc</long></l1><l2><long>abc</long></l2>"
                                     "<b1><bool>true</bool></b1><b2><bool>2</bool></b2>"
                                     "<c1><char>xyz</char></c1><c2><char/></c2>"
                                     "<s1><string/></s1><s2><string></string></s2>"
                                     "<d1><double>2.5e3x</double></d1><d2><double>1,5</double></d2>"
                                     "<t><datetime>Invalid</datetime></t><u><date>Invalid</date></u>")));
    EXPECT_EQ(12, Field("l1").GetLong());
    EXPECT_EQ(0, Field("l2").GetLong());
    EXPECT_FALSE(Field("b1").GetBool());
    EXPECT_TRUE(Field("b2").GetBool());
    EXPECT_EQ(wxUniChar('x'), Field("c1").GetChar());
    EXPECT_EQ(0u, Field("c2").GetChar().GetValue());
    EXPECT_EQ("", Field("s1").GetString());
    EXPECT_EQ("", Field("s2").GetString());
    EXPECT_DOUBLE_EQ(2500.0, Field("d1").GetDouble());
    EXPECT_DOUBLE_EQ(1.5, Field("d2").GetDouble());
    // A text that is no date still gives a field of its type, holding an invalid date, and does
    // not reject the file.
    EXPECT_FALSE(Field("t").GetDateTime().IsValid());
    EXPECT_EQ("date", Field("u").GetType());

    const std::string dump = Dump();
    // The writer gives the value and not the text it was read from: "12abc" comes out as 12, and
    // an empty string as a pair of tags even where it was read from a single one.
    EXPECT_NE(std::string::npos, dump.find("<s1>\n      <string></string>\n    </s1>")) << dump;
    EXPECT_NE(std::string::npos, dump.find("<l1>\n      <long>12</long>")) << dump;
}

TEST_F(SettingsFileTest, ListsKeepPositionsAndArraysKeepStrings)
{
    LogCapture log;
    ASSERT_NE(nullptr,
              ReadText(Wrap("<l><list><long>1</long><int>2</int><string>3</string></list></l>"
                            "<e><list/></e><f><list>\n  </list></f>"
                            "<a><arrstring><string>a</string><long>5</long><string>b</string></arrstring></a>")));
    EXPECT_TRUE(log.Contains("Unsupported type=\"int\" of wxVariant!"));
    const wxVariant list = Field("l");
    ASSERT_EQ(3u, list.GetCount());
    EXPECT_EQ(1, list[0].GetLong());
    // The entry of unknown type stays as a null, so that "3" keeps its index 2.
    EXPECT_TRUE(list[1].IsNull());
    EXPECT_EQ("3", list[2].GetString());
    EXPECT_EQ(0u, Field("e").GetCount());
    EXPECT_EQ("list", Field("f").GetType());
    EXPECT_EQ(0u, Field("f").GetCount());
    const wxArrayString entries = Field("a").GetArrayString();
    // An array of strings has no place for a null, so the long in the middle is dropped and "b"
    // moves up to index 1.
    ASSERT_EQ(2u, entries.size());
    EXPECT_EQ("a", entries[0]);
    EXPECT_EQ("b", entries[1]);

    const std::string dump = Dump();
    // The null entry is not written, so the saved list has two elements.
    EXPECT_NE(std::string::npos, dump.find("<list>\n        <long>1</long>\n        <string>3</string>\n      </list>"))
        << dump;
    EXPECT_NE(std::string::npos, dump.find("<e>\n      <list/>\n    </e>")) << dump;
    EXPECT_NE(std::string::npos, dump.find("<arrstring>\n        <string>a</string>\n        <string>b</string>"))
        << dump;
}

TEST_F(SettingsFileTest, LaterClassOfTheSameNameWinsAndVersionIsIgnored)
{
    ASSERT_NE(nullptr, ReadText("<settings><A><x><long>1</long></x></A><A><y><long>2</long></y></A></settings>"));
    // The second class replaces the first as a whole and is not merged with it, so "x" is gone.
    // The text also has no version attribute and is accepted all the same.
    EXPECT_EQ(nullptr, Settings::GetInstance()->GetClass("A")->GetField("x"));
    EXPECT_EQ(2, Field("y").GetLong());
}

TEST_F(SettingsFileTest, EveryValueTypeRoundTripsByteStable)
{
    wxDateTime when(16, wxDateTime::Dec, 2026, 3, 22, 47);
    // The long needs more than 32 bits, the string holds characters that XML must escape, and the
    // nested list ends in an empty list and an empty array, which have to keep their types.
    ASSERT_NE(nullptr,
              ReadText(Wrap("<n><long>-9000000000</long></n><d><double>0.1</double></d>"
                            "<b><bool>1</bool></b><c><char>é</char></c><s><string>a &lt;b&gt; &amp; \"c\"</string></s>"
                            "<nested><list><list><long>1</long><list/></list><arrstring/></list></nested>")));
    auto* info = Settings::GetInstance()->GetClass("A");
    info->AddField("t", new FieldInfo(wxVariant(when)));
    // The same moment as in "t", held as a date: the time of day is expected to be dropped when it
    // is saved.
    info->AddField("u", new FieldInfo(wxVariant(new wxVariantDataDate(when))));

    // Loading completes the store from the default, so compare the second and third saves.
    const wxString first = dir.File("first.config"), second = dir.File("second.config"),
                   third = dir.File("third.config");
    ASSERT_TRUE(SettingsFile::Save(first));
    // Without this the load could leave old values in place, and the test would not show what the
    // file holds.
    delete Settings::GetInstance();
    ASSERT_TRUE(SettingsFile::Load(first));
    ASSERT_TRUE(SettingsFile::Save(second));
    delete Settings::GetInstance();
    ASSERT_TRUE(SettingsFile::Load(second));
    ASSERT_TRUE(SettingsFile::Save(third));
    EXPECT_EQ(ReadBytes(second), ReadBytes(third));
    // The first file has no class but "A", the third has the defaults as well. Classes are written
    // in name order with "A" in front, so the text up to its end tag must be the same in both.
    EXPECT_EQ(ReadBytes(first).substr(0, ReadBytes(first).find("</A>")),
              ReadBytes(third).substr(0, ReadBytes(third).find("</A>")));

    EXPECT_EQ(-9000000000L, Field("n").GetLong());
    EXPECT_DOUBLE_EQ(0.1, Field("d").GetDouble());
    EXPECT_EQ(wxString::FromUTF8("é"), wxString(Field("c").GetChar()));
    EXPECT_EQ("a <b> & \"c\"", Field("s").GetString());
    EXPECT_EQ(when, Field("t").GetDateTime());
    // The cast needs the field to have come back as a date and not as a date with time.
    EXPECT_EQ(when.GetDateOnly(), static_cast<wxVariantDataDate*>(Field("u").GetData())->GetValue());
    const wxVariant nested = Field("nested");
    ASSERT_EQ(2u, nested.GetCount());
    EXPECT_EQ(2u, nested[0].GetCount());
    EXPECT_EQ("arrstring", nested[1].GetType());
}

TEST_F(SettingsFileTest, DoublesUseThePointInEveryLocale)
{
    // Copied into a string, because the next call of setlocale may overwrite the text that the
    // pointer refers to.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "de_DE.UTF-8 locale is not installed";
    ASSERT_NE(nullptr, ReadText(Wrap("<p><double>1.5</double></p><q><double>2,25</double></q>")));
    // In this locale the decimal separator is a comma, and a number read by its rules would stop
    // at the point and give 1.
    EXPECT_DOUBLE_EQ(1.5, Field("p").GetDouble());
    EXPECT_DOUBLE_EQ(2.25, Field("q").GetDouble());
    const std::string dump = Dump();
    // The dump had to be made under the German locale; the comparison no longer needs it, and
    // later tests must not run under it.
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_NE(std::string::npos, dump.find("<double>1.5</double>")) << dump;
    EXPECT_NE(std::string::npos, dump.find("<double>2.25</double>")) << dump;
}

TEST_F(SettingsFileTest, OlderFileIsCompletedFromTheDefault)
{
    const wxString path = dir.File("dravnel.config");
    ASSERT_TRUE(WriteBytes(path, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<settings version=\"1.0.0.0\">\n"
                                 "<MainFrame><Width><long>1024</long></Width></MainFrame>\n"
                                 "<Custom><Kept><string>yes</string></Kept></Custom>\n</settings>\n"));
    ASSERT_TRUE(SettingsFile::Load(path));
    Settings* settings = Settings::GetInstance();
    EXPECT_EQ(1024, settings->GetField("MainFrame", "Width")->GetValue().GetLong());
    // The file has no Height, so the default fills it in, while the Width of 1024 stays. "Custom"
    // is unknown to the default and is kept too.
    EXPECT_EQ(500, settings->GetField("MainFrame", "Height")->GetValue().GetLong());
    EXPECT_EQ("Ukraine", settings->GetField("Authentication", "CountryValue")->GetValue().GetString());
    EXPECT_EQ("yes", settings->GetField("Custom", "Kept")->GetValue().GetString());
    // Missing fields do not make a file damaged, so there is no backup.
    EXPECT_FALSE(wxFileName::FileExists(path + ".bad"));
}

TEST_F(SettingsFileTest, TextsWithControlCharactersReadBackUnchanged)
{
    // The literal is split because a hex escape takes as many hex digits as follow: written in one
    // piece, "\x01b" would be the single character 0x1b.
    const wxString texts[] = {wxString::FromUTF8("a\x01"
                                                 "b"),
                              wxString("\x1f"),
                              wxString("tab\tline\nreturn\r\nend\r"),
                              wxString::FromUTF8("\xc3\xa9 \x07 %41 100% \\ \"q\" <&>"),
                              wxString(wxUniChar(0xFFFE)) + "x",
                              wxString("100% %01 plain")};
    // Read only to get a store with a class "A"; the texts are then added as values, since XML
    // could not carry all of them unencoded.
    ASSERT_NE(nullptr, ReadText(Wrap("<x><long>1</long></x>")));
    ConfigurationClassInfo* info = Settings::GetInstance()->GetClass("A");
    wxArrayString entries;
    wxVariant list;
    // Makes the variant an empty list, which Append requires; a new variant is null.
    list.NullList();
    for (size_t i = 0; i < WXSIZEOF(texts); ++i)
    {
        // Each text is stored as a field of its own, as an entry of the array and as an entry of
        // the list, since all three have to encode it.
        info->AddField(wxString::Format("s%zu", i), new FieldInfo(wxVariant(texts[i])));
        entries.Add(texts[i]);
        list.Append(wxVariant(texts[i]));
    }
    info->AddField("entries", new FieldInfo(wxVariant(entries)));
    info->AddField("list", new FieldInfo(list));
    info->AddField("bell", new FieldInfo(wxVariant(wxUniChar(7))));

    const wxString path = dir.File("dravnel.config");
    ASSERT_TRUE(SettingsFile::Save(path));
    delete Settings::GetInstance();
    LogCapture log;
    ASSERT_TRUE(SettingsFile::Load(path));
    // The message is built only when the check fails, and then the log has a first line.
    EXPECT_TRUE(log.Texts().empty()) << log.Texts().front();
    EXPECT_FALSE(wxFileName::Exists(path + ".bad"));

    for (size_t i = 0; i < WXSIZEOF(texts); ++i)
    {
        EXPECT_EQ(texts[i], Field(wxString::Format("s%zu", i)).GetString()) << i;
        EXPECT_EQ(texts[i], Field("entries").GetArrayString()[i]) << i;
        EXPECT_EQ(texts[i], Field("list")[i].GetString()) << i;
    }
    EXPECT_EQ(wxUniChar(7), Field("bell").GetChar());
    // Only a text XML cannot carry is encoded: the others stay readable in the file.
    const std::string written = ReadBytes(path);
    EXPECT_NE(std::string::npos, written.find("<string>100% %01 plain</string>")) << written;
    // The attribute tells the two apart. Without it "%01" is three ordinary characters; with it
    // "a%01b" reads back as "a", the character with code 1, and "b".
    EXPECT_NE(std::string::npos, written.find("<string encoding=\"percent\">a%01b</string>")) << written;
}

TEST_F(SettingsFileTest, DeeplyNestedFileIsReplacedWithoutACrash)
{
    // Far beyond the accepted 64 levels, and deep enough that code calling itself once for each
    // level could use up the stack.
    const int depth = 300000;
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<settings><A><b>";
    for (int i = 0; i < depth; ++i)
        text += "<list>";
    for (int i = 0; i < depth; ++i)
        text += "</list>";
    text += "</b></A></settings>\n";
    const wxString path = dir.File("dravnel.config");
    ASSERT_TRUE(WriteBytes(path, text));
    LogCapture log;
    ASSERT_TRUE(SettingsFile::Load(path));
    EXPECT_TRUE(log.Contains("nests elements deeper than 64 levels"));
    EXPECT_EQ(text, ReadBytes(path + ".bad"));
    EXPECT_EQ(std::string(dravnelDefaultConfig), ReadBytes(path));
}

TEST_F(SettingsFileTest, FullDiskKeepsTheFirstBackupAndLeavesNoEmptyFile)
{
    const wxString path = dir.File("dravnel.config");
    const std::string damaged = "<settings><A>cut off";
    ASSERT_TRUE(WriteBytes(path, damaged));
    {
        LogCapture log;
        // With a limit of 0 not a single byte can be written, but files can still be created,
        // renamed and removed. The damaged file can therefore become the backup although there is
        // no room for a copy.
        FileSizeLimit full(0);
        // The second start finds no settings file: it must neither leave an empty one nor
        // touch the backup of the first.
        for (int start = 0; start < 2; ++start)
        {
            EXPECT_FALSE(SettingsFile::Load(path)) << start;
            // Each round stands for a new start of the program, which begins without a store.
            delete Settings::GetInstance();
        }
        EXPECT_TRUE(log.Contains("Cannot write the default settings file"));
    }
    EXPECT_EQ(damaged, ReadBytes(path + ".bad"));
    // The folder listing also rules out a half-written temporary file.
    EXPECT_EQ(std::vector<wxString>{"dravnel.config.bad"}, Entries(dir.Path()));

    // With room again: a later damaged file takes the next number, an empty one is not kept.
    ASSERT_TRUE(SettingsFile::Load(path));
    ASSERT_TRUE(WriteBytes(path, "second damage"));
    ASSERT_TRUE(SettingsFile::Load(path));
    ASSERT_TRUE(WriteBytes(path, ""));
    ASSERT_TRUE(SettingsFile::Load(path));
    EXPECT_EQ(damaged, ReadBytes(path + ".bad"));
    // The name ".bad" is taken by the first backup, so this one gets ".bad.1"; the empty file
    // loaded afterwards adds no ".bad.2".
    EXPECT_EQ("second damage", ReadBytes(path + ".bad.1"));
    EXPECT_EQ(std::string(dravnelDefaultConfig), ReadBytes(path));

    // Saving on a full disk leaves the file as it was.
    Settings::GetInstance()->GetField("MainFrame", "Width")->GetValue() = 1L;
    {
        LogCapture log;
        FileSizeLimit full(0);
        // The store now has a Width of 1 that the file lacks, so an unchanged file shows that a
        // failed save does not touch it.
        EXPECT_FALSE(SettingsFile::Save(path));
    }
    EXPECT_EQ(std::string(dravnelDefaultConfig), ReadBytes(path));
    EXPECT_EQ((std::vector<wxString>{"dravnel.config", "dravnel.config.bad", "dravnel.config.bad.1"}),
              Entries(dir.Path()));
}

TEST_F(SettingsFileTest, FilesAreReadableByTheUserAlone)
{
    const wxString path = dir.File("rc/dravnel.config");
    ASSERT_TRUE(SettingsFile::Load(path));
    EXPECT_EQ(0600, Mode(path));

    // A file an older release left readable by all is tightened by the next save, and a
    // damaged one is kept as a backup readable by the user alone.
    ASSERT_EQ(0, chmod(path.fn_str(), 0644));
    ASSERT_TRUE(SettingsFile::Save(path));
    EXPECT_EQ(0600, Mode(path));
    delete Settings::GetInstance();
    ASSERT_TRUE(WriteBytes(path, "damaged"));
    // The mode is set after the write, so that neither the umask nor the mode left by the save
    // decides what the load finds.
    ASSERT_EQ(0, chmod(path.fn_str(), 0644));
    LogCapture log;
    ASSERT_TRUE(SettingsFile::Load(path));
    EXPECT_EQ(0600, Mode(path + ".bad"));
    EXPECT_EQ(0600, Mode(path));
}

TEST_F(SettingsFileTest, FieldOfAnotherTypeThanTheDefaultIsReplaced)
{
    const wxString path = dir.File("dravnel.config");
    // The type in the default decides, field by field. SmtpPort and Width have the wrong type and
    // are replaced, while Sender and Height, in the same two classes, are kept.
    ASSERT_TRUE(WriteBytes(path, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<settings version=\"1.0.0.0\">\n"
                                 "<Mailing><SmtpPort><string>587</string></SmtpPort>"
                                 "<Sender><string>me@own.test</string></Sender></Mailing>\n"
                                 "<MainFrame><Width><list><long>1</long></list></Width>"
                                 "<Height><long>600</long></Height></MainFrame>\n</settings>\n"));
    LogCapture log;
    ASSERT_TRUE(SettingsFile::Load(path));
    Settings* settings = Settings::GetInstance();
    const wxVariant port = settings->GetField("Mailing", "SmtpPort")->GetValue();
    EXPECT_EQ("long", port.GetType());
    // The string "587" is not converted, although it would read as a number: the default of 25 is
    // used.
    EXPECT_EQ(25, port.GetLong());
    EXPECT_EQ(820, settings->GetField("MainFrame", "Width")->GetValue().GetLong());
    EXPECT_EQ(600, settings->GetField("MainFrame", "Height")->GetValue().GetLong());
    EXPECT_EQ("me@own.test", settings->GetField("Mailing", "Sender")->GetValue().GetString());

    std::vector<wxString> warnings = log.Texts(wxLOG_Warning);
    // Sorted, so that the test does not depend on the order in which the fields are checked;
    // "Mailing" comes before "MainFrame".
    std::sort(warnings.begin(), warnings.end());
    ASSERT_EQ(2u, warnings.size());
    EXPECT_EQ("The setting \"Mailing\".\"SmtpPort\" holds the string \"587\" where a long is expected: the "
              "default value is used.",
              warnings[0]);
    // Only the start is compared, because the text form of the list follows it.
    EXPECT_TRUE(warnings[1].StartsWith("The setting \"MainFrame\".\"Width\" holds the list \"")) << warnings[1];
}
