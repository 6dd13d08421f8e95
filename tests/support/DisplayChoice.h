#pragma once

namespace Dravnel::Test
{

/// Points DISPLAY at the virtual display ctest allotted to this test, so window tests can
/// run side by side, each on a display of its own. ctest names the display in the test's
/// resource group ("id:x<number>,slots:1" gives ":<number>"); the id "env", or no group
/// when ctest is not the runner, keeps the environment's DISPLAY. False, with a line on
/// stderr, for an allotment it cannot read.
bool UseAllottedDisplay();

} // namespace Dravnel::Test
