#pragma once

#include "contracts/CommandType.h"
#include "data/CommandSettings.h"
#include "data/CommandTypeIds.h"
#include "data/CommandTypes.h"
#include "data/ValueDataStringHashMap.h"

#include <memory>
#include <wx/string.h>

namespace Dravnel::Core
{

/// One command of a workflow definition: kind, number, settings, named constants and the
/// commands before and after it. Owns its settings and its named values.
class CommandData
{
public:
    /// Takes ownership of the settings (null allowed).
    CommandData(CommandType type, int number, const wxString& name, CommandSettings* settings);
    ~CommandData();
    CommandData(const CommandData&) = delete;
    CommandData& operator=(const CommandData&) = delete;

    CommandType GetType() const { return m_type; }
    /// Orders the commands of a workflow and, with the type, identifies one.
    int GetNumber() const { return m_number; }
    const wxString& GetName() const { return m_name; }
    CommandSettings* GetSettings() const { return m_settings.get(); }
    /// The kinds of command this one exchanges results with.
    CommandTypes& GetCompatabilityTypes() { return m_compatabilityTypes; }
    const CommandTypes& GetCompatabilityTypes() const { return m_compatabilityTypes; }
    /// Named constants, owned by the command definition.
    ValueDataStringHashMap& GetValuesHashMap() { return m_values; }
    const ValueDataStringHashMap& GetValuesHashMap() const { return m_values; }
    /// Position of the owning workflow in its page's (or site's) workflow list.
    size_t GetWorkflowIndex() const { return m_workflowIndex; }
    void SetWorkflowIndex(size_t index) { m_workflowIndex = index; }
    /// Position of the owning page in its site's page list; 0 for a site-level workflow.
    size_t GetPageIndex() const { return m_pageIndex; }
    void SetPageIndex(size_t index) { m_pageIndex = index; }
    /// Position of the site in the list of loaded sites.
    size_t GetWebSiteIndex() const { return m_webSiteIndex; }
    void SetWebSiteIndex(size_t index) { m_webSiteIndex = index; }
    CommandTypeIds& GetPreviousCommandIds() { return m_previousCommandIds; }
    const CommandTypeIds& GetPreviousCommandIds() const { return m_previousCommandIds; }
    CommandTypeIds& GetNextCommandIds() { return m_nextCommandIds; }
    const CommandTypeIds& GetNextCommandIds() const { return m_nextCommandIds; }

private:
    CommandType m_type;
    int m_number;
    wxString m_name;
    std::unique_ptr<CommandSettings> m_settings;
    CommandTypes m_compatabilityTypes;
    ValueDataStringHashMap m_values;
    size_t m_workflowIndex = 0;
    size_t m_pageIndex = 0;
    size_t m_webSiteIndex = 0;
    CommandTypeIds m_previousCommandIds;
    CommandTypeIds m_nextCommandIds;
};

} // namespace Dravnel::Core
