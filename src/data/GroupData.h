#pragma once

#include <cstddef>
#include <wx/string.h>

namespace Dravnel::Core
{

class GroupInfo;

/// One present group of a grouped list: its header row's data.
class GroupData
{
public:
    /// `info` is not owned (it belongs to a definition list).
    GroupData(GroupInfo* info, const wxString& columnName) : m_info(info), m_columnName(columnName) {}

    bool IsOpen() const { return m_open; }
    void Open(bool open) { m_open = open; }
    void Close() { m_open = false; }
    size_t GetItemsCount() const { return m_itemsCount; }
    void SetItemsCount(size_t count) { m_itemsCount = count; }
    GroupInfo* GetGroupInfo() const { return m_info; }
    void SetGroupInfo(GroupInfo* info) { m_info = info; }
    void SetColumnName(const wxString& columnName) { m_columnName = columnName; }
    /// "<column>: <definition title> (Cars: <count>)".
    wxString GetTitle() const;

private:
    size_t m_itemsCount = 1;
    bool m_open = true;
    GroupInfo* m_info;
    wxString m_columnName;
};

} // namespace Dravnel::Core
