/*
 * Pins the complete default configuration: which classes and fields exist, the type of each value
 * and its text. The table kDefaults is compared with the Settings store by ExpectDefaults, which
 * turns values into text with the help of Text and also counts classes and fields, so that
 * additions are noticed as well as losses. The test runs this comparison twice, first on a store
 * loaded from a folder without a settings file, then on one loaded from a saved copy. A changed
 * default therefore needs a matching change in the table.
 */
#include "configuration/DefaultConfig.h"

#include "configuration/Settings.h"
#include "configuration/SettingsFile.h"
#include "configuration/wxVariantHendler.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace Dravnel::Configuration;
using namespace Dravnel::Test;

namespace
{

// One row of the table. The type is kept beside the text because the text alone is ambiguous: "3"
// is the long of DefPrior and also the string of DefPriorText.
struct Expected
{
    const char* className;
    const char* field;
    const char* type;
    const char* text; // the value's text form; lists as their entries' texts joined by ","
};

// The program's configuration vocabulary: every class and field with its type and default.
const Expected kDefaults[] = {
    {"Application", "Language", "long", "0"},
    {"Application", "AutoRunApp", "bool", "0"},
    {"Application", "Phone", "long", "4"},
    {"Application", "ImgConvertor", "long", "0"},
    {"Application", "Metrics", "string", ""},
    {"Application", "Crash", "bool", "0"},
    {"MainFrame", "Width", "long", "820"},
    {"MainFrame", "Height", "long", "500"},
    {"MainFrame", "Maximized", "bool", "0"},
    {"MainFrame", "X", "long", "25"},
    {"MainFrame", "Y", "long", "25"},
    {"MainFrame", "LeftRightPanelWidth", "long", "300"},
    {"MainFrame", "NavRadioLeft", "bool", "1"},
    {"MainFrame", "NavRadioRight", "bool", "0"},
    {"MainFrame", "DetailBottom", "bool", "1"},
    {"MainFrame", "DetailRight", "bool", "0"},
    {"MainFrame", "AutoSearch", "bool", "0"},
    {"MainFrame", "CloseOrHide", "bool", "1"},
    {"MainFrame", "HideDockIcon", "bool", "0"},
    {"MainFrame", "UseSoundNotif", "bool", "0"},
    {"MainFrame", "SoundPath", "string", "sounds/notify2.wav"},
    {"MainFrame", "ButtonOpen", "string", ""},
    {"MainFrame", "ButtonPlay", "string", ""},
    {"MainFrame", "ButtonStop", "string", ""},
    {"MainFrame", "OptimizeBase", "string", ""},
    {"Informer", "UseExInformer", "bool", "1"},
    {"Informer", "WhenShowInformer", "long", "0"},
    {"Informer", "ShowTime", "long", "5"},
    {"Model", "IsolatedThreads", "long", "6"},
    {"Model", "GroupsThreads", "long", "3"},
    {"Model", "HtmlPoolSize", "long", "15"},
    {"Model", "FilePoolSize", "long", "15"},
    {"Model", "DetailPoolSize", "long", "15"},
    {"Model", "DataFilesPath", "string", "files"},
    {"Model", "DownCarPhoto", "bool", "1"},
    {"Model", "ExcludePrice", "bool", "1"},
    {"Model", "LessPrice", "long", "1"},
    {"Model", "MorePrice", "long", "1000000"},
    {"Model", "SearchResultTypeFast", "bool", "0"},
    {"Model", "SearchResultTypeFull", "bool", "1"},
    {"Model", "DefPrior", "long", "3"},
    {"Model", "DefPriorText", "string", "3"},
    {"Model", "DefRefreshTime", "long", "8"},
    {"Model", "DefRefreshTimeText", "string", "10 min"},
    {"Model", "DefMessageCount", "long", "4"},
    {"Model", "DefMessageCountText", "string", "40"},
    {"Model", "ButtonOpen", "string", ""},
    {"Core", "SitesConfig", "list", ""},
    {"Core", "DownloadingSites", "list", ""},
    {"Core", "RequestTimeout", "long", "30"},
    {"Core", "TranslateServer", "string", ""},
    {"MeasureUI", "Size", "long", "0"},
    {"MeasureUI", "Distance", "long", "0"},
    {"MeasureUI", "Weight", "long", "0"},
    {"MeasureUI", "Capacity", "long", "0"},
    {"MeasureUI", "Power", "long", "0"},
    {"MeasureUI", "Rate", "long", "0"},
    {"MeasureUI", "Torque", "long", "0"},
    {"MeasureUI", "Currency", "long", "1"},
    {"ExchangeRates", "SourceId", "string", ""},
    {"ExchangeRates", "UpdateRatesInHours", "long", "4"},
    {"ExchangeRates", "LastUpdateTime", "string", "-"},
    {"ExchangeRates", "Link", "list", ","},
    {"ExchangeRates", "ExchangeButton", "string", ""},
    {"Mailing", "UseSendByMail", "bool", "0"},
    {"Mailing", "DravnelAccount", "bool", "1"},
    {"Mailing", "OwnAccount", "bool", "0"},
    {"Mailing", "SmptServer", "string", ""},
    {"Mailing", "SmtpPort", "long", "25"},
    {"Mailing", "UserName", "string", ""},
    {"Mailing", "Password", "string", ""},
    {"Mailing", "Sender", "string", ""},
    {"Mailing", "SendTimeInterval", "long", "60"},
    {"Mailing", "MaxMsgsInMail", "long", "100"},
    {"Mailing", "SendTestMailButton", "string", ""},
    {"Authentication", "CompanyType", "long", "0"},
    {"Authentication", "NameValue", "string", "-"},
    {"Authentication", "CompamyNameValue", "string", ""},
    {"Authentication", "EmailValue", "string", "-"},
    {"Authentication", "CountryValue", "string", "Ukraine"},
    {"Authentication", "CityValue", "string", "-"},
    {"Authentication", "ZipCodeValue", "string", "-"},
    {"Authentication", "AddressValue", "string", "-"},
    {"Authentication", "PhoneValue", "string", "-"},
    {"Authentication", "Location", "list", ","},
    {"Authentication", "EditUser", "string", ""},
    {"SearchControl", "AutoComplete", "list", ""},
    {"FilterTree", "ColumnsWidth", "list", "200,50,51,67"},
    {"FilterTree", "IndexSortColumn", "long", "3"},
    {"FilterTree", "AscendingSort", "bool", "0"},
    {"FilterTree", "ExpandedItems", "list", ""},
    {"FilterTree", "HideLocalSites", "bool", "0"},
    {"FavoriteTree", "ColumnsWidth", "list", "194,50"},
    {"FavoriteTree", "IndexSortColumn", "long", "-1"},
    {"FavoriteTree", "AscendingSort", "bool", "0"},
    {"FavoriteTree", "ExpandedItems", "list", ""},
    {"BinTree", "ColumnsWidth", "list", "194,58"},
    {"BinTree", "IndexSortColumn", "long", "-1"},
    {"BinTree", "AscendingSort", "bool", "0"},
    {"BinTree", "ExpandedItems", "list", ""},
    {"ContactTree", "ColumnsWidth", "list", "194,50"},
    {"ContactTree", "IndexSortColumn", "long", "-1"},
    {"ContactTree", "AscendingSort", "bool", "0"},
    {"ContactTree", "ExpandedItems", "list", "0"},
    {"MessagesScreen", "MessageOnTop", "bool", "1"},
    {"MessagesScreen", "AutoScrollOnTop", "bool", "0"},
    {"MessagesScreen", "SliderTimeAsRead", "long", "5"},
    {"MessagesScreen", "SliterText", "string", "1,25"},
    {"FilterMessagesScreen", "MsgDetailPaneSize", "long", "262"},
    {"FavoriteMessagesScreen", "MsgDetailPaneSize", "long", "109"},
    {"BinMessagesScreen", "MsgDetailPaneSize", "long", "217"},
    {"ContactScreen", "NotebookPaneSize", "long", "257"},
    {"PrintScreen", "VendorPrice", "long", "0"},
    {"PrintScreen", "CustomPercentPrice", "double", "1"},
    {"PrintScreen", "VendorAddress", "long", "0"},
    {"PrintScreen", "Photo", "bool", "0"},
    {"ConfigurationScreen", "BarPanelSearch", "bool", "1"},
    {"ConfigurationScreen", "GeneralBarPanel", "bool", "1"},
    {"ConfigurationScreen", "GeneralBarPanel2", "bool", "1"},
    {"ConfigurationScreen", "BarPanelLang", "bool", "1"},
    {"ConfigurationScreen", "BarPanelNotif", "bool", "1"},
    {"ConfigurationScreen", "AccountBarPanel", "bool", "1"},
};

// Gives a value the form used in the table's text column. Scalars are written by
// wxVariantHendler::WriteText; a list is built up here by calling Text again for its entries.
wxString Text(const wxVariant& value)
{
    wxString text;
    if (value.GetType() != "list")
    {
        wxVariantHendler::WriteText(value, text);
        return text;
    }
    // The comma goes before every entry but the first. The four widths of FilterTree become
    // "200,50,51,67", and a list of two empty strings becomes ",", as expected for Location.
    for (size_t i = 0; i < value.GetCount(); ++i)
        text += (i ? "," : "") + Text(value[i]);
    return text;
}

// Compares the store with the table in both directions: the loop finds missing or changed fields,
// and the counts after it find fields or classes that the table does not know.
void ExpectDefaults()
{
    Settings* settings = Settings::GetInstance();
    std::map<wxString, size_t> fieldsPerClass;
    for (const Expected& e : kDefaults)
    {
        // Counts the rows by class for the size checks below; MeasureUI, for example, reaches 8. A
        // row entered twice would make its class count too high and fail there.
        ++fieldsPerClass[e.className];
        FieldInfo* field = settings->GetField(e.className, e.field);
        // A missing field would be dereferenced in the next lines, so the assertion leaves
        // ExpectDefaults here. It ends only this function; the calling test goes on.
        ASSERT_NE(nullptr, field) << e.className << "." << e.field;
        EXPECT_EQ(e.type, field->GetValue().GetType()) << e.className << "." << e.field;
        EXPECT_EQ(e.text, Text(field->GetValue())) << e.className << "." << e.field;
    }
    // A fixed number, so that dropping a whole class from both the table and the defaults is still
    // noticed.
    EXPECT_EQ(21u, fieldsPerClass.size());
    // Together with the lookups above, equal sizes mean that the store has no class beyond those
    // in the table.
    EXPECT_EQ(fieldsPerClass.size(), settings->GetHash().size());
    for (const auto& entry : fieldsPerClass)
        EXPECT_EQ(entry.second, settings->GetClass(entry.first)->GetHash().size()) << entry.first;
}

} // namespace

TEST(DefaultConfig, EmptyFolderGetsEveryClassAndFieldWithItsDefault)
{
    TempDir dir;
    // Neither the file nor its folder "rc" has been created by the test, so what the store holds
    // after Load has to be the defaults.
    const wxString path = dir.File("rc/dravnel.config");
    ASSERT_TRUE(SettingsFile::Load(path));
    ExpectDefaults();

    // Written back and read again, the store is the same.
    const wxString copy = dir.File("copy.config");
    ASSERT_TRUE(SettingsFile::Save(copy));
    // Without this the second Load would work on the store already filled, and the comparison
    // could pass on the old values.
    delete Settings::GetInstance();
    ASSERT_TRUE(SettingsFile::Load(copy));
    ExpectDefaults();
    // The only double in the table is CustomPercentPrice. Its value 1 has to be written as plain
    // "1", without decimals such as "1.000000".
    EXPECT_NE(std::string::npos, ReadBytes(copy).find("<double>1</double>"));
    // The store is a singleton shared by the whole test program, so it is removed here to give the
    // next test a new one.
    delete Settings::GetInstance();
}
