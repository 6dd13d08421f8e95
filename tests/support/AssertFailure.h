#pragma once

namespace Dravnel::Test
{

/// Makes every wx assertion fail the running test (on any thread) instead of opening a
/// dialog that would hang the run or printing a line nobody reads.
void FailTestsOnAssertions();

} // namespace Dravnel::Test
