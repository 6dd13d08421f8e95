#include "data/UrlTemplateItem.h"

namespace Dravnel::Core
{

void UrlTemplateItem::SetGroupFromPart()
{
    m_groupText = m_part.length() > 4 ? m_part.Mid(2, m_part.length() - 4) : wxString();
    // The separator after the last copy is whatever follows the group's last closing bracket;
    // a group text without one (from its second character on) is dropped whole.
    m_cut = m_groupText.length();
    for (size_t position = m_groupText.length(); position > 1; --position)
    {
        if (m_groupText[position - 1] == ']')
        {
            m_cut = m_groupText.length() - position;
            break;
        }
    }
}

} // namespace Dravnel::Core
