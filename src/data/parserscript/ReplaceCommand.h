#pragma once

#include "data/parserscript/ParserCommand.h"

namespace Dravnel::Core
{

/// "replace=>": every match in each item replaced by the new value ("&", "\\0", "\\N" refer to the match).
class ReplaceCommand : public ParserCommand
{
public:
    wxArrayString Execute(const wxArrayString& items) const override;
    std::unique_ptr<ParserCommand> Clone() const override;

    void SetNewValue(const wxString& newValue) { m_newValue = newValue; }

private:
    bool ReplaceAll(wxString* text) const;

    wxString m_newValue;
};

} // namespace Dravnel::Core
