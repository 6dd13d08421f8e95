/*
 * Creates and destroys the node data where CombinationCriteria is complete, as deleting through
 * its unique_ptr requires.
 */
#include "ui/filtertree/FilterTreeItemInfoData.h"

#include "data/CombinationCriteria.h"

namespace Dravnel::UI
{

FilterTreeItemInfoData::FilterTreeItemInfoData(Core::CombinationCriteria* combination) : m_combination(combination) {}

FilterTreeItemInfoData::~FilterTreeItemInfoData() = default;

} // namespace Dravnel::UI
