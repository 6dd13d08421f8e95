#pragma once

#include "data/parserscript/Procedure.h"

#include <memory>
#include <wx/arrstr.h>
#include <wx/string.h>

namespace Dravnel::Core
{

/// A parsed extraction script: named procedures in script order. Built once by the
/// reader and only read afterwards, so one script may serve several threads at once
/// without a lock. Owned by exactly one holder; Clone makes an independent copy.
class ParserScript
{
public:
    explicit ParserScript(const wxString& version = wxString());
    virtual ~ParserScript();
    ParserScript(const ParserScript&) = delete;
    ParserScript& operator=(const ParserScript&) = delete;

    /// Appends a procedure and takes it over; null is ignored.
    void AddProcedure(std::unique_ptr<Procedure> procedure);
    /// The first procedure with exactly this name (case-sensitive), or null; not owned.
    Procedure* GetProcedure(const wxString& name) const;

    const wxString& GetVersion() const { return m_version; }
    size_t GetProcedureCount() const { return m_procedures.size(); }

    /// Every procedure's results over the text, one procedure after the other.
    wxArrayString Execute(const wxString& text) const;

    /// A deep copy owned by the caller.
    virtual ParserScript* Clone() const;

private:
    wxString m_version;
    ArrayProcedure m_procedures;
};

} // namespace Dravnel::Core
