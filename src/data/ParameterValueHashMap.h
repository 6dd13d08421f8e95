#pragma once

#include <cstddef>
#include <unordered_map>

namespace Dravnel::Core
{

class ParameterValue;

/// Every value of a site's parameters by value id; owns nothing (the parameters own their
/// values). `operator[]` makes a null slot for a missing id.
class ParameterValueHashMap : public std::unordered_map<size_t, const ParameterValue*>
{
public:
    ParameterValueHashMap() : std::unordered_map<size_t, const ParameterValue*>(100) {}
};

} // namespace Dravnel::Core
