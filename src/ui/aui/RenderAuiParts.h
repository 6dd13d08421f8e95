#pragma once

#include <functional>
#include <wx/aui/framemanager.h>

class wxDC;

namespace Dravnel::UI
{

/// Paints a docking layout's parts as the toolkit does (sashes, backgrounds, grippers,
/// borders, pane buttons in their normal state), skipping hidden parts, and hands every
/// caption to `drawCaption`: the program's managers draw their captions themselves.
void RenderAuiParts(wxDC& dc, wxWindow* window, wxAuiDockArt& art, wxAuiDockUIPartArray& parts,
                    const std::function<void(wxAuiDockUIPart& caption)>& drawCaption);

} // namespace Dravnel::UI
