/*
 * Checks the exchange rate dialog against the shared store of rates: the rows it shows, what Ok
 * writes back, what Cancel leaves alone, and the choice of provider and refresh interval. The
 * fixture empties and refills the store for each test, and the dialog made afterwards takes its
 * rows from it. Fields are changed inside the modal loop and the store is compared once the loop
 * has ended. A row gives the price of 100 units, so a stored rate of 75 appears as 7500.00.
 */
#include "ui/dialogs/RatesDlg.h"

#include "addinctrl/ComboBox.h"
#include "data/ExchangeRateInfo.h"
#include "support/GuiTest.h"

#include <wx/bmpbuttn.h>
#include <wx/textctrl.h>

using namespace Dravnel;
using Dravnel::UI::RatesDlg;

namespace
{

constexpr int USD = 800;
constexpr int EUR = 801;
constexpr int RUB = 802;

class RatesDlgTest : public Test::GuiTest
{
protected:
    RatesDlgTest()
    {
        // Free comes before GetInstance, so nothing from an earlier test remains and m_rates does
        // not point at a store that is then deleted.
        Core::ExchangeRateInfo::Free();
        m_rates = Core::ExchangeRateInfo::GetInstance();
        m_rates->SetSystemCurrency(RUB);
        m_rates->AddSource("cbr", "https://rates.example/cbr", "Central bank");
        // Four directions are given and none of them leads to EUR. The test of unknown rates
        // depends on that gap.
        m_rates->SetRate(USD, RUB, 75.0);
        m_rates->SetRate(EUR, RUB, 80.0);
        m_rates->SetRate(RUB, USD, 1.0 / 75.0);
        m_rates->SetRate(EUR, USD, 1.1);
    }
    ~RatesDlgTest() override { Core::ExchangeRateInfo::Free(); }

    RatesDlg* MakeDialog()
    {
        m_dialog = new RatesDlg(GetFrame(), wxID_ANY, "Information");
        return m_dialog;
    }
    // This runs before the fixture's destructor, so the dialog is told to go while the store of
    // rates still exists.
    void TearDown() override
    {
        if (m_dialog)
            m_dialog->Destroy();
    }

    // Each row has three controls: the caption, the field and the currency label. The field of row
    // 1 is therefore element 3 * 1 + 1 = 4.
    wxTextCtrl* Field(size_t row) const { return dynamic_cast<wxTextCtrl*>(m_dialog->GetRateControls()[3 * row + 1]); }
    wxString Text(size_t element) const { return m_dialog->GetRateControls()[element]->GetLabel(); }

    /// Shows the dialog modally and presses the button with `id` inside its loop.
    int PressInModal(int id, const std::function<void()>& before = {})
    {
        // The action is handed over before ShowModal, which does not return until the dialog
        // closes. For the same reason the captured references stay valid while it runs.
        m_modal.ShowAndRun(
            [&](wxDialog* dialog)
            {
                if (before)
                    before();
                // The press is built by hand and given to the dialog's handler, where a real
                // button press would arrive too. It comes after the optional step, so Ok sees the
                // fields already changed.
                wxCommandEvent press(wxEVT_BUTTON, id);
                press.SetEventObject(dialog->FindWindow(id));
                dialog->GetEventHandler()->ProcessEvent(press);
            });
        return m_dialog->ShowModal();
    }

