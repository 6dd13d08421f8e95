/*
 * Base of the page's buttons: it holds the current look and turns a change of look into a repaint
 * request, while derived cells do the drawing.
 */
#include "ui/controls/HtmlButtonCell.h"

#include "ui/controls/HtmlCellDescent.h"

#include <wx/html/htmldefs.h>
#include <wx/html/htmlwin.h>

namespace Dravnel::UI::Controls
{

wxIMPLEMENT_ABSTRACT_CLASS(HtmlButtonCell, wxHtmlCell);

HtmlButtonCell::HtmlButtonCell(wxHtmlWindowInterface* window) : m_windowInterface(window)
{
    // Keeps a page break from cutting through the button when the page is printed.
    SetCanLiveOnPagebreak(false);
}

wxCursor HtmlButtonCell::GetMouseCursor(wxHtmlWindowInterface* window) const
{
    return window ? window->GetHTMLCursor(wxHtmlWindowInterface::HTMLCursor_Link) : wxCursor(wxCURSOR_HAND);
}

int HtmlButtonCell::DescentFromAlign(int align, int height) { return PictureCellDescent(align, height); }

void HtmlButtonCell::SetLook(Look look)
{
    m_look = look;
    wxWindow* window = m_windowInterface ? m_windowInterface->GetHTMLWindow() : nullptr;
    if (!window)
        return;
    wxRect rect(GetAbsPos(), wxSize(GetWidth(), GetHeight()));
    if (auto* html = dynamic_cast<wxHtmlWindow*>(window))
    {
        // GetAbsPos counts from the top of the page, RefreshRect from the visible area: a cell at
        // y 500 in a page scrolled down by 200 pixels is refreshed at y 300.
        rect.SetPosition(html->CalcScrolledPosition(rect.GetPosition()));
        html->RefreshRect(rect);
    }
    else
        window->Refresh();
}

} // namespace Dravnel::UI::Controls
