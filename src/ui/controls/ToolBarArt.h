#pragma once

#include <wx/dc.h>
#include <wx/dcgraph.h>
#include <wx/font.h>

namespace Dravnel::UI::Controls
{

class ToolBarItem;
class ToolBarItemArray;

/// Label placements the art lays out and draws.
enum
{
    ToolBarTextRight = 1,
    ToolBarTextBottom = 3
};

/// Element ids of GetElementSize and SetElementSize.
enum
{
    ToolBarArtSeparatorSize = 0,
    ToolBarArtGripperSize = 1,
    ToolBarArtOverflowSize = 2
};

/// Measures and paints the toolbar's items. Rectangles are item slots in toolbar client
/// coordinates.
class ToolBarArt
{
public:
    virtual ~ToolBarArt() = default;

    virtual ToolBarArt* Clone() = 0;
    virtual void SetFlags(unsigned int flags) = 0;
    virtual unsigned int GetFlags() = 0;
    virtual void SetFont(const wxFont& font) = 0;
    virtual wxFont GetFont() = 0;
    virtual void SetTextOrientation(int orientation) = 0;
    virtual int GetTextOrientation() = 0;
    virtual void SetButtonSize(const wxSize& size) = 0;

    virtual void DrawBackground(wxDC& dc, wxWindow* wnd, const wxRect& rect) = 0;
    virtual void DrawLabel(wxDC& dc, wxWindow* wnd, const ToolBarItem& item, const wxRect& rect) = 0;
    /// Builds the item's path for this context (ToolBarItem::InitPath) and paints it.
    virtual void DrawButton(wxGCDC& dc, wxWindow* wnd, ToolBarItem& item, const wxRect& rect) = 0;
    virtual void DrawDropDownButton(wxDC& dc, wxWindow* wnd, const ToolBarItem& item, const wxRect& rect) = 0;
    virtual void DrawControlLabel(wxDC& dc, wxWindow* wnd, const ToolBarItem& item, const wxRect& rect) = 0;
    virtual void DrawSeparator(wxDC& dc, wxWindow* wnd, const wxRect& rect) = 0;
    virtual void DrawGripper(wxDC& dc, wxWindow* wnd, const wxRect& rect) = 0;
    virtual void DrawOverflowButton(wxDC& dc, wxWindow* wnd, const wxRect& rect, int state) = 0;

    virtual wxSize GetLabelSize(wxDC& dc, wxWindow* wnd, const ToolBarItem& item) = 0;
    virtual wxSize GetToolSize(wxDC& dc, wxWindow* wnd, const ToolBarItem& item) = 0;
    virtual int GetElementSize(int elementId) = 0;
    virtual void SetElementSize(int elementId, int size) = 0;

    /// Shows the items in a pop-up menu; the chosen command id, -1 when dismissed.
    virtual int ShowDropDown(wxWindow* wnd, const ToolBarItemArray& items) = 0;
};

} // namespace Dravnel::UI::Controls
