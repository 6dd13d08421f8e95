/*
 * Runs contacts through the database: loading them by type, order, filter and search, storing and
 * reading their fields, and linking them to offers. The link is contactId in CatalogItem, where 0
 * means that an offer has no contact. Storing a contact claims such offers by the numbers and web
 * address in ShortCatalogIndex, and deleting it sets them back to 0. Add goes through the
 * provider, while AddOffer writes plain SQL, so a test decides which links exist beforehand.
 */
#include "StorageFixture.h"
#include "data/ArraySizeT.h"
#include "data/Contact.h"
#include "data/ContactItems.h"
#include "support/LogCapture.h"

#include <memory>
#include <vector>
#include <wx/regex.h>

using Dravnel::Core::ArraySizeT;
using Dravnel::Core::Contact;
using Dravnel::Core::ContactItems;

namespace
{

// The helpers check with EXPECT, so a failed provider call is reported but the helper still
// returns and the test runs on.
class ContactStorageTest : public Dravnel::Test::StorageFixture
{
protected:
    /// Stores a contact of the type with the name and city; returns its id.
    size_t Add(Contact::Type type, const wxString& name, const wxString& city = wxString())
    {
        Contact contact(type, name);
        contact.SetCity(city);
        EXPECT_TRUE(m_provider.AddNewContact(&contact));
        // AddNewContact writes the new id into the object, so it can be read only after the call.
        return contact.GetId();
    }

    /// A stored offer with the contact id and a short index row holding the numbers.
    size_t AddOffer(size_t contactId, const wxString& mobile1, const wxString& phone1 = wxString(),
                    const wxString& url = wxString())
    {
        Exec(wxString::Format("INSERT INTO CatalogItem(pageID, globalPageId, contactId, stateTypeId, progressStateId, "
                              "dateCreated, currencyId, mark, model, modelVariant) VALUES(1, 1, %zu, 0, 0, 0, 800, "
                              "'M', 'X', 'V');",
                              contactId));
        // The highest id is taken as that of the row just inserted; the index row below needs it
        // to point to the offer.
        const size_t id = Ids("SELECT max(catalogId) FROM CatalogItem").at(0);
        // The texts go into the SQL as they are, so callers must pass values without apostrophes.
        Exec(wxString::Format("INSERT INTO ShortCatalogIndex(pageID, globalPageId, indxMOBILE1, indxPHONE1, indxURL, "
                              "catalogItemID) VALUES(1, 1, '%s', '%s', '%s', %zu);",
                              mobile1, phone1, url, id));
        return id;
    }

    std::vector<size_t> Ids(const wxString& sql)
    {
        ArraySizeT ids;
        EXPECT_TRUE(m_provider.FillArrayCatalogIds(sql, ids));
        return std::vector<size_t>(ids.begin(), ids.end());
    }

