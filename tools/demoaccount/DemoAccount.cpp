#include "DemoAccount.h"

#include "ServiceData.h"
#include "configuration/FieldInfo.h"
#include "configuration/Settings.h"
#include "configuration/SettingsFile.h"
#include "core/authent/AccountData.h"
#include "core/authent/IAccountStore.h"
#include "core/handlers/Handlers.h"
#include "core/model/IModelHost.h"
#include "core/model/ModelApp.h"
#include "core/model/ServiceInstallation.h"
#include "data/ClassValue.h"
#include "data/Parameter.h"
#include "data/ParameterUI.h"
#include "data/Range.h"
#include "data/SearchCriteria.h"
#include "data/SearchCriteriaParameter.h"
#include "data/SitePageDetector.h"
#include "data/ValidateExpression.h"
#include "data/WebPage.h"
#include "data/WebSite.h"
#include "database/DataBaseProvider.h"

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <wx/filename.h>
#include <wx/log.h>

namespace Dravnel::DemoAccount
{

namespace
{

/// The model as a program without windows uses it: nothing is asked, errors are logged.
class QuietModelHost : public Core::IModelHost
{
public:
    int GetServerLanguge() const override { return 2; }
    std::vector<int> GetOtherLanguges() const override { return {3, 0}; }
    int GetLangugesCount() const override { return 3; }
    void ShowInformation(const Core::UserMessage&) override {}
    void EndInformation(int) override {}
    void ShowError(const wxString& text, const wxString& caption) override { wxLogError("%s: %s", caption, text); }
    bool AskYesNo(const wxString&, const wxString&) override { return false; }
    std::unique_ptr<Core::IProgressDisplay> CreateProgress(const wxString&, const wxString&, int,
                                                           ProgressPicture) override
    {
        return std::make_unique<NoProgress>();
    }
    void PauseMonitoring() override {}
    void StartMonitoring() override {}
    void Restart(const wxString&) override {}
    bool SavePictureAsPng(const wxString&, const wxString&) override { return false; }

private:
    class NoProgress : public Core::IProgressDisplay
    {
    public:
        bool Update(int) override { return true; }
    };
};

/// The model's account store is never reached here: requests need no login.
class NoAccountStore : public Core::IAccountStore
{
public:
    bool Load(Core::AccountData&) override { return false; }
    bool Save(const Core::AccountData&) override { return false; }
    bool SaveToken(const wxString&) override { return false; }
    bool Erase() override { return false; }
    bool LoadMailPassword(wxString&) override { return false; }
    bool SaveMailPassword(const wxString&) override { return false; }
    wxString GetLastError() const override { return "not used"; }
};

bool ReadFile(const wxString& path, std::string& bytes, wxString& error)
{
    std::ifstream file(path.fn_str(), std::ios::binary);
    std::ostringstream text;
    if (!file || !(text << file.rdbuf()))
    {
        error = wxString::Format("The site definition \"%s\" cannot be read.", path);
        return false;
    }
    bytes = text.str();
    return true;
}

/// Reads one site definition file; null with `error` set when the reader refuses it.
std::unique_ptr<Core::WebSite> ReadSite(Core::Handlers& reader, const wxString& path, unsigned long index,
                                        wxString& error)
{
    std::string bytes;
    if (!ReadFile(path, bytes, error))
        return nullptr;
    std::unique_ptr<Core::WebSite> site(reader.GetWebSite(bytes.c_str(), index));
    if (!site)
        error = wxString::Format("The site definition \"%s\" was refused by the site reader.", path);
    return site;
}

/// Text fields with a check must hold a typed value that passes it, or the program's
/// start-up turns the request off as damaged. The demo request asks for no bound: the widest
/// the check allows, its lower end for the lower field of a range and its upper end otherwise.
void FillCheckedTexts(Core::SearchCriteria& request)
{
    const Core::Parameters& all = request.GetPage()->GetWebSite()->GetParameters();
    for (Core::SearchCriteriaParameter* entry : request.GetParameters())
    {
        const Core::Parameter* parameter = entry->GetParameter();
        const Core::ParameterUI* ui = parameter->GetParameterUI();
        const Core::ValidateExpression* check = ui ? ui->GetValidateExpression() : nullptr;
        if (!check || ui->GetElementUI() != Core::ParameterUI::UI_TEXT || !check->GetLower() || !check->GetUpper())
            continue;
        const Core::Range* range = parameter->GetRange();
        const bool lowerField =
            range && range->GetIndexFrom() < all.GetCount() && all[range->GetIndexFrom()] == parameter;
        const Core::ClassValue* bound = lowerField ? check->GetLower() : check->GetUpper();
        entry->SetValue(nullptr);
        static_cast<wxVariant&>(*entry) = bound->GetVariant().MakeString();
    }
}

/// The stand-in service's settings and accounts; false with `error` set when the file
/// cannot be read.
bool ReadAccountsFile(const wxString& accountsFile, ContentService::ServiceData& service, wxString& error)
{
    std::string reason;
    if (service.Load(accountsFile.utf8_string(), reason))
        return true;
    error = wxString::Format("The accounts file \"%s\" cannot be read: %s", accountsFile, wxString::FromUTF8(reason));
    return false;
}

} // namespace

DemoAccount::Outcome DemoAccount::StoreAccount(const wxString& accountsFile, Core::IAccountStore& store,
                                               wxString& error)
{
    ContentService::ServiceData service;
    if (!ReadAccountsFile(accountsFile, service, error))
        return FAILED;
    if (service.accounts.empty())
    {
        error = wxString::Format("The accounts file \"%s\" holds no account.", accountsFile);
        return FAILED;
    }
    const ContentService::Account& demo = service.accounts.front();

    Core::AccountData stored;
    if (!store.Load(stored))
    {
        error = "The account store cannot be read: " + store.GetLastError();
        return FAILED;
    }
    const wxString email = wxString::FromUTF8(demo.email);
    if (!stored.email.empty() && stored.email != email)
    {
        wxLogWarning("The account store holds the account \"%s\", not the demo account \"%s\": it stays as it is.",
                     stored.email, email);
        return KEPT;
    }
    Core::AccountData account;
    account.email = email;
    account.firstCredential = wxString::FromUTF8(demo.firstCredential);
    account.secondCredential = wxString::FromUTF8(demo.secondCredential);
    // Every run starts a stand-in service of its own, which knows no session token yet: the
    // token an earlier run's program kept in a lasting keyring would be refused as one the
    // service never issued, and the program would ask for the account. The demo account
    // starts as on a new installation, without a token.
    if (account.email == stored.email && account.firstCredential == stored.firstCredential &&
        account.secondCredential == stored.secondCredential && stored.token.empty())
        return KEPT;
    if (!store.Save(account))
    {
        error = "The demo account cannot be stored: " + store.GetLastError();
        return FAILED;
    }
    return WRITTEN;
}

DemoAccount::Outcome DemoAccount::WriteSettings(const wxString& path, const wxString& accountsFile, wxString& error)
{
    if (wxFileName::Exists(path))
        return KEPT;
    ContentService::ServiceData service;
    if (!ReadAccountsFile(accountsFile, service, error))
        return FAILED;
    const wxFileName file(path);
    if (!wxFileName::Mkdir(file.GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL))
    {
        error = wxString::Format("The folder \"%s\" cannot be made.", file.GetPath());
        return FAILED;
    }
    Configuration::Settings* settings = Configuration::Settings::GetInstance();
    settings->Crear();
    Configuration::SettingsFile::CompleteFromDefault(settings);
    Configuration::FieldInfo* autoSearch = settings->GetField("MainFrame", "AutoSearch");
    if (!autoSearch || !autoSearch->SetValue(wxVariant(true)))
    {
        error = "The built-in settings have no \"MainFrame\".\"AutoSearch\" switch.";
        return FAILED;
    }
    if (!service.rateSources.empty())
    {
        const std::string& record = service.rateSources.front();
        Configuration::FieldInfo* source = settings->GetField("ExchangeRates", "SourceId");
        if (!source || !source->SetValue(wxVariant(wxString::FromUTF8(record.substr(0, record.find(';'))))))
        {
            error = "The built-in settings have no \"ExchangeRates\".\"SourceId\" field.";
            return FAILED;
        }
    }
    if (!Configuration::SettingsFile::Save(path))
    {
        error = wxString::Format("The settings file \"%s\" cannot be written.", path);
        return FAILED;
    }
    return WRITTEN;
}

DemoAccount::Outcome DemoAccount::AddSearchRequest(const wxString& siteFolder, wxString& error,
                                                   const wxString& siteFile)
{
    // The defaults of a new request come from the settings store; the program's own file
    // is not read here, so that a damaged one is left for the program to repair.
    Configuration::SettingsFile::CompleteFromDefault(Configuration::Settings::GetInstance());
    QuietModelHost host;
    NoAccountStore accounts;
    auto model = std::make_unique<Core::ModelApp>(host, accounts, Core::ServiceInstallation());
    if (!model->InitDB("dravnel.db"))
    {
        error = "The database cannot be opened: " + model->GetErrorInfo();
        return FAILED;
    }
    if (model->GetCriteriaCount() > 0)
        return KEPT;

    // The reader checks each command's values against the factory's defaults, which need no
    // command to be registered: the commands themselves are never run here.
    Core::Handlers reader;
    // The classifieds site's pages belong to the global site's pages: read that first,
    // free it last.
    std::unique_ptr<Core::WebSite> global = ReadSite(reader, siteFolder + "/global.site", 0, error);
    std::unique_ptr<Core::WebSite> site = global ? ReadSite(reader, siteFolder + "/" + siteFile, 1, error) : nullptr;
    Outcome outcome = FAILED;
    if (site && site->GetWebPages().IsEmpty())
        error = wxString::Format("The site definition in \"%s\" has no page.", siteFolder);
    else if (site)
    {
        Core::WebPage* page = site->GetWebPages()[0];
        Core::SearchCriteria request(0, page->GetName(), Core::SearchCriteria::SEARCH_CRITERIA_LOCAL, page, 0);
        model->InitializeNewCriteria(&request);
        FillCheckedTexts(request);
        if (model->InsertCriteria(&request))
            outcome = WRITTEN;
        else
            error = "The search request cannot be stored: " + model->GetDataBaseProvider()->GetExceptionInfo();
    }
    site.reset();
    global.reset();
    model.reset();
    delete Core::SitePageDetector::GetInstance();
    return outcome;
}

} // namespace Dravnel::DemoAccount
