#include "database/DataBaseProvider.h"

#include "data/ArraySizeT.h"
#include "database/DataBase.h"

#include <wx/intl.h>

namespace Dravnel::Core
{

DataBaseProvider::DataBaseProvider(const wxString& dbFile) : m_database(std::make_unique<DataBase>(dbFile)) {}

DataBaseProvider::~DataBaseProvider() { m_database->Close(); }

bool DataBaseProvider::Create(const wxString& dataFolder)
{
    m_dataFolder = dataFolder;
    if (m_database->Open())
        return true;
    m_errorText = wxString::Format(_("Cannot open the database \"%s\"."), m_database->GetFileName());
    return false;
}

bool DataBaseProvider::CreateDB(const wxString& sql) { return m_database->ExecuteNonQuery(sql); }

void DataBaseProvider::OptimizeDataBase() { m_database->OptimizationDataBase(); }

bool DataBaseProvider::CheckDB() { return m_database->CheckDB(); }

bool DataBaseProvider::RecoveryDataBase(bool full, bool (*progress)(int, int))
{
    return m_database->RecoveryDB(full, progress);
}

void DataBaseProvider::SetProgressCallBack(int (*fn)(void*), ILoading* loading)
{
    m_database->SetProgressCallBack(fn, loading);
}

void DataBaseProvider::ResetProgressCallBack() { m_database->ResetProgressCallBack(); }

wxString DataBaseProvider::GetExceptionInfo() { return GetExceptionInfo(true); }

wxString DataBaseProvider::GetExceptionInfo(bool clear)
{
    const wxString text = m_errorText;
    if (clear)
        m_errorText.clear();
    return text;
}

bool DataBaseProvider::GetCount(const wxString& sql, size_t& count)
{
    count = 0;
    sqlite3_stmt* stmt = nullptr;
    if (!m_database->SelectQuery(sql, &stmt))
        return false;
    sqlite3_reset(stmt);
    while (sqlite3_step(stmt) == SQLITE_ROW)
        count = DataBase::GetId(0, stmt);
    m_database->CloseRecordSet(stmt);
    return true;
}

size_t DataBaseProvider::GetCriteriaCount()
{
    size_t count = 0;
    GetCount("SELECT COUNT(*) FROM SearchCriteria WHERE parentId = 0;", count);
    return count;
}

bool DataBaseProvider::FillArrayCatalogIds(const wxString& sql, ArraySizeT& ids)
{
    sqlite3_stmt* stmt = nullptr;
    if (!m_database->SelectQuery(sql, &stmt))
        return false;
    sqlite3_reset(stmt);
    while (sqlite3_step(stmt) == SQLITE_ROW)
        ids.Add(DataBase::GetId(0, stmt));
    m_database->CloseRecordSet(stmt);
    return true;
}

void DataBaseProvider::UpdatePaths(const wxString& oldPath, const wxString& newPath)
{
    const wxString from = DataBase::QuoteText(oldPath);
    const wxString to = DataBase::QuoteText(newPath);
    m_database->ExecuteNonQuery("UPDATE CatalogItem SET image = replace(image, " + from + ", " + to +
                                "), images = replace(images, " + from + ", " + to + ");");
}

} // namespace Dravnel::Core
