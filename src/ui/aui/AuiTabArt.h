#pragma once

#include <wx/aui/tabart.h>

namespace Dravnel::UI
{

/// The tab art of the screens' notebooks: the toolkit's generic tab art with the program's
/// title colours, (69, 90, 112) for the active page and (143, 149, 155) for the others.
class AuiTabArt : public wxAuiGenericTabArt
{
public:
    AuiTabArt() = default;

    wxAuiTabArt* Clone() override;
    void DrawTab(wxDC& dc, wxWindow* wnd, const wxAuiNotebookPage& page, const wxRect& inRect, int closeButtonState,
                 wxRect* outTabRect, wxRect* outButtonRect, int* xExtent) override;
};

} // namespace Dravnel::UI