    /// The names of the loaded list, in list order.
    std::vector<wxString> Load(Contact::Type type, ContactItems& list)
    {
        // Lets one list be loaded repeatedly. ClearAll drops the rows but keeps sort order, filter
        // and search, which the tests set before calling Load.
        list.ClearAll();
        EXPECT_TRUE(m_provider.LoadContacts(type, &list));
        std::vector<wxString> names;
        // Group rows are skipped before the cast, because static_cast doesn't check that the item
        // is a Contact.
        for (size_t row = 0; row < list.GetCount(); ++row)
            if (!list[row]->IsGroup())
                names.push_back(static_cast<Contact*>(list[row]->GetItem())->GetName());
        return names;
    }
};

using Names = std::vector<wxString>;

TEST_F(ContactStorageTest, LoadsByTypeInRowOrderOrSorted)
{
    // Stored in an order that differs from both sorted ones, so row order can't pass for sorting.
    Add(Contact::CONTACT_DEALER, "Cars B", "Bonn");
    Add(Contact::CONTACT_PRIVATE, "Anna", "Aachen");
    Add(Contact::CONTACT_DEALER, "Cars A", "Aachen");

    ContactItems list;
    EXPECT_EQ(Load(Contact::CONTACT_DEALER, list), (Names{"Cars B", "Cars A"}));
    // CONTACT_NOT_SET stands for all types here, not for contacts without one.
    EXPECT_EQ(Load(Contact::CONTACT_NOT_SET, list), (Names{"Cars B", "Anna", "Cars A"}));

    list.SetSortedBy(ContactItems::SORT_NAME);
    EXPECT_EQ(Load(Contact::CONTACT_NOT_SET, list), (Names{"Anna", "Cars A", "Cars B"}));
    list.SetSortedBy(ContactItems::SORT_ADDRESS);
    list.SetSortedAscending(false);
    // Gives the streets Ring 1, Ring 2 and Ring 3. Descending by city and then street puts Bonn
    // first, then Aachen with Ring 3 and Ring 2. Were only the street descending, Aachen would
    // come first and the order would be Cars A, Anna, Cars B.
    Exec("UPDATE Contact SET street = 'Ring ' || ROWID");
    EXPECT_EQ(Load(Contact::CONTACT_NOT_SET, list), (Names{"Cars B", "Cars A", "Anna"}))
        << "descending in every address column, not only the street";

    size_t count = 0;
    EXPECT_TRUE(m_provider.ShowContactsCount(Contact::CONTACT_DEALER, count));
    EXPECT_EQ(count, 2u);
    EXPECT_TRUE(m_provider.ShowContactsCount(Contact::CONTACT_NOT_SET, count));
    EXPECT_EQ(count, 3u);
}

TEST_F(ContactStorageTest, FilterWithApostropheAndQuickSearchRunsAndMatches)
{
    Add(Contact::CONTACT_DEALER, "Garage Martin", "Val d'Or");
    Add(Contact::CONTACT_DEALER, "Garage Martin", "Val d'Isère");
    Add(Contact::CONTACT_DEALER, "Dupont", "Val d'Or");
    Contact bySkype(Contact::CONTACT_PRIVATE, "Nobody");
    bySkype.SetCity("Val d'Or");
    // Only the Skype name contains "martin", so this contact is found only if the search looks
    // beyond the name column.
    bySkype.SetSkype("martin.cars");
    ASSERT_TRUE(m_provider.AddNewContact(&bySkype));

    ContactItems list;
    list.GetFilter()->SetCity("Val d'Or");
    EXPECT_EQ(Load(Contact::CONTACT_NOT_SET, list), (Names{"Garage Martin", "Dupont", "Nobody"}));
    // The search box's template: "%s" for the column, the literal percent signs doubled.
    list.SetSearchRequest("%s LIKE '%%martin%%'");
    // Search and filter are combined: Dupont has the right city but no match for the search, and
    // the Garage Martin of Val d'Isère fails on the city.
    EXPECT_EQ(Load(Contact::CONTACT_NOT_SET, list), (Names{"Garage Martin", "Nobody"}));

    list.ClearSearch();
    // Three contacts match the city, but none was given a country. Joining the conditions with OR
    // would list those three.
    list.GetFilter()->SetCountryCode("FR");
    EXPECT_EQ(Load(Contact::CONTACT_NOT_SET, list), Names{}) << "city and country must both match";
}

TEST_F(ContactStorageTest, FilterTextsWithPercentAndUnderscoreMatchOnlyThemselves)
{
    // As a LIKE pattern "50%_Nord" would also match "50xyNord", with % taking the x and _ the y.
    Add(Contact::CONTACT_DEALER, "exact", "50%_Nord");
    Add(Contact::CONTACT_DEALER, "lookalike", "50xyNord");
    ContactItems list;
    list.GetFilter()->SetCity("50%_Nord");
    EXPECT_EQ(Load(Contact::CONTACT_NOT_SET, list), (Names{"exact"}));
    // An empty filter text switches that condition off. If it were compared literally, the last
    // search below would find nothing, since both contacts have a city.
    list.GetFilter()->SetCity("");
    list.GetFilter()->SetZipCode("1_%");
    EXPECT_EQ(Load(Contact::CONTACT_NOT_SET, list), Names{});

    // A template carrying a stray conversion is filled as text, never read as an argument.
    list.GetFilter()->SetZipCode("");
    // Both %s must receive the column. Neither contact has a q in its name, so "exact" is found
    // through the second condition.
    list.SetSearchRequest("%s LIKE '%q%%' OR %s = 'exact'");
    EXPECT_EQ(Load(Contact::CONTACT_NOT_SET, list), (Names{"exact"}));
}

TEST_F(ContactStorageTest, FieldsRoundTripExactly)
{
    Contact contact(Contact::CONTACT_PRIVATE, "O'Brien & Söhne 100%");
    contact.SetInformation("Ремонт \"быстро\"; 50% off");
    contact.SetRating(4);
    contact.SetCountry("DE");
    // No two texts are equal, so swapped columns show up at their index. Apostrophes, percent
    // signs, underscores and umlauts must come back unchanged.
    const wxString texts[] = {"Bayern", "80_331", "München", "Straße 1", "Hof 'B'", "p1",
                              "p2",     "m1",     "m2",      "f1",       "f2",      "http://x.de/?a=1&b=%20",
                              "a@b.de", "sk",     "ao",      "ms",       "42"};
    contact.SetState(texts[0]);
    contact.SetZipCode(texts[1]);
    contact.SetCity(texts[2]);
    contact.SetStreet(texts[3]);
    contact.SetAddress(texts[4]);
    contact.SetPhone1(texts[5]);
    contact.SetPhone2(texts[6]);
    contact.SetMobile1(texts[7]);
    contact.SetMobile2(texts[8]);
    contact.SetFax1(texts[9]);
    contact.SetFax2(texts[10]);
    contact.SetUrl(texts[11]);
    contact.SetMail(texts[12]);
    contact.SetSkype(texts[13]);
    contact.SetAol(texts[14]);
    contact.SetMsn(texts[15]);
    contact.SetIcq(texts[16]);
    // Now() and the stored date hold whole seconds and IsLaterThan is strict, so a contact stored
    // within the same second needs this margin.
    const wxDateTime before = wxDateTime::Now() - wxTimeSpan::Seconds(2);
    ASSERT_TRUE(m_provider.AddNewContact(&contact));
    ASSERT_NE(contact.GetId(), 0u);
    EXPECT_FALSE(contact.GetDateInsert().IsValid()) << "the object's own date stays unchanged";

    std::unique_ptr<Contact> read(m_provider.GetContactById(contact.GetId()));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GetType(), Contact::CONTACT_PRIVATE);
    EXPECT_EQ(read->GetName(), contact.GetName());
    EXPECT_EQ(read->GetInformation(), contact.GetInformation());
    EXPECT_EQ(read->GetRating(), 4);
    EXPECT_EQ(read->GetCountry(), "DE");
    // Only the code was set, so the name has to come from it.
    EXPECT_FALSE(read->GetCountryName().empty());
    // Must keep the order of texts, as the loop compares by index.
    const wxString readTexts[] = {read->GetState(),   read->GetZipCode(), read->GetCity(),   read->GetStreet(),
                                  read->GetAddress(), read->GetPhone1(),  read->GetPhone2(), read->GetMobile1(),
                                  read->GetMobile2(), read->GetFax1(),    read->GetFax2(),   read->GetUrl(),
                                  read->GetMail(),    read->GetSkype(),   read->GetAol(),    read->GetMsn(),
                                  read->GetIcq()};
    for (size_t i = 0; i < WXSIZEOF(texts); ++i)
        EXPECT_EQ(readTexts[i], texts[i]) << i;
    EXPECT_TRUE(read->GetDateInsert().IsLaterThan(before));
    EXPECT_TRUE(wxRegEx("^[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}$")
                    .Matches(Value("SELECT dateInsert FROM Contact")));

