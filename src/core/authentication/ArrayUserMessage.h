#pragma once

#include <vector>

namespace Dravnel::Core
{

class UserMessage;

/// Messages for the user, not owned: whoever takes them out deletes them.
using ArrayUserMessage = std::vector<UserMessage*>;

} // namespace Dravnel::Core
