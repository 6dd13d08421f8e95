/*
 * Sends crash reports to an FTP server running as a process of its own on the loopback address,
 * then checks what arrived, the progress told and what was logged. The peer picks its kind of
 * protection at construction and supplies the installation that the report is sent to. The fixture
 * provides a data folder with two logs, from which the report packs one. Successful uploads are
 * unpacked again from the server's folder. After a failure, as after a success, the data folder
 * must hold just its two logs.
 */
#include "report/CrashReport.h"

#include "ExternalPeer.h"
#include "TestHttpServer.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <string>
#include <vector>
#include <wx/dir.h>
#include <wx/regex.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

namespace
{

using Dravnel::Configuration::ReportInstallation;
using Dravnel::Core::CrashReport;
using Dravnel::Test::ExternalPeer;
using Dravnel::Test::FreeLoopbackPort;
using Dravnel::Test::LogCapture;
using Dravnel::Test::ReadBytes;
using Dravnel::Test::TempDir;
using Dravnel::Test::TlsFile;
using Dravnel::Test::WriteBytes;

// The same pair goes to the server's command line and into the client's installation, so the two
// sides agree unless a test leaves a part out.
const char* const Login = "reporter";
const char* const Password = "thr0waway-pass";

/// Debian's pyftpdlib (tests/report/ftps_peer.py) on an ephemeral loopback port, storing
/// what it receives in a folder of its own.
class FtpPeer
{
public:
    enum Kind
    {
        Tls,       ///< explicit TLS with the test authority's certificate, required
        Plain,     ///< no TLS at all
        Untrusted, ///< explicit TLS with a certificate no client trusts
        ClearData, ///< TLS on the control connection, clear data connections only
    };

    explicit FtpPeer(Kind kind)
    {
        // The journal lies in a folder of its own: inside the root it would be counted among the
        // stored files.
        std::vector<std::string> arguments = {
            DRAVNEL_FTPS_PEER, "--root", Utf8(m_root.Path()), "--journal", Utf8(m_journal.File("journal.txt")),
            "--user",          Login,    "--password",        Password};
        const std::string certificate = kind == Untrusted ? "untrusted" : "server";
        // Without a certificate the server offers no TLS, which is what makes the plain kind. The
        // clear data kind gets the trusted certificate too, so that its control connection
        // succeeds and only the data connection is at fault.
        if (kind != Plain)
            arguments.insert(arguments.end(),
                             {"--cert", TlsFile(certificate + ".pem"), "--key", TlsFile(certificate + ".key")});
        if (kind == ClearData)
            arguments.push_back("--clear-data");
        m_peer = std::make_unique<ExternalPeer>(DRAVNEL_PYTHON, arguments);
        std::string line;
        // The server tells its port in a line such as "PORT 40123": the number starts after the
        // five characters of the prefix. Without that line the port stays 0, which tests check
        // before they send anything.
        if (m_peer->ReadLine(line) && line.rfind("PORT ", 0) == 0)
            m_port = std::stoi(line.substr(5));
    }

    int Port() const { return m_port; }
    ReportInstallation Server() const { return ReportInstallation("127.0.0.1", m_port, Login, Password); }
    /// The commands the server received, one name a line.
    std::string Journal() const { return ReadBytes(m_journal.File("journal.txt")); }
    /// The names of the files the server stored.
    std::vector<wxString> Files() const { return FileNames(m_root.Path()); }
    wxString File(const wxString& name) const { return m_root.File(name); }

    static std::vector<wxString> FileNames(const wxString& folder)
    {
        std::vector<wxString> names;
        wxDir dir(folder);
        wxString name;
        // Lists plain files only, in whatever order the folder gives them, so callers compare
        // counts or expect a single name.
        for (bool found = dir.GetFirst(&name, wxString(), wxDIR_FILES); found; found = dir.GetNext(&name))
            names.push_back(name);
        return names;
    }

private:
    static std::string Utf8(const wxString& text) { return std::string(text.utf8_str()); }

