/*
 * Builds a detail line from its ids and text, and clones it through the implicit copy constructor.
 */
#include "data/DetailInfoItem.h"

namespace Dravnel::Core
{

DetailInfoItem::DetailInfoItem(size_t parameterId, size_t valueId, const wxString& valueText)
    : m_parameterId(parameterId), m_valueId(valueId), m_valueText(valueText)
{
}

DetailInfoItem* DetailInfoItem::Clone() const { return new DetailInfoItem(*this); }

} // namespace Dravnel::Core
