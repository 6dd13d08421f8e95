#pragma once

namespace Dravnel::Core
{

/// The program's version: shown by the splash, the start-up and message dialogs and the
/// about box (never translated), and sent to the content service with each login.
inline constexpr const char* programVersion = "1.1.4b";

} // namespace Dravnel::Core
