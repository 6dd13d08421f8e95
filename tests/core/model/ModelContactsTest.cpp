/*
 * Checks that a change to a contact made through the model reaches the database, the phone index,
 * the picture files and the open seller popups, and that a refused database write leaves the other
 * three alone. Tests mostly seed rows directly through the provider, load the start-up list and
 * then register popups, in that order, because the first popup is filled from that list. Popups
 * are plain lists that the model edits by position, so their contents show what the model did. The
 * phone index is shared by the whole process and is freed after each test.
 */
#include "ModelFixture.h"
#include "TestHttpServer.h"
#include "core/model/StorageData.h"
#include "core/views/ISellerEntryList.h"
#include "data/ArraySizeT.h"
#include "data/CatalogItem.h"
#include "data/Contact.h"
#include "data/ContactHash.h"
#include "data/ContactItems.h"
#include "database/DataBaseProvider.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "wxpoco/wxHTTPClient.h"
#include "wxpoco/wxPocoInputStream.h"

#include <string>
#include <vector>
#include <wx/ffile.h>
#include <wx/filename.h>

namespace Dravnel::Test
{

namespace
{

using Core::CatalogItem;
using Core::Contact;
using Core::ContactHash;

/// A seller popup's entry list kept in the order the model adds to it.
class SellerListDouble : public Core::ISellerEntryList
{
public:
    struct Entry
    {
        uint64_t id;
        wxString name;
        bool isPrivate;
        // Lets a test compare two whole popup lists with one EXPECT_EQ.
        bool operator==(const Entry& other) const
        {
            return id == other.id && name == other.name && isPrivate == other.isPrivate;
        }
    };

    void AddDealer(const wxString& name, uint64_t contactId) override { entries.push_back({contactId, name, false}); }
    void AddPrivate(const wxString& name, uint64_t contactId) override { entries.push_back({contactId, name, true}); }
    // The entries behind the removed one move down by one position, so whoever removes several has
    // to allow for the shift.
    void RemoveAt(size_t position) override { entries.erase(entries.begin() + static_cast<long>(position)); }
    size_t GetEntryCount() const override { return entries.size(); }
    // at() throws on a position past the end, so a wrong position from the model fails the test
    // instead of reading foreign memory.
    uint64_t GetEntryId(size_t position) const override { return entries.at(position).id; }
    wxString GetEntryName(size_t position) const override { return entries.at(position).name; }
    bool IsEntryPrivate(size_t position) const override { return entries.at(position).isPrivate; }
    void SetEntryName(size_t position, const wxString& name) override { entries.at(position).name = name; }
    // Kept apart from the entries so that a missing recount shows: after a change without this
    // call, `counted` still holds the old number.
    void UpdateItemCount() override { counted = entries.size(); }

    std::vector<wxString> Names() const
    {
        std::vector<wxString> names;
        for (const Entry& entry : entries)
            names.push_back(entry.name);
        return names;
    }

    std::vector<Entry> entries;
    /// The entry count at the last recount.
    size_t counted = 0;
};

/// Fetches pictures for real from the address and keeps the bytes as they came.
class DownloadingHost : public RecordingModelHost
{
public:
    bool SavePictureAsPng(const wxString& url, const wxString& path) override
    {
        // Noted before the attempt, so an address that fails to load is recorded as well.
        fetched.push_back(url);
        wxHTTPClient client;
        if (!client.InitSession(url))
            return false;
        std::unique_ptr<wxPocoInputStream> body = client.GetStream(url, wxString());
        if (!body)
            return false;
        // Opened after the body has arrived; a request without one returns earlier and leaves no
        // empty file behind.
        wxFFile file(path, "wb");
        return file.IsOpened() && wxHTTPClient::CopyBody(*body, url,
                                                         [&file](const char* data, size_t size)
                                                         { return file.Write(data, size) == size; });
    }

