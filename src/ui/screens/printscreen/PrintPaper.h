#pragma once

class wxPrintData;

namespace Dravnel::UI
{

/// The paper of the user's desktop locale (its LC_PAPER, as the environment sets it: A4 in
/// most countries, US Letter in the few that use it), whatever the interface language: the
/// program's own locale follows the interface language, and the toolkit takes the paper from
/// it. Main thread.
class PrintPaper
{
public:
    /// Gives the print data the desktop's paper; false, changing nothing, when the
    /// environment names no locale the system knows.
    static bool Apply(wxPrintData& data);
};

} // namespace Dravnel::UI
