#pragma once

#include "data/ArraySortedSizeT.h"
#include "data/CatalogItem.h"
#include "data/Contact.h"
#include "database/DataBaseState.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>
#include <wx/arrstr.h>
#include <wx/datetime.h>
#include <wx/string.h>

struct sqlite3_stmt;

namespace Dravnel::Core
{

class ArrayCatalogs;
class ArrayFavoriteFolders;
class ArraySizeT;
class ArraySortedSizeT;
class CatalogItem;
class CatalogItemImages;
class CatalogItems;
class CombinationCriteria;
class ContactItems;
class DataBase;
class ExchangeRateInfo;
class FavoriteFolder;
class ILoading;
class Parameter;
class SearchCriteria;
class SearchCriteriaParameter;
class SearchCriterias;
class SqlQueryBuilder;
class WebPage;
class WebSite;
class WebSites;
struct ShortIndexStruct;

/// The only way to the local database: every operation that reads or writes the file is a
/// member of this class. Owned by the central model; used at the same time from the main
/// thread and the workflow commands' threads. Operations answer a boolean or null and never
/// throw; statement failures are logged by the connection.
class DataBaseProvider
{
public:
    /// Makes the connection for the file, not yet open.
    explicit DataBaseProvider(const wxString& dbFile);
    ~DataBaseProvider();
    DataBaseProvider(const DataBaseProvider&) = delete;
    DataBaseProvider& operator=(const DataBaseProvider&) = delete;

    /// Opens the connection and keeps the data-files folder; true when open. A file or folder
    /// that cannot be written is not opened. On failure the reason is kept for
    /// `GetExceptionInfo`.
    bool Create(const wxString& dataFolder);
    /// Runs a script (the schema on a new file) as one transaction.
    bool CreateDB(const wxString& sql);
    /// Compacts the file; the result is not reported.
    void OptimizeDataBase();
    /// True when the file is sound; otherwise the reason is kept for `GetExceptionInfo` and
    /// `GetDataBaseState` tells whether a repair applies (only to a damaged file). Reads
    /// the whole file.
    bool CheckDB();
    /// The check at start-up (`DataBase::StartCheckDB`): the lock and the tables at once, then
    /// every page read on a worker while this provider may go on reading. Nothing may be
    /// written through the provider until `FinishCheckDB` has answered. False, with the
    /// reason kept, when the first part fails already.
    bool StartCheckDB();
    /// The verdict of the check `StartCheckDB` began (`DataBase::FinishCheckDB`); otherwise
    /// as `CheckDB`. whileWaiting keeps the caller's window alive while the worker reads.
    bool FinishCheckDB(const std::function<void()>& whileWaiting = {});
    /// Waits until the running start-up check has read the file into the system's cache
    /// (`DataBase::WaitForFileRead`).
    void WaitForFileRead(const std::function<void()>& whileWaiting = {});
    /// Rebuilds the file, keeping the offers when full; progress may be null. Refused while
    /// another program holds the file, the reason then kept for `GetExceptionInfo`.
    bool RecoveryDataBase(bool full, bool (*progress)(int, int));
    /// For the user, the rows the last successful repair could not read
    /// (`DataBase::GetRepairLosses`); empty when it kept every row it was to keep.
    wxString GetRepairLosses() const;
    /// Whether the file lacks an index the schema gained after it was made
    /// (`DataBaseSchema::GetAddedIndexes`).
    bool HasMissingIndexes();
    /// Whether the file has an index of that name.
    bool HasIndex(const wxString& name);
    /// Builds the indexes the file lacks (the first start after the schema gained one; on a
    /// large file this reads every offer once), logging the start and the duration of each.
    /// False when one could not be built, the reason logged; the file works without it, only
    /// slower.
    bool AddMissingIndexes();
    /// What the last open, check or repair found out about the file.
    DataBaseState GetDataBaseState() const;
    void SetProgressCallBack(int (*fn)(void*), ILoading* loading);
    void ResetProgressCallBack();
    /// The last error text, which is then cleared.
    wxString GetExceptionInfo();
    wxString GetExceptionInfo(bool clear);

