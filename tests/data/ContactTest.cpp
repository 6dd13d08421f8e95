#include "data/Contact.h"

#include "data/ContactItems.h"

#include <gtest/gtest.h>
#include <memory>

using namespace Dravnel::Core;

namespace
{

TEST(Contact, GetAllPhoneJoinsTheSetNumbers)
{
    Contact contact;
    EXPECT_EQ("", Contact::GetAllPhone(&contact));
    EXPECT_EQ("", Contact::GetAllPhone(nullptr));
    contact.SetPhone2("2");
    contact.SetMobile1("3");
    contact.SetFax1("4");
    EXPECT_EQ("2,3", Contact::GetAllPhone(&contact));
    contact.SetPhone1("1");
    contact.SetMobile2("5");
    EXPECT_EQ("1,2,3,5", Contact::GetAllPhone(&contact));
}

struct CompareCase
{
    const char* name;
    void (*fillA)(Contact&);
    void (*fillB)(Contact&);
    bool expected;
};

class ContactCompare : public testing::TestWithParam<CompareCase>
{
};

TEST_P(ContactCompare, FindsASharedMeansOfContact)
{
    Contact a, b;
    GetParam().fillA(a);
    GetParam().fillB(b);
    EXPECT_EQ(GetParam().expected, Contact::Compare(&a, &b)) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ContactCompare,
    testing::Values(CompareCase{"phone1 in b's phone2", [](Contact& a) { a.SetPhone1("1"); },
                                [](Contact& b) { b.SetPhone2("1"); }, true},
                    CompareCase{"phone2 counts only with phone1", [](Contact& a) { a.SetPhone2("1"); },
                                [](Contact& b) { b.SetPhone1("1"); }, false},
                    CompareCase{"phone2 with phone1 set",
                                [](Contact& a)
                                {
                                    a.SetPhone1("9");
                                    a.SetPhone2("1");
                                },
                                [](Contact& b) { b.SetPhone1("1"); }, true},
                    CompareCase{"mail ignoring case", [](Contact& a) { a.SetMail("Seller@Example.org"); },
                                [](Contact& b) { b.SetMail("seller@example.ORG"); }, true},
                    CompareCase{"url ignoring case", [](Contact& a) { a.SetUrl("HTTP://A"); },
                                [](Contact& b) { b.SetUrl("http://a"); }, true},
                    CompareCase{"skype", [](Contact& a) { a.SetSkype("Car"); }, [](Contact& b) { b.SetSkype("car"); },
                                true},
                    CompareCase{"phone is not looked for among faxes", [](Contact& a) { a.SetPhone1("1"); },
                                [](Contact& b) { b.SetFax1("1"); }, false},
                    CompareCase{"fax among b's phones", [](Contact& a) { a.SetFax1("1"); },
                                [](Contact& b) { b.SetPhone1("1"); }, true},
                    CompareCase{"fax2 counts only with fax1", [](Contact& a) { a.SetFax2("1"); },
                                [](Contact& b) { b.SetFax1("1"); }, false},
                    CompareCase{"mobile among b's phones", [](Contact& a) { a.SetMobile1("1"); },
                                [](Contact& b) { b.SetPhone2("1"); }, true},
                    CompareCase{"mobile2 with mobile1 set",
                                [](Contact& a)
                                {
                                    a.SetMobile1("7");
                                    a.SetMobile2("1");
                                },
                                [](Contact& b) { b.SetMobile2("1"); }, true},
                    CompareCase{"not symmetric", [](Contact& a) { a.SetPhone1("1"); },
                                [](Contact& b) { b.SetMobile1("1"); }, false},
                    CompareCase{"empty texts never match", [](Contact&) {}, [](Contact&) {}, false}));

TEST(Contact, CloneAndCopyData)
{
    Contact source(Contact::CONTACT_DEALER, "Dealer");
    source.SetId(17);
    source.SetDateInsert(wxDateTime(1, wxDateTime::Mar, 2020));
    source.SetInformation("notes");
    source.SetRating(4);
    source.SetCountryName("Germany");
    source.SetCountry("DE");
    source.SetCity("Berlin");
    source.SetPhone1("+49301");
    source.SetIcq("123");
    source.SetLogoAddress("http://logo");

    std::unique_ptr<Contact> copy(source.Clone());
    EXPECT_EQ(17u, copy->GetId());
    EXPECT_EQ(Contact::CONTACT_DEALER, copy->GetType());
    EXPECT_EQ(source.GetDateInsert(), copy->GetDateInsert());
    EXPECT_EQ("Dealer", copy->GetName());
    EXPECT_EQ(4, copy->GetRating());
    EXPECT_EQ("Germany", copy->GetCountryName());
    EXPECT_EQ("+49301", copy->GetPhone1());
    EXPECT_EQ("123", copy->GetIcq());
    EXPECT_EQ("http://logo", copy->GetLogoAddress());
    EXPECT_EQ(copy.get(), copy->GetContact());
    EXPECT_EQ(nullptr, copy->GetCatalogItem());

    Contact target(Contact::CONTACT_PRIVATE);
    target.SetId(3);
    target.SetLogoAddress("mine");
    target.CopyData(&source);
    EXPECT_EQ(3u, target.GetId());
    EXPECT_EQ(Contact::CONTACT_PRIVATE, target.GetType());
    EXPECT_FALSE(target.GetDateInsert().IsValid());
    EXPECT_EQ("mine", target.GetLogoAddress());
    EXPECT_EQ("Dealer", target.GetName());
    EXPECT_EQ("notes", target.GetInformation());
    EXPECT_EQ("Berlin", target.GetCity());
    EXPECT_EQ("123", target.GetIcq());
}

Contact* NewContact(size_t id, const wxDateTime& date)
{
    auto* contact = new Contact(Contact::CONTACT_DEALER, wxString::Format("c%zu", id));
    contact->SetId(id);
    contact->SetDateInsert(date);
    return contact;
}

class ContactList : public testing::Test
{
protected:
    void SetUp() override
    {
        ItemsInGroupsBase::SetToday(wxDateTime(10, wxDateTime::Jun, 2021)); // a Thursday
        ItemsInGroupsBase::CreateDateTimeGroupInfo();
    }
    void TearDown() override
    {
        ItemsInGroupsBase::SetToday(wxDateTime());
        ItemsInGroupsBase::CreateDateTimeGroupInfo();
    }
};

TEST_F(ContactList, OtherColumnsGiveAFlatList)
{
    ContactItems list;
    EXPECT_EQ(ContactItems::SORT_NONE, list.GetSortedBy());
    EXPECT_EQ(5u, ContactItems::GetCountColumnName());
    EXPECT_EQ("City", ContactItems::GetColumnName(3));
    list.SetSortedBy(ContactItems::SORT_CITY);
    EXPECT_EQ(nullptr, list.GetCurrentGroupInfo());
    list.ClearAll();
    for (size_t id = 1; id <= 3; ++id)
        list.Add(NewContact(id, wxDateTime(9, wxDateTime::Jun, 2021)));
    EXPECT_EQ(3u, list.GetCount());
    EXPECT_TRUE(list.GetGroups().IsEmpty());
    Contact probe;
    probe.SetId(3);
    EXPECT_EQ(2, list.GetItemPosition(&probe));
    list.GetFilter()->SetCity("Berlin");
    EXPECT_EQ("Berlin", list.GetFilter()->GetCity());
    EXPECT_EQ("", list.GetFilter()->GetZipCode());
}

TEST_F(ContactList, DateColumnGroupsAndHidesClosedGroups)
{
    ContactItems list;
    list.SetSortedBy(ContactItems::SORT_DATE);
    list.SetSortedAscending(false);
    list.ClearAll();
    EXPECT_EQ("Date", list.GetCurrentColumnName());
    // Loaded newest first, as the loader sorts descending.
    list.Add(NewContact(1, wxDateTime(10, wxDateTime::Jun, 2021, 9)));
    list.Add(NewContact(2, wxDateTime(10, wxDateTime::Jun, 2021, 8)));
    list.Add(NewContact(3, wxDateTime(9, wxDateTime::Jun, 2021, 8)));
    list.Add(NewContact(4, wxDateTime(1, wxDateTime::Jan, 2020)));
    ASSERT_EQ(3u, list.GetGroups().GetCount());
    EXPECT_EQ(7u, list.GetCount());

    Contact probe;
    probe.SetId(3);
    EXPECT_EQ(4, list.GetItemPosition(&probe));
    list.GetGroups()[0]->Close();
    EXPECT_EQ(2, list.GetItemPosition(&probe));
    probe.SetId(2);
    EXPECT_EQ(-1, list.GetItemPosition(&probe));
    probe.SetId(4);
    EXPECT_EQ(4, list.GetItemPosition(&probe));
    probe.SetId(99);
    EXPECT_EQ(-1, list.GetItemPosition(&probe));
    EXPECT_EQ(-1, list.GetItemPosition(nullptr));
}

} // namespace
