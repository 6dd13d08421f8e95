/*
 * Tests the offer list's SearchFilterPanel with its search row, its state, age and seller filters
 * and its layout at different widths. Controls hold the pending choice, and OnApplyFilter or
 * OnSearchNow turns it into the applied state that OnClose later restores. The seller choice
 * passes through three places that must agree: the popup's selected row, the text of the combo and
 * the id from GetVendorId. SellerRegistryDouble supplies the contacts and changes them while the
 * panel is open, so rows can move under an applied seller. Some tests use simulated mouse and
 * keyboard input and have to wait for the event loop before they check anything.
 */
#include "ui/controls/SearchFilterPanel.h"

#include "SellerRegistryDouble.h"
#include "addinctrl/ComboBox.h"
#include "configuration/SearchCtrlConfig.h"
#include "data/CatalogFilter.h"
#include "support/GuiTest.h"
#include "support/TextFit.h"
#include "ui/artwork/Artwork.h"
#include "ui/controls/SearchCtrl.h"
#include "ui/controls/SearchFilterStrip.h"
#include "ui/controls/SellerPopup.h"

#include <wx/bmpbuttn.h>
#include <wx/combo.h>

using Dravnel::Core::Contact;
using Dravnel::Test::SellerRegistryDouble;
using Dravnel::UI::Controls::SearchFilterPanel;
using Dravnel::UI::Controls::SearchFilterStrip;

namespace
{

class SearchFilterPanelTest : public Dravnel::Test::GuiTest
{
protected:
    SearchFilterPanelTest()
    {
        // The history lives in a configuration object shared by all tests, and one test here
        // expects its own text as the first entry.
        Dravnel::Configuration::SearchCtrlConfig::GetInstance()->GetAutoComplete().clear();
        SetFrameClientSize(wxSize(900, 200));
        m_panel = new SearchFilterPanel(GetFrame(), wxID_ANY, wxDefaultPosition, wxSize(0, 30));
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(m_panel, 0, wxEXPAND);
        GetFrame()->SetSizer(sizer);
        GetFrame()->Layout();
    }

    /// The offer list's connections to the search box: Enter and the search button both
    /// run the search, and neither handler skips.
    void ConnectSearch(int& searches)
    {
        wxWindow* box = m_panel->FindWindow(SearchFilterStrip::ID_SEARCH_BOX);
        // The counter is captured by reference, so the caller's variable has to live as long as
        // events can reach the box.
        const auto search = [this, &searches](wxCommandEvent&)
        {
            m_panel->OnSearchNow();
            ++searches;
        };
        box->Bind(wxEVT_TEXT_ENTER, search);
        // The same handler serves both events, so an Enter that raised both of them would be
        // counted as two searches.
        box->Bind(wxEVT_SEARCHCTRL_SEARCH_BTN, search);
    }

    /// Chooses the popup row as a mouse click would: the combo takes its text.
    void ChooseSeller(int row)
    {
        // GetStringValue reads the selected row, so the selection has to be set before its text is
        // copied to the combo.
        m_panel->GetSellerPopup()->SetSelection(row);
        m_panel->GetSellerBox()->SetValue(m_panel->GetSellerPopup()->GetStringValue());
    }

    // Members are initialised before the constructor's body runs, so the captions and the registry
    // exist by the time the panel is created there.
    Dravnel::Core::CatalogFilter m_filter; // makes the caption lists
    // The popup sorts these into six rows: 0 the dealers' heading, 1 Beta Autos, 2 Zeta Cars, 3
    // the private persons' heading, 4 Alpha, 5 Omega. The row numbers in the tests rely on this
    // order.
    SellerRegistryDouble m_registry{{{11, Contact::CONTACT_DEALER, "Zeta Cars"},
                                     {12, Contact::CONTACT_PRIVATE, "Alpha"},
                                     {13, Contact::CONTACT_DEALER, "Beta Autos"},
                                     {14, Contact::CONTACT_PRIVATE, "Omega"}}};
    SearchFilterPanel* m_panel = nullptr;
};

} // namespace

