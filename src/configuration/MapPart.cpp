/*
 * Deletes the content through its real type, as deleting a void pointer would run no destructor.
 */
#include "configuration/MapPart.h"

#include "configuration/MapGroup.h"
#include "configuration/MapItem.h"

namespace Dravnel::Configuration
{

MapPart::~MapPart()
{
    if (m_isItem)
        delete GetItem();
    else
        delete GetGroup();
}

} // namespace Dravnel::Configuration
