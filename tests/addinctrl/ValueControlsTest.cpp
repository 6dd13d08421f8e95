/*
 * Checks the value-carrying controls: check box, radio box, combo box, slider label and the combo
 * box with checkable items. Plain state is set and read back directly. Keyboard and scroll
 * handling is tested mostly with hand-built events passed to a control's event handler, where the
 * result can be read at once, and partly with simulated input, whose effect has to be waited for.
 * Tests that open a drop-down let the frame settle first and wait until the popup is shown before
 * they look at it.
 */
#include "addinctrl/CheckBox.h"
#include "addinctrl/CheckComboBox.h"
#include "addinctrl/CheckComboBoxPopup.h"
#include "addinctrl/ComboBox.h"
#include "addinctrl/RadioBox.h"
#include "addinctrl/StaticText.h"
#include "support/GuiTest.h"

#include <wx/panel.h>
#include <wx/slider.h>
#include <wx/textctrl.h>

using namespace Dravnel::UI::Controls;

namespace
{

using ValueControlsTest = Dravnel::Test::GuiTest;

wxArrayString Strings(std::initializer_list<const char*> texts)
{
    wxArrayString strings;
    for (const char* text : texts)
        strings.Add(text);
    return strings;
}

// FindFocus returns null when no window of the program has the focus, which is a possible outcome
// here, so the failure text must cope with it.
wxString FocusName()
{
    wxWindow* focus = wxWindow::FindFocus();
    return focus ? wxString(focus->GetClassInfo()->GetClassName()) : wxString("no window");
}

} // namespace

TEST_F(ValueControlsTest, CheckBoxAndRadioBoxCarryValueIds)
{
    auto* check = new CheckBox(GetFrame(), wxID_ANY, "Check");
    check->SetValueId(true, 12);
    check->SetValueId(false, 11);
    EXPECT_EQ(check->GetValueId(true), 12u);
    EXPECT_EQ(check->GetValueId(false), 11u);

    const wxString three[] = {"a", "b", "c"};
    const unsigned long ids[] = {5, 7, 9};
    auto* radio = new RadioBox(GetFrame(), wxID_ANY, "Radio", wxDefaultPosition, wxDefaultSize, 3, three, ids);
    EXPECT_EQ(radio->GetValueId(2), 9u);
    // Index 3 is one past the last of the three items and must give 0.
    EXPECT_EQ(radio->GetValueId(3), 0u);

    // This form takes the items as an array and gets no ids at all; the item count must still come
    // from the array.
    auto* four = new RadioBox(GetFrame(), wxID_ANY, "Four", wxDefaultPosition, wxDefaultSize,
                              Strings({"w", "x", "y", "z"}), nullptr);
    EXPECT_EQ(four->GetItemCount(), 4);
    EXPECT_EQ(four->GetCount(), 4u);
}

