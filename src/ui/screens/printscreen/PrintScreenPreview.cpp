// The page and zoom operations of the print screen, which the page bar, the canvas keys,
// the offer list and the page entry call.

#include "addinctrl/StaticText.h"
#include "ui/screens/printscreen/PreviewCanvas.h"
#include "ui/screens/printscreen/PrintPageMaxCtrl.h"
#include "ui/screens/printscreen/PrintPageTextCtrl.h"
#include "ui/screens/printscreen/PrintScreen.h"

#include <wx/prntbase.h>
#include <wx/slider.h>

namespace Dravnel::UI
{

namespace
{
wxString ZoomLabel(int percent) { return wxString::Format("%d%%", percent); }
} // namespace

wxPrintPreviewBase* PrintScreen::GetPrintPreview() const { return m_pPreview.get(); }

void PrintScreen::SetPageInfo(int minPage, int maxPage)
{
    if (m_pPageText)
        m_pPageText->SetPageInfo(minPage, maxPage);
    if (m_pMaxPageText)
        m_pMaxPageText->SetMaxPage(maxPage);
}

void PrintScreen::DoGotoPage(int page)
{
    if (!m_pPreview)
        return;
    m_pPreview->SetCurrentPage(page);
    if (m_pPageText)
        m_pPageText->SetPageNumber(page);
}

void PrintScreen::OnFirst()
{
    if (IsFirstEnabled())
        DoGotoPage(m_pPreview->GetMinPage());
}

void PrintScreen::OnPrevious()
{
    if (IsPreviousEnabled())
        DoGotoPage(m_pPreview->GetCurrentPage() - 1);
}

void PrintScreen::OnNext()
{
    if (IsNextEnabled())
        DoGotoPage(m_pPreview->GetCurrentPage() + 1);
}

void PrintScreen::OnLast()
{
    if (IsLastEnabled())
        DoGotoPage(m_pPreview->GetMaxPage());
}

bool PrintScreen::IsFirstEnabled() const
{
    return m_pPreview && m_pPreview->GetPrintout()->HasPage(m_pPreview->GetMinPage());
}

bool PrintScreen::IsLastEnabled() const
{
    return m_pPreview && m_pPreview->GetPrintout()->HasPage(m_pPreview->GetMaxPage());
}

bool PrintScreen::IsPreviousEnabled() const
{
    if (!m_pPreview)
        return false;
    const int current = m_pPreview->GetCurrentPage();
    return current > m_pPreview->GetMinPage() && m_pPreview->GetPrintout()->HasPage(current - 1);
}

bool PrintScreen::IsNextEnabled() const
{
    if (!m_pPreview)
        return false;
    const int current = m_pPreview->GetCurrentPage();
    return current < m_pPreview->GetMaxPage() && m_pPreview->GetPrintout()->HasPage(current + 1);
}

void PrintScreen::OnGotoPage()
{
    if (!m_pPreview || m_pPreview->GetMinPage() <= 0 || !m_pPageText)
        return;
    const int page = m_pPageText->GetPageNumber();
    if (page != 0 && m_pPreview->GetPrintout()->HasPage(page))
        m_pPreview->SetCurrentPage(page);
}

int PrintScreen::GetZoomControl() { return m_pZoomSlider ? 10 * m_pZoomSlider->GetValue() : 0; }

void PrintScreen::SetZoomControl(int percent)
{
    if (!m_pZoomSlider)
        return;
    m_pZoomText->SetLabel(ZoomLabel(percent));
    m_pZoomSlider->SetValue(percent / 10);
}

void PrintScreen::DoZoom()
{
    const int zoom = GetZoomControl();
    if (m_pPreview)
        m_pPreview->SetZoom(zoom);
    if (m_pZoomText)
        m_pZoomText->SetLabel(ZoomLabel(zoom));
}

bool PrintScreen::IsZoomInEnabled() const
{
    return m_pZoomSlider && m_pZoomSlider->GetValue() != m_pZoomSlider->GetMax();
}

bool PrintScreen::IsZoomOutEnabled() const { return m_pZoomSlider && m_pZoomSlider->GetValue() != 1; }

void PrintScreen::DoZoomIn()
{
    if (!IsZoomInEnabled())
        return;
    m_pZoomSlider->SetValue(m_pZoomSlider->GetValue() + 1);
    DoZoom();
}

void PrintScreen::DoZoomOut()
{
    if (!IsZoomOutEnabled())
        return;
    m_pZoomSlider->SetValue(m_pZoomSlider->GetValue() - 1);
    DoZoom();
}

void PrintScreen::OnPrint() { Print(true); }

bool PrintScreen::Print(bool interactive) { return m_pPreview && m_pPreview->Print(interactive); }

} // namespace Dravnel::UI
