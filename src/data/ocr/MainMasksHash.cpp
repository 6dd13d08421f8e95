#include "data/ocr/MainMasksHash.h"

#include "data/ocr/SimpleOCRMaskArray.h"

#include <wx/log.h>
#include <wx/tokenzr.h>

namespace Dravnel::Core
{

void MainMasksHash::Parse(const wxString& text)
{
    const wxArrayString sets = wxStringTokenize(text, "\x0B", wxTOKEN_STRTOK);
    for (const wxString& set : sets)
    {
        if (!set.StartsWith("name=>"))
        {
            wxLogError("Invalid ocrMasks. Expect 'name=>' but get '%s'", set);
            return;
        }
        // From index 7, so that a set name has at least one character.
        const size_t nameEnd = set.find("\r\n", 7);
        if (nameEnd == wxString::npos)
        {
            wxLogError("Invalid ocrMasks. Expect end of name");
            return;
        }
        auto* masks = new SimpleOCRMaskArray;
        masks->Parse(set.substr(nameEnd + 2));
        SimpleOCRMaskArray*& slot = (*this)[set.substr(6, nameEnd - 6)];
        delete slot;
        slot = masks;
    }
}

} // namespace Dravnel::Core
