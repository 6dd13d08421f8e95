#pragma once

#include "contracts/ProgramVersion.h"

#include <wx/string.h>

namespace Dravnel::UI
{

using Core::programVersion;

/// The translated "Program version: " immediately followed by the version.
wxString GetProgramVersionText();

} // namespace Dravnel::UI
