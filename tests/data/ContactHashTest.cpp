#include "data/ContactHash.h"

#include "data/CatalogItem.h"
#include "data/Contact.h"
#include "data/ShortIndexStruct.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

using namespace Dravnel::Core;

namespace
{

/// A contact's texts in the order phone1, phone2, mobile1, mobile2, fax1, fax2, url,
/// mail, skype.
struct ContactTexts
{
    size_t id;
    const char* texts[9];
};

std::unique_ptr<Contact> MakeContact(const ContactTexts& values)
{
    auto contact = std::make_unique<Contact>();
    contact->SetId(values.id);
    contact->SetPhone1(values.texts[0]);
    contact->SetPhone2(values.texts[1]);
    contact->SetMobile1(values.texts[2]);
    contact->SetMobile2(values.texts[3]);
    contact->SetFax1(values.texts[4]);
    contact->SetFax2(values.texts[5]);
    contact->SetUrl(values.texts[6]);
    contact->SetMail(values.texts[7]);
    contact->SetSkype(values.texts[8]);
    return contact;
}

ShortIndexStruct MakeIndex(const char* const texts[9])
{
    ShortIndexStruct index;
    index.indxPHONE1 = texts[0];
    index.indxPHONE2 = texts[1];
    index.indxMOBILE1 = texts[2];
    index.indxMOBILE2 = texts[3];
    index.indxFAX1 = texts[4];
    index.indxFAX2 = texts[5];
    index.indxURL = texts[6];
    index.indxMAIL = texts[7];
    index.indxSKYPE = texts[8];
    return index;
}

/// Four stored contacts; 1 and 2 share the number 555.
class ContactIndex : public testing::Test
{
protected:
    void SetUp() override
    {
        for (const ContactTexts& values : m_contacts)
            m_hash.AddToHash(*MakeContact(values));
    }

