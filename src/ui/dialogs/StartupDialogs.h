#pragma once

#include "core/IStartupDialogs.h"

namespace Dravnel::UI
{

/// The start-up dialogs of the program as `Core::IStartupDialogs`: crash, send-report,
/// server-failure and database-repair dialogs and a plain message box, each modal, without
/// a parent; and the account dialog. Main thread only.
class StartupDialogs : public Core::IStartupDialogs
{
public:
    int ShowRepairDataBase(bool& fullRecovery) override;
    int ShowServerFail() override;
    int ShowCrash(bool afterCrash) override;
    int ShowSendReport(const wxString& exitLabel, wxString& description) override;
    void ShowError(const wxString& text, const wxString& caption) override;
    /// The account dialog of the start: RESULT_EXIT, RESULT_OFFLINE_MODE (also when the
    /// dialog is closed by its close box) or wxID_OK with the typed e-mail and password.
    int ShowAccount(wxString& email, wxString& password, const wxString& message, bool error);
};

} // namespace Dravnel::UI
