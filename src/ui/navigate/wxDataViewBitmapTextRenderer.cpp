#include "ui/navigate/wxDataViewBitmapTextRenderer.h"

#include "ui/navigate/wxDataViewBitmapText.h"

#include <wx/control.h>
#include <wx/dc.h>
#include <wx/settings.h>

namespace Dravnel::UI::Controls
{

namespace
{

/// Space between the icon and the text.
constexpr int IconGap = 4;

} // namespace

wxIMPLEMENT_DYNAMIC_CLASS(wxDataViewBitmapTextRenderer, wxDataViewCustomRenderer);

wxDataViewBitmapTextRenderer::wxDataViewBitmapTextRenderer(const wxString& varianttype, wxDataViewCellMode mode,
                                                           int align)
    : wxDataViewCustomRenderer(varianttype, mode, align)
{
}

bool wxDataViewBitmapTextRenderer::SetValue(const wxVariant& value)
{
    m_value = value;
    return true;
}

bool wxDataViewBitmapTextRenderer::GetValue(wxVariant& value) const
{
    value = m_value;
    return true;
}

bool wxDataViewBitmapTextRenderer::Render(wxRect cell, wxDC* dc, int state)
{
    if (m_value.GetType() != GetVariantType())
        return false;
    wxDataViewBitmapText value;
    value << m_value;

    int x = cell.x;
    const wxBitmap& bitmap = value.GetBitmap();
    if (bitmap.IsOk())
    {
        dc->DrawBitmap(bitmap, x, cell.y + (cell.height - bitmap.GetHeight()) / 2, true);
        x += bitmap.GetWidth() + IconGap;
    }
    // The native text cell would grey a disabled row, but a custom cell draws its own text:
    // the colour is chosen here.
    wxColour colour = *wxBLACK;
    if (!GetEnabled())
        colour = *wxLIGHT_GREY;
    else if (state & wxDATAVIEW_CELL_SELECTED)
        colour = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT);
    dc->SetTextForeground(colour);
    // A name wider than the column ends in an ellipsis, as a native text cell's does,
    // rather than being cut off mid-letter at the column's edge.
    const wxString text = wxControl::Ellipsize(value.GetText(), *dc, wxELLIPSIZE_END, cell.GetRight() + 1 - x);
    const wxSize extent = dc->GetTextExtent(text);
    dc->DrawText(text, x, cell.y + (cell.height - extent.y) / 2);
    return true;
}

wxSize wxDataViewBitmapTextRenderer::GetSize() const
{
    if (m_value.GetType() != GetVariantType())
        return GetTextExtent(wxString());
    wxDataViewBitmapText value;
    value << m_value;
    wxSize size = GetTextExtent(value.GetText());
    const wxBitmap& bitmap = value.GetBitmap();
    if (bitmap.IsOk())
    {
        size.x += bitmap.GetWidth() + IconGap;
        size.y = std::max(size.y, bitmap.GetHeight());
    }
    return size;
}

} // namespace Dravnel::UI::Controls