TEST_F(SearchFilterPanelTest, NewPanelHasBothRowsAndNothingApplied)
{
    EXPECT_EQ(m_panel->GetClassInfo()->GetClassName(), wxString("SearchFilterPanel"));
    EXPECT_FALSE(m_panel->SearchIsActive());
    EXPECT_FALSE(m_panel->FilterIsActive());
    EXPECT_FALSE(m_panel->WasVisible());
    EXPECT_TRUE(m_panel->IsSearchShown());
    EXPECT_TRUE(m_panel->IsFilterShown());
    EXPECT_EQ(m_panel->GetAgeBox()->GetValue(), "All");
    EXPECT_EQ(m_panel->GetStateBox()->GetValue(), "All");
    EXPECT_EQ(m_panel->GetVendorId(), -1);
    for (int id = SearchFilterStrip::ID_SEARCH_BOX; id <= SearchFilterStrip::ID_FILTER_RESET; ++id)
        EXPECT_NE(m_panel->FindWindow(id), nullptr) << id;
    // Creating the panel is enough to register its popup with the registry.
    EXPECT_EQ(m_registry.m_popups.size(), 1u);
    EXPECT_EQ(m_panel->GetSellerPopup()->GetItemCount(), 6u);
    Settle(GetFrame());
    // The close button's circle: its normal look, then its look under the pointer.
    wxWindow* close = m_panel->FindWindow(SearchFilterStrip::ID_SEARCH_CLOSE);
    const wxPoint inCircle = wxPoint(close->GetClientSize().x / 2 - 5, close->GetClientSize().y / 2);
    EXPECT_EQ(Dravnel::Test::Screenshot(close).ColourAt(inCircle), wxColour(180, 185, 192));
    MoveTo(close, inCircle);
    // The hover look is painted some time after the pointer moves, so each attempt settles the
    // button and takes a new picture.
    EXPECT_TRUE(WaitFor(
        [&]
        {
            Settle(close);
            return Dravnel::Test::Screenshot(close).ColourAt(inCircle) == wxColour(129, 152, 177);
        }));
    Shoot(GetFrame()).Save();
    // Moves the pointer below the panel, so that it no longer rests on the close button.
    MoveTo(GetFrame(), wxPoint(5, 150));

    m_panel->ShowFilter();
    EXPECT_FALSE(m_panel->IsSearchShown());
    EXPECT_TRUE(m_panel->IsFilterShown());
    EXPECT_TRUE(m_panel->WasVisible());
    // The filter row stays chosen while the panel is hidden, yet IsFilterShown says no, because it
    // also depends on the panel's own visibility.
    m_panel->Hide();
    EXPECT_FALSE(m_panel->IsFilterShown()) << "only while the panel itself is shown";
    m_panel->Show();
    m_panel->ShowSearch();
    EXPECT_TRUE(m_panel->IsSearchShown());
    EXPECT_FALSE(m_panel->IsFilterShown());
}

TEST_F(SearchFilterPanelTest, ApplyResetAndCloseOfStateAgeAndSeller)
{
    m_panel->ShowFilter();
    GetFrame()->Layout();
    m_panel->GetStateBox()->SetStringSelection("New");
    m_panel->GetAgeBox()->SetStringSelection("1 hour");
    EXPECT_FALSE(m_panel->FilterIsActive()) << "chosen, not applied";
    m_panel->OnApplyFilter();
    EXPECT_TRUE(m_panel->FilterIsActive());
    // The getters return numbers for the captions: "New" is status 1 and "1 hour" is age 2.
    EXPECT_EQ(m_panel->GetStatus(), 1);
    EXPECT_EQ(m_panel->GetAge(), 2);
    Settle(GetFrame());
    Shoot(GetFrame()).Save();

    // Changed without applying, then closed: the applied state comes back.
    m_panel->GetStateBox()->SetStringSelection("Read");
    // Row 4 is Alpha. No seller has been applied so far, so closing must return to -1 and an empty
    // text, while state and age return to the applied values.
    ChooseSeller(4);
    m_panel->OnClose();
    EXPECT_EQ(m_panel->GetStateBox()->GetValue(), "New");
    EXPECT_EQ(m_panel->GetAgeBox()->GetValue(), "1 hour");
    EXPECT_EQ(m_panel->GetVendorId(), -1);
    EXPECT_EQ(m_panel->GetSellerBox()->GetValue(), "");
    EXPECT_FALSE(m_panel->WasVisible());

    m_panel->OnResetFilter();
    EXPECT_FALSE(m_panel->FilterIsActive());
    EXPECT_EQ(m_panel->GetStateBox()->GetValue(), "All");
    EXPECT_EQ(m_panel->GetAgeBox()->GetValue(), "All");

    // Row 0 is a heading, and it can be chosen like a seller. Its id -2 stands for all dealers, so
    // the filter becomes active with it.
    ChooseSeller(0);
    EXPECT_EQ(m_panel->GetSellerBox()->GetValue(), "Car dealers");
    m_panel->OnApplyFilter();
    EXPECT_EQ(m_panel->GetVendorId(), -2);
    EXPECT_TRUE(m_panel->FilterIsActive());
    m_panel->OnResetFilter();
    EXPECT_EQ(m_panel->GetVendorId(), -1);
    EXPECT_EQ(m_panel->GetSellerBox()->GetValue(), "");

    // A seller text that names nobody clears the seller.
    ChooseSeller(1);
    // The row of Beta Autos is still selected in the popup when the text is overwritten. Applying
    // must go by the text, or the filter would use a seller that is no longer shown.
    m_panel->GetSellerBox()->SetValue("Nobody");
    m_panel->OnApplyFilter();
    EXPECT_EQ(m_panel->GetVendorId(), -1);
    EXPECT_FALSE(m_panel->FilterIsActive());
}

