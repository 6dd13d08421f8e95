/*
 * Builds a page entry and deletes its merges with it.
 */
#include "configuration/MapItem.h"

#include <wx/intl.h>

namespace Dravnel::Configuration
{

// An empty title skips translation, since gettext catalogs keep their header under the empty
// string.
MapItem::MapItem(const wxString& name, const wxString& title, const wxString& xrc)
    : m_xrc(xrc), m_name(name), m_title(title.empty() ? title : wxString(wxGetTranslation(title)))
{
}

MapItem::~MapItem()
{
    for (MapMerge* merge : m_merges)
        delete merge;
}

} // namespace Dravnel::Configuration