    /// count is the first column of the last row the statement yields (0 when none); false
    /// when it cannot be prepared or its first step fails.
    bool GetCount(const wxString& sql, size_t& count);
    /// Number of top-level search requests; 0 when the query fails.
    size_t GetCriteriaCount();
    /// Appends the first column of every row as an id.
    bool FillArrayCatalogIds(const wxString& sql, ArraySizeT& ids);
    /// Reads offer list rows (catalogId, dateCreated, price, manufactureDate, mileage, mark,
    /// model, zipCode, category, currencyId; a further column is ignored) into the list, in
    /// the statement's order, which must be the list's sort order. The offers are not loaded
    /// in full; the list owns them. False when the query fails.
    bool GetCatalogItemsShort(const wxString& sql, CatalogItems* items);
    /// As `GetCatalogItemsShort`, on a connection of its own opened for reading at the first
    /// call: for a worker thread (one at a time), so that a long list is read while the main
    /// thread and the engine go on with the shared connection. False when the statement fails
    /// or was interrupted (the list then holds the rows read before).
    bool GetCatalogItemsShortAside(const wxString& sql, CatalogItems* items);
    /// Makes a running `GetCatalogItemsShortAside` stop soon and answer false. Any thread.
    void InterruptReadAside();
    /// Replaces oldPath by newPath in the stored picture paths of every offer.
    void UpdatePaths(const wxString& oldPath, const wxString& newPath);

    /// Appends a stand-in for the global site built from its stored names in the language:
    /// its visible pages in row order, priority of type 0 and power 1.0, no network settings.
    /// The caller owns the new site. False, with sites unchanged, when no site row exists.
    bool FillOfflineData(WebSites& sites, int langId);
    /// The languages that have stored names of a global site, the language of the site row
    /// written last first. False, with nothing appended, when the query fails.
    bool GetOfflineLanguages(std::vector<int>& languages);
    /// Stores the names of the first global site in sites and its pages for the next off-line
    /// start; stored pages the site no longer has stay, marked hidden. All or nothing: on a
    /// failure the previous copy stays whole and the connection logs the statement.
    void UpdateOfflineData(WebSites& sites);

    // Favourite folders and the offers kept in them. A folder list passed in is a folder
    // together with all its descendants; main thread only.
    /// Appends every folder, parents before their children: the top folder first, then
    /// the folders of each parent together, parents in id order, each group by id. The
    /// caller owns the new folders. A folder whose parent row is missing is put under the
    /// top folder. False, with nothing appended, when the query fails.
    bool LoadFavoriteFolders(ArrayFavoriteFolders* folders);
    /// Inserts the folder under its parent and sets its id to the new row's; a folder
    /// without a parent is refused.
    bool AddNewFavoriteFolder(FavoriteFolder* folder);
    /// Saves name and notes; false when the folder is not stored.
    bool UpdateFavoriteFolder(FavoriteFolder* folder);
    /// The stored folder's id, name and notes, without a parent; null when there is none.
    std::unique_ptr<FavoriteFolder> GetFavoriteFolder(size_t folderId);
    /// Removes every offer link of the folders; false for an empty list.
    bool ClearFavoriteFolder(const ArrayFavoriteFolders& folders);
    /// Removes the offer links of the folders and the folders themselves, in one
    /// transaction; the top folder is never removed. A list without any other folder
    /// changes nothing and answers false. The offers stay.
    bool DeleteFavoriteFolder(const ArrayFavoriteFolders& folders);
    /// Links the offer to the folder; false when it is there already.
    bool MarkCatalogItemAsFavorite(size_t catalogId, FavoriteFolder* folder);
    /// Removes the offers from every folder; false for a missing or empty list.
    bool DeleteFavoriteCatalogItems(const ArraySizeT* catalogIds);
    /// Number of distinct offers kept in the folders; an empty list leaves count unchanged.
    bool ShowCountFavorite(const ArrayFavoriteFolders& folders, size_t& count);
    /// Adds the offer id of every link, one entry per link.
    void FillFavoriteIds(ArraySortedSizeT& ids);

    // Exchange rates and their sources; main thread only.
    /// Sets the stored rates in the object; rows of unknown currencies are passed over.
    bool FillRates(ExchangeRateInfo* rates);
    /// Replaces the stored rates with the object's, five decimals each, all or nothing.
    bool SaveRates(ExchangeRateInfo* rates);
    /// Adds the stored sources to the object, in front of the manual one.
    bool FillRatesSource(ExchangeRateInfo* rates);
    /// Replaces the stored sources with the object's, the manual one left out; all or nothing.
    bool SaveRatesSource(ExchangeRateInfo* rates);

