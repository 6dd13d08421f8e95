#pragma once

#include <wx/string.h>

namespace Dravnel::Core
{
class IAccountStore;
}

namespace Dravnel::DemoAccount
{

/// Prepares the program's own stores for the local demo, through the program's code: the
/// demo account in the account store, a settings file that starts monitoring by itself, and
/// a search request on the demo classifieds site. What the user already has is kept: each
/// step leaves alone a store that holds something of the user's own.
/// Main thread; uses the process-wide settings store and the user data folder that the
/// program itself would use (DRAVNEL_HOME when set).
class DemoAccount
{
public:
    /// Outcome of a step that may find the user's own data in place.
    enum Outcome
    {
        /// Written now.
        WRITTEN,
        /// Nothing to do: the store already holds this or the user's own data, left alone.
        KEPT,
        /// Failed; the reason is in the error text.
        FAILED
    };

    /// Stores the first account of the stand-in service's accounts file (e-mail and the two
    /// credential values, no session token). An account with the same e-mail is completed
    /// and loses the session token of an earlier run (each run's stand-in service issues its
    /// own); another account is the user's and stays (KEPT).
    static Outcome StoreAccount(const wxString& accountsFile, Core::IAccountStore& store, wxString& error);

    /// Writes the built-in default settings with "MainFrame"."AutoSearch" on to `path` when
    /// no file is there (its folder is made); an existing file stays as it is (KEPT). The
    /// rates come from the first exchange-rate source of the stand-in service's accounts
    /// file when it offers one ("ExchangeRates"."SourceId"), so that prices of other
    /// currencies show converted.
    static Outcome WriteSettings(const wxString& path, const wxString& accountsFile, wxString& error);

    /// When the database "dravnel.db" of the user data folder (made when missing) holds no
    /// search request at all, adds one on the first page of the classifieds site read from
    /// `siteFile` (the demo's "demosite.site") with the global site from "global.site" in
    /// `siteFolder` (as the demo site writes them for its running address). The request is what the program's
    /// editor makes of a new one: the page's default or any-value for each parameter, the
    /// default priority, offer count and refresh period of the settings store, and in each
    /// checked text field (a price) the widest bound its check allows.
    static Outcome AddSearchRequest(const wxString& siteFolder, wxString& error,
                                    const wxString& siteFile = "demosite.site");
};

} // namespace Dravnel::DemoAccount
