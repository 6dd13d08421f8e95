#pragma once

#include "ContentService.h"
#include "TestHttpServer.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

namespace Dravnel::Test
{

/// The stand-in content service as the tests run it: the test accounts and certificate, a
/// free port, the request log "requests.log" and the mail folder "mails" in `home`.
inline ContentService::ContentService::Options StandInOptions(const TempDir& home)
{
    ContentService::ContentService::Options options;
    options.accountsFile = DRAVNEL_TEST_DATA_DIR "/contentservice/accounts";
    options.certificateFile = TlsFile("server.pem");
    options.keyFile = TlsFile("server.key");
    options.requestLog = std::string(home.File("requests.log").utf8_str());
    options.mailFolder = std::string(home.File("mails").utf8_str());
    return options;
}

} // namespace Dravnel::Test
