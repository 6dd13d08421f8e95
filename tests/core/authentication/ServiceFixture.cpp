/*
 * Sets up and clears the surroundings of the service tests: SetUp fills the settings and starts
 * the service, and TearDown stops it and deletes the shared objects a client has filled. The
 * client makers build on each other, from any account through the dealer to a dealer already
 * signed in. RequestLog and LastParameters show the service's side, one from its log file, the
 * other from the requests it holds in memory.
 */
#include "ServiceFixture.h"

#include "StandInOptions.h"
#include "TestHttpServer.h"
#include "configuration/Settings.h"
#include "configuration/SettingsFile.h"
#include "configuration/UserConfig.h"
#include "core/authentication/UserMessage.h"
#include "data/ExchangeRateInfo.h"
#include "data/ProxiesInfo.h"
#include "data/StandardPaths.h"
#include "data/metrics/Metrics.h"
#include "support/TestPaths.h"

#include <fstream>

namespace Dravnel::Test
{

// Notes the address even if writing fails, so tests can count the attempts. Four bytes are enough,
// as only the file's existence is checked.
bool RecordingHost::GetLocationPicture(const wxString& url, const wxString& path)
{
    pictureUrls.push_back(url);
    return WriteBytes(path, "\x89PNG");
}

void ServiceFixture::SetUp()
{
    TrustTestAuthority();
    Configuration::SettingsFile::CompleteFromDefault(Configuration::Settings::GetInstance());
    std::string error;
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without its
    // service.
    ASSERT_TRUE(m_service.Start(StandInOptions(m_home), error)) << error;
}

void ServiceFixture::TearDown()
{
    // Stopped first, so no request is being answered while the shared objects go away.
    m_service.Stop();
    Configuration::UserConfig::Free();
    delete Configuration::Settings::GetInstance();
    Core::ExchangeRateInfo::Free();
    delete Core::StandardPaths::GetInstance();
    delete Metrics::GetInstance();
    delete Core::ProxiesInfo::GetInstance();
}

std::unique_ptr<TestClient> ServiceFixture::Client(const wxString& email, const wxString& first, const wxString& second)
{
    auto client = std::make_unique<TestClient>(first, second, wxString::FromUTF8(m_service.Url()), email);
    // The client gets the address of a fixture member, so it must not be used after the fixture is
    // gone.
    client->SetHost(&m_host);
    return client;
}

std::unique_ptr<TestClient> ServiceFixture::Dealer()
{
    return Client("dealer@dravnel.test", "key&two=2+#%", "key one");
}

std::unique_ptr<TestClient> ServiceFixture::SignedInDealer()
{
    auto client = Dealer();
    client->SetBusyWait(10);
    client->SetUpdateCommand(Core::DravnelAuthentication::tblSite, "command=getSite");
    client->SetUpdateCommand(Core::DravnelAuthentication::tblSiteAdditionalData, "command=getSiteAdditionalData");
    std::unique_ptr<Core::UserMessage> message;
    int adv = 0;
    // EXPECT is used because ASSERT returns without a value, which a function with a result does
    // not allow.
    EXPECT_TRUE(client->GetLastProgVersion(&message));
    EXPECT_EQ(nullptr, message);
    EXPECT_TRUE(client->AuthenticateAdvert(&adv, false));
    EXPECT_TRUE(client->ConfirmBeyondSessionKey());
    // Drops the messages the login brought, so a test sees only those of its own calls.
    client->GetUserMessages().clear();
    return client;
}

std::vector<std::string> ServiceFixture::RequestLog() const
{
    std::ifstream file(std::string(m_home.File("requests.log").utf8_str()));
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    return lines;
}

Poco::Net::NameValueCollection ServiceFixture::LastParameters(const std::string& command) const
{
    Poco::Net::NameValueCollection found;
    // Later matches overwrite earlier ones, so the last request wins. A command never sent gives
    // an empty collection, for which has() is false.
    for (const auto& request : m_service.Received())
        if (request.command == command)
            found = request.parameters;
    return found;
}

} // namespace Dravnel::Test
