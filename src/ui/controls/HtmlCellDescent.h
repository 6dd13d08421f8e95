#pragma once

#include <wx/html/htmldefs.h>

namespace Dravnel::UI::Controls
{

/// The part of a picture cell's height below the base line for a wxHTML_ALIGN_ value, as
/// the toolkit's image cell has it: half for centre, all for top, none otherwise.
inline int PictureCellDescent(int align, int height)
{
    switch (align)
    {
    case wxHTML_ALIGN_CENTER:
        return height / 2;
    case wxHTML_ALIGN_TOP:
        return height;
    default:
        return 0;
    }
}

} // namespace Dravnel::UI::Controls