TEST_F(ValueControlsTest, TabLeavesCheckBoxAndComboBoxOtherKeysStay)
{
    // In a panel, as on the pages: the panel moves the focus between its children.
    auto* page = new wxPanel(GetFrame(), wxID_ANY, wxPoint(0, 0), wxSize(300, 200));
    auto* check = new CheckBox(page, wxID_ANY, "Check", wxPoint(10, 10));
    auto* combo =
        new ComboBox(page, wxID_ANY, "one", wxPoint(10, 50), wxSize(150, -1), Strings({"one", "two", "three"}));
    auto* after = new wxTextCtrl(page, wxID_ANY, "", wxPoint(10, 100));
    int tabsSeen = 0;
    for (wxWindow* window : {static_cast<wxWindow*>(check), static_cast<wxWindow*>(combo)})
        window->Bind(wxEVT_CHAR,
                     [&](wxKeyEvent& event)
                     {
                         // Counts the Tab characters that arrive at either control. Skipping the
                         // event lets its normal handling go on, so the counter does not change
                         // what it observes.
                         tabsSeen += event.GetKeyCode() == WXK_TAB;
                         event.Skip();
                     });
    Settle(GetFrame());

    // A click gives the frame the server's keyboard focus; keys typed before it are lost.
    Click(after, wxPoint(5, 5));
    check->SetFocus();
    // The focus change may take effect later, and a Tab sent before it would go to another window,
    // so the test stops here if the focus never arrives.
    ASSERT_TRUE(WaitFor([&] { return wxWindow::FindFocus() == check; }));
    m_simulator.Char(WXK_TAB);
    EXPECT_TRUE(WaitFor([&] { return wxWindow::FindFocus() == combo; })) << FocusName();
    // On GTK the navigation out of the combo box lands on no window of the program (the
    // text field is not reached): the control's own part is checked on the event itself.
    wxKeyEvent tab(wxEVT_KEY_DOWN);
    tab.m_keyCode = WXK_TAB;
    tab.SetEventObject(combo);
    // ProcessEvent runs the handlers before it returns, so the skipped flag can be read right
    // away: not skipped means that the combo box consumed the Tab itself.
    combo->GetEventHandler()->ProcessEvent(tab);
    EXPECT_FALSE(tab.GetSkipped());
    // A null focus passes as well; what counts is that the combo box, which had the focus after
    // the first Tab, has lost it.
    EXPECT_TRUE(WaitFor([&] { return wxWindow::FindFocus() != combo; })) << FocusName();
    EXPECT_EQ(tabsSeen, 0) << "Tab reached a control";

    // Other keys go on to the toolkit's own handling: Space toggles, the arrows select.
    const struct
    {
        wxWindow* window;
        int key;
    } others[] = {{check, WXK_SPACE}, {combo, WXK_DOWN}, {combo, WXK_UP}};
    for (const auto& test : others)
    {
        // Each key gets a fresh event, because the skipped flag stays on the event object and
        // would carry over to the next case.
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = test.key;
        key.SetEventObject(test.window);
        test.window->GetEventHandler()->ProcessEvent(key);
        EXPECT_TRUE(key.GetSkipped()) << "key " << test.key;
    }
}

TEST_F(ValueControlsTest, StaticTextFollowsSliderWithLabelsOrNumbers)
{
    auto* slider = new wxSlider(GetFrame(), wxID_ANY, 0, 0, 10);
    const struct
    {
        const char* labels;
        float multiplier;
        const char* format;
        int position;
        const char* shown;
    } cases[] = {
        {"low,mid,high", 1, nullptr, 1, "mid"}, {"", 1000, nullptr, 3, "3000"},       {"", 1, nullptr, 7, "7"},
        {"", 0.5f, "%.1f", 7, "3.5"},           {"low,mid,high", 1, nullptr, 5, "5"},
    };
    for (const auto& test : cases)
    {
        auto* label = new StaticText(GetFrame(), wxID_ANY, "start");
        label->SetLabels(test.labels);
        label->SetMultiplier(test.multiplier);
        // A null format leaves the control's own default in place, which shows whole numbers
        // without decimals.
        if (test.format)
            label->SetFormat(test.format);
        slider->Bind(wxEVT_SCROLL_THUMBTRACK, &StaticText::OnTextRefreshScroll, label);
        wxScrollEvent scroll(wxEVT_SCROLL_THUMBTRACK, slider->GetId(), test.position);
        scroll.SetEventObject(slider);
        slider->GetEventHandler()->ProcessEvent(scroll);
        EXPECT_EQ(label->GetLabel(), test.shown);
        // Unbinding before the label goes ensures that the next case's scroll reaches one label
        // only.
        slider->Unbind(wxEVT_SCROLL_THUMBTRACK, &StaticText::OnTextRefreshScroll, label);
        label->Destroy();
    }
}

TEST(StaticTextLabels, SplitAtCommasKeepingInnerEmptyOnes)
{
    const struct
    {
        const char* list;
        // An empty piece between commas counts, one after the last comma does not: "a,,b" gives 3
        // and "a,b," gives 2. An empty list gives no labels rather than one empty label.
        size_t count;
    } cases[] = {{"a,,b", 3}, {"a,b,", 2}, {"", 0}, {" a , b", 2}};
    for (const auto& test : cases)
    {
        // Default construction creates no native window; the labels can be set and read without
        // one.
        StaticText label;
        label.SetLabels(test.list);
        EXPECT_EQ(label.GetLabels().size(), test.count) << test.list;
    }
    StaticText label;
    label.SetLabels(" a , b");
    EXPECT_EQ(label.GetLabels()[0], " a ") << "pieces are not trimmed";
}

