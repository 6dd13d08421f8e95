/*
 * Checks that the account profile and the search history pass correctly between UserConfig,
 * SearchCtrlConfig and the shared Settings store. A test starts from a store completed with the
 * defaults, acts through a config class and reads the raw wxVariant back through Value, or plants
 * a raw value and reads it through the class. Profile setters show in the store at once, whereas
 * the search history is looked up there after SearchCtrlConfig::Free.
 */
#include "configuration/SearchCtrlConfig.h"
#include "configuration/Settings.h"
#include "configuration/SettingsFile.h"
#include "configuration/UserConfig.h"

#include <gtest/gtest.h>

using namespace Dravnel::Configuration;

namespace
{

class CountingListener : public wxObject
{
public:
    bool OnSet(const wxVariant&)
    {
        ++calls;
        return true;
    }
    int calls = 0;
};

class AccountProfile : public testing::Test
{
protected:
    void SetUp() override { SettingsFile::CompleteFromDefault(Settings::GetInstance()); }
    void TearDown() override
    {
        // The store goes last: SearchCtrlConfig::Free still writes the search history into it.
        UserConfig::Free();
        SearchCtrlConfig::Free();
        delete Settings::GetInstance();
    }
    // Returns a reference into the store, so a test can assign to it and replace the value, type
    // included, without SetValue. The field must exist, as the result of GetField is dereferenced
    // at once.
    static wxVariant& Value(const wxString& className, const wxString& field)
    {
        return Settings::GetInstance()->GetField(className, field)->GetValue();
    }
};

} // namespace

TEST_F(AccountProfile, SetLocationReplacesBothEntries)
{
    UserConfig* user = UserConfig::GetInstance();
    // The second round finds the list already filled and must still leave two entries, not four.
    // The link sits at index 0 and the location at index 1, the reverse of the argument order.
    for (const auto& [location, link] : {std::pair<wxString, wxString>{"Kyiv", "https://maps.test/?q=Kyiv"},
                                         std::pair<wxString, wxString>{"Lviv", "https://maps.test/?q=Lviv"}})
    {
        user->SetLocation(location, link);
        const wxVariant& stored = Value("Authentication", "Location");
        ASSERT_EQ(2u, stored.GetCount());
        EXPECT_EQ(link, stored[0].GetString());
        EXPECT_EQ(location, stored[1].GetString());
        EXPECT_EQ("string", stored[1].GetType());
        EXPECT_EQ(location, user->GetLocation());
    }
}

TEST_F(AccountProfile, ShortOrMistypedLocationReadsEmpty)
{
    UserConfig* user = UserConfig::GetInstance();
    wxVariant& stored = Value("Authentication", "Location");
    stored.ClearList();
    // The location is read from index 1, which a list of one entry does not have.
    stored.Append(wxVariant("only the link"));
    EXPECT_EQ("", user->GetLocation());
    stored = wxVariant("not a list");
    EXPECT_EQ("", user->GetLocation());
}

TEST_F(AccountProfile, SettersChangeTheStoreInPlaceWithoutListeners)
{
    // Attached to one long and one string field, so the count of 0 below covers both kinds of
    // setter.
    CountingListener listener;
    Settings::GetInstance()
        ->GetField("Authentication", "CompanyType")
        ->AddListener(&listener, &CountingListener::OnSet);
    Settings::GetInstance()->GetField("Authentication", "NameValue")->AddListener(&listener, &CountingListener::OnSet);
    UserConfig* user = UserConfig::GetInstance();

    user->SetCompanyType(2);
    user->SetName("Olena");
    user->SetCompanyName("Auto Trade");
    user->SetEmail("olena@example.test");
    user->SetCountry("Ukraine");
    user->SetCity("Odesa");
    user->SetZipCode("65000");
    user->SetAddress("Main street 1");
    user->SetPhone("+380 48 000 00 00");

    EXPECT_EQ(2, user->GetCompanyType());
    EXPECT_EQ(0, listener.calls);
    const std::pair<wxString, wxString> fields[] = {{"NameValue", "Olena"},
                                                    {"CompamyNameValue", "Auto Trade"},
                                                    {"EmailValue", "olena@example.test"},
                                                    {"CountryValue", "Ukraine"},
                                                    {"CityValue", "Odesa"},
                                                    {"ZipCodeValue", "65000"},
                                                    {"AddressValue", "Main street 1"},
                                                    {"PhoneValue", "+380 48 000 00 00"}};
    for (const auto& [field, text] : fields)
        EXPECT_EQ(text, Value("Authentication", field).GetString()) << field;
    EXPECT_EQ("Auto Trade", user->GetCompanyName());
    EXPECT_EQ("olena@example.test", user->GetEmail());
    EXPECT_EQ("+380 48 000 00 00", user->GetPhone());
}

TEST_F(AccountProfile, SearchHistoryIsStoredAndRestoredInOrder)
{
    wxArrayString& history = SearchCtrlConfig::GetInstance()->GetAutoComplete();
    EXPECT_TRUE(history.empty());
    // The array is changed in place through the reference; Free then puts its entries into the
    // store as a list of strings.
    history.Add("skoda octavia");
    history.Add("vw golf");
    SearchCtrlConfig::Free();

    const wxVariant& stored = Value("SearchControl", "AutoComplete");
    ASSERT_EQ(2u, stored.GetCount());
    EXPECT_EQ("skoda octavia", stored[0].GetString());
    EXPECT_EQ("string", stored[0].GetType());
    EXPECT_EQ("vw golf", stored[1].GetString());

    // Free ended the old object, so these entries come from the stored list and not from the array
    // filled above.
    const wxArrayString& restored = SearchCtrlConfig::GetInstance()->GetAutoComplete();
    ASSERT_EQ(2u, restored.size());
    EXPECT_EQ("skoda octavia", restored[0]);
    EXPECT_EQ("vw golf", restored[1]);
}

TEST_F(AccountProfile, SearchHistoryOfTheWrongTypeIsNeitherReadNorOverwritten)
{
    Value("SearchControl", "AutoComplete") = wxVariant("golf");
    EXPECT_TRUE(SearchCtrlConfig::GetInstance()->GetAutoComplete().empty());
    SearchCtrlConfig::GetInstance()->GetAutoComplete().Add("octavia");
    // Free finds a string where a list belongs and leaves it alone, so "golf" survives although
    // the array now holds "octavia".
    SearchCtrlConfig::Free();
    EXPECT_EQ("golf", Value("SearchControl", "AutoComplete").GetString());
}
