#pragma once

namespace Dravnel::Test
{

/// Whether the build folder (the nearest folder above the running program that holds
/// "CMakeCache.txt"), which the folders of TestPaths.h are relative to, became the working
/// folder. A test program enters it when it is loaded, before its static objects are made;
/// false, with a line on stderr, when there is none.
bool EnterBuildFolder();

} // namespace Dravnel::Test
