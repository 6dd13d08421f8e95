#pragma once

#include "core/authentication/ArrayUserMessage.h"
#include "core/authentication/IAuthenticationHost.h"
#include "core/model/ServiceInstallation.h"
#include "data/CatalogItems.h"
#include "data/Contact.h"
#include "data/ContactItems.h"
#include "database/DataBaseProvider.h"
#include "workflowcore/data/ManagerSettings.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <thread>
#include <vector>
#include <wx/object.h>
#include <wx/string.h>
#include <wx/variant.h>

namespace Dravnel::Core
{

class AbstractContext;
class ArrayFavoriteFolders;
class ArraySizeT;
class CatalogItem;
class CombinationCriteria;
class DataBaseProvider;
class DravnelAuthentication;
class FavoriteFolder;
class IAccountStore;
class ILoading;
class IModelHost;
class ISellerEntryList;
class ITreeFavoriteFolders;
class OfferListLoader;
class SearchCriteria;
class SearchCriterias;
class StorageData;
class WebPage;
class WebPages;
class WebSite;
class WorkFlowCore;
struct AccountData;

/// Favourite-folder views that follow folder changes; not owned.
using ArrayITreeFavorite = std::vector<ITreeFavoriteFolders*>;
/// Seller popups that follow contact changes; not owned.
using ArraySellerPopups = std::vector<ISellerEntryList*>;

/// The one application-wide model: what the program has loaded, the local database, the
/// monitoring engine once the start-up load created it, the content-service session and
/// the messages the service sent for the user. Windows reach storage, engine and content
/// service through its operations; a change goes to the database first and to memory only
/// when that succeeded.
///
/// Threads: main thread only. The engine runs on its own threads and reaches the database
/// through the command service holders, never through the model.
///
/// Credentials: the session token and the user code are never logged, shown or written
/// anywhere but the account store.
class ModelApp : public wxObject, public IAuthenticationHost
{
public:
    /// Outcome of the start-up load.
    enum LoadState : int32_t
    {
        LOAD_COMPLETE = 0,
        LOAD_INCOMPLETE = 1,
        LOAD_NO_INTERNET = 2,
        LOAD_VERSION_OUTDATED = 4,
        LOAD_RUNNING = 7,
        LOAD_ERROR_DATA = 10
    };

    /// The host and the account store are borrowed and must outlive the model.
    ModelApp(IModelHost& host, IAccountStore& accounts, const ServiceInstallation& installation);
    /// Stops and deletes a running engine first (waiting for it), then frees the loaded
    /// data, the database and the process-wide holders the model filled.
    ~ModelApp() override;
    ModelApp(const ModelApp&) = delete;
    ModelApp& operator=(const ModelApp&) = delete;

    void ResetContent();
    /// The last error text, emptied by the call: each text is read once.
    wxString GetErrorInfo();
    StorageData* GetStorageData() const { return m_storage.get(); }
    DataBaseProvider* GetDataBaseProvider() const { return m_provider.get(); }
    /// Null before the start-up load created the engine.
    WorkFlowCore* GetCore() const { return m_core; }

    bool IsDBFullyUpdated() const { return m_loadState == LOAD_COMPLETE; }
    bool IsInetNotFound() const { return m_loadState == LOAD_NO_INTERNET; }
    bool IsProgramVersionOutdated() const { return m_loadState == LOAD_VERSION_OUTDATED; }
    bool IsErrorData() const { return m_loadState == LOAD_ERROR_DATA; }
    int32_t GetLoadState() const { return m_loadState; }
    /// The SHA-256 digest (hexadecimal) of the update package that the version check announced
    /// with a newer version; empty when none was announced.
    const wxString& GetUpdateDigest() const { return m_updateDigest; }

    /// The account e-mail last read from the account store.
    const wxString& GetEmail() const { return m_email; }
    /// token ":" client id: a credential, handed to the maker's pages over HTTPS only.
    wxString GetUserCode() const;
    /// The user data folder followed by a separator.
    const wxString& GetDataDir() const { return m_dataDir; }
    const ServiceInstallation& GetInstallation() const { return m_installation; }
    IModelHost& GetHost() const { return m_host; }

    /// Whether the information dialog (version notice or service message) is open now.
    bool IsInfoDialogShown() const { return m_infoDialogShown; }
    /// Ends the open information dialog with `result`; nothing when none is open.
    void EndInfoDialog(int result);