    TempDir m_root;
    TempDir m_journal;
    // Declared after the two folders and so destroyed before them: the server's handle goes first,
    // then the folders it writes to.
    std::unique_ptr<ExternalPeer> m_peer;
    int m_port = 0;
};

struct Entry
{
    wxString name;
    std::string bytes;
};

// Unpacks the whole archive into memory, keeping the order of its entries, which the tests rely
// on. An archive without a readable entry gives an empty list, which the callers' check for two
// entries catches.
std::vector<Entry> ReadArchive(const wxString& path)
{
    std::vector<Entry> entries;
    wxFileInputStream file(path);
    wxZipInputStream zip(file);
    std::unique_ptr<wxZipEntry> entry;
    // GetNextEntry hands over ownership, so each entry goes into the pointer first. The comma then
    // tests that pointer, and null after the last entry ends the loop.
    while (entry.reset(zip.GetNextEntry()), entry)
    {
        std::string bytes;
        char buffer[4096];
        // The last block of an entry is usually shorter than the buffer, so only the bytes just
        // read are appended. A read of 0 bytes ends the entry, not the archive.
        while (zip.Read(buffer, sizeof(buffer)).LastRead() > 0)
            bytes.append(buffer, zip.LastRead());
        entries.push_back({entry->GetName(), bytes});
    }
    return entries;
}

class CrashReportTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Dravnel::Test::TrustTestAuthority();
        // The two logs differ in text, so the content of the packed log shows which of them was
        // chosen.
        ASSERT_TRUE(WriteBytes(m_folder.File("last_one_dravnel.log"), "the run that crashed\n"));
        ASSERT_TRUE(WriteBytes(m_folder.File("dravnel.log"), "this run\n"));
    }

    CrashReport Report(const ReportInstallation& server) const { return CrashReport(m_folder.Path(), server); }
    // The callback appends to the fixture's list, which keeps growing over several reports until a
    // test clears it.
    CrashReport::Progress Recorder()
    {
        return [this](int value) { m_progress.push_back(value); };
    }
    /// The data folder holds nothing but the two logs: no archive was left behind.
    void ExpectNoArchiveLeft() const { EXPECT_EQ(2u, FtpPeer::FileNames(m_folder.Path()).size()); }

    TempDir m_folder;
    std::vector<int> m_progress;
};

} // namespace

TEST_F(CrashReportTest, ServerGetsOneLogAndTheDescriptionEndingWithTheEmail)
{
    struct Case
    {
        bool previousLog;
        wxString description;
        wxString email;
        std::string log;
        std::string description_txt;
        // The end of the archive's name as a regular expression, hence the escaped dots. It also
        // serves as the case's label in failures.
        const char* name;
    };
    const Case cases[] = {
        {true, "It froze.\nTwice.", "ann@cars.test", "the run that crashed\n", "It froze.\nTwice.\nFrom:ann@cars.test",
         " ann@cars\\.test\\.zip"},
        {false, "", "bob-smith/x@cars.test", "this run\n", "\nFrom:bob-smith/x@cars.test",
         " bob_smith_x@cars\\.test\\.zip"},
        {false, wxString::FromUTF8("Не запускается"), "", "this run\n", "Не запускается\nFrom:", " \\.zip"},
    };
    const FtpPeer peer(FtpPeer::Tls);
    ASSERT_NE(0, peer.Port());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // All cases share one server, so the previous archive has to go for the count of one file
        // below to hold.
        for (const wxString& file : peer.Files())
            wxRemoveFile(peer.File(file));
        m_progress.clear();

        EXPECT_TRUE(Report(peer.Server()).Send(c.description, c.email, c.previousLog, Recorder()));

        const std::vector<wxString> files = peer.Files();
        ASSERT_EQ(1u, files.size());
        // The name carries the time of sending, which the test cannot know, so only its digits and
        // separators are matched. The anchors at both ends rule out anything extra.
        const wxString pattern = wxString("^[0-9]{4}_[0-9]{2}_[0-9]{2}T[0-9]{2}_[0-9]{2}_[0-9]{2}") + c.name + "$";
        EXPECT_TRUE(wxRegEx(pattern, wxRE_EXTENDED).Matches(files[0])) << files[0];
        const std::vector<Entry> entries = ReadArchive(peer.File(files[0]));
        ASSERT_EQ(2u, entries.size());
        // The packed log has this name in all cases, also when its content comes from
        // last_one_dravnel.log.
        EXPECT_EQ("dravnel.log", entries[0].name);
        EXPECT_EQ(c.log, entries[0].bytes);
        EXPECT_EQ("description.txt", entries[1].name);
        EXPECT_EQ(c.description_txt, entries[1].bytes);
        // Text composed, log packed, description packed, the one block sent, done.
        EXPECT_EQ((std::vector<int>{1, 2, 3, 4, CrashReport::ProgressMaximum}), m_progress);
        ExpectNoArchiveLeft();
    }
}