    // Contacts
    /// Appends the contacts of one type (CONTACT_NOT_SET: every type) that pass the list's
    /// quick search and filter, in the list's sort order; the list owns them. True when the
    /// query ran.
    bool LoadContacts(Contact::Type type, ContactItems* items);
    /// Number of contacts of one type (CONTACT_NOT_SET: every type).
    bool ShowContactsCount(Contact::Type type, size_t& count);
    /// A new contact owned by the caller, or null when there is no such row.
    Contact* GetContactById(size_t contactId);
    /// A new contact owned by the caller from the current row of "SELECT ROWID,* FROM Contact".
    Contact* GetContact(sqlite3_stmt* stmt);
    /// Stores the contact, gives it the new id and links the stored offers without a contact
    /// that match it. True when the contact was stored; otherwise SQLite's reason is kept for
    /// `GetExceptionInfo`.
    bool AddNewContact(Contact* contact);
    /// Saves every field but the insertion date; on failure as `AddNewContact`.
    bool UpdateContact(const Contact* contact);
    /// Deletes the contacts and unlinks their offers in one transaction, so that no offer
    /// is left pointing at a missing contact.
    bool DeleteContact(const Contact* contact);
    bool DeleteContacts(const ArraySizeT& contactIds);
    /// Links the stored offers without a contact whose indexed contact fields match the
    /// contact; false when none matched or the query failed.
    bool UpdateContactIdInCatalogItems(Contact* contact) const;
    /// Appends the list's quick-search and filter conditions, each beginning with " AND".
    void InitSearchFilterQueryPart(ContactItems* items, wxString& sql) const;

    // Search requests
    /// Stores a new request, its values and, for a global request, its children, giving
    /// each its id. On false nothing of it stays stored and the ids are 0 again.
    bool InsertCriteria(SearchCriteria* criteria);
    /// Saves a stored request and its children (new children are inserted); each stored
    /// value keeps the date it was first saved with. The stored ones of `removedChildren`
    /// (children the user took off the request) are deleted in the same transaction. On
    /// false the stored rows are unchanged.
    bool UpdateCriteria(SearchCriteria* criteria, bool withParameters,
                        const SearchCriterias* removedChildren = nullptr);
    /// Deletes a request, its children and their values in one transaction.
    bool DeleteCriteria(SearchCriteria* criteria);
    /// Adds the page's top-level requests to the page, checked against the page's
    /// parameters; stored values the site no longer knows are repaired in the file. False,
    /// with the reason kept for `GetExceptionInfo`, when the requests or their values could
    /// not be read to the end: the page then holds only the requests read whole.
    bool LoadCriterias(WebPage* page);
    /// Adds the page's child requests to the list; the caller owns them. False as
    /// `LoadCriterias`.
    bool LoadChildCriterias(WebPage* page, SearchCriterias& criterias);
    /// True when another stored request has rows for all of this request's chosen values;
    /// name receives that request's name.
    bool IsExistCriteria(SearchCriteria* criteria, wxString& name);

    // Offer index rows, duplicate-index load and favourite offer lists.
    /// The statements that write the offer's index rows (full-index rows of its new values,
    /// then an INSERT of its short row, or an UPDATE once some values were written before or
    /// with update); marks the values written. Nothing is run.
    wxString GetQueryIndexes(CatalogItem* item, bool update) const;
    /// The same statements appended in UTF-8 to sql, for writers of many rows.
    void AppendQueryIndexes(CatalogItem* item, bool update, std::string& sql) const;
    /// Runs the index statements of a first storage as one transaction.
    bool InsertIndexes(CatalogItem* item) const;
    /// The stored short row of an offer; the values of a new row when there is none.
    std::unique_ptr<ShortIndexStruct> GetShortIndex(size_t catalogId) const;
    /// The stored country code of an offer; empty when none.
    wxString GetShortIndexCountryCode(size_t catalogId) const;
    /// True when the short row belongs to the contact (web address, e-mail or a number).
    static bool Compare(const Contact* contact, const ShortIndexStruct* index);
    /// Fills the duplicate index with the key of every stored offer of the page. False, with
    /// the reason kept for `GetExceptionInfo`, when the page has no site or a select failed
    /// or stopped before its end: the page's keys are then incomplete. Only while no worker
    /// uses the duplicate index.
    bool InitRecorsetMessageHash(WebPage* page);
    /// Loads the list rows of the offers kept in the folders; true, loading nothing, for no
    /// folders.
    bool ShowFavoriteCatalogItem(const ArrayFavoriteFolders& folders, CatalogItems* items);

