/*
 * Checks how phone numbers are brought into international form and which of them get dialled, with
 * a recording function in place of the real dialler. SetPhones takes a comma-separated list: a
 * lone number is dialled at once and the result is false, while several give true and Create then
 * makes a button for each. Pressing a button dials its number and closes the popup.
 */
#include "ui/popups/CallPopup.h"

#include "PopupTest.h"
#include "data/CountryInformation.h"
#include "support/LogCapture.h"

#include <wx/button.h>

namespace Dravnel::Test
{

namespace
{

using UI::CallPopup;

class CallPopupTest : public PopupTest
{
protected:
    CallPopupTest()
    {
        // The dialler belongs to the class and not to one popup, so it also serves popups that a
        // test creates later.
        CallPopup::SetDialler(
            [this](const wxString& number)
            {
                m_dialled.push_back(number);
                return true;
            });
    }
    ~CallPopupTest() override
    {
        // The installed function holds a pointer to this fixture, so it must be removed before the
        // fixture is gone.
        CallPopup::SetDialler({});
        Core::CountryInformation::Free();
    }

    std::vector<wxString> m_dialled;
};

TEST_F(CallPopupTest, InternationalFormOfTheNumbers)
{
    struct Case
    {
        const char* number;
        const char* country;
        const char* expected;
    };
    // "0171 5555" loses its space and leading 0 and gets 49 in front. "49 30 1234" already has the
    // code, and in "0049" the 00 becomes the plus. Russia drops a leading 8, Italy keeps its 0,
    // and a lone "0" is kept as well. With an empty or unknown country only the digits remain,
    // without a plus.
    const Case cases[] = {
        // The national trunk prefix is left out after the country code.
        {"030 1234", "DE", "+49301234"},
        {"0171 5555", "DE", "+491715555"},
        {"49 30 1234", "DE", "+49301234"},
        {"+49 30 1234", "DE", "+49301234"},
        {"0049 30 1234", "DE", "+49301234"},
        {"0664 123 45", "AT", "+4366412345"},
        {"8 916 123-45-67", "RU", "+79161234567"},
        {"916 123-45-67", "RU", "+79161234567"},
        {"06 1234 5678", "IT", "+390612345678"},
        {"0", "DE", "+490"},
        {"0664 123 45", "", "066412345"},
        {"0664 123 45", "XX", "066412345"},
        // Only a leading "+" and the digits reach the phone service's address.
        {"030/12-34 (ab)", "DE", "+4930123 4"},
        {"+49 30&call=evil", "DE", "+4930"},
        {"", "DE", ""},
        {"+", "DE", ""},
        {"call me", "", ""},
    };
    for (const Case& c : cases)
    {
        wxString expected = c.expected;
        // Spaces in the expected text do not count: "+4930123 4" is compared as "+49301234".
        expected.Replace(" ", "");
        EXPECT_EQ(expected, CallPopup::Normalize(c.number, c.country)) << c.number << " / " << c.country;
    }
}

TEST_F(CallPopupTest, SingleNumberIsDialledAtOnce)
{
    const std::pair<const char*, std::vector<wxString>> cases[] = {
        {"0301234,", {"+49301234"}},
        {"0301234", {"+49301234"}},
        {"", {}},
    };
    for (const auto& [phones, dialled] : cases)
    {
        // The cases share one fixture, so numbers dialled by the previous case would otherwise be
        // counted again.
        m_dialled.clear();
        CallPopup popup;
        LogCapture log;
        EXPECT_FALSE(popup.SetPhones(phones, "DE")) << phones;
        EXPECT_EQ(dialled, m_dialled) << phones;
    }
}

TEST_F(CallPopupTest, OneButtonPerNumberAndTheSecondDialsTheSecond)
{
    auto* popup = new CallPopup;
    ASSERT_TRUE(popup->SetPhones("030 1234,0171 5555", "DE"));
    // With two numbers nothing may be dialled until the user has chosen one.
    EXPECT_TRUE(m_dialled.empty());
    popup->Create(GetFrame());
    auto* first = dynamic_cast<wxButton*>(popup->FindWindow(9200));
    auto* second = dynamic_cast<wxButton*>(popup->FindWindow(9201));
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    // Ids count up from 9200, so the absence of 9202 shows that there are just two buttons.
    EXPECT_EQ(nullptr, popup->FindWindow(9202));
    Open(popup, wxPoint(120, 60));
    Shoot(popup);
    EXPECT_TRUE(IsModalActive());

    PressButton(popup, 9201);
    ASSERT_TRUE(WaitFor([popup] { return !popup->IsShown(); }));
    EXPECT_EQ((std::vector<wxString>{"+491715555"}), m_dialled);
    EXPECT_FALSE(IsModalActive());
    popup->Destroy();
}

TEST_F(CallPopupTest, EmptyNumberBetweenTwoCommasIsNeverDialled)
{
    auto* popup = new CallPopup;
    // The empty entry keeps its place in the list and gets button 9201 with no label. Pressing it
    // must close the popup without calling the dialler.
    ASSERT_TRUE(popup->SetPhones("0301234,,0171555", "DE"));
    popup->Create(GetFrame());
    auto* middle = dynamic_cast<wxButton*>(popup->FindWindow(9201));
    ASSERT_NE(nullptr, middle);
    EXPECT_TRUE(middle->GetLabel().empty());
    Open(popup, wxPoint(120, 60));
    LogCapture log;
    PressButton(popup, 9201);
    ASSERT_TRUE(WaitFor([popup] { return !popup->IsShown(); }));
    EXPECT_TRUE(m_dialled.empty());
    popup->Destroy();
}

} // namespace

} // namespace Dravnel::Test
