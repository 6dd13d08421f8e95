#pragma once

// The local demo as scripts/run sets it up, for tests that run the program's model against
// it (or against another local classifieds site): the stand-in content service over the
// site's definition, the installation values naming the service, the demo account and a
// search request on the site.

#include "ContentService.h"
#include "DemoAccount.h"
#include "DemoSite.h"
#include "ModelFixture.h"
#include "TestHttpServer.h"
#include "core/model/StorageData.h"
#include "data/WebSite.h"
#include "factory/WorkFlowFactory.h"
#include "factory/commands/AbstractCommand.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

#include <Poco/File.h>
#include <Poco/Path.h>
#include <Poco/Process.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <wx/filename.h>

namespace Dravnel::Test
{

/// The model holder of a demo run: its folder, account store and installation values open.
class DemoModel : public ModelHolder
{
public:
    const TempDir& HomeDir() const { return m_home; }
    Core::MemoryAccountStore& Accounts() { return m_accounts; }
    void ReadInstallation() { m_installation = Core::ServiceInstallation::Read(); }
    /// The program ends: its model (engine included) goes, the data folder stays.
    void End() { m_model.reset(); }
};

/// The definition a stand-in service offers: the readable sources make_sitedef.py writes
/// (the first holds the global site), the service settings naming the written files, and the
/// classifieds site's file among them.
struct StandInDefinition
{
    std::vector<std::string> sources;
    std::string accounts;
    std::string siteFile;

    /// The demo site's.
    static StandInDefinition Demo()
    {
        return {{DRAVNEL_SOURCE_DIR "/tools/demosite/sitedef/demosite.json"},
                DRAVNEL_SOURCE_DIR "/tools/demosite/sitedef/demosite.accounts",
                "demosite.site"};
    }
};

/// For a running classifieds site at `address`: its definition written for the address into
/// "<home>/run/sitedef", the service started over it, the installation values naming the
/// service read by the holder, the demo account stored and a request on the site's first
/// page written into the holder's database. Fails the test (fatally) on any error; call it
/// through ASSERT_NO_FATAL_FAILURE.
inline void StartStandIns(const std::string& address, const StandInDefinition& definition, DemoModel& model,
                          ContentService::ContentService& service)
{
    const wxString sitedef = model.HomeDir().File("run/sitedef");
    ASSERT_TRUE(wxFileName::Mkdir(sitedef, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    for (const std::string& source : definition.sources)
    {
        const Poco::Process::Args args = {DRAVNEL_SOURCE_DIR "/tools/sitedef/make_sitedef.py", source,
                                          sitedef.utf8_string(), "--address", address};
        ASSERT_EQ(0, Poco::Process::launch("python3", args).wait()) << source;
    }
    Poco::File(definition.accounts).copyTo(sitedef.utf8_string());
    const wxString accounts = sitedef + "/" + wxString::FromUTF8(Poco::Path(definition.accounts).getFileName());

    ContentService::ContentService::Options options;
    options.accountsFile = accounts.utf8_string();
    options.certificateFile = TlsFile("server.pem");
    options.keyFile = TlsFile("server.key");
    std::string error;
    ASSERT_TRUE(service.Start(options, error)) << error;
    ASSERT_TRUE(WriteBytes(model.HomeDir().File("installation.ini"), "[Service]\nEndpoint=" + service.Url() + "\n"));
    model.ReadInstallation();

    wxString setupError;
    ASSERT_NE(DemoAccount::DemoAccount::FAILED,
              DemoAccount::DemoAccount::StoreAccount(accounts, model.Accounts(), setupError))
        << setupError;
    ASSERT_EQ(DemoAccount::DemoAccount::WRITTEN,
              DemoAccount::DemoAccount::AddSearchRequest(sitedef, setupError, wxString::FromUTF8(definition.siteFile)))
        << setupError;
}

/// StartStandIns for a running demo site and the demo's definition, as scripts/run sets it up.
inline void StartDemoStandIns(const DemoSite::DemoSite& site, DemoModel& model, ContentService::ContentService& service)
{
    StartStandIns(site.Address(), StandInDefinition::Demo(), model, service);
}

/// The classifieds site the model loaded beside the global one; null when it loaded none.
inline Core::WebSite* LoadedClassifiedsSite(Core::ModelApp& model)
{
    Core::WebSite* found = nullptr;
    for (Core::WebSite* site : model.GetStorageData()->GetSites())
        if (site->GetType() == Core::WebSite::WEB_SITE_CLASSIFIEDS)
            found = site;
    return found;
}

/// What the application does at its end, for a demo run's model: the model (engine
/// included) goes, then the worker pools, which outlive the engine, and the commands the
/// load registered.
inline void EndDemoModel(DemoModel& model)
{
    model.Stop();
    Core::AbstractCommand::WaitPools();
    Core::AbstractCommand::RemovePools();
    for (Core::CommandType type :
         {Core::COMMAND_TYPE_INITIAL, Core::COMMAND_TYPE_DOWNLOAD_HTML, Core::COMMAND_TYPE_EXTRACT_CATALOG_DATA,
          Core::COMMAND_TYPE_EXTRACT_PAGE_DATA, Core::COMMAND_TYPE_DOWNLOAD_FILE})
        Core::WorkFlowFactory::RegisterCommand(type, nullptr);
}

} // namespace Dravnel::Test
