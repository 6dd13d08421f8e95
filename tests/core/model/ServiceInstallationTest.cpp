/*
 * Checks how the service's settings are built from ini files laid over each other. Each read takes
 * the values so far as its base and replaces only the keys its file names, so a later file wins
 * key by key. The proxy test page is judged on the combined host, port and scheme, not on one file
 * alone. Some tests pass the paths and the base themselves; others call Read without arguments and
 * let it find the file in a temporary home.
 */
#include "core/model/ServiceInstallation.h"

#include "data/StandardPaths.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>

namespace Dravnel::Test
{

namespace
{

using Core::ServiceInstallation;

TEST(ServiceInstallation, UserFileOverridesTheInstallationKeyByKey)
{
    TempDir dir;
    ASSERT_TRUE(WriteBytes(dir.File("shipped.ini"), "[Service]\nEndpoint=https://service.test/api.aspx\n"
                                                    "AccountUrl=https://maker.test/en/account.aspx\n"
                                                    "MapServiceUrl=https://maps.test\n"
                                                    "TranslateServer=https://translate.test\n"
                                                    "[Mailing]\nSharedHost=smtp.test\n"));
    ASSERT_TRUE(WriteBytes(dir.File("own.ini"), "[Service]\nEndpoint=https://127.0.0.1:8443/api.aspx\n"));
    // The shipped file is read over default values, then the own file over that result. The own
    // file names only Endpoint, so the other three addresses must come through from the shipped
    // one.
    const ServiceInstallation shipped = ServiceInstallation::Read(dir.File("shipped.ini"), ServiceInstallation());
    const ServiceInstallation values = ServiceInstallation::Read(dir.File("own.ini"), shipped);
    EXPECT_EQ("https://127.0.0.1:8443/api.aspx", values.GetEndpoint());
    EXPECT_EQ("https://maker.test/en/account.aspx", values.GetAccountUrl());
    EXPECT_EQ("https://maps.test", values.GetMapServiceUrl());
    EXPECT_EQ("https://translate.test", values.GetTranslateServer());

    // A file that does not exist leaves the base values as they were.
    const ServiceInstallation missing = ServiceInstallation::Read(dir.File("none.ini"), shipped);
    EXPECT_EQ("https://service.test/api.aspx", missing.GetEndpoint());
}

// One combination of the two files and the page address that must come out of it.
struct ProxyPageCase
{
    // Becomes part of the test's name, so it may hold only letters, digits and underscores, and
    // must differ from the other cases.
    const char* name;
    /// The installation file's and the user's file's group "ProxyCheck"; null: no file.
    const char* shipped;
    // An empty text is not the same as null: the file is then written and read, but without the
    // group.
    const char* own;
    /// The test page's address; empty when it cannot be used.
    const char* url;
};

class ProxyTestPageOverride : public testing::TestWithParam<ProxyPageCase>
{
};

TEST_P(ProxyTestPageOverride, UserFileOverridesTheProxyTestPageKeyByKey)
{
    const ProxyPageCase& c = GetParam();
    TempDir dir;
    // Starts from defaults and carries the result of one file into the next, so the order of the
    // array decides which file wins.
    ServiceInstallation values;
    const std::pair<const char*, const char*> files[] = {{"shipped.ini", c.shipped}, {"own.ini", c.own}};
    for (const auto& [name, text] : files)
    {
        // A null text skips both writing and reading, leaving the values of the pass before.
        if (!text)
            continue;
        ASSERT_TRUE(
            WriteBytes(dir.File(name), std::string("[Service]\nEndpoint=https://service.test/api.aspx\n") + text));
        values = ServiceInstallation::Read(dir.File(name), values);
    }
    // An unset page is compared as an empty address, which lets one expectation cover both
    // outcomes.
    EXPECT_EQ(wxString(c.url), values.GetProxyTestPage().IsSet() ? values.GetProxyTestPage().GetUrl() : wxString());
}

// A missing scheme counts as http and a missing port as 80, even with https, as
// OwnFileWithoutTheGroup shows. A port above 65535 does not fall back to the base: 70000 over a
// shipped host without a port leaves no page at all, not one on port 80. An empty shipped host is
// replaced like any other value, while a port or scheme without a host gives no page.
INSTANTIATE_TEST_SUITE_P(
    ServiceInstallation, ProxyTestPageOverride,
    testing::Values(
        ProxyPageCase{"ShippedOnly", "[ProxyCheck]\nHost=proxies.test\nPort=8080\n", nullptr,
                      "http://proxies.test:8080/templates/system/css/system.css"},
        ProxyPageCase{"OwnPortOverShippedHost", "[ProxyCheck]\nScheme=http\nHost=proxies.test\nPort=8080\n",
                      "[ProxyCheck]\nPort=9090\n", "http://proxies.test:9090/templates/system/css/system.css"},
        ProxyPageCase{"OwnServerWhereShippedHasNoHost", "[ProxyCheck]\nScheme=http\nHost=\nPort=80\n",
                      "[ProxyCheck]\nHost=127.0.0.1\nPort=4321\n",
                      "http://127.0.0.1:4321/templates/system/css/system.css"},
        ProxyPageCase{"OwnFileWithoutTheGroup", "[ProxyCheck]\nScheme=https\nHost=proxies.test\n", "",
                      "https://proxies.test:80/templates/system/css/system.css"},
        ProxyPageCase{"OwnPortOutOfRange", "[ProxyCheck]\nHost=proxies.test\n", "[ProxyCheck]\nPort=70000\n", ""},
        ProxyPageCase{"NoHostAnywhere", "[ProxyCheck]\nPort=8080\n", "[ProxyCheck]\nScheme=http\n", ""}),
    [](const testing::TestParamInfo<ProxyPageCase>& param) { return std::string(param.param.name); });

TEST(ServiceInstallation, UnusableProxyTestPageIsLoggedOnceAfterBothFilesAndNoneIsNoWarning)
{
    const struct
    {
        const char* name;
        const char* proxyCheck;
        /// Warnings expected: a test page named but unusable is the installer's mistake; none
        /// named is the installation's choice, told at message level.
        size_t warnings;
        const char* text;
    } cases[] = {
        {"unusable port", "[ProxyCheck]\nHost=proxies.test\nPort=70000\n", 1, "port 70000"},
        {"no host", "[ProxyCheck]\nPort=8123\n", 0, "names no proxy test page"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case gets its own home, so the file of one pass cannot reach the next.
        TempDir home(true);
        ASSERT_TRUE(WriteBytes(home.File("installation.ini"),
                               std::string("[Service]\nEndpoint=https://service.test/api.aspx\n") + c.proxyCheck));
        // Capturing starts before the read, since the lines checked below are logged during it.
        LogCapture log;
        const ServiceInstallation values = ServiceInstallation::Read();
        EXPECT_FALSE(values.GetProxyTestPage().IsSet());
        size_t mentioned = 0;
        // Contains adds 0 or 1 per line, so the sum is the number of lines that hold the text.
        // Exactly one is expected: neither silence nor a repeat for each file read.
        for (const LogLine& line : log.Lines())
            mentioned += line.text.Contains(c.text);
        EXPECT_EQ(1u, mentioned);
        // A missing shipped file is no warning either: the user's file names the service.
        EXPECT_EQ(c.warnings, log.Texts(wxLOG_Warning).size());
        // The shared paths object is deleted while this pass's home still exists, so that it does
        // not carry over into the next pass with its different folder.
        delete Core::StandardPaths::GetInstance();
    }
}

TEST(ServiceInstallation, UserDataFolderIsReadAfterTheResourcesFolder)
{
    TempDir home(true);
    ASSERT_TRUE(WriteBytes(home.File("installation.ini"), "[Service]\nMapServiceUrl=http://127.0.0.1:9000\n"
                                                          "[ProxyCheck]\nHost=127.0.0.1\nPort=8123\n"));
    // No path is given, so these values can only come from the file written into the home folder.
    // The page has no scheme there and gets http, while host and port are taken as written.
    const ServiceInstallation values = ServiceInstallation::Read();
    EXPECT_EQ("http://127.0.0.1:9000", values.GetMapServiceUrl());
    EXPECT_EQ("http://127.0.0.1:8123/templates/system/css/system.css", values.GetProxyTestPage().GetUrl());
    // Later tests in the same process must not go on with paths that belong to this temporary
    // home.
    delete Core::StandardPaths::GetInstance();
}

} // namespace

} // namespace Dravnel::Test
