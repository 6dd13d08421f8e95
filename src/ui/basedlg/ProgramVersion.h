#pragma once

#include <wx/string.h>

namespace Dravnel::UI
{

/// The program version shown by the start-up and message dialogs and the about box; never
/// translated.
inline const char* const programVersion = "1.1.4b";

/// The translated "Program version: " immediately followed by the version.
wxString GetProgramVersionText();

} // namespace Dravnel::UI
