#pragma once

#include "data/parserscript/ParserCommand.h"
#include "data/parserscript/SwitchItemsArray.h"

namespace Dravnel::Core
{

/// "switch=>": maps each item, lowered, through the cases; an item without a case stays as it came.
class SwitchCommand : public ParserCommand
{
public:
    wxArrayString Execute(const wxArrayString& items) const override;
    std::unique_ptr<ParserCommand> Clone() const override;

    /// Adds a case, keeping the cases sorted by key (equal keys go before the equal one found).
    void AddCase(const wxString& key, const wxString& value) { m_cases.Add(key, value); }

private:
    SwitchItemsArray m_cases;
};

} // namespace Dravnel::Core
