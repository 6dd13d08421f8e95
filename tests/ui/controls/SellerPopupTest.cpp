/*
 * Tests the seller list that drops down from a combo: its rows, their markup, searching by name
 * and the updates it gets from the contact registry. The rows are a dealers' heading, the dealers
 * by name, a heading for private persons and those persons by name, so a row number depends on how
 * many dealers there are. GetId and GetStringValue describe the selected row, and the tests select
 * a row before they read it. Changes made through SellerRegistryDouble must reach each registered
 * popup. The last test covers the underlying ArrayIdsSellerItems alone, whose indexes do not count
 * the headings.
 */
#include "ui/controls/SellerPopup.h"

#include "SellerRegistryDouble.h"
#include "support/GuiTest.h"
#include "ui/controls/SearchFilterPanel.h"

#include <wx/combo.h>
#include <wx/tooltip.h>

using Dravnel::Core::Contact;
using Dravnel::Test::SellerRegistryDouble;
using Dravnel::UI::Controls::ArrayIdsSellerItems;
using Dravnel::UI::Controls::SearchFilterPanel;
using Dravnel::UI::Controls::SellerPopup;

namespace
{

// One name is over the limit of 25 characters and the other exactly at it, so together they show
// where cutting begins.
const wxString g_thirty = "Thirty Characters Motor Trade!";
const wxString g_twentyFive = "Twenty Five Letters Autos";

class SellerPopupTest : public Dravnel::Test::GuiTest
{
protected:
    /// A seller combo with its popup, as the offer strip makes it, registered with the
    /// registry.
    SellerPopup* MakePopup(wxWindow* parent = nullptr, wxComboCtrl** comboOut = nullptr)
    {
        auto* combo = new wxComboCtrl(parent ? parent : GetFrame(), wxID_ANY, wxEmptyString, wxPoint(10, 10),
                                      wxSize(160, -1), wxCB_DROPDOWN);
        auto* popup = new SellerPopup;
        // The combo takes ownership of the popup here, so the tests never delete it. The popup is
        // attached before the registry learns of it.
        combo->SetPopupControl(popup);
        m_registry.RegisterContact(popup);
        if (comboOut)
            *comboOut = combo;
        return popup;
    }

    /// Row texts and values, one "text=value" per row.
    static std::vector<wxString> Rows(SellerPopup* popup)
    {
        // Selects each row in turn because text and id can be read only for the selection. It ends
        // with nothing selected, so a selection made before the call is lost.
        std::vector<wxString> rows;
        for (size_t row = 0; row < popup->GetItemCount(); ++row)
        {
            popup->SetSelection(static_cast<int>(row));
            rows.push_back(wxString::Format("%s=%ld", popup->GetStringValue(), popup->GetId()));
        }
        popup->SetSelection(wxNOT_FOUND);
        return rows;
    }

    SellerRegistryDouble m_registry{{{11, Contact::CONTACT_DEALER, "Zeta Cars"},
                                     {12, Contact::CONTACT_PRIVATE, "Alpha"},
                                     {13, Contact::CONTACT_DEALER, "Beta Autos"}}};
};

} // namespace

TEST_F(SellerPopupTest, DealersThenPrivatePersonsUnderTheirHeadings)
{
    SellerPopup* popup = MakePopup();
    // The headings have ids of their own, -2 and -3, which cannot be mistaken for the -1 of no
    // selection or for the contacts' positive ids.
    EXPECT_EQ(Rows(popup), (std::vector<wxString>{"Car dealers=-2", "Beta Autos=13", "Zeta Cars=11",
                                                  "Private persons=-3", "Alpha=12"}));
    EXPECT_EQ(popup->GetId(), -1);
    EXPECT_EQ(popup->GetStringValue(), "");
    EXPECT_EQ(popup->OnGetItem(0), "<font size=2><b>Car dealers</b>");
    EXPECT_EQ(popup->OnGetItem(4), "<font size=2>&nbsp;&nbsp;&nbsp;Alpha");
    EXPECT_EQ(popup->GetItems()->GetDealersCount(), 2u);
    EXPECT_EQ(popup->GetSelectedTextBgColour(*wxWHITE), wxColour(129, 152, 177));
}

TEST_F(SellerPopupTest, EmptyContactBookShowsBothHeadings)
{
    // Uses a registry without contacts in place of the fixture's: the headings stay even when no
    // seller stands under them.
    SellerRegistryDouble book;
    auto* popup = new SellerPopup;
    auto* combo = new wxComboCtrl(GetFrame(), wxID_ANY);
    combo->SetPopupControl(popup);
    book.RegisterContact(popup);
    EXPECT_EQ(Rows(popup), (std::vector<wxString>{"Car dealers=-2", "Private persons=-3"}));
    wxString result;
    EXPECT_FALSE(popup->FindItem("a", &result));
    EXPECT_EQ(popup->GetSelection(), wxNOT_FOUND);
}

