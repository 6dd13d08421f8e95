/*
 * Answers modal dialogs from a queue: wxWidgets calls Enter before a dialog goes modal, which
 * records the box, takes the oldest queued entry and either returns its id in place of the dialog
 * or lets the real loop run.
 */
#include "support/ModalAnswers.h"

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/msgdlg.h>

namespace Dravnel::Test
{

ModalAnswers::~ModalAnswers()
{
    Unregister();
    EXPECT_TRUE(m_answers.empty()) << m_answers.size() << " queued answers were not asked for";
}

int ModalAnswers::Enter(wxDialog* dialog)
{
    Box box{dialog->GetTitle(), wxString()};
    if (const auto* message = dynamic_cast<const wxMessageDialogBase*>(dialog))
        box.message = message->GetMessage();
    m_shown.push_back(box);
    if (m_answers.empty())
    {
        ADD_FAILURE() << "Unexpected modal box \"" << box.title.utf8_str() << "\": " << box.message.utf8_str();
        return wxID_CANCEL;
    }
    Queued answer = std::move(m_answers.front());
    m_answers.pop_front();
    if (answer.id == wxID_NONE)
    {
        // Run once the modal loop turns: the box is then really shown and modal.
        dialog->CallAfter([dialog, inside = std::move(answer.action)] { inside(dialog); });
        // wxID_NONE tells wxWidgets to show the dialog normally, so it cannot be used as a queued
        // answer.
        return wxID_NONE;
    }
    if (answer.action)
        answer.action(dialog);
    return answer.id;
}

} // namespace Dravnel::Test
