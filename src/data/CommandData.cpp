/*
 * Ties the named values to the command's lifetime: the destructor calls DeleteContents on their
 * map, while the settings go through their owning pointer.
 */
#include "data/CommandData.h"

namespace Dravnel::Core
{

CommandData::CommandData(CommandType type, int number, const wxString& name, CommandSettings* settings)
    : m_type(type), m_number(number), m_name(name), m_settings(settings)
{
}

CommandData::~CommandData()
{
    m_settings.reset();
    m_compatabilityTypes.Clear();
    m_values.DeleteContents();
    m_previousCommandIds.Clear();
    m_nextCommandIds.Clear();
}

} // namespace Dravnel::Core