TEST_F(SellerPopupTest, LongNamesAreCutAndEscapedWithTheWholeNameAsTooltip)
{
    // These go straight into the registry's contacts before the popup is made, so it has them from
    // the start.
    m_registry.m_contacts.push_back({21, Contact::CONTACT_PRIVATE, g_thirty});
    m_registry.m_contacts.push_back({22, Contact::CONTACT_PRIVATE, g_twentyFive});
    m_registry.m_contacts.push_back({23, Contact::CONTACT_PRIVATE, "<b>Bold</b> & Sons"});
    wxComboCtrl* combo = nullptr;
    SellerPopup* popup = MakePopup(nullptr, &combo);
    // Private persons by name: "<b>Bold...", "Alpha", "Thirty...", "Twenty..." at rows 4 to 7.
    EXPECT_EQ(popup->OnGetItem(4), "<font size=2>&nbsp;&nbsp;&nbsp;&lt;b&gt;Bold&lt;/b&gt; &amp; Sons");
    // The name of 30 characters keeps its first 25 and gets three dots; the one of 25 characters
    // stays whole.
    EXPECT_EQ(popup->OnGetItem(6), "<font size=2>&nbsp;&nbsp;&nbsp;" + g_thirty.Left(25) + "...");
    EXPECT_EQ(popup->OnGetItem(7), "<font size=2>&nbsp;&nbsp;&nbsp;" + g_twentyFive);

    // The tooltip follows the row under the pointer; headings are selected like rows.
    Settle(GetFrame());
    combo->ShowPopup();
    ASSERT_TRUE(WaitFor([&] { return combo->IsPopupShown() && popup->IsShownOnScreen(); }));
    Settle(popup);
    // Only row 6 has a shortened name, so only it has a tooltip. Row 7 fits, and rows 3 and 0 are
    // headings; the empty text also shows that the tooltip of row 6 was taken away.
    const struct
    {
        int row;
        wxString tooltip;
    } hovers[] = {{6, g_thirty}, {7, ""}, {3, ""}, {0, ""}};
    for (const auto& hover : hovers)
    {
        const wxRect rect = popup->GetItemRect(hover.row);
        MoveTo(popup, wxPoint(20, rect.y + rect.height / 2));
        // The selection follows the pointer through the event loop, so it is awaited before the
        // tooltip is read.
        EXPECT_TRUE(WaitFor([&] { return popup->GetSelection() == hover.row; })) << hover.row;
        EXPECT_EQ(popup->GetToolTipText(), hover.tooltip) << hover.row;
    }
    Shoot(popup->GetParent()).Save();
    // The pointer was last on row 0, so closing the list leaves that heading as the choice.
    popup->Dismiss();
    EXPECT_TRUE(WaitFor([&] { return !combo->IsPopupShown(); }));
    EXPECT_EQ(combo->GetValue(), "Car dealers") << "the combo takes the chosen heading's text";
}

TEST_F(SellerPopupTest, FindItemSelectsByNameOrPrefixAndMovesUpOrDown)
{
    wxComboCtrl* combo = nullptr;
    SellerPopup* popup = MakePopup(nullptr, &combo);
    // Rows here are 1 Beta Autos, 2 Zeta Cars and 4 Alpha, with headings at 0 and 3. Moving up
    // from Alpha passes row 3 and stops at 2, and moving up from Beta Autos stays at 1 because
    // only a heading is above. "Gamma" matches nothing: the selection is cleared and the result
    // names the first seller.
    const struct
    {
        const char* item;
        const char* direction;
        bool found;
        const char* result;
        int row;
    } cases[] = {
        {"be", "", true, "Beta Autos", 1},
        {"Beta Autos", "down", true, "Zeta Cars", 2},
        {"Zeta Cars", "down", true, "Alpha", 4}, // on past the heading
        {"Alpha", "down", true, "Alpha", 4},     // not past the last entry
        {"Beta Autos", "up", true, "Beta Autos", 1},
        {"Alpha", "up", true, "Zeta Cars", 2},
        {"ZETA", "", true, "Zeta Cars", 2},
        {"beta autos", "down", true, "Beta Autos", 1}, // no exact name: a prefix, no move
        {"Gamma", "", false, "Beta Autos", wxNOT_FOUND},
    };
    for (const auto& test : cases)
    {
        // The second argument works both ways: it carries the direction in and the resulting name
        // out, so it is set anew for each case.
        wxString result = test.direction;
        EXPECT_EQ(popup->FindItem(test.item, &result), test.found) << test.item;
        EXPECT_EQ(result, test.result) << test.item;
        EXPECT_EQ(popup->GetSelection(), test.row) << test.item;
        if (test.found)
        {
            EXPECT_EQ(combo->GetValue(), test.result) << test.item;
        }
    }
}