    // Offer list queries of a site, page or search-request node; main thread, no lock.
    /// Adds the ids of the node's offers by state: unread to unreadVisible and visible, read
    /// to visible, unread binned to unreadBinned and binned, read binned to binned; other
    /// states to none. False, adding nothing, when the select fails. With `among`, only the
    /// offers with those ids are looked at.
    bool FillCatalogIds(CombinationCriteria* node, ArraySortedSizeT& visible, ArraySortedSizeT& unreadVisible,
                        ArraySortedSizeT& binned, ArraySortedSizeT& unreadBinned, const ArraySizeT* among = nullptr);
    /// The four id lists of one node, as FillCatalogIds fills them.
    struct CatalogIdLists
    {
        ArraySortedSizeT visible;
        ArraySortedSizeT unreadVisible;
        ArraySortedSizeT binned;
        ArraySortedSizeT unreadBinned;
    };
    /// The statement `FillCatalogIdsAside` runs for the node (every offer): the offer ids of
    /// its short-index rows; nothing is run.
    wxString GetCatalogIdsQuery(CombinationCriteria* node) const;
    /// Runs statements made by GetCatalogIdsQuery on connections of their own, opened for
    /// reading and closed at the end, a few statements at once on threads of their own, with
    /// one more that reads every offer's state: `lists` gets one entry per statement, in the
    /// same order, as FillCatalogIds fills them for its node. For a worker thread, while the
    /// shared connection goes on. False when the file cannot be opened or a statement fails.
    bool FillCatalogIdsAside(const std::vector<wxString>& queries, std::vector<CatalogIdLists>& lists) const;
    /// Counts the node's offers outside the bin, all of them and the unread ones; the unread
    /// count is read only after the first succeeded. A count whose select failed is unchanged.
    bool ShowCatalogItemsCount(CombinationCriteria* node, size_t& unreadCount, size_t& allCount);
    /// Adds the list rows of the node's visible offers with the list's filter and sort order.
    bool ShowCatalogItems(CombinationCriteria* node, CatalogItems* items);
    /// The statement ShowCatalogItems runs, for `GetCatalogItemsShortAside`.
    wxString GetShowCatalogItemsQuery(CombinationCriteria* node, CatalogItems* items) const;
    /// The offer read in full, with its display texts; null when there is no such row.
    std::unique_ptr<CatalogItem> GetCatalogItemById(size_t catalogId);
    /// Adds one offer read in full for each row of a select of every CatalogItem column
    /// (table order); the list owns them.
    bool GetCatalogItems(const wxString& sql, CatalogItems* items);
    /// Reads the columns a list row lacks into the offer and marks it loaded in full; an id
    /// without a row leaves it as it was and still answers true.
    bool UploadCatalogItem(CatalogItem* item);
    /// Adds the first column of every row, read as a 64-bit id, to the sorted array.
    bool FillArrayCatalogIds(const wxString& sql, ArraySortedSizeT& ids);

