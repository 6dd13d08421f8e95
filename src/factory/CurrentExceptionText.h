#pragma once

#include <wx/string.h>

namespace Dravnel::Core
{

/// The text of the exception being handled: Poco's display text, `what()` of a standard
/// exception, or a fixed text for anything else. Call it only inside a catch block; it is
/// how the engine turns an exception out of a command or a worker into a logged failure
/// instead of the end of the process.
wxString CurrentExceptionText();

} // namespace Dravnel::Core
