#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Dravnel::Test
{

/// Points DRAVNEL_HOME at a new temporary folder, removed when the process ends, for
/// readers that keep files in the user data folder.
void UseTemporaryHome();

/// The input's first byte, which chooses among the readers of a target, and the rest.
struct FuzzInput
{
    uint8_t selector = 0;
    std::string text;
};

using FuzzReader = void (*)(const FuzzInput& input);

/// What a fuzz target drives. The support defines the libFuzzer entry points: the process
/// is prepared once (wx initialised without windows, every log line formatted, so that its
/// arguments are read, and dropped, a wx assertion made an abort, so that the fuzzer and the
/// corpus replay count it as a crash), then `setUp` runs; each input of up to 64 KiB goes
/// to the reader that its first byte chooses (modulo their number).
struct FuzzTarget
{
    void (*setUp)();
    std::vector<FuzzReader> readers;
};

/// Defined by each target.
const FuzzTarget& GetFuzzTarget();

} // namespace Dravnel::Test
