/*
 * Checks how a SearchCtrl offers, records and applies earlier search texts. The box works on the
 * wxArrayString handed to SetAutoComplete, with the newest entry first: a text event picks the
 * matches and rebuilds the menu from them, UpdateAutoComplete writes the current text back to the
 * list, and a menu command puts a match into the field. The tests therefore use SetValue where the
 * menu should follow the text and ChangeValue where no text event is wanted. When nothing matches,
 * the matches become empty but the old menu stays, so the two can differ.
 */
#include "ui/controls/SearchCtrl.h"

#include "support/GuiTest.h"

#include <wx/menu.h>

using Dravnel::UI::Controls::SearchCtrl;

namespace
{

class SearchCtrlTest : public Dravnel::Test::GuiTest
{
protected:
    // Fills m_history before handing over its address. The box reads the list itself and not a
    // copy, so entries that a test adds later are offered too.
    SearchCtrl* MakeBox(std::initializer_list<const char*> history)
    {
        for (const char* entry : history)
            m_history.Add(entry);
        auto* box = new SearchCtrl(GetFrame(), 9100, wxEmptyString, wxPoint(10, 10), wxSize(380, 21),
                                   wxTE_PROCESS_ENTER | wxBORDER_NONE);
        box->SetAutoComplete(&m_history);
        return box;
    }

    static std::vector<wxString> Vector(const wxArrayString& strings)
    {
        return std::vector<wxString>(strings.begin(), strings.end());
    }
    static std::vector<wxString> Matches(const SearchCtrl* box) { return Vector(box->GetMatches()); }

    /// The labels of the menu on the field, in order.
    static std::vector<wxString> MenuLabels(SearchCtrl* box)
    {
        std::vector<wxString> labels;
        // A box without a menu gives an empty list instead of a crash.
        if (wxMenu* menu = box->GetMenu())
            for (const wxMenuItem* item : menu->GetMenuItems())
                labels.push_back(item->GetItemLabelText());
        return labels;
    }

    wxArrayString m_history;
};

} // namespace

TEST_F(SearchCtrlTest, OffersNewestForEmptyTextAndContainingEntriesWhileTyping)
{
    SearchCtrl* box = MakeBox({"Red Van", "red car", "Blue"});
    const struct
    {
        const char* typed;
        std::vector<wxString> offered;
    } cases[] = {
        {"", {"Red Van", "red car", "Blue"}},
        {"RED", {"Red Van", "red car"}},
        // The entry equal to the text, ignoring case, is left out, and no other entry
        // contains the whole text: nothing is offered, the previous menu stays.
        {"red van", {}},
        {"lue", {"Blue"}}, // a match need not be at the start
    };
    // The last offer that was not empty, which is what the menu must still show after a text
    // without matches. For "red van" that is the pair offered for "RED".
    std::vector<wxString> menu;
    for (const auto& test : cases)
    {
        box->SetValue(test.typed); // the text event rebuilds the menu
        EXPECT_EQ(Matches(box), test.offered) << test.typed;
        if (!test.offered.empty())
            menu = test.offered;
        EXPECT_EQ(MenuLabels(box), menu) << test.typed;
        const wxMenuItem* first = box->GetMenu()->FindItemByPosition(0);
        // Item ids count up from FIRST_MENU_ID in menu order, and the help text carries the entry.
        // The first case always fills the expected list, so its element 0 exists.
        EXPECT_EQ(first->GetId(), SearchCtrl::FIRST_MENU_ID);
        EXPECT_EQ(first->GetHelp(), menu[0]);
    }
}

TEST_F(SearchCtrlTest, OffersTenNewestAndElevenMatches)
{
    SearchCtrl* box = MakeBox({});
    for (int i = 0; i < 30; ++i)
        m_history.Add(wxString::Format("car %d", i));
    // All thirty entries contain an "a", so only the limit cuts the offer: eleven matches, "car 0"
    // to "car 10". Empty text is limited to ten, "car 0" to "car 9".
    box->SetValue("a");
    EXPECT_EQ(box->GetMatches().size(), 11u);
    EXPECT_EQ(box->GetMatches().Last(), "car 10");
    EXPECT_EQ(box->GetMenu()->GetMenuItemCount(), 11u);
    EXPECT_EQ(box->GetMenu()->FindItemByPosition(10)->GetId(), SearchCtrl::FIRST_MENU_ID + 10);
    box->SetValue("");
    EXPECT_EQ(box->GetMatches().size(), 10u);
    EXPECT_EQ(box->GetMatches()[0], "car 0");
}

