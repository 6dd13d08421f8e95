#pragma once

#include "data/parserscript/ParserCommand.h"

namespace Dravnel::Core
{

/// "split=>": each item cut into the pieces between the matches of the pattern, trimmed.
class SplitCommand : public ParserCommand
{
public:
    wxArrayString Execute(const wxArrayString& items) const override;
    std::unique_ptr<ParserCommand> Clone() const override;
};

} // namespace Dravnel::Core
