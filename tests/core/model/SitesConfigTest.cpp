/*
 * Checks how the power and enabled flag of web sites pass through one setting, a flat list that
 * holds three values per site: id, power, enabled. The fixture fills the process-wide settings
 * with defaults and keeps a pointer to the field, so a test can place raw values there or let
 * Store write them, then watch what Restore does to the sites. The last test reaches the same
 * setting through the destructor of StorageData. Each test deletes the settings at its end, so no
 * list carries over to the next.
 */
#include "core/model/SitesConfig.h"

#include "configuration/FieldInfo.h"
#include "configuration/Settings.h"
#include "configuration/SettingsFile.h"
#include "core/model/StorageData.h"
#include "data/Priority.h"
#include "data/WebSite.h"
#include "data/WebSites.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace Dravnel::Test
{

namespace
{

using Core::Priority;
using Core::SitesConfig;
using Core::WebSite;

class SitesConfigTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The defaults must be in place before the lookup: the tests need an existing field, and
        // one of them reads the default value itself.
        Configuration::SettingsFile::CompleteFromDefault(Configuration::Settings::GetInstance());
        m_field = Configuration::Settings::GetInstance()->GetField("Core", "SitesConfig");
        ASSERT_NE(nullptr, m_field);
    }
    void TearDown() override
    {
        // AddSite creates the sites with new and the array holds plain pointers, so they are freed
        // here, once each.
        for (WebSite* site : m_sites)
            delete site;
        delete Configuration::Settings::GetInstance();
    }

    // The site starts enabled. Tests that expect an untouched flag to be true rely on this.
    WebSite* AddSite(unsigned long id, double power)
    {
        auto* site = new WebSite(wxString::Format("site %lu", id), WebSite::WEB_SITE_CLASSIFIEDS, id, false,
                                 new Priority(Priority::PRIORITY_TYPE_NORMAL, power), nullptr);
        site->SetId(id);
        m_sites.Add(site);
        return site;
    }

    /// Sets the stored list from (id, power, enabled) values, as the settings file holds it.
    void Stored(const std::vector<wxVariant>& values)
    {
        // Append needs a variant that already is a list; a default-constructed one has the null
        // type. The values stay flat, so six of them mean two triples.
        wxVariant list{wxVariantList()};
        for (const wxVariant& value : values)
            list.Append(value);
        m_field->GetValue() = list;
    }

    // Returns a reference into the settings, so it shows what Store wrote without another lookup.
    wxVariant& Value() { return m_field->GetValue(); }

    Core::WebSites m_sites;
    Configuration::FieldInfo* m_field = nullptr;
};

TEST_F(SitesConfigTest, StoreThenRestoreKeepsEveryPowerAndFlag)
{
    AddSite(4, 2.5)->SetEnabled(false);
    AddSite(9, 0.25);
    SitesConfig(&m_sites).Store();
    // Two sites give 2 * 3 = 6 values. The type checks below make sure that numbers and flags are
    // stored as such and not as text.
    ASSERT_EQ(6u, Value().GetCount());
    EXPECT_EQ(4, Value()[0].GetLong());
    EXPECT_EQ("double", Value()[1].GetType());
    EXPECT_EQ("bool", Value()[2].GetType());

    // Both sites get values opposite to the stored ones; otherwise a Restore that did nothing
    // would pass.
    m_sites[0]->GetPriority()->SetPower(7);
    m_sites[0]->SetEnabled(true);
    m_sites[1]->GetPriority()->SetPower(7);
    m_sites[1]->SetEnabled(false);
    ASSERT_TRUE(SitesConfig(&m_sites).Restore());
    EXPECT_DOUBLE_EQ(2.5, m_sites[0]->GetPriority()->GetPower());
    EXPECT_FALSE(m_sites[0]->IsEnabled());
    EXPECT_DOUBLE_EQ(0.25, m_sites[1]->GetPriority()->GetPower());
    EXPECT_TRUE(m_sites[1]->IsEnabled());
}

TEST_F(SitesConfigTest, RestoreAppliesCompleteTriplesOfLoadedSitesOnly)
{
    WebSite* first = AddSite(1, 1);
    WebSite* second = AddSite(2, 1);
    // Site 5 is not loaded; the seventh value is the start of a triple that never ended.
    Stored({wxVariant(5L), wxVariant(9.0), wxVariant(false), wxVariant(1L), wxVariant(3.0), wxVariant(false),
            wxVariant(2L)});
    // An unknown id and an incomplete end are skipped, not refused: the result is still true.
    // Seven values hold 7 / 3 = 2 complete triples, and the lone id 2 leaves the second site at
    // power 1 and enabled.
    ASSERT_TRUE(SitesConfig(&m_sites).Restore());
    EXPECT_DOUBLE_EQ(3.0, first->GetPriority()->GetPower());
    EXPECT_FALSE(first->IsEnabled());
    EXPECT_DOUBLE_EQ(1.0, second->GetPriority()->GetPower());
    EXPECT_TRUE(second->IsEnabled());
}

