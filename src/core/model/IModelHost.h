#pragma once

#include <memory>
#include <vector>
#include <wx/string.h>

namespace Dravnel::Core
{

class UserMessage;

/// A progress display that the model opens for long work: a modal window with a gauge and
/// no cancel button. Closed when the object is destroyed. Main thread.
class IProgressDisplay
{
public:
    virtual ~IProgressDisplay() = default;

    /// Moves the gauge to `value` (the display hides itself at its maximum); false once the
    /// user cancelled it.
    virtual bool Update(int value) = 0;
};

/// What the central model needs of the windows and the application object: the interface
/// languages, the dialogs it opens, the monitoring controls of the main window, a restart of
/// the program and the download of a picture. The application object implements it; tests
/// record the calls. Every call comes from the main thread.
class IModelHost
{
public:
    /// The picture a progress display shows.
    enum ProgressPicture
    {
        PICTURE_DELETED_FILES = 0,
        PICTURE_CRASH = 1,
        PICTURE_DATABASE = 2,
        PICTURE_MOVED_FILES = 3
    };

    virtual ~IModelHost() = default;

    /// The content-service language id of the interface language (2 English, 3 German,
    /// 0 Russian).
    virtual int GetServerLanguge() const = 0;
    /// The service language ids of the other interface languages, in interface order.
    virtual std::vector<int> GetOtherLanguges() const = 0;
    /// The number of interface languages.
    virtual int GetLangugesCount() const = 0;

    /// Shows the message in the modal information dialog (no parent, title "Information"
    /// translated); returns when the dialog is closed.
    virtual void ShowInformation(const UserMessage& message) = 0;
    /// Ends the information dialog that is open now with `result`; nothing when none is.
    virtual void EndInformation(int result) = 0;
    /// A modal message box with an OK button and an error icon.
    virtual void ShowError(const wxString& text, const wxString& caption) = 0;
    /// A modal question with Yes and No buttons and a question icon; true for Yes.
    virtual bool AskYesNo(const wxString& question, const wxString& caption) = 0;
    /// Opens an application-modal progress display without a parent, gauge at 0.
    virtual std::unique_ptr<IProgressDisplay> CreateProgress(const wxString& title, const wxString& message,
                                                             int maximum, ProgressPicture picture) = 0;

    /// Pauses running monitoring as the main window's toolbar does.
    virtual void PauseMonitoring() = 0;
    /// Starts monitoring as the main window's toolbar does.
    virtual void StartMonitoring() = 0;
    /// Ends the program and starts it again with the command (empty for none).
    virtual void Restart(const wxString& command) = 0;

    /// Downloads the picture at `url` and saves it as a PNG file at `path`; true when the
    /// file was written.
    virtual bool SavePictureAsPng(const wxString& url, const wxString& path) = 0;

    /// What the user chose in the account dialog.
    enum AccountChoice
    {
        /// Nobody can be asked (a program without windows): the load goes on as after a
        /// failed login.
        ACCOUNT_NOT_ASKED,
        ACCOUNT_LOG_IN,
        ACCOUNT_OFFLINE,
        ACCOUNT_EXIT
    };
    /// Asks for the account's e-mail and password in the modal account dialog, which shows
    /// `message` (as an error when `error`) and starts with `email`; ACCOUNT_LOG_IN with both
    /// filled in. The default asks nobody.
    virtual AccountChoice AskAccount(wxString& email, wxString& password, const wxString& message, bool error)
    {
        (void)email;
        (void)password;
        (void)message;
        (void)error;
        return ACCOUNT_NOT_ASKED;
    }
};

} // namespace Dravnel::Core
