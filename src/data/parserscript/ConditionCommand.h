#pragma once

#include "data/parserscript/ParserCommand.h"

namespace Dravnel::Core
{

/// "condition=>": each item becomes the true value when the pattern matches in it, else the false value (or the item
/// itself).
class ConditionCommand : public ParserCommand
{
public:
    wxArrayString Execute(const wxArrayString& items) const override;
    std::unique_ptr<ParserCommand> Clone() const override;

    void SetTrueResultValue(const wxString& value) { m_trueResultValue = value; }
    void SetFalseResultValue(const wxString& value) { m_falseResultValue = value; }
    void SetLeaveInputValue(bool leave) { m_leaveInputValue = leave; }

private:
    wxString m_trueResultValue;
    wxString m_falseResultValue;
    bool m_leaveInputValue = false;
};

} // namespace Dravnel::Core
