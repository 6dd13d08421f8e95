/*
 * Checks how the report server is read from an installation file. Each row of a table is written
 * over the same temporary file and read back, then compared for server, port and warning. A file
 * that does not exist gives no server.
 */
#include "configuration/ReportInstallation.h"

#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <string>

using Dravnel::Configuration::ReportInstallation;
using Dravnel::Test::LogCapture;
using Dravnel::Test::TempDir;
using Dravnel::Test::WriteBytes;

TEST(ReportInstallationTest, ServerComesFromTheInstallationFile)
{
    // A missing Port gives 21, even where the server is incomplete or its section absent. A Port
    // that is no number, or too large like 70000, costs the whole server: port 0 and a warning. A
    // missing password gives no server but no warning.
    const struct
    {
        std::string text;
        bool hasServer;
        int port;
        bool warned;
    } cases[] = {
        {"[Report]\nHost=reports.test\nLogin=r\nPassword=p\n", true, 21, false},
        {"[Report]\nHost=reports.test\nPort=2121\nLogin=r\nPassword=p\n", true, 2121, false},
        {"[Report]\nHost=reports.test\nPort=ftp\nLogin=r\nPassword=p\n", false, 0, true},
        {"[Report]\nHost=reports.test\nPort=70000\nLogin=r\nPassword=p\n", false, 0, true},
        {"[Report]\nHost=reports.test\nLogin=r\n", false, 21, false},
        {"[Mailing]\nSharedHost=smtp.test\n", false, 21, false},
    };
    TempDir dir;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(WriteBytes(dir.File("installation.ini"), c.text));
        // A new capture for each row keeps an earlier row's warning out of this one.
        LogCapture log;
        const ReportInstallation server = ReportInstallation::Read(dir.File("installation.ini"));
        EXPECT_EQ(c.hasServer, server.HasServer());
        EXPECT_EQ(c.port, server.GetPort());
        EXPECT_EQ(c.warned, !log.Texts(wxLOG_Warning).empty());
    }
    EXPECT_FALSE(ReportInstallation::Read(dir.File("missing.ini")).HasServer());
}
