/*
 * Drives a SearchFilterContactsPanel through typing, applying, resetting and closing, and checks
 * which values count at each stage. The fields hold what is entered, while SearchIsActive and
 * FilterIsActive report what was last applied by OnSearchNow and OnApplyFilter. OnClose discards
 * what was entered and puts the applied values back; the reset and clear calls drop the applied
 * values as well. The last test asks the panel for its background picture through an event and
 * checks that the size stays the same after the panel grows.
 */
#include "ui/controls/SearchFilterContactsPanel.h"

#include "addinctrl/BackGroundEvent.h"
#include "addinctrl/ComboBox.h"
#include "configuration/SearchCtrlConfig.h"
#include "data/CountryInformation.h"
#include "support/GuiTest.h"
#include "ui/controls/SearchCtrl.h"
#include "ui/controls/SearchFilterStrip.h"

#include <wx/sizer.h>
#include <wx/textctrl.h>

using Dravnel::UI::Controls::SearchFilterContactsPanel;
using Dravnel::UI::Controls::SearchFilterStrip;

namespace
{

class SearchFilterContactsPanelTest : public Dravnel::Test::GuiTest
{
protected:
    SearchFilterContactsPanelTest()
    {
        // The configuration is one object shared by the whole test program, so entries recorded by
        // an earlier test would otherwise still be in the history.
        Dravnel::Configuration::SearchCtrlConfig::GetInstance()->GetAutoComplete().clear();
        SetFrameClientSize(wxSize(900, 200));
        m_panel = new SearchFilterContactsPanel(GetFrame(), wxID_ANY, wxDefaultPosition, wxSize(0, 30));
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        // The panel starts with width 0; wxEXPAND stretches it to the frame's width and the
        // proportion 0 leaves its height alone.
        sizer->Add(m_panel, 0, wxEXPAND);
        GetFrame()->SetSizer(sizer);
        GetFrame()->Layout();
    }

    SearchFilterContactsPanel* m_panel = nullptr;
};

} // namespace

TEST_F(SearchFilterContactsPanelTest, NewPanelHasNothingApplied)
{
    EXPECT_EQ(m_panel->GetClassInfo()->GetClassName(), wxString("SearchFilterContactsPanel"));
    EXPECT_FALSE(m_panel->SearchIsActive());
    EXPECT_FALSE(m_panel->FilterIsActive());
    EXPECT_FALSE(m_panel->WasVisible());
    // No country is -1, the same value as wxNOT_FOUND, which lets a later test compare it with a
    // list selection.
    EXPECT_EQ(m_panel->GetCountry(), -1);
    EXPECT_EQ(m_panel->GetCountryBox()->GetCount(), Dravnel::Core::CountryInformation::GetInstance()->GetCount());
    // The ids from the search box to the filter's reset button are consecutive, and each must
    // belong to a window. An id inserted between them needs a window as well.
    for (int id = SearchFilterStrip::ID_SEARCH_BOX; id <= SearchFilterStrip::ID_FILTER_RESET; ++id)
        EXPECT_NE(m_panel->FindWindow(id), nullptr) << id;
    m_panel->ShowFilter();
    EXPECT_TRUE(m_panel->WasVisible());
    EXPECT_TRUE(m_panel->IsFilterShown());
    EXPECT_FALSE(m_panel->IsSearchShown());

    // Typed but not searched: the text is readable, the search not active.
    m_panel->GetSearchBox()->SetValue("Miller");
    EXPECT_EQ(m_panel->GetSearchText(), "Miller");
    EXPECT_FALSE(m_panel->SearchIsActive());
}

TEST_F(SearchFilterContactsPanelTest, AnyOneConditionMakesTheFilterActive)
{
    const struct
    {
        const char* zip;
        int country;
        const char* city;
    } cases[] = {{"10115", wxNOT_FOUND, ""}, {"", 2, ""}, {"", wxNOT_FOUND, "Berlin"}};
    for (const auto& test : cases)
    {
        // Starts each case without conditions. Otherwise the zip code applied in the first case
        // would keep the filter active in the second.
        m_panel->OnResetFilter();
        EXPECT_FALSE(m_panel->FilterIsActive());
        m_panel->GetZipField()->SetValue(test.zip);
        if (test.country != wxNOT_FOUND)
            m_panel->GetCountryBox()->SetSelection(test.country);
        m_panel->GetCityField()->SetValue(test.city);
        EXPECT_FALSE(m_panel->FilterIsActive()) << "entered, not applied";
        m_panel->OnApplyFilter();
        EXPECT_TRUE(m_panel->FilterIsActive()) << test.zip << test.country << test.city;
        EXPECT_EQ(m_panel->GetZipText(), test.zip);
        EXPECT_EQ(m_panel->GetCountry(), test.country);
        EXPECT_EQ(m_panel->GetCityText(), test.city);
    }
    m_panel->OnResetFilter();
    EXPECT_EQ(m_panel->GetCountryBox()->GetSelection(), wxNOT_FOUND);
    // An editable combo can show text without having a selection, so the text is checked
    // separately.
    EXPECT_EQ(m_panel->GetCountryBox()->GetValue(), "") << "no country left showing after a reset";
    EXPECT_EQ(m_panel->GetCityField()->GetValue(), "");
    EXPECT_EQ(m_panel->GetZipField()->GetValue(), "");
}