    // Content service.
    /// The version check of the start-up load: false with load state 2 when the service
    /// cannot be reached, false with load state 4 after showing the notice of a newer
    /// version, else true.
    bool CheckVersion(DravnelAuthentication& client);
    /// The daily re-login with the usage report; false, sending nothing, without stored
    /// credentials. Shows the service's messages whether or not the login succeeded.
    bool UpdateInfo();
    /// Takes every message of the list over (in order) and empties it.
    void CopyUserMessages(ArrayUserMessage& messages);
    /// Shows every waiting message, one dialog after the other, then forgets them.
    void ShowUserMessages();
    size_t GetUserMessagesCount() const { return m_userMessages.size(); }
    /// Fetches the rates of the source into the process-wide rate table; no login.
    bool GetRates(const wxString& sourceId);
    /// Relays a mail through the account; false without stored credentials.
    bool SendMail(const wxString& subject, const wxString& title, const wxString& text);
    /// The notification mail templates; no login.
    bool GetMailTemplates(wxString& subject, wxString& body);

    // IAuthenticationHost
    int GetServerLanguge() const override;
    wxString GetAccountUrl() const override;
    wxString GetMapServiceUrl() const override;
    bool GetLocationPicture(const wxString& url, const wxString& path) override;
    size_t GetCriteriaCount() override;
    void SetClientId(const wxString& clientId) override;
    void SetToken(const wxString& token) override;

    // The start-up load.
    /// Checks the version, fetches and starts checking the proxies, logs in, stores the
    /// rates, downloads the user's sites (or takes the names kept for work without the
    /// service), then builds requests, indexes, counters, contacts and favourites from the
    /// database and makes the engine. Runs again on the same model ("Try Again") from empty
    /// loaded data, keeping an engine made before. True when the program can go on; the
    /// load state and the last error say why not. The talk with the content service comes
    /// first and touches no database; then the stored data are read, and the step set by
    /// `SetBeforeDataBase` runs before the load's first write. When that step rebuilt the
    /// file (`RecoveryDataBase`), the stored data are read again from the rebuilt file.
    bool LoadWebSites(ILoading* loading);
    /// What `LoadWebSites` runs after its reads of the database and before its first write:
    /// the start-up sequence waits there for the database check that ran beside the talk and
    /// the reads, offers the repair and clears unlinked rows. False ends the load as the
    /// user's choice to exit (`IsExitAsked`). An empty step: the load goes straight on.
    void SetBeforeDataBase(std::function<bool()> step) { m_beforeDataBase = std::move(step); }

    /// The part of the start-up load that reads the database once the sites are loaded:
    /// search requests, page-to-site table, duplicate index, contacts, counters and favourite
    /// index, over the loaded sites. The indexes must be empty (as each pass of the load
    /// leaves them before it starts). False, with the reason in the last error text, when
    /// the search requests or the stored offers' keys could not be read whole.
    bool BuildLoadedIndexes(ILoading& loading);
    /// `BuildLoadedIndexes`, with the unfinished offers read beside it for the engine that
    /// `CreateEngine` makes; on a failure nothing of that read is kept.
    bool ReadStoredData(ILoading& loading);

    // What the start-up load works with.
    /// The progress display of the running start-up load; not owned.
    void SetLoading(ILoading* loading) { m_loading = loading; }
    ILoading* GetLoading() const { return m_loading; }
    void SetLoadState(int32_t state) { m_loadState = state; }
    void SetLastError(const wxString& text) { m_lastError = text; }
    /// Every seller contact, sorted by name; the model owns the rows.
    ContactItems& GetContacts() { return m_contacts; }
    /// Reads the account values into `account` and keeps the e-mail; false when the store
    /// cannot be read or holds no credentials.
    bool ReadAccount(AccountData& account);
    /// Ends the load after a failed read: the load state says it ended, the last error text
    /// is `format` (with one %s) filled with the provider's reason. Answers false.
    bool ReadFailed(const wxString& format);
    /// A content-service client for the account values (empty ones for no login), with the
    /// endpoint and the model as its host.
    std::unique_ptr<DravnelAuthentication> MakeClient(const AccountData& account);
    /// Logs the client in with an account the user gives in the account dialog (`refused`:
    /// the stored one was refused), asking again after each refusal; the account is stored
    /// only once the service accepted it, and then replaces `account`. False when the user
    /// chose off-line work or the end (`IsExitAsked`), or nobody can be asked.
    bool LogInWithEnteredAccount(DravnelAuthentication& client, AccountData& account, bool refused, int& adv);
    /// The user chose to end the program in the account dialog of the last start-up load.
    bool IsExitAsked() const { return m_exitAsked; }
    /// The user chose off-line work in the account dialog of the last start-up load.
    bool IsOffLineChosen() const { return m_offLineChosen; }
    /// The options' account change: logs in with the e-mail and password, and stores the
    /// account only when the service accepted it. False with the reason, for the user, in
    /// `error`; the stored account is then as it was.
    bool ChangeAccount(const wxString& email, const wxString& password, wxString& error);
    /// Forgets the stored account (the next start asks for one); false with the store's reason.
    bool RemoveAccount(wxString& error);
    /// Stores the client's new session token and has the service confirm it; puts the
    /// previous token back when the confirmation fails. False when the token could not be
    /// stored; `confirmed` tells whether the service holds the new one.
    bool StoreNewToken(DravnelAuthentication& client, const wxString& previousToken, bool& confirmed);

