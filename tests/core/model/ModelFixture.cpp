/*
 * Lets a test script the answers the model gets from its host and read back what the model asked
 * for. The host replies from queues, flags and hooks set beforehand and notes requests in its
 * vectors, while progress displays write into records shared with the test. The fixture completes
 * the settings first, makes the model on demand, and at the end drops it before the process-wide
 * tables.
 */
#include "ModelFixture.h"

#include "configuration/MailingConfig.h"
#include "configuration/Settings.h"
#include "configuration/SettingsFile.h"
#include "configuration/UserConfig.h"
#include "core/authentication/UserMessage.h"
#include "data/CatalogItem.h"
#include "data/CounterHash.h"
#include "data/ExchangeRateInfo.h"
#include "data/ExistMessageHash.h"
#include "data/ProxiesInfo.h"
#include "data/ShortIndexStruct.h"
#include "data/SitePageDetector.h"
#include "data/StandardPaths.h"
#include "data/metrics/Metrics.h"
#include "database/DataBaseProvider.h"

#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filename.h>

namespace Dravnel::Test
{

namespace
{

class RecordedProgress : public Core::IProgressDisplay
{
public:
    explicit RecordedProgress(std::shared_ptr<ProgressRecord> record) : m_record(std::move(record)) {}
    // The model owns the display and destroys it to close it; the shared record outlives it, so a
    // test can still read the flag.
    ~RecordedProgress() override { m_record->closed = true; }
    bool Update(int value) override
    {
        // Runs before the value is stored, so a hook that looks at the updates sees only the
        // earlier ones.
        if (m_record->onUpdate)
            m_record->onUpdate(value);
        m_record->updates.push_back(value);
        return true;
    }

private:
    std::shared_ptr<ProgressRecord> m_record;
};

} // namespace

void RecordingModelHost::ShowInformation(const Core::UserMessage& message)
{
    informations.push_back(message.GetHeader());
    ++open;
    mostOpen = std::max(mostOpen, open);
    // If the hook brings up a second dialog, open goes 1, 2, 1, 0 and mostOpen stays at 2; dialogs
    // shown one after the other leave it at 1.
    if (whileInformation)
        whileInformation();
    --open;
}

void RecordingModelHost::EndInformation(int result) { endResults.push_back(result); }

void RecordingModelHost::ShowError(const wxString& text, const wxString& caption)
{
    calls.push_back("error:" + text + "|" + caption);
}

bool RecordingModelHost::AskYesNo(const wxString& question, const wxString&)
{
    calls.push_back("ask:" + question);
    return answerYes;
}

std::unique_ptr<Core::IProgressDisplay>
RecordingModelHost::CreateProgress(const wxString& title, const wxString& message, int maximum, ProgressPicture picture)
{
    auto record = std::make_shared<ProgressRecord>();
    record->title = title;
    record->message = message;
    record->maximum = maximum;
    record->picture = picture;
    // Copied here, so a hook set on the host later reaches only displays created after that.
    record->onUpdate = onProgressUpdate;
    progresses.push_back(record);
    return std::make_unique<RecordedProgress>(record);
}

Core::IModelHost::AccountChoice RecordingModelHost::AskAccount(wxString& email, wxString& password,
                                                               const wxString& message, bool error)
{
    // Noted before email is overwritten below, so the question keeps the address the model passed
    // in.
    accountQuestions.push_back({email, message, error});
    if (accountAnswers.empty())
        return ACCOUNT_NOT_ASKED;
    // A copy, since pop_front destroys the queued element.
    const AccountAnswer answer = accountAnswers.front();
    accountAnswers.pop_front();
    email = answer.email;
    password = answer.password;
    return answer.choice;
}

bool RecordingModelHost::SavePictureAsPng(const wxString&, const wxString& path)
{
    wxFFile file(path, "wb");
    return file.IsOpened() && file.Write("\x89PNG", 4) == 4;
}

void ModelFixture::SetUp() { Configuration::SettingsFile::CompleteFromDefault(Configuration::Settings::GetInstance()); }

void FreeModelSingletons()
{
    // The typed views hold fields of the store: they go with it.
    Configuration::UserConfig::Free();
    Configuration::MailingConfig::Free();
    delete Configuration::Settings::GetInstance();
    Core::ExchangeRateInfo::Free();
    Core::ExistMessageHash::Free();
    Core::CounterHash::Free();
    delete Core::SitePageDetector::GetInstance();
    delete Core::ProxiesInfo::GetInstance();
    delete Metrics::GetInstance();
    delete Core::StandardPaths::GetInstance();
}

void ModelFixture::TearDown()
{
    // The member itself would be destroyed only after TearDown, too late for the singletons freed
    // next.
    m_model.reset();
    FreeModelSingletons();
}

Core::ModelApp& ModelFixture::Model()
{
    // After a test resets m_model, the next call makes a new model over the same host and
    // accounts, with no database opened yet.
    if (!m_model)
        m_model = std::make_unique<Core::ModelApp>(m_host, m_accounts, m_installation);
    return *m_model;
}

wxString ModelFixture::Home() const { return m_home.Path() + wxFileName::GetPathSeparator(); }

void ModelFixture::Touch(const wxString& path)
{
    // The full flag makes missing parents and accepts a folder that already exists.
    wxFileName::Mkdir(wxFileName(path).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    wxFFile file(path, "w");
    file.Write("jpg");
}

size_t ModelFixture::StoreOffer(size_t pageId, size_t globalPageId, int state)
{
    Core::CatalogItem offer;
    offer.SetPageID(pageId);
    offer.SetGlobalPageId(globalPageId);
    offer.SetLangID(1);
    offer.SetStateTypeId(state);
    offer.SetDateCreated(wxDateTime(static_cast<time_t>(1700000000)));
    offer.SetCurrencyId(801);
    offer.SetMark("mark");
    offer.SetShortIndex(new Core::ShortIndexStruct());
    // ASSERT_TRUE needs a void function, so a failed store is reported but the test runs on. The
    // test must have opened the database before.
    EXPECT_TRUE(Model().GetDataBaseProvider()->AddCatalogItem(&offer));
    return offer.GetId();
}

size_t ModelFixture::FileCount(const wxString& folder)
{
    if (!wxDirExists(folder))
        return 0;
    wxArrayString files;
    // wxDIR_DIRS makes the search descend; folders are not counted themselves, so a/1.jpg and
    // a/b/2.jpg give 2.
    return wxDir::GetAllFiles(folder, &files, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
}

} // namespace Dravnel::Test
