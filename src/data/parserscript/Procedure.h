#pragma once

#include "data/parserscript/ParserCommand.h"

#include <memory>
#include <vector>
#include <wx/arrstr.h>
#include <wx/string.h>

namespace Dravnel::Core
{

/// A named pipeline of parser commands that turns one text into a list of texts.
/// Built once, then only read: Execute may run on many threads at once.
class Procedure
{
public:
    explicit Procedure(const wxString& name);
    Procedure(const Procedure&) = delete;
    Procedure& operator=(const Procedure&) = delete;

    /// Appends a command and takes it over; null is ignored.
    void AddCommand(std::unique_ptr<ParserCommand> command);

    const wxString& GetName() const { return m_name; }
    /// The procedure's text as it stood in the script, kept for messages.
    void SetString(const wxString& text) { m_string = text; }
    const wxString& GetString() const { return m_string; }
    /// True when the procedure has no commands.
    bool IsEmpty() const { return m_commands.empty(); }
    size_t GetCommandCount() const { return m_commands.size(); }

    /// Runs the commands in order, each over the list the previous one made, and drops
    /// the empty items of the last list.
    wxArrayString Execute(const wxArrayString& items) const;
    wxArrayString Execute(const wxString& text) const;
    /// `Execute` over the text without a copy of it: the text is lent to the first command
    /// and given back unchanged before the others run. For a page, whose copies would
    /// each take four bytes a character.
    wxArrayString ExecuteInPlace(wxString& text) const;

    /// Same name and a clone of every command; the source text is not copied.
    std::unique_ptr<Procedure> Clone() const;

private:
    /// Runs the commands from the `first` over the list, which it consumes.
    wxArrayString Run(wxArrayString& working, size_t first) const;

    ArrayParserCommand m_commands;
    wxString m_name;
    wxString m_string;
};

/// The procedures of a script in script order, owned.
using ArrayProcedure = std::vector<std::unique_ptr<Procedure>>;

} // namespace Dravnel::Core
