/*
 * Frees the worker results, which their list does not do itself.
 */
#include "contracts/CommandResultData.h"

namespace Dravnel::Core
{

CommandResultData::~CommandResultData()
{
    for (ResultData* result : m_threadResults)
        delete result;
    m_threadResults.Clear();
}

} // namespace Dravnel::Core
