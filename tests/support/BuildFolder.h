#pragma once

namespace Dravnel::Test
{

/// Makes the build folder (the nearest folder above the running program that holds
/// "CMakeCache.txt") the working folder, which the folders of TestPaths.h are relative to.
/// False, with a line on stderr, when there is none.
bool EnterBuildFolder();

} // namespace Dravnel::Test
