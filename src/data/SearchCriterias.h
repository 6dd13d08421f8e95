#pragma once

#include "data/PointerArray.h"

namespace Dravnel::Core
{

class SearchCriteria;

/// Search requests in the order added; owns nothing (a page deletes its top-level requests,
/// a request its children).
class SearchCriterias : public PointerArray<SearchCriteria>
{
};

} // namespace Dravnel::Core