TEST_F(SellerPopupTest, StringValueKeepsOrMovesTheSelection)
{
    SellerPopup* popup = MakePopup();
    popup->SetSelection(2);
    // The text already belongs to the selected row, so the selection stays; the next call names
    // another row and moves it.
    popup->SetStringValue("Zeta Cars");
    EXPECT_EQ(popup->GetSelection(), 2);
    popup->SetStringValue("Private persons");
    EXPECT_EQ(popup->GetSelection(), 3);
    // A typed name that differs from the selected row is not applied as that row.
    popup->SetStringValue("Alpha");
    EXPECT_EQ(popup->GetSelection(), 4);
    popup->SetStringValue("Nobody");
    EXPECT_EQ(popup->GetSelection(), wxNOT_FOUND);
}

TEST_F(SellerPopupTest, RegistryEditsReachEveryPopupAtTheSamePositions)
{
    SellerPopup* first = MakePopup();
    m_registry.AddContact({14, Contact::CONTACT_PRIVATE, "Gamma"});
    // Made after Gamma was added, so this popup has to start with the changed list, while the
    // first one had to be updated.
    SellerPopup* second = MakePopup();
    const std::vector<wxString> expected{"Car dealers=-2",     "Beta Autos=13", "Zeta Cars=11",
                                         "Private persons=-3", "Alpha=12",      "Gamma=14"};
    EXPECT_EQ(Rows(first), expected);
    EXPECT_EQ(Rows(second), expected) << "a later popup copies the first one";

    // With both dealers removed their heading stays, and the private persons' heading moves up
    // from row 3 to row 1.
    m_registry.DeleteContact(13);
    m_registry.DeleteContact(11);
    for (SellerPopup* popup : {first, second})
    {
        EXPECT_EQ(popup->GetItems()->GetDealersCount(), 0u);
        EXPECT_EQ(popup->GetItemCount(), 4u);
        EXPECT_EQ(Rows(popup), (std::vector<wxString>{"Car dealers=-2", "Private persons=-3", "Alpha=12", "Gamma=14"}));
    }
}

TEST_F(SellerPopupTest, RenameShowsInTwoOpenStrips)
{
    SearchFilterPanel* top = new SearchFilterPanel(GetFrame(), wxID_ANY, wxPoint(0, 0), wxSize(700, 60));
    SearchFilterPanel* bottom = new SearchFilterPanel(GetFrame(), wxID_ANY, wxPoint(0, 70), wxSize(700, 60));
    ASSERT_EQ(m_registry.m_popups.size(), 2u);
    // Aaron is the only private person, so the entry stays in row 4 under its heading and keeps
    // its id 12; only the text changes.
    m_registry.RenameContact(12, "Aaron");
    for (SearchFilterPanel* panel : {top, bottom})
    {
        EXPECT_EQ(panel->GetSellerPopup()->OnGetItem(4), "<font size=2>&nbsp;&nbsp;&nbsp;Aaron");
        panel->GetSellerPopup()->SetSelection(4);
        EXPECT_EQ(panel->GetSellerPopup()->GetId(), 12) << "renamed in place";
    }
    // A popup that stayed registered after its panel is gone would be reached by the registry's
    // next change.
    delete top;
    EXPECT_EQ(m_registry.m_popups.size(), 1u) << "the strip unregisters its popup when it goes";
    delete bottom;
    EXPECT_TRUE(m_registry.m_popups.empty());
}

TEST(SellerItems, OrderAndRemoval)
{
    ArrayIdsSellerItems items;
    items.AddPrivate("beta", 1);
    items.AddDealer("Zulu", 2);
    items.AddPrivate("Beta", 3);
    items.AddDealer("Alpha", 4);
    std::vector<wxString> names;
    for (const auto* item : items)
        names.push_back(item->name);
    // Dealers come first whatever the order of adding. Within a group capitals sort before small
    // letters, which puts "Beta" ahead of "beta".
    EXPECT_EQ(names, (std::vector<wxString>{"Alpha", "Zulu", "Beta", "beta"})) << "case-sensitive order";
    EXPECT_EQ(items.GetIndexByName("beta"), 3);
    EXPECT_EQ(items.GetIndexByName("BETA"), wxNOT_FOUND);
    // Id 3 is "Beta", the third entry after two dealers, so index 2.
    EXPECT_EQ(items.GetIndexById(3), 2);
    // Removes two entries across the border of the groups, the dealer Zulu and the private "Beta".
    // The dealer count must drop by one, not two, leaving Alpha and "beta".
    items.RemoveAt(1, 2);
    EXPECT_EQ(items.GetDealersCount(), 1u);
    EXPECT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1]->name, "beta");
}
