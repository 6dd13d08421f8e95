#pragma once

namespace Dravnel::Core
{

/// Registers the site workflow commands of this library (the initial command and the
/// download HTML command) with the command factory. Called once at start-up, before the
/// site definitions are read; calling it again changes nothing.
void RegisterSiteCommands();

} // namespace Dravnel::Core
