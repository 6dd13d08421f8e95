/*
 * Copies toolbar items and hands out the outline used to draw and find them. The copy constructor
 * and the assignment share Assign, so a new field has to be added in one place only.
 */
#include "ui/controls/ToolBarItem.h"

namespace Dravnel::UI::Controls
{

ToolBarItem::ToolBarItem(const ToolBarItem& other) : wxObject() { Assign(other); }

ToolBarItem& ToolBarItem::operator=(const ToolBarItem& other)
{
    if (this != &other)
        Assign(other);
    return *this;
}

// The path builder is left out: a copied item starts without one and InitPath then returns the
// copied path, while an assigned item keeps its own. The window and sizer item pointers are
// shared, not owned.
void ToolBarItem::Assign(const ToolBarItem& other)
{
    m_window = other.m_window;
    m_label = other.m_label;
    m_bitmap = other.m_bitmap;
    m_disabledBitmap = other.m_disabledBitmap;
    m_shortHelp = other.m_shortHelp;
    m_longHelp = other.m_longHelp;
    m_sizerItem = other.m_sizerItem;
    m_minSize = other.m_minSize;
    m_spacerPixels = other.m_spacerPixels;
    m_toolId = other.m_toolId;
    m_kind = other.m_kind;
    m_state = other.m_state;
    m_proportion = other.m_proportion;
    m_dropDown = other.m_dropDown;
    m_sticky = other.m_sticky;
    m_userData = other.m_userData;
    m_alignment = other.m_alignment;
    m_path = other.m_path;
    m_pathRect = other.m_pathRect;
    m_hasPath = other.m_hasPath;
}

void ToolBarItem::SetPath(const wxGraphicsPath& path, const wxRect& rect)
{
    m_path = path;
    m_pathRect = rect;
    m_hasPath = true;
}

wxGraphicsPath ToolBarItem::InitPath(wxGraphicsContext* gc)
{
    if (!m_pathBuilder)
        return m_path;
    return m_pathBuilder(*this, gc);
}

} // namespace Dravnel::UI::Controls
