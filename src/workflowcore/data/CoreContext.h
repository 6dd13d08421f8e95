#pragma once

#include "factory/AbstractContext.h"

namespace Dravnel::Core
{

/// The one engine context, made by the scheduler; every run copies it when it starts, so a
/// change reaches the runs started after it.
class CoreContext : public AbstractContext
{
public:
    using AbstractContext::AbstractContext;
};

} // namespace Dravnel::Core
