#pragma once

#include "core/authentication/UserMessage.h"

#include <memory>
#include <vector>

namespace Dravnel::Core
{

/// Messages for the user, owned by the list: whoever takes one out moves it.
using ArrayUserMessage = std::vector<std::unique_ptr<UserMessage>>;

} // namespace Dravnel::Core
