#pragma once

#include <wx/dataview.h>

namespace Dravnel::UI::Controls
{

/// A double shown as a percentage with one decimal ("12.3%").
class wxDataViewPecentRenderer : public wxDataViewTextRenderer
{
public:
    explicit wxDataViewPecentRenderer(const wxString& varianttype = "string",
                                      wxDataViewCellMode mode = wxDATAVIEW_CELL_INERT,
                                      int align = wxDVR_DEFAULT_ALIGNMENT);

    bool SetValue(const wxVariant& value) override;
    /// The model gives doubles whatever the renderer's own type is.
    bool IsCompatibleVariantType(const wxString& variantType) const override;

private:
    wxDECLARE_DYNAMIC_CLASS_NO_COPY(wxDataViewPecentRenderer);
};

} // namespace Dravnel::UI::Controls
