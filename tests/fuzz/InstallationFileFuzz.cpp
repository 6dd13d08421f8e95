// Drives the readers of the installation file ("installation.ini") with arbitrary bytes as
// the file: the content service's addresses and the proxy test page, the shared mail
// account and the crash-report server, each read from the one file as the program does.
#include "FuzzSupport.h"
#include "configuration/MailingInstallation.h"
#include "configuration/ReportInstallation.h"
#include "core/model/ServiceInstallation.h"
#include "core/proxyhandler/ProxyTestPage.h"

#include <cstdlib>
#include <cstring>
#include <execinfo.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <wx/debug.h>

using namespace Dravnel;

namespace
{

wxAssertHandler_t g_abortOnAssertion = nullptr;

/// Whether wx's file configuration is on the call stack (its exported names show in the
/// symbols of the stack).
bool InFileConfig()
{
    void* frames[64];
    const int count = ::backtrace(frames, 64);
    char** names = ::backtrace_symbols(frames, count);
    bool found = false;
    for (int i = 0; names && i < count && !found; ++i)
        found = std::strstr(names[i], "wxFileConfig") != nullptr;
    std::free(names);
    return found;
}

/// wx's file configuration asserts on its own bookkeeping when a file names a group twice or
/// has a line with an empty key ("=value"), and on the format of one of its own messages
/// about a malformed line, and then goes on reading; the program logs its assertions and
/// goes on too. Only assertions raised inside that parser are let through, so that the
/// sanitizers judge what follows them.
void AllowFileConfigAssertions(const wxString& file, int line, const wxString& function, const wxString& condition,
                               const wxString& message)
{
    if (file.EndsWith("fileconf.cpp") || InFileConfig())
        return;
    g_abortOnAssertion(file, line, function, condition, message);
}

void SetUp()
{
    Test::UseTemporaryHome();
    g_abortOnAssertion = wxSetAssertHandler(AllowFileConfigAssertions);
}

void ReadFile(const Test::FuzzInput& input)
{
    const std::filesystem::path path = std::filesystem::path(std::getenv("DRAVNEL_HOME")) / "installation.ini";
    std::ofstream(path, std::ios::binary) << input.text;
    const wxString file = wxString::FromUTF8(path.string());
    Core::ServiceInstallation::Read(file, Core::ServiceInstallation());
    Core::ProxyTestPage::Read(file);
    Configuration::MailingInstallation::Read(file);
    Configuration::ReportInstallation::Read(file);
}

} // namespace

const Dravnel::Test::FuzzTarget& Dravnel::Test::GetFuzzTarget()
{
    static const FuzzTarget target{SetUp, {ReadFile}};
    return target;
}
