/*
 * Checks how the user's stored choice of sites is merged with the list the service offers. Store
 * and Stored translate between the settings value and plain Entry records, so a test writes a
 * choice, lets the client merge, and compares the result as a whole. The offer itself is placed in
 * the service's data. The last test needs no service: it checks the flat list form that the
 * settings use.
 */
#include "ServiceFixture.h"
#include "configuration/FieldInfo.h"
#include "configuration/Settings.h"
#include "core/authentication/SiteDownloadingInfo.h"

#include <wx/variant.h>

using namespace Dravnel;
using namespace Dravnel::Test;
using ContentService::Fault;
using Core::SiteDownloadingInfo;

namespace
{

// Returns a reference into the settings, so Store changes the very value that the client's merge
// reads and writes.
wxVariant& StoredChoice()
{
    return Configuration::Settings::GetInstance()->GetField("Core", "DownloadingSites")->GetValue();
}

// A plain copy of one stored site that can be written as a braced list, compared as a whole and
// printed when a check fails.
struct Entry
{
    std::string group;
    int siteId;
    int langId;
    std::string caption;
    int listed;
    bool download;

    bool operator==(const Entry& other) const
    {
        return group == other.group && siteId == other.siteId && langId == other.langId && caption == other.caption &&
               listed == other.listed && download == other.download;
    }
};

// GoogleTest uses this operator to show an entry in a failure message instead of its raw bytes.
std::ostream& operator<<(std::ostream& out, const Entry& e)
{
    return out << "{" << e.group << "," << e.siteId << "," << e.langId << "," << e.caption << "," << e.listed << ","
               << e.download << "}";
}

// Replaces the whole choice; an empty list stands for a user who has not chosen yet.
void Store(const std::vector<Entry>& entries)
{
    Core::ArraySitesToDownloading list;
    for (const Entry& e : entries)
        list.push_back(std::make_unique<SiteDownloadingInfo>(wxString::FromUTF8(e.group), e.siteId, e.langId,
                                                             wxString::FromUTF8(e.caption), e.listed, e.download));
    SiteDownloadingInfo::Assign(list, StoredChoice());
}

std::vector<Entry> Stored()
{
    std::vector<Entry> entries;
    for (const auto& e : SiteDownloadingInfo::Convert(StoredChoice()))
        entries.push_back({std::string(e->m_groupCaption.utf8_str()), e->m_siteId, e->m_langId,
                           std::string(e->m_siteCaption.utf8_str()), e->m_listed, e->m_download});
    return entries;
}

Dravnel::ContentService::SiteEntry Offered(const std::string& group, int siteId, int langId, const std::string& caption,
                                           int listed = 1)
{
    Dravnel::ContentService::SiteEntry site;
    site.groupCaption = group;
    site.siteId = siteId;
    site.langId = langId;
    site.siteCaption = caption;
    site.listed = listed;
    return site;
}

} // namespace

class SiteChoiceTest : public ServiceFixture
{
protected:
    void Offer(std::vector<Dravnel::ContentService::SiteEntry> sites)
    {
        // The service may read the list while it answers, so it is swapped under the lock, which
        // is freed on return.
        std::lock_guard<std::mutex> guard(m_service.Data().lock);
        m_service.Data().sites = std::move(sites);
    }
};

