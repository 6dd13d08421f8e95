#include "core/model/ServiceInstallation.h"

#include "data/StandardPaths.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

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
                                                    "[Mailing]\nSharedHost=smtp.test\n"));
    ASSERT_TRUE(WriteBytes(dir.File("own.ini"), "[Service]\nEndpoint=https://127.0.0.1:8443/api.aspx\n"));
    const ServiceInstallation shipped = ServiceInstallation::Read(dir.File("shipped.ini"), ServiceInstallation());
    const ServiceInstallation values = ServiceInstallation::Read(dir.File("own.ini"), shipped);
    EXPECT_EQ("https://127.0.0.1:8443/api.aspx", values.GetEndpoint());
    EXPECT_EQ("https://maker.test/en/account.aspx", values.GetAccountUrl());
    EXPECT_EQ("https://maps.test", values.GetMapServiceUrl());

    const ServiceInstallation missing = ServiceInstallation::Read(dir.File("none.ini"), shipped);
    EXPECT_EQ("https://service.test/api.aspx", missing.GetEndpoint());
}

TEST(ServiceInstallation, UserDataFolderIsReadAfterTheResourcesFolder)
{
    TempDir home(true);
    ASSERT_TRUE(WriteBytes(home.File("installation.ini"), "[Service]\nMapServiceUrl=http://127.0.0.1:9000\n"));
    const ServiceInstallation values = ServiceInstallation::Read();
    EXPECT_EQ("http://127.0.0.1:9000", values.GetMapServiceUrl());
    delete Core::StandardPaths::GetInstance();
}

} // namespace

} // namespace Dravnel::Test
