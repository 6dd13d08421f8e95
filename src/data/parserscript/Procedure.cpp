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
    wxArrayString working = items;
    return Run(working, 0);
}

wxArrayString Procedure::Execute(const wxString& text) const
{
    wxArrayString working;
    working.Add(text);
    return Run(working, 0);
}

wxArrayString Procedure::ExecuteInPlace(wxString& text) const
{
    wxArrayString lent;
    lent.Add(wxString());
    lent[0].swap(text);
    if (m_commands.empty())
    {
        // Nothing changes the text: the result holds it as Execute's would.
        lent[0].swap(text);
        wxArrayString result;
        if (!text.empty())
            result.Add(text);
        return result;
    }
    wxArrayString working = m_commands[0]->Execute(lent);
    lent[0].swap(text);
    return Run(working, 1);
}

wxArrayString Procedure::Run(wxArrayString& working, size_t first) const
{
    // Empty items stay between the commands: a later filter counts them by position.
    for (size_t i = first; i < m_commands.size(); ++i)
    {
        // wxArrayString cannot move: swap instead of copying a page-sized list again.
        wxArrayString next = m_commands[i]->Execute(working);
        working.swap(next);
    }
    // The items are taken over, not copied: one may be most of a page.
    wxArrayString result;
    for (wxString& item : working)
    {
        if (item.empty())
            continue;
        result.Add(wxString());
        result.Last().swap(item);
    }
    return result;
}

std::unique_ptr<Procedure> Procedure::Clone() const
{
    auto clone = std::make_unique<Procedure>(m_name);
    for (const auto& command : m_commands)
        clone->AddCommand(command->Clone());
    return clone;
}

} // namespace Dravnel::Core
