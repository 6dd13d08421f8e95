#pragma once

#include "ContentService.h"
#include "core/authentication/DravnelAuthentication.h"
#include "core/authentication/IAuthenticationHost.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace Dravnel::Test
{

/// The application core's side of the client: records what the client tells it and
/// writes a stand-in picture for the location download.
class RecordingHost : public Core::IAuthenticationHost
{
public:
    int GetServerLanguge() const override { return 3; }
    wxString GetAccountUrl() const override { return "https://maker.test/de/benutzerkonto.aspx"; }
    wxString GetMapServiceUrl() const override { return "https://maps.test"; }
    bool GetLocationPicture(const wxString& url, const wxString& path) override;
    size_t GetCriteriaCount() override { return criteriaCount; }
    void SetClientId(const wxString& id) override { clientId = id; }
    void SetToken(const wxString& value) override { token = value; }

    size_t criteriaCount = 5;
    wxString clientId;
    wxString token;
    std::vector<wxString> pictureUrls;
};

/// A client that is given the site-cache vector the version check would bring.
class TestClient : public Core::DravnelAuthentication
{
public:
    using DravnelAuthentication::DravnelAuthentication;
    using DravnelAuthentication::GetVector;
    using DravnelAuthentication::SetBusyWait;
    using DravnelAuthentication::SetVector;
};

/// The stand-in content service on a free 127.0.0.1 port with the test accounts, the
/// settings store filled from its default, and a fresh DRAVNEL_HOME; everything the
/// client touches is reset afterwards.
class ServiceFixture : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// A client for an account of tests/data/contentservice/accounts.
    std::unique_ptr<TestClient> Client(const wxString& email, const wxString& first, const wxString& second);
    std::unique_ptr<TestClient> Dealer();
    /// The dealer after the start-up's version check, login and confirmed token, with the
    /// two site update commands set and a short busy wait.
    std::unique_ptr<TestClient> SignedInDealer();
    /// The request log, one "<command> <outcome>" per line.
    std::vector<std::string> RequestLog() const;
    /// The decoded parameters of the last request of a command.
    Poco::Net::NameValueCollection LastParameters(const std::string& command) const;

    TempDir m_home{true};
    RecordingHost m_host;
    ContentService::ContentService m_service;
};

} // namespace Dravnel::Test
