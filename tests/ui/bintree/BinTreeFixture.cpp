/*
 * Sets up a recycle-bin page wired to a search page, together with the database rows, photo files
 * and in-memory hashes that the bin tests examine. Store writes an offer to these places and
 * remembers its photo tag; LoadCounts then reads the counters from the database, so it has to
 * follow the stores whose counts matter. Activate, Command and SelectInBinList drive the page
 * through events, as a user would. Kept, Gone, IsFavorite and IsBinned query the database file
 * over a connection of their own, so they see what was really written and not what the widgets
 * show.
 */
#include "BinTreeFixture.h"

#include "core/model/StorageData.h"
#include "data/ArrayFavoriteFolders.h"
#include "data/ArraySortedSizeT.h"
#include "data/CatalogItem.h"
#include "data/CatalogItems.h"
#include "data/CombinationCriteria.h"
#include "data/CounterHash.h"
#include "data/ExistMessageHash.h"
#include "data/FavoriteFolder.h"
#include "data/FavoriteHash.h"
#include "data/ItemOrGroupData.h"
#include "data/ShortIndexStruct.h"
#include "data/WebPage.h"
#include "data/WebSite.h"
#include "database/DataBaseProvider.h"
#include "ui/bintree/BinItemsViewControler.h"
#include "ui/bintree/BinTree.h"
#include "ui/controls/MessageListBox.h"
#include "ui/filtertree/FilterTree.h"
#include "ui/messview/MessagesView.h"
#include "ui/screens/messagesscreen/MessagesScreen.h"

#include <sqlite3.h>
#include <wx/ffile.h>
#include <wx/filename.h>