    // Offer storage and the bin. The progress functions get (0, range) to open a display
    // and (position, range) to move it; an answer false stops the removal of files.
    /// Stores every offer of the array whose id is 0 in one transaction and its index rows
    /// in a second one; each stored offer gets the id of its own row. True when both
    /// transactions succeeded; when the first fails every id stays 0. Any thread.
    bool AddCatalogItems(ArrayCatalogs& items) const;
    /// Stores one offer without id with its index rows and gives it its id; true at once
    /// for an offer that has an id. Any thread.
    bool AddCatalogItem(CatalogItem* item) const;
    /// Turns the offer's new parameter values into detail lines and full-text words and
    /// renews its detail text. Only changes the offer.
    void FillFullInfo(CatalogItem* item) const;
    /// The statements that rewrite the offer row and its index rows after its detail page
    /// was read; nothing is run.
    wxString GetSqlQuerysToUpdateCatalogItem(CatalogItem* item) const;
    /// The statement that stores the offer's pictures, with the addresses of the photos still
    /// to fetch when `withPhotoAddresses` is set; nothing is run.
    wxString GetSqlQuerysToUpdateImagesInCatalogItem(CatalogItem* item, bool withPhotoAddresses = false) const;
    /// The newest offers (at most `limit`, not in the bin) that a run left unfinished: the
    /// catalog entry stored but the detail page not read (never tried, or failed), and, when `photos`, the detail
    /// page read but the photos not stored (deferred, or their download failed). Complete
    /// rows, newest first; false when the query cannot run.
    bool GetUnfinishedCatalogItems(bool photos, size_t limit, std::vector<std::unique_ptr<CatalogItem>>& offers);
    /// As `GetUnfinishedCatalogItems`, on connections of their own opened for reading, a few
    /// ranges of offers at once on threads of their own: for a worker thread, while the
    /// shared connection goes on.
    bool GetUnfinishedCatalogItemsAside(bool photos, size_t limit,
                                        std::vector<std::unique_ptr<CatalogItem>>& offers) const;
    /// The identity of a stored offer, from what its row keeps unchanged (its page and
    /// detail address): a SHA-256 digest in hex; empty when there is no such row or the
    /// select fails. Any thread.
    std::string GetOfferIdentity(uint64_t catalogId) const;
    /// Runs a text of statements as one transaction.
    bool RunQuery(const wxString& sql) const;
    bool SaveFullInfo(CatalogItem* item) const;
    /// Read (1), unread (0, the bin kept) or into the bin (2); false for any other state.
    bool SetCatalogItemState(size_t catalogId, CatalogItem::CatalogItemState state);
    bool DeleteCatalogItem(size_t catalogId);
    /// Moves the node's offers created in the period (an invalid date leaves its side open)
    /// into the bin, favourites only withFavorites; ids receives the offers moved.
    bool DeleteCatalogItems(CombinationCriteria* node, const wxDateTime& from, const wxDateTime& to, ArraySizeT& ids,
                            bool withFavorites);
    /// Moves the offers into the bin; false for an empty list.
    bool DeleteCatalogItems(const ArraySizeT* catalogIds);
    /// Sets the whole state to read or unread (which also takes an offer out of the bin).
    bool MarkCatalogItems(const ArraySizeT& catalogIds, bool read);
    /// Removes index rows without offer, and offers without short index row together with
    /// their photo files; the offers deleted are counted in the log.
    bool DeleteUnLinkedCatalogAndIndexes(bool (*progress)(int, int));
    /// Writes a short index row for every offer that has none, made from the offer's own
    /// columns and its stored detail lines (which keep each value's parameter kind and value
    /// id), so that the clean-up keeps an offer whose row a repair could not read. The number
    /// of rows written; 0 as well when writing failed (logged).
    size_t RebuildMissingShortIndexes();
    /// The same clean-up on a connection of its own, for a worker thread while the program
    /// runs: offers stored after `lastId` are left (their index rows may still be on the way),
    /// and the photo files go without a progress display.
    bool DeleteUnLinkedCatalogAndIndexesAside(size_t lastId);
    /// Releases the pages the shared connection keeps in its cache; they are read again when
    /// needed. Any thread.
    void ReleaseCache();
    /// The largest stored offer id; 0 without offers or when the select fails.
    size_t GetLastCatalogId();
    /// List rows of every binned offer, with the list's filter and sort.
    bool ShowAllBinItems(CatalogItems* items);
    /// List rows of the binned offers of the pages.
    bool ShowBinItems(const ArraySizeT* pageIds, CatalogItems* items);
    /// Binned offers kept in a favourite folder, of the pages (global page ids with global)
    /// or of all pages for no ids; newest first.
    bool ShowBinFavoriteItemsByPages(const ArraySizeT* ids, CatalogItems* items, bool global);
    /// Those of the offers that are binned favourites; false for no ids.
    bool ShowBinFavoriteItemsByIds(const ArraySizeT* catalogIds, CatalogItems* items);
    /// Deletes for good the binned offers of the pages (all pages for no ids) that are in
    /// no favourite folder, with their index rows and photo files; deletedIds receives them.
    bool CleanBin(const ArraySizeT* pageIds, ArraySizeT& deletedIds, bool (*progress)(int, int));
    /// Takes the binned offers of the pages (or all) out of the bin, keeping the read bit.
    bool RestoreBin(const ArraySizeT* pageIds, ArraySizeT& restoredIds);
    /// Deletes the offers for good with their index rows and photo files; false for none.
    /// Their favourite links are left to the caller.
    bool DeleteBinItems(const ArraySizeT* catalogIds, bool (*progress)(int, int));
    /// Takes the offers out of the bin; true for none.
    bool RestoreBinItems(const ArraySizeT* catalogIds);
    /// Deletes the photo files of many offers from their stored image texts; above 500
    /// offers with progress in at most 251 steps.
    void DeleteCatalogsImages(const wxArrayString& imageTexts, bool (*progress)(int, int)) const;
    /// Deletes the photo files of one offer, every rotated variant included; missing files
    /// are skipped. Any thread.
    void DeleteCatalogImages(CatalogItemImages* images, bool temporary) const;

private:
    /// Reads every column of each offer row the query selects into a new offer, handed to
    /// `take`; false when the query cannot run.
    bool ReadCatalogItems(const wxString& sql, const std::function<void(std::unique_ptr<CatalogItem>)>& take);
    /// Appends the site's visible stored pages; a failing query leaves it without pages.
    void FillOfflinePages(WebSite& site, int langId);