TEST_F(SearchCtrlTest, TextMatchingNothingLeavesThePreviousMenu)
{
    SearchCtrl* box = MakeBox({"Red Van", "Blue"});
    box->SetValue("blu");
    // The pointer is kept to show that the very same menu object stays, not a new one with equal
    // labels.
    wxMenu* previous = box->GetMenu();
    ASSERT_NE(previous, nullptr);
    box->SetValue("green");
    EXPECT_TRUE(box->GetMatches().empty());
    EXPECT_EQ(box->GetMenu(), previous);
    EXPECT_EQ(MenuLabels(box), std::vector<wxString>{"Blue"});
}

TEST_F(SearchCtrlTest, RecordingKeepsOneFormOfATextFirstAndTheSizeBounded)
{
    SearchCtrl* box = MakeBox({"Red Van", "Blue", "green"});
    // ChangeValue sets the text without a text event, so only UpdateAutoComplete acts here. It
    // removes "Blue", which equals the text apart from case, and puts "blue" in front.
    box->ChangeValue("blue");
    box->UpdateAutoComplete();
    EXPECT_EQ(Vector(m_history), (std::vector<wxString>{"blue", "Red Van", "green"}));

    m_history.clear();
    // One hundred entries fill the history: the next new text pushes out "entry 99", which leaves
    // "entry 98" last.
    for (int i = 0; i < 100; ++i)
        m_history.Add(wxString::Format("entry %d", i));
    box->ChangeValue("new one");
    box->UpdateAutoComplete();
    EXPECT_EQ(m_history.size(), 100u);
    EXPECT_EQ(m_history[0], "new one");
    EXPECT_EQ(m_history.Last(), "entry 98") << "the oldest went";

    box->ChangeValue("ENTRY 50");
    box->UpdateAutoComplete();
    EXPECT_EQ(m_history.size(), 100u) << "a known text replaces its entry, nothing else goes";
    EXPECT_EQ(m_history[0], "ENTRY 50");
    // Index compares with case by default, so this shows that the lower-case form is gone and does
    // not find "ENTRY 50".
    EXPECT_EQ(m_history.Index("entry 50"), wxNOT_FOUND);
    EXPECT_EQ(m_history.Last(), "entry 98");
}

TEST_F(SearchCtrlTest, PickReplacesTheTextWithoutTextEventAndOnlyFromTheCurrentMatches)
{
    SearchCtrl* box = MakeBox({"Red Van", "red car", "Blue"});
    int textEvents = 0;
    int menuEventsPassedOn = 0;
    // Command events travel up to the parent window, so the frame counts those that the box lets
    // through.
    GetFrame()->Bind(wxEVT_TEXT, [&](wxCommandEvent&) { ++textEvents; });
    GetFrame()->Bind(wxEVT_MENU, [&](wxCommandEvent&) { ++menuEventsPassedOn; });
    box->SetValue("red");
    ASSERT_EQ(textEvents, 1);

    // Sends the command that choosing a menu item would send, without opening the menu.
    const auto pick = [&](int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(box);
        box->GetEventHandler()->ProcessEvent(event);
    };
    pick(SearchCtrl::FIRST_MENU_ID + 1);
    EXPECT_EQ(box->GetValue(), "red car");
    EXPECT_EQ(textEvents, 1) << "a pick raises no text event";
    EXPECT_EQ(Matches(box), (std::vector<wxString>{"Red Van", "red car"})) << "the menu was not rebuilt";

    // Past the current matches, and below the first entry's id: nothing happens.
    pick(SearchCtrl::FIRST_MENU_ID + 2);
    // With two matches the valid offsets are 0 and 1; the offsets 2 and -1 lie just outside on
    // either side.
    pick(SearchCtrl::FIRST_MENU_ID - 1);
    EXPECT_EQ(box->GetValue(), "red car");
    EXPECT_EQ(menuEventsPassedOn, 0) << "menu events are consumed";

    // A menu left over from an earlier text: its picks read only the current (no) matches.
    box->SetValue("zzz");
    pick(SearchCtrl::FIRST_MENU_ID);
    EXPECT_EQ(box->GetValue(), "zzz");
}

TEST_F(SearchCtrlTest, CreatedByClassName)
{
    wxObject* object = wxCreateDynamicObject("SearchCtrl");
    ASSERT_NE(object, nullptr);
    EXPECT_NE(dynamic_cast<SearchCtrl*>(object), nullptr);
    // The object was made without a parent window that would destroy it, so the test has to.
    delete object;
}
