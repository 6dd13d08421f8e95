#pragma once

#include <wx/bitmap.h>
#include <wx/dynarray.h>
#include <wx/object.h>
#include <wx/string.h>
#include <wx/variant.h>

/// The value of a navigator tree's name cell: a text with its icon.
class wxDataViewBitmapText : public wxObject
{
public:
    explicit wxDataViewBitmapText(const wxString& text = wxString(), const wxBitmap& bitmap = wxNullBitmap)
        : m_text(text), m_bitmap(bitmap)
    {
    }

    const wxString& GetText() const { return m_text; }
    const wxBitmap& GetBitmap() const { return m_bitmap; }

    /// Equal texts and bitmaps sharing the same bitmap data (not a pixel comparison).
    bool IsSameAs(const wxDataViewBitmapText& other) const
    {
        return m_text == other.m_text && m_bitmap.IsSameAs(other.m_bitmap);
    }
    bool operator==(const wxDataViewBitmapText& other) const { return IsSameAs(other); }
    bool operator!=(const wxDataViewBitmapText& other) const { return !IsSameAs(other); }

private:
    wxString m_text;
    wxBitmap m_bitmap;

    wxDECLARE_DYNAMIC_CLASS(wxDataViewBitmapText);
};

// wxDataViewBitmapTextVariantData with its type name "wxDataViewBitmapText", the two
// operator<< between the value and a wxVariant, and the wxAny conversion.
DECLARE_VARIANT_OBJECT(wxDataViewBitmapText)

/// The image list of a navigator tree: heap copies of the bitmaps, found by identity.
WX_DECLARE_OBJARRAY(wxBitmap, ArrayOfBitmaps);