TEST_F(SearchFilterPanelTest, SetVendorIdSelectsTheSellersRowWithoutApplying)
{
    m_panel->SetVendorId(12); // the first private person after two dealers
    EXPECT_EQ(m_panel->GetSellerPopup()->GetSelection(), 4);
    EXPECT_EQ(m_panel->GetSellerBox()->GetValue(), "Alpha");
    // GetVendorId reads the pending choice, so it changes at once, whereas FilterIsActive waits
    // for OnApplyFilter.
    EXPECT_EQ(m_panel->GetVendorId(), 12);
    EXPECT_FALSE(m_panel->FilterIsActive());
    m_panel->SetVendorId(99);
    EXPECT_EQ(m_panel->GetSellerPopup()->GetSelection(), 4) << "an unknown id changes nothing";
    m_panel->OnApplyFilter();
    EXPECT_EQ(m_panel->GetVendorId(), 12);
}

TEST_F(SearchFilterPanelTest, AppliedSellerIsFoundByIdWhenContactsChange)
{
    m_panel->SetVendorId(14); // Omega, row 5
    m_panel->OnApplyFilter();
    ASSERT_EQ(m_panel->GetVendorId(), 14);

    // A contact added before it moves its row: closing still selects Omega.
    m_registry.AddContact({15, Contact::CONTACT_DEALER, "Acme"});
    // Acme becomes the first dealer, so Omega moves from row 5 to row 6 and row 5 now holds Alpha.
    // Restoring by the remembered row would pick the wrong seller; restoring by id 14 finds Omega.
    m_panel->OnClose();
    EXPECT_EQ(m_panel->GetVendorId(), 14);
    EXPECT_EQ(m_panel->GetSellerPopup()->GetSelection(), 6);
    EXPECT_EQ(m_panel->GetSellerBox()->GetValue(), "Omega");

    // The applied seller deleted, then closed: no selection (and no assertion for a row
    // past the end); the filter stays active, as the offer list still filters by the id.
    m_registry.DeleteContact(14);
    // With Omega and Alpha both gone, five rows are left, 0 to 4, so the row 5 where Omega was
    // applied no longer exists.
    m_registry.DeleteContact(12);
    m_panel->OnClose();
    EXPECT_EQ(m_panel->GetSellerPopup()->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(m_panel->GetVendorId(), -1);
    EXPECT_EQ(m_panel->GetSellerBox()->GetValue(), "");
    EXPECT_TRUE(m_panel->FilterIsActive());
}

TEST_F(SearchFilterPanelTest, OneEnterRunsOneSearchAndFindThenResetClearsIt)
{
    int searches = 0;
    ConnectSearch(searches);
    m_panel->ShowSearch();
    Settle(GetFrame());
    auto* box = m_panel->GetSearchBox();
    // Away from the icons at both ends: the search icon opens the history menu.
    Click(box, wxPoint(box->GetSize().x / 2, box->GetSize().y / 2));
    // Keys go to the focused window, so typing has to wait until the box or a part of it has the
    // focus.
    ASSERT_TRUE(WaitFor([&] { return box->HasFocus() || wxWindow::FindFocus() == box; }));
    Type("golf");
    ASSERT_TRUE(WaitFor([&] { return box->GetValue() == "golf"; })) << box->GetValue();
    EXPECT_FALSE(m_panel->SearchIsActive()) << "typed, not searched";
    EXPECT_EQ(m_panel->GetSearchText(), "golf");
    m_simulator.Char(WXK_RETURN);
    EXPECT_TRUE(WaitFor([&] { return searches > 0; }));
    // Handles the events still waiting, so that a second search caused by the same Enter would be
    // counted before the check for exactly one.
    Pump();
    EXPECT_EQ(searches, 1);
    EXPECT_TRUE(m_panel->SearchIsActive());
    EXPECT_EQ(Dravnel::Configuration::SearchCtrlConfig::GetInstance()->GetAutoComplete()[0], "golf");
    Shoot(GetFrame()).Save();

    // Typed again, then closed: the applied search comes back.
    box->SetValue("polo");
    // "polo" was set without a search, so the applied text is still "golf".
    m_panel->OnClose();
    EXPECT_EQ(box->GetValue(), "golf");

    m_panel->OnClearSearch();
    EXPECT_FALSE(m_panel->SearchIsActive());
    EXPECT_EQ(box->GetValue(), "");
    EXPECT_EQ(box->GetMatches()[0], "golf") << "the cleared box offers the history";
}

TEST(SearchFilterCloseButton, FourLooksDifferVisibly)
{
    const char* const looks[] = {"btn_x_png", "btn_x_hover_png", "btn_x_selected_png", "btn_x_disable_png"};
    // Starting j at i + 1 compares each pair once, six pairs for the four looks.
    for (size_t i = 0; i < 4; ++i)
        for (size_t j = i + 1; j < 4; ++j)
        {
            const wxImage a = Dravnel::UI::Artwork::GetImage("SearchFilterPanel", looks[i]);
            const wxImage b = Dravnel::UI::Artwork::GetImage("SearchFilterPanel", looks[j]);
            ASSERT_EQ(a.GetSize(), wxSize(19, 19));
            // Counts the pixels whose three channel differences add up to more than 60; the
            // comparison yields 0 or 1, which is added to the count.
            size_t different = 0;
            for (int y = 0; y < 19; ++y)
                for (int x = 0; x < 19; ++x)
                    different += std::abs(a.GetRed(x, y) - b.GetRed(x, y)) +
                                     std::abs(a.GetGreen(x, y) - b.GetGreen(x, y)) +
                                     std::abs(a.GetBlue(x, y) - b.GetBlue(x, y)) >
                                 60;
            // The bound is 361 / 10 = 36 in whole numbers, so at least 37 of the 361 pixels have
            // to differ.
            EXPECT_GT(different, 19u * 19u / 10u) << looks[i] << " and " << looks[j];
        }
}

TEST_F(SearchFilterPanelTest, NarrowFilterRowPutsApplyAndResetOnASecondLine)
{
    // In a list narrower than the row the last button was squeezed to a blank square.
    m_panel->ShowFilter();
    wxWindow* apply = m_panel->FindWindow(SearchFilterStrip::ID_APPLY);
    wxWindow* reset = m_panel->FindWindow(SearchFilterStrip::ID_FILTER_RESET);
    wxWindow* close = m_panel->FindWindow(SearchFilterStrip::ID_FILTER_CLOSE);
    // The wide case is repeated after the narrow one to show that the buttons return to the first
    // line when there is room again.
    const struct
    {
        int width;
        bool secondLine;
    } cases[] = {{1200, false}, {700, true}, {1200, false}};
    for (const auto& c : cases)
    {
        SetFrameClientSize(wxSize(c.width, 200));
        GetFrame()->Layout();
        Settle(GetFrame());
        const wxString name = wxString::Format("%d wide", c.width);
        Dravnel::Test::TextFitCheck check;
        check.Check(m_panel, name);
        EXPECT_TRUE(check.GetFaults().empty()) << check.Report();
        const wxRect inside(m_panel->GetClientSize());
        for (wxWindow* button : {apply, reset, close})
        {
            // The position goes through screen coordinates, so the result is relative to the panel
            // whichever window is the button's direct parent.
            const wxRect where(m_panel->ScreenToClient(button->GetScreenPosition()), button->GetSize());
            EXPECT_TRUE(inside.Contains(where)) << name << ": " << Dravnel::Test::DescribeWindow(button);
            // A button can lie inside the panel and still be squeezed, so its width is compared
            // with the width it asks for.
            EXPECT_GE(button->GetSize().x, button->GetBestSize().x) << name;
        }
        // The lower edge of the state box marks the end of the first line: a button whose top is
        // at or below it is on the second.
        const int stateBottom = m_panel->GetStateBox()->GetScreenPosition().y + m_panel->GetStateBox()->GetSize().y;
        EXPECT_EQ(c.secondLine, apply->GetScreenPosition().y >= stateBottom) << name;
        // The close button keeps to the first line.
        EXPECT_LT(close->GetScreenPosition().y, stateBottom) << name;
        Shoot(m_panel);
    }
}
