#pragma once

#include "data/CommandsData.h"
#include "data/NetworkSettings.h"
#include "data/Priority.h"
#include "data/ValueDataStringHashMap.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Dravnel::Core
{

/// One workflow of a site or page: its purpose, network settings, commands sorted by number
/// and named values. Owns its network settings, its values and, unless borrowed, its
/// command definitions.
class WorkflowData
{
public:
    /// With the action type, selects a workflow for a purpose: (0, 0) runs a saved search
    /// request, (1, 1) refreshes one offer.
    enum WorkflowType : int32_t
    {
        WORKFLOW_TYPE_SEARCH = 0,
        WORKFLOW_TYPE_REFRESH_ITEM = 1
    };
    enum WorkflowActionType : int32_t
    {
        WORKFLOW_ACTION_SEARCH = 0,
        WORKFLOW_ACTION_REFRESH_ITEM = 1
    };

    /// Takes ownership of the network settings (null allowed).
    WorkflowData(WorkflowType type, WorkflowActionType actionType, Priority::PriorityType priorityType,
                 NetworkSettings* networkSettings);
    ~WorkflowData();
    WorkflowData(const WorkflowData&) = delete;
    WorkflowData& operator=(const WorkflowData&) = delete;

    WorkflowType GetType() const { return m_type; }
    WorkflowActionType GetActionType() const { return m_actionType; }
    Priority::PriorityType GetPriorityType() const { return m_priorityType; }
    NetworkSettings* GetNetworkSettings() const { return m_networkSettings.get(); }
    CommandsData& GetCommands() { return m_commands; }
    const CommandsData& GetCommands() const { return m_commands; }
    /// Named values, owned by the workflow.
    ValueDataStringHashMap& GetValuesHashMap() { return m_values; }
    const ValueDataStringHashMap& GetValuesHashMap() const { return m_values; }
    /// True once the command list holds another workflow's commands.
    bool IsCommandsBorrowed() const { return m_commandsBorrowed; }

    /// Fills the command list with the parent's command definitions (the same objects, not
    /// copies), dropping commands borrowed before; the workflow's own settings, values and
    /// types stay. Returns this workflow.
    WorkflowData* CopyDataFromParent(WorkflowData* parent);

private:
    WorkflowType m_type;
    WorkflowActionType m_actionType;
    std::unique_ptr<NetworkSettings> m_networkSettings;
    CommandsData m_commands;
    ValueDataStringHashMap m_values;
    Priority::PriorityType m_priorityType;
    bool m_commandsBorrowed = false;
    /// The workflow's own commands once the list is borrowed.
    std::vector<std::unique_ptr<CommandData>> m_ownCommands;
};

} // namespace Dravnel::Core
