#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace Dravnel::Test
{

/// Prepares a process that feeds outside text to the readers: wx is initialised without
/// windows, every log line is formatted (so that its arguments are read) and dropped, and a
/// wx assertion aborts, so that the fuzzer and the corpus replay count it as a crash.
void InitFuzzTarget();

/// Points DRAVNEL_HOME at a new temporary folder, removed when the process ends, for
/// readers that keep files in the user data folder.
void UseTemporaryHome();

/// The input's first byte, which chooses among the readers of a target, and the rest.
struct FuzzInput
{
    uint8_t selector = 0;
    std::string text;
};

/// False for an empty input and for one beyond the size the readers are meant for.
bool SplitFuzzInput(const uint8_t* data, size_t size, FuzzInput& input);

} // namespace Dravnel::Test
