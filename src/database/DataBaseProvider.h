#pragma once

#include <cstddef>
#include <memory>
#include <wx/string.h>

namespace Dravnel::Core
{

class ArrayFavoriteFolders;
class ArraySizeT;
class CatalogItem;
class CatalogItems;
class Contact;
class DataBase;
class ILoading;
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

    /// Opens the connection and keeps the data-files folder; true when open. On failure the
    /// reason is kept for `GetExceptionInfo`.
    bool Create(const wxString& dataFolder);
    /// Runs a script (the schema on a new file) as one transaction.
    bool CreateDB(const wxString& sql);
    /// Compacts the file; the result is not reported.
    void OptimizeDataBase();
    bool CheckDB();
    /// Rebuilds the file, keeping the offers when full; progress may be null.
    bool RecoveryDataBase(bool full, bool (*progress)(int, int));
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
    /// Replaces oldPath by newPath in the stored picture paths of every offer.
    void UpdatePaths(const wxString& oldPath, const wxString& newPath);

    /// Appends a stand-in for the global site built from its stored names in the language:
    /// its visible pages in row order, priority of type 0 and power 1.0, no network settings.
    /// The caller owns the new site. False, with sites unchanged, when no site row exists.
    bool FillOfflineData(WebSites& sites, int langId);
    /// Stores the names of the first global site in sites and its pages for the next off-line
    /// start; stored pages the site no longer has stay, marked hidden. All or nothing: on a
    /// failure the previous copy stays whole and the connection logs the statement.
    void UpdateOfflineData(WebSites& sites);

    // Offer index rows, duplicate-index load and favourite offer lists.
    /// The statements that write the offer's index rows (full-index rows of its new values,
    /// then an INSERT of its short row, or an UPDATE once some values were written before or
    /// with update); marks the values written. Nothing is run.
    wxString GetQueryIndexes(CatalogItem* item, bool update) const;
    /// Runs the index statements of a first storage as one transaction.
    bool InsertIndexes(CatalogItem* item) const;
    /// The stored short row of an offer; the values of a new row when there is none.
    std::unique_ptr<ShortIndexStruct> GetShortIndex(size_t catalogId) const;
    /// The stored country code of an offer; empty when none.
    wxString GetShortIndexCountryCode(size_t catalogId) const;
    /// True when the short row belongs to the contact (web address, e-mail or a number).
    static bool Compare(const Contact* contact, const ShortIndexStruct* index);
    /// Fills the duplicate index with the key of every stored offer of the page. False when
    /// the page has no identifying parameters or the select failed. Only while no worker
    /// uses the duplicate index.
    bool InitRecorsetMessageHash(WebPage* page);
    /// Loads the list rows of the offers kept in the folders; true, loading nothing, for no
    /// folders.
    bool ShowFavoriteCatalogItem(const ArrayFavoriteFolders& folders, CatalogItems* items);

private:
    /// Appends the site's visible stored pages; a failing query leaves it without pages.
    void FillOfflinePages(WebSite& site, int langId);

    std::unique_ptr<DataBase> m_database;
    std::unique_ptr<SqlQueryBuilder> m_queryBuilder;
    wxString m_errorText;
    wxString m_dataFolder;
};

} // namespace Dravnel::Core
