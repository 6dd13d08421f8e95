#pragma once

#include <unordered_map>

namespace Dravnel::Core
{

/// Conversion ratios by unit id: how many units make one base unit of the group.
typedef std::unordered_map<int, double> RateHash;

} // namespace Dravnel::Core
