/*
 * Builds the arrow and chevron outlines of the toolbar buttons from their slot rectangles. Both
 * public builders pass a point function to CachedOutline, which stores the finished path in the
 * item together with the slot it was made for.
 */
#include "ui/controls/ToolBarShapes.h"

#include "ui/controls/ToolBarItem.h"

#include <vector>

namespace Dravnel::UI::Controls
{

namespace
{

/// The outline through the points, built only when the item's slot moved or resized:
/// every paint has a new context, so the context cannot tell whether the path is stale.
wxGraphicsPath CachedOutline(ToolBarItem& item, wxGraphicsContext* gc,
                             std::vector<wxPoint2DDouble> (*points)(const wxRect& slot))
{
    // Without a slot or a context nothing can be built, so the caller gets whatever path the item
    // holds, which may be a null one.
    if (!item.GetSizerItem() || !gc)
        return item.GetPath();
    const wxRect slot = item.GetSizerItem()->GetRect();
    if (item.HasPath() && item.GetPathRect() == slot)
        return item.GetPath();
    wxGraphicsPath path = gc->CreatePath();
    const auto corners = points(slot);
    path.MoveToPoint(corners.front());
    for (size_t i = 1; i < corners.size(); ++i)
        path.AddLineToPoint(corners[i]);
    path.CloseSubpath();
    item.SetPath(path, slot);
    return item.GetPath();
}

// A slot at (0,0) of 100 by 30 gives (0,0), (92,0), the tip (108,15), (92,29) and (0,29).
std::vector<wxPoint2DDouble> ArrowPoints(const wxRect& r)
{
    return {{double(r.x), double(r.y)},
            {double(r.x + r.width - 8), double(r.y)},
            {double(r.x + r.width + 8), double(r.y + r.height / 2)},
            {double(r.x + r.width - 8), double(r.y + r.height - 1)},
            {double(r.x), double(r.y + r.height - 1)}};
}

// The last point is the notch. For a slot at x 100 it lies at x 108, where the tip of a 100 wide
// button starting at 0 ends, so adjoining slots interlock.
std::vector<wxPoint2DDouble> ChevronPoints(const wxRect& r)
{
    return {{double(r.x - 8), double(r.y)},
            {double(r.x + r.width - 8), double(r.y)},
            {double(r.x + r.width + 8), double(r.y + r.height / 2)},
            {double(r.x + r.width - 8), double(r.y + r.height - 1)},
            {double(r.x - 8), double(r.y + r.height - 1)},
            {double(r.x + 8), double(r.y + r.height / 2)}};
}

} // namespace

wxGraphicsPath ArrowToolPath(ToolBarItem& item, wxGraphicsContext* gc) { return CachedOutline(item, gc, ArrowPoints); }

wxGraphicsPath ChevronToolPath(ToolBarItem& item, wxGraphicsContext* gc)
{
    return CachedOutline(item, gc, ChevronPoints);
}

} // namespace Dravnel::UI::Controls
