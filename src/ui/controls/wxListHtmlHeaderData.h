#pragma once

#include "data/PointerArray.h"

#include <wx/listbase.h>
#include <wx/object.h>
#include <wx/string.h>

namespace Dravnel::UI::Controls
{

/// One column of the report-view control: label, picture index, alignment, width and the
/// selected state of the column clicked last. Main thread only.
class wxListHtmlHeaderData : public wxObject
{
public:
    wxListHtmlHeaderData() = default;
    explicit wxListHtmlHeaderData(const wxListItem& item) { SetItem(item); }

    /// Takes the item's mask, then only the fields the mask names.
    void SetItem(const wxListItem& item);
    /// Gives every field to the item whatever the mask says; the item's state mask is kept.
    void GetItem(wxListItem& item) const;

    /// A negative width becomes 80; any other value is kept, 0 included.
    void SetWidth(int width) { m_width = width < 0 ? 80 : width; }
    /// The point lies in the column's rectangle, edges included.
    bool IsHit(int x, int y) const { return x >= m_x && x <= m_x + m_width && y >= m_y && y <= m_y + m_height; }

    const wxString& GetText() const { return m_text; }
    int GetImage() const { return m_image; }
    bool HasImage() const { return m_image != -1; }
    int GetWidth() const { return m_width; }
    int GetFormat() const { return m_format; }
    void SetFormat(int format) { m_format = format; }
    int GetState() const { return m_state; }
    void SetState(int state) { m_state = state; }
    long GetMask() const { return m_mask; }
    void SetHeight(int height) { m_height = height; }
    void SetPosition(int x, int y)
    {
        m_x = x;
        m_y = y;
    }

private:
    long m_mask = 0;
    int m_image = -1;
    wxString m_text;
    int m_format = 0;
    int m_width = 0;
    int m_x = 0;
    int m_y = 0;
    int m_height = 0;
    int m_state = 0;
};

/// The columns of a control in display order; the control deletes them.
class wxListHtmlHeaderDataList : public Core::PointerArray<wxListHtmlHeaderData>
{
};

} // namespace Dravnel::UI::Controls
