#pragma once

#include <deque>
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

    /// Queues the id that the next box returns (wxID_OK, wxID_YES, a custom id...).
    void Answer(int id) { m_answers.push_back(id); }
    /// Every box shown so far, in order.
    const std::vector<Box>& GetShown() const { return m_shown; }

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog*) override {}

private:
    std::deque<int> m_answers;
    std::vector<Box> m_shown;
};

} // namespace Dravnel::Test
