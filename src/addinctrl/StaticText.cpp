/*
 * Turns scroll positions into label text. Create resets the multiplier and the format, so values
 * set before it are lost, while the label list stays as it was. The scroll handler looks in that
 * list first and falls back to the scaled number.
 */
#include "addinctrl/StaticText.h"

#include <wx/event.h>
#include <wx/tokenzr.h>

namespace Dravnel::UI::Controls
{

wxIMPLEMENT_DYNAMIC_CLASS(StaticText, wxStaticText);

StaticText::StaticText(wxWindow* parent, int id, const wxString& label, const wxPoint& pos, const wxSize& size,
                       long style, const wxString& name)
{
    Create(parent, id, label, pos, size, style, name);
}

bool StaticText::Create(wxWindow* parent, int id, const wxString& label, const wxPoint& pos, const wxSize& size,
                        long style, const wxString& name)
{
    m_multiplier = 1.0f;
    m_format = "%.f";
    return wxStaticText::Create(parent, id, label, pos, size, style, name);
}

void StaticText::SetLabels(const wxString& list) { m_labels = wxStringTokenize(list, ",", wxTOKEN_RET_EMPTY); }

void StaticText::OnTextRefreshScroll(wxScrollEvent& event)
{
    const int position = event.GetPosition();
    // With the labels "Low,High", position 1 shows "High"; position 3 with multiplier 0.5 and
    // format "%.1f" finds no label and shows "1.5".
    if (position >= 0 && static_cast<size_t>(position) < m_labels.size())
        SetLabel(m_labels[position]);
    else
        SetLabel(wxString::Format(m_format, static_cast<double>(m_multiplier * static_cast<float>(position))));
}

} // namespace Dravnel::UI::Controls
