#include "data/WorkflowData.h"

#include "data/CommandData.h"

namespace Dravnel::Core
{

WorkflowData::WorkflowData(WorkflowType type, WorkflowActionType actionType, Priority::PriorityType priorityType,
                           NetworkSettings* networkSettings)
    : m_type(type), m_actionType(actionType), m_networkSettings(networkSettings), m_priorityType(priorityType)
{
}

WorkflowData::~WorkflowData()
{
    m_networkSettings.reset();
    if (!m_commandsBorrowed)
        for (CommandData* command : m_commands)
            delete command;
    m_commands.Clear();
    m_ownCommands.clear();
    m_values.DeleteContents();
}

WorkflowData* WorkflowData::CopyDataFromParent(WorkflowData* parent)
{
    // Commands the workflow made itself stay in the list beside the borrowed ones; once the
    // list counts as borrowed they are kept aside so that they are still deleted with it.
    if (m_commandsBorrowed)
        m_commands.Clear();
    else
        for (CommandData* command : m_commands)
            m_ownCommands.emplace_back(command);
    for (CommandData* command : parent->GetCommands())
        m_commands.Add(command);
    m_commandsBorrowed = true;
    return this;
}

} // namespace Dravnel::Core