    read->SetName("Neu 'Name'");
    read->SetCity("Köln");
    read->SetType(Contact::CONTACT_DEALER);
    // Changes the date behind the object's back. read still holds the older value, so the check
    // below would fail if UpdateContact wrote the date too.
    Exec("UPDATE Contact SET dateInsert = '2015-03-01T10:20:30'");
    ASSERT_TRUE(m_provider.UpdateContact(read.get()));
    std::unique_ptr<Contact> updated(m_provider.GetContactById(contact.GetId()));
    EXPECT_EQ(updated->GetName(), "Neu 'Name'");
    EXPECT_EQ(updated->GetCity(), "Köln");
    EXPECT_EQ(updated->GetType(), Contact::CONTACT_DEALER);
    EXPECT_EQ(updated->GetDateInsert(), wxDateTime(1, wxDateTime::Mar, 2015, 10, 20, 30)) << "insertion date kept";

    Exec("UPDATE Contact SET dateInsert = 'yesterday'");
    std::unique_ptr<Contact> undated(m_provider.GetContactById(contact.GetId()));
    EXPECT_TRUE(undated->GetDateInsert().IsLaterThan(before)) << "an unreadable date reads as now";
}

TEST_F(ContactStorageTest, NewContactLinksOffersByInternationalAndNationalNumbers)
{
    // The offers differ in one point each: the contact's +491701234567 ends in 1701234567, but not
    // in 01701234567, where a 0 stands in place of the 9. An offer that already belongs to contact
    // 77 must keep it.
    const size_t suffix = AddOffer(0, "1701234567");
    const size_t longer = AddOffer(0, "01701234567");
    const size_t byPhone = AddOffer(0, "", "1701234567");
    const size_t owned = AddOffer(77, "1701234567");
    // Written in other letter case than the contact's address, which must still match.
    const size_t byUrl = AddOffer(0, "", "", "WWW.Example.DE");

    Contact contact(Contact::CONTACT_DEALER, "Dealer");
    contact.SetMobile1("+491701234567");
    contact.SetUrl("www.example.de");
    ASSERT_TRUE(m_provider.AddNewContact(&contact));
    const wxString id = wxString::Format("%zu", contact.GetId());
    EXPECT_EQ(Value(wxString::Format("SELECT contactId FROM CatalogItem WHERE catalogId=%zu", suffix)), id);
    EXPECT_EQ(Value(wxString::Format("SELECT contactId FROM CatalogItem WHERE catalogId=%zu", longer)), "0");
    EXPECT_EQ(Value(wxString::Format("SELECT contactId FROM CatalogItem WHERE catalogId=%zu", byPhone)), id);
    EXPECT_EQ(Value(wxString::Format("SELECT contactId FROM CatalogItem WHERE catalogId=%zu", owned)), "77");
    EXPECT_EQ(Value(wxString::Format("SELECT contactId FROM CatalogItem WHERE catalogId=%zu", byUrl)), id);

    Contact secondOnly(Contact::CONTACT_DEALER, "Second number only");
    // This equals the number of the offer longer exactly, yet doesn't link it: the second mobile
    // number takes no part in the matching.
    secondOnly.SetMobile2("01701234567");
    EXPECT_TRUE(m_provider.AddNewContact(&secondOnly)) << "stored although it matches nothing";
    EXPECT_EQ(Value(wxString::Format("SELECT contactId FROM CatalogItem WHERE catalogId=%zu", longer)), "0");
    // Called directly, the linking step reports that it had nothing to link, although that didn't
    // make AddNewContact fail.
    EXPECT_FALSE(m_provider.UpdateContactIdInCatalogItems(&secondOnly));
}

