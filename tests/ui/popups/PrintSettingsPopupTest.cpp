/*
 * Checks which price field and caption the print settings popup shows for each price mode, and how
 * its values pass to and from the screen that opens it. The fixture plays that screen: it writes
 * its stored values into the popup before each showing and reads them back only when "Ok" is
 * pressed. The popup object is reused between showings, so its leftover state must be overwritten
 * on every opening. The currency comes from a shared exchange-rate object and has to be set before
 * the caption is made.
 */
#include "ui/popups/PrintSettingsPopup.h"

#include "PopupTest.h"
#include "addinctrl/CheckBox.h"
#include "addinctrl/ComboBox.h"
#include "addinctrl/StaticText.h"
#include "data/ExchangeRateInfo.h"

#include <wx/spinctrl.h>

namespace Dravnel::Test
{

namespace
{

using UI::PrintSettingsPopup;

/// What the print screen keeps and gives the popup before each showing.
struct PrintValues
{
    size_t address = 0;
    // The index of the price mode, 0 to 3 in these tests. Mode 3 shows the field for the own
    // price, the others the profit field.
    size_t price = 0;
    // A fraction, not a percentage: 0.15 appears as 15 in the profit field.
    double percent = 0;
    double custom = 0;
    bool photos = false;

    // The exact comparison of doubles is enough here, as it compares a copy with its source and
    // not two calculated results.
    bool operator==(const PrintValues& other) const
    {
        return address == other.address && price == other.price && percent == other.percent && custom == other.custom &&
               photos == other.photos;
    }
};

class PrintSettingsPopupTest : public PopupTest
{
protected:
    PrintSettingsPopupTest() : m_popup(new PrintSettingsPopup(GetFrame()))
    {
        m_popup->SetDefaultPlacing(UI::BasePopup::PLACING_RIGHT);
        // The print screen's handler: it reads the popup on "Ok" and lets every button go on.
        m_popup->Bind(wxEVT_BUTTON,
                      [this](wxCommandEvent& event)
                      {
                          // The braces fill PrintValues by position, so the getters must stay in
                          // the order of its fields.
                          if (event.GetId() == wxID_OK)
                              m_values = {m_popup->GetSelectedAddress(), m_popup->GetSelectedPrice(),
                                          m_popup->GetPersentPrice(), m_popup->GetCustomPrice(),
                                          m_popup->IsUseAddinPhoto()};
                          event.Skip();
                      });
    }
    ~PrintSettingsPopupTest() override
    {
        m_popup->Destroy();
        // The system currency is kept in a shared object; freeing it stops the currency set in one
        // test from reaching the next.
        Core::ExchangeRateInfo::Free();
    }

    /// The print screen's picture button: fills the popup with its values and opens it.
    void OpenWithValues()
    {
        // All five values are written each time, because the popup still holds whatever was
        // changed before an earlier "Cancel".
        m_popup->SelectAddress(m_values.address);
        m_popup->SelectPrice(m_values.price);
        m_popup->SetPersentPrice(m_values.percent);
        m_popup->SetCustomPrice(m_values.custom);
        m_popup->UseAddinPhoto(m_values.photos);
        Open(m_popup, wxPoint(680, 20));
    }

    /// The combos in their order: address, price.
    UI::Controls::ComboBox* Combo(size_t index) const
    {
        // The combos are found by type in the order of the panel's child list, so the index
        // depends on the order in which they were added. An index past the end gives null.
        std::vector<UI::Controls::ComboBox*> combos;
        for (wxWindow* child : m_popup->GetPanel()->GetChildren())
            if (auto* combo = dynamic_cast<UI::Controls::ComboBox*>(child))
                combos.push_back(combo);
        return index < combos.size() ? combos[index] : nullptr;
    }

    /// Chooses a price mode in the combo as the user does.
    void ChoosePrice(int mode)
    {
        UI::Controls::ComboBox* combo = Combo(1);
        combo->SetSelection(mode);
        // Setting a selection from code sends no event in wxWidgets, so the event of a user's
        // choice is built by hand. ProcessEvent handles it before returning, and the fields can be
        // checked right away.
        wxCommandEvent event(wxEVT_COMBOBOX, combo->GetId());
        event.SetEventObject(combo);
        event.SetInt(mode);
        combo->GetEventHandler()->ProcessEvent(event);
    }

