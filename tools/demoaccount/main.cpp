// Prepares the user data folder for the local demo (scripts/run):
//   demoaccount --accounts FILE --sitedef FOLDER [--account ask]
// Stores the first account of the stand-in service's accounts file in the desktop's keyring,
// writes a settings file that starts monitoring when there is none, and adds a search
// request on the demo site when the database holds none. The user data folder is the
// program's own (DRAVNEL_HOME when set). Exit status 0 when every step succeeded or found
// the user's own data in place. With "--account ask" no account is stored: the program asks
// for one in its account dialog.
#include "DemoAccount.h"
#include "configuration/Settings.h"
#include "core/authent/SecretServiceAccountStore.h"
#include "data/StandardPaths.h"

#include <iostream>
#include <wx/filename.h>
#include <wx/init.h>
#include <wx/log.h>

namespace
{

using Dravnel::DemoAccount::DemoAccount;

void Usage() { std::cerr << "usage: demoaccount --accounts FILE --sitedef FOLDER [--account ask]\n"; }

/// Prints what a step did; false when it failed.
bool Report(const char* step, DemoAccount::Outcome outcome, const wxString& error)
{
    switch (outcome)
    {
    case DemoAccount::WRITTEN:
        std::cout << step << ": written\n";
        return true;
    case DemoAccount::KEPT:
        std::cout << step << ": kept as it was\n";
        return true;
    case DemoAccount::FAILED:
        break;
    }
    std::cerr << "demoaccount: " << step << ": " << error.utf8_string() << "\n";
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    wxInitializer initializer(argc, argv);
    if (!initializer.IsOk())
    {
        std::cerr << "demoaccount: wxWidgets cannot start\n";
        return 1;
    }
    wxString accounts;
    wxString sitedef;
    bool storeAccount = true;
    for (int i = 1; i + 1 < argc; i += 2)
    {
        const wxString name = wxString::FromUTF8(argv[i]);
        const wxString value = wxString::FromUTF8(argv[i + 1]);
        if (name == "--accounts")
            accounts = value;
        else if (name == "--sitedef")
            sitedef = value;
        else if (name == "--account" && value == "ask")
            storeAccount = false;
        else
        {
            Usage();
            return 2;
        }
    }
    if (argc % 2 == 0 || accounts.empty() || sitedef.empty())
    {
        Usage();
        return 2;
    }

    const wxString home = Dravnel::Core::StandardPaths::GetInstance()->GetUserDataDir();
    wxFileName settingsFile(home, "dravnel.config");
    settingsFile.AppendDir("rc");

    Dravnel::Core::SecretServiceAccountStore store;
    wxString error;
    bool ok = true;
    if (storeAccount)
        ok = Report("demo account", DemoAccount::StoreAccount(accounts, store, error), error);
    else
        std::cout << "demo account: not stored, the program asks for it\n";
    ok = Report("settings file", DemoAccount::WriteSettings(settingsFile.GetFullPath(), error), error) && ok;
    ok = Report("search request", DemoAccount::AddSearchRequest(sitedef, error), error) && ok;

    delete Dravnel::Configuration::Settings::GetInstance();
    delete Dravnel::Core::StandardPaths::GetInstance();
    return ok ? 0 : 1;
}
