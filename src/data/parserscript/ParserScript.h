#pragma once

namespace Dravnel::Core
{

/// A parsed extraction script. Only read after parsing, so one script may serve several
/// threads at once.
class ParserScript
{
public:
    ParserScript() = default;
    virtual ~ParserScript();
    ParserScript(const ParserScript&) = delete;
    ParserScript& operator=(const ParserScript&) = delete;

    /// A deep copy owned by the caller.
    virtual ParserScript* Clone() const;
};

} // namespace Dravnel::Core
