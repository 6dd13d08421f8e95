#pragma once

#include <cstddef>
#include <memory>
#include <wx/string.h>

namespace Dravnel::Core
{

class ArraySizeT;
class DataBase;
class ILoading;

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
    /// Replaces oldPath by newPath in the stored picture paths of every offer.
    void UpdatePaths(const wxString& oldPath, const wxString& newPath);

private:
    std::unique_ptr<DataBase> m_database;
    wxString m_errorText;
    wxString m_dataFolder;
};

} // namespace Dravnel::Core
