/*
 * Runs the notifier with real digest mail during a longer run and reports how much it keeps queued
 * and in memory. FromArguments picks the mode, and Start brings up a local mail server, points the
 * mail settings at it, registers the informer and starts the timers. From then on Sample prints a
 * report for each quarter of the run, while IsQuiet tells the caller when batches should pause so
 * that a digest can go out. Finish waits for the last mail and takes the informer away; the
 * destructor then drops the mail configuration and the message folder. All of them work on one
 * State object, whose start time has to be set by Start before IsQuiet or Sample means anything.
 */
#include "FilterTreeInformerRun.h"

#include "ExternalPeer.h"
#include "TestHttpServer.h"
#include "configuration/FieldInfo.h"
#include "configuration/MailingConfig.h"
#include "configuration/Settings.h"
#include "core/authent/MemoryAccountStore.h"
#include "core/model/ModelApp.h"
#include "core/model/StorageData.h"
#include "data/CatalogItems.h"
#include "data/Inform.h"
#include "data/WebPage.h"
#include "data/WebSite.h"
#include "ui/informer/IInformerOwner.h"
#include "ui/informer/Informer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <wx/app.h>
#include <wx/dir.h>
#include <wx/evtloop.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/timer.h>

namespace Dravnel::Bench
{

namespace
{

using Clock = std::chrono::steady_clock;

/// Batches flow for this long, then the workers hold back for the quiet stretch in which the
/// digest's 1 s countdown runs out.
constexpr auto BusyStretch = std::chrono::milliseconds(6000);
// Has to stay longer than the countdown, or no digest would be sent; 1600 ms leaves 600 ms to
// spare. With the busy stretch it makes a cycle of 7.6 s.
constexpr auto QuietStretch = std::chrono::milliseconds(1600);

// Reads the figure from Linux's process status. For a line "VmRSS:  51234 kB" the text after the
// six-character label is parsed, with leading blanks skipped and the unit ignored, giving 51234.
// Without such a line the result is 0, which cannot raise a peak.
long ResidentKilobytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.compare(0, 6, "VmRSS:") == 0)
            return std::stol(line.substr(6));
    return 0;
}

/// The main window's side of the notifier: the program is behind (the pop-up shows every
/// notification), the model is not offered (no content service to fetch templates from:
/// the digest goes out with its plain body).
class Owner : public UI::IInformerOwner
{
public:
    explicit Owner(wxFrame* frame) : m_frame(frame) {}
    wxTopLevelWindow* GetOwnerWindow() override { return m_frame; }
    bool IsProgramInFront() override { return false; }
    void ActivateFilter() override {}
    void ShowFoundOffers(Core::CombinationCriteria&, size_t) override {}
    Core::ModelApp* GetModel() override { return nullptr; }
    wxString GetBaseUrl() const override { return "https://dravnel.test/en"; }

private:
    // Not owned: the frame comes from the caller of Start and has to outlive this object.
    wxFrame* m_frame;
};

} // namespace

struct FilterTreeInformerRun::State
{
    bool markSeen = false;
    int seconds = 0;
    Core::ModelApp* model = nullptr;
    Clock::time_point start;
    std::unique_ptr<Test::ExternalPeer> smtp;
    wxString mailFolder;
    // MailingConfig is given the address of this store, so it has to be detached before the state
    // is freed; the destructor does that.
    Core::MemoryAccountStore accounts;
    std::unique_ptr<Owner> owner;
    UI::Informer* informer = nullptr; // owned by Core::Inform once registered
    // Made once the toolkit runs: a timer made before has no implementation.
    std::unique_ptr<wxTimer> sampler;
    std::unique_ptr<wxTimer> seen;
    // How many quarters have been reported, from 0 to 4.
    int quarter = 0;
    size_t peakKept = 0;
    size_t peakBatches = 0;
    long peakResident = 0;
    size_t runPeakKept = 0;
};

// Null means that no informer run was asked for: the second argument is missing or is neither of
// the two words. Nothing is started here; that waits for Start.
std::unique_ptr<FilterTreeInformerRun> FilterTreeInformerRun::FromArguments(int argc, char** argv)
{
    if (argc < 3)
        return nullptr;
    if (std::strcmp(argv[2], "informer") == 0)
        return std::unique_ptr<FilterTreeInformerRun>(new FilterTreeInformerRun(false));
    if (std::strcmp(argv[2], "informer-seen") == 0)
        return std::unique_ptr<FilterTreeInformerRun>(new FilterTreeInformerRun(true));
    return nullptr;
}

