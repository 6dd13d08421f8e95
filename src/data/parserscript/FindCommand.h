#pragma once

#include "data/parserscript/ParserCommand.h"

namespace Dravnel::Core
{

/// "find=>": every match of the pattern in each item, left to right, trimmed.
class FindCommand : public ParserCommand
{
public:
    wxArrayString Execute(const wxArrayString& items) const override;
    std::unique_ptr<ParserCommand> Clone() const override;
};

} // namespace Dravnel::Core