TEST_F(CrashReportTest, ArchiveNameReplacesColonsDashesSeparatorsAndControlCharactersOnly)
{
    // Single digits show the padding: 9, 5 and 7 become 09_05_07.
    const wxDateTime time(16, wxDateTime::Dec, 2026, 9, 5, 7);
    const struct
    {
        wxString email;
        wxString name;
    } cases[] = {
        {"ann@cars.test", "2026_12_16T09_05_07 ann@cars.test.zip"},
        {"first.last+tag@cars-online.test", "2026_12_16T09_05_07 first.last+tag@cars_online.test.zip"},
        {wxString::FromUTF8("jörg.o'neil (cars)@süd.test"),
         wxString::FromUTF8("2026_12_16T09_05_07 jörg.o'neil (cars)@süd.test.zip")},
        {wxString::FromUTF8("пётр@cars.test"), wxString::FromUTF8("2026_12_16T09_05_07 пётр@cars.test.zip")},
        {"a-b/../c@cars.test", "2026_12_16T09_05_07 a_b_.._c@cars.test.zip"},
        {"x\r\nDELE y\\z:w\t@cars.test", "2026_12_16T09_05_07 x__DELE y_z_w_@cars.test.zip"},
        {"", "2026_12_16T09_05_07 .zip"},
    };
    // Each replaced character gives one underscore: a carriage return and a line feed become two,
    // and "a-b/../c" becomes "a_b_.._c" with its dots kept. A line break ends an FTP command, so
    // "DELE y" must remain part of the name and not start a line of its own.
    for (const auto& c : cases)
        EXPECT_EQ(c.name, CrashReport::ArchiveName(time, c.email)) << c.email;
}

TEST_F(CrashReportTest, LongUploadFallsBackToTheMiddleAndReachesTheMaximumOnlyAtTheEnd)
{
    // Random bytes do not compress: the archive takes about 300 blocks.
    std::mt19937 random(7);
    std::string log(300 * CrashReport::BlockSize, '\0');
    for (char& c : log)
        c = static_cast<char>(random());
    ASSERT_TRUE(WriteBytes(m_folder.File("last_one_dravnel.log"), log));
    const FtpPeer peer(FtpPeer::Tls);

    ASSERT_TRUE(Report(peer.Server()).Send("big", "ann@cars.test", true, Recorder()));

    // Each block sent adds a progress value, so some 300 blocks are enough to run past the end of
    // the scale once.
    ASSERT_GT(m_progress.size(), 300u);
    EXPECT_EQ(CrashReport::ProgressMaximum, m_progress.back());
    size_t fallbacks = 0;
    // Compares each value with its successor. Three steps are allowed: a fall from one below the
    // maximum to 125, a rise by exactly one, and the final step to the maximum, which may be of
    // any size and is therefore left out of the check for one.
    for (size_t i = 0; i + 1 < m_progress.size(); ++i)
    {
        EXPECT_LT(m_progress[i], CrashReport::ProgressMaximum) << "at " << i;
        if (m_progress[i + 1] < m_progress[i])
        {
            ++fallbacks;
            EXPECT_EQ(CrashReport::ProgressMaximum - 1, m_progress[i]);
            EXPECT_EQ(125, m_progress[i + 1]);
        }
        else if (i + 2 < m_progress.size())
        {
            EXPECT_EQ(m_progress[i] + 1, m_progress[i + 1]) << "at " << i;
        }
    }
    // The fall must happen, and just once: without it the loop above would also accept a run that
    // only rises.
    EXPECT_EQ(1u, fallbacks);
    const std::vector<wxString> files = peer.Files();
    ASSERT_EQ(1u, files.size());
    const std::vector<Entry> entries = ReadArchive(peer.File(files[0]));
    ASSERT_EQ(2u, entries.size());
    // Compared as a plain condition, so that a failure does not print the whole random log.
    EXPECT_TRUE(entries[0].bytes == log);
    ExpectNoArchiveLeft();
}