FilterTreeInformerRun::FilterTreeInformerRun(bool markSeen) : m_state(std::make_unique<State>())
{
    m_state->markSeen = markSeen;
}

FilterTreeInformerRun::~FilterTreeInformerRun()
{
    // These calls come first because the account store lives in the state, which is freed only
    // after this body.
    Configuration::MailingConfig::Free();
    Configuration::MailingConfig::SetAccountStore(nullptr);
    if (!m_state->mailFolder.empty())
        wxFileName::Rmdir(m_state->mailFolder, wxPATH_RMDIR_RECURSIVE);
}

bool FilterTreeInformerRun::Start(wxFrame* frame, Core::ModelApp* model, int seconds)
{
    State& state = *m_state;
    state.seconds = seconds;
    state.model = model;
    // A writable array, since mkdtemp puts the name it has chosen in place of the six X
    // characters.
    char folder[] = "/tmp/dravnel-tree-mail-XXXXXX";
    if (!mkdtemp(folder))
        return false;
    // Recorded at once, so that the destructor removes the folder even if a later step makes Start
    // return false.
    state.mailFolder = folder;
    Test::TrustTestAuthority();
    state.smtp = std::make_unique<Test::ExternalPeer>(
        DRAVNEL_PYTHON, std::vector<std::string>{DRAVNEL_SMTP_PEER, "--out", folder, "--user", "digest@dravnel.test",
                                                 "--password", "s3cret-pass", "--cert", Test::TlsFile("server.pem"),
                                                 "--key", Test::TlsFile("server.key")});
    std::string line;
    // The peer's first line has to give its port: from "PORT 40123" the text after the fifth
    // character, 40123, goes into the settings below. Any other line, or none, ends Start with
    // false.
    if (!state.smtp->ReadLine(line) || line.rfind("PORT ", 0) != 0)
    {
        std::printf("aiosmtpd did not start\n");
        return false;
    }

    Configuration::MailingConfig::SetAccountStore(&state.accounts);
    Configuration::Settings* settings = Configuration::Settings::GetInstance();
    settings->GetField("Mailing", "UseSendByMail")->GetValue() = true;
    settings->GetField("Mailing", "DravnelAccount")->GetValue() = false;
    settings->GetField("Mailing", "OwnAccount")->GetValue() = true;
    settings->GetField("Mailing", "SmptServer")->GetValue() = "127.0.0.1";
    settings->GetField("Mailing", "SmtpPort")->GetValue() = std::stol(line.substr(5));
    settings->GetField("Mailing", "UserName")->GetValue() = "digest@dravnel.test";
    settings->GetField("Mailing", "Sender")->GetValue() = "monitor@dravnel.test";
    settings->GetField("Mailing", "SendTimeInterval")->GetValue() = 1L;
    settings->GetField("Authentication", "EmailValue")->GetValue() = "buyer@dravnel.test";
    // The result is not needed here. The call stands after the store and the account fields are
    // set, and before the password, which goes in through SetValue instead of a direct write to
    // the field's value.
    Configuration::MailingConfig::GetInstance();
    settings->GetField("Mailing", "Password")->SetValue(wxVariant("s3cret-pass"));
    // The pop-up shows every notification while the program is behind.
    settings->GetField("Informer", "WhenShowInformer")->GetValue() = 0L;

    state.owner = std::make_unique<Owner>(frame);
    state.informer = new UI::Informer(state.owner.get());
    Core::Inform::GetInstance()->SetInformer(state.informer);

    // Taken after the setup, so that the time the mail server needs to start does not count
    // towards the first quarter or the first busy stretch.
    state.start = Clock::now();
    state.seen = std::make_unique<wxTimer>();
    // Bound in both modes but started only when batches are to be marked seen. It is made either
    // way, so Finish can stop it without a check.
    state.seen->Bind(wxEVT_TIMER, [](wxTimerEvent&)
                     { Core::Inform::GetInstance()->ClearCatalogInformation(Core::Inform::MARK_SHOWN, nullptr); });
    if (state.markSeen)
        state.seen->Start(200);
    state.sampler = std::make_unique<wxTimer>();
    state.sampler->Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Sample(); });
    // A peak shorter than the 50 ms between two samples can be missed.
    state.sampler->Start(50);
    // Batches without copies fold to one per request and state, so the queue is bounded by the
    // requests (unseen and either mailed or not) and the batches holding the kept copies.
    size_t requests = 0;
    for (Core::WebSite* site : model->GetStorageData()->GetSites())
        for (Core::WebPage* page : site->GetWebPages())
            requests += page->GetCriterias().GetCount();
    // The bound is two batches per request, one mailed and one not: 30 requests give at most 60.
    std::printf("informer run: %s, digest every quiet second to aiosmtpd; kept offers, queued batches and "
                "resident memory are the peaks of each quarter; %zu requests, so at most %zu batches without "
                "copies stay queued unseen\n",
                state.markSeen ? "a timer marks batches seen every 200 ms" : "nothing marks batches seen", requests,
                2 * requests);
    std::fflush(stdout);
    return true;
}

