#pragma once

#include "support/GuiTest.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/stattext.h>

namespace Dravnel::Test
{

/// Window tests of the program's dialogs: finding their children and pressing them.
class DialogTest : public GuiTest
{
protected:
    /// The child of that id and class, failing the test when there is none.
    template <class T> static T* Child(wxWindow* dialog, int id)
    {
        T* child = dynamic_cast<T*>(dialog->FindWindow(id));
        EXPECT_NE(nullptr, child) << "no child with id " << id;
        return child;
    }

    /// The text without blanks and line breaks: wrapping a label turns blanks into breaks.
    static wxString Unwrapped(wxString text)
    {
        text.Replace(" ", "");
        text.Replace("\n", "");
        return text;
    }

    /// The shown label whose text is the given one, however it is wrapped, or null.
    static wxStaticText* FindLabel(wxWindow* window, const wxString& text)
    {
        for (wxWindow* child : window->GetChildren())
        {
            auto* label = dynamic_cast<wxStaticText*>(child);
            if (label && label->IsShown() && Unwrapped(label->GetLabelText()) == Unwrapped(text))
                return label;
            if (wxStaticText* inner = FindLabel(child, text))
                return inner;
        }
        return nullptr;
    }

    /// Shows the dialog where the test can see it and waits until it is painted.
    void ShowAndSettle(wxDialog* dialog)
    {
        if (!dialog->IsShown())
            dialog->Show();
        EXPECT_TRUE(WaitFor([dialog] { return dialog->IsShownOnScreen(); }));
        Settle(dialog);
    }

    /// Clicks the middle of a child window. A click on the test frame comes first, so that
    /// two presses of one spot in a row (one case after another) make no double click.
    void PressChild(wxWindow* child)
    {
        Click(GetFrame(), wxPoint(10, 10));
        Click(child, wxPoint(child->GetClientSize().x / 2, child->GetClientSize().y / 2));
    }
};

} // namespace Dravnel::Test
