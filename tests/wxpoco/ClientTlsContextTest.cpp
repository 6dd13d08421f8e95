// The trusted authorities that every TLS client shares: read once, and read again when
// the installation's authority file changes.
#include "wxpoco/ClientTlsContext.h"

#include "TestHttpServer.h"
#include "support/LogCapture.h"
#include "wxpoco/wxHTTPClient.h"

#include <gtest/gtest.h>
#include <string>

namespace
{

using Dravnel::Test::LogCapture;
using Dravnel::Test::TestHttpServer;
using Dravnel::Test::TlsFile;

class ClientTlsContextTest : public testing::Test
{
protected:
    void SetUp() override { Dravnel::Test::TrustTestAuthority(); }
    void TearDown() override { Dravnel::Test::TrustTestAuthority(); }
};

/// Two servers whose certificates two different test authorities issued; each change of
/// the authority file decides the next connection, whatever was trusted before.
TEST_F(ClientTlsContextTest, EachConnectionTrustsTheAuthoritiesSetLast)
{
    TestHttpServer first("server");
    TestHttpServer second("second-server");
    struct Case
    {
        std::string authorities;
        bool firstAccepted;
        bool secondAccepted;
    };
    const Case cases[] = {
        {TlsFile("ca.pem"), true, false},
        {TlsFile("second-ca.pem"), false, true},
        // The system's authorities alone issued neither.
        {"", false, false},
        // A file that cannot be read fails every connection and is not kept as trusted.
        {TlsFile("missing-ca.pem"), false, false},
        {TlsFile("ca.pem"), true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.authorities);
        ClientTlsContext::SetAuthorities(c.authorities);
        // Twice each: the second connection uses the authorities the first one read.
        for (int pass = 0; pass < 2; ++pass)
        {
            const LogCapture log;
            EXPECT_EQ(c.firstAccepted ? "echo" : "",
                      wxHTTPClient::GetAjax(wxString::FromUTF8(first.Url("/echo")), wxString()))
                << pass;
            EXPECT_EQ(c.secondAccepted ? "echo" : "",
                      wxHTTPClient::GetAjax(wxString::FromUTF8(second.Url("/echo")), wxString()))
                << pass;
        }
    }
}

} // namespace