    // Engine settings.
    /// Registers the setters on the "Model" settings (once per model), resolves
    /// "DataFilesPath", fills the engine settings from the settings store, creates the
    /// process-wide engine over the loaded sites and lets it compute its schedule. An engine
    /// made by an earlier call is kept and only gets the new schedule. False when the engine
    /// cannot be made.
    bool CreateEngine();
    /// Starts reading the offers an earlier run left unfinished, which the first CreateEngine
    /// hands to the engine, on a worker and a connection of its own: at a million offers the
    /// read takes seconds, spent beside the rest of the start-up load. Nothing when the engine
    /// was made already or a read runs. Main thread.
    void StartUnfinishedRead();
    /// The engine settings as the settings store gives them now ("DataFilesPath" resolved).
    static void FillManagerSettings(ManagerSettings& settings);
    bool SetSearchResultType(const wxVariant& value);
    bool SetDownCarPhoto(const wxVariant& value);
    bool SetLessPrice(const wxVariant& value);
    bool SetMorePrice(const wxVariant& value);
    bool SetUsePriceFilter(const wxVariant& value);
    bool SetIsolatedThreads(const wxVariant& value);
    bool SetGroupsThreads(const wxVariant& value);
    bool SetHtmlPoolSize(const wxVariant& value);
    bool SetFilePoolSize(const wxVariant& value);
    bool SetDetailPoolSize(const wxVariant& value);
    bool SetDataPath(const wxVariant& value);

    // Search requests and offer lists. A database failure answers false (or null) and
    // leaves memory and engine as they were.
    // A refused insert or update keeps the database's reason for GetErrorInfo.
    bool IsExistCriteria(SearchCriteria* criteria, wxString& name);
    bool InsertCriteria(SearchCriteria* criteria);
    /// Also deletes the stored ones of `removedChildren` (children taken off a global
    /// request) in the same transaction, and then drops them from the engine's schedule.
    bool UpdateCriteria(SearchCriteria* criteria, bool withParameters,
                        const SearchCriterias* removedChildren = nullptr);
    /// Deletes the request and its children; only then flags its run state deleted.
    bool DeleteCriteria(SearchCriteria* criteria);
    /// Gives a new request (its page set) its defaults from the settings and its page.
    void InitializeNewCriteria(SearchCriteria* criteria);
    WebSite* FindSiteByPageId(size_t pageId);
    /// The first loaded site of type 0, or null.
    WebSite* GetGlobalSite();
    /// From every loaded classifieds site, the first page that corresponds to the global
    /// page; the caller owns the list, not the pages.
    std::unique_ptr<WebPages> GetSupportedPages(WebPage* globalPage);
    bool RereadCatalogItems(CombinationCriteria* criteria, CatalogItems::SORT_BY sortBy, bool ascending);
    /// RereadCatalogItems with the statement run off the main thread (OfferListLoader): the
    /// list's cached offers are dropped now, as a re-read drops them, and the list shows its
    /// old rows until the new ones replace them, on the main thread; `shown` is called right
    /// after with whether the statement ran to its end. Neither happens when a newer read
    /// superseded this one or the database was opened anew meanwhile. Main thread.
    void RereadCatalogItemsLater(CombinationCriteria* criteria, CatalogItems::SORT_BY sortBy, bool ascending,
                                 std::function<void(bool)> shown);
    /// Orders the rows the list holds by another column and direction off the main thread,
    /// as RereadCatalogItemsLater reads them: the values the sort needs are taken now, the
    /// list shows its rows as they are until the sorted ones replace them and `shown` is
    /// called. A newer read or sort supersedes it. The list's rows must not change meanwhile
    /// (the offer list holds its changes while a read is under way). Main thread.
    void ResortCatalogItemsLater(CatalogItems::SORT_BY sortBy, bool ascending, std::function<void(bool)> shown);
    /// Offers just stored from the page (`ids`) may also be taken by other search requests
    /// than the one counted with them (`countedId`): each other request on the page, and
    /// each global request on its global page, counts those its condition takes, as its
    /// offers are counted at the next start. Main thread.
    void CountFoundOffers(size_t pageId, size_t countedId, const ArraySizeT& ids);
    /// The offers of the folder and of all its sub-folders.
    bool RereadFavoriteMessages(FavoriteFolder* folder, CatalogItems::SORT_BY sortBy, bool ascending);
    /// The bin offers of the pages, or the whole bin for a null or empty list.
    bool RereadBinItems(const ArraySizeT* pageIds, CatalogItems::SORT_BY sortBy, bool ascending);
    /// The offer read from the database, owned by the caller; null when there is none.
    std::unique_ptr<CatalogItem> GetCatalogItemById(size_t catalogId);
    /// Parses the offer's stored detail and picture texts for display, once.
    void FillDatailInfo(CatalogItem* item);

