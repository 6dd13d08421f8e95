/*
 * Converts the model's double to text before the stock text renderer gets it, so drawing and
 * measuring stay with wxWidgets.
 */
#include "ui/navigate/wxDataViewPecentRenderer.h"

namespace Dravnel::UI::Controls
{

wxIMPLEMENT_DYNAMIC_CLASS(wxDataViewPecentRenderer, wxDataViewTextRenderer);

wxDataViewPecentRenderer::wxDataViewPecentRenderer(const wxString& varianttype, wxDataViewCellMode mode, int align)
    : wxDataViewTextRenderer(varianttype, mode, align)
{
}

bool wxDataViewPecentRenderer::SetValue(const wxVariant& value)
{
    // The value is not scaled: 12.34 becomes "12.3%" and 0.5 becomes "0.5%", so the model has to
    // supply percentages.
    return wxDataViewTextRenderer::SetValue(wxVariant(wxString::Format("%.1lf%%", value.GetDouble())));
}

bool wxDataViewPecentRenderer::IsCompatibleVariantType(const wxString& variantType) const
{
    return variantType == "double" || wxDataViewTextRenderer::IsCompatibleVariantType(variantType);
}

} // namespace Dravnel::UI::Controls
