/*
 * Checks which address a call hands to the launcher for each tool the phone setting can hold, and
 * which choices are refused. The fixture completes the settings from their defaults and replaces
 * the launcher's opener with one that records addresses, so that no program is started. Tests
 * choose a tool through the settings field or on the phone itself, call, and compare the recorded
 * list.
 */
#include "phone/Phone.h"

#include "configuration/FieldInfo.h"
#include "configuration/Settings.h"
#include "configuration/SettingsFile.h"
#include "ui/controls/UrlLauncher.h"

#include <gtest/gtest.h>
#include <vector>

namespace
{

using Dravnel::Phone;
using Dravnel::Configuration::FieldInfo;
using Dravnel::Configuration::Settings;
using Dravnel::UI::Controls::UrlLauncher;

const char* const Number = "+49 30 1234567";

class PhoneTest : public testing::Test
{
protected:
    PhoneTest()
    {
        Dravnel::Configuration::SettingsFile::CompleteFromDefault(Settings::GetInstance());
        // The opener captures this fixture, so the destructor has to replace it before the fixture
        // is gone.
        UrlLauncher::SetOpener(
            [this](const wxString& address)
            {
                m_opened.push_back(address);
                return true;
            });
    }
    ~PhoneTest() override
    {
        // Both singletons are deleted so that a choice made in one test does not reach the next.
        delete Phone::GetInstance();
        delete Settings::GetInstance();
        UrlLauncher::SetOpener({});
    }

    static FieldInfo* Field() { return Settings::GetInstance()->GetField("Application", "Phone"); }

    std::vector<wxString> m_opened;
};

} // namespace

TEST_F(PhoneTest, EachToolCallsWithItsAddress)
{
    const struct
    {
        long tool;
        // Null where the call must fail: the comparison below then expects an empty list.
        const char* address;
        bool answer;
    } cases[] = {
        {4, "tel:+49 30 1234567", true},
        {3, "skype:+49 30 1234567?call", true},
        {0, "callto:+49 30 1234567", true},
        {1, nullptr, false},
        {7, nullptr, false},
    };
    Phone* phone = Phone::GetInstance();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.tool);
        // The list is compared whole, so an address left from the previous case would fail this
        // one.
        m_opened.clear();
        // Chosen as the settings screen does: through the setting, which asks the phone.
        EXPECT_TRUE(Field()->SetValue(wxVariant(c.tool)));
        EXPECT_EQ(c.tool, Field()->GetValue().GetLong());

        EXPECT_EQ(c.answer, phone->Call(Number));

        EXPECT_EQ(c.address ? std::vector<wxString>{c.address} : std::vector<wxString>{}, m_opened);
    }
}

TEST_F(PhoneTest, DefaultSettingsCallWithTel)
{
    EXPECT_TRUE(Phone::GetInstance()->Call("0049301234567"));
    EXPECT_EQ(std::vector<wxString>{"tel:0049301234567"}, m_opened);
}

TEST_F(PhoneTest, StoredChoiceAppliesAtCreation)
{
    // Writes the value in place, past SetValue, and before the first GetInstance: the phone has to
    // pick up 3 when it is created.
    Field()->GetValue() = 3L;
    EXPECT_TRUE(Phone::GetInstance()->Call("12"));
    EXPECT_EQ(std::vector<wxString>{"skype:12?call"}, m_opened);
}

TEST_F(PhoneTest, FirstChoiceOfPhonerIsRefusedAndTheSecondTaken)
{
    Phone* phone = Phone::GetInstance();

    // The order matters: the first attempt fails and leaves 4 in place, the same attempt repeated
    // is taken and the message is empty again. Even then a call with tool 2 fails and opens
    // nothing.
    EXPECT_FALSE(Field()->SetValue(wxVariant(2L)));
    EXPECT_EQ("Be sure that you have installed Phoner.", Field()->GetErrorMessage());
    EXPECT_EQ(4, Field()->GetValue().GetLong());

    EXPECT_TRUE(Field()->SetValue(wxVariant(2L)));
    EXPECT_EQ("", phone->GetErrorMessage());
    EXPECT_EQ(2, Field()->GetValue().GetLong());
    EXPECT_FALSE(phone->Call(Number));
    EXPECT_TRUE(m_opened.empty());
}

TEST_F(PhoneTest, ValueThatIsNoNumberIsRefused)
{
    Phone* phone = Phone::GetInstance();
    // Neither text without a number nor a null variant changes the tool, while the text "3" is
    // converted and taken.
    EXPECT_FALSE(phone->SetToolAction(wxVariant("skype")));
    EXPECT_FALSE(phone->SetToolAction(wxVariant()));
    EXPECT_EQ(Phone::Tel, phone->GetToolAction());
    EXPECT_TRUE(phone->SetToolAction(wxVariant("3")));
    EXPECT_EQ(Phone::SkypeCall, phone->GetToolAction());
}
