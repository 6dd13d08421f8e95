#include "ui/screens/printscreen/PrintPaper.h"

#include <cstdint>
#include <langinfo.h>
#include <locale.h>
#include <wx/cmndata.h>
#include <wx/paper.h>

namespace Dravnel::UI
{

bool PrintPaper::Apply(wxPrintData& data)
{
    // A locale of the paper category alone, read from the environment as setlocale(LC_PAPER,
    // "") would, without touching the program's own.
    locale_t desktop = newlocale(LC_PAPER_MASK, "", static_cast<locale_t>(nullptr));
    if (desktop == static_cast<locale_t>(nullptr))
        return false;
    // Millimetres, handed out as the "string" of the item.
    const int width = static_cast<int>(reinterpret_cast<intptr_t>(nl_langinfo_l(_NL_PAPER_WIDTH, desktop)));
    const int height = static_cast<int>(reinterpret_cast<intptr_t>(nl_langinfo_l(_NL_PAPER_HEIGHT, desktop)));
    freelocale(desktop);
    if (width <= 0 || height <= 0)
        return false;
    // The paper table works in tenths of a millimetre.
    const wxPaperSize paper = wxThePrintPaperDatabase->GetSize(wxSize(width * 10, height * 10));
    if (paper != wxPAPER_NONE)
        data.SetPaperId(paper);
    else
    {
        data.SetPaperId(wxPAPER_NONE);
        data.SetPaperSize(wxSize(width, height));
    }
    return true;
}

} // namespace Dravnel::UI
