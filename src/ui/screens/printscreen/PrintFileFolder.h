#pragma once

#include <wx/string.h>

class wxPrintData;

namespace Dravnel::UI
{

/// Where and under which name GTK's "Print to File" offers to write: the folder of the file
/// printed to last (the print data keeps it), else the user's documents folder (the home
/// folder when there is none), and a name made of the printed offer's title. Left to GTK, the
/// name is blank, and printing then writes nothing, in the folder the program was started
/// from. Main thread.
class PrintFileFolder
{
public:
    /// The documents folder when it exists, else the home folder.
    static wxString Get();
    /// The title as a file name without extension: blanks run together, "/" (which no file
    /// name may hold) as "-"; "Dravnel" for a title with nothing left.
    static wxString FileName(const wxString& title);
    /// Points the print data's file output at `FileName(title)` in the folder of the file it
    /// names already, or in `Get` when it names none.
    static void Apply(wxPrintData& data, const wxString& title);
};

} // namespace Dravnel::UI