    Core::ExchangeRateInfo* m_rates = nullptr;
    RatesDlg* m_dialog = nullptr;
};

TEST_F(RatesDlgTest, RowsFollowTheMainCurrency)
{
    MakeDialog();
    // Three currencies less the main one leave two rows of three controls.
    ASSERT_EQ(m_dialog->GetRateControls().GetCount(), 6u);
    EXPECT_EQ(Text(0), "100 USD >");
    EXPECT_EQ(Field(0)->GetValue(), "7500.00");
    EXPECT_EQ(Text(2), "RUB");
    EXPECT_EQ(Text(3), "100 EUR >");
    EXPECT_EQ(Field(1)->GetValue(), "8000.00");
    EXPECT_EQ(m_dialog->GetBaseCurency(), RUB);
    m_dialog->Show();
    Settle(m_dialog);
    Shoot(m_dialog);
    m_dialog->Hide();

    m_dialog->OffDataChangedFalag();
    // The indexes follow the order USD, EUR, RUB, so 0 makes USD the main currency. The EUR row
    // then shows 1.1 x 100 = 110.00.
    m_dialog->SetBaseCurencyIndex(0);
    EXPECT_EQ(Text(0), "100 EUR >");
    EXPECT_EQ(Field(0)->GetValue(), "110.00");
    EXPECT_EQ(Text(2), "USD");
    EXPECT_EQ(Text(3), "100 RUB >");
    EXPECT_EQ(Text(5), "USD");
    EXPECT_TRUE(m_dialog->IsDataChanged()) << "rewritten rate fields count as a change";
}

TEST_F(RatesDlgTest, OkWritesTypedRateAndItsInverse)
{
    MakeDialog();
    m_dialog->SetBaseCurencyIndex(2);
    // Choosing the main currency rewrites the fields and so raises the flag. Lowered after that,
    // it can only be raised again by the typed rate.
    m_dialog->OffDataChangedFalag();
    const int result = PressInModal(wxID_OK, [this] { Field(0)->SetValue("50"); });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_TRUE(m_dialog->IsDataChanged());
    // 50 for 100 USD is 0.5 for one, and the opposite direction is written as 1 / 0.5 = 2.
    EXPECT_DOUBLE_EQ(m_rates->GetRate(USD, RUB), 0.5);
    EXPECT_DOUBLE_EQ(m_rates->GetRate(RUB, USD), 2.0);
    EXPECT_DOUBLE_EQ(m_rates->GetRate(EUR, RUB), 80.0) << "an untouched row keeps its rate";
}

TEST_F(RatesDlgTest, TextThatIsNoPositiveNumberKeepsThePairAndItsInverse)
{
    for (const wxString& typed : {wxString("abc"), wxString("0"), wxString("-20"), wxString("")})
    {
        SCOPED_TRACE(typed.utf8_string());
        MakeDialog();
        PressInModal(wxID_OK,
                     [&]
                     {
                         Field(0)->SetValue(typed);
                         // A good value in the second row shows that a refused row does not hold
                         // up the others. The comma counts as a decimal sign: 9000,5 / 100 =
                         // 90.005.
                         Field(1)->SetValue("9000,5");
                     });
        EXPECT_DOUBLE_EQ(m_rates->GetRate(USD, RUB), 75.0);
        EXPECT_DOUBLE_EQ(m_rates->GetRate(RUB, USD), 1.0 / 75.0);
        EXPECT_DOUBLE_EQ(m_rates->GetRate(EUR, RUB), 90.005) << "the other rows are still taken";
        m_dialog->Destroy();
        // Without this TearDown would destroy the same dialog again.
        m_dialog = nullptr;
        // Puts the starting rate back, since a leftover 90.005 would let the next pass succeed
        // without anything being written.
        m_rates->SetRate(EUR, RUB, 80.0);
    }
}

// A rate nobody gave shows as an empty field, not as 100.00: Ok with it empty leaves it
// unknown (prices of that currency stay in their own), a typed one becomes known.
TEST_F(RatesDlgTest, RateNobodyGaveIsEmptyUntilTyped)
{
    MakeDialog();
    // EUR becomes the main currency. The store knows EUR to USD as 1.1, yet the field stays empty,
    // so the dialog does not work out a missing rate from its inverse.
    m_dialog->SetBaseCurencyIndex(1);
    EXPECT_EQ(Text(0), "100 USD >");
    EXPECT_EQ(Field(0)->GetValue(), "");
    EXPECT_EQ(Text(3), "100 RUB >");
    EXPECT_EQ(Field(1)->GetValue(), "");
    m_dialog->Show();
    Settle(m_dialog);
    Shoot(m_dialog);
    m_dialog->Hide();

    EXPECT_EQ(PressInModal(wxID_OK), wxID_OK);
    EXPECT_FALSE(m_rates->CanConvert(USD, EUR));
    EXPECT_FALSE(m_rates->CanConvert(RUB, EUR));

    // 92 for 100 USD gives 0.92, and the inverse 100 / 92 replaces the 1.1 that the fixture had
    // stored for EUR to USD.
    EXPECT_EQ(PressInModal(wxID_OK, [this] { Field(0)->SetValue("92"); }), wxID_OK);
    EXPECT_TRUE(m_rates->CanConvert(USD, EUR));
    EXPECT_DOUBLE_EQ(m_rates->GetRate(USD, EUR), 0.92);
    EXPECT_DOUBLE_EQ(m_rates->GetRate(EUR, USD), 100.0 / 92.0);
    EXPECT_FALSE(m_rates->CanConvert(RUB, EUR)) << "the row left empty stays unknown";
}

TEST_F(RatesDlgTest, UnchangedOkAndCancel)
{
    MakeDialog();
    m_dialog->SetRefreshIntervalInHour(4);
    m_dialog->SetBaseCurencyIndex(2);
    // Lowered after both setters, so that whatever the flag shows later comes from the two modal
    // runs.
    m_dialog->OffDataChangedFalag();
    EXPECT_EQ(PressInModal(wxID_OK), wxID_OK);
    EXPECT_FALSE(m_dialog->IsDataChanged());

    EXPECT_EQ(PressInModal(wxID_CANCEL, [this] { Field(0)->SetValue("10"); }), wxID_CANCEL);
    EXPECT_DOUBLE_EQ(m_rates->GetRate(USD, RUB), 75.0) << "Cancel writes no rate";
    EXPECT_TRUE(m_dialog->IsDataChanged()) << "Cancel does not clear the flag";
}

TEST_F(RatesDlgTest, RefreshIntervals)
{
    MakeDialog();
    EXPECT_EQ(m_dialog->GetRefreshIntervalInHour(), 24) << "no selection";
    // Each pair is the hours set and the hours read back. 3 and 0 are not among the choices and
    // fall back to 24.
    const std::pair<int, int> cases[] = {{1, 1}, {2, 2}, {4, 4}, {8, 8}, {12, 12}, {24, 24}, {3, 24}, {0, 24}};
    for (const auto& [hours, shown] : cases)
    {
        m_dialog->SetRefreshIntervalInHour(hours);
        EXPECT_EQ(m_dialog->GetRefreshIntervalInHour(), shown) << hours;
    }
    m_dialog->SetRefreshIntervalInHour(3);
    // No selection reads as 24 as well, so only the shown string proves that the fallback really
    // selects an entry.
    EXPECT_EQ(m_dialog->GetIntervalCombo()->GetStringSelection(), "1 day");
}

TEST_F(RatesDlgTest, ProvidersAndManualFallback)
{
    // Set before the dialog is made, because the dialog picks its provider from the current id at
    // that time.
    m_rates->SetSourceId("cbr");
    MakeDialog();
    EXPECT_EQ(m_dialog->GetSource().GetId(), "cbr");
    EXPECT_EQ(m_dialog->GetSource().GetUrl(), "https://rates.example/cbr");
    EXPECT_FALSE(m_dialog->GetSourceCombo()->IsEnabled()) << "no loaded model";
    EXPECT_FALSE(m_dialog->GetRefreshButton()->IsEnabled());

    // Choosing the manual provider disables fetching, a provider with an id enables it.
    m_dialog->GetSourceCombo()->Enable();
    const struct
    {
        int item;
        bool fetching;
    } choices[] = {{1, false}, {0, true}};
    for (const auto& choice : choices)
    {
        m_dialog->GetSourceCombo()->SetSelection(choice.item);
        // Selecting from code sends no event, so the one a user's choice would cause is built here
        // and passed to the combo box.
        wxCommandEvent select(wxEVT_COMBOBOX, m_dialog->GetSourceCombo()->GetId());
        select.SetEventObject(m_dialog->GetSourceCombo());
        m_dialog->GetSourceCombo()->GetEventHandler()->ProcessEvent(select);
        EXPECT_EQ(m_dialog->GetRefreshButton()->IsEnabled(), choice.fetching);
        EXPECT_EQ(m_dialog->GetIntervalCombo()->IsEnabled(), choice.fetching);
    }
    // The next MakeDialog overwrites the pointer, and TearDown would then reach only the second
    // dialog.
    m_dialog->Destroy();

    // A current id that no provider has: no selection, and the manual record comes back.
    m_rates->SetSourceId("gone");
    MakeDialog();
    EXPECT_EQ(m_dialog->GetSourceCombo()->GetSelection(), wxNOT_FOUND);
    EXPECT_TRUE(m_dialog->GetSource().GetId().empty());
    EXPECT_EQ(m_dialog->GetSource().GetLabel(), "Set up manually");
}

TEST_F(RatesDlgTest, ParseRateTakesPositiveDecimalsOnly)
{
    // Blanks around the number are ignored, and a comma serves as the decimal sign just like a
    // point.
    const std::pair<const char*, double> good[] = {{"50", 50.0}, {" 7500.00 ", 7500.0}, {"12,5", 12.5}};
    for (const auto& [text, value] : good)
    {
        double amount = 0.0;
        EXPECT_TRUE(RatesDlg::ParseRate(text, amount)) << text;
        EXPECT_DOUBLE_EQ(amount, value) << text;
    }
    // Among the refused texts, 1e400 is beyond the range of a double, nan can be read as a number
    // but is not positive, and 5 USD has text left over after the digits.
    for (const char* text : {"", "abc", "0", "-1", "1e400", "nan", "5 USD"})
    {
        double amount = 0.0;
        EXPECT_FALSE(RatesDlg::ParseRate(text, amount)) << text;
    }
}

} // namespace
