#pragma once

#include <deque>
#include <functional>
#include <vector>
#include <wx/modalhook.h>
#include <wx/string.h>

namespace Dravnel::Test
{

/// Answers every modal dialog and message box (GTK's native wxMessageBox included) with
/// the next queued id instead of showing it, and records what was asked. A box with no
/// answer queued fails the test and is answered wxID_CANCEL; answers left unused when
/// the object dies fail it too. One at a time, on the main thread.
class ModalAnswers : public wxModalDialogHook
{
public:
    struct Box
    {
        wxString title;
        /// The message of a message box; empty for other dialogs.
        wxString message;
    };

    ModalAnswers() { Register(); }
    ~ModalAnswers() override;
    ModalAnswers(const ModalAnswers&) = delete;
    ModalAnswers& operator=(const ModalAnswers&) = delete;

    /// What a test does with a box before it is answered, or inside its modal loop.
    using Action = std::function<void(wxDialog* dialog)>;

    /// Queues the id that the next box returns (wxID_OK, wxID_YES, a custom id...), after
    /// the action ran on the box (not shown: type into it, choose, read it).
    void Answer(int id, Action before = {}) { m_answers.push_back({id, std::move(before)}); }
    /// The next box is shown for real and ends as its own buttons end it; the action runs
    /// inside its modal loop (press a button, type, `Close()`), where the test's input and
    /// waiting work as outside.
    void ShowAndRun(Action inside) { m_answers.push_back({wxID_NONE, std::move(inside)}); }
    /// Every box shown so far, in order.
    const std::vector<Box>& GetShown() const { return m_shown; }

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog*) override {}

private:
    struct Queued
    {
        int id;
        Action action;
    };

    std::deque<Queued> m_answers;
    std::vector<Box> m_shown;
};

} // namespace Dravnel::Test
