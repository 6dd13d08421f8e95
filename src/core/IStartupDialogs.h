#pragma once

#include <wx/string.h>

namespace Dravnel::Core
{

/// The modal dialogs of the program's start: each shows its dialog without a parent, titled
/// "Information" (translated), and answers with the id of the button that ended it. The
/// application object implements it with the program's dialogs; tests answer the same
/// dialogs through a modal-dialog hook. Main thread only.
class IStartupDialogs
{
public:
    /// Button ids the dialogs end with.
    enum Result
    {
        RESULT_EXIT = 5006,
        RESULT_NEXT = 5106,
        RESULT_OFFLINE_MODE = 9107,
        RESULT_TRY_AGAIN = 9108,
        RESULT_SEND_REPORT = 9109,
        RESULT_RESTART = 9110
    };

    virtual ~IStartupDialogs() = default;

    /// The damaged-database dialog: RESULT_EXIT or RESULT_NEXT; `fullRecovery` tells which
    /// repair the user chose.
    virtual int ShowRepairDataBase(bool& fullRecovery) = 0;
    /// The content service cannot be reached: RESULT_OFFLINE_MODE (also when the dialog is
    /// closed by its close box), RESULT_TRY_AGAIN or RESULT_EXIT.
    virtual int ShowServerFail() = 0;
    /// The crash dialog, kept on top: after a crash (RESULT_SEND_REPORT or "Continue") or after
    /// a data error (RESULT_SEND_REPORT, RESULT_OFFLINE_MODE or RESULT_EXIT).
    virtual int ShowCrash(bool afterCrash) = 0;
    /// The send-report dialog, its exit button relabelled when `exitLabel` is not empty:
    /// RESULT_SEND_REPORT with the user's text in `description`, or another id.
    virtual int ShowSendReport(const wxString& exitLabel, wxString& description) = 0;
    /// A message box with an OK button and the error icon.
    virtual void ShowError(const wxString& text, const wxString& caption) = 0;
};

} // namespace Dravnel::Core
