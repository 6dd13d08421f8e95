#pragma once

#include <wx/graphics.h>

namespace Dravnel::UI::Controls
{

class ToolBarItem;

/// The main window's button outlines, as path builders: the first button is an arrow,
/// every following one a chevron whose notch takes the previous point. Each point
/// reaches 8 pixels past its slot's right edge; built again when the slot changed.
wxGraphicsPath ArrowToolPath(ToolBarItem& item, wxGraphicsContext* gc);
wxGraphicsPath ChevronToolPath(ToolBarItem& item, wxGraphicsContext* gc);

} // namespace Dravnel::UI::Controls