    // Search requests
    /// Hands `take` each request of the statement's rows with its stored values, in row order;
    /// false, with the reason kept, at the first that cannot be read whole.
    bool ReadCriterias(const wxString& sql, WebPage* page,
                       const std::function<void(std::unique_ptr<SearchCriteria>)>& take);
    /// A new request from the row, owned by the caller, with its stored values; complete is
    /// cleared when the values could not be read to the end.
    SearchCriteria* GetCriteria(sqlite3_stmt* stmt, WebPage* page, bool& complete);
    bool CheckCriteria(const SearchCriteria* criteria) const;
    /// False when the request's values could not be read to the end.
    bool FillCriteriaParameters(SearchCriteria* criteria);
    /// Keeps what the connection says of a read that failed (`code`: the step's result, or
    /// 0 for the connection's last error) as the error text; answers false.
    bool KeepReadFailure(int code = 0);
    void AddParameter(SearchCriteria* criteria, size_t paramId, size_t valueId, const wxString& textValue,
                      int64_t dateInsert, ArraySortedSizeT& siteIndexes);
    void MergeParametersSearchCriteria(SearchCriteria* criteria, const ArraySortedSizeT& siteIndexes);
    void DeleteCriteriaParameter(const SearchCriteria* criteria, size_t paramId, size_t valueId);
    void UpdateCriteriaParameter(const SearchCriteria* criteria, const Parameter* parameter, size_t valueId,
                                 const wxString& textValue);
    bool InsertCriteriaValue(const SearchCriteria* criteria, const SearchCriteriaParameter* parameter, size_t valueId,
                             int64_t dateInsert);
    /// Inserts the row and values of the request (and of its children) with the parent id;
    /// the ids of the rows stored are appended to stored.
    bool InsertCriteriaRows(SearchCriteria* criteria, size_t parentId, ArraySizeT& stored);
    /// Deletes the rows of a failed insert and gives their requests id 0 again.
    void UndoInsertedCriterias(SearchCriteria* criteria, const ArraySizeT& stored);
    /// The inserts of every chosen value; with keepDates each row takes its date index.
    wxString GetCriteriaValuesQuery(SearchCriteria* criteria, bool keepDates) const;
    wxString GetUpdateCriteriaQuery(SearchCriteria* criteria, bool withParameters) const;
    /// The statements that delete a stored request, its children and their values.
    wxString GetDeleteCriteriaQuery(const SearchCriteria* criteria) const;

    std::unique_ptr<DataBase> m_database;
    /// The connection of `GetCatalogItemsShortAside`, made by the first call; guarded by
    /// m_asideLock (the reading thread opens it, any thread may interrupt it).
    std::unique_ptr<DataBase> m_aside;
    std::mutex m_asideLock;
    /// Set when the file was rebuilt: the next read aside opens it anew.
    bool m_reopenAside = false;
    std::unique_ptr<SqlQueryBuilder> m_queryBuilder;
    wxString m_errorText;
    wxString m_dataFolder;
};

} // namespace Dravnel::Core