    PrintSettingsPopup* m_popup;
    PrintValues m_values;
};

TEST_F(PrintSettingsPopupTest, PriceModesShowTheirField)
{
    Core::ExchangeRateInfo::GetInstance()->SetSystemCurrency(801);
    const wxString euro = wxString::FromUTF8("Show your price, \xE2\x82\xAC:");
    struct Case
    {
        int mode;
        wxString caption;
        bool profitShown, profitEnabled, ownShown, ownEnabled;
    };
    // Starts with mode 3 so that the later modes have to swap the profit field back in. Only mode
    // 2 lets the user edit the profit; modes 1 and 0 show the field disabled.
    const Case cases[] = {
        {3, euro, false, false, true, true},
        {1, "Your profit from seller's price:", true, false, false, false},
        {2, "Your profit from seller's price:", true, true, false, false},
        {0, "Your profit from seller's price:", true, false, false, false},
    };
    OpenWithValues();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mode);
        ChoosePrice(c.mode);
        EXPECT_EQ(static_cast<size_t>(c.mode), m_popup->GetSelectedPrice());
        EXPECT_EQ(c.caption, m_popup->GetPriceCaption());
        EXPECT_EQ(c.profitShown, m_popup->GetProfitField()->IsShown());
        EXPECT_EQ(c.profitShown, m_popup->GetPercentLabel()->IsShown()) << "\"%\" goes with the profit field";
        EXPECT_EQ(c.profitEnabled, m_popup->GetProfitField()->IsEnabled());
        EXPECT_EQ(c.ownShown, m_popup->GetOwnPriceField()->IsShown());
        EXPECT_EQ(c.ownEnabled, m_popup->GetOwnPriceField()->IsEnabled());
        if (c.mode == 3 || c.mode == 1)
            Shoot(m_popup);
        // Every control stays inside the balloon, whichever field the row shows.
        const wxRect balloon(m_popup->GetPanel()->GetClientSize());
        // Hidden children are let through, since only the field in use has to fit. A shown one
        // must lie wholly inside the panel.
        for (wxWindow* child : m_popup->GetPanel()->GetChildren())
        {
            const wxRect rect = child->GetRect();
            EXPECT_TRUE(!child->IsShown() || balloon.Contains(rect))
                << child->GetName() << " at " << rect.x << "+" << rect.width << " of " << balloon.width;
        }
    }
}

TEST_F(PrintSettingsPopupTest, OwnPriceCaptionCarriesTheDisplayCurrencySign)
{
    // For 803 there is no sign to show, so the caption keeps its comma and colon with nothing
    // between them.
    const std::pair<int, wxString> cases[] = {
        {800, "Show your price, $:"}, {802, "Show your price, p.:"}, {803, "Show your price, :"}};
    for (const auto& [currency, caption] : cases)
    {
        Core::ExchangeRateInfo::GetInstance()->SetSystemCurrency(currency);
        m_popup->SelectPrice(PrintSettingsPopup::PRICE_OWN);
        EXPECT_EQ(caption, m_popup->GetPriceCaption()) << currency;
    }
}

// The untouched popup reports mode 0 but has its profit field enabled, whereas choosing mode 0
// disables that field. The starting state is therefore not the same as a choice of 0.
TEST_F(PrintSettingsPopupTest, BeforeAnyChoiceModesAreZeroAndTheProfitFieldIsShown)
{
    EXPECT_EQ(0u, m_popup->GetSelectedAddress());
    EXPECT_EQ(0u, m_popup->GetSelectedPrice());
    EXPECT_TRUE(m_popup->GetProfitField()->IsShown());
    EXPECT_TRUE(m_popup->GetProfitField()->IsEnabled());
    EXPECT_FALSE(m_popup->GetOwnPriceField()->IsShown());
}

TEST_F(PrintSettingsPopupTest, OkHandsTheChoicesOverAndCancelKeepsTheScreensValues)
{
    m_values = {1, 2, 0.15, 0, false};
    OpenWithValues();
    EXPECT_EQ(15, m_popup->GetProfitField()->GetValue()) << "the fraction is shown in percent";

    // Every control changed, then "Cancel": the screen's values stay and come back.
    m_popup->SelectAddress(2);
    ChoosePrice(3);
    m_popup->SetCustomPrice(12500);
    m_popup->SetPersentPrice(0.4);
    m_popup->UseAddinPhoto(true);
    // Copied after the popup was changed but before "Cancel", so the comparison shows that neither
    // the changes nor the button wrote to the screen's values.
    const PrintValues before = m_values;
    Shoot(m_popup);
    PressButton(m_popup, wxID_CANCEL);
    ASSERT_TRUE(WaitFor([this] { return !m_popup->IsShown(); }));
    EXPECT_TRUE(before == m_values);
    OpenWithValues();
    EXPECT_EQ(1u, m_popup->GetSelectedAddress());
    EXPECT_EQ(2u, m_popup->GetSelectedPrice());
    EXPECT_FALSE(m_popup->IsUseAddinPhoto());

    m_popup->SelectAddress(0);
    ChoosePrice(2);
    // Goes through the field as 25 and must come back as 0.25, both from the popup now and in the
    // screen's values after "Ok".
    m_popup->SetPersentPrice(0.25);
    EXPECT_DOUBLE_EQ(0.25, m_popup->GetPersentPrice());
    m_popup->UseAddinPhoto(true);
    PressButton(m_popup, wxID_OK);
    ASSERT_TRUE(WaitFor([this] { return !m_popup->IsShown(); }));
    EXPECT_EQ(0u, m_values.address);
    EXPECT_EQ(2u, m_values.price);
    EXPECT_DOUBLE_EQ(0.25, m_values.percent);
    EXPECT_TRUE(m_values.photos);
    EXPECT_FALSE(IsModalActive());
}

} // namespace

} // namespace Dravnel::Test
