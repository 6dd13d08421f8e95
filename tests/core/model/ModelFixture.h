#pragma once

// A central model over a fresh user data folder with the default settings, an account store
// in memory and a host that records every window the model asks for.

#include "core/ILoading.h"
#include "core/authent/MemoryAccountStore.h"
#include "core/model/IModelHost.h"
#include "core/model/ModelApp.h"
#include "support/TempDir.h"

#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace Dravnel::Test
{

/// One progress display the model opened, and what was done with it.
struct ProgressRecord
{
    wxString title;
    wxString message;
    int maximum = 0;
    Core::IModelHost::ProgressPicture picture = Core::IModelHost::PICTURE_DELETED_FILES;
    std::vector<int> updates;
    bool closed = false;
    /// Called at every update, before it is answered.
    std::function<void(int)> onUpdate;
};

class RecordingModelHost : public Core::IModelHost
{
public:
    int GetServerLanguge() const override { return 3; }
    std::vector<int> GetOtherLanguges() const override { return {2, 0}; }
    int GetLangugesCount() const override { return 3; }
    void ShowInformation(const Core::UserMessage& message) override;
    void EndInformation(int result) override;
    void ShowError(const wxString& text, const wxString& caption) override;
    bool AskYesNo(const wxString& question, const wxString& caption) override;
    std::unique_ptr<Core::IProgressDisplay> CreateProgress(const wxString& title, const wxString& message, int maximum,
                                                           ProgressPicture picture) override;
    void PauseMonitoring() override { calls.push_back("pause"); }
    void StartMonitoring() override { calls.push_back("start"); }
    void Restart(const wxString& command) override { calls.push_back("restart:" + command); }
    bool SavePictureAsPng(const wxString& url, const wxString& path) override;
    /// Answers the account dialog with the next queued answer; NOT_ASKED when none is left.
    AccountChoice AskAccount(wxString& email, wxString& password, const wxString& message, bool error) override;

    /// One answer of the account dialog.
    struct AccountAnswer
    {
        AccountChoice choice;
        wxString email;
        wxString password;
    };
    std::deque<AccountAnswer> accountAnswers;
    /// What each account dialog showed: its e-mail at the start, its message, whether as error.
    struct AccountQuestion
    {
        wxString email;
        wxString message;
        bool error;
    };
    std::vector<AccountQuestion> accountQuestions;

    /// The heads of the information dialogs in the order they opened.
    std::vector<wxString> informations;
    /// How many information dialogs were open at once at most.
    int mostOpen = 0;
    int open = 0;
    /// Runs while an information dialog is open.
    std::function<void()> whileInformation;
    std::vector<int> endResults;
    /// "pause", "start", "restart:<command>", "error:<text>", "ask:<question>".
    std::vector<wxString> calls;
    bool answerYes = true;
    std::vector<std::shared_ptr<ProgressRecord>> progresses;
    /// Given to every new display.
    std::function<void(int)> onProgressUpdate;
};

/// A start-up display that records what the load shows on it.
class RecordingLoading : public Core::ILoading
{
public:
    int GetProgressWeight() override { return 1000 - progress; }
    int GetStep() override { return progress; }
    void DoProgress(int n) override { progress += n; }
    void SetStatusText(const wxString& text) override { texts.push_back(text); }
    void Update() override {}

    int progress = 0;
    std::vector<wxString> texts;
};

/// Frees the settings and the process-wide tables a model fills, so the next test starts
/// from none; call after the model is gone.
void FreeModelSingletons();

class ModelFixture : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// The model, made on first use with the installation given.
    Core::ModelApp& Model();
    /// The user data folder followed by a separator.
    wxString Home() const;
    /// Writes a file (making its folders) with a short content.
    static void Touch(const wxString& path);
    /// Stores an offer of the page in the state (0 unread, 1 read, 2 unread in the bin, 3 read
    /// in the bin) and answers its id.
    size_t StoreOffer(size_t pageId, size_t globalPageId, int state);
    /// Every file under the folder, at every depth.
    static size_t FileCount(const wxString& folder);

    TempDir m_home{true};
    RecordingModelHost m_host;
    Core::MemoryAccountStore m_accounts;
    Core::ServiceInstallation m_installation;
    std::unique_ptr<Core::ModelApp> m_model;
};

} // namespace Dravnel::Test

namespace Dravnel::Test
{

/// The model fixture as a window test holds it: made and freed around the test by hand, its
/// model, folder, accounts and installation open to the test.
class ModelHolder : public ModelFixture
{
public:
    void Start() { SetUp(); }
    void Stop() { TearDown(); }
    void TestBody() override {}
    using ModelFixture::Home;
    using ModelFixture::m_accounts;
    using ModelFixture::m_home;
    using ModelFixture::m_host;
    using ModelFixture::m_installation;
    using ModelFixture::Model;
    using ModelFixture::StoreOffer;
};

} // namespace Dravnel::Test