// Takes the time since Start modulo the 7.6 s cycle. At 6.5 s the remainder is past the 6 s busy
// stretch, so it is quiet; at 7.7 s the remainder is 0.1 s and batches flow again.
bool FilterTreeInformerRun::IsQuiet() const
{
    const auto period = BusyStretch + QuietStretch;
    return (Clock::now() - m_state->start) % period >= BusyStretch;
}

void FilterTreeInformerRun::Sample()
{
    State& state = *m_state;
    Core::Inform* inform = Core::Inform::GetInstance();
    {
        // Both figures are read under one hold of the lock, so they belong to the same moment. The
        // lock is released before the slower work of reading the memory figure and listing the
        // mail folder.
        wxCriticalSectionLocker locker(inform->GetLock());
        state.peakKept = std::max(state.peakKept, inform->GetKeptOffers());
        state.peakBatches = std::max(state.peakBatches, inform->GetCatalogInformation().GetCount());
    }
    state.peakResident = std::max(state.peakResident, ResidentKilobytes());
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - state.start).count();
    // A quarter is seconds times 250 ms: in a run of 60 s the reports fall due at 15, 30, 45 and
    // 60 s. After the fourth, samples no longer print.
    if (state.quarter >= 4 || elapsed < (state.quarter + 1) * state.seconds * 250L)
        return;
    ++state.quarter;
    wxArrayString mails;
    // Counts the files present, so the number is the total since the start and not that of the
    // quarter.
    const size_t received = wxDir::GetAllFiles(state.mailFolder, &mails, "message-*.eml", wxDIR_FILES);
    // The tree's offer list grows all run long, with its share of the resident memory.
    std::printf("quarter %d: peak kept offers %zu (cap %zu), peak queued batches %zu, peak resident memory %ld KB, "
                "digests received so far %zu, offer list %zu rows\n",
                state.quarter, state.peakKept, Core::Inform::DefaultKeptOffersLimit, state.peakBatches,
                state.peakResident, received, state.model->GetStorageData()->GetItems().GetCount());
    std::fflush(stdout);
    state.runPeakKept = std::max(state.runPeakKept, state.peakKept);
    if (state.quarter == 1)
        state.peakKept = 0;
    state.peakBatches = 0;
    state.peakResident = 0;
}

// Needs a Start that returned true, as the timers and the informer are used unchecked, and has to
// be called while an event loop is active.
void FilterTreeInformerRun::Finish()
{
    State& state = *m_state;
    // The timers stop first, because the loop below dispatches events and would otherwise go on
    // sampling and marking batches.
    state.sampler->Stop();
    state.seen->Stop();
    // The last digest ends before the notifier goes; its answer comes back as an event.
    while (state.informer->IsMailUnderWay())
    {
        // Waits up to 20 ms for an event, so the loop does not spin; the next call delivers events
        // queued for the application, the mail's answer among them.
        wxEventLoopBase::GetActive()->DispatchTimeout(20);
        wxTheApp->ProcessPendingEvents();
    }
    wxArrayString mails;
    std::printf("informer run: peak kept offers over the run %zu (cap %zu), %zu digests received by aiosmtpd\n",
                state.runPeakKept, Core::Inform::DefaultKeptOffersLimit,
                wxDir::GetAllFiles(state.mailFolder, &mails, "message-*.eml", wxDIR_FILES));
    // Comes after the wait, as the informer must not go while a mail is under way. The pointer is
    // cleared because Core::Inform owned the object; the owner it refers to stays in the state
    // until later.
    Core::Inform::GetInstance()->RemoveInformer();
    state.informer = nullptr;
}

} // namespace Dravnel::Bench