namespace Dravnel::Test
{

namespace
{

// Built from the id alone, so InDuplicateIndex can form the same key again without having stored
// it.
wxString Key(size_t id) { return wxString::Format("key%zu", id); }

// One file is written per entry. Kept compares the number of files found with 3, so it has to
// change together with this list.
const char* const PhotoSizes[] = {"S", "M", "F"};

} // namespace

BinTreeFixture::BinTreeFixture() : m_dataDir(Model().GetDataDir()) {}

BinTreeFixture::~BinTreeFixture()
{
    // The search page must let go of the bin before the bin is deleted, or it would keep a
    // dangling pointer. m_tree is null in a test that never made the pages.
    if (m_tree)
        m_tree->SetBinTree(nullptr);
    delete m_bin;
    m_bin = nullptr;
}

UI::BinTree* BinTreeFixture::MakeBin()
{
    MakeTree();
    m_bin = new UI::BinTree(m_navigator, UI::BinTree::ID_PAGE);
    m_navigator->GetSizer()->Add(m_bin, 1, wxEXPAND);
    m_bin->SetFilterTree(m_tree);
    m_tree->SetBinTree(m_bin);
    m_bin->SetCaptionText("Recycle Bin");
    m_bin->SetContainer(m_container);
    // Filled only after the search page, caption and container are set, so the page is fully wired
    // when its nodes are made.
    m_bin->Fill();
    m_navigator->Layout();
    return m_bin;
}

// Ends with a separator because callers append the file name directly.
wxString BinTreeFixture::PhotoFolder() const { return m_dataDir + "photos" + wxFileName::GetPathSeparator(); }

size_t BinTreeFixture::Store(size_t pageId, int state)
{
    // Static, so the tag does not repeat within one run of the program: the first offer gets p1
    // and the files Sp1.jpg, Mp1.jpg and Fp1.jpg.
    static size_t serial = 0;
    const wxString tag = wxString::Format("p%zu", ++serial);
    wxFileName::Mkdir(PhotoFolder(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    for (const char* size : PhotoSizes)
        wxFFile(PhotoFolder() + size + tag + ".jpg", "w").Write("jpg");

    Core::CatalogItem offer;
    offer.SetPageID(pageId);
    offer.SetGlobalPageId(100);
    offer.SetLangID(1);
    offer.SetStateTypeId(state);
    offer.SetDateCreated(wxDateTime(static_cast<time_t>(1700000000)));
    offer.SetCurrencyId(801);
    offer.SetMark("mark");
    offer.SetShortIndex(new Core::ShortIndexStruct());
    offer.SetImages("0;;" + PhotoFolder() + ";" + tag);
    EXPECT_TRUE(Model().GetDataBaseProvider()->AddCatalogItem(&offer));
    // Read after the insert, since this is the id by which the later queries find the offer.
    const size_t id = offer.GetId();
    m_photoTags[id] = tag;

    sqlite3* db = nullptr;
    sqlite3_open((m_dataDir + "dravnel.db").utf8_str(), &db);
    // Kept expects exactly one such row per offer, so leaving this insert out would make it fail
    // for each stored offer.
    const std::string insert =
        wxString::Format("INSERT INTO CatalogIndex VALUES (%zu, 100, 9, 1, NULL, NULL, %zu)", pageId, id).utf8_string();
    EXPECT_EQ(SQLITE_OK, sqlite3_exec(db, insert.c_str(), nullptr, nullptr, nullptr));
    sqlite3_close(db);

    Core::ExistMessageHash* duplicates = Core::ExistMessageHash::GetInstance();
    duplicates->InitHash(pageId);
    duplicates->AddToHash(pageId, Key(id), id);
    return id;
}

void BinTreeFixture::MakeFavorite(size_t id)
{
    Core::ArrayFavoriteFolders folders;
    ASSERT_TRUE(Model().GetDataBaseProvider()->LoadFavoriteFolders(&folders));
    ASSERT_GT(folders.GetCount(), 0u);
    ASSERT_TRUE(Model().GetDataBaseProvider()->MarkCatalogItemAsFavorite(id, folders[0]));
    // A favourite is recorded twice, in the database and in this hash; both have to agree for the
    // page and the checks to see the same thing.
    Core::FavoriteHash::GetInstance()->AddToHash(id);
    for (size_t i = 0; i < folders.GetCount(); ++i)
        delete folders[i];
}

void BinTreeFixture::LoadCounts()
{
    Core::CounterHash* counters = Core::CounterHash::GetInstance();
    for (Core::WebSite* site : Model().GetStorageData()->GetSites())
    {
        counters->InitCounts(site);
        for (Core::WebPage* page : site->GetWebPages())
        {
            Core::CombinationCriteria node(page);
            Core::ArraySortedSizeT all(Core::CompareIds), fresh(Core::CompareIds), binned(Core::CompareIds),
                freshBinned(Core::CompareIds);
            ASSERT_TRUE(Model().GetDataBaseProvider()->FillCatalogIds(&node, all, fresh, binned, freshBinned));
            // Both calls take the new ids before the full list. The two arrays have the same type,
            // so swapping them would compile and only give wrong counts.
            counters->InitCounts(page, std::move(fresh), std::move(all));
            counters->InitDeletedCounts(page, std::move(freshBinned), std::move(binned));
        }
    }
}

void BinTreeFixture::Activate(const wxDataViewItem& item)
{
    // The node is selected first, so a handler that looks at the selection finds the same node as
    // the one in the event. ProcessEvent returns after the handlers have run.
    m_bin->Select(item);
    wxDataViewEvent event(wxEVT_DATAVIEW_ITEM_ACTIVATED, m_bin, item);
    m_bin->GetEventHandler()->ProcessEvent(event);
}

void BinTreeFixture::Command(const wxDataViewItem& item, int id)
{
    m_bin->Select(item);
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(m_bin);
    m_bin->GetEventHandler()->ProcessEvent(event);
}

wxDataViewItem BinTreeFixture::BinRow(const wxString& site) const
{
    const wxDataViewItem all = m_bin->GetAllCarsItem();
    if (site.empty())
        return all;
    wxDataViewItemArray children;
    m_bin->GetStore()->GetChildren(all, children);
    // Compares the text shown in the tree. An unknown name gives an invalid item, so callers can
    // test the result with IsOk.
    for (const wxDataViewItem& item : children)
        if (m_bin->GetStore()->GetItemText(item) == site)
            return item;
    return wxDataViewItem();
}

std::vector<wxString> BinTreeFixture::BinChildren() const
{
    wxDataViewItemArray children;
    m_bin->GetStore()->GetChildren(m_bin->GetAllCarsItem(), children);
    std::vector<wxString> names;
    for (const wxDataViewItem& item : children)
        names.push_back(m_bin->GetStore()->GetItemText(item));
    return names;
}

long BinTreeFixture::BinNew(const wxDataViewItem& item) const
{
    wxVariant value;
    // Column 1 holds the number of new offers; BinTotal reads the total from column 2.
    m_bin->GetStore()->GetValue(value, item, 1);
    return value.GetLong();
}

long BinTreeFixture::BinTotal(const wxDataViewItem& item) const
{
    wxVariant value;
    m_bin->GetStore()->GetValue(value, item, 2);
    return value.GetLong();
}

long BinTreeFixture::Scalar(const wxString& sql) const
{
    sqlite3* db = nullptr;
    sqlite3_open((m_dataDir + "dravnel.db").utf8_str(), &db);
    sqlite3_stmt* statement = nullptr;
    // Stays -1 when the query cannot be prepared or gives no row, so a failed query is not
    // mistaken for a count of 0 and Gone cannot pass by accident.
    long value = -1;
    if (sqlite3_prepare_v2(db, sql.utf8_str(), -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
        value = static_cast<long>(sqlite3_column_int64(statement, 0));
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return value;
}

size_t BinTreeFixture::PhotoFiles(size_t id) const
{
    const auto tag = m_photoTags.find(id);
    if (tag == m_photoTags.end())
        return 0;
    size_t files = 0;
    for (const char* size : PhotoSizes)
        files += wxFileExists(PhotoFolder() + size + tag->second + ".jpg") ? 1 : 0;
    return files;
}

bool BinTreeFixture::Kept(size_t id) const
{
    return Scalar(wxString::Format("SELECT COUNT(*) FROM CatalogItem WHERE catalogId=%zu", id)) == 1 &&
           Scalar(wxString::Format("SELECT COUNT(*) FROM ShortCatalogIndex WHERE catalogItemID=%zu", id)) == 1 &&
           Scalar(wxString::Format("SELECT COUNT(*) FROM CatalogIndex WHERE catalogItemID=%zu", id)) == 1 &&
           PhotoFiles(id) == 3;
}

// Stricter than the opposite of Kept: an offer deleted from only some places is neither kept nor
// gone, which is why tests often check both.
bool BinTreeFixture::Gone(size_t id) const
{
    return Scalar(wxString::Format("SELECT COUNT(*) FROM CatalogItem WHERE catalogId=%zu", id)) == 0 &&
           Scalar(wxString::Format("SELECT COUNT(*) FROM ShortCatalogIndex WHERE catalogItemID=%zu", id)) == 0 &&
           Scalar(wxString::Format("SELECT COUNT(*) FROM CatalogIndex WHERE catalogItemID=%zu", id)) == 0 &&
           PhotoFiles(id) == 0;
}

bool BinTreeFixture::IsFavorite(size_t id) const
{
    return Scalar(wxString::Format("SELECT COUNT(*) FROM FavoriteCatalogItem WHERE catalogItemID=%zu", id)) > 0;
}

bool BinTreeFixture::IsBinned(size_t id) const
{
    // The bit is set in states 2 and 3 and clear in 0 and 1. A missing offer gives -1 and so
    // counts as not binned.
    return Scalar(wxString::Format("SELECT stateTypeId&2 FROM CatalogItem WHERE catalogId=%zu", id)) == 2;
}

bool BinTreeFixture::InDuplicateIndex(size_t id) const
{
    const long page = Scalar(wxString::Format("SELECT pageID FROM CatalogItem WHERE catalogId=%zu", id));
    return Core::ExistMessageHash::GetInstance()->IsExist(static_cast<size_t>(page), Key(id));
}

std::vector<size_t> BinTreeFixture::Ids(const Core::CatalogItems* items)
{
    std::vector<size_t> ids;
    if (!items)
        return ids;
    for (size_t row = 0; row < items->GetCount(); ++row)
    {
        const Core::ItemOrGroupData* line = items->Item(row);
        // Group lines hold no offer and are skipped, so a position in the result is not a row
        // number of the list.
        if (!line->IsGroup())
            ids.push_back(line->GetItem()->GetCatalogItem()->GetId());
    }
    return ids;
}

int BinTreeFixture::BinListRow(size_t id) const
{
    const Core::CatalogItems* items = m_bin->GetControler()->GetItemsView();
    // Group lines are counted here, so the result can be passed to the list box as a row.
    for (size_t row = 0; items && row < items->GetCount(); ++row)
    {
        const Core::ItemOrGroupData* line = items->Item(row);
        if (!line->IsGroup() && line->GetItem()->GetCatalogItem()->GetId() == id)
            return static_cast<int>(row);
    }
    return -1;
}

void BinTreeFixture::SelectInBinList(std::initializer_list<size_t> ids)
{
    UI::MessagesView* view = m_bin->GetMessageScreen()->GetItemsView(false);
    UI::Controls::MessageListBox* body = view->GetBody();
    body->DeselectAll();
    int last = -1;
    for (size_t id : ids)
    {
        last = BinListRow(id);
        ASSERT_GE(last, 0) << id;
        body->Select(static_cast<size_t>(last), true);
    }
    // Selecting rows from code does not send this event, so it is sent once by hand, after the
    // last row, for the page to learn of the selection.
    wxCommandEvent event(wxEVT_LISTBOX, body->GetId());
    event.SetEventObject(body);
    event.SetInt(last);
    body->GetEventHandler()->ProcessEvent(event);
}

} // namespace Dravnel::Test