    const ContactTexts m_contacts[4] = {
        {1, {"111", "111", "555", "", "", "", "www.one.de", "one@mail.de", "one.skype"}},
        {2, {"", "", "", "555", "", "222", "", "two@mail.de", ""}},
        {3, {"", "", "", "", "333", "", "www.three.de", "", "three.skype"}},
        {4, {"", "0891 234", "", "", "", "", "", "", ""}},
    };
    ContactHash m_hash;
};

TEST_F(ContactIndex, SingleLookupsAreExact)
{
    const struct
    {
        size_t (ContactHash::*lookup)(const wxString&) const;
        const char* text;
        size_t id;
    } cases[] = {
        {&ContactHash::GetContactIdByPhone, "111", 1},
        {&ContactHash::GetContactIdByPhone, "222", 2},
        {&ContactHash::GetContactIdByPhone, "333", 3},
        {&ContactHash::GetContactIdByPhone, "0891 234", 4},
        {&ContactHash::GetContactIdByPhone, "0891234", 0},
        {&ContactHash::GetContactIdByPhone, "0891-234", 0},
        {&ContactHash::GetContactIdByPhone, "", 0},
        {&ContactHash::GetContactIdByPhone, "www.one.de", 0},
        {&ContactHash::GetContactIdByUrl, "www.three.de", 3},
        {&ContactHash::GetContactIdByUrl, "WWW.THREE.DE", 0},
        {&ContactHash::GetContactIdByUrl, "", 0},
        {&ContactHash::GetContactIdByMail, "two@mail.de", 2},
        {&ContactHash::GetContactIdByMail, "Two@mail.de", 0},
        {&ContactHash::GetContactIdBySkype, "three.skype", 3},
        {&ContactHash::GetContactIdBySkype, "one@mail.de", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.id, (m_hash.*c.lookup)(c.text)) << c.text;
}

TEST_F(ContactIndex, SharedNumberFindsTheOtherContactAfterARemoval)
{
    const size_t shared = m_hash.GetContactIdByPhone("555");
    ASSERT_TRUE(shared == 1 || shared == 2) << shared;
    m_hash.RemoveFromHash(*MakeContact(m_contacts[shared - 1]));
    EXPECT_EQ(3 - shared, m_hash.GetContactIdByPhone("555"));
}

TEST_F(ContactIndex, RemovalGoesByIdAndTakesEveryEntry)
{
    // The contact as edited: its stored texts go although it holds none of them now.
    Contact edited;
    edited.SetId(1);
    m_hash.RemoveFromHash(edited);
    for (const char* text : {"111", "555"})
        EXPECT_NE(1u, m_hash.GetContactIdByPhone(text)) << text;
    EXPECT_EQ(0u, m_hash.GetContactIdByPhone("111")) << "both equal phone entries are gone";
    EXPECT_EQ(0u, m_hash.GetContactIdByUrl("www.one.de"));
    EXPECT_EQ(0u, m_hash.GetContactIdByMail("one@mail.de"));
    EXPECT_EQ(0u, m_hash.GetContactIdBySkype("one.skype"));
    EXPECT_EQ(2u, m_hash.GetContactIdByPhone("555"));

    ArraySizeT ids;
    for (size_t id : {3, 2, 7})
        ids.Add(id);
    m_hash.RemoveFromHash(ids);
    for (const char* text : {"222", "333", "555"})
        EXPECT_EQ(0u, m_hash.GetContactIdByPhone(text)) << text;
    EXPECT_EQ(0u, m_hash.GetContactIdByMail("two@mail.de"));
    EXPECT_EQ(0u, m_hash.GetContactIdBySkype("three.skype"));
    EXPECT_EQ(4u, m_hash.GetContactIdByPhone("0891 234"));
}

TEST_F(ContactIndex, OfferLookupsFollowTheFieldOrder)
{
    // Fields in the order phone1, phone2, mobile1, mobile2, fax1, fax2, url, mail, skype.
    const struct
    {
        const char* texts[9];
        size_t id;
    } cases[] = {
        {{"", "222", "111", "", "", "", "", "", ""}, 2},
        {{"999", "", "", "", "", "333", "www.one.de", "", ""}, 3},
        {{"", "", "", "", "", "", "www.three.de", "one@mail.de", ""}, 3},
        {{"", "", "", "", "", "", "", "one@mail.de", "three.skype"}, 1},
        {{"", "", "", "", "", "", "", "", "three.skype"}, 3},
        {{"", "", "", "", "", "", "", "", ""}, 0},
        {{"1", "2", "3", "4", "5", "6", "www", "mail", "skype"}, 0},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.id, m_hash.GetContactId(MakeIndex(c.texts))) << c.texts[1];
        ContactTexts other{0, {}};
        std::copy(std::begin(c.texts), std::end(c.texts), other.texts);
        EXPECT_EQ(c.id, m_hash.GetContactId(*MakeContact(other))) << c.texts[1];
    }

    const struct
    {
        const char* phone;
        size_t id;
    } offers[] = {{"111,,222", 1}, {"999,,222", 2}, {",,", 0}, {"", 0}, {"222 ,111", 1}, {"333,111", 3}};
    for (const auto& c : offers)
    {
        CatalogItem offer;
        offer.SetPhone(c.phone);
        EXPECT_EQ(c.id, m_hash.GetContactId(offer)) << c.phone;
    }
}

TEST(ContactHash, SingleInstance)
{
    ContactHash* first = ContactHash::GetInstance();
    EXPECT_EQ(first, ContactHash::GetInstance());
    ContactHash other;
    EXPECT_FALSE(ContactHash::SetInstance(&other));
    ContactHash::Free();
    auto* own = new ContactHash();
    EXPECT_TRUE(ContactHash::SetInstance(own));
    EXPECT_EQ(own, ContactHash::GetInstance());
    ContactHash::Free();
}

TEST(ContactHash, WorkersAskingFirstShareOneInstance)
{
    std::vector<ContactHash*> seen(8, nullptr);
    std::atomic<bool> go{false};
    std::vector<std::thread> workers;
    for (ContactHash*& instance : seen)
        workers.emplace_back(
            [&go, &instance]
            {
                while (!go)
                    std::this_thread::yield();
                instance = ContactHash::GetInstance();
            });
    go = true;
    for (std::thread& worker : workers)
        worker.join();
    for (ContactHash* instance : seen)
        EXPECT_EQ(seen.front(), instance);
    ContactHash::Free();
}

TEST(ContactHash, LookupsWhileTheMainThreadEdits)
{
    ContactHash hash;
    hash.AddToHash(*MakeContact({1, {"100", "", "", "", "", "", "", "", ""}}));
    std::atomic<bool> stop{false};
    std::atomic<int> wrong{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t)
        readers.emplace_back(
            [&]
            {
                while (!stop)
                    if (hash.GetContactIdByPhone("100") != 1)
                        ++wrong;
            });
    for (size_t id = 2; id < 2000; ++id)
    {
        const wxString number = wxString::Format("%zu", id * 7);
        auto contact = MakeContact({id, {"", "", "", "", "", "", "", "", ""}});
        contact->SetPhone1(number);
        hash.AddToHash(*contact);
        if (id % 2)
            hash.RemoveFromHash(*contact);
    }
    stop = true;
    for (std::thread& reader : readers)
        reader.join();
    EXPECT_EQ(0, wrong.load());
    EXPECT_EQ(1998u, hash.GetContactIdByPhone("13986"));
    EXPECT_EQ(0u, hash.GetContactIdByPhone("13993"));
}

} // namespace
