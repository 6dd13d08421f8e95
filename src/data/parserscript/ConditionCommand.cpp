/*
 * Maps each item on its own to one output, so the result has as many items as the input, in the
 * same order.
 */
#include "data/parserscript/ConditionCommand.h"

namespace Dravnel::Core
{

wxArrayString ConditionCommand::Execute(const wxArrayString& items) const
{
    wxArrayString result;
    for (const wxString& item : items)
    {
        // Without a compiled pattern, or when the search hits its limit, this is false and the
        // item takes the else branch.
        if (Contains(item))
            result.Add(m_trueResultValue);
        else
            result.Add(m_leaveInputValue ? item : m_falseResultValue);
    }
    return result;
}

std::unique_ptr<ParserCommand> ConditionCommand::Clone() const
{
    auto clone = std::make_unique<ConditionCommand>();
    CopyPatternTo(*clone);
    clone->SetTrueResultValue(m_trueResultValue);
    clone->SetFalseResultValue(m_falseResultValue);
    clone->SetLeaveInputValue(m_leaveInputValue);
    return clone;
}

} // namespace Dravnel::Core