/// Records the rectangle the toolkit gives the drop-down's animation.
class RecordingCheckComboBox : public CheckComboBox
{
public:
    using CheckComboBox::CheckComboBox;
    // Stays empty until AnimateShow is called, so an empty rectangle means that the toolkit never
    // handed one over.
    wxRect given;

protected:
    bool AnimateShow(const wxRect& rect, int flags) override
    {
        given = rect;
        // Passing the call on keeps the drop-down opening as it would without the recording.
        return CheckComboBox::AnimateShow(rect, flags);
    }
};

TEST_F(ValueControlsTest, CheckComboBoxListTakesTheRectangleOfItsDropDown)
{
    auto* combo =
        new RecordingCheckComboBox(GetFrame(), wxID_ANY, wxPoint(10, 10), wxSize(200, -1), Strings({"a", "b", "c"}));
    // A drop-down wider and lower than the list would choose for itself.
    combo->SetPopupMinWidth(320);
    combo->SetPopupMaxHeight(260);
    Settle(GetFrame());
    combo->ShowPopup();
    ASSERT_TRUE(WaitFor([&] { return combo->IsPopupShown(); }));
    // Without a recorded rectangle the size comparison below would have nothing to compare with.
    ASSERT_FALSE(combo->given.IsEmpty());
    CheckComboBoxPopup* list = combo->GetPopup();
    EXPECT_TRUE(list->IsShown());
    // The position is relative to the popup window, so (0, 0) together with the equal size means
    // that the list fills the drop-down exactly.
    EXPECT_EQ(wxPoint(0, 0), list->GetPosition());
    EXPECT_EQ(combo->given.GetSize(), list->GetSize());
    EXPECT_GE(list->GetSize().x, 320);
    Shoot(combo->GetPopupWindow()).Save();
    combo->HidePopup();
}

TEST_F(ValueControlsTest, CheckComboBoxShowsCheckedItemsInItemOrder)
{
    auto* combo = new CheckComboBox(GetFrame(), wxID_ANY, wxPoint(10, 10), wxSize(200, -1), Strings({"a", "b", "c"}));
    EXPECT_EQ(combo->GetClassInfo()->GetClassName(), wxString("CheckComboBox"));
    ASSERT_EQ(combo->GetCount(), 3u);
    EXPECT_EQ(combo->GetPopup()->GetStringValue(), "");
    combo->Check(2, true);
    // Item 2 is checked before item 0, so "a, c" shows that the text follows item order, not the
    // order of checking.
    combo->Check(0, true);
    EXPECT_EQ(combo->GetPopup()->GetStringValue(), "a, c");

    wxArrayInt checked;
    // The array starts with an unrelated 7 to show that GetChecked adds behind existing entries; a
    // caller that reuses an array has to clear it first.
    checked.Add(7);
    combo->GetChecked(checked);
    EXPECT_EQ(checked.size(), 3u);
    EXPECT_EQ(checked[0], 7) << "GetChecked appends";
    EXPECT_EQ(checked[1], 0);
    EXPECT_EQ(checked[2], 2);

    Settle(GetFrame());
    combo->ShowPopup();
    ASSERT_TRUE(WaitFor([&] { return combo->IsPopupShown(); }));
    combo->HidePopup();
    // The combo box's own text is compared after the popup has been opened and closed, and may
    // take a moment to follow.
    EXPECT_TRUE(WaitFor([&] { return combo->GetValue() == "a, c"; })) << combo->GetValue();

    combo->UnCheckAll();
    combo->Check(1, true);
    // The text handed in differs in case from the item. The popup still reports "b" afterwards, so
    // its string value comes from the checked items and not from this text.
    combo->GetPopup()->SetStringValue("B");
    EXPECT_EQ(combo->GetPopup()->GetSelection(), 1) << "the one checked item is highlighted";
    EXPECT_EQ(combo->GetPopup()->GetStringValue(), "b");
}
