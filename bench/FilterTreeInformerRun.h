#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

class wxFrame;

namespace Dravnel::Core
{
class ModelApp;
}

namespace Dravnel::Bench
{

/// The tree benchmark's load with the pop-up notifier registered with `Core::Inform` and the
/// e-mail digest going to a local SMTP server (aiosmtpd, started here). Chosen by a second
/// argument: "informer" (nothing marks batches seen: the pop-up fades out by itself and no
/// offer is selected) or "informer-seen" (a main-thread timer marks them seen every 200 ms,
/// as an offer selection does). Every quarter of the run prints the peak kept offer copies,
/// queued batches and resident memory, next to the cap.
///
/// The digest goes out once its interval (1 s) passed without a new batch, so the workers
/// hold back for a quiet stretch every few seconds (`IsQuiet`).
class FilterTreeInformerRun
{
public:
    /// The run the arguments ask for, else null.
    static std::unique_ptr<FilterTreeInformerRun> FromArguments(int argc, char** argv);
    ~FilterTreeInformerRun();

    /// Main thread, before the event loop runs: starts the SMTP server, sets the digest up,
    /// registers the notifier owned by `frame` and starts the samplers. False (with a line
    /// printed) when the SMTP server did not start.
    bool Start(wxFrame* frame, Core::ModelApp* model, int seconds);
    /// Any thread: the workers raise no batch now.
    bool IsQuiet() const;
    /// Main thread, once the workers have stopped: waits for a digest under way, prints the
    /// totals and unregisters the notifier.
    void Finish();

private:
    explicit FilterTreeInformerRun(bool markSeen);
    void Sample();

    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace Dravnel::Bench
