#pragma once

#include <wx/string.h>

class wxPrintData;

namespace Dravnel::UI
{

/// Where GTK's "Print to File" writes unless the user picks another place: the user's
/// documents folder (the home folder when there is none), never the folder the program was
/// started from, which GTK takes when the desktop names no documents folder. Main thread.
class PrintFileFolder
{
public:
    /// The documents folder when it exists, else the home folder.
    static wxString Get();
    /// Makes `Get` the print data's output folder; the file name stays GTK's.
    static void Apply(wxPrintData& data);
};

} // namespace Dravnel::UI