    std::vector<wxString> fetched;
};

using Names = std::vector<wxString>;

class ModelContactsTest : public ModelFixture
{
protected:
    void SetUp() override
    {
        ModelFixture::SetUp();
        ASSERT_TRUE(Model().InitDB("dravnel.db"));
    }
    void TearDown() override
    {
        // The index outlives the fixture. Without this, phone numbers of one test could be found
        // by the next.
        ContactHash::Free();
        ModelFixture::TearDown();
    }

    Core::DataBaseProvider& Provider() { return *Model().GetDataBaseProvider(); }

    /// Stores a contact as the start-up finds it; returns its id.
    size_t Store(Contact::Type type, const wxString& name, const wxString& phone = wxString())
    {
        // Goes straight to the provider and so bypasses the model's popups and phone index. A test
        // that needs the number in the index adds it itself. The id is read after the insert,
        // which assigns it.
        Contact contact(type, name);
        contact.SetPhone1(phone);
        EXPECT_TRUE(Provider().AddNewContact(&contact));
        return contact.GetId();
    }
    /// The model's list of all contacts as the start-up loads it: by name.
    void LoadStartUpContacts()
    {
        // Tests pick contacts by position and rely on this order; with names A to E, position 3 is
        // "D".
        Model().GetContacts().SetSortedBy(Core::ContactItems::SORT_NAME);
        ASSERT_TRUE(Provider().LoadContacts(Contact::CONTACT_NOT_SET, &Model().GetContacts()));
    }
    wxString MapsFolder() const { return Home() + "files" + wxFileName::GetPathSeparator() + "maps"; }
    wxString MapsFile(const wxString& name) const { return MapsFolder() + wxFileName::GetPathSeparator() + name; }
    size_t Count(const wxString& sql)
    {
        // A failed query fails the test and prints its SQL, so the initial 0 cannot pass for a
        // real count of no rows.
        size_t count = 0;
        EXPECT_TRUE(Provider().GetCount(sql, count)) << sql;
        return count;
    }
};

TEST_F(ModelContactsTest, PopupsRegisteringLaterCopyTheFirstOneIncludingNewContacts)
{
    // Stored out of name order, so the expected list also proves the sorting.
    Store(Contact::CONTACT_DEALER, "Bmw Dealer");
    Store(Contact::CONTACT_PRIVATE, "Anna");
    Store(Contact::CONTACT_DEALER, "Cars A");
    LoadStartUpContacts();

    SellerListDouble first;
    Model().RegisterContact(&first);
    EXPECT_EQ((Names{"Anna", "Bmw Dealer", "Cars A"}), first.Names());
    EXPECT_EQ((std::vector<bool>{true, false, false}),
              (std::vector<bool>{first.entries[0].isPrivate, first.entries[1].isPrivate, first.entries[2].isPrivate}));
    EXPECT_EQ(3u, first.counted);

    // Added while `first` is registered. The start-up list does not take up the new contact, so
    // the four entries of `second` can come from `first` alone.
    Contact zora(Contact::CONTACT_PRIVATE, "Zora");
    ASSERT_TRUE(Model().AddNewContact(&zora));
    SellerListDouble second;
    Model().RegisterContact(&second);
    EXPECT_EQ(first.entries, second.entries);
    EXPECT_EQ(4u, second.counted);

    Contact paul(Contact::CONTACT_PRIVATE, "Paul");
    ASSERT_TRUE(Model().AddNewContact(&paul));
    for (SellerListDouble* popup : {&first, &second})
    {
        ASSERT_EQ(5u, popup->entries.size());
        // Paul stands behind Zora although his name sorts before hers: new entries are appended,
        // not sorted in.
        EXPECT_EQ((SellerListDouble::Entry{paul.GetId(), "Paul", true}), popup->entries.back());
        EXPECT_EQ(5u, popup->counted);
    }

    // A rename changes the entry where it stands; it stays the last one in both popups.
    paul.SetName("Paul M.");
    ASSERT_TRUE(Model().UpdateContact(&paul));
    EXPECT_EQ("Paul M.", first.entries.back().name);
    EXPECT_EQ("Paul M.", second.entries.back().name);

    // With every popup gone, the next one shows the contacts of the start-up again.
    Model().UnRegisterContact(&first);
    Model().UnRegisterContact(&second);
    // Zora and Paul are still in the database but were not put into the start-up list, so three
    // names come back instead of five.
    SellerListDouble late;
    Model().RegisterContact(&late);
    EXPECT_EQ((Names{"Anna", "Bmw Dealer", "Cars A"}), late.Names());
    // The popups are locals and the model works through the pointers it was given, so each has to
    // be unregistered before it goes out of scope.
    Model().UnRegisterContact(&late);
}

TEST_F(ModelContactsTest, DeletingThreeContactsRemovesTheirEntriesFilesAndIndexKeys)
{
    std::vector<size_t> ids;
    for (const char* name : {"A", "B", "C", "D", "E"})
        ids.push_back(Store(Contact::CONTACT_DEALER, name, wxString("0800-") + name));
    LoadStartUpContacts();
    Contact* first = Model().GetContacts()[0]->GetItem()->GetContact();
    // Puts A's number into the index first; otherwise the later check that "0800-A" finds nothing
    // would hold without any deletion.
    ContactHash::GetInstance()->AddToHash(*first);
    ASSERT_TRUE(Provider().CreateDB(wxString::Format(
        "INSERT INTO CatalogItem(pageID, globalPageId, contactId, stateTypeId, "
        "progressStateId, dateCreated, currencyId, mark, model, modelVariant) VALUES(1, 1, %zu, 0, 0, 0, 800, "
        "'M', 'X', 'V');",
        ids[0])));
    // Some of the picture files exist, some do not.
    ModelFixture::Touch(MapsFile(wxString::Format("%zu.png", ids[0])));
    // C is deleted below and loses its logo, while B stays and must keep the one made next. E has
    // no file at all, which must not make the deletion fail.
    ModelFixture::Touch(MapsFile(wxString::Format("logo_%zu", ids[2])));
    ModelFixture::Touch(MapsFile(wxString::Format("logo_%zu", ids[1])));

    SellerListDouble one, two;
    Model().RegisterContact(&one);
    Model().RegisterContact(&two);
    Core::ArraySizeT doomed;
    // Picks A, C and E: the first, a middle and the last entry, with survivors in between.
    // Positions shift after each removal, so removing by stale positions would hit B or D.
    for (size_t i : {0, 2, 4})
        doomed.Add(ids[i]);
    ASSERT_TRUE(Model().DeleteContacts(doomed));

    for (SellerListDouble* popup : {&one, &two})
    {
        EXPECT_EQ((Names{"B", "D"}), popup->Names());
        EXPECT_EQ(2u, popup->counted);
    }
    EXPECT_EQ(2u, Count("SELECT COUNT(*) FROM Contact"));
    // Passes whether the offer of the deleted contact is removed or merely has its contactId set
    // to 0.
    EXPECT_EQ(0u, Count("SELECT COUNT(*) FROM CatalogItem WHERE contactId != 0"));
    EXPECT_EQ(0u, ContactHash::GetInstance()->GetContactIdByPhone("0800-A"));
    EXPECT_FALSE(wxFileExists(MapsFile(wxString::Format("%zu.png", ids[0]))));
    EXPECT_FALSE(wxFileExists(MapsFile(wxString::Format("logo_%zu", ids[2]))));
    EXPECT_TRUE(wxFileExists(MapsFile(wxString::Format("logo_%zu", ids[1]))));

    // One at a time, without any picture file.
    Contact* d = Model().GetContacts()[3]->GetItem()->GetContact();
    // The start-up list is not shortened by the deletion above, so D is still at position 3.
    // Without A, C and E the list would have just two entries.
    ASSERT_EQ("D", d->GetName());
    ASSERT_TRUE(Model().DeleteContact(d));
    EXPECT_EQ((Names{"B"}), one.Names());
    EXPECT_EQ((Names{"B"}), two.Names());
    Model().UnRegisterContact(&one);
    Model().UnRegisterContact(&two);
}

TEST_F(ModelContactsTest, WithoutPopupsOnlyDatabaseIndexAndFilesChange)
{
    CatalogItem offer;
    Contact contact(Contact::CONTACT_DEALER, "Autohaus");
    contact.SetPhone1("0301234");
    contact.SetSourceCatalogItem(&offer);
    ASSERT_TRUE(Model().AddNewContact(&contact));
    // Saving the contact writes its new id back into the offer it was made from.
    EXPECT_EQ(contact.GetId(), offer.GetContactId());
    EXPECT_EQ(contact.GetId(), ContactHash::GetInstance()->GetContactIdByPhone("0301234"));
    EXPECT_EQ(0u, FileCount(MapsFolder())) << "no logo address, no file";

    contact.SetPhone1("0309999");
    ASSERT_TRUE(Model().UpdateContact(&contact));
    // The old number has to leave the index when the new one enters, or a lookup of 0301234 would
    // still lead to this contact.
    EXPECT_EQ(0u, ContactHash::GetInstance()->GetContactIdByPhone("0301234"));
    EXPECT_EQ(contact.GetId(), ContactHash::GetInstance()->GetContactIdByPhone("0309999"));

    ModelFixture::Touch(MapsFile(wxString::Format("%zu.png", contact.GetId())));
    ASSERT_TRUE(Model().DeleteContact(&contact));
    EXPECT_FALSE(wxFileExists(MapsFile(wxString::Format("%zu.png", contact.GetId()))));
    EXPECT_EQ(0u, ContactHash::GetInstance()->GetContactIdByPhone("0309999"));
    EXPECT_EQ(0u, Count("SELECT COUNT(*) FROM Contact"));
    EXPECT_TRUE(Model().GetContacts().IsEmpty()) << "the list of the start-up is not changed";
}

TEST_F(ModelContactsTest, DatabaseFailureChangesNothingElse)
{
    const size_t id = Store(Contact::CONTACT_DEALER, "Kept", "0301");
    LoadStartUpContacts();
    SellerListDouble popup;
    Model().RegisterContact(&popup);
    Contact* kept = Model().GetContacts()[0]->GetItem()->GetContact();
    ContactHash::GetInstance()->AddToHash(*kept);
    ModelFixture::Touch(MapsFile(wxString::Format("%zu.png", id)));
    // From here on SQLite refuses inserts, updates and deletes on Contact, while reads still work.
    // The contact has to be stored before this, or its own insert would be refused too.
    ASSERT_TRUE(Provider().CreateDB(
        "CREATE TRIGGER refuseInsert BEFORE INSERT ON Contact BEGIN SELECT RAISE(FAIL, 'refused'); END;"
        "CREATE TRIGGER refuseUpdate BEFORE UPDATE ON Contact BEGIN SELECT RAISE(FAIL, 'refused'); END;"
        "CREATE TRIGGER refuseDelete BEFORE DELETE ON Contact BEGIN SELECT RAISE(FAIL, 'refused'); END;"));

    LogCapture log;
    Contact added(Contact::CONTACT_PRIVATE, "New");
    added.SetPhone1("0302");
    EXPECT_FALSE(Model().AddNewContact(&added));
    EXPECT_EQ("refused", Model().GetErrorInfo()) << "the database's reason is kept for the caller";
    // `kept` is the object inside the start-up list, so its name changes in memory although the
    // update is refused. The popup must still show "Kept", which proves that it is changed after
    // the database has agreed and not before.
    kept->SetName("Renamed");
    kept->SetPhone1("0303");
    EXPECT_FALSE(Model().UpdateContact(kept));
    EXPECT_EQ("refused", Model().GetErrorInfo());
    EXPECT_FALSE(Model().DeleteContact(kept));
    // Deletion of several contacts is a separate call from that of a single one, so its failure is
    // checked as well.
    Core::ArraySizeT ids;
    ids.Add(id);
    EXPECT_FALSE(Model().DeleteContacts(ids));

    EXPECT_EQ((Names{"Kept"}), popup.Names());
    EXPECT_EQ(0u, ContactHash::GetInstance()->GetContactIdByPhone("0302"));
    // The old number still leads to the contact: neither the refused update nor the two refused
    // deletions touched the index.
    EXPECT_EQ(id, ContactHash::GetInstance()->GetContactIdByPhone("0301"));
    EXPECT_TRUE(wxFileExists(MapsFile(wxString::Format("%zu.png", id))));
    Model().UnRegisterContact(&popup);
}

TEST_F(ModelContactsTest, LogoFromALocalServerIsSavedUnderTheContactId)
{
    // The smallest PNG: one transparent pixel.
    static const char pixel[] =
        "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x01\0\0\0\x01\x08\x06\0\0\0\x1f\x15\xc4\x89\0\0\0\r"
        "IDATx\x9c"
        "c\0\x01\0\0\x05\0\x01\r\n-\xb4\0\0\0\0IEND\xae\x42\x60\x82";
    // The length is passed because the data contains zero bytes, at which a string built from the
    // pointer alone would stop. The minus one drops the terminating zero of the literal. The
    // literal is split before the letter c because a hex escape would swallow it as a further
    // digit.
    const std::string png(pixel, sizeof(pixel) - 1);
    TestHttpServer server;
    server.AddStatic("/logo.png", "image/png", png);
    DownloadingHost host;
    // A second model on the same database file, so that pictures go through DownloadingHost. The
    // host is declared first and therefore destroyed after the model that refers to it.
    Core::ModelApp model(host, m_accounts, m_installation);
    ASSERT_TRUE(model.InitDB("dravnel.db"));

    Contact contact(Contact::CONTACT_DEALER, "Logo GmbH");
    contact.SetLogoAddress(wxString::FromUTF8(server.Url("/logo.png")));
    ASSERT_TRUE(model.AddNewContact(&contact));
    EXPECT_EQ((Names{wxString::FromUTF8(server.Url("/logo.png"))}), host.fetched);
    // The file name contains the contact's id, which exists once the row is inserted, so the logo
    // is saved after the insert.
    EXPECT_EQ(png, ReadBytes(MapsFile(wxString::Format("logo_%zu", contact.GetId()))));

    // A logo that cannot be fetched does not stop the contact.
    Contact missing(Contact::CONTACT_DEALER, "No Logo");
    missing.SetLogoAddress(wxString::FromUTF8(server.Url("/status/404")));
    {
        LogCapture log;
        ASSERT_TRUE(model.AddNewContact(&missing));
    }
    EXPECT_NE(0u, missing.GetId());
    EXPECT_FALSE(wxFileExists(MapsFile(wxString::Format("logo_%zu", missing.GetId()))));
}

TEST_F(ModelContactsTest, RereadingFillsTheContactViewsListWithOneType)
{
    Store(Contact::CONTACT_PRIVATE, "Zoe");
    Store(Contact::CONTACT_DEALER, "Dealer");
    Store(Contact::CONTACT_PRIVATE, "Adam");
    Core::ContactItems& list = *Model().GetStorageData()->GetContacts();
    list.SetSortedBy(Core::ContactItems::SORT_NAME);
    // Collects the names row by row and skips group rows, asking just the others for a contact.
    auto names = [&list]()
    {
        Names shown;
        for (size_t row = 0; row < list.GetCount(); ++row)
            if (!list[row]->IsGroup())
                shown.push_back(list[row]->GetItem()->GetContact()->GetName());
        return shown;
    };
    ASSERT_TRUE(Model().RereadContacts(Contact::CONTACT_PRIVATE));
    EXPECT_EQ((Names{"Adam", "Zoe"}), names());
    // Reading again replaces the rows. If it appended them, Adam and Zoe would appear twice.
    // CONTACT_NOT_SET takes both types.
    ASSERT_TRUE(Model().RereadContacts(Contact::CONTACT_NOT_SET));
    EXPECT_EQ((Names{"Adam", "Dealer", "Zoe"}), names());
}

} // namespace

} // namespace Dravnel::Test
