#pragma once

#include "data/ArraySizeT.h"
#include "data/parserscript/ParserCommand.h"

namespace Dravnel::Core
{

/// "filter=>": keeps the items at even or odd positions, at listed positions, or matching the pattern.
class FilterCommand : public ParserCommand
{
public:
    wxArrayString Execute(const wxArrayString& items) const override;
    std::unique_ptr<ParserCommand> Clone() const override;

    void SetOdd(bool odd) { m_odd = odd; }
    void SetEven(bool even) { m_even = even; }
    void SetIndexs(const ArraySizeT& indexes) { m_indexes = indexes; }

private:
    bool m_odd = false;
    bool m_even = false;
    ArraySizeT m_indexes;
};

} // namespace Dravnel::Core
