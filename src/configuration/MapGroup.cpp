/*
 * Deletes a group's parts, each of which deletes its page or sub-group.
 */
#include "configuration/MapGroup.h"

namespace Dravnel::Configuration
{

MapGroup::~MapGroup()
{
    for (MapPart* part : m_parts)
        delete part;
}

} // namespace Dravnel::Configuration