    // Database and data files.
    /// Opens or creates the database file in the data folder; a new file gets the schema.
    /// False with the reason in the last error text.
    bool InitDB(const wxString& fileName);
    /// Begins the start-up check of the database: the lock and the tables at once, every page
    /// on a worker, while the caller goes on with work that writes nothing to the database
    /// (`CheckDataBase` gives the verdict).
    void StartDataBaseCheck();
    /// The verdict of the start-up check (begun here when `StartDataBaseCheck` was not
    /// called): false when the database is damaged anywhere, in use or not writable, the
    /// reason then kept by the provider (`GetExceptionInfo`). While the worker reads,
    /// `loading` (may be null) keeps the start-up display alive.
    bool CheckDataBase(ILoading* loading = nullptr);
    /// Rebuilds the database; a fast repair drops the offers, so their photos go too. What the
    /// start-up load read of the file beside its check is dropped first.
    bool RecoveryDataBase(bool full);
    /// For the user, the rows the last repair could not read and so lost, which tables and how
    /// many, and the short index rows made again; or why a repair failed and where the damaged
    /// file is. Empty when it kept every row it was to keep.
    wxString GetRepairLosses() const;
    /// Whether the database lacks an index the program gained after the file was made.
    bool HasMissingIndexes();
    /// Builds the indexes the database lacks, `loading` (may be null) kept alive meanwhile;
    /// false when one could not be built (the program works without it, only slower).
    bool AddMissingIndexes(ILoading* loading = nullptr);
    /// The user's cache optimisation, with monitoring paused while it runs.
    bool Optimize();
    /// A data path resolved against the user data folder (relative) or as it is (absolute).
    /// A relative path that names nothing in the user data folder but a file the program
    /// ships under "rc" of the resources folder resolves to that file.
    static wxString GetFullPath(const wxString& path, bool addSeparator);
    /// Deletes every file under "imgs" of the data-files folder.
    void RemoveAllImages();
    /// Deletes what interrupted photo downloads left under "imgs".
    void RemoveTempImages();
    /// Notes the last stored offer, before the engine can store any, for `StartCleanUp`.
    void PrepareCleanUp();
    /// Deletes index rows without offer, and offers up to the one `PrepareCleanUp` noted that
    /// have no short index row, with their photo files, on a worker thread and a connection
    /// of its own: the start shows the window without waiting for it. Once per preparation.
    void StartCleanUp();
    /// Waits for the clean-up, if one runs.
    void WaitForCleanUp();
    /// Moves every data file to the new folder and only then rewrites the stored paths; when
    /// a file cannot be moved, what moved goes back and the database stays. False then.
    bool MoveImages(const wxString& oldPath, const wxString& newPath);
    /// Closes the progress display of the database callbacks, if any.
    static void DestroyProgressDlg();
    /// Gives the offer counters the node's offer ids (a page's when `criteria` is null):
    /// visible and unread visible, then binned and unread binned, calling `step` (may be
    /// empty) after each; tells whether any visible and any binned offer was found.
    static void CountOffers(DataBaseProvider& provider, CombinationCriteria& node, const WebPage* page,
                            const SearchCriteria* criteria, bool& anyVisible, bool& anyBinned,
                            const std::function<void()>& step);
    /// The part of CountOffers after the read: gives the counters the node's lists.
    static void SetCounts(const WebPage* page, const SearchCriteria* criteria, DataBaseProvider::CatalogIdLists lists,
                          bool& anyVisible, bool& anyBinned, const std::function<void()>& step);

