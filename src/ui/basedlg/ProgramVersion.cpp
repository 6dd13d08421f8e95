/*
 * Builds the version line on each call, so its caption follows the current locale.
 */
#include "ui/basedlg/ProgramVersion.h"

#include <wx/intl.h>

namespace Dravnel::UI
{

wxString GetProgramVersionText() { return _("Program version: ") + wxString::FromUTF8(programVersion); }

} // namespace Dravnel::UI
