/*
 * Paints a docking layout in one pass over its parts, in array order, so that a later part covers
 * an earlier one where they overlap.
 */
#include "ui/aui/RenderAuiParts.h"

#include <wx/aui/dockart.h>
#include <wx/dc.h>

namespace Dravnel::UI
{

void RenderAuiParts(wxDC& dc, wxWindow* window, wxAuiDockArt& art, wxAuiDockUIPartArray& parts,
                    const std::function<void(wxAuiDockUIPart& caption)>& drawCaption)
{
    for (size_t i = 0; i < parts.GetCount(); ++i)
    {
        wxAuiDockUIPart& item = parts.Item(i);
        // A part without a sizer item passes; one with an item must hold a window, spacer or sizer
        // and be shown.
        if (item.sizer_item &&
            ((!item.sizer_item->IsWindow() && !item.sizer_item->IsSpacer() && !item.sizer_item->IsSizer()) ||
             !item.sizer_item->IsShown()))
            continue;
        switch (item.type)
        {
        case wxAuiDockUIPart::typeDockSizer:
        case wxAuiDockUIPart::typePaneSizer:
            art.DrawSash(dc, window, item.orientation, item.rect);
            break;
        case wxAuiDockUIPart::typeBackground:
            art.DrawBackground(dc, window, item.orientation, item.rect);
            break;
        case wxAuiDockUIPart::typeCaption:
            // An empty function would throw std::bad_function_call here.
            drawCaption(item);
            break;
        case wxAuiDockUIPart::typeGripper:
            // Grippers, borders and buttons dereference the part's pane, so it must be set.
            art.DrawGripper(dc, window, item.rect, *item.pane);
            break;
        case wxAuiDockUIPart::typePaneBorder:
            art.DrawBorder(dc, window, item.rect, *item.pane);
            break;
        case wxAuiDockUIPart::typePaneButton:
            art.DrawPaneButton(dc, window, item.button, wxAUI_BUTTON_STATE_NORMAL, item.rect, *item.pane);
            break;
        // Other kinds, such as typePane, need nothing here: a pane's window paints itself.
        default:
            break;
        }
    }
}

} // namespace Dravnel::UI
