#include "data/parserscript/Procedure.h"

namespace Dravnel::Core
{

Procedure::Procedure(const wxString& name) : m_name(name) {}

void Procedure::AddCommand(std::unique_ptr<ParserCommand> command)
{
    if (command)
        m_commands.push_back(std::move(command));
}

wxArrayString Procedure::Execute(const wxArrayString& items) const
{
    // Empty items stay between the commands: a later filter counts them by position.
    wxArrayString working = items;
    for (const auto& command : m_commands)
    {
        // wxArrayString cannot move: swap instead of copying a page-sized list again.
        wxArrayString next = command->Execute(working);
        working.swap(next);
    }
    wxArrayString result;
    for (const wxString& item : working)
    {
        if (!item.empty())
            result.Add(item);
    }
    return result;
}

wxArrayString Procedure::Execute(const wxString& text) const
{
    wxArrayString items;
    items.Add(text);
    return Execute(items);
}

std::unique_ptr<Procedure> Procedure::Clone() const
{
    auto clone = std::make_unique<Procedure>(m_name);
    for (const auto& command : m_commands)
        clone->AddCommand(command->Clone());
    return clone;
}

} // namespace Dravnel::Core
