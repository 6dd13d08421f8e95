#pragma once

#include "data/PointerArray.h"

namespace Dravnel::Core
{

class WorkflowData;

/// A page's or site's workflows in the order read; the page or site deletes them.
class WorkflowsData : public PointerArray<WorkflowData>
{
};

} // namespace Dravnel::Core
