#include "ui/controls/HtmlHighlightCell.h"

namespace Dravnel::UI::Controls
{

wxIMPLEMENT_ABSTRACT_CLASS(HtmlHighlightCell, wxHtmlCell);

HtmlHighlightCell::HtmlHighlightCell(bool close) : m_close(close) {}

void HtmlHighlightCell::Draw(wxDC&, int, int, int, int, wxHtmlRenderingInfo& info) { Apply(info); }

void HtmlHighlightCell::DrawInvisible(wxDC&, int, int, wxHtmlRenderingInfo& info) { Apply(info); }

void HtmlHighlightCell::Apply(wxHtmlRenderingInfo& info)
{
    wxHtmlRenderingState& state = info.GetState();
    if (!m_close)
    {
        // The words after this cell are drawn as selected text; the style keeps the one it
        // replaces so that the closing cell can put it back.
        m_style.m_previous = &info.GetStyle();
        info.SetStyle(&m_style);
        state.SetBgColour(wxColour(250, 113, 0));
        state.SetSelectionState(wxHTML_SEL_IN);
        return;
    }
    if (auto* highlight = dynamic_cast<HighlightHtmlRenderingStyle*>(&info.GetStyle());
        highlight && highlight->m_previous)
        info.SetStyle(highlight->m_previous);
    state.SetBgMode(wxBRUSHSTYLE_TRANSPARENT);
    state.SetSelectionState(wxHTML_SEL_OUT);
}

} // namespace Dravnel::UI::Controls
