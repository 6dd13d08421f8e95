/*
 * Holds the procedures of a script and runs them independently: each receives the same full text,
 * not the output of the one before, and their results are appended in script order.
 */
#include "data/parserscript/ParserScript.h"

#include <wx/log.h>

namespace Dravnel::Core
{

ParserScript::ParserScript(const wxString& version) : m_version(version) {}

ParserScript::~ParserScript() = default;

void ParserScript::AddProcedure(std::unique_ptr<Procedure> procedure)
{
    // Dropping null here lets the loops below dereference every entry unchecked.
    if (procedure)
        m_procedures.push_back(std::move(procedure));
}

Procedure* ParserScript::GetProcedure(const wxString& name) const
{
    for (const auto& procedure : m_procedures)
    {
        if (procedure->GetName() == name)
            return procedure.get();
    }
    return nullptr;
}

wxArrayString ParserScript::Execute(const wxString& text) const
{
    wxArrayString result;
    if (text.empty())
    {
        wxLogError("Text is empty for RenderScript::Execute.");
        return result;
    }
    for (const auto& procedure : m_procedures)
    {
        for (const wxString& item : procedure->Execute(text))
            result.Add(item);
    }
    return result;
}

// The caller must delete the returned pointer. Until release, the unique_ptr frees a partly built
// copy if cloning a procedure throws.
ParserScript* ParserScript::Clone() const
{
    auto clone = std::make_unique<ParserScript>(m_version);
    for (const auto& procedure : m_procedures)
        clone->AddProcedure(procedure->Clone());
    return clone.release();
}

} // namespace Dravnel::Core
