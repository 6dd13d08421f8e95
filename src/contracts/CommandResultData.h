#pragma once

#include "contracts/CommandTypeID.h"
#include "contracts/ResultData.h"
#include "data/PointerArray.h"

namespace Dravnel::Core
{

/// Results of a command's pool workers, one per worker, in the order the command added them.
/// Owns nothing itself: the command result holding it deletes them.
class ArrayResultData : public PointerArray<ResultData>
{
};

/// The outcome of one command run: the result, the next command to run ({0, 0} ends the
/// workflow) and the results its pool workers wrote. Owns the worker results.
///
/// Threads: each worker writes only its own worker result while the command waits; the list
/// is grown by the command before it hands out work, never while workers run.
class CommandResultData : public ResultData
{
public:
    CommandResultData() = default;
    CommandResultData(const CommandTypeID& next, ResultType result) : ResultData(result), m_nextCommandId(next) {}
    /// Deletes every worker result.
    ~CommandResultData() override;

    const CommandTypeID& GetNextCommandId() const { return m_nextCommandId; }
    void SetNextCommandId(const CommandTypeID& id) { m_nextCommandId = id; }
    ArrayResultData& GetThreadResults() { return m_threadResults; }

private:
    CommandTypeID m_nextCommandId;
    ArrayResultData m_threadResults;
};

} // namespace Dravnel::Core