    // Favourite folders (the folders belong to the loaded data; lists handed in share them).
    // Views register when they are made and unregister in their destructors; not owned.
    /// Reads every folder into the loaded data at start-up, the root in the interface
    /// language; false when the database cannot be read.
    bool LoadFavoriteFolders();
    /// Fills the view with the whole folder tree below its root.
    void FillTreeFavoriteFolders(ITreeFavoriteFolders* view);
    /// Stores new folders (parents first, each given its id and put into the loaded list)
    /// and the names and notes of stored ones. False at the first failed insert or update, or when no
    /// folder left has a stored parent, with the reason kept for GetErrorInfo; new folders
    /// stored up to then stay stored and belong to the loaded data, the others stay the
    /// caller's.
    bool AddOrEditFavoriteFolders(ArrayFavoriteFolders folders);
    /// Stores the folders, then files the offer in `target` and marks it a favourite; true
    /// only when all succeeded, else the reason is kept for GetErrorInfo. A target that is
    /// still not stored afterwards (id 0) is refused: the offer is never filed in it.
    bool AddNewFavorite(const ArrayFavoriteFolders& folders, FavoriteFolder* target, size_t catalogId);
    /// Takes the offers out of every folder and out of the favourite index.
    bool DeleteFavoriteItems(const ArraySizeT* catalogIds);
    /// Shows new and renamed folders in every registered view but `source` (may be null).
    void SynchonizeAddFolders(ITreeFavoriteFolders* source, const ArrayFavoriteFolders& folders);
    /// Takes every offer out of the folder and its sub-folders; the favourite index stays.
    bool ClearFavoriteFolder(FavoriteFolder* folder);
    /// Deletes the folder and its sub-folders from the database, every registered view and
    /// the loaded data; the favourite index stays.
    bool DeleteFavoriteFolder(FavoriteFolder* folder);
    /// The number of different offers filed in the folder and its sub-folders.
    bool ShowCountFavorite(FavoriteFolder* folder, size_t& count);
    void RegisterFavoriteTree(ITreeFavoriteFolders* view);
    void UnRegisterFavoriteTree(ITreeFavoriteFolders* view);

    // Seller contacts. A change reaches the database first; the contact index, the picture
    // files in "maps" of the data-files folder and every registered seller popup follow
    // only when it succeeded.
    /// Fills the popup with the sellers (those of the first registered popup, else those
    /// loaded at start-up) and keeps it in step; not owned.
    void RegisterContact(ISellerEntryList* popup);
    void UnRegisterContact(ISellerEntryList* popup);
    /// Stores the new contact (which gets its id), saves its logo when it has an address,
    /// gives its offer the contact id and lists it in every popup. When the database refuses
    /// it, the reason is kept for GetErrorInfo.
    bool AddNewContact(Contact* contact);
    /// Saves the contact's fields; a refusal is kept for GetErrorInfo as with AddNewContact.
    bool UpdateContact(const Contact* contact);
    /// Deletes the contact with its picture files (missing ones are no error). When the
    /// database refuses, nothing changes and the reason is kept for GetErrorInfo.
    bool DeleteContact(const Contact* contact);
    bool DeleteContacts(const ArraySizeT& contactIds);
    /// Reloads the contact list of the loaded data with the contacts of the type (all: 2).
    bool RereadContacts(Contact::Type type);

protected:
    /// The script that gives a new database file its tables.
    virtual wxString GetSchemaScript() const;

private:
    /// Keeps and logs the database's reason for refusing the contact.
    void KeepContactError(const Contact* contact);
    /// Keeps and logs the database's reason for refusing to delete the contacts (ids
    /// joined with ",").
    void KeepDeleteError(const wxString& contactIds);
    /// Keeps the provider's reason for a refused search request and logs it.
    void KeepCriteriaError(const SearchCriteria* criteria);
    /// Deletes the sites (their pages unlinked from the global pages), the folders and the
    /// contacts, and empties the page-to-site table, counters, contact and favourite indexes.
    void ClearLoadedData();
    /// Empties what `BuildLoadedIndexes` filled from the database: the pages' search requests,
    /// the page-to-site table, the duplicate, counter, contact and favourite indexes and the
    /// contacts. The sites stay.
    void ClearStoredData();
    /// Waits for the read of unfinished offers, if one runs, and drops what it read.
    void DropUnfinishedRead();
    /// Fetches the proxy list into the process-wide full list and starts its check; nothing
    /// while an earlier check still runs.
    bool StartProxyCheck(DravnelAuthentication& client);
    /// The database's names for work without the service: the interface's service language
    /// first, then the other languages in their order.
    void FillOfflineNames();
    /// The engine's scheduler settings, or null without an engine.
    ManagerSettings* GetEngineSettings() const;
    /// Re-applies counts, sizes and folder of the engine's settings.
    void ApplyEngineSettings();
    /// A switch (negated when asked) into the engine's settings and context.
    bool SetSwitch(const wxVariant& value, bool negate, std::atomic<bool> ManagerSettings::*field,
                   void (AbstractContext::*apply)(bool));
    /// A price bound into the engine's settings and context.
    bool SetPrice(const wxVariant& value, std::atomic<int64_t> ManagerSettings::*field,
                  void (AbstractContext::*apply)(int64_t));
    /// A thread count or pool size into the engine's settings, all of them re-applied.
    bool SetCount(const wxVariant& value, int ManagerSettings::*field);
    void ShowInformation(const UserMessage& message);
    /// The host through which the database progress callbacks open their display.
    static void SetProgressHost(IModelHost* host);