TEST_F(SearchFilterContactsPanelTest, TypedCountryNotInTheListGivesNone)
{
    m_panel->ShowFilter();
    Settle(GetFrame());
    // A listed country is applied first, so that the typed text has something to replace: -1 at
    // the end shows that the old choice was dropped.
    m_panel->GetCountryBox()->SetSelection(1);
    m_panel->OnApplyFilter();
    ASSERT_EQ(m_panel->GetCountry(), 1);

    auto* country = m_panel->GetCountryBox();
    Click(country, wxPoint(10, country->GetSize().y / 2));
    ASSERT_TRUE(WaitFor([&] { return country->HasFocus() || wxWindow::FindFocus() == country; }));
    // Selecting the shown country name makes the typing replace it instead of adding to it.
    country->SelectAll();
    Type("Atlantis");
    // Simulated keys arrive through the event loop, so the text has to be awaited before it is
    // applied.
    ASSERT_TRUE(WaitFor([&] { return country->GetValue() == "Atlantis"; })) << country->GetValue();
    m_panel->OnApplyFilter();
    EXPECT_EQ(m_panel->GetCountry(), -1);
    EXPECT_FALSE(m_panel->FilterIsActive());
    Shoot(GetFrame()).Save();
}

TEST_F(SearchFilterContactsPanelTest, CloseBringsBackTheAppliedValues)
{
    m_panel->ShowFilter();
    m_panel->GetZipField()->SetValue("10115");
    m_panel->OnApplyFilter();
    m_panel->GetZipField()->SetValue("99999");
    m_panel->GetCityField()->SetValue("Hamburg");
    m_panel->GetSearchBox()->SetValue("typed");
    m_panel->GetCountryBox()->SetSelection(3);
    // Only the zip code "10115" was applied. It comes back, and the city, country and search text
    // return to empty because nothing was applied for them.
    m_panel->OnClose();
    EXPECT_EQ(m_panel->GetCountryBox()->GetValue(), "");
    EXPECT_EQ(m_panel->GetZipField()->GetValue(), "10115");
    EXPECT_EQ(m_panel->GetCityField()->GetValue(), "");
    EXPECT_EQ(m_panel->GetSearchBox()->GetValue(), "");
    EXPECT_FALSE(m_panel->WasVisible());

    m_panel->GetSearchBox()->SetValue("Miller");
    m_panel->OnSearchNow();
    EXPECT_TRUE(m_panel->SearchIsActive());
    // Searching also records the text as the newest entry of the shared history.
    EXPECT_EQ(Dravnel::Configuration::SearchCtrlConfig::GetInstance()->GetAutoComplete()[0], "Miller");
    m_panel->OnClearSearch();
    EXPECT_FALSE(m_panel->SearchIsActive());
}

TEST_F(SearchFilterContactsPanelTest, BackgroundKeepsItsFirstSizeAfterGrowing)
{
    m_panel->ShowSearch();
    Settle(GetFrame());
    Shoot(GetFrame()).Save();
    const wxSize first = m_panel->GetClientSize();
    wxBackGroundEvent request(wxEVT_BACKGROUND_GET);
    // The panel answers by setting the event's m_bitmap, which the test then reads.
    m_panel->GetEventHandler()->ProcessEvent(request);
    ASSERT_NE(request.m_bitmap, nullptr);
    EXPECT_EQ(request.m_bitmap->GetSize(), first);
    // Only the red channel is read from the picture; green and blue are set to 0 on both sides, so
    // they play no part.
    EXPECT_EQ(wxColour(request.m_bitmap->ConvertToImage().GetRed(1, 1), 0, 0), wxColour(231, 0, 0));

    SetFrameClientSize(wxSize(1000, 300));
    m_panel->SetSize(1000, first.y + 40);
    // Makes sure that the panel really grew, as an unchanged size would let the comparison below
    // pass without showing anything.
    ASSERT_NE(m_panel->GetClientSize(), first);
    // A new event is used so that the bitmap pointer cannot be left over from the first request.
    wxBackGroundEvent again(wxEVT_BACKGROUND_GET);
    m_panel->GetEventHandler()->ProcessEvent(again);
    ASSERT_NE(again.m_bitmap, nullptr);
    EXPECT_EQ(again.m_bitmap->GetSize(), first);
}
