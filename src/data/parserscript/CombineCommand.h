#pragma once

#include "data/parserscript/ParserCommand.h"

namespace Dravnel::Core
{

/// "combine=>": joins a list of two or more items into one, each followed by the delimiter, the last delimiter cut off.
class CombineCommand : public ParserCommand
{
public:
    wxArrayString Execute(const wxArrayString& items) const override;
    std::unique_ptr<ParserCommand> Clone() const override;

    void SetDelimiter(const wxString& delimiter) { m_delimiter = delimiter; }
    void SetMissEmptyItems(bool miss) { m_missEmptyItems = miss; }

private:
    wxString m_delimiter;
    bool m_missEmptyItems = true;
};

} // namespace Dravnel::Core