    std::unique_ptr<StorageData> m_storage;
    WorkFlowCore* m_core = nullptr; // the process-wide engine, deleted by the model
    std::unique_ptr<DataBaseProvider> m_provider;
    /// Reads lists of m_provider off the main thread; made at the first such read, gone
    /// before the provider it reads. Shared only so that a result posted to the main thread
    /// can tell that it has gone.
    std::shared_ptr<OfferListLoader> m_listLoader;
    /// The clean-up of unlinked offers that runs after the main window shows; joined before
    /// the provider goes.
    std::thread m_cleanUp;
    /// The read StartUnfinishedRead began, with whether it succeeded, and what it read: the
    /// offers are the worker's until the future is ready. Waited for before the provider goes.
    std::future<bool> m_unfinishedRead;
    std::vector<std::unique_ptr<CatalogItem>> m_unfinishedOffers;
    /// Counts the repairs that rebuilt the database file: what was read before one is stale.
    unsigned m_fileRebuilt = 0;
    /// Offers whose short index row the last repair had lost and that got it made again.
    size_t m_shortRowsRebuilt = 0;
    /// The last offer stored before the engine could store any: the clean-up's bound.
    size_t m_cleanUpBound = 0;
    bool m_cleanUpPrepared = false;
    ILoading* m_loading = nullptr; // not owned
    ArrayITreeFavorite m_favoriteTrees;
    ArraySellerPopups m_sellerPopups;
    wxString m_lastError;
    wxString m_updateDigest;
    int32_t m_loadState = LOAD_COMPLETE;
    wxString m_dataDir;
    /// Beside the database: where the search requests' catalog walks may end (WalkMarks).
    wxString m_walkMarksFile;
    wxString m_email;
    wxString m_token;
    wxString m_clientId;
    ContactItems m_contacts;
    ArrayUserMessage m_userMessages;
    bool m_infoDialogShown = false;
    bool m_exitAsked = false;
    bool m_offLineChosen = false;
    /// A start-up check was begun and its verdict not yet taken.
    bool m_checkStarted = false;
    /// Its first part passed: a worker reads the pages.
    bool m_checkRunning = false;
    std::function<bool()> m_beforeDataBase;
    bool m_settersBound = false;
    bool m_engineMade = false;

    IModelHost& m_host;
    IAccountStore& m_accounts;
    ServiceInstallation m_installation;
};

/// Progress callbacks the database layer calls during long work: step 0 opens the shared
/// display with the maximum, other steps move it; false once the user cancelled.
bool DeleteFileProgress(int step, int maximum);
bool RepairDataBaseProgress(int step, int maximum);
/// The database layer's progress handler during the start-up load: moves the start-up
/// display (an ILoading, may be null) by 2 and lets the statement go on.
int InitAppProgressInformer(void* target);

} // namespace Dravnel::Core
