/*
 * Expands the wxWidgets macros behind the value type; `arrimpl.cpp` must come before
 * `WX_DEFINE_OBJARRAY`.
 */
#include "ui/navigate/wxDataViewBitmapText.h"

#include <wx/arrimpl.cpp>

wxIMPLEMENT_DYNAMIC_CLASS(wxDataViewBitmapText, wxObject);

IMPLEMENT_VARIANT_OBJECT(wxDataViewBitmapText)

WX_DEFINE_OBJARRAY(ArrayOfBitmaps);
