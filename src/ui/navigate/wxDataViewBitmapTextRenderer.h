#pragma once

#include <wx/dataview.h>

namespace Dravnel::UI::Controls
{

/// The name cell of a navigator tree: the value's bitmap (when valid) and then its text in
/// one cell; black text on an enabled row, light grey on a disabled one, the selection's
/// text colour on a selected row. A text wider than the cell ends in an ellipsis.
class wxDataViewBitmapTextRenderer : public wxDataViewCustomRenderer
{
public:
    explicit wxDataViewBitmapTextRenderer(const wxString& varianttype = "wxDataViewBitmapText",
                                          wxDataViewCellMode mode = wxDATAVIEW_CELL_INERT,
                                          int align = wxDVR_DEFAULT_ALIGNMENT);

    bool SetValue(const wxVariant& value) override;
    bool GetValue(wxVariant& value) const override;
    bool Render(wxRect cell, wxDC* dc, int state) override;
    wxSize GetSize() const override;

private:
    wxVariant m_value;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(wxDataViewBitmapTextRenderer);
};

} // namespace Dravnel::UI::Controls