TEST_F(SitesConfigTest, SevenValuesApplyTwoTriples)
{
    WebSite* first = AddSite(1, 1);
    WebSite* second = AddSite(2, 1);
    // Here both complete triples name loaded sites, so the last one before the leftover value must
    // be applied too. The trailing 1 names the first site again and must not disturb its power of
    // 4.
    Stored({wxVariant(1L), wxVariant(4.0), wxVariant(false), wxVariant(2L), wxVariant(6.0), wxVariant(false),
            wxVariant(1L)});
    ASSERT_TRUE(SitesConfig(&m_sites).Restore());
    EXPECT_DOUBLE_EQ(4.0, first->GetPriority()->GetPower());
    EXPECT_DOUBLE_EQ(6.0, second->GetPriority()->GetPower());
    EXPECT_FALSE(second->IsEnabled());
}

TEST_F(SitesConfigTest, ValueThatIsNoListIsRefusedAndChangesNothing)
{
    WebSite* site = AddSite(1, 1.5);
    // A string variant, though its text looks like a triple for the loaded site 1. If it were
    // parsed, the power would become 4.
    m_field->GetValue() = wxVariant("1;4.0;0");
    EXPECT_FALSE(SitesConfig(&m_sites).Restore());
    EXPECT_DOUBLE_EQ(1.5, site->GetPriority()->GetPower());
    EXPECT_TRUE(site->IsEnabled());
}

TEST_F(SitesConfigTest, EmptyListRestoresNothing)
{
    WebSite* site = AddSite(1, 1.5);
    // Nothing is stored in this test, so the value is the one the defaults supplied. A list
    // without triples counts as success, unlike the text above.
    ASSERT_EQ("list", Value().GetType());
    EXPECT_TRUE(SitesConfig(&m_sites).Restore());
    EXPECT_DOUBLE_EQ(1.5, site->GetPriority()->GetPower());
}

// After an off-line start only some sites are loaded: the user's choices for the others
// must not be lost when the loaded ones are written back.
TEST_F(SitesConfigTest, StoreKeepsTheTripleOfASiteThatIsNotLoaded)
{
    AddSite(1, 2.0);
    Stored({wxVariant(8L), wxVariant(5.0), wxVariant(false), wxVariant(1L), wxVariant(9.0), wxVariant(true)});
    SitesConfig(&m_sites).Store();
    ASSERT_EQ(6u, Value().GetCount());
    // The loaded site comes first and the kept triple follows, although site 8 stood first before.
    // The old triple of site 1 is replaced, not added to, hence six values and not nine.
    EXPECT_EQ(1, Value()[0].GetLong());
    EXPECT_DOUBLE_EQ(2.0, Value()[1].GetDouble());
    EXPECT_EQ(8, Value()[3].GetLong());
    EXPECT_DOUBLE_EQ(5.0, Value()[4].GetDouble());
    EXPECT_FALSE(Value()[5].GetBool());

    // Once site 8 is loaded, its kept triple must still work: power 1 becomes 5 and the flag goes
    // off.
    WebSite* later = AddSite(8, 1.0);
    ASSERT_TRUE(SitesConfig(&m_sites).Restore());
    EXPECT_DOUBLE_EQ(5.0, later->GetPriority()->GetPower());
    EXPECT_FALSE(later->IsEnabled());
}

TEST(StorageData, DestructionWritesThePrioritiesOfItsSites)
{
    Configuration::SettingsFile::CompleteFromDefault(Configuration::Settings::GetInstance());
    {
        // The inner block ends the life of the storage, which triggers the write. The settings
        // must exist before it and outlive it.
        Core::StorageData storage;
        auto* site = new WebSite("demo", WebSite::WEB_SITE_CLASSIFIEDS, 3, false,
                                 new Priority(Priority::PRIORITY_TYPE_NORMAL, 4.0), nullptr);
        site->SetId(3);
        site->SetEnabled(false);
        storage.GetSites().Add(site);
    }
    const wxVariant& stored = Configuration::Settings::GetInstance()->GetField("Core", "SitesConfig")->GetValue();
    ASSERT_EQ(3u, stored.GetCount());
    EXPECT_EQ(3, stored[0].GetLong());
    EXPECT_DOUBLE_EQ(4.0, stored[1].GetDouble());
    EXPECT_FALSE(stored[2].GetBool());
    // The reference above points into the settings, so they are deleted after its last use.
    delete Configuration::Settings::GetInstance();
}

} // namespace

} // namespace Dravnel::Test
