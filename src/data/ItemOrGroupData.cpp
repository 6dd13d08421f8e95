/*
 * Frees the row's item or group; deleting the null one does nothing.
 */
#include "data/ItemOrGroupData.h"

namespace Dravnel::Core
{

ItemOrGroupData::~ItemOrGroupData()
{
    delete m_item;
    delete m_group;
}

} // namespace Dravnel::Core
