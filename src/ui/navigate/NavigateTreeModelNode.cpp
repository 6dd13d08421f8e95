/*
 * Handles a node's creation and its recursive deletion, by which deleting the root frees the whole
 * tree.
 */
#include "ui/navigate/NavigateTreeModelNode.h"

namespace Dravnel::UI::Controls
{

// Storing the parent does not attach the node; `Append` or `Insert` on the parent does.
NavigateTreeModelNode::NavigateTreeModelNode(NavigateTreeModelNode* parent, const wxString& name,
                                             const wxBitmap& bitmap, const wxBitmap& expandedBitmap,
                                             wxClientData* clientData)
    : m_name(name), m_bitmap(bitmap), m_expandedBitmap(expandedBitmap), m_clientData(clientData), m_parent(parent)
{
}

NavigateTreeModelNode::~NavigateTreeModelNode()
{
    // The parent's array is not touched here, so a node deleted on its own must also be taken out
    // there.
    for (NavigateTreeModelNode* child : m_children)
        delete child;
    delete m_clientData;
}

} // namespace Dravnel::UI::Controls