TEST_F(CrashReportTest, ServerDownLogsOneErrorAndLeavesNoArchive)
{
    LogCapture log;
    // Nothing listens on this port, so the connection itself fails, before any login.
    const ReportInstallation server("127.0.0.1", FreeLoopbackPort(), Login, Password);

    EXPECT_FALSE(Report(server).Send("It froze.", "ann@cars.test", true, Recorder()));

    const std::vector<wxString> errors = log.Texts(wxLOG_Error);
    ASSERT_EQ(1u, errors.size());
    EXPECT_TRUE(errors[0].Contains("refused")) << errors[0];
    // Composing the text and packing the two entries come before the connection and give 1 to 3.
    // The 4 of the first block sent must not appear.
    EXPECT_EQ((std::vector<int>{1, 2, 3}), m_progress);
    ExpectNoArchiveLeft();
}

TEST_F(CrashReportTest, NoServerInTheInstallationSendsNothing)
{
    // After the entirely empty installation, each one lacks a single part: password, user, host or
    // port. One missing part is enough to send nothing.
    const ReportInstallation incomplete[] = {
        ReportInstallation(),
        ReportInstallation("127.0.0.1", 21, Login, ""),
        ReportInstallation("127.0.0.1", 21, "", Password),
        ReportInstallation("", 21, Login, Password),
        ReportInstallation("127.0.0.1", 0, Login, Password),
    };
    for (const ReportInstallation& server : incomplete)
    {
        LogCapture log;
        EXPECT_FALSE(Report(server).Send("It froze.", "ann@cars.test", true, Recorder()));
        // The warning has to be the only line of any level. The progress list is not cleared
        // between the cases, so staying empty shows that none of them even began to compose a
        // report.
        EXPECT_EQ(1u, log.Lines().size());
        EXPECT_TRUE(log.Contains("no report server", wxLOG_Warning));
        EXPECT_TRUE(m_progress.empty());
        ExpectNoArchiveLeft();
    }
}

TEST_F(CrashReportTest, ServerWithoutProtectionGetsNeitherAccountNorReport)
{
    const struct
    {
        FtpPeer::Kind kind;
        const char* name;
        // Whether the account may reach the server. With clear data connections the control
        // connection is still protected, so the login goes through and the sending fails only
        // afterwards.
        bool loggedIn;
    } cases[] = {
        {FtpPeer::Plain, "plain FTP", false},
        {FtpPeer::Untrusted, "untrusted certificate", false},
        {FtpPeer::ClearData, "clear data connection", true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const FtpPeer peer(c.kind);
        ASSERT_NE(0, peer.Port());
        LogCapture log;

        EXPECT_FALSE(Report(peer.Server()).Send("It froze.", "ann@cars.test", true, Recorder()));

        EXPECT_EQ(1u, log.Texts(wxLOG_Error).size());
        // A login happens only inside TLS; no report byte ever reaches the server.
        EXPECT_EQ(c.loggedIn, peer.Journal().find("USER") != std::string::npos) << peer.Journal();
        // An upload that began may leave a file on the server, which is accepted as long as it is
        // empty.
        for (const wxString& file : peer.Files())
            EXPECT_EQ("", ReadBytes(peer.File(file)));
        ExpectNoArchiveLeft();
    }
}
