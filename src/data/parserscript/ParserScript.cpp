#include "data/parserscript/ParserScript.h"

namespace Dravnel::Core
{

ParserScript::~ParserScript() = default;

ParserScript* ParserScript::Clone() const { return new ParserScript(); }

} // namespace Dravnel::Core