TEST_F(ContactStorageTest, DeletingUnlinksOffersInTheSameTransaction)
{
    const size_t first = Add(Contact::CONTACT_DEALER, "one");
    const size_t second = Add(Contact::CONTACT_DEALER, "two");
    const size_t third = Add(Contact::CONTACT_DEALER, "three");
    AddOffer(first, "1");
    AddOffer(second, "2");
    AddOffer(third, "3");

    Contact contact;
    // The id alone is enough for deleting; the other fields stay unset.
    contact.SetId(first);
    // An unlink that fails must leave the contact in place, not an offer pointing nowhere.
    Exec("CREATE TRIGGER refuse BEFORE UPDATE ON CatalogItem BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    {
        Dravnel::Test::LogCapture log;
        EXPECT_FALSE(m_provider.DeleteContact(&contact));
    }
    // GetContactById hands over ownership and gives null for an unknown id, so the temporary
    // unique_ptr frees the contact after the check.
    EXPECT_NE(std::unique_ptr<Contact>(m_provider.GetContactById(first)), nullptr);
    Exec("DROP TRIGGER refuse;");

    EXPECT_TRUE(m_provider.DeleteContact(&contact));
    EXPECT_EQ(std::unique_ptr<Contact>(m_provider.GetContactById(first)), nullptr);
    ArraySizeT ids;
    ids.Add(second);
    ids.Add(third);
    EXPECT_TRUE(m_provider.DeleteContacts(ids));
    EXPECT_EQ(Value("SELECT count(*) FROM Contact"), "0");
    EXPECT_EQ(Value("SELECT count(*) FROM CatalogItem WHERE contactId != 0"), "0");
}

} // namespace
