#include "ui/controls/wxListHtmlHeaderData.h"

namespace Dravnel::UI::Controls
{

void wxListHtmlHeaderData::SetItem(const wxListItem& item)
{
    m_mask = item.GetMask();
    if (m_mask & wxLIST_MASK_TEXT)
        m_text = item.GetText();
    if (m_mask & wxLIST_MASK_IMAGE)
        m_image = item.GetImage();
    if (m_mask & wxLIST_MASK_FORMAT)
        m_format = item.GetAlign();
    if (m_mask & wxLIST_MASK_WIDTH)
        SetWidth(item.GetWidth());
    if (m_mask & wxLIST_MASK_STATE)
        m_state = item.GetState();
}

void wxListHtmlHeaderData::GetItem(wxListItem& item) const
{
    const long stateMask = item.m_stateMask;
    item.SetMask(m_mask);
    item.SetText(m_text);
    item.SetImage(m_image);
    item.SetAlign(static_cast<wxListColumnFormat>(m_format));
    item.SetWidth(m_width);
    item.SetState(m_state);
    item.SetStateMask(stateMask);
}

} // namespace Dravnel::UI::Controls
