/*
 * Builds a group's header text; a group without a definition shows an empty title there.
 */
#include "data/GroupData.h"

#include "data/GroupInfo.h"

#include <wx/intl.h>

namespace Dravnel::Core
{

wxString GroupData::GetTitle() const
{
    return wxString::Format("%s: %s (%s %zu)", m_columnName, m_info ? m_info->GetTitle() : wxString(), _("Cars:"),
                            m_itemsCount);
}

} // namespace Dravnel::Core
