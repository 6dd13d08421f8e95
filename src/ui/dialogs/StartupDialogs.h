#pragma once

#include "core/IStartupDialogs.h"

namespace Dravnel::UI
{

/// The start-up dialogs of the program as `Core::IStartupDialogs`: crash, send-report,
/// server-failure and database-repair dialogs and a plain message box, each modal, without
/// a parent. Main thread only.
class StartupDialogs : public Core::IStartupDialogs
{
public:
    int ShowRepairDataBase(bool& fullRecovery) override;
    int ShowServerFail() override;
    int ShowCrash(bool afterCrash) override;
    int ShowSendReport(const wxString& exitLabel, wxString& description) override;
    void ShowError(const wxString& text, const wxString& caption) override;
};

} // namespace Dravnel::UI