TEST_F(SiteChoiceTest, MergeFollowsTheServiceAndKeepsTheUsersFlags)
{
    struct Case
    {
        const char* name;
        std::vector<Entry> stored;
        std::vector<Entry> expected;
        // Site and language numbers in turn, for the entries whose download flag is set: {1, 1, 5,
        // 2} means site 1 in language 1 and site 5 in language 2.
        std::vector<int> pairs;
    };
    // The service decides which sites exist, their order, captions and listed value; the user's
    // download flag is the one thing kept. In the last case only 5/2 is stored, with its flag
    // cleared: 1/1 and 5/1 are put before it with the flag set, 5/2 stays cleared, and the pairs
    // are 1, 1, 5, 1.
    const std::vector<Case> cases = {
        {"empty choice: every offered site chosen",
         {},
         {{"G", 1, 1, "All", 1, true}, {"Cars", 5, 1, "Five", 1, true}, {"Cars", 5, 2, "Five de", 0, true}},
         {1, 1, 5, 1, 5, 2}},
        {"a cleared flag stays cleared, captions follow the service",
         {{"old", 1, 1, "old", 0, true}, {"old", 5, 1, "old", 0, false}, {"old", 5, 2, "old", 1, true}},
         {{"G", 1, 1, "All", 1, true}, {"Cars", 5, 1, "Five", 1, false}, {"Cars", 5, 2, "Five de", 0, true}},
         {1, 1, 5, 2}},
        {"sites gone from the service are removed, in the middle and at the end",
         {{"G", 1, 1, "All", 1, true},
          {"x", 3, 1, "gone", 1, true},
          {"Cars", 5, 1, "Five", 1, false},
          {"y", 9, 1, "gone too", 1, true}},
         {{"G", 1, 1, "All", 1, true}, {"Cars", 5, 1, "Five", 1, false}, {"Cars", 5, 2, "Five de", 0, true}},
         {1, 1, 5, 2}},
        {"a new site before a stored one is inserted in order",
         {{"Cars", 5, 2, "Five de", 0, false}},
         {{"G", 1, 1, "All", 1, true}, {"Cars", 5, 1, "Five", 1, true}, {"Cars", 5, 2, "Five de", 0, false}},
         {1, 1, 5, 1}},
    };
    // Offered once for all cases. The third site has listed 0 and must still be merged and paired
    // like the others.
    Offer({Offered("G", 1, 1, "All"), Offered("Cars", 5, 1, "Five"), Offered("Cars", 5, 2, "Five de", 0)});
    auto client = SignedInDealer();
    for (const Case& c : cases)
    {
        // Overwrites the result of the case before, so the cases do not build on each other.
        Store(c.stored);
        const wxArrayInt pairs = client->GetAndMergeSitesFromServer();
        EXPECT_EQ(c.pairs, std::vector<int>(pairs.begin(), pairs.end())) << c.name;
        EXPECT_EQ(c.expected, Stored()) << c.name;
    }
    const auto request = LastParameters("getAllSites");
    EXPECT_EQ("42", request.get("userID"));
    EXPECT_EQ("3", request.get("langID"));
    EXPECT_EQ("C-42", request.get("clientID"));
}

TEST_F(SiteChoiceTest, UnansweredOrBusyListLeavesTheChoiceAlone)
{
    auto client = SignedInDealer();
    // The flag is cleared because a site added anew would have it set, so a list rebuilt by
    // mistake would show.
    const std::vector<Entry> before = {{"G", 1, 1, "All", 1, false}};
    for (const Fault fault : {Fault::Busy, Fault::Failed, Fault::Denied, Fault::ErrorData})
    {
        Store(before);
        m_service.SetFault("getAllSites", fault);
        // The service keeps every request since its start, so only the growth of the list counts
        // for this round.
        const size_t requestsBefore = m_service.Received().size();
        EXPECT_TRUE(client->GetAndMergeSitesFromServer().empty());
        EXPECT_EQ(before, Stored());
        // A busy service is asked twice; a failed request is tried twice by the request layer.
        const size_t expectedRequests = fault == Fault::Busy || fault == Fault::Failed ? 2 : 1;
        EXPECT_EQ(expectedRequests, m_service.Received().size() - requestsBefore) << static_cast<int>(fault);
    }
    m_service.SetFault("getAllSites", Fault::None);
    // The service now answers properly but offers nothing. That must not be taken as "all sites
    // are gone", which would wipe the user's choice.
    Offer({});
    Store(before);
    EXPECT_TRUE(client->GetAndMergeSitesFromServer().empty());
    EXPECT_EQ(before, Stored()) << "an empty <sites> value is no list";
}

TEST(SiteDownloadingInfo, ConvertIgnoresAnIncompleteLastEntry)
{
    // The settings keep the choice as one flat list with six values per entry: group, site,
    // language, caption, listed and download.
    wxVariant list(wxVariantList(), "DownloadingSites");
    for (int entry = 0; entry < 2; ++entry)
    {
        list.Append(wxVariant("group"));
        list.Append(wxVariant(10L + entry));
        list.Append(wxVariant(1L));
        list.Append(wxVariant("site"));
        list.Append(wxVariant(1L));
        list.Append(wxVariant(entry == 0));
    }
    // The thirteenth value begins a third entry that has no other parts. Convert must stop after
    // the two whole ones.
    list.Append(wxVariant("left over"));
    const Core::ArraySitesToDownloading entries = SiteDownloadingInfo::Convert(list);
    ASSERT_EQ(2u, entries.size());
    EXPECT_EQ(11, entries[1]->m_siteId);
    EXPECT_TRUE(entries[0]->m_download);
    EXPECT_FALSE(entries[1]->m_download);

    // Writing into the same list replaces its content: 2 entries of 6 values make 12, so the
    // left-over value is gone, while the list keeps its name.
    SiteDownloadingInfo::Assign(entries, list);
    EXPECT_EQ(12u, list.GetCount());
    EXPECT_EQ("DownloadingSites", list.GetName());
}
