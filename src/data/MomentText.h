#pragma once

#include <wx/datetime.h>
#include <wx/string.h>

namespace Dravnel::Core
{

/// The display text of a moment, a date with its time of day: the locale's date, a blank
/// and the locale's time. It is the one form in which windows and mails show when
/// something happened; a day alone shows as the locale's date. Empty for an invalid
/// moment. Any thread.
wxString FormatMoment(const wxDateTime& moment);

} // namespace Dravnel::Core
