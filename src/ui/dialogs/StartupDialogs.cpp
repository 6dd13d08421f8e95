/*
 * Builds each start-up dialog on the stack without a parent, runs it modally and reads its answers
 * after it has ended and before it goes out of scope. Apart from the plain error box, every dialog
 * goes through one helper that logs its name and result code. The result code is the return value,
 * and further answers go back through the reference parameters, which are written whichever button
 * ended the dialog.
 */
#include "ui/dialogs/StartupDialogs.h"

#include "ui/dialogs/AccountDlg.h"
#include "ui/dialogs/CrashDlg.h"
#include "ui/dialogs/RepairDataBaseDlg.h"
#include "ui/dialogs/SendReportDlg.h"
#include "ui/dialogs/ServerFailDlg.h"

#include <wx/intl.h>
#include <wx/log.h>
#include <wx/msgdlg.h>

namespace Dravnel::UI
{

namespace
{

constexpr int DialogId = 10106;
constexpr long DialogStyle = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX;

/// Shows the dialog modally; the log tells which dialog the user saw and how it ended.
int Run(wxDialog& dialog, const char* name)
{
    wxLogMessage("Showing the %s dialog.", name);
    const int result = dialog.ShowModal();
    wxLogMessage("The %s dialog ended with %d.", name, result);
    return result;
}

} // namespace

int StartupDialogs::ShowRepairDataBase(bool& fullRecovery)
{
    RepairDataBaseDlg dialog(nullptr, DialogId, _("Information"), wxDefaultPosition, wxDefaultSize, DialogStyle);
    const int result = Run(dialog, "database-repair");
    // Written for every result, so the caller has to look at the returned code before acting on
    // the flag.
    fullRecovery = dialog.IsFullRecovery();
    return result;
}

int StartupDialogs::ShowServerFail()
{
    ServerFailDlg dialog(nullptr, DialogId, _("Information"), wxDefaultPosition, wxDefaultSize, DialogStyle);
    const int result = Run(dialog, "server-failure");
    // The close box leaves the start going on off-line, like "Off-Line Mode": only "Exit"
    // ends the program.
    return result == wxID_CANCEL ? static_cast<int>(RESULT_OFFLINE_MODE) : result;
}

int StartupDialogs::ShowCrash(bool afterCrash)
{
    CrashDlg dialog(nullptr, DialogId, _("Information"), wxDefaultPosition, wxDefaultSize, DialogStyle | wxSTAY_ON_TOP);
    // The text must be chosen before Run, because ShowModal returns only once the user has ended
    // the dialog.
    if (afterCrash)
        dialog.ShowAfterCrashErrorData();
    else
        dialog.ShowErrorData();
    return Run(dialog, "crash");
}

int StartupDialogs::ShowSendReport(const wxString& exitLabel, wxString& description)
{
    SendReportDlg dialog(nullptr, DialogId, _("Information"), wxDefaultPosition, wxDefaultSize, DialogStyle);
    // An empty label keeps the caption the button already has.
    if (!exitLabel.empty())
        dialog.SetButtonLabel(exitLabel);
    const int result = Run(dialog, "send-report");
    description = dialog.GetDescription();
    return result;
}

int StartupDialogs::ShowAccount(wxString& email, wxString& password, const wxString& message, bool error)
{
    AccountDlg dialog(nullptr, DialogId, _("Information"), AccountDlg::KIND_STARTUP, wxDefaultPosition, wxDefaultSize,
                      DialogStyle);
    // The e-mail goes both ways: it prefills the field and is overwritten afterwards, even on a
    // close. The password only comes out; the value passed in is not shown.
    dialog.SetEmail(email);
    dialog.SetMessage(message, error);
    const int result = Run(dialog, "account");
    email = dialog.GetEmail();
    password = dialog.GetPassword();
    // The close box leaves the start going on off-line, as with the no-connection dialog.
    return result == wxID_CANCEL ? static_cast<int>(RESULT_OFFLINE_MODE) : result;
}

void StartupDialogs::ShowError(const wxString& text, const wxString& caption)
{
    wxMessageBox(text, caption, wxOK | wxICON_ERROR);
}

} // namespace Dravnel::UI
